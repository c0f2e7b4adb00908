/*
 * Hosts a TVeskListe grid inside a larger control that adds scroll bar panels with buttons, row
 * and selection counters, and fixed columns and rows at the right and bottom edges. Settings
 * travel down from the host to the grid, while the grid's notifications come back to methods here
 * that refresh bars, buttons, counters and layout, and pass the event on to the page's handlers.
 * AfterConstruction has to run before the properties are used, because it creates the grid and
 * both panels. Between BeginUpdate and EndUpdate, layout and scroll bar work is only noted as bits
 * in FMiseAJourEnAttente, then done once at the end.
 */
#include "CommunProduits/Affichage/Listes/HoteSkinListe.h"

#include <algorithm>
#include <set>

#include "CommunProduits/Affichage/Controles/ControlesStd.h"
#include "CommunProduits/Affichage/Controles/Libelle.h"
#include "CommunProduits/Affichage/Controles/MenuSurgissantDessine.h"
#include "CommunProduits/Affichage/Controles/ObjetGlisse.h"
#include "CommunProduits/Affichage/Controles/Sablier.h"
#include "CommunProduits/Affichage/Dessin/ArithmetiqueCouleurs.h"
#include "CommunProduits/Affichage/Dessin/EchelleDPI.h"
#include "CommunProduits/Affichage/Dessin/JeuxCouleurs.h"
#include "CommunProduits/Affichage/Listes/AscenseursListe.h"
#include "CommunProduits/Affichage/Listes/BoutonImageListe.h"
#include "CommunProduits/Affichage/Listes/InstanciateursServicesListe.h"
#include "CommunProduits/Affichage/Listes/PartiesFixesHote.h"
#include "CommunProduits/Affichage/Plateforme/Entrees.h"
#include "CommunProduits/Affichage/Plateforme/Metriques.h"
#include "CommunProduits/Base/Flottants.h"
#include "CommunProduits/Base/Format.h"

namespace {

constexpr int32_t kHauteurLigneBase = 22;
constexpr int32_t kLargeurMinColonne = 16;

// Zero still shows as a digit, and 1234567 is grouped as 1, 234 and 567. Going through double
// loses nothing for a row count, since a double holds whole numbers exactly up to 2^53.
String NombreAvecMilliers(int64_t ANombre) {
  return FormatFloat(u"#,##0", static_cast<double>(ANombre));
}

// The class is tested before the cast, so a null drag object or one of another class gives
// nullptr. Handlers of OnDropInfos and OnDragInfos must therefore expect a null control.
TDragControlVesk* ControleGlisse(TDragObject* AObjet) {
  if (!AObjet || !AObjet->ClasseType().HeriteDe(TDragControlVesk::Classe())) return nullptr;
  return static_cast<TDragControlVesk*>(AObjet);
}

}  // namespace

// Only the density and the bar sizes are set here. The grid and the panels stay null until
// AfterConstruction, which is why methods that may run in between test them first.
TKzCustomSkinListe::TKzCustomSkinListe(TCleComposant ACle, TComponent* AOwner)
    : TImplemente(ACle, AOwner), FPPIEchelle(PPIControle(this)) {
  CalculerTaillesAscenseurs();
}

TKzCustomSkinListe::~TKzCustomSkinListe() = default;

// The order matters: the grid comes first, then the two panels, then the counters built on the
// horizontal panel's labels, and only then the settings, since SetScrollBars and SetAvecBouton
// dereference the panels without a test.
void TKzCustomSkinListe::AfterConstruction() {
  TImplemente::AfterConstruction();
  // Here rather than in the constructor: CreerListe is a descendant's choice.
  FVeskListe = CreerListe();
  FVeskListe->SetName(u"Liste");
  FVeskListe->SetParent(this);
  // From here on the grid has a host to notify, although neither panel exists yet.
  // MettreAJourBoutons, AfficherInfos and AjusterPositions return early on a null panel for that
  // reason.
  FVeskListe->SetHote(this);
  AppliquerSkinListe();
  ApresAppliquerSkin();
  CreerComposantDans(FAscenseurV, this, *this);
  FAscenseurV->SetParent(this);
  CreerComposantDans(FAscenseurH, this, *this);
  FAscenseurH->SetParent(this);
  // Both counters wrap labels that belong to FAscenseurH, so they can only be built after it.
  FLibelleExtraction = std::make_unique<TInfosLibelle>(*this, *FAscenseurH->GetLabelExtraction());
  FLibelleSelection = std::make_unique<TInfosLibelle>(*this, *FAscenseurH->GetLabelSelection());
  FZoneLibre = std::make_unique<TInfosZoneLibre>(*this);
  FAscenseurH->GetBoutonZoomPlus()->OnClick =
      TNotifyEvent(this, &TKzCustomSkinListe::ZoomPlusClick);
  FAscenseurH->GetBoutonZoomMoins()->OnClick =
      TNotifyEvent(this, &TKzCustomSkinListe::ZoomMoinsClick);
  SetScrollBars(ssBoth);
  SetShowHint(true);
  SetAvecBouton(bExport, true);
  FVeskListe->SetColor(EstModeSombre() ? clBlack : TColor{0xFFFFFF});
  // The host keeps its position and takes the grid's size. If that changes its own size, SetBounds
  // also refreshes the bars and the layout.
  SetBounds(GetLeft(), GetTop(), FVeskListe->GetWidth(), FVeskListe->GetHeight());
  InitialiserEchelle();
  FVeskListe->ReinitialiserZoom(false);
  BrancherGlisser(this);
  // From here layout and scroll bar requests run at once instead of being noted by
  // DifererMiseAJour. Bits noted earlier are not replayed at this point; CreateWnd asks for a
  // layout when the window is created.
  FMiseAJourEnCours = false;
  FTriBloque = false;
}

// This is the default grid; a descendant can supply its own kind. AfterConstruction uses the
// result straight away, so it must not be null.
TVeskListe* TKzCustomSkinListe::CreerListe() { return CreerComposant<TVeskListe>(this); }

void TKzCustomSkinListe::InitialiserEchelle() {
  FVeskListe->SetDefaultRowHeight(ValeurSelonDPI(kHauteurLigneBase, PPIControle(this)));
  FVeskListe->SetDefaultMinColWidth(kLargeurMinColonne);
}

