// The selection frame's widths: the frame's width spread over the proportional columns, the
// user's sizing of columns and the lines the list's height holds (declared in KzListeSelec.h).
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>

#include "CommunProduits/Affichage/Dessin/EchelleDPI.h"
#include "CommunProduits/Affichage/Listes/GrilleListe.h"
#include "CommunProduits/Affichage/Listes/HoteSkinListe.h"
#include "CommunProduits/Affichage/Selection/KzListeSelec.h"

namespace {

// A column's share of the room, halves to the even neighbour as every scaled size.
int32_t PartLargeurColonne(int32_t APlace, int32_t APoids, int64_t ATotal) {
  // The product is made in double, so a large room times a large weight cannot overflow 32 bits. A
  // room of 101 halved gives 50, one of 103 gives 52.
  return static_cast<int32_t>(
      std::nearbyint(static_cast<double>(APlace) * APoids / static_cast<double>(ATotal)));
}

int32_t AvecSigne(int32_t ALargeur, int32_t ASigne) { return ASigne < 0 ? -ALargeur : ALargeur; }

}  // namespace

// Positive weights share the room left by the fixed columns, which are those with a zero or
// negative width. Nothing is done until the options have been applied, and ALargeurTotale means
// that ALargeur already leaves out the margins.
void TListeSelec::RepartirLargeurColonnes(int32_t ALargeur, bool ALargeurTotale,
                                          int32_t ALargeurMin) {
  if (!FOptionsAppliquees) return;
  const bool manuelles = FOptions.Contient(cSelecAvecColonnesManuelles);
  const int32_t dpi = GetGrille()->GetDPI();
  int64_t total = 0;
  int32_t fixe = 0;
  std::vector<std::pair<int32_t, int32_t>> proportionnelles;  // column, weight
  for (int32_t colonne : FColonnesAffichees) {
    const int32_t reference = GetLargeurReference(colonne);
    // With manual columns the user's current widths serve as weights, so their proportions survive
    // a resize.
    const int32_t poids = manuelles ? GetLargeurColonne(colonne) : reference;
    if (poids > 0) {
      total += poids;
      proportionnelles.emplace_back(colonne, poids);
    } else {
      // Manual widths are already in pixels; reference widths still have to be scaled to the
      // grid's DPI.
      fixe += manuelles ? std::abs(poids) : ValeurSelonDPI(std::abs(reference), dpi);
    }
  }
  const int32_t marges = GetLargeurMarges();
  int32_t place = ALargeurTotale ? ALargeur : ALargeur - marges;
  place = std::max(place, std::max(ALargeurMin, GetConstraints().MinWidth) - marges);
  // The room never goes below zero, even when the fixed columns exceed it. A width of 500 with
  // margins of 20 and fixed columns of 100 leaves 380; weights 2 and 1 then get 253 and 127.
  place = std::max(place, fixe) - fixe;
  int32_t somme = 0;
  int32_t derniere = -1;
  for (const auto& [colonne, poids] : proportionnelles) {
    int32_t part = PartLargeurColonne(place, poids, total);
    // Too narrow a share stops here: the columns after it keep their widths.
    if (part < FLargeurMinColonne) return;
    if (somme + part > place) part = place - somme;
    ListeChoix->SetLargeurColonne(GetNomColonne(colonne), part);
    FLargeurs[colonne] = part;
    somme += part;
    derniere = colonne;
  }
  // The rounding goes to the last column's own width; the list keeps the rounded one.
  if (derniere >= 0 && somme != place) FLargeurs[derniere] += place - somme;
}

void TListeSelec::ListeChoixCalcColWidth(TObject*, int32_t ACol, int32_t&, bool& AAccepter) {
  const int32_t index = GetIndexAffiche(ACol);
  if (FContenu && index >= 0 && index < static_cast<int32_t>(FColonnesAffichees.size()))
    AAccepter = FContenu->AutoriserCalculLargeur(FColonnesAffichees[static_cast<size_t>(index)]);
}

// Puts every column back to its reference width at the current DPI, hidden ones included, then
// applies the displayed ones to the list. AResultat turns false only when the frame has done this
// itself; for other actions it stays true.
void TListeSelec::ListeChoixActionPersoColonne(TObject*, TActionPersoColonne AAction,
                                               bool& AResultat) {
  AResultat = true;
  if (!FOptions.Contient(cSelecAvecColonnesManuelles) || AAction != pcParDefaut) return;
  const int32_t dpi = GetGrille()->GetDPI();
  // The sign is kept because a negative width marks a fixed column for the spreading.
  for (auto& [colonne, largeur] : FLargeurs) {
    const int32_t reference = GetLargeurReference(colonne);
    largeur = AvecSigne(ValeurSelonDPI(std::abs(reference), dpi), reference);
  }
  for (int32_t colonne : FColonnesAffichees)
    ListeChoix->SetLargeurColonne(GetNomColonne(colonne), std::abs(GetLargeurColonne(colonne)));
  AResultat = false;
}

