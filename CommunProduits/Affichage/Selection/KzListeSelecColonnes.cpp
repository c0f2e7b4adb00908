// The selection frame's columns, their geometry and its layout (declared in KzListeSelec.h).
#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>
#include <utility>

#include "CommunProduits/Affichage/Controles/BoiteCombinee.h"
#include "CommunProduits/Affichage/Dessin/EchelleDPI.h"
#include "CommunProduits/Affichage/Listes/GrilleListe.h"
#include "CommunProduits/Affichage/Listes/HoteSkinListe.h"
#include "CommunProduits/Affichage/Plateforme/Metriques.h"
#include "CommunProduits/Affichage/Selection/ColonneListeSelec.h"
#include "CommunProduits/Affichage/Selection/KzListeSelec.h"
#include "CommunProduits/Affichage/Widgets/PanneauSkin.h"
#include "CommunProduits/Base/Exception.h"

namespace {

// Keeps the selection frame's columns in step with the inner list and works out the frame's size
// from them. Column definitions arrive as content numbers with widths. They are stored at 96 dpi
// and in pixels, then turned into list columns that are found again by name. The displayed
// columns, in order, are what the conversions between grid and content columns rest on. Disposer
// runs the layout, in which row count and row heights come before the ideal size, and the size
// before the spreading of widths. The merge functions at the end use the same conversions to widen
// a cell's rectangle.
constexpr StringView kNomColonneCoche = u"Check";

bool ContientColonneCadre(const std::vector<int32_t>& AColonnes, int32_t AColonne) {
  return std::find(AColonnes.begin(), AColonnes.end(), AColonne) != AColonnes.end();
}

}  // namespace

// Replaces the column set in three stages: the definitions and their widths, the sort criteria
// that lost their column, then the list's own columns. Before the frame is initialised only the
// list columns and the frame's width are set; afterwards the layout, the saved settings and the
// sort follow.
void TListeSelec::DefinirColonnes(const std::vector<int32_t>& AColonnes,
                                  const std::vector<int32_t>& ALargeurs,
                                  const std::vector<int32_t>& ANonAffichees,
                                  const std::vector<String>& ANoms) {
  if (ALargeurs.size() != AColonnes.size() || (!ANoms.empty() && ANoms.size() != AColonnes.size()))
    throw Exception(u"Une largeur et un nom sont attendus par colonne.");
  // The settings go by column name, so the user's current widths and order are saved while the old
  // columns still stand.
  if (FInitialise) SauverColonnes();
  FColonnes = AColonnes;
  FColonnesAffichees = AColonnes;
  for (int32_t masquee : ANonAffichees) {
    const auto position =
        std::find(FColonnesAffichees.begin(), FColonnesAffichees.end(), masquee);
    if (position != FColonnesAffichees.end()) FColonnesAffichees.erase(position);
  }
  FLargeursReference.clear();
  FLargeurs.clear();
  FNomsColonnes.clear();
  const int32_t dpi = GetGrille()->GetDPI();
  int32_t derniereProportionnelle = -1;
  for (size_t i = 0; i < AColonnes.size(); ++i) {
    const int32_t colonne = AColonnes[i];
    int32_t largeur = ALargeurs[i];
    // Both signs are raised to the least width: 4 becomes 10 and -4 becomes -10. Zero is left as
    // it is.
    if (largeur != 0 && std::abs(largeur) < FLargeurMinColonne)
      largeur = largeur > 0 ? FLargeurMinColonne : -FLargeurMinColonne;
    // The insertion fails when the number is already there, which is how a column given twice is
    // found.
    if (!FLargeursReference.emplace(colonne, largeur).second)
      throw Exception(u"Colonne " + DepuisLatin1(std::to_string(colonne)) + u" définie deux fois.");
    // The magnitude is scaled and the sign put back, because the sign tells a proportional column
    // from a fixed one.
    FLargeurs[colonne] = largeur > 0 ? ValeurSelonDPI(largeur, dpi) : -ValeurSelonDPI(-largeur, dpi);
    if (!ANoms.empty()) FNomsColonnes[colonne] = ANoms[i];
    if (largeur > 0) derniereProportionnelle = colonne;
  }
  // When the frame's minimum width exceeds the ideal width, the last proportional column takes the
  // difference: a minimum of 400 against an ideal of 340 gives it 60 pixels more. With fixed
  // columns alone nothing is stretched.
  const int32_t manque = GetConstraints().MinWidth - GetLargeurIdeale();
  if (derniereProportionnelle >= 0 && manque > 0) FLargeurs[derniereProportionnelle] += manque;
  // A sort criterion on a column no longer shown moves to the first column.
  std::vector<int32_t> criteresChanges;
  if (FColonneTri1 >= 0 && !EstColonneAffichee(FColonneTri1)) {
    FColonneTri1 = FColonnes.empty() ? -1 : FColonnes.front();
    criteresChanges.push_back(1);
  }
  if (FColonneTri2 >= 0 && !EstColonneAffichee(FColonneTri2)) {
    // The second criterion must not repeat the first. With columns 4 and 7 and the first criterion
    // on 4, it goes to 7; with fewer than two columns it is dropped.
    if (FColonnes.size() < 2)
      FColonneTri2 = -1;
    else
      FColonneTri2 = FColonnes.front() == FColonneTri1 ? FColonnes[1] : FColonnes.front();
    criteresChanges.push_back(2);
  }
  ConstruireColonnes();
  if (FInitialise) {
    // ConstruireColonnes emptied the list, the check column included, so it has to be added again
    // before the layout measures it.
    if (EnModeCoche()) AjouterColonneCoche();
    AppliquerOrdreCreation();
    Disposer();
    ChargerColonnes();
    // The sort is run again when a criterion had to move, and not without a first criterion.
    if (FColonneTri1 >= 0 && !criteresChanges.empty()) {
      AfficherTris();
      RelancerTri(criteresChanges);
    }
  } else {
    SetWidth(GetLargeurIdeale());
  }
}

