/*
 * Runs a selection list whose check marks are stored as exceptions to the states given by its
 * content. FLignesCochees and FLignesDecochees hold the lines that differ from the content's
 * initial state, and the readers combine them with that state. SetContenu links a content, loads
 * it and then applies the options to the grid; the other check operations expect a content to be
 * set. Changes made to the sets pass through AppliquerModificationCoches, where the content may
 * rewrite them and the container is told. Valider and Recharger hand the sets to the content and
 * store the ones it loads back.
 */
#include "CommunProduits/Affichage/Selection/KzListeSelec.h"

#include <cstdlib>
#include <string>
#include <utility>

#include "CommunProduits/Affichage/Controles/BoiteCombinee.h"
#include "CommunProduits/Affichage/Controles/Libelle.h"
#include "CommunProduits/Affichage/Controles/ZoneClicTransparente.h"
#include "CommunProduits/Affichage/Dessin/EchelleDPI.h"
#include "CommunProduits/Affichage/Dessin/JeuxCouleurs.h"
#include "CommunProduits/Affichage/Listes/ControlesCellule.h"
#include "CommunProduits/Affichage/Listes/GrilleListe.h"
#include "CommunProduits/Affichage/Listes/HoteSkinListe.h"
#include "CommunProduits/Affichage/Noyau/Timer.h"
#include "CommunProduits/Affichage/Plateforme/Descriptions.h"
#include "CommunProduits/Affichage/Widgets/PanneauSkin.h"

namespace {

// A set iterates in order, so the lines come out ascending and without duplicates.
std::vector<int32_t> VecteurDeLignes(const std::set<int32_t>& ALignes) {
  return {ALignes.begin(), ALignes.end()};
}

// The space keeps cells apart: column 1, row 12 gives "1 12" and column 11, row 2 gives "11 2",
// where bare digits would give 112 for both.
String NomZoneClic(int32_t ACol, int32_t ARow) {
  return DepuisLatin1(std::to_string(ACol) + " " + std::to_string(ARow));
}

}  // namespace

TListeSelec::TListeSelec(TCleComposant ACle, TComponent* AOwner, IContainerListeSelec* AConteneur)
    : TImplemente(ACle, AOwner), FConteneur(AConteneur) {}

// The tag only sets FDansPanneau, which InitialiserFrame reads later to choose the export button,
// the scroll bars, the minimum width and the number of visible lines.
TListeSelec::TListeSelec(TCleComposant ACle, TComponent* AOwner, IContainerListeSelec* AConteneur,
                         TDansPanneau)
    : TImplemente(ACle, AOwner), FConteneur(AConteneur), FDansPanneau(true) {}

// Uses the child controls without testing them, so the frame's description must have filled
// PanelTri, LabelPar, ComboBoxTri and ListeChoix beforehand.
void TListeSelec::InitialiserFrame() {
  SetAlign(alNone);
  LabelPar->SetAutoSize(true);
  LabelPar->SetTop(3);
  ComboBoxTri->SetTop(0);
  SetLibelleRegroupement(u"Regrouper par :");
  // With no labels the combo is empty, so the grouping panel starts hidden.
  DefinirRegroupements({}, 0, nullptr);
  SetLibellesCreation(u"Nouveau", u"Nouveau");
  ListeChoix->SetAvecBouton(bExport, FDansPanneau);
  ListeChoix->SetScrollBars(FDansPanneau ? ssVertical : ssBoth);
  ListeChoix->SurAfficherInfos = TNotifyEvent(this, &TListeSelec::ListeChoixSurAfficherInfos);
  BrancherEvenementsListe();
  FTimerDefilement = CreerComposant<TTimer>(this);
  FTimerDefilement->SetEnabled(false);
  FTimerDefilement->OnTimer = TNotifyEvent(this, &TListeSelec::TimerDefilementTimer);
  ComboBoxTri->OnChange = TNotifyEvent(this, &TListeSelec::ComboBoxTriChange);
  OnPostInitSkinData = TNotifyEvent(this, &TListeSelec::KzSkinFramePostInitSkinData);
  LierEvenementsEdition();
  if (FDansPanneau) {
    TSizeConstraints contraintes = GetConstraints();
    contraintes.MinWidth = 0;
    SetConstraints(contraintes);
  }
  SetNombreLignesVisibles(FDansPanneau ? INT32_MAX : 25);
  SetNombreLignesFixes(0);
  // Until real columns are defined, a single column 0 takes the client width less the margins.
  DefinirColonnes({0}, {ListeChoix->GetClientWidth() - GetLargeurMarges()});
}

void TListeSelec::AvantDestruction() {
  // The content outlives the frame: its adapter must not keep pointing into the list.
  if (ListeChoix) DelierContenu();
  TImplemente::AvantDestruction();
}

void TListeSelec::ChangeScale(int32_t AM, int32_t AD) {
  // The base scales first, since the combo's place is computed from the label's resulting position
  // and width.
  TImplemente::ChangeScale(AM, AD);
  PlacerComboTri();
}

void TListeSelec::SetAvecBoutonExportCSV(bool AValeur) { ListeChoix->SetAvecBouton(bExport, AValeur); }