// The check column and columns with a negative reference width cannot be sized. A column outside
// the displayed ones leaves the list's answer as it was.
void TListeSelec::ListeChoixAutoriserTailleColonne(TObject*, int32_t ACol, bool& AAccepter) {
  const int32_t index = GetIndexAffiche(ACol);
  if (index < -1 || index >= static_cast<int32_t>(FColonnesAffichees.size())) return;
  AAccepter =
      index >= 0 && GetLargeurReference(FColonnesAffichees[static_cast<size_t>(index)]) >= 0;
}

void TListeSelec::ListeChoixLargeursChangees(TObject*) {
  // Only the user's sizing of a column: the frame's own spreading comes here too.
  if (GetGrille()->GetEtatGrille() != 2 || FColonnesAffichees.empty()) return;
  // The widths set below would come back to this handler, so it is unplugged meanwhile. The
  // destructor plugs it in again on every way out and then saves the columns, after
  // FSurColonnesModifiees has run.
  ListeChoix->OnColWidthsChanged = {};
  struct TRebranchement {
    TListeSelec& FCadre;
    ~TRebranchement() {
      FCadre.ListeChoix->OnColWidthsChanged =
          TNotifyEvent(&FCadre, &TListeSelec::ListeChoixLargeursChangees);
      FCadre.SauverColonnes();
    }
  } rebranchement{*this};
  int32_t avant = 0;
  for (int32_t colonne : FColonnesAffichees) avant += std::abs(GetLargeurColonne(colonne));
  int32_t autres = 0;
  for (int32_t colonne : FColonnesAffichees) {
    const int32_t largeur = GetLargeurColonne(colonne);
    const int32_t nouvelle = ListeChoix->GetLargeurColonne(GetNomColonne(colonne));
    // A column remembered with width 0 stays at 0; the others take the list's width with their
    // former sign.
    if (largeur != 0) FLargeurs[colonne] = AvecSigne(nouvelle, largeur);
    if (colonne != FColonnesAffichees.back()) autres += nouvelle;
  }
  if (FOptions.Contient(cSansAjusterLargeurAuto)) {
    Disposer();
  } else {
    const int32_t derniere = FColonnesAffichees.back();
    const String nom = GetNomColonne(derniere);
    const int32_t actuelle = ListeChoix->GetLargeurColonne(nom);
    // The last column absorbs the change so that the total stays the same: with three columns of
    // 100, widening the first to 130 leaves 300 - 230 = 70. Below 20 it is held at 20 and the
    // frame is laid out again, unless it was already narrower than what is left.
    int32_t reste = avant - autres;
    const bool tropEtroite = reste < std::min(20, actuelle);
    if (tropEtroite) reste = 20;
    ListeChoix->SetLargeurColonne(nom, reste);
    FLargeurs[derniere] = AvecSigne(reste, GetLargeurReference(derniere));
    if (tropEtroite) Disposer();
  }
  if (FSurColonnesModifiees) FSurColonnesModifiees(this);
}

// Rows are adapted after the columns, since text heights depend on the widths. A frame that is
// busy, hidden or without parent skips both steps.
void TListeSelec::DoPostResize() {
  if (!FOccupe && GetParent() && GetVisible()) {
    if (!FOptions.Contient(cSansAjusterLargeurAuto)) RepartirLargeurColonnes(GetWidth(), false, 0);
    AdapterHauteursLignes();
  }
  TImplemente::DoPostResize();
}

// Counts the whole rows that fit under the titles and above a horizontal scroll bar, with a
// minimum of 2. For a height of 400, titles of 25 and rows of 19 plus a line of 1, this gives 375
// / 20 = 18.
void TListeSelec::AjusterNombreLignesVisibles() {
  const TVeskListe& grille = *GetGrille();
  int32_t hauteurFixe = grille.FDrawInfo.FixedBoundaryY;
  const TScrollStyle barres = ListeChoix->GetScrollBars();
  if (barres == ssHorizontal || barres == ssBoth)
    hauteurFixe += ListeChoix->GetHauteurAscenseurH() - 1;
  const int32_t nombre =
      std::max(2, (ListeChoix->GetHeight() - hauteurFixe) /
                      (grille.GetDefaultRowHeight() + grille.GetListLineWidth()));
  FNombreLignesVisibles = nombre;
  FNombreLignesMin = nombre;
}
