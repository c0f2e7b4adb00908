/*
 * Shows a memo between two optional labels in a modal dialog and writes the text back only when OK
 * closed it. SaisirMemo builds the panel without an owner and gives it to the dialog once that is
 * made, so just one of the two has to be freed at any time. The dialog posts itself a message on
 * becoming visible, to move the focus after the modal loop has set its own.
 */
#include "console/coquille/SaisirMemo.h"

#include "CommunProduits/Affichage/Controles/AidesFiches.h"
#include "CommunProduits/Affichage/Controles/Libelle.h"
#include "CommunProduits/Affichage/Dialogues/BoiteDeDialogue.h"
#include "CommunProduits/Affichage/Plateforme/Memos.h"
#include "CommunProduits/Affichage/Widgets/PanneauSkin.h"

namespace {

// The client area of the memo form (96 dpi).
constexpr int32_t kLargeurMemoSaisi = 539;
constexpr int32_t kHauteurMemoSaisi = 165;

// Makes a label owned by AParent and aligned to one of its edges. An empty text hides it, and a
// hidden control takes no room in the alignment, so the memo gets the space.
TKzLabel* LibelleSaisie(TWinControl* AParent, StringView ATexte, TAlign AAlign) {
  auto* libelle = CreerComposant<TKzLabel>(AParent);
  libelle->SetParent(AParent);
  libelle->SetAlign(AAlign);
  libelle->SetCaption(ATexte);
  libelle->SetVisible(!ATexte.empty());
  return libelle;
}

// Posted to itself when shown: the modal loop focuses the form once shown, the memo (or Cancel,
// for a read-only text) takes the focus at the next turn.
constexpr UINT WM_FOCUS_SAISIE_MEMO = 0x3420;

class TBoiteSaisieMemo final : public TKzBoiteDeDialogueGenerale {
 public:
  KZ_CLASSE(TBoiteSaisieMemo, TKzBoiteDeDialogueGenerale)
  TBoiteSaisieMemo(TCleComposant ACle, TComponent* AOwner, StringView ATitre, TMemo* AMemo)
      : TKzBoiteDeDialogueGenerale(ACle, AOwner, {KzBCancel, KzBOK}, ATitre, AMemo->GetParent()),
        FMemo(AMemo) {}

 protected:
  void WndProc(TMessage& AMessage) override {
    if (AMessage.Msg == WM_FOCUS_SAISIE_MEMO) {
      // The box may have been hidden between the posting and this turn.
      if (!GetVisible()) return;
      if (FMemo->GetReadOnly())
        FocaliserBouton(KzBCancel);
      else
        FocaliserControle(FMemo);
      return;
    }
    TKzBoiteDeDialogueGenerale::WndProc(AMessage);
    // Posted only when the box becomes visible (WParam non-zero), after the base class has dealt
    // with the change.
    if (AMessage.Msg == CM_VISIBLECHANGED && AMessage.WParam)
      PostMessage(GetHandle(), WM_FOCUS_SAISIE_MEMO, 0, 0);
  }

 private:
  TMemo* FMemo;  // in the dialog's control
};

}  // namespace

bool SaisirMemo(StringView ATitre, StringView ALibelle, int32_t ALongueurMax, String& ATexte,
                bool AModifiable, StringView AAide, bool AEntreeRetourLigne) {
  // Made without owner, then handed to the dialog, which frees it.
  auto* panneau = CreerComposant<TKzSkinPanel>(nullptr);
  panneau->SetBounds(0, 0, kLargeurMemoSaisi, kHauteurMemoSaisi);
  LibelleSaisie(panneau, ALibelle, alTop)->SetName(kNomLibelleSaisie);
  LibelleSaisie(panneau, AAide, alBottom);
  auto* memo = CreerComposant<TMemo>(panneau);
  memo->SetName(kNomMemoSaisie);
  // Must come before the dialog is made: its constructor takes the memo's parent as the content to
  // show.
  memo->SetParent(panneau);
  // Fills what the two labels leave of the panel.
  memo->SetAlign(alClient);
  memo->SetScrollBars(ssBoth);
  memo->WantReturns = AEntreeRetourLigne;
  memo->SetMaxLength(ALongueurMax);
  memo->SetReadOnly(!AModifiable);
  memo->SetText(ATexte);
  // Puts the caret after the existing text, so typing adds to it; the text must already be set.
  memo->SetSelStart(static_cast<int32_t>(ATexte.size()));

  TBoiteSaisieMemo* boite = nullptr;
  try {
    boite = CreerComposant<TBoiteSaisieMemo>(GetFicheParenteDialogue(), ATitre, memo);
  } catch (...) {
    // No dialog exists to free the panel, so it is done here.
    Detruire(panneau);
    throw;
  }
  // From here the dialog owns the panel and, through it, the labels and the memo; the later paths
  // free only the dialog.
  boite->InsertComponent(panneau);
  bool valide = false;
  try {
    // With a read-only text OK is disabled and Cancel gets the focus.
    boite->GetBouton(KzBOK)->SetEnabled(AModifiable);
    boite->ShowModal();
    valide = boite->BoutonPresse == KzBOK;
    // Read while the memo still exists, as freeing the dialog destroys it. Otherwise ATexte keeps
    // what the caller passed.
    if (valide) ATexte = memo->GetText();
  } catch (...) {
    Detruire(boite);
    throw;
  }
  Detruire(boite);
  return valide;
}
