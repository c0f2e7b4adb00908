// The scroll-bar panels' scrolling and placement: the bar moves the grid by whole columns or rows,
// its range follows the grid's layout, its thumb the first visible column or row.
#include <algorithm>
#include <vector>

#include "CommunProduits/Affichage/Controles/BoutonPlatImage.h"
#include "CommunProduits/Affichage/Controles/ControlesStd.h"
#include "CommunProduits/Affichage/Controles/Libelle.h"
#include "CommunProduits/Affichage/Dessin/JeuxCouleurs.h"
#include "CommunProduits/Affichage/Listes/AscenseursListe.h"
#include "CommunProduits/Affichage/Listes/BarresDefilementListe.h"
#include "CommunProduits/Affichage/Listes/BoutonImageListe.h"
#include "CommunProduits/Affichage/Listes/DispositionAscenseurs.h"
#include "CommunProduits/Affichage/Listes/HoteSkinListe.h"

namespace {

// Links a panel's scroll bar and its grid in both directions. User scrolling goes from the bar's
// events to DefilerGrille, while MettreAJourBornes and MettreAJourPosition bring the bar back in
// line with the grid's layout and first visible column or row. The two panels differ in the
// visible length they compute and in the children they place. Disposer gathers sizes, has a layout
// function turn them into rectangles and applies these; it runs once the window exists and after
// each resize. A null control counts as not shown here, so the layout code can pass optional
// children.
bool Montre(const TControl* AControle) { return AControle && AControle->GetVisible(); }

}  // namespace

void TKzAscenseurListe::BrancherAscenseur() {
  FAscenseur->OnBeforeChange = TOnBeforeChange(this, &TKzAscenseurListe::AvantChangement);
  FAscenseur->OnScroll = TScrollEvent(this, &TKzAscenseurListe::SurDefilement);
  FAscenseur->OnBeginScroll = TNotifyEvent(this, &TKzAscenseurListe::DebutDefilement);
  FAscenseur->OnEndScroll = TNotifyEvent(this, &TKzAscenseurListe::FinDefilement);
  SetColor(GetCouleurCadre());
}

// While a cell is being edited the bar refuses to move, which keeps the edited cell in place.
void TKzAscenseurListe::AvantChangement(TObject*, bool& AAccept) { AAccept = !FListe->EnEdition(); }

void TKzAscenseurListe::DebutDefilement(TObject*) {
  if (FSkinListe.OnDebutDefilement) FSkinListe.OnDebutDefilement(this);
}

// The thumb may have been released between two positions, whereas the grid moves by whole columns
// or rows: it is realigned before the skin is told.
void TKzAscenseurListe::FinDefilement(TObject*) {
  MettreAJourPosition();
  if (FSkinListe.OnFinDefilement) FSkinListe.OnFinDefilement(this);
}

// The bar's kind decides between columns and rows, so one handler serves both panels.
void TKzAscenseurListe::SurDefilement(TObject*, TScrollCode ACode, int32_t& AScrollPos) {
  DefilerGrille(*FListe, FAscenseur->GetKind(), *FAscenseur, ACode, AScrollPos);
}

void TKzAscenseurListe::MettreAJourBornes(const TListQovDrawInfo& ADrawInfo) {
  FListe->AjusterTopLeft();
  // At least 1, so that an empty grid does not give the bar an empty range.
  const int32_t total = std::max(1, EtendueGrille(*FListe, FAscenseur->GetKind(), ADrawInfo));
  AjusterAscenseur(total, PageAscenseur(total, LongueurVisible(ADrawInfo)));
}

void TKzAscenseurListe::MettreAJourPosition() {
  PositionnerAscenseur(*FAscenseur, *FListe, FAscenseur->GetKind());
}

// The leading :: reaches the free function of the same name, which this method would otherwise
// hide.
void TKzAscenseurListe::AjusterAscenseur(int32_t AMax, int32_t APage) {
  ::AjusterAscenseur(*FAscenseur, AMax, APage);
}

// The layout must follow the base call, which creates the handle: the horizontal Disposer does
// nothing without one.
void TKzAscenseurListe::CreateWnd() {
  TKzCustomSkinPanel::CreateWnd();
  Disposer();
}

void TKzAscenseurListe::DoPostResize() {
  TKzCustomSkinPanel::DoPostResize();
  Disposer();
}

// Fills the whole panel in the line colour; the gaps left between the children then show as
// separating lines.
void TKzAscenseurListe::Paint() {
  TKzCustomSkinPanel::Paint();
  TCanvas& canvas = *GetCanvas();
  canvas.GetBrush()->SetColor(GetCouleurTrait());
  canvas.FillRect(GetClientRect());
}

// --- Horizontal panel

int32_t TKzAscenseurHListe::GetLargeurVisible(const TListQovDrawInfo& ADrawInfo) const {
  // What remains for the scrolling columns: with a skin 800 wide, a vertical panel of 17 and fixed
  // columns up to 100, 800 - 18 - 100 = 682. Without that panel 2 is taken instead of 18, giving
  // 698.
  const TKzAscenseurVListe* vertical = FSkinListe.GetAscenseurV();
  const int32_t panneauV = Montre(vertical) ? vertical->GetWidth() + 1 : 2;
  return std::max(0, FSkinListe.GetWidth() - panneauV - ADrawInfo.FixedBoundaryX);
}

