#pragma once

#include "CommunProduits/Affichage/Plateforme/BoitesListe.h"

// The private message a suggestion list posts itself to validate its row.
inline constexpr UINT WM_VALIDER_SUGGESTION = 0x2400;

// A borderless pop-up list that drops under an edit (its owner, a windowed control) to offer
// suggestions without taking the activation: the edit keeps the focus and its form stays active,
// also through clicks in the list. Enter and a double click validate the row (ValiderSuggestion,
// from the posted $2400); WM_CANCELMODE hides the list. Main thread.
class TSuggestListBox : public TCustomListBox {
 public:
  KZ_CLASSE(TSuggestListBox, TCustomListBox)
  TSuggestListBox(TCleComposant ACle, TComponent* AOwner);

  // Shows the list without activating it; hides it.
  void Afficher();
  void Masquer();

 protected:
  void CreateParams(TCreateParams& AParams) override;
  void WndProc(TMessage& AMessage) override;
  virtual void ValiderSuggestion() = 0;
};