// Both sizes derive from FPPIEchelle and go stale when it changes, so this has to be called again
// after each change, as ChangeScale does. The 2 extra pixels are the same at any density.
void TKzCustomSkinListe::CalculerTaillesAscenseurs() {
  FLargeurAscenseurV = GetSystemMetricsForDpi(SM_CXVSCROLL, FPPIEchelle) + 2;
  FHauteurAscenseurH = GetSystemMetricsForDpi(SM_CYHSCROLL, FPPIEchelle) + 2;
}

void TKzCustomSkinListe::AppliquerSkinListe() { FVeskListe->AppliquerTableEtats(EstModeSombre()); }

// A skin notification may arrive before the grid exists. Nothing is lost then, because
// AfterConstruction applies the skin itself once it has created the grid.
void TKzCustomSkinListe::DoPostInitSkinData(TObject* ASender) {
  if (FVeskListe) {
    AppliquerSkinListe();
    ApresAppliquerSkin();
  }
  TImplemente::DoPostInitSkinData(ASender);
}

// Statistics are closed while the grid still has its host, and the visualiser is released before
// the base class starts its own teardown.
void TKzCustomSkinListe::AvantDestruction() {
  // The grid goes with the host's components: from now on it answers to no host.
  if (StatistiquesOuvertes()) SurFermetureStatistiques();
  if (FVeskListe) FVeskListe->SetHote(nullptr);
  LibererVisualiseur();
  TImplemente::AvantDestruction();
}

void TKzCustomSkinListe::CreateWnd() {
  TImplemente::CreateWnd();
  AjusterPositions();
}

void TKzCustomSkinListe::Invalidate() {
  TImplemente::Invalidate();
  // The grid is a child control with its own surface, so repainting the host alone would leave it
  // unchanged.
  if (FVeskListe && !EnDestruction()) FVeskListe->Invalidate();
}

void TKzCustomSkinListe::ChangeScale(int32_t AM, int32_t AD) {
  TImplemente::ChangeScale(AM, AD);
  // The density follows the same ratio as the control: 96 scaled by 144/96 becomes 144. The bar
  // sizes must then be recomputed before the layout is redone.
  FPPIEchelle = MulDiv(FPPIEchelle, AM, AD);
  CalculerTaillesAscenseurs();
  AjusterPositions();
}

// ChangeScale leaves FPPIEchelle equal to the new parent's density (96 x 144 / 96 = 144), so
// joining another parent of the same density scales nothing more. A null parent, as when the
// control is detached, skips the scaling.
void TKzCustomSkinListe::SetParent(TWinControl* AParent) {
  // Scaled before it joins: meanwhile its children still read the dpi they were sized at.
  if (AParent && !EnDestruction() && PPIControle(AParent) != FPPIEchelle)
    ChangeScale(PPIControle(AParent), FPPIEchelle);
  TImplemente::SetParent(AParent);
}

void TKzCustomSkinListe::SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) {
  // Must be worked out before the base call, after which GetWidth and GetHeight already return the
  // new size. A plain move leaves it false and costs no layout.
  const bool redimensionne = AWidth != GetWidth() || AHeight != GetHeight();
  TImplemente::SetBounds(ALeft, ATop, AWidth, AHeight);
  if (redimensionne && FVeskListe) {
    MettreAJourAscenseurs();
    AjusterPositions();
  }
}

std::unique_ptr<TypeDicoDebug> TKzCustomSkinListe::GetInfosDebug(TypeEnsembleDebug AGenres) {
  std::unique_ptr<TypeDicoDebug> infos = TImplemente::GetInfosDebug(AGenres);
  if (!FFixedBottomRows.empty())
    infos->Ajouter(dgInfos, Format(u"<div>%d FixedBottomRows</div>",
                                   {static_cast<int32_t>(FFixedBottomRows.size())}));
  if (!FFixedRightCols.empty()) {
    String table =
        u"<table border=\"1\"><tr><th>Rang</th><th>Nom</th><th>Titre</th><th>Largeur</th>"
        u"<th>Rect</th></tr>";
    int32_t rang = 0;
    // A fixed column may have no column info. It still gets its row, with a rank counted from 1
    // and its width, while name, title and rectangle stay empty.
    for (const auto& colonne : FFixedRightCols) {
      const TAbstractInfoColonne* info = colonne->GetInfoColonne();
      table +=
          u"<tr>" + Format(u"<td>%d</td>", {++rang}) +
          Format(u"<td>%s</td>", {info ? StringView(info->Nom) : StringView()}) +
          Format(u"<td>%s</td>", {info ? StringView(info->TitreLong) : StringView()}) +
          Format(u"<td>%d</td>", {colonne->GetColWidth()}) +
          Format(u"<td>%s</td>", {info ? RectVersTexteDebug(info->GetDisplayRect()) : String()}) +
          u"</tr>";
    }
    infos->Ajouter(dgInfosColonnes, table + u"</table>");
  }
  infos->Ajouter(dgInfos, Format(u"NombreTris: %d", {FNombreTris}));
  for (int32_t tri = 1; tri <= FNombreTris; ++tri)
    infos->Ajouter(dgInfos, Format(u"- Tri%d : %s", {tri, NomColonneTri(tri)}));
  if (AGenres & BitDebug(dgInfosMenu)) {
    // The menu assigned to PopupMenu is used if it is a TPopupMenu, otherwise the host's own.
    // Asking for this section can therefore create that menu, and it also runs the OnPopup handler
    // of a TKzPopupMenu.
    auto* menu = PopupMenu && PopupMenu->ClasseType().HeriteDe(TPopupMenu::Classe())
                     ? static_cast<TPopupMenu*>(PopupMenu)
                     : GetPopupMenu();
    // Its items as they would be shown.
    if (menu->ClasseType().HeriteDe(TKzPopupMenu::Classe()) && menu->OnPopup) menu->OnPopup(menu);
    infos->Ajouter(dgInfosMenu, TKzPopupMenu::MenuEnHtml(*menu));
  }
  return infos;
}

// --- Properties ---

void TKzCustomSkinListe::SetFixedCols(int32_t AValeur) {
  FVeskListe->SetFixedCols(AValeur);
  AjusterPositions();
}

void TKzCustomSkinListe::SetFixedRows(int32_t AValeur) {
  FVeskListe->SetFixedRows(AValeur);
  // The number of data rows is the row count less the fixed rows, so changing the fixed rows can
  // change which buttons are enabled.
  MettreAJourBoutons();
}