void TListeSelec::SetLibelleRegroupement(StringView ATexte) {
  LabelPar->SetCaption(ATexte);
  PlacerComboTri();
}

// The label sizes itself to its text, so the combo's left edge has to be computed again after a
// change of text or scale. A label at 4 that is 80 wide, with a gap scaled to 3, puts the combo at
// 87.
void TListeSelec::PlacerComboTri() {
  ComboBoxTri->SetLeft(LabelPar->GetLeft() + LabelPar->GetWidth() + ValeurSelonDPICourant(3));
}

void TListeSelec::KzSkinFramePostInitSkinData(TObject*) { PlacerComboTri(); }

void TListeSelec::DefinirRegroupements(const std::vector<String>& ALibelles, int32_t APosition,
                                       TSurChangementRegroupement ASurChangement) {
  FSurChangementRegroupement = std::move(ASurChangement);
  TStrings* items = ComboBoxTri->GetItems();
  items->Clear();
  ComboBoxTri->SetItemIndex(0);
  for (const String& libelle : ALibelles) items->Add(libelle);
  // Positions count from 0: with three labels, 2 selects the last one, while -1 and 3 are ignored
  // instead of being passed to the combo.
  if (APosition >= 0 && APosition < static_cast<int32_t>(ALibelles.size()))
    ComboBoxTri->SetItemIndex(APosition);
  ComboBoxTri->SetWidth(ComboBoxTri->CalculerLargeurListe());
  PanelTri->SetVisible(AvecRegroupement());
}

bool TListeSelec::AvecRegroupement() const { return ComboBoxTri->GetItems()->GetCount() > 0; }

// The content is called on both sides of the grouping callback, so it can prepare before the order
// changes and adapt afterwards. The layout is redone only once both have finished.
void TListeSelec::ComboBoxTriChange(TObject*) {
  if (FContenu) FContenu->AvantChangementRegroupement(this);
  if (FSurChangementRegroupement) FSurChangementRegroupement(this, ComboBoxTri->GetItemIndex());
  if (FContenu) FContenu->ApresChangementRegroupement(this);
  // Here the highlighted rows exist apart from the check marks. They are cleared, while this
  // method leaves the check sets alone.
  if (EnModeCoche() && FSelectionParLigne) ListeChoix->ViderSelection();
  Disposer();
  if (ListeChoix->CanFocus()) ListeChoix->SetFocus();
}

// Automatique works as a one-time switch: while it is true, the content's text function is adopted
// and the flag is turned off. Later calls then reuse the stored function until OublierContenu
// turns the flag on again for another content.
void TListeSelec::ListeChoixSurAfficherInfos(TObject*) {
  TInfosLibelle* extraction = ListeChoix->GetLibelleExtraction();
  TInfosLibelle* selection = ListeChoix->GetLibelleSelection();
  if (FContenu && extraction->GetVisible() && extraction->Automatique &&
      FContenu->FTexteCompteurExtraction) {
    FTexteExtraction = FContenu->FTexteCompteurExtraction;
    extraction->Automatique = false;
  }
  if (FContenu && selection->GetVisible() && selection->Automatique) {
    if (FContenu->FTexteCompteurSelection) {
      FTexteSelection = FContenu->FTexteCompteurSelection;
      selection->Automatique = false;
    } else if (EnModeCoche()) {
      // The function captures the frame and counts on each call, so the caption follows the check
      // sets with no separate update.
      FTexteSelection = [this] { return GetLibelleSelectionAvecCheck(); };
      selection->Automatique = false;
    }
  }
  if (FTexteExtraction) {
    extraction->GetLabel().SetCaption(FTexteExtraction());
    if (FHintExtraction) extraction->SetHint(FHintExtraction());
  }
  if (FTexteSelection) selection->GetLabel().SetCaption(FTexteSelection());
  if (FContenu && EnModeCoche()) {
    const bool aucune = GetLignesDEtatsCoches(kEtatsCochesApparents).empty();
    selection->SetCustomColor(aucune ? clGray : GetCouleurSelection());
  }
}

void TListeSelec::SetOptions(TypeOptionsListeSelec AOptions) {
  // True when check marks are combined with at least one option that acts on a row, such as the
  // pencil, the bin or the arrows. Rows then need a selection of their own beside the marks.
  FSelectionParLigne =
      AOptions.Contient(cSelecAvecCheck) &&
      (AOptions.Contient(cSelecEditableDoubleClic) || AOptions.Contient(cSelecEditableCrayon) ||
       AOptions.Contient(cSelecSupprPoubelle) || AOptions.Contient(cSelecSupprAvecInfoFantome) ||
       AOptions.Contient(cSelecSupprSansInfoFantome) || AOptions.Contient(cSelecLectureSeule) ||
       AOptions.Contient(cSelecAvecBoutonsFleches));
  // With check marks alone, the marks are the selection: multiple selection is removed and row
  // colouring turned off. cSelecAvecCheck with cSelecEditableCrayon skips this block and keeps
  // both options as given.
  if (AOptions.Contient(cSelecAvecCheck) && !FSelectionParLigne) {
    AOptions.Exclure(cSelecAvecMultiSelection);
    AOptions.Inclure(cSelecSansColorierSelection);
  }
  FOptions = AOptions;
  FOptionsAppliquees = true;
}

