/*
 * Works out which editing commands a text control allows, shows them in a pop-up and sends the
 * chosen one to the control as a Windows message. EtatMenuTexte fills the flags and
 * MenuContextuelTexte takes them as given. The items live for one call: the command number that
 * comes back is matched to an item, whose position gives the table row.
 */
#include "CommunProduits/Affichage/Plateforme/MenuTexte.h"

#include "CommunProduits/Affichage/Plateforme/Editions.h"
#include "CommunProduits/Affichage/Plateforme/MenusSurgissants.h"
#include "CommunProduits/Affichage/Plateforme/PressePapiers.h"

TEtatMenuTexte EtatMenuTexte(bool ALectureSeule, bool ASecret, bool AAnnulable, int32_t ASelection,
                             int32_t ALongueur) {
  TEtatMenuTexte etat;
  etat.Annuler = AAnnulable;
  etat.Couper = !ALectureSeule && !ASecret && ASelection > 0;
  etat.Copier = !ASecret && ASelection > 0;
  etat.Coller = !ALectureSeule && Clipboard()->HasFormat(CF_UNICODETEXT);
  etat.Supprimer = !ALectureSeule && ASelection > 0;
  // Off once the whole text is selected or there is none: 2 of 5 gives true, 5 of 5 and 0 of 0
  // give false.
  etat.ToutSelectionner = ASelection < ALongueur;
  return etat;
}

void MenuContextuelTexte(TWinControl& AControle, TPoint AEcran, const TEtatMenuTexte& AEtat) {
  struct TEntree {
    const char16_t* Caption;
    bool Enabled;
    UINT Message;
    WPARAM WParam;
    LPARAM LParam;
  };
  // Each row makes one item, separators included, so row i and GetItems(i) stay in step. The zero
  // Message keeps separators from being sent.
  const TEntree entrees[] = {
      {u"&Annuler", AEtat.Annuler, WM_UNDO, 0, 0},
      {u"-", true, 0, 0, 0},
      {u"Co&uper", AEtat.Couper, WM_CUT, 0, 0},
      {u"&Copier", AEtat.Copier, WM_COPY, 0, 0},
      {u"C&oller", AEtat.Coller, WM_PASTE, 0, 0},
      {u"&Supprimer", AEtat.Supprimer, WM_CLEAR, 0, 0},
      {u"-", true, 0, 0, 0},
      {u"Sélectionner &tout", AEtat.ToutSelectionner, EM_SETSEL, 0, static_cast<LPARAM>(-1)},
  };
  struct TRacine {
    TMenuItem* Element = CreerComposant<TMenuItem>(nullptr);
    ~TRacine() { Detruire(Element); }
  } racine;
  for (const TEntree& entree : entrees) {
    auto* element = CreerComposant<TMenuItem>(racine.Element);
    element->Caption = entree.Caption;
    element->Enabled = entree.Enabled;
    racine.Element->Add(element);
  }
  const TFinMenuSurgissant fin = ExecuterMenuSurgissant(*racine.Element, AEcran, paLeft);
  if (!fin.Commande) return;
  for (size_t i = 0; i < std::size(entrees); ++i)
    if (entrees[i].Message &&
        racine.Element->GetItems(static_cast<int32_t>(i))->GetCommand() == fin.Commande)
      AControle.Perform(entrees[i].Message, entrees[i].WParam, entrees[i].LParam);
}