void TKzCustomSkinListe::SetColCount(int32_t AValeur) {
  FVeskListe->SetColCount(AValeur);
  // Columns only affect the horizontal range. Inside an update bracket the request is noted
  // instead, and EndUpdate then refreshes both bars.
  if (!DifererMiseAJour(maAscenseurs)) FAscenseurH->MettreAJourBornes(FVeskListe->FDrawInfo);
}

TScrollStyle TKzCustomSkinListe::GetScrollBars() const {
  // Reads the scroll bar inside each panel, not the panel itself, whose visibility is a separate
  // matter reported by GetAscenseurVVisible.
  const bool verticale = FAscenseurV->GetAscenseur()->GetVisible();
  const bool horizontale = FAscenseurH->GetAscenseur()->GetVisible();
  if (verticale && horizontale) return ssBoth;
  if (verticale) return ssVertical;
  return horizontale ? ssHorizontal : ssNone;
}

void TKzCustomSkinListe::SetScrollBars(TScrollStyle AValeur) {
  FAscenseurV->GetAscenseur()->SetVisible(AValeur == ssVertical || AValeur == ssBoth);
  FAscenseurH->GetAscenseur()->SetVisible(AValeur == ssHorizontal || AValeur == ssBoth);
  // The panels re-evaluate their own visibility only after their inner bars have been switched,
  // and the layout comes last so that it works with the final state.
  FAscenseurV->MettreAJourVisibilite();
  FAscenseurH->MettreAJourVisibilite();
  AjusterPositions();
}

void TKzCustomSkinListe::SetGestionExportCSVMultiListes(
    const IPtr<IGestionExportCSVMultiListes>& AValeur) {
  // Having an export manager makes ZoomPossible return false, so the layout is redone whenever it
  // is set or removed.
  FGestionExportCSVMultiListes = AValeur;
  AjusterPositions();
}

// --- Buttons and levels ---

bool TKzCustomSkinListe::GetAvecBouton(TypeBoutonInterne ABouton) const {
  // This lookup can return null, so a button that does not exist simply counts as absent.
  const TKzSkinListeBoutonImage* bouton = FAscenseurV->BoutonInterneExistant(ABouton);
  return bouton && bouton->GetVisible();
}

void TKzCustomSkinListe::SetAvecBouton(TypeBoutonInterne ABouton, bool AValeur) {
  FAscenseurV->GetBoutonInterne(ABouton)->SetVisible(AValeur);
  // The two arrows are shown or hidden as a pair through bFlecheHaut. Passing bFlecheBas changes
  // the down arrow alone.
  if (ABouton == bFlecheHaut) FAscenseurV->GetBoutonInterne(bFlecheBas)->SetVisible(AValeur);
  FAscenseurV->MettreAJourVisibilite();
}

TKzSkinListeBoutonImage* TKzCustomSkinListe::GetBoutonInterne(TypeBoutonInterne ABouton) {
  return FAscenseurV->GetBoutonInterne(ABouton);
}

void TKzCustomSkinListe::AjouterBouton(TKzFlatBoutonImage* ABouton, bool AVertical,
                                       int32_t APosition) {
  // Both panels are cast to their common base class so that the two branches of the conditional
  // have the same type.
  TKzAscenseurListe* panneau = AVertical ? static_cast<TKzAscenseurListe*>(FAscenseurV)
                                         : static_cast<TKzAscenseurListe*>(FAscenseurH);
  panneau->AjouterBouton(ABouton, APosition);
}

bool TKzCustomSkinListe::GetAvecBoutonSansCumul() const {
  return FAscenseurV->GetAvecBoutonSansCumul();
}

void TKzCustomSkinListe::SetAvecBoutonSansCumul(bool AValeur) {
  FAscenseurV->SetAvecBoutonSansCumul(AValeur);
}

void TKzCustomSkinListe::SetNombreNiveaux(int32_t AValeur) {
  // Values outside 0 to 9 and the current value are ignored silently, which also keeps the level
  // buttons from being rebuilt for nothing.
  if (AValeur < 0 || AValeur > 9 || AValeur == FVeskListe->NombreNiveaux) return;
  FVeskListe->NombreNiveaux = AValeur;
  FAscenseurV->CreerBoutonsNiveau();
  if (AValeur == 0) SetAvecBoutonSansCumul(false);
  FAscenseurV->MettreAJourVisibilite();
  // Restarts at level 1, or at 0 when there are no levels: min(1, 3) is 1 and min(1, 0) is 0. The
  // field is written directly because SetNiveauCourant would refuse 0 here, the button for it
  // having just been switched off.
  FNiveauCourant = std::min(1, AValeur);
}

void TKzCustomSkinListe::SetNiveauCourant(int32_t AValeur) {
  if (AValeur < 0 || AValeur > GetNombreNiveaux() || AValeur == FNiveauCourant) return;
  // Level 0 can only be chosen while the button for viewing without totals is on. Like an
  // out-of-range level, a refused one leaves the current level as it was.
  if (AValeur == 0 && !GetAvecBoutonSansCumul()) return;
  FNiveauCourant = AValeur;
}

void TKzCustomSkinListe::SetNiveauxEnColonnes(bool AValeur) {
  FVeskListe->NiveauxEnColonnes = AValeur;
  // Levels shown as columns need at least one fixed column; a larger existing number is kept.
  // AutoriserDeplacementColonne also keeps column 0 in place in this mode.
  if (AValeur && GetFixedCols() < 1) SetFixedCols(1);
  if (!FMiseAJourEnCours) Invalidate();
}

bool TKzCustomSkinListe::ListeAvecLignes() const { return GetRowCount() - GetFixedRows() > 0; }

// The result says whether a handler decided the two states. When it is true, MettreAJourBoutons
// does not apply its own rule, even if the handler left both values untouched.
bool TKzCustomSkinListe::DoUpdateEtatBoutonsFleches(bool& ABas, bool& AHaut) {
  if (!SurUpdateEtatBoutonsFleches) return false;
  SurUpdateEtatBoutonsFleches(this, ABas, AHaut);
  return true;
}

