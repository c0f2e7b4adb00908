// The selection frame's saved column settings, column moves and sort criteria (declared in
// KzListeSelec.h).
#include <algorithm>
#include <utility>
#include <vector>

#include "CommunProduits/Affichage/Listes/GrilleListe.h"
#include "CommunProduits/Affichage/Listes/HoteSkinListe.h"
#include "CommunProduits/Affichage/Listes/PersistanceColonnes.h"
#include "CommunProduits/Affichage/Selection/KzListeSelec.h"

namespace {

// The check column's name in the list, by which it is put first and refused as a sort column.
constexpr StringView kNomColonneCocheParametres = u"Check";

bool ContientColonneParametres(const std::vector<int32_t>& AColonnes, int32_t AColonne) {
  return std::find(AColonnes.begin(), AColonnes.end(), AColonne) != AColonnes.end();
}

}  // namespace

void TListeSelec::SetParametresColonnes(const IPtr<IPersistanceColonnes>& AParametres) {
  FParametresColonnes = AParametres;
}

// Plugs in the user's moving and sizing of columns. Sizing comes with the manual option alone,
// while moving also needs the bCle button. The list's options are read as a copy, so they take
// effect only when set back at the end.
void TListeSelec::AppliquerColonnesManuelles() {
  if (!FOptions.Contient(cSelecAvecColonnesManuelles)) return;
  TListOptions options = ListeChoix->GetOptions();
  if (ListeChoix->GetAvecBouton(bCle)) {
    ListeChoix->SurAutoriserDeplacementColonne =
        TAutoriserMoveEvent(this, &TListeSelec::ListeChoixSurAutoriserDeplacementColonne);
    ListeChoix->OnColumnMoved = TMovedEvent(this, &TListeSelec::ListeChoixColonneDeplacee);
    options.Inclure(goColMoving);
  }
  ListeChoix->SurAutoriserChangerTailleColonne =
      TAutoriserSizeEvent(this, &TListeSelec::ListeChoixAutoriserTailleColonne);
  ListeChoix->OnColWidthsChanged = TNotifyEvent(this, &TListeSelec::ListeChoixLargeursChangees);
  options.Inclure(goColSizing);
  ListeChoix->SetOptions(options);
}

// Builds the mask passed to the list both when saving and when loading, so the two agree as long
// as the frame's state does. With bCle, sizable columns and a first sort column but no levels, it
// is 1 | 4 | 2 | 0x20 = 0x27.
uint8_t TListeSelec::GetOptionsPersistance() const {
  uint8_t options = 0;
  const TListOptions grille = ListeChoix->GetOptions();
  if (ListeChoix->GetAvecBouton(bCle))
    options |= 1 | 4;
  else if (grille.Contient(goColMoving))
    options |= 1;
  if (grille.Contient(goColSizing)) options |= 2;
  if (FColonneTri1 >= 0) options |= 0x20;
  if (!FColonnesNiveaux.empty()) options |= 0x40 | 0x80;
  return options;
}

// Columns hidden by the frame itself, not by the user, are shown while the list saves and hidden
// again afterwards. Otherwise the settings would record them as hidden by choice.
void TListeSelec::SauverColonnes() {
  if (!FParametresColonnes) return;
  for (int32_t colonne : FColonnesMasqueesSauvees)
    ListeChoix->SetColonneVisible(GetNomColonne(colonne), true);
  ListeChoix->SauverColonnes(*FParametresColonnes, GetOptionsPersistance());
  for (int32_t colonne : FColonnesMasqueesSauvees)
    ListeChoix->SetColonneVisible(GetNomColonne(colonne), false);
}