void TKzAscenseurHListe::Disposer() {
  if (!HandleAllocated()) return;
  TypeEntreesAscenseurH e;
  e.Largeur = GetWidth();
  e.Hauteur = GetHeight();
  std::vector<TKzLabel*> compteurs;
  for (TKzLabel* label : {FLabelSelection, FLabelExtraction})
    if (Montre(label)) {
      // Labels and measured widths are added together, so index i names the same counter in both
      // lists and in the rectangles returned.
      compteurs.push_back(label);
      // Measured in the label's font, which its canvas takes only when painting.
      label->GetCanvas()->SetFont(*label->GetFont());
      e.Compteurs.push_back(label->GetCanvas()->TextWidth(label->GetCaption()) + 10);
    }
  for (const TKzFlatBoutonImage* bouton : FBoutons) e.Boutons.push_back(bouton->GetWidth());
  e.Barre = FAscenseur->GetVisible();
  e.BarreActive = FAscenseur->GetEnabled();
  e.HauteurBarre = FAscenseur->GetHeight();
  e.LargeurPartieFixe = LargeurPartieFixe;
  e.Compact = Compact;
  e.ZoomAutorise = FSkinListe.GetAvecZoom();
  e.LargeurZoomMoins = FBoutonZoomMoins->GetWidth();
  e.LargeurZoomPlus = FBoutonZoomPlus->GetWidth();
  const TypeDispositionAscenseurH d = DisposerAscenseurH(e);
  for (size_t i = 0; i < compteurs.size(); ++i) compteurs[i]->SetBoundsRect(d.Compteurs[i]);
  for (size_t i = 0; i < FBoutons.size(); ++i) FBoutons[i]->SetBoundsRect(d.Boutons[i]);
  FBoutonZoomMoins->SetVisible(d.Zoom);
  FBoutonZoomPlus->SetVisible(d.Zoom);
  // The layout decides whether the zoom buttons have room; their rectangles are used only then.
  if (d.Zoom) {
    FBoutonZoomMoins->SetBoundsRect(d.ZoomMoins);
    FBoutonZoomPlus->SetBoundsRect(d.ZoomPlus);
  }
  if (e.Barre) FAscenseur->SetBoundsRect(d.Barre);
  Invalidate();
}

void TKzAscenseurHListe::Paint() {
  TKzAscenseurListe::Paint();
  if (!FAscenseur->GetVisible()) return;
  // Finds the right edge of the visible children other than the bar, then fills the space up to
  // the bar. With children ending at 120 and the bar at 300, the fill runs from 121 to 300,
  // leaving a line at the top, the bottom and after the last child.
  int32_t droite = 0;
  for (int32_t i = 0; i < GetControlCount(); ++i) {
    const TControl* enfant = GetControls(i);
    if (enfant != FAscenseur && enfant->GetVisible())
      droite = std::max(droite, enfant->GetLeft() + enfant->GetWidth());
  }
  TCanvas& canvas = *GetCanvas();
  canvas.GetBrush()->SetColor(EchelleGrisTheme(3));
  canvas.FillRect({droite + 1, 1, FAscenseur->GetLeft(), GetHeight() - 1});
}

// --- Vertical panel

int32_t TKzAscenseurVListe::GetHauteurVisible(const TListQovDrawInfo& ADrawInfo) const {
  return std::max(0, ADrawInfo.ListHeight - ADrawInfo.FixedBoundaryY - ADrawInfo.FSumFixedBottom);
}

// The order here is both the order of placement and the tab order; null or hidden buttons are
// skipped and take no room.
std::vector<TWinControl*> TKzAscenseurVListe::BoutonsMontres() const {
  std::vector<TWinControl*> boutons;
  const auto ajouter = [&boutons](TWinControl* ABouton) {
    if (Montre(ABouton)) boutons.push_back(ABouton);
  };
  for (TypeBoutonInterne bouton :
       {bRecherche, bCle, bCrayon, bPlus, bPoubelle, bDeploiement, bStat, bCumulEnListe})
    ajouter(FBoutonsInternes[bouton]);
  // Level buttons are placed from the highest number down to 0.
  for (int32_t niveau = 9; niveau >= 0; --niveau) ajouter(FBoutonsNiveau[niveau]);
  for (TKzFlatBoutonImage* bouton : FBoutons) ajouter(bouton);
  for (TypeBoutonInterne bouton : {bExport, bImport, bFlecheHaut, bFlecheBas, bVisuTableAff})
    ajouter(FBoutonsInternes[bouton]);
  return boutons;
}

// Two squares of the width less 2, plus one step for each shown button: 17 wide with three
// buttons, 2 * 15 + 3 * 16 = 78.
int32_t TKzAscenseurVListe::GetHauteurMinimale() const {
  const int32_t boutons = static_cast<int32_t>(BoutonsMontres().size());
  return 2 * (GetWidth() - 2) + boutons * (GetWidth() - 1);
}

void TKzAscenseurVListe::Disposer() {
  std::vector<TWinControl*> enfants = BoutonsMontres();
  const auto boutons = static_cast<int32_t>(enfants.size());
  const bool barre = FAscenseur->GetVisible();
  // The bar must be added last and after the buttons are counted: rectangles and children are
  // matched by index.
  if (barre) enfants.push_back(FAscenseur);
  const std::vector<TRect> rects = DisposerAscenseurV(GetWidth(), GetHeight(), boutons, barre);
  for (size_t i = 0; i < enfants.size(); ++i) {
    enfants[i]->SetBoundsRect(rects[i]);
    enfants[i]->SetTabOrder(static_cast<int32_t>(i));
  }
  Invalidate();
}