// Brings the arrows, the deployment button and the search button in line with the grid. It is
// called after most changes to rows, selection or fixed rows, and does nothing before the vertical
// panel exists or during destruction.
void TKzCustomSkinListe::MettreAJourBoutons() {
  if (EnDestruction() || !FAscenseurV) return;
  const bool avecLignes = ListeAvecLignes();
  if (GetAvecBoutonsFleches()) {
    bool bas = false;
    bool haut = false;
    // The default rule needs exactly one selected row. With none or several, and no handler, both
    // arrows stay disabled.
    if (!DoUpdateEtatBoutonsFleches(bas, haut) && FVeskListe->GetNombreLignesSelectionnees() == 1) {
      const int64_t ligne = FVeskListe->GetLigneSelectionnee(1);
      const int64_t creation = GetQovOptions().Contient(AvecCreation) ? 1 : 0;
      // The selected row is counted from 1 among the data rows. With one fixed row and 5 data
      // rows, row 1 gives up 1 < 1 (off) and down 1 < 5 (on), while row 5 gives up on and down 5 <
      // 5 (off). AvecCreation adds 1 to the left test's bound, so up is enabled from row 1.
      haut = avecLignes && std::max(1, GetFixedRows()) < ligne + creation;
      bas = ligne < GetRowCount() - GetFixedRows();
    }
    // Spreadsheet mode disables both arrows, whatever the handler or the default rule decided.
    FAscenseurV->GetBoutonInterne(bFlecheHaut)->SetEnabled(haut && !FModeTableur);
    FAscenseurV->GetBoutonInterne(bFlecheBas)->SetEnabled(bas && !FModeTableur);
  }
  // The pressed state is read back from the interfaceur rather than remembered, so it has to be
  // refreshed after each deployment.
  if (GetAvecBouton(bDeploiement) && FVeskListe->GetInterfaceur())
    FAscenseurV->GetBoutonInterne(bDeploiement)
        ->SetDown(FVeskListe->GetInterfaceur()->EstToutDeploye());
  if (GetAvecBouton(bRecherche)) FAscenseurV->GetBoutonInterne(bRecherche)->SetEnabled(avecLignes);
}

void TKzCustomSkinListe::DoBoutonFlecheClick(intptr_t ATag) {
  if (OnBoutonFlecheClick) OnBoutonFlecheClick(this, ATag);
  // Done after the handler, which may have moved rows or changed the selection, so that the
  // buttons and the repaint show the outcome.
  MettreAJourBoutons();
  FVeskListe->Invalidate();
}

void TKzCustomSkinListe::DoDeploiement(bool ADeployer) {
  if (SurDeploiement) SurDeploiement(this, ADeployer);
  MettreAJourBoutons();
}

// --- Rows, selection and counters ---

void TKzCustomSkinListe::InitialiserNombreLignes(int32_t ANombre) {
  // The selection is cleared before the count changes, so no selected row can lie beyond the new
  // end.
  FVeskListe->ViderSelection();
  SetNombreLignes(ANombre);
}

void TKzCustomSkinListe::SetNombreLignes(int32_t ANombre) {
  // The caller counts data rows only, while the grid counts the fixed ones too: 10 rows under 1
  // fixed row make 11. A negative count is taken as 0.
  FVeskListe->SetRowCount(GetFixedRows() + std::max(0, ANombre));
  MettreAJourBoutons();
}

void TKzCustomSkinListe::ViderSelection() {
  FVeskListe->ViderSelection();
  MettreAJourBoutons();
}

void TKzCustomSkinListe::AjouterLignesSelectionnees(const std::vector<uint32_t>& ALignes) {
  std::vector<uint32_t> lignes = FVeskListe->GetLignesSelectionnees();
  // The new rows go after those already selected, and nothing is filtered here: a row present in
  // both lists is handed to the grid twice.
  lignes.insert(lignes.end(), ALignes.begin(), ALignes.end());
  FVeskListe->SetLignesSelectionnees(lignes);
}

void TKzCustomSkinListe::SetInterfaceur(const IPtr<IInterfaceurListe>& AInterfaceur) {
  FVeskListe->SetInterfaceur(AInterfaceur);
  if (TKzSkinListeBoutonImage* visualiseur = FAscenseurV->BoutonInterneExistant(bVisuTableAff))
    visualiseur->SetVisible(false);
  // The deployment button's state comes from the interfaceur, so a new one makes the state shown
  // out of date.
  MettreAJourBoutons();
}

TKzPopupMenu* TKzCustomSkinListe::GetPopupMenu() {
  // The menu is created on first demand and assigned to PopupMenu at that moment only. If
  // PopupMenu is changed later, this method still returns the host's own menu.
  if (!FPopupMenu) {
    CreerComposantDans(FPopupMenu, this);
    PopupMenu = FPopupMenu;
  }
  return FPopupMenu;
}

void TKzCustomSkinListe::SetSelection(const std::vector<uint32_t>& ARangs) {
  FVeskListe->SetSelection(ARangs);
}

void TKzCustomSkinListe::GetSelection(std::vector<uint32_t>& ARangs) {
  FVeskListe->GetSelection(ARangs);
}

void TKzCustomSkinListe::AfficherCompteurExtraction() {
  TKzLabel& label = FLibelleExtraction->GetLabel();
  if (FLibelleExtraction->Automatique)
    label.SetCaption(NombreAvecMilliers(GetRowCount() - GetFixedRows()));
  // clNone stands for no custom colour. The background then follows the horizontal panel, and the
  // text colour is derived from whichever background was chosen, so the caption stays readable.
  const TColor fond = FLibelleExtraction->GetCustomColor() == clNone
                          ? FAscenseurH->GetColor()
                          : FLibelleExtraction->GetCustomColor();
  label.SetColor(fond);
  label.GetFont()->SetColor(FLibelleExtraction->GetCustomFontColor() == clNone
                                ? GetCouleurTexteContrastee(fond)
                                : FLibelleExtraction->GetCustomFontColor());
}