// Returns true only when a content was given and loaded. Passing the current content again skips
// the unlinking and the column rebuild but still links and loads it.
bool TListeSelec::SetContenu(TContenuSelec* AContenu, TypeOptionsListeSelec AOptions) {
  // The options come first because LierContenu sets the fixed rows, whose number depends on
  // cSelecAvecLigneNouveau.
  SetOptions(AOptions);
  if (FContenu != nullptr && FContenu != AContenu) {
    OublierContenu();
    ConstruireColonnes();
  }
  if (FContenu != AContenu) DelierContenu();
  FContenu = AContenu;
  if (FContenu == nullptr) return false;
  LierContenu();
  FContenu->SurAffectation(this);
  // The content learns the sort columns before loading, with a null list at this stage;
  // AppliquerOptions repeats the call with the list once the grid is ready.
  if (FColonneTri1 >= 0) FContenu->SurChangementTri(nullptr, FColonneTri1, FColonneTri2);
  std::vector<int32_t> cochees;
  std::vector<int32_t> decochees;
  int32_t nombre = FNombreLignes;
  // A true result from Charger means the load did not go through. The content stays attached, but
  // its line count and checks are not taken and the grid does not receive the options.
  if (FContenu->Charger(this, cochees, decochees, nombre, false)) return false;
  FNombreLignes = nombre;
  SetCoches(cochees, decochees);
  AppliquerOptions();
  AfficherTris();
  return true;
}

// Hands the content back without deleting it, or returns null if there was none. The grid lets go
// of the adapter before the pointer is cleared.
TContenuSelec* TListeSelec::DetacherContenu() {
  if (FContenu == nullptr) return nullptr;
  DelierContenu();
  ViderZonesClic();
  return std::exchange(FContenu, nullptr);
}

void TListeSelec::LierContenu() {
  ViderZonesClic();
  // A content that offers no adapter leaves the grid's current one in place.
  if (IInterfaceurListe* interfaceur = FContenu->GetInterfaceurListe())
    ListeChoix->SetInterfaceur(IPtr<IInterfaceurListe>(interfaceur));
  SetNombreLignesFixes(FNombreLignesTitre);
  for (int32_t colonne : FColonnesMasquees) ListeChoix->SetColonneVisible(GetNomColonne(colonne), false);
}

void TListeSelec::DelierContenu() {
  // The local reference keeps the adapter alive until the end of the method, even after the grid
  // has dropped its own.
  const IPtr<IInterfaceurListe> interfaceur = ListeChoix->GetInterfaceur();
  if (!interfaceur) return;
  // Its selection by reference would keep rows of the list it leaves.
  interfaceur->RemplacerSelection({});
  ListeChoix->SetInterfaceur(nullptr);
}

// The grid owns the zones and may let its controls go: a zone is used only while the grid still
// holds it under its name.
bool TListeSelec::ZoneClicTenue(int32_t ACol, int32_t ARow, TTransparentZoneClick* AZone) const {
  // The stored pointer is compared and not dereferenced, so a zone the grid has already let go is
  // never read here.
  return AZone &&
         GetGrille()->ChercherControle(NomZoneClic(ACol, ARow), TTransparentZoneClick::Classe()) ==
             AZone;
}

void TListeSelec::ViderZonesClic() {
  for (const auto& [cellule, zone] : FZonesClic) {
    if (ZoneClicTenue(cellule.first, cellule.second, zone)) GetGrille()->RetirerControle(zone);
  }
  FZonesClic.clear();
}

TTransparentZoneClick* TListeSelec::GetZoneClic(int32_t ACol, int32_t ARow) {
  // The reference points into the map: a first request inserts a null entry, which fails the test
  // below and is replaced by the new zone. A zone dropped by the grid is recreated in the same
  // way.
  TTransparentZoneClick*& zone = FZonesClic[{ACol, ARow}];
  if (!ZoneClicTenue(ACol, ARow, zone))
    zone = GetGrille()->CreerZoneClic(NomZoneClic(ACol, ARow), u"", {}, dckInnerCells);
  return zone;
}

// The pseudo states are drawn like their plain counterparts, and a state that matches neither test
// gets the empty box. APetite has no effect on a title.
void TListeSelec::DessinerCoche(const TRect& ARect, TypeEtatCoche AEtat, bool APetite,
                                bool AInactive, bool ATitre) {
  TypeCocheSelec coche = AInactive ? csCocheVideInactiveAvecCadre : csCocheVideAvecCadre;
  if (AEtat == cEtatCoche || AEtat == cEtatPseudoCoche)
    coche = AInactive ? csCocheVerteInactiveAvecCadre : csCocheVerteAvecCadre;
  else if (AEtat == cEtatMixte || AEtat == cEtatPseudoMixte)
    coche = AInactive ? csCocheGriseInactiveAvecCadre : csCocheGriseAvecCadre;
  TVeskListe& grille = *GetGrille();
  if (ATitre)
    grille.GetProceduresPeinture().DrawStdCocheTitle(grille, ARect, coche);
  else
    grille.GetProceduresPeinture().DrawStdCoche(grille, ARect, coche, APetite);
}