bool TListeSelec::EstColonneAffichee(int32_t AColonne) const {
  return ContientColonneCadre(FColonnesAffichees, AColonne);
}

// An undefined column gives 0, the same answer as a column defined with width 0.
int32_t TListeSelec::GetLargeurReference(int32_t AColonne) const {
  const auto largeur = FLargeursReference.find(AColonne);
  return largeur == FLargeursReference.end() ? 0 : largeur->second;
}

// Marks existing list columns as editable and never clears the mark. Both lists are kept because
// ConstruireColonnes works the flag out again from them when it recreates the columns.
void TListeSelec::DefinirColonnesEditables(const std::vector<int32_t>& AEditables,
                                           const std::vector<int32_t>& ACreation) {
  FColonnesEditables = AEditables;
  FColonnesCreation = ACreation;
  for (const auto* colonnes : {&AEditables, &ACreation}) {
    for (int32_t colonne : *colonnes) {
      if (TAbstractInfoColonne* objet = ListeChoix->GetInfoColonneParNom(GetNomColonne(colonne)))
        objet->SetEditable(true);
    }
  }
  if (FInitialise) AppliquerOrdreCreation();
}

// Numbers the creation columns from 1 in their given order: for columns 5 and 2, column 5 is step
// 1 and column 2 is step 2, and the closing call gets 3. An empty list leaves the grid's order as
// it was.
void TListeSelec::AppliquerOrdreCreation() {
  if (FColonnesCreation.empty()) return;
  int32_t position = 1;
  for (int32_t colonne : FColonnesCreation)
    GetGrille()->SetOrdreCreation(ListeChoix->GetNumeroColonne(GetNomColonne(colonne)), position++);
  // The entry stops there: the other columns, the check column too, are no step of a creation.
  GetGrille()->SetOrdreCreation(0, position);
}

// The sort names are read first because emptying the list discards the columns they refer to. The
// check column is not made here; callers in check mode add it afterwards.
void TListeSelec::ConstruireColonnes() {
  const String tri1 = ListeChoix->GetNomColonneTri(1);
  const String tri2 = ListeChoix->GetNomColonneTri(2);
  ViderZonesClic();
  ListeChoix->ViderColonnes();
  for (int32_t colonne : FColonnes) {
    const String nom = GetNomColonne(colonne);
    // A column filled by a creation stays editable, as DefinirColonnesEditables made it: the
    // creation line would pass it by otherwise.
    const bool editable = ContientColonneCadre(FColonnesEditables, colonne) ||
                          ContientColonneCadre(FColonnesCreation, colonne);
    // The list gets the unsigned 96-dpi width, not the scaled one. Each column in FColonnes needs
    // a reference width, since at() throws when there is none.
    ListeChoix->AjouterColonne(new TInfoColonneListeSelec(
        this, nom, colonne, std::abs(FLargeursReference.at(colonne)), u"", editable));
    // A hidden column is still added, so that it can be found by name and shown later.
    if (!ContientColonneCadre(FColonnesAffichees, colonne) || FColonnesMasquees.contains(colonne))
      ListeChoix->SetColonneVisible(nom, false);
  }
  // The sort handler is set aside while the criteria are put back, so that restoring them does not
  // reach it as a sort asked for by the user. It must be put back afterwards.
  const TTrisChangesEvent surTri = std::exchange(ListeChoix->SurTrierColonnes, {});
  if (!tri1.empty()) ListeChoix->SetNomColonneTri(1, tri1);
  if (!tri2.empty()) ListeChoix->SetNomColonneTri(2, tri2);
  ListeChoix->SurTrierColonnes = surTri;
}