void TKzCustomSkinListe::AfficherCompteurSelection() {
  TKzLabel& label = FLibelleSelection->GetLabel();
  const bool cellules = GetOptions().Contient(goCellSelect);
  const auto& selection = FVeskListe->GetCellulesSelectionnees();
  const int64_t lignesSelectionnees = FVeskListe->GetNombreLignesSelectionnees();
  // A custom colour wins over the state of the selection. Without one, the label takes the grid's
  // selected colour while something is selected and turns grey when nothing is.
  if (FLibelleSelection->GetCustomColor() != clNone) {
    label.SetColor(FLibelleSelection->GetCustomColor());
    label.GetFont()->SetColor(GetCouleurTexteContrastee(FLibelleSelection->GetCustomColor()));
  } else if (lignesSelectionnees > 0 || !selection.empty()) {
    label.SetColor(FVeskListe->CouleurEtat(TListQovDrawState{TQovDrawState::gdSelected}));
    label.GetFont()->SetColor(clHighlightText);
  } else {
    label.SetColor(clGray);
    label.GetFont()->SetColor(clBlack);
  }
  // A counter that is not automatic keeps the caption it was given; only its colours have been
  // updated.
  if (!FLibelleSelection->Automatique) return;
  if (!cellules) {
    label.SetCaption(NombreAvecMilliers(lignesSelectionnees));
    return;
  }
  // Sets keep each row and column number once. Six cells over rows 2 and 3 and columns 1 to 3 show
  // as 2x3, whereas five cells in a single row show as 5, because one dimension is below 2.
  std::set<int32_t> lignes;
  std::set<int32_t> colonnes;
  for (const TListCoord& cellule : selection) {
    lignes.insert(cellule.Y);
    colonnes.insert(cellule.X);
  }
  if (lignes.size() < 2 || colonnes.size() < 2)
    label.SetCaption(NombreAvecMilliers(static_cast<int64_t>(selection.size())));
  else
    label.SetCaption(NombreAvecMilliers(static_cast<int64_t>(lignes.size())) + u"x" +
                     NombreAvecMilliers(static_cast<int64_t>(colonnes.size())));
}

void TKzCustomSkinListe::AfficherInfos() {
  if (EnDestruction() || !FAscenseurH) return;
  // Hidden counters are not computed. SurAfficherInfos is called at the very end, once captions
  // and boxes are up to date.
  if (FLibelleExtraction->GetVisible()) AfficherCompteurExtraction();
  if (FLibelleSelection->GetVisible()) AfficherCompteurSelection();
  // Each counter's box follows its caption's width.
  FAscenseurH->Disposer();
  if (SurAfficherInfos) SurAfficherInfos(this);
}

// Central reaction to a change of selection. Spreadsheet mode feeds the statistics and does not
// raise SurSelection, while the ordinary mode raises it. In both cases the counters are refreshed
// first and the buttons last.
void TKzCustomSkinListe::SelectionChangee() {
  if (EnDestruction()) return;
  FVeskListe->Invalidate();
  AfficherInfos();
  if (FModeTableur) {
    // A selection dragged is computed at its release.
    SelectionStatistiquesChangee();
    if (FVeskListe->GetEtatGrille() != 5) ActualiserStatistiques();
    TImplemente::Invalidate();
  } else {
    if (SurSelection) SurSelection(this);
    FVeskListe->Invalidate();
  }
  // An open visualiser follows the first selected row. That row is counted from 1 among the data
  // rows, so with 2 fixed rows the third one is grid row 3 + 2 - 1 = 4, counted from 0. The
  // article is passed on only if the grid found one for that row.
  if (uint32_t article = 0;
      FVisualiseur && GetNombreLignesSelectionnees() > 0 &&
      FVeskListe->GetNumeroArticle(
          static_cast<int32_t>(GetLigneSelectionnee(1)) + GetFixedRows() - 1, article, false))
    FVisualiseur->SetArticleCourant(article);
  MettreAJourBoutons();
}

// --- Update bracket and layout ---

bool TKzCustomSkinListe::BeginUpdate() {
  // The bracket does not nest. A caller that gets false is inside someone else's bracket and must
  // not call EndUpdate, which would close it too early.
  if (FMiseAJourEnCours) return false;
  FMiseAJourEnAttente = 0;
  FMiseAJourEnCours = true;
  FVeskListe->DebutModifColonnes();
  return true;
}

void TKzCustomSkinListe::EndUpdate() {
  // Called while the flag is still up, so layout and bar requests raised by the grid at this point
  // join the pending ones instead of running twice.
  FVeskListe->FinModifColonnes();
  FMiseAJourEnCours = false;
  // The flag is lowered and the pending bits are copied and cleared before the replay. Otherwise
  // the methods called below would go through DifererMiseAJour and merely note their work again.
  const uint8_t attente = FMiseAJourEnAttente;
  FMiseAJourEnAttente = 0;
  if (attente & maAscenseurs) {
    FAscenseurV->MettreAJourVisibilite();
    FAscenseurH->MettreAJourVisibilite();
    MettreAJourAscenseurs();
  }
  if (attente & maRelayout) AjusterPositions();
  MettreAJourBoutons();
}

// Returns true when the work has been noted for EndUpdate, and the caller must then skip it. Bits
// are combined, so ten layout requests within a bracket end in a single layout.
bool TKzCustomSkinListe::DifererMiseAJour(uint8_t ATravail) {
  if (!FMiseAJourEnCours) return false;
  FMiseAJourEnAttente |= ATravail;
  return true;
}

void TKzCustomSkinListe::AjusterPositions() {
  // FAscenseurH is the last of the grid and the two panels to be created, so testing it covers all
  // three. The deferral comes last in the condition, so nothing is noted when one of the other
  // tests already ends the call.
  if (EnDestruction() || !FAscenseurH || DifererMiseAJour(maRelayout)) return;
  FVeskListe->FermerMessageListe();
  AgencerParties();
  PlacerRecherche();
}

bool TKzCustomSkinListe::GetAscenseurVVisible() const {
  return FAscenseurV && FAscenseurV->GetVisible();
}

void TKzCustomSkinListe::MettreAJourAscenseurs() {
  if (EnDestruction() || !FAscenseurH || DifererMiseAJour(maAscenseurs)) return;
  // Bounds go before positions, since a position only makes sense within the range its bar
  // currently has.
  FAscenseurV->MettreAJourBornes(FVeskListe->FDrawInfo);
  FAscenseurH->MettreAJourBornes(FVeskListe->FDrawInfo);
  FAscenseurV->MettreAJourPosition();
  FAscenseurH->MettreAJourPosition();
}

void TKzCustomSkinListe::SetNombreFixedBottomRows(int32_t ANombre) {
  const size_t nombre = static_cast<size_t>(std::max(0, ANombre));
  // Resizing serves only to shrink, as growing this way would add null pointers; the loop below
  // adds real rows instead. Rows kept remain the same objects, and a negative number removes them
  // all.
  if (nombre < FFixedBottomRows.size()) FFixedBottomRows.resize(nombre);
  while (FFixedBottomRows.size() < nombre)
    FFixedBottomRows.push_back(std::make_unique<TypeFixedBottomRow>(*this));
  AjusterPositions();
}

int32_t TKzCustomSkinListe::NombreColonnesFixesDroite() const {
  return static_cast<int32_t>(FFixedRightCols.size());
}