void TListeSelec::DessinerTitrePerso(int32_t AColonne, TypeLigneTitre ALigneTitre,
                                     TCanvas* ACanvas, const TRect& ARect) {
  if (FContenu) FContenu->DessinerTitrePerso(this, ALigneTitre, AColonne, ACanvas, ARect);
}

// Clears what was adopted from the old content. The text functions must go together with the
// flags, or the old content's counters would go on being called.
void TListeSelec::OublierContenu() {
  ViderZonesClic();
  ListeChoix->GetLibelleExtraction()->Automatique = true;
  ListeChoix->GetLibelleSelection()->Automatique = true;
  FTexteSelection = nullptr;
  FTexteExtraction = nullptr;
  FHintExtraction = nullptr;
}

void TListeSelec::AppliquerOptions() {
  // Only the caller that opened the bracket closes it.
  const bool ouvert = ListeChoix->BeginUpdate();
  if (EnModeCoche()) {
    AjouterColonneCoche();
    // Takes a snapshot of the initial states for GetLignesDEtatCocheInitial. Lines without a check
    // box get no entry, so they match no state there.
    FEtatsInitiaux.clear();
    for (int32_t ligne = 0; ligne < FNombreLignes; ++ligne) {
      if (FContenu->AvecCoche(ligne))
        FEtatsInitiaux[ligne] = FContenu->GetEtatCocheInitial(this, ligne);
    }
  }
  if (FColonneTri1 < 0) FOptions.Exclure(cSelecParseurSurColonneDeTri);
  AppliquerLignesTotaux();
  ListeChoix->SetAvecBoutonsFleches(FOptions.Contient(cSelecAvecBoutonsFleches));
  if (!FOptions.Contient(cSelecSansBoutonRecherche)) ListeChoix->SetAvecBouton(bRecherche, true);
  AppliquerOptionsGrille();
  ListeChoix->SetNiveauxEnColonnes(EnModeCoche());
  ListeChoix->SetAvecBouton(bCrayon, FOptions.Contient(cSelecEditableCrayon));
  ListeChoix->SetAvecBouton(bPoubelle, FOptions.Contient(cSelecSupprPoubelle));
  if (FOptions.Contient(cSansAjusterLargeurAuto)) ListeChoix->SetScrollBars(ssBoth);
  ListeChoix->SetShowHintTitre(true);
  // Comes after the other scroll bar settings, so cSelecSansScrollBars wins when
  // cSansAjusterLargeurAuto is also present.
  if (FOptions.Contient(cSelecSansScrollBars)) ListeChoix->SetScrollBars(ssNone);
  AppliquerColonnesManuelles();
  AppliquerOrdreCreation();
  // Columns restored by ChargerColonnes keep their widths; reference widths are used only if
  // nothing was loaded and automatic fitting is off. The sign of a reference is dropped, so -80
  // and 80 give the same width.
  if (!ChargerColonnes() && FOptions.Contient(cSansAjusterLargeurAuto)) {
    const int32_t dpi = GetGrille()->GetDPI();
    for (int32_t colonne : FColonnes)
      ListeChoix->SetLargeurColonne(GetNomColonne(colonne),
                                    ValeurSelonDPI(std::abs(GetLargeurReference(colonne)), dpi));
  }
  FInitialise = true;
  if (ouvert) ListeChoix->EndUpdate();
  // Layout and buttons wait until this method has closed its own update bracket, and the content
  // is told last, when the list is fully set up.
  Disposer();
  MettreAJourBoutons();
  if (FColonneTri1 >= 0) FContenu->SurChangementTri(this, FColonneTri1, FColonneTri2);
  if (!FOptions.Contient(cSelecSansColorierSelection)) ListeChoix->RendreSelectionVisible();
  FContenu->ApresInitialisation(this);
}