// May be called again: an existing check column is kept and only the fixed column count is set.
// The column carries content number -1, which no content column should use.
void TListeSelec::AjouterColonneCoche() {
  if (!ListeChoix->GetInfoColonneParNom(kNomColonneCoche)) {
    ListeChoix->AjouterColonne(new TInfoColonneListeSelec(this, kNomColonneCoche, -1, 18, u"", true));
    ListeChoix->DeplacerColonne(kNomColonneCoche, 1);
    // The content columns follow from position 2 in definition order, hidden ones included:
    // columns 4 and 7 go to positions 2 and 3.
    int32_t position = 2;
    for (int32_t colonne : FColonnes) ListeChoix->DeplacerColonne(GetNomColonne(colonne), position++);
  }
  ListeChoix->SetFixedCols(FNombreColonnesFixes + 1);
}

bool TListeSelec::AvecColonneCoche() const {
  return EnModeCoche() && ListeChoix->GetNumeroColonne(kNomColonneCoche) > 0;
}

// The name is the key for the sort criteria, the saved settings and the list lookups, so it must
// be unique and stable. Without a given name it is the class name, an underscore and the number,
// so column 3 ends in "_3".
String TListeSelec::GetNomColonne(int32_t AColonne) const {
  const auto nom = FNomsColonnes.find(AColonne);
  if (nom != FNomsColonnes.end()) return nom->second;
  return ClassName() + u"_" + DepuisLatin1(std::to_string(AColonne));
}

// The search runs to the end, so if two columns share a name the last one defined is returned.
int32_t TListeSelec::GetColonneDeNom(StringView ANom) const {
  int32_t trouvee = -1;
  for (int32_t colonne : FColonnes) {
    if (GetNomColonne(colonne) == ANom) trouvee = colonne;
  }
  return trouvee;
}

void TListeSelec::DefinirColonnesTotaux(const std::set<int32_t>& AColonnes, int32_t ANombre) {
  FColonnesTotaux = AColonnes;
  FNombreLignesTotaux = ANombre;
  if (FInitialise) AppliquerLignesTotaux();
}

// The bottom rows exist only while at least one total column is displayed; otherwise their count
// is set to 0. Call it again when the displayed columns change.
void TListeSelec::AppliquerLignesTotaux() {
  const bool affichee = std::any_of(FColonnesAffichees.begin(), FColonnesAffichees.end(),
                                    [this](int32_t AColonne) {
                                      return FColonnesTotaux.contains(AColonne);
                                    });
  ListeChoix->SetNombreFixedBottomRows(affichee ? FNombreLignesTotaux : 0);
}

int32_t TListeSelec::GetColonneTotaux() const {
  if (FNombreLignesTotaux == 0) return 0;
  for (int32_t colonne : FColonnesAffichees) {
    if (FColonnesTotaux.contains(colonne)) return GetColonneGrille(colonne);
  }
  // Bottom rows are defined but no total column is displayed: the answer is the first grid column
  // after the check column, if there is one.
  return EnModeCoche() ? 1 : 0;
}

void TListeSelec::SetColonnesTri(int32_t AColonne1, int32_t AColonne2) {
  FColonneTri1 = AColonne1;
  FColonneTri2 = AColonne2;
  if (FInitialise) AfficherTris();
}