bool TKzCustomSkinListe::LargeurColonneFixeDroite(int32_t AIndex, int32_t& ALargeur) const {
  // An index out of range throws, and so does a negative one, which becomes a very large size_t.
  // The width is written even when the result is false, which only means that the column has no
  // info.
  const TypeFixedRightCol& colonne = *FFixedRightCols.at(static_cast<size_t>(AIndex));
  ALargeur = colonne.GetColWidth();
  return colonne.GetInfoColonne() != nullptr;
}

TAbstractInfoColonne* TKzCustomSkinListe::ColonneFixeDroite(int32_t AIndex) const {
  return FFixedRightCols.at(static_cast<size_t>(AIndex))->GetInfoColonne();
}

int32_t TKzCustomSkinListe::NombreCellulesPiedDroite(int32_t AIndex) const {
  return FFixedRightCols.at(static_cast<size_t>(AIndex))->FooterCellCnt;
}

int32_t TKzCustomSkinListe::NombreLignesFixesBas() const {
  return static_cast<int32_t>(FFixedBottomRows.size());
}

int32_t TKzCustomSkinListe::HauteurLigneFixeBas(int32_t AIndex) const {
  return FFixedBottomRows.at(static_cast<size_t>(AIndex))->GetRowHeight();
}

// --- The grid's notifications, relayed with the host as sender ---

void TKzCustomSkinListe::ApresChangementNombreLignes() {
  if (EnDestruction()) return;
  MettreAJourBoutons();
  // The rows painted and the bars' bounds are laid out for a row count: laid out again.
  AjusterPositions();
  // Widths kept from the previous set of rows must not be reused for the new one.
  FLargeursIdeales.clear();
  AfficherInfos();
  if (OnRowCountChanged) OnRowCountChanged(this);
}

void TKzCustomSkinListe::AvantTopLeftChanged(TListCoord AAncien, TListCoord ANouveau) {
  if (OnPreTopLeftChanged) OnPreTopLeftChanged(this, AAncien, ANouveau);
}

void TKzCustomSkinListe::TopLeftChanged(TListCoord, TListCoord) {
  if (EnDestruction()) return;
  AjusterPositions();
  // Scrolling changes the positions but not the bounds, so only the positions are refreshed.
  if (!DifererMiseAJour(maAscenseurs)) {
    FAscenseurV->MettreAJourPosition();
    FAscenseurH->MettreAJourPosition();
  }
  if (OnTopLeftChanged) OnTopLeftChanged(this);
}

void TKzCustomSkinListe::RowHeightsChanged() {
  if (EnDestruction()) return;
  AjusterPositions();
  if (OnRowHeightsChanged) OnRowHeightsChanged(this);
}

void TKzCustomSkinListe::ColWidthsChanged() {
  if (EnDestruction()) return;
  // The bar's range is updated before the handler runs and the layout after it, so width changes
  // made by the handler are included in the layout.
  if (!DifererMiseAJour(maAscenseurs)) FAscenseurH->MettreAJourBornes(FVeskListe->FDrawInfo);
  if (OnColWidthsChanged) OnColWidthsChanged(this);
  AjusterPositions();
}

void TKzCustomSkinListe::TailleColonneChangee(int32_t ANumero) {
  if (EnDestruction()) return;
  // Only the bar's range is updated for a single column; the full layout is left to
  // ColWidthsChanged.
  if (!DifererMiseAJour(maAscenseurs)) FAscenseurH->MettreAJourBornes(FVeskListe->FDrawInfo);
  if (SurTailleColonneChangee) SurTailleColonneChangee(this, ANumero);
}

void TKzCustomSkinListe::ColonneDeplacee(int32_t AAncienIndex, int32_t ANouvelIndex) {
  AjusterPositions();
  if (OnColumnMoved) OnColumnMoved(this, AAncienIndex, ANouvelIndex);
}

void TKzCustomSkinListe::LigneDeplacee(int32_t AAncienIndex, int32_t ANouvelIndex) {
  if (OnRowMoved) OnRowMoved(this, AAncienIndex, ANouvelIndex);
}

TObject* TKzCustomSkinListe::DoCreation() {
  bool resultat = false;
  if (SurCreation) SurCreation(this, resultat);
  return nullptr;
}

void TKzCustomSkinListe::DoModification() {
  if (SurModification) SurModification(this);
}

void TKzCustomSkinListe::DoSuppression() {
  if (SurSuppression) SurSuppression(this);
  MettreAJourBoutons();
}

void TKzCustomSkinListe::SelectionBlocChangee() {
  // In spreadsheet mode the page is not consulted about block selection.
  if (!FModeTableur && SurRequeteSelectionBloc) SurRequeteSelectionBloc(this);
}

// The second argument is dropped, so SurDeploiement handlers learn the direction but not where it
// was asked for.
void TKzCustomSkinListe::Deploiement(bool ADeployer, uint32_t) { DoDeploiement(ADeployer); }

namespace {

// A request the page may refuse; yes without handler.
bool Demander(const TRequeteEvent& AEvenement, TObject* ASender, TListCoord ACell) {
  bool resultat = true;
  if (AEvenement) AEvenement(ASender, ACell, resultat);
  return resultat;
}

}  // namespace

bool TKzCustomSkinListe::DemandeCreation(TListCoord ACell) {
  // While the search is displayed, creation is refused without asking the page.
  return !RechercheAffichee() && Demander(SurRequeteCreation, this, ACell);
}

bool TKzCustomSkinListe::DemandeModification(TListCoord ACell) {
  return Demander(SurRequeteModification, this, ACell);
}

bool TKzCustomSkinListe::DemandeSuppression(TListCoord ACell) {
  return Demander(SurRequeteSuppression, this, ACell);
}

bool TKzCustomSkinListe::DemandeDeplacement(TListCoord ACell) {
  return Demander(SurRequeteDeplacement, this, ACell);
}

bool TKzCustomSkinListe::DemandeSelection(TListCoord ACell) {
  return Demander(SurRequeteSelection, this, ACell);
}

void TKzCustomSkinListe::AutoriserDeplacementColonne(int32_t ADe, int32_t AVers, bool& AAccept) {
  // These refusals come before the handler, which cannot overrule them: column moving must be
  // enabled, and with levels in columns, column 0 can be neither moved nor used as a target.
  // Without a handler, AAccept keeps the caller's value.
  if (!GetOptions().Contient(goColMoving) || (GetNiveauxEnColonnes() && (ADe == 0 || AVers == 0)))
    AAccept = false;
  else if (SurAutoriserDeplacementColonne)
    SurAutoriserDeplacementColonne(this, ADe, AVers, AAccept);
}