// Reads the settings into the list, then brings the frame's own state in line: levels first, then
// column order and widths, then sort criteria. The criteria come after RelireColonnes because
// their positions are looked up in the FColonnes it rebuilds. Returns whether the list read
// anything.
bool TListeSelec::ChargerColonnes() {
  if (!FParametresColonnes) return false;
  // The frame's own criteria shown first: a list still without criteria would count the saved
  // ones as a change of their number and drop them.
  if (FColonneTri1 >= 0) AfficherTris();
  const int32_t nombreTris = ListeChoix->GetNombreTris();
  // The list reports the moves it makes while reading as a user's: they are not to be saved
  // over the settings being read.
  struct TRebranchementDeplacement {
    // FListe must stay declared before FEvenement, whose initialiser uses it to take the handler
    // away. The destructor puts the handler back even if the reading throws.
    TKzSkinListe& FListe;
    TMovedEvent FEvenement = std::exchange(FListe.OnColumnMoved, {});
    ~TRebranchementDeplacement() { FListe.OnColumnMoved = FEvenement; }
  };
  bool lues = false;
  {
    const TRebranchementDeplacement rebranchement{*ListeChoix};
    lues = ListeChoix->ChargerColonnes(*FParametresColonnes, GetOptionsPersistance());
  }
  // The number of levels belongs to the frame, so a different saved number is undone. The current
  // level is kept but capped: level 3 with only 2 levels becomes 2.
  if (!FColonnesNiveaux.empty() && ListeChoix->GetNombreNiveaux() != FNombreNiveaux) {
    const int32_t niveau = ListeChoix->GetNiveauCourant();
    ListeChoix->SetNombreNiveaux(FNombreNiveaux);
    ListeChoix->SetNiveauCourant(std::min(niveau, FNombreNiveaux));
  }
  if (lues) RelireColonnes(FOptions.Contient(cSelecAvecColonnesManuelles));
  if (FColonneTri1 >= 0) {
    // Saved criteria are taken over only if their number is unchanged; otherwise the former number
    // is restored and the frame keeps its own sort columns.
    if (ListeChoix->GetNombreTris() == nombreTris) {
      // List positions start at 1 and the check column takes the first: position 3 is index 1 with
      // it and index 2 without it.
      const int32_t decalage = AvecColonneCoche() ? 2 : 1;
      int32_t* criteres[] = {&FColonneTri1, &FColonneTri2};
      for (int32_t critere = 1; critere <= 2; ++critere) {
        const String nom = ListeChoix->GetNomColonneTri(critere);
        const int32_t position = nom.empty() ? -1 : ListeChoix->GetRangOrdreColonneParNom(nom);
        const int32_t index = position - decalage;
        *criteres[critere - 1] =
            nom.empty() || index < 0 || index >= static_cast<int32_t>(FColonnes.size())
                ? -1
                : FColonnes[static_cast<size_t>(index)];
      }
    } else {
      ListeChoix->SetNombreTris(nombreTris);
    }
    // The sender is null here, unlike in RelancerTri, so the content can tell a loaded sort from
    // one asked for in the list.
    if (FContenu) FContenu->SurChangementTri(nullptr, FColonneTri1, FColonneTri2);
    AfficherTris();
  }
  return lues;
}

// Rebuilds the frame's column order, displayed columns and, on request, widths from the list's
// current order. FColonnes keeps hidden columns too, while FColonnesAffichees holds only the shown
// ones.
void TListeSelec::RelireColonnes(bool AAvecLargeurs) {
  FColonnes.clear();
  FColonnesAffichees.clear();
  FColonnesMasqueesSauvees = FColonnesMasquees;
  int32_t position = 1;
  if (AvecColonneCoche()) ListeChoix->DeplacerColonne(kNomColonneCocheParametres, position++);
  // With a check column and three reference columns, the positions read are 2 to 4.
  const int32_t fin = position + static_cast<int32_t>(FLargeursReference.size());
  for (; position < fin; ++position) {
    const String nom = ListeChoix->GetNomColonne(ListeChoix->GetNumeroColonneOrdre(position));
    const int32_t colonne = GetColonneDeNomReference(nom);
    if (colonne < 0) continue;
    FColonnes.push_back(colonne);
    // The column's own flag: inside an update bracket the grid shows its columns only later.
    if (!ListeChoix->GetInfoColonneParNom(nom)->Affichee) {
      // A column hidden in the list itself leaves the set that SauverColonnes shows for saving, so
      // it is saved as hidden. One that only the frame hides stays in the set.
      FColonnesMasqueesSauvees.erase(colonne);
    } else if (FColonnesMasquees.contains(colonne)) {
      ListeChoix->SetColonneVisible(nom, false);
    } else {
      FColonnesAffichees.push_back(colonne);
      if (AAvecLargeurs) {
        const int32_t largeur = ListeChoix->GetLargeurColonne(nom);
        FLargeurs[colonne] = GetLargeurReference(colonne) < 0 ? -largeur : largeur;
      }
    }
  }
  AppliquerLignesTotaux();
  // At least one displayed column is left free to scroll: 3 fixed columns asked for out of 3
  // displayed give 2, plus the check column in check mode.
  if (FNombreColonnesFixes > 0) {
    ListeChoix->SetFixedCols(
        std::min(FNombreColonnesFixes, static_cast<int32_t>(FColonnesAffichees.size()) - 1) +
        (EnModeCoche() ? 1 : 0));
  }
}

// Searches all the reference columns, so hidden ones are found as well; -1 means that the name
// belongs to none of them.
int32_t TListeSelec::GetColonneDeNomReference(StringView ANom) const {
  int32_t trouvee = -1;
  for (const auto& [colonne, largeur] : FLargeursReference) {
    if (GetNomColonne(colonne) == ANom) trouvee = colonne;
  }
  return trouvee;
}