// Shows the stored criteria in the list without running a sort, the handler being set aside as in
// ConstruireColonnes. The rank advances even for a skipped criterion, so the second one keeps rank
// 2 when the first is -1 or hidden.
void TListeSelec::AfficherTris() {
  const TTrisChangesEvent surTri = std::exchange(ListeChoix->SurTrierColonnes, {});
  int32_t critere = 0;
  for (int32_t colonne : {FColonneTri1, FColonneTri2}) {
    ++critere;
    if (colonne < 0 || !ContientColonneCadre(FColonnesAffichees, colonne)) continue;
    if (ListeChoix->GetNombreTris() < critere) ListeChoix->SetNombreTris(critere);
    ListeChoix->SetNomColonneTri(critere, GetNomColonne(colonne));
  }
  ListeChoix->SurTrierColonnes = surTri;
}

// The result keeps its sign, negative for a fixed column; take the absolute value before adding
// widths up.
int32_t TListeSelec::GetLargeurColonne(int32_t AColonne) const {
  const auto largeur = FLargeurs.find(AColonne);
  return largeur == FLargeurs.end() ? 0 : largeur->second;
}

// Adds up what the content columns cannot use. With three visible columns, 1-pixel lines and no
// scroll bar this is 3 + 2 = 5, or 4 without column separators. In check mode an 18-pixel check
// column adds 19 more.
int32_t TListeSelec::GetLargeurMarges() const {
  const int32_t ligne = ListeChoix->GetListLineWidth();
  int32_t affichees = 0;
  for (int32_t colonne : FColonnesAffichees) {
    if (!FColonnesMasquees.contains(colonne)) ++affichees;
  }
  int32_t marges = affichees * ligne;
  marges += ListeChoix->GetAscenseurVVisible()
                ? GetSystemMetricsForDpi(SM_CXVSCROLL, GetGrille()->GetDPI()) + 3
                : 2;
  if (FOptions.Contient(cSelecSansSeparateurColonne)) --marges;
  if (EnModeCoche()) marges += ListeChoix->GetLargeurColonne(kNomColonneCoche) + ligne;
  return marges;
}

int32_t TListeSelec::GetLargeurIdeale() const {
  int32_t largeur = GetLargeurMarges();
  for (int32_t colonne : FColonnesAffichees) {
    if (!FColonnesMasquees.contains(colonne)) largeur += std::abs(GetLargeurColonne(colonne));
  }
  // The frame is never narrower than the right edge of the grouping combo, which would be cut off
  // otherwise.
  if (AvecRegroupement())
    largeur = std::max(largeur, ComboBoxTri->GetLeft() + ComboBoxTri->GetWidth());
  return largeur;
}

// Starts from the list's own ideal height and takes off the rows past the visible limit. It also
// fills FHauteurMin on first use, which is why it is not const.
int32_t TListeSelec::GetHauteurIdeale() {
  TVeskListe& grille = *GetGrille();
  const int32_t bande = AvecRegroupement() ? PanelTri->GetHeight() : 0;
  int32_t hauteur = ListeChoix->GetHauteurIdeale() + bande;
  // INT32_MAX means no limit, and is tested first because adding the fixed rows to it would
  // overflow. With 25 visible lines, 1 fixed row and 30 rows in all, rows 26 to 29 are taken off
  // one by one, as their heights may differ.
  if (FNombreLignesVisibles != INT32_MAX) {
    for (int32_t rangee = FNombreLignesVisibles + grille.GetFixedRows();
         rangee < grille.GetRowCount(); ++rangee) {
      hauteur -= grille.GetRowHeights(rangee) + grille.GetListLineWidth();
    }
  }
  // Zero means not yet computed; a value from SetHauteurMin is kept. With a 30-pixel strip, no
  // horizontal bar, a fixed boundary at 20, 17-pixel rows with 1-pixel lines and 2 lines, the
  // minimum is 30 + 20 + 36 = 86.
  if (FHauteurMin == 0) {
    const TScrollStyle barres = ListeChoix->GetScrollBars();
    const bool horizontale = barres == ssHorizontal || barres == ssBoth;
    FHauteurMin = bande + (horizontale ? ListeChoix->GetHauteurAscenseurH() : 0) +
                  grille.FDrawInfo.FixedBoundaryY +
                  (grille.GetDefaultRowHeight() + grille.GetListLineWidth()) * FNombreLignesMin;
  }
  return std::max(hauteur, FHauteurMin);
}

