// The selection frame bound to the enumeration dialog's content (declared in KzListeSelec.h).
#include "CommunProduits/Affichage/Listes/GrilleListe.h"
#include "CommunProduits/Affichage/Selection/KzListeSelec.h"

// Puts a content of ANombre lines in the frame's single column 0. Check mode drops the selection
// colouring, while cell selection without checks gets multi-selection. The options, line count and
// checks are set before the content is linked and told of the frame.
void TListeSelec::SetContenuEnumeration(TContenuSelec* AContenu, int32_t ANombre,
                                        const std::vector<int32_t>& ALignesCochees,
                                        TypeOptionsListeSelec AOptions, int32_t ALargeur) {
  // The outgoing content's columns are saved before anything they rest on changes.
  if (FContenu) SauverColonnes();
  if (AOptions.Contient(cSelecAvecCheck)) {
    AOptions.Inclure(cSelecSansColorierSelection);
  } else if (!FSelectionParLigne) {
    AOptions.Inclure(cSelecAvecMultiSelection);
    AOptions.Exclure(cSelecSansColorierSelection);
  }
  SetOptions(AOptions);
  FNombreLignes = ANombre;
  SetCoches(ALignesCochees, {});
  FContenu = AContenu;
  // The pixel width goes back to 96 DPI: 300 at 144 DPI gives 200.
  DefinirColonnes({0}, {MulDiv(ALargeur, 96, GetGrille()->GetDPI())});
  LierContenu();
  FContenu->SurAffectation(this);
  AppliquerOptions();
}