// In check mode column 0 neither moves nor gives up its place. With level columns, another column
// may not enter the zone before the first movable one. A level column may leave that zone only if
// the column at its edge, which slides in to replace it, is a level column too.
void TListeSelec::ListeChoixSurAutoriserDeplacementColonne(TObject*, int32_t ADe, int32_t AVers,
                                                           bool& AResultat) {
  AResultat = !EnModeCoche() || (ADe > 0 && AVers > 0);
  if (FColonnesNiveaux.empty()) return;
  const int32_t premiere = ListeChoix->GetPremiereColonneDeplacable();
  const int32_t colonne = GetColonneContenu(ADe);
  if (!ContientColonneParametres(FColonnesNiveaux, colonne)) {
    AResultat = AVers >= premiere;
  } else if (ADe < premiere && AVers >= premiere) {
    AResultat = ContientColonneParametres(FColonnesNiveaux, GetColonneContenu(premiere));
  }
}

// The order is re-read first, because the level list, the resizing and the sort display all rely
// on it. Widths are not re-read, and saving comes last so that it records the settled state.
void TListeSelec::ListeChoixColonneDeplacee(TObject*, int32_t ADe, int32_t AVers) {
  if (ADe == AVers) return;
  RelireColonnes(false);
  if (FSurColonnesNiveaux) {
    const int32_t premiere = ListeChoix->GetPremiereColonneDeplacable();
    std::vector<int32_t> niveaux;
    // The columns now standing before the first movable one are the new levels, in their displayed
    // order.
    for (int32_t i = 0; i < premiere && i < static_cast<int32_t>(FColonnesAffichees.size()); ++i)
      niveaux.push_back(FColonnesAffichees[static_cast<size_t>(i)]);
    FSurColonnesNiveaux(this, niveaux);
  }
  DoPostResize();
  AfficherTris();
  if (FSurColonnesModifiees) FSurColonnesModifiees(this);
  SauverColonnes();
}

// The check column and the columns declared unsortable are refused outright. The content is asked
// only if the list still accepts, so it can refuse a sort but not bring back one already refused.
void TListeSelec::ListeChoixSurAutoriserTri(TObject*, int32_t AX, int32_t AY, const String& ANom,
                                            bool& AAccepter) {
  if (EnModeCoche() && ANom == kNomColonneCocheParametres) {
    AAccepter = false;
    return;
  }
  const int32_t colonne = GetColonneDeNom(ANom);
  if (FColonnesNonTriables.contains(colonne)) {
    AAccepter = false;
    return;
  }
  if (AAccepter && FContenu) AAccepter = FContenu->AutoriserTri(this, colonne, TPoint{AX, AY});
}

void TListeSelec::ListeChoixTrisChanges(TObject*, const std::vector<int32_t>& ACriteres) {
  RelancerTri(ACriteres);
}

// Takes the list's new criteria into FColonneTri1 and FColonneTri2, correcting those the frame
// cannot accept, then tells the content before saving and reloading. Criteria other than 1 and 2
// are ignored.
void TListeSelec::RelancerTri(const std::vector<int32_t>& ACriteres) {
  const int32_t decalage = EnModeCoche() ? 2 : 1;
  for (int32_t critere : ACriteres) {
    if (critere != 1 && critere != 2) continue;
    int32_t& colonneTri = critere == 1 ? FColonneTri1 : FColonneTri2;
    const String nom = ListeChoix->GetNomColonneTri(critere);
    const int32_t index = ListeChoix->GetRangOrdreColonneParNom(nom) - decalage;
    // Correcting a criterion changes the list's sort, so the handler is unplugged to keep that
    // from starting another round.
    const TTrisChangesEvent surTri = std::exchange(ListeChoix->SurTrierColonnes, {});
    if (index < 0 || index >= static_cast<int32_t>(FColonnes.size())) {
      // Back to the previous column.
      if (colonneTri >= 0) ListeChoix->SetNomColonneTri(critere, GetNomColonne(colonneTri));
    } else if (FColonnesNonTriables.contains(FColonnes[static_cast<size_t>(index)])) {
      // An unsortable column is replaced by the first displayed one, if there is one.
      if (!FColonnesAffichees.empty()) {
        colonneTri = FColonnesAffichees.front();
        ListeChoix->SetNomColonneTri(critere, GetNomColonne(colonneTri));
      }
    } else {
      colonneTri = FColonnes[static_cast<size_t>(index)];
    }
    ListeChoix->SurTrierColonnes = surTri;
  }
  if (!FContenu) return;
  FContenu->SurChangementTri(this, FColonneTri1, FColonneTri2);
  SauverColonnes();
  Actualiser(true);
}