// Grows the frame at once when it is too low, but never shrinks it.
void TListeSelec::SetHauteurMin(int32_t AHauteur) {
  FHauteurMin = AHauteur;
  if (GetHeight() < AHauteur) SetHeight(AHauteur);
}

void TListeSelec::Disposer() {
  // Marks the layout as under way, so that the size changes made below do not start another
  // spreading of the widths. It must be cleared before returning.
  FOccupe = true;
  PanelTri->SetVisible(AvecRegroupement());
  if (FOptions.Contient(cSelecAvecLigneNouveau)) {
    ListeChoix->SetLibelleCreationCourt(FLibelleCreationCourt);
    ListeChoix->SetLibelleCreationLong(FLibelleCreationLong);
  }
  // The row count has to be set before the heights, and both before GetTailleIdeale, which
  // measures the rows.
  ListeChoix->InitialiserNombreLignes(FNombreLignes);
  if (FNombreLignes > 0) AdapterHauteursLignes();
  if (!EnModeCoche()) ListeChoix->ViderSelection();
  TListOptions options = ListeChoix->GetOptions();
  if (FOptions.Contient(cSelecSansSeparateurColonne)) {
    options.Exclure(goFixedVertLine);
    options.Exclure(goVertLine);
  } else {
    options.Inclure(goFixedVertLine);
    options.Inclure(goVertLine);
  }
  ListeChoix->SetOptions(options);
  // Outside check mode the checked lines are the grid's selected rows, so they are selected again
  // from FLignesCochees after the selection was emptied. In check mode the grid's selection is
  // left alone.
  if (!EnModeCoche()) SelectionnerRangees({FLignesCochees.begin(), FLignesCochees.end()});
  const TSize ideale = GetTailleIdeale();
  // The maximum is applied last and wins over the minimum: an ideal height of 450 between 100 and
  // 300 gives 300.
  const int32_t hauteur = std::min(FHauteurMax, std::max(FHauteurMin, ideale.cy));
  const int32_t largeur = std::min(FLargeurMax, ideale.cx);
  // With a container the size is only asked for. Alone, a left-aligned frame keeps its height, and
  // one that fills its parent keeps its whole size.
  if (FConteneur) {
    FConteneur->DemanderTaille(this, largeur, hauteur);
  } else if (GetAlign() == alLeft) {
    SetBounds(GetLeft(), GetTop(), largeur, GetHeight());
  } else if (GetAlign() != alClient) {
    SetBounds(GetLeft(), GetTop(), largeur, hauteur);
  }
  // The width is read again here because the frame may not have received the one it asked for.
  if (!FOptions.Contient(cSansAjusterLargeurAuto)) RepartirLargeurColonnes(GetWidth(), false, 0);
  FOccupe = false;
  ListeChoix->RendreSelectionVisible();
}

TVeskListe* TListeSelec::GetGrille() const { return ListeChoix->GetListe(); }

int32_t TListeSelec::RangeeVersLigne(int32_t ARow) const { return ARow - ListeChoix->GetFixedRows(); }

int32_t TListeSelec::LigneVersRangee(int32_t ALigne) const {
  return ALigne + ListeChoix->GetFixedRows();
}

// Reads the displayed columns by position, so FColonnesAffichees must follow the list's order. In
// check mode with columns 4 and 7 displayed, grid column 2 is index 1, hence column 7, and grid
// column 0 gives -1.
int32_t TListeSelec::GetColonneContenu(int32_t ACol) const {
  const int32_t index = ACol - (EnModeCoche() ? 1 : 0);
  if (index < 0 || index >= static_cast<int32_t>(FColonnesAffichees.size())) return -1;
  return FColonnesAffichees[static_cast<size_t>(index)];
}

int32_t TListeSelec::GetColonneGrille(int32_t AColonne) const {
  const auto position = std::find(FColonnesAffichees.begin(), FColonnesAffichees.end(), AColonne);
  if (position == FColonnesAffichees.end()) return -1;
  return static_cast<int32_t>(position - FColonnesAffichees.begin()) + (EnModeCoche() ? 1 : 0);
}

bool TListeSelec::EstLigneNouveau(int32_t ALigne) const {
  return ALigne == -1 && FOptions.Contient(cSelecAvecLigneNouveau);
}

// Line -1 is the creation line when the option is set and a title row otherwise; lower lines are
// title rows in both cases.
bool TListeSelec::EstLigneHorsListe(int32_t ALigne) const {
  return ALigne < -1 || (ALigne == -1 && !FOptions.Contient(cSelecAvecLigneNouveau));
}