void TKzCustomSkinListe::SurGenreSelection(TListCoord ACell, TypeCellSelectKind& AKind) {
  if (OnSelectKind) OnSelectKind(this, ACell.X, ACell.Y, AKind);
}

void TKzCustomSkinListe::AutoriserTailleColonne(int32_t ACol, bool& AAccept) {
  if (SurAutoriserChangerTailleColonne) SurAutoriserChangerTailleColonne(this, ACol, AAccept);
}

void TKzCustomSkinListe::RectEditionPersonnalise(int32_t ACol, int32_t ARow, TRect& ARect) {
  if (OnEditCustomRect) OnEditCustomRect(this, ACol, ARow, ARect);
}

void TKzCustomSkinListe::SetRectEditionHote(const TRect& ARect) {
  FRectEdition = ARect;
  Invalidate();
}

void TKzCustomSkinListe::RectSelectionPersonnalise(int32_t ACol, int32_t ARow,
                                                   TypeCellSelectKind AKind,
                                                   TypeSelectRectDrawing AEtape, TRect& ARect) {
  if (OnSelectCustomRect) OnSelectCustomRect(this, ACol, ARow, AKind, AEtape, ARect);
}

void TKzCustomSkinListe::SurDepot(TDragObject* AObjet, int32_t AKind, TListCoord AOrigine,
                                  TListCoord ADestination) {
  if (OnDropInfos)
    OnDropInfos(this, ControleGlisse(AObjet), static_cast<TDropTargetInfo>(AKind), AOrigine,
                ADestination);
  MettreAJourBoutons();
}

void TKzCustomSkinListe::SurInfosGlisser(TDragObject* AObjet, int32_t AEtat,
                                         TListCoord ADestination, TListCoord AOrigine) {
  // The destination arrives before the origin, but the event takes the origin first, as
  // OnDropInfos does. Both have the same type, so the compiler would not notice a swap.
  if (OnDragInfos)
    OnDragInfos(this, ControleGlisse(AObjet), static_cast<TDragState>(AEtat), AOrigine,
                ADestination);
}

void TKzCustomSkinListe::SauverPointeurs() {
  if (SurSauverPointeurs) SurSauverPointeurs(this);
}

void TKzCustomSkinListe::AccederAuPremier(TListCoord ACell) {
  bool resultat = false;
  if (SurAccederAuPremier) SurAccederAuPremier(this, ACell, resultat);
}

void TKzCustomSkinListe::Avancer(TListCoord ACell) {
  bool resultat = false;
  if (SurAvancer) SurAvancer(this, ACell, resultat);
}

void TKzCustomSkinListe::RestaurerPointeurs() {
  if (SurRestaurerPointeurs) SurRestaurerPointeurs(this);
}

void TKzCustomSkinListe::SurDessinerCellule(int32_t ACol, int32_t ARow, TRect& ARect,
                                            TListQovDrawState AState) {
  if (OnDrawCell) OnDrawCell(this, ACol, ARow, ARect, AState);
}

String TKzCustomSkinListe::TitreGlisser(int32_t ACol, int32_t ARow, const String& ATitre) {
  // The handler edits a copy, so the caller's title stays intact and comes back unchanged when
  // there is no handler.
  String titre = ATitre;
  if (OnDragTitle) OnDragTitle(this, ACol, ARow, titre);
  return titre;
}

bool TKzCustomSkinListe::CreationGlisser(TListCoord AOrigine, TDragControlVesk* AControle) {
  bool resultat = true;
  if (OnDragCreate) OnDragCreate(this, AOrigine, AControle, resultat);
  return resultat;
}

String TKzCustomSkinListe::HintTitre(int32_t ACol, int32_t ARow) {
  String resultat;
  if (OnHintTitre) OnHintTitre(this, ACol, ARow, resultat);
  return resultat;
}

void TKzCustomSkinListe::SurToucheEnfoncee(uint16_t& AKey, TShiftState AShift) {
  // The page sees the key first and can consume it by setting it to 0, in which case the Escape
  // test below no longer matches. Ctrl+Escape does not close the search.
  if (OnKeyDown) OnKeyDown(this, AKey, AShift);
  if (AKey == VK_ESCAPE && !(AShift & ssCtrl) && RechercheActive()) {
    FermerRecherche(true);
    // A key of 0 tells the caller that it has been handled.
    AKey = 0;
    return;
  }
  TraiterRaccourcis(AKey, AShift);
}

void TKzCustomSkinListe::NotifierMouseEnter() {
  if (OnMouseEnter) OnMouseEnter(this);
}

void TKzCustomSkinListe::NotifierMouseLeave() {
  if (OnMouseLeave) OnMouseLeave(this);
}

void TKzCustomSkinListe::AvantMouseDown(TMouseButton AButton, TShiftState AShift, int32_t AX,
                                        int32_t AY) {
  // Lets the page choose between cell and row selection for the place pressed, before
  // OnBeforeMouseDown is raised. The current option is offered as the default, and any answer
  // other than ctkCell or ctkRow leaves it as it is.
  if (OnSelectKind) {
    const TListCoord cellule = FVeskListe->MouseCoord(AX, AY);
    TListOptions options = FVeskListe->GetOptions();
    TypeCellSelectKind genre = options.Contient(goCellSelect) ? ctkCell : ctkRow;
    OnSelectKind(this, cellule.X, cellule.Y, genre);
    if (genre == ctkCell) options.Inclure(goCellSelect);
    if (genre == ctkRow) options.Exclure(goCellSelect);
    // Options are written back only if they changed, so an ordinary press does not make the grid
    // process them again.
    if (!(options == FVeskListe->GetOptions())) FVeskListe->SetOptions(options);
  }
  if (OnBeforeMouseDown) OnBeforeMouseDown(this, AButton, AShift, AX, AY);
}

void TKzCustomSkinListe::NotifierMouseDown(TMouseButton AButton, TShiftState, int32_t AX,
                                           int32_t AY) {
  // Indexed by the button, so the entries must stay in the order left, right, middle used by
  // TMouseButton.
  static constexpr uint16_t kBoutons[] = {VK_LBUTTON, VK_RBUTTON, VK_MBUTTON};
  if (OnMouseDown) OnMouseDown(this, kBoutons[AButton], TPoint{AX, AY});
}