void TListeSelec::AppliquerOptionsGrille() {
  // The behaviour flags are rebuilt from an empty set, keeping only AvecSelectionFixedCol from the
  // grid. The general options further down start from the grid's current ones, so flags not named
  // there survive.
  TQovOptions qov;
  if (ListeChoix->GetQovOptions().Contient(AvecSelectionFixedCol)) qov.Inclure(AvecSelectionFixedCol);
  if (FOptions.Contient(cSelecAvecMultiSelection)) qov.Inclure(AvecMultiSelec);
  // In check mode a double click does not open the editing of a row.
  if (FOptions.Contient(cSelecEditableDoubleClic) && !EnModeCoche()) qov.Inclure(AvecModification);
  if (FOptions.Contient(cSelecSupprAvecInfoFantome)) qov.Inclure(AvecSuppression);
  if (FOptions.Contient(cSelecDropAvecInfoFantome)) qov.Inclure(AvecDragDrop);
  TListOptions options = ListeChoix->GetOptions();
  if (FOptions.Contient(cSelecSelectionCellule)) options.Inclure(goCellSelect);
  if (FOptions.Contient(cSelecSansSeparateurColonne)) {
    options.Exclure(goFixedVertLine);
    options.Exclure(goVertLine);
  } else {
    options.Inclure(goFixedVertLine);
    options.Inclure(goVertLine);
  }
  int32_t lignesFixes = FNombreLignesTitre;
  if (FOptions.Contient(cSelecAvecLigneNouveau)) {
    ListeChoix->SetLibelleCreationCourt(FLibelleCreationCourt);
    ListeChoix->SetLibelleCreationLong(FLibelleCreationLong);
    qov.Inclure(AvecCreation);
    // The creation line is a fixed row below the count of title lines: two title lines plus
    // "Nouveau" make three fixed rows.
    ++lignesFixes;
  }
  ListeChoix->SetQovOptions(qov);
  ListeChoix->SetOptions(options);
  // The row count is raised first so that the fixed rows never exceed the rows the grid has.
  if (ListeChoix->GetRowCount() < lignesFixes) ListeChoix->InitialiserNombreLignes(lignesFixes);
  ListeChoix->SetFixedRows(lignesFixes);
}

// ANombre counts title lines only; the creation line is added here when its option is on, so 1
// becomes 2 fixed rows. FNombreLignesTitre keeps the bare number, which AppliquerOptionsGrille
// adds to again.
void TListeSelec::SetNombreLignesFixes(int32_t ANombre) {
  FNombreLignesTitre = ANombre;
  const int32_t lignesFixes = ANombre + (FOptions.Contient(cSelecAvecLigneNouveau) ? 1 : 0);
  if (ListeChoix->GetRowCount() < lignesFixes) ListeChoix->InitialiserNombreLignes(lignesFixes);
  ListeChoix->SetFixedRows(lignesFixes);
}

void TListeSelec::SetLibellesCreation(StringView ACourt, StringView ALong) {
  FLibelleCreationCourt = String(ACourt);
  FLibelleCreationLong = String(ALong);
}

// A negative line stands for the title. For the others an explicit mark wins, and the content's
// initial state answers only when neither set holds the line.
TypeEtatCoche TListeSelec::GetEtatCoche(int32_t ALigne) {
  if (ALigne < 0) return FContenu->GetEtatCocheTitre(this);
  if (FLignesCochees.contains(ALigne)) return cEtatCoche;
  if (FLignesDecochees.contains(ALigne)) return cEtatDecoche;
  return FContenu->GetEtatCocheInitial(this, ALigne);
}

// Stricter than the apparent states used by AuMoinsUneCoche: an initial state counts here only if
// it is exactly cEtatCoche. Outside check mode only FLignesCochees counts.
bool TListeSelec::EstCochee(int32_t ALigne) {
  if (FLignesCochees.contains(ALigne)) return true;
  return EnModeCoche() && !FLignesDecochees.contains(ALigne) &&
         FContenu->GetEtatCocheInitial(this, ALigne) == cEtatCoche;
}

// Returns ascending lines below FNombreLignes, so a marked line beyond the current count is left
// out. GetEtatCocheGenerale depends on this order.
std::vector<int32_t> TListeSelec::GetLignesCochees() {
  std::vector<int32_t> lignes;
  for (int32_t ligne = 0; ligne < FNombreLignes; ++ligne) {
    if (EstCochee(ligne)) lignes.push_back(ligne);
  }
  return lignes;
}

bool TListeSelec::AuMoinsUneCoche() {
  if (!FLignesCochees.empty()) return true;
  if (!EnModeCoche()) return false;
  for (int32_t ligne = 0; ligne < FNombreLignes; ++ligne) {
    if (!FLignesDecochees.contains(ligne) &&
        kEtatsCochesApparents.Contient(FContenu->GetEtatCocheInitial(this, ligne))) {
      return true;
    }
  }
  return false;
}

String TListeSelec::GetLibelleSelectionAvecCheck() {
  // Read at each repaint: the sets are walked beside the lines rather than searched.
  int64_t nombre = 0;
  auto cochee = FLignesCochees.lower_bound(0);
  auto decochee = FLignesDecochees.lower_bound(0);
  for (int32_t ligne = 0; ligne < FNombreLignes; ++ligne) {
    const bool estCochee = cochee != FLignesCochees.end() && *cochee == ligne;
    if (estCochee) ++cochee;
    const bool estDecochee = decochee != FLignesDecochees.end() && *decochee == ligne;
    if (estDecochee) ++decochee;
    if (estCochee || (!estDecochee &&
                      kEtatsCochesApparents.Contient(FContenu->GetEtatCocheInitial(this, ligne)))) {
      ++nombre;
    }
  }
  return DepuisLatin1(std::to_string(nombre));
}

std::vector<int32_t> TListeSelec::GetLignesAvecCoche() {
  std::vector<int32_t> lignes;
  for (int32_t ligne = 0; ligne < FNombreLignes; ++ligne) {
    if (FContenu->AvecCoche(ligne)) lignes.push_back(ligne);
  }
  return lignes;
}

