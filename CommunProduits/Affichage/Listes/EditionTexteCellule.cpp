/*
 * Opens the inline text editor over the cell in edition and settles which keys may end the edit.
 * EditerTexteCellule takes the rectangle the grid stored when the edit began, so the edit has to
 * be started first; in the creation row it passes ValidationLigneCreation in place of the caller's
 * own key rule.
 */
#include "CommunProduits/Affichage/Listes/EditionTexteCellule.h"

#include "CommunProduits/Affichage/Listes/GrilleListe.h"
#include "CommunProduits/Affichage/Plateforme/Entrees.h"

bool ValidationLigneCreation(uint16_t AKey, TShiftState AShift, bool ACurseurAuDebut,
                             bool ACurseurALaFin, TypeToucheDeValidation& ATouche) {
  if (!EstToucheDeValidation({VK_RETURN, VK_TAB, VK_RIGHT}, AKey, AShift, ACurseurAuDebut,
                             ACurseurALaFin, ATouche))
    return false;
  ATouche = tvRetour;
  return true;
}

bool EditerTexteCellule(TVeskListe& AListe, int32_t ALongueurMax, bool AOption1, bool AOption2,
                        const TypeFonctionValidationSaisie& AValidation,
                        TypeToucheDeValidation& AToucheValidation, String& ATexte,
                        const IPtr<IInterface>& AControleur) {
  // AControleur is the caller's reference and could be reset during the edit; this copy keeps its
  // own hold until the return.
  const IPtr<IInterface> controleur = AControleur;
  const bool creation = AListe.GetModeInteraction() == 4;
  return LancerSaisieDynamique(
      &AListe, AListe.GetRectEdition(), ALongueurMax, AOption1, AOption2,
      creation ? TypeFonctionValidationSaisie(&ValidationLigneCreation) : AValidation,
      AToucheValidation, ATexte, nullptr, !creation);
}