void TKzCustomSkinListe::NotifierMouseMove(TShiftState AShift, int32_t AX, int32_t AY) {
  if (OnMouseMove) OnMouseMove(this, AShift, AX, AY);
}

void TKzCustomSkinListe::NotifierMouseUp(TMouseButton AButton, TShiftState AShift, int32_t AX,
                                         int32_t AY) {
  if (OnMouseUp) OnMouseUp(this, AButton, AShift, AX, AY);
}

void TKzCustomSkinListe::NotifierSelectionSouris() {
  if (SurSelectionSouris) SurSelectionSouris(this);
}

void TKzCustomSkinListe::Click() { TImplemente::Click(); }

void TKzCustomSkinListe::DblClick() {
  if (OnDblClick) OnDblClick(this);
}

void TKzCustomSkinListe::SetAvecZoom(bool AValeur) {
  FAvecZoom = AValeur;
  FVeskListe->SetZoomAutorise(AValeur);
  // The zoom setting feeds ZoomPossible, so the parts are laid out again.
  AjusterPositions();
}

bool TKzCustomSkinListe::ZoomPossible() const {
  // The zoom control is the host's, shown or not by the room its bar leaves.
  return FAvecZoom && !FGestionExportCSVMultiListes;
}

void TKzCustomSkinListe::EtatBoutonsZoom(bool AMoins, bool APlus) {
  FAscenseurH->GetBoutonZoomMoins()->SetEnabled(AMoins);
  FAscenseurH->GetBoutonZoomPlus()->SetEnabled(APlus);
}

bool TKzCustomSkinListe::AscenseurVerticalActif() const {
  return FAscenseurV->GetAscenseur()->GetEnabled();
}

void TKzCustomSkinListe::ZoomPlusClick(TObject*) { FVeskListe->Zoomer(1); }

void TKzCustomSkinListe::ZoomMoinsClick(TObject*) { FVeskListe->Zoomer(-1); }

bool TKzCustomSkinListe::LigneParseur(const String& ATexte, int32_t& AResultat) {
  // False means that no parser is attached and AResultat was not touched. True only means that the
  // handler was called.
  if (!SurParseur) return false;
  SurParseur(this, ATexte, AResultat);
  return true;
}

void TKzCustomSkinListe::SetLibelleCreationCourt(StringView AValeur) {
  FLibelleCreationCourt = String(AValeur);
  FVeskListe->Invalidate();
}

void TKzCustomSkinListe::SetLibelleCreationLong(StringView AValeur) {
  FLibelleCreationLong = String(AValeur);
  FVeskListe->Invalidate();
}

// --- Relayed with the grid as sender ---

void TKzCustomSkinListe::ContinuationEdition(const TRect& ACellule, TypeToucheDeValidation AFin,
                                             TPoint& ADeplacement) {
  if (!SurContinuerEdition) return;
  // The edited cell is found from the top left corner of its rectangle.
  const TListCoord cellule = FVeskListe->MouseCoord(ACellule.Left, ACellule.Top);
  // The point holds a cell, not pixels: X is the column and Y the row. The handler may change it
  // to choose where editing goes next, and without a handler it stays as received.
  TListCoord suivante{ADeplacement.X, ADeplacement.Y};
  SurContinuerEdition(FVeskListe, cellule, AFin, suivante);
  ADeplacement = {suivante.X, suivante.Y};
}

void TKzCustomSkinListe::FinEdition() {
  if (SurTerminerEdition) SurTerminerEdition(FVeskListe);
  MettreAJourBoutons();
}

bool TKzCustomSkinListe::FinCreation() {
  // Ending a creation is accepted unless the handler says otherwise. The buttons are refreshed in
  // either case, after the handler has run.
  bool resultat = true;
  if (SurTerminerCreation) SurTerminerCreation(FVeskListe, resultat);
  MettreAJourBoutons();
  return resultat;
}

void TKzCustomSkinListe::CalculerLargeurColonne(int32_t ACol, int32_t& ALargeur, bool& AAccepter) {
  if (OnCalcColWidth) OnCalcColWidth(FVeskListe, ACol, ALargeur, AAccepter);
}

void TKzCustomSkinListe::IndexationLigne(int32_t ACol, int32_t ARow, TypeIndexation& AType,
                                         String& ATexte) {
  if (OnIndexationLigne)
    OnIndexationLigne(FVeskListe, ACol, ARow, AType, ATexte);
  else
    ATexte.clear();
}

bool TKzCustomSkinListe::NoeudHtmlSouris(bool ARelache, int32_t ACol, int32_t ARow,
                                         TAbstractInfoColonne* AColonne,
                                         const std::vector<THtmlBlock*>& ABlocs,
                                         const std::vector<THtmlInLine*>& AEnLignes) {
  // One method serves both events, chosen by whether the button was released. The result says
  // whether a handler was called, not what it did.
  const TListeHitTestEvent& evenement = ARelache ? OnHtmlNodeMouseUp : OnHtmlNodeMouseMove;
  if (!evenement) return false;
  evenement(FVeskListe, ACol, ARow, AColonne, ABlocs, AEnLignes);
  return true;
}

void TKzCustomSkinListe::AvantNavigationHtml(int32_t ACol, int32_t ARow, THtmlInLine* ALien,
                                             bool& AExecuter) {
  if (OnHtmlBeforeBrowse) OnHtmlBeforeBrowse(FVeskListe, ACol, ARow, ALien, AExecuter);
}

void TKzCustomSkinListe::SurClicControleDessin(TDrawControl* AControle, uint32_t ANumero,
                                               TAbstractInfoColonneBase* AColonne, uint8_t AZone) {
  // The sender here is the drawn control itself, not the grid as in the neighbouring events.
  if (OnDrawControlClick) OnDrawControlClick(AControle, ANumero, AColonne, AZone);
}

void TKzCustomSkinListe::SurClicBoutonCumul(uint32_t ANumero, TypeBoutonCumul ABouton,
                                            const TRect& ARect) {
  if (OnBoutonCumulClick) OnBoutonCumulClick(FVeskListe, ANumero, ABouton, ARect);
}

bool TKzCustomSkinListe::HintBoutonCumul(uint32_t ANumero, TypeBoutonCumul ABouton, String& AHint) {
  // False leaves AHint untouched and tells the caller that the page supplied no hint. This event
  // is raised without a sender.
  if (!OnBoutonCumulHint) return false;
  OnBoutonCumulHint(ANumero, ABouton, AHint);
  return true;
}