std::vector<int32_t> TListeSelec::GetLignesCochesEditables() {
  std::vector<int32_t> lignes;
  for (int32_t ligne = 0; ligne < FNombreLignes; ++ligne) {
    if (FContenu->EstCocheModifiable(ligne)) lignes.push_back(ligne);
  }
  return lignes;
}

std::vector<int32_t> TListeSelec::GetLignesCocheesNonEditables() {
  std::vector<int32_t> lignes;
  for (int32_t ligne : GetLignesDEtatCocheInitial(cEtatCoche)) {
    if (!FContenu->EstCocheModifiable(ligne)) lignes.push_back(ligne);
  }
  return lignes;
}

// Reads the snapshot taken by AppliquerOptions, not the content's present answer and not the
// user's changes.
std::vector<int32_t> TListeSelec::GetLignesDEtatCocheInitial(TypeEtatCoche AEtat) {
  std::vector<int32_t> lignes;
  for (int32_t ligne = 0; ligne < FNombreLignes; ++ligne) {
    const auto etat = FEtatsInitiaux.find(ligne);
    if (FContenu->AvecCoche(ligne) && etat != FEtatsInitiaux.end() && etat->second == AEtat) {
      lignes.push_back(ligne);
    }
  }
  return lignes;
}

std::vector<int32_t> TListeSelec::GetLignesDEtatsCoches(TypeEtatsCoche AEtats) {
  std::vector<int32_t> lignes;
  for (int32_t ligne = 0; ligne < FNombreLignes; ++ligne) {
    if (FContenu->AvecCoche(ligne) && AEtats.Contient(GetEtatCoche(ligne))) lignes.push_back(ligne);
  }
  return lignes;
}

TypeEtatCoche TListeSelec::GetEtatCocheGenerale() {
  const std::vector<int32_t> cochees = GetLignesCochees();
  if (cochees.empty()) return cEtatDecoche;
  return cochees == GetLignesAvecCoche() ? cEtatCoche : cEtatMixte;
}

int32_t TListeSelec::GetNbChoix() {
  return static_cast<int32_t>(GetLignesCochesEditables().size());
}

void TListeSelec::GetCoches(std::vector<int32_t>& ACochees,
                            std::vector<int32_t>& ADecochees) const {
  ACochees = VecteurDeLignes(FLignesCochees);
  ADecochees = VecteurDeLignes(FLignesDecochees);
}

// Records a line only where it departs from its initial state. Unchecking a line that began as
// cEtatCoche puts it in FLignesDecochees; checking it again removes it and stores nothing. AMode 2
// skips the follow-up, leaving it to the caller.
void TListeSelec::SetEtatCoche(int32_t ALigne, TypeEtatCoche AEtat, int32_t AMode, bool APropager) {
  const TypeEtatCoche initial = FContenu->GetEtatCocheInitial(this, ALigne);
  switch (AEtat) {
    case cEtatDecoche:
      FLignesCochees.erase(ALigne);
      if (initial != cEtatDecoche && initial != cEtatPseudoCoche && initial != cEtatPseudoMixte) {
        FLignesDecochees.insert(ALigne);
      }
      break;
    case cEtatCoche:
      FLignesDecochees.erase(ALigne);
      if (initial != cEtatCoche) FLignesCochees.insert(ALigne);
      if (APropager) DecocherIncompatibles(ALigne);
      break;
    // Leaving both sets returns the line to whatever initial state the content gives it.
    case cEtatMixte:
      FLignesCochees.erase(ALigne);
      FLignesDecochees.erase(ALigne);
      if (APropager) DecocherIncompatibles(ALigne);
      break;
    default:
      break;
  }
  if (AMode != 2) AppliquerChangement(AEtat == cEtatCoche);
}

void TListeSelec::AppliquerChangement(bool ACochee) {
  // True means the content's control step changed the checks, perhaps on other lines, so the whole
  // list is refreshed; otherwise a repaint is enough.
  if (AppliquerModificationCoches(ACochee, true))
    Actualiser(true);
  else
    GetGrille()->Invalidate();
  AfficherCompteurCoches();
}

void TListeSelec::AfficherCompteurCoches() {
  if (EnModeCoche()) ListeChoix->AfficherInfos();
}

void TListeSelec::DecocherIncompatibles(int32_t ALigne) {
  // The loop walks a copy of the lines, so unchecking them inside it is possible. Mode 2 avoids a
  // notification per line, and unchecking does not propagate, so the recursion stops at one level.
  for (int32_t autre : GetLignesDEtatsCoches(kEtatsCochesApparents)) {
    if (autre != ALigne && !FContenu->SontCompatibles(this, autre, ALigne)) {
      FContenu->SurDecochageIncompatible(this, autre);
      SetEtatCoche(autre, cEtatDecoche, 2, true);
    }
  }
}

