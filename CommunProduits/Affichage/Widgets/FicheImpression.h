#pragma once

#include <cstdint>

#include "CommunProduits/Affichage/Controles/FicheSkin.h"

// The base of the printing forms: it fits itself to the print-settings panel of lists it holds.
// Main thread.

// The print-settings panel of lists, as the printing forms see it.
class IPanneauImpressionListe : public IInterface {
 public:
  static constexpr TGUID IID{"{6D6E6095-795F-4BC7-9794-6D7FA912B775}"};
  using Parent = IInterface;

  // The height its content needs.
  virtual int32_t HauteurUtile() = 0;
};

class TKzSkinFormImpression : public TKzSkinForm {
 public:
  KZ_CLASSE(TKzSkinFormImpression, TKzSkinForm)
  // Built in code, skin 1; the text and the interface are kept for the derived forms.
  TKzSkinFormImpression(TCleComposant ACle, TComponent* AOwner, const String& ATexte,
                        IInterface* AInterface);

  // The derived forms fill their controls here once their inputs are set.
  virtual void InitialiserControles() {}
  // Refitted without vertical bar, then to its print-settings panel.
  void DemanderAjustement() override;
  // The first child control that is a print-settings panel; null when none.
  TControl* TrouverPanneauImpression() const;

 protected:
  const String& GetTexte() const { return FTexte; }
  const IPtr<IInterface>& GetInterfaceDonnee() const { return FInterface; }

 private:
  // The panel fills the form, whose client height becomes the panel's top, its needed height and
  // its bottom margin.
  void AjusterAuPanneauImpression();

  String FTexte;
  IPtr<IInterface> FInterface;
};
