#pragma once

#include <cstdint>
#include <functional>

#include "CommunProduits/Affichage/Controles/BoutonPlatImage.h"
#include "CommunProduits/Affichage/Plateforme/ControlesStandard.h"

// The label of every screen: the program's fonts and colours in six looks, a hint that follows
// the caption and shows only when the caption does not fit, and link looks that open their
// address when clicked. "&" is shown as it is. Main thread.

enum TypeLblStyle : uint8_t {
  lDefault,
  lHyperText,
  lBaseConnaissance,
  LMainInformation,
  lDark,
  lWarning
};

// Where a link label's click sends its address; OuvrirUrl unless a test replaces it (null gives
// it back).
using TOuvreurUrl = std::function<void(StringView AUrl)>;
void DefinirOuvreurUrlLibelles(TOuvreurUrl AOuvreur);

class TKzCustomLabel : public TLabel {
 public:
  KZ_CLASSE(TKzCustomLabel, TLabel)
  TKzCustomLabel(TCleComposant ACle, TComponent* AOwner);

  // The hint no longer follows the caption.
  void SetHint(StringView AValeur);
  bool GetHintSuitCaption() const { return FHintSuitCaption; }
  TypeLblStyle GetLblStyle() const { return FLblStyle; }
  void SetLblStyle(TypeLblStyle AValeur);
  // The font, colours, cursor and transparency of the look; ASurvol: the pointer is over it.
  void AppliquerStyle(bool ASurvol);
  // Sized to its caption (ALargeur the width to wrap in, 0 to keep it); its client rectangle.
  void MesurerLibelle(TRect& ARect, int32_t ALargeur, bool AIgnorerAlign);
  bool EstLien() const { return FLblStyle == lHyperText || FLblStyle == lBaseConnaissance; }

  String Url;
  TOnHint OnHint;

  void Click() override;

 protected:
  void WndProc(TMessage& AMessage) override;
  void ChangeScale(int32_t AM, int32_t AD) override;

 private:
  void MontrerIndication(THintInfo& AInfo);

  TypeLblStyle FLblStyle = lDefault;
  bool FStyleEnCours = false;
  bool FHintSuitCaption = true;
};

class TKzLabel : public TKzCustomLabel {
 public:
  KZ_CLASSE(TKzLabel, TKzCustomLabel)
  using TKzCustomLabel::TKzCustomLabel;
};
