#pragma once

#include <cstdint>

#include "CommunProduits/Affichage/Controles/FicheSkin.h"
#include "CommunProduits/Affichage/Dessin/ImagePlimFont.h"

// A short coloured notice with its icon, shown next to a control: a small borderless skinned form
// made by TInstanciateurToast, freed at the release of its last interface reference (or by its
// owner, the anchor's form). A click hides it. Main thread.
class TKzToastForm : public TImplemente<TKzSkinForm, IToast> {
 public:
  KZ_CLASSE(TKzToastForm, TKzSkinForm)
  // AOwner: the anchor's form; a null anchor stands for AOwner itself (the main form).
  TKzToastForm(TCleComposant ACle, TComponent* AOwner, TControl* AControle);

  // Made by its description.
  TKzPlimFontImage* PlimFontImage = nullptr;
  TControl* GetAncre() const { return FAncre; }
  TColor GetCouleurGenre() const { return FCouleurGenre; }

  // IToast: AGenre 0 ok, 1 information, 2 exclamation, 3 warning.
  void Afficher(uint8_t AGenre, const String& ATexte, uint8_t APosition) override;
  void Masquer() override { Hide(); }
  void DefinirRectangleAffichage(const TRect& ARect) override {
    TKzSkinForm::DefinirRectangleAffichage(ARect);
  }
  // Shows itself and hides after ADuree ms (its own timer 10).
  void AfficherTemporaire(uint8_t AGenre, const String& ATexte, uint8_t APosition,
                          uint32_t ADuree) override;
  using TKzSkinForm::GetVisible;
  bool GetVisible() override { return TKzSkinForm::GetVisible(); }

  // The maker's mark: freed when the last interface reference goes.
  void LibererALaDerniereReference() { FLibererALaDerniereReference = true; }
  int32_t _Release() override;

  void KzSkinFormClick(TObject* ASender);

 protected:
  void DoCreate() override;
  void Peindre(TCanvas& ACanvas) override;
  void WndProc(TMessage& AMessage) override;

 private:
  TControl* FAncre;
  TColor FCouleurGenre = clNone;
  TMinuterieFenetre FExpiration{*this, kTimerToast};
  bool FLibererALaDerniereReference = false;
};

class TInstanciateurToast final : public TImplemente<TObjetInterfacable, IInstanciateurToast> {
 public:
  TInstanciateurToast() : TImplemente(true) {}
  // Null for a null control; the toast of AControle's form, or of the main form for a form-less
  // request.
  IPtr<IToast> Creer(TControl* AControle) override;
};

// The toast form's description: borderless, 240 x 50 client, its icon on the left.
void EnregistrerDescriptionToast();
void RetirerDescriptionToast();
