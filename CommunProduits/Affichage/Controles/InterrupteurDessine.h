#pragma once

#include <cstdint>

#include "CommunProduits/Affichage/Controles/ControleDessine.h"

// An on/off switch with a label on each side, the active side's in bold: the right one when on,
// the left one when off. Main thread.
class TDrawToggleSwitch : public TDrawControl {
 public:
  KZ_CLASSE(TDrawToggleSwitch, TDrawControl)
  using TDrawControl::TDrawControl;

  bool GetActif() const { return FActif; }
  void SetActif(bool AValeur);
  void SetTextes(StringView AGauche, StringView ADroite);
  const String& GetTexteGauche() const { return FTexteGauche; }
  const String& GetTexteDroite() const { return FTexteDroite; }
  const TRect& GetRectGauche() const { return FRectGauche; }
  const TRect& GetRectDroite() const { return FRectDroite; }

  int32_t GetHeight() override;
  int32_t GetPreferredWidth() override;
  String GetHintAt(int32_t AX, int32_t AY) override;

 protected:
  void MesurerTexte() override;
  void Paint() override;
  void AvantClic() override { SetActif(!FActif); }

 private:
  bool FActif = false;
  TRect FRectGauche;
  TRect FRectDroite;
  TSize FTailleGauche;
  TSize FTailleDroite;
  TSize FTailleGaucheGras;
  TSize FTailleDroiteGras;
  String FTexteGauche;
  String FTexteDroite;
};