// Moves a line and its linked lines one step on. From an initial cEtatMixte, successive calls give
// checked, unchecked, then mixed again; from an initial cEtatCoche or cEtatDecoche they alternate
// between two states. Mode 1 skips the exclusion of incompatible lines, and only mode 0 applies
// the change at once.
void TListeSelec::BasculerCoche(int32_t ALigne, int32_t AMode) {
  if (!FContenu->EstCocheModifiable(ALigne)) return;
  const bool exclusif = AMode != 1 && EnModeCoche();
  const TypeLignesSelec liees = FContenu->GetLignesLiees(ALigne);
  const TypeEtatCoche initial = FContenu->GetEtatCocheInitial(this, ALigne);
  TypeEtatCoche precedent = initial;
  // The result of erase tells whether the line had a mark, so finding the previous state and
  // removing the mark are one step.
  if (FLignesCochees.erase(ALigne) > 0) {
    for (int32_t ligne : liees) FLignesCochees.erase(ligne);
    precedent = cEtatCoche;
  } else if (FLignesDecochees.erase(ALigne) > 0) {
    for (int32_t ligne : liees) FLignesDecochees.erase(ligne);
    if (exclusif) DecocherIncompatibles(ALigne);
    precedent = cEtatDecoche;
  }
  const bool cocher =
      precedent == cEtatMixte || (precedent == cEtatDecoche && initial == cEtatDecoche);
  // An initially unchecked line needs no entry once its mark is gone; any other must be recorded
  // as unchecked. Only the linked lines are inserted, so ALigne itself changes here only if
  // GetLignesLiees returns it.
  if (precedent == cEtatCoche && initial != cEtatDecoche) {
    FLignesDecochees.insert(liees.begin(), liees.end());
  } else if (cocher) {
    for (int32_t ligne : liees) {
      FLignesCochees.insert(ligne);
      if (exclusif) DecocherIncompatibles(ligne);
    }
  }
  if (AMode == 0) {
    for (size_t i = 0; i < liees.size(); ++i) {
      AppliquerChangement(precedent == cEtatDecoche || precedent == cEtatMixte);
    }
  }
}

// Replaces both sets without telling the content or the container; AppliquerCoches does the same
// and then notifies.
void TListeSelec::SetCoches(const std::vector<int32_t>& ACochees,
                            const std::vector<int32_t>& ADecochees) {
  FLignesCochees = {ACochees.begin(), ACochees.end()};
  FLignesDecochees = {ADecochees.begin(), ADecochees.end()};
}

bool TListeSelec::AppliquerModificationCoches(bool A, bool B) {
  std::vector<int32_t> cochees;
  std::vector<int32_t> decochees;
  GetCoches(cochees, decochees);
  // Both calls are made before the results are combined, so the second always runs and sees the
  // vectors as the first left them. Only the second result is returned.
  const bool reecrites = FContenu->SurModificationCoches(this, A, B, cochees, decochees);
  const bool controlees = FContenu->ControlerCoches(this, cochees, decochees);
  if (reecrites || controlees) SetCoches(cochees, decochees);
  // Without check boxes, the checked lines are shown as selected rows, unless cells are already
  // selected.
  if (!EnModeCoche() && FCellulesSelectionnees.empty()) SelectionnerRangees(GetLignesCochees());
  if (!FOptions.Contient(cSelecEditionPure) && FConteneur) {
    FConteneur->NotifierChangementSelection(this);
  }
  MettreAJourBoutons();
  return controlees;
}

void TListeSelec::AppliquerCoches(const std::vector<int32_t>& ACochees,
                                  const std::vector<int32_t>& ADecochees) {
  SetCoches(ACochees, ADecochees);
  AppliquerModificationCoches(true, true);
}

// Toggles only the lines whose state differs from the request, then notifies once at the end. In
// check mode the content may refuse a line, which then keeps its state.
void TListeSelec::SetLignesCochees(const std::vector<int32_t>& ALignes) {
  const std::set<int32_t> voulues(ALignes.begin(), ALignes.end());
  const std::vector<int32_t> cochees = GetLignesCochees();
  const std::set<int32_t> actuelles(cochees.begin(), cochees.end());
  std::set<int32_t> traitees;
  for (int32_t ligne = 0; ligne < FNombreLignes; ++ligne) {
    if (voulues.contains(ligne) == actuelles.contains(ligne) || traitees.contains(ligne)) continue;
    if (EnModeCoche()) {
      bool accepter = FContenu->AutoriserSelection(this, ligne, -1);
      FContenu->SurDemandeSelection(this, ligne, -1, accepter);
      if (!accepter) continue;
    }
    // The state is read again because an earlier toggle may have changed this line since the
    // snapshot.
    if (EstCochee(ligne) != voulues.contains(ligne)) BasculerCoche(ligne, 1);
    const TypeLignesSelec liees = FContenu->GetLignesLiees(ligne);
    traitees.insert(liees.begin(), liees.end());
  }
  AppliquerModificationCoches(true, true);
  AfficherCompteurCoches();
  GetGrille()->Invalidate();
}

void TListeSelec::CliquerCocheTitre() {
  if (FOptions.Contient(cSelecSansCocheGenerale)) return;
  std::vector<int32_t> lignes = GetLignesCochees();
  if (FContenu->GetLignesCocheTitre(this, FContenu->GetEtatCocheTitre(this), lignes)) {
    SetLignesCochees(lignes);
  }
}