// The creation line takes -1 for itself, so title rows are shifted by one: line -2 becomes -1 with
// it, while line -1 stays -1 without it.
TypeLigneTitre TListeSelec::VersLigneTitre(int32_t ALigne) const {
  return ALigne + (FOptions.Contient(cSelecAvecLigneNouveau) ? 1 : 0);
}

// Works on grid columns, since neighbours on screen need not have neighbouring content numbers.
// ARect and APremiere are left untouched when the answer is false.
bool TListeSelec::EtendreAuGroupe(const std::vector<int32_t>& AColonnes, int32_t ADebut,
                                  int32_t AFin, int32_t AColonne, int32_t ALigne, TRect& ARect,
                                  int32_t* APremiere) {
  std::vector<int32_t> grilles;
  for (int32_t colonne : AColonnes) {
    const int32_t col = GetColonneGrille(colonne);
    if (col >= 0 && col < ListeChoix->GetColCount()) grilles.push_back(col);
  }
  // The search for the run compares each entry with the one beside it, so the columns must be in
  // ascending order. For grid columns 1, 2 and 4, a cell in 2 gets the run 1 to 2 and a cell in 4
  // stands alone.
  std::sort(grilles.begin(), grilles.end());
  const int32_t cellule = GetColonneGrille(AColonne);
  const auto position = std::find(grilles.begin(), grilles.end(), cellule);
  if (position == grilles.end()) return false;
  // The run of consecutive grid columns around the cell.
  auto debut = position;
  while (debut != grilles.begin() && *(debut - 1) == *debut - 1) --debut;
  auto fin = position;
  while (fin + 1 != grilles.end() && *(fin + 1) == *fin + 1) ++fin;
  // Measured from the cell itself, so that the same works on screen and in a capture.
  const TVeskListe& grille = *GetGrille();
  const int32_t trait = grille.GetListLineWidth();
  // Each neighbour adds its width and one separating line: a 50-pixel column with a 1-pixel line
  // moves the edge by 51.
  for (int32_t col = *debut; col < cellule; ++col) ARect.Left -= grille.GetColWidths(col) + trait;
  for (int32_t col = cellule + 1; col <= *fin; ++col)
    ARect.Right += grille.GetColWidths(col) + trait;
  const int32_t rangee = LigneVersRangee(ALigne);
  for (int32_t r = LigneVersRangee(ADebut); r < rangee; ++r)
    ARect.Top -= grille.GetRowHeights(r) + trait;
  for (int32_t r = rangee + 1; r <= LigneVersRangee(AFin); ++r)
    ARect.Bottom += grille.GetRowHeights(r) + trait;
  if (APremiere) *APremiere = GetColonneContenu(*debut);
  return true;
}

bool TListeSelec::GetRectCelluleFusionnee(int32_t ALigne, TRect& ARect, int32_t& AColonne,
                                          const TypeOptionsAffichageCellule& AOptions,
                                          bool AAvecDecalage) {
  if (FColonnesAffichees.empty()) return false;
  // Merging the whole line comes first and ignores the other merge options. The area then belongs
  // to the first displayed column, whichever cell was asked for.
  if (AOptions.FusionLigneEntiere) {
    if (!EtendreAuGroupe(FColonnesAffichees, ALigne, ALigne, AColonne, ALigne, ARect)) return false;
    AColonne = FColonnesAffichees.front();
    return true;
  }
  bool fusionnee = false;
  if (!AOptions.ColsContenuAFusionner.empty()) {
    int32_t premiere = AColonne;
    if (!EtendreAuGroupe(AOptions.ColsContenuAFusionner, ALigne, ALigne, AColonne, ALigne, ARect,
                         &premiere)) {
      return false;
    }
    AColonne = premiere;
    if (AAvecDecalage) ++ARect.Left;
    fusionnee = true;
  }
  // Equal bounds mean no merging of rows. The columns were merged first, so ARect already has its
  // final width; passing AColonne alone as the group makes this call change the height only.
  const auto [premiereLigne, derniereLigne] = AOptions.RowsViewAFusionner;
  if (premiereLigne != derniereLigne) {
    EtendreAuGroupe({AColonne}, premiereLigne, derniereLigne, AColonne, ALigne, ARect);
    fusionnee = true;
  }
  return fusionnee;
}