// Read-only mode and a forbidden empty selection refuse before cSelecToujoursValidable is looked
// at; the content decides only when no option has settled the answer.
bool TListeSelec::EstValidable() {
  const bool depart = !FOptions.Contient(cSelecSelectionVideNonValidable) || AuMoinsUneCoche();
  if (FOptions.Contient(cSelecLectureSeule) || !depart) return false;
  if (FOptions.Contient(cSelecToujoursValidable)) return true;
  std::vector<int32_t> cochees;
  std::vector<int32_t> decochees;
  GetCoches(cochees, decochees);
  return FContenu->AutoriserValidation(this, cochees, decochees);
}

void TListeSelec::Valider() {
  TypeEtatValidation etat = cValidationOk;
  // The container hears of the state reached, also when the content raised.
  struct TNotification {
    TListeSelec* FListe;
    TypeEtatValidation& FEtat;
    ~TNotification() {
      if (!FListe->FOptions.Contient(cSelecEditionPure) && FListe->FConteneur) {
        FListe->FConteneur->NotifierValidation(FListe, FEtat);
      }
    }
  } notification{this, etat};
  std::vector<int32_t> cochees;
  std::vector<int32_t> decochees;
  GetCoches(cochees, decochees);
  // True ends the validation here. Otherwise the content is loaded again and the state becomes
  // cValidationAbort if that fails, or cValidationDebut with new lines and checks.
  if (FContenu->Valider(this, cochees, decochees)) return;
  int32_t nombre = FNombreLignes;
  if (FContenu->Charger(this, cochees, decochees, nombre, false)) {
    etat = cValidationAbort;
    return;
  }
  etat = cValidationDebut;
  FNombreLignes = nombre;
  SetCoches(cochees, decochees);
}

// The extra lines are added to copies, so the sets stay unchanged if the load fails, although a
// selection cleared for AConserver false is not restored. Duplicates reach Charger but disappear
// in SetCoches.
bool TListeSelec::Recharger(bool AConserver, const std::vector<int32_t>& APlusCochees,
                            const std::vector<int32_t>& APlusDecochees) {
  std::vector<int32_t> cochees = VecteurDeLignes(FLignesCochees);
  cochees.insert(cochees.end(), APlusCochees.begin(), APlusCochees.end());
  std::vector<int32_t> decochees = VecteurDeLignes(FLignesDecochees);
  decochees.insert(decochees.end(), APlusDecochees.begin(), APlusDecochees.end());
  LibererControlesParesseux();
  if (!AConserver) {
    ListeChoix->ViderSelection();
    GetGrille()->SetCellulesSelectionnees({});
    FCellulesSelectionnees.clear();
  }
  int32_t nombre = FNombreLignes;
  if (FContenu->Charger(this, cochees, decochees, nombre, AConserver)) return false;
  FNombreLignes = nombre;
  SetCoches(cochees, decochees);
  AppliquerModificationCoches(true, true);
  Disposer();
  return true;
}

// Gives only the recorded exceptions: a line checked initially and never touched is missing here
// but present in GetLignesCochees.
std::vector<int32_t> TListeSelec::GetEnsembleCochees() { return VecteurDeLignes(FLignesCochees); }

std::vector<int32_t> TListeSelec::GetEnsembleDecochees() {
  return VecteurDeLignes(FLignesDecochees);
}

std::vector<TypeCoordListeSelec> TListeSelec::GetCellulesSelectionnees() {
  return FCellulesSelectionnees;
}

void EnregistrerDescriptionListeSelec() {
  EnregistrerDescription<TListeSelec>([](TListeSelec& ACadre) {
    ACadre.SetBounds(0, 0, 320, 240);
    auto* panneau = CreerComposant<TKzSkinPanel>(&ACadre);
    panneau->SetName(u"PanelTri");
    panneau->SetParent(&ACadre);
    panneau->SetBounds(0, 0, 320, 24);
    panneau->SetAlign(alTop);
    // The frame's methods reach the controls through these fields, so each one is assigned along
    // with its control's name and parent.
    ACadre.PanelTri = panneau;
    auto* label = CreerComposant<TKzLabel>(&ACadre);
    label->SetName(u"LabelPar");
    label->SetParent(panneau);
    label->SetBounds(4, 3, 60, 16);
    label->SetCaption(u"LabelPar");
    ACadre.LabelPar = label;
    auto* combo = CreerComposant<TKzComboBox>(&ACadre);
    combo->SetName(u"ComboBoxTri");
    combo->SetParent(panneau);
    combo->SetBounds(70, 0, 145, 21);
    ACadre.ComboBoxTri = combo;
    auto* liste = CreerComposant<TKzSkinListe>(&ACadre);
    liste->SetName(u"ListeChoix");
    liste->SetParent(&ACadre);
    liste->SetAlign(alClient);
    liste->GetLibelleExtraction()->SetCaption(u"6");
    liste->GetLibelleSelection()->SetCaption(u"0");
    ACadre.ListeChoix = liste;
  });
}

void RetirerDescriptionListeSelec() { RetirerDescription(TListeSelec::Classe()); }
