/*
 * Draws and drives a bar of graphic tabs built from a display collection, with drop-down menus, a
 * settings mode with check boxes, and side controls. The bar makes a tab per visible object and
 * PlacerOnglets sizes and places them. A click on a tab asks the bar's permission, activates the
 * object, then has the bar repaint and notify. One global timer, shared by the tabs, opens the
 * menus on hover, and a message posted to the bar frees each menu later. FOnglets holds the tabs
 * from last to first, so layouts walk it backwards.
 */
#include "CommunProduits/Affichage/Widgets/OngletsGraphiques.h"

#include <algorithm>
#include <cstdlib>

#include "CommunProduits/Affichage/Dessin/DessinPicto.h"
#include "CommunProduits/Affichage/Dessin/EchelleDPI.h"
#include "CommunProduits/Affichage/Dessin/FormesLissees.h"
#include "CommunProduits/Affichage/Dessin/JeuxCouleurs.h"
#include "CommunProduits/Affichage/Dessin/Textes.h"
#include "CommunProduits/Affichage/Plateforme/Application.h"
#include "CommunProduits/Affichage/Plateforme/Entrees.h"
#include "CommunProduits/Affichage/Plateforme/GdiPlus.h"
#include "CommunProduits/Affichage/Plateforme/MenusSurgissants.h"
#include "CommunProduits/Affichage/Plateforme/Metriques.h"
#include "CommunProduits/Base/Format.h"
#include "CommunProduits/Objets/Texte/Casse.h"
#include "CommunProduits/Systeme/OperationsFichiers.h"

namespace {

constexpr int32_t kLargeurMin = 40;
constexpr int32_t kMargeLibelle = 6;
constexpr int32_t kEspacement = 3;
constexpr int32_t kHauteurBarre = 30;
constexpr TColor kGris2 = 0xEDEDED;
constexpr TColor kGris4 = 0xDCDBD9;
constexpr TColor kGris5 = 0xC5C5C5;
constexpr TColor kGris6 = 0x949494;
constexpr TColor kOr = 0x00D7FF;
// Posted to the bar with a menu to free once its loop is over.
constexpr UINT WM_LIBERER_MENU = 0x0900;

// Either form of glyph is enough. A tab whose object has one shows the picto instead of its label.
bool AUnGlyphe(const TObjetAffichage& AObjet) {
  return AObjet.InfoPlimFont.FCodeChar != 0 || !AObjet.InfoPlimFont.FPlimString.empty();
}

// The object and its descendants take ACoche.
void CocherDescendants(TObjetAffichage& AObjet, bool ACoche) {
  AObjet.SetChecked(ACoche);
  if (!AObjet.SousCollection) return;
  for (int32_t i = 0; i < AObjet.SousCollection->Nombre(); ++i)
    CocherDescendants(*AObjet.SousCollection->GetItemFromIndex(i), ACoche);
}

// Made on the first hover and shared by the tabs of all bars; null until then and after
// LibererMinuterieSurvolOnglets.
TUTabTimer* GMinuterieSurvol = nullptr;

}  // namespace

TUTabTimer* MinuterieSurvolOnglets() { return GMinuterieSurvol; }

// The global is cleared before the timer is destroyed, so code run by the destruction finds null
// rather than a dying timer.
void LibererMinuterieSurvolOnglets() {
  TUTabTimer* minuterie = GMinuterieSurvol;
  GMinuterieSurvol = nullptr;
  if (minuterie) Detruire(minuterie);
}

// --- Tab

TGraphicTab::TGraphicTab(TCleComposant ACle, TComponent* AOwner,
                         TKzControleCollectionAffichage* ABarre, TObjetAffichage* AObjet)
    : TGraphicControl(ACle, AOwner),
      FObjet(AObjet),
      FBarre(ABarre),
      FAfficheTexte(!AUnGlyphe(*AObjet)),
      FReactivation(false) {
  FReactivation = ReactivationAutorisee();
  ControlStyle = csCaptureMouse | csClickEvents | csOpaque;
  SetParentShowHint(false);
  SetShowHint(false);
  SetHint(AObjet->Hint);
  SetEnabled(AObjet->EstAccessible(false) && ABarre->GetEnabled());
  if (ABarre->Orientation == OGT_Horizontal)
    SetHeight(ABarre->GetHeight());
  else
    SetWidth(ABarre->GetWidth());
  SetParentFont(false);
  GetFont()->SetName(u"Tahoma");
  GetFont()->SetSize(10);
  SetParent(ABarre);
  // Comes last because the size it works out depends on the bar, the font and the height set
  // above.
  DefinirLibelle(&AObjet->Libelle);
}

int32_t TGraphicTab::Marge() const { return ValeurSelonDPICourant(kMargeLibelle); }

// Mode 1 asks for the short label; an object without one keeps its full label.
String TGraphicTab::LibellePourMode(uint8_t AMode) const {
  if (AMode == 1 && !FObjet->LibelleCourt.empty()) return FObjet->LibelleCourt;
  return FObjet->Libelle;
}

// Measured in bold on a throwaway bitmap, because the current tab is drawn in bold: its width need
// not change when it becomes current. With a margin of 6, a text 50 wide gives 62, and one 20 wide
// gives 32, raised to 40.
int32_t TGraphicTab::LargeurLegende(const String& ATexte) {
  TBitmap mesure;
  mesure.SetSize(1, 1);
  TCanvas& canvas = *mesure.GetCanvas();
  canvas.SetFont(*GetFont());
  canvas.GetFont()->SetStyle(fsBold);
  return std::max(kLargeurMin, canvas.TextWidth(ATexte) + 2 * Marge());
}

// An icon tab counts as wide as it is high. Settings mode adds half the height, the same amount by
// which RectLibelle shifts the caption: a caption of 62 in a tab 30 high takes 77.
int32_t TGraphicTab::LargeurPourMode(uint8_t AMode) {
  const int32_t largeur = FAfficheTexte ? LargeurLegende(LibellePourMode(AMode)) : GetHeight();
  return largeur + (FBarre->Mode() == tmChangeSettings ? GetHeight() / 2 : 0);
}

// A null ATexte picks the label for the bar's current label mode, as PlacerOnglets does on each
// layout. A given text changes the caption shown, but the size still comes from the mode's own
// label.
void TGraphicTab::DefinirLibelle(const String* ATexte) {
  FLibelle = ATexte ? *ATexte : LibellePourMode(FBarre->ModeLibelles());
  if (FBarre->Orientation == OGT_Vertical) {
    SetHeight(std::max(kLargeurMin, LargeurPourMode(FBarre->ModeLibelles())));
  } else if (!FAfficheTexte) {
    SetWidth(GetHeight());
  } else {
    SetWidth(std::max(kLargeurMin, LargeurPourMode(FBarre->ModeLibelles())));
  }
  Invalidate();
}

bool TGraphicTab::EstCourant() const { return FObjet->EstCourant(); }

bool TGraphicTab::Activer(bool AVerifSeulement) {
  if (AVerifSeulement) return true;
  return FObjet->Activer(false, this);
}

bool TGraphicTab::PointDansOnglet(TPoint APoint, bool AClient) const {
  const TPoint p = AClient ? APoint : ScreenToClient(APoint);
  // For the current tab only the width its caption needs counts, for another tab the whole client
  // area. LargeurLegende is not const, hence the cast; it measures on a bitmap of its own.
  const TRect zone =
      EstCourant()
          ? TRect{0, 0, const_cast<TGraphicTab*>(this)->LargeurLegende(FLibelle), GetHeight()}
          : GetClientRect();
  return PtInRect(zone, p);
}

void TGraphicTab::BasculerCoche() {
  const bool coche = !FObjet->Checked;
  CocherDescendants(*FObjet, coche);
  // Ticking an object ticks its parent too. Unticking clears the parent only when no visible
  // sibling stays ticked: with A and B ticked, clearing A leaves the parent ticked, and clearing B
  // then clears it.
  if (TObjetAffichage* parent = FObjet->GetProprietaire()) {
    bool resteCoche = false;
    if (!coche && parent->SousCollection)
      for (int32_t i = 0; i < parent->SousCollection->Nombre(); ++i) {
        const TObjetAffichage* frere = parent->SousCollection->GetItemFromIndex(i);
        resteCoche = resteCoche || (frere->VisibleDroitAcces && frere->Checked);
      }
    if (coche || !resteCoche) parent->SetChecked(coche);
  }
  FBarre->MettreAJourBoutonPersonnaliser();
  if (TKzControleCollectionAffichage* jumelle = FBarre->GetJumelage()) jumelle->Invalidate();
  FBarre->Invalidate();
  for (TGraphicTab* onglet : FBarre->Onglets()) onglet->Invalidate();
}

// The entries of all depths are owned by AMenu, so destroying the menu frees them. An object whose
// subcollection has visible checked elements becomes a submenu and gets no click handler; another
// object becomes a clickable entry.
void TGraphicTab::RemplirMenu(TMenuItem& AParent, TCollectionAffichage& ACollection,
                              TPopupMenu& AMenu) {
  for (int32_t i = 0; i < ACollection.Nombre(); ++i) {
    TObjetAffichage* objet = ACollection.GetItemFromIndex(i);
    if (!objet || !objet->EstVisible()) continue;
    auto* entree = CreerComposant<TMenuItem>(&AMenu);
    entree->Caption =
        objet->Libelle.empty() ? objet->ID + u" Oubli de la description !" : objet->Libelle;
    if (TBitmap* image = objet->GetImage()) entree->GetBitmap()->Assign(*image);
    // The entry carries a bare pointer that SurClicMenu reads back, so the object must outlive the
    // menu.
    entree->Tag = reinterpret_cast<intptr_t>(objet);
    AParent.Add(entree);
    if (objet->SousCollection && objet->SousCollection->ADesElementsVisiblesChecked())
      RemplirMenu(*entree, *objet->SousCollection, AMenu);
    else
      entree->OnClick = TNotifyEvent(this, &TGraphicTab::SurClicMenu);
  }
}

// Null means there is nothing to show: no subcollection, no visible entry, or an exception while
// filling, which stops here once the partly filled menu is freed. A menu returned has the tab as
// its owner, and AfficherMenuDeroulant arranges its earlier release.
TPopupMenu* TGraphicTab::CreerMenuDeroulant() {
  if (!FObjet->SousCollection) return nullptr;
  auto* menu = CreerComposant<TPopupMenu>(this);
  try {
    RemplirMenu(*menu->GetItems(), *FObjet->SousCollection, *menu);
  } catch (...) {
    Detruire(menu);
    return nullptr;
  }
  if (menu->GetItems()->GetCount() == 0) {
    Detruire(menu);
    return nullptr;
  }
  return menu;
}

// The bar can refuse the choice, but it is asked about this tab's object, not the chosen entry's.
// On success the existing tabs are kept and only laid out and repainted again.
void TGraphicTab::SurClicMenu(TObject* ASender) {
  auto* objet = reinterpret_cast<TObjetAffichage*>(static_cast<TMenuItem*>(ASender)->Tag);
  if (!FBarre->AutoriserActivation(this)) return;
  if (objet->Activer(true, this)) FBarre->MettreAJourOnglets(true);
}

// True means that the point was on a text tab, even if there was no menu to show. APoint is in
// client coordinates.
bool TGraphicTab::AfficherMenuDeroulant(TPoint APoint) {
  if (!FAfficheTexte || !PointDansOnglet(APoint, true)) return false;
  TPopupMenu* menu = CreerMenuDeroulant();
  if (!menu) return true;
  const TPoint coin = ClientToScreen({0, GetHeight()});
  // Runs once the menu has closed, normally or by an exception. If the cursor has left the tab
  // meanwhile, the tab gets the leave message from here, so that it does not stay drawn as
  // hovered.
  const auto apres = [this, menu] {
    TPoint curseur;
    GetCursorPos(&curseur);
    if (!PointDansOnglet(curseur, false)) Perform(CM_MOUSELEAVE, 0, 0);
    ArreterSurvol();
    // Posted rather than destroyed here, so the menu outlives this call and the messages queued
    // before this one.
    PostMessage(FBarre->GetHandle(), WM_LIBERER_MENU, reinterpret_cast<WPARAM>(menu), 0);
  };
  try {
    menu->Popup(coin.X, coin.Y);
  } catch (...) {
    apres();
    throw;
  }
  apres();
  return true;
}

void TGraphicTab::RemplirFond(TColor ACouleur) {
  if (GetColor() != ACouleur) SetColor(ACouleur);
  TCanvas& canvas = *GetCanvas();
  canvas.GetBrush()->SetStyle(bsSolid);
  canvas.GetBrush()->SetColor(ACouleur);
  canvas.FillRect(GetClientRect());
}

void TGraphicTab::DessinerSeparateur() {
  TCollectionAffichage* collection = FObjet->Collection;
  if (!collection || FObjet->PositionDansCollection() == 0) return;
  TObjetAffichage* courant = collection->ObjetAffichageCourant();
  // The line sits on the tab's left edge, so the first tab has none, nor has the tab just after
  // the current one, whose own background marks the border. With the current object at position 2,
  // the tab at 3 draws none. Without a current object no line is drawn.
  if (!courant || FObjet->PositionDansCollection() == courant->PositionDansCollection() + 1) return;
  TCanvas& canvas = *GetCanvas();
  if (FBarre->Mode() == tmChangeSettings) {
    canvas.GetPen()->SetColor(kGris6);
    canvas.MoveTo(0, 4);
    canvas.LineTo(0, GetHeight() - 5);
    return;
  }
  // Centres a line of half the height: for a tab 30 high d is 7, and the line runs from 7 up to
  // 22, end excluded.
  const int32_t d = (GetHeight() - GetHeight() / 2) / 2;
  canvas.GetPen()->SetColor(kGris5);
  canvas.MoveTo(0, d);
  canvas.LineTo(0, GetHeight() / 2 + d);
}

void TGraphicTab::PeindreCourant() { RemplirFond(FObjet->GetCouleurActive()); }

void TGraphicTab::PeindreSurvole() {
  // Only a TGroupeDeTravail brings its own colour for the hovered state; other objects, and all
  // tabs of a bar in lookParam, use the grey.
  if (FBarre->GetLook() == lookParam) return RemplirFond(kGris2);
  const auto* groupe = dynamic_cast<const TGroupeDeTravail*>(FObjet);
  RemplirFond(groupe ? groupe->GetJeuCouleurs().CouleurMoyen : kGris2);
}

void TGraphicTab::PeindreNormal() { RemplirFond(kGris4); }

// Starts again from the tab's font on each paint, so no bold or colour of an earlier state stays
// on the canvas. Disabled wins over current: such a tab is neither bold nor white.
void TGraphicTab::AppliquerPoliceEtat() {
  TFont& police = *GetCanvas()->GetFont();
  police.Assign(*GetFont());
  police.SetStyle(0);
  if (!GetEnabled()) {
    police.SetColor(GetCouleurTexte(false));
  } else if (EstCourant()) {
    police.SetStyle(fsBold);
    police.SetColor(0xFFFFFF);
  } else {
    police.SetColor(0);
  }
}

// The state's font must already be on the canvas, since bold text measures wider. A caption 50 by
// 16 with a margin of 6, in a tab 30 high, gives a top of 7 and a width of 62; settings mode then
// moves it right by 15. The width is cut to the tab's when the bar has shrunk it.
TRect TGraphicTab::RectLibelle() {
  TCanvas& canvas = *GetCanvas();
  const int32_t hauteurTexte = canvas.TextHeight(FLibelle);
  TRect r{0, (GetHeight() - hauteurTexte) / 2,
          std::min(canvas.TextWidth(FLibelle) + 2 * Marge(), GetWidth()), 0};
  r.Bottom = r.Top + hauteurTexte;
  if (FBarre->Mode() == tmChangeSettings) OffsetRect(r, GetHeight() / 2, 0);
  return r;
}

void TGraphicTab::DessinerLibelle() {
  TCanvas& canvas = *GetCanvas();
  canvas.GetBrush()->SetStyle(bsClear);
  DessinerTexteDansRect(canvas, RectLibelle(), FLibelle, txaCenter, canvas.GetFont()->GetStyle(), 0,
                        clNone);
}

void TGraphicTab::Paint() {
  if (EstCourant())
    PeindreCourant();
  else if (FSurvole)
    PeindreSurvole();
  else {
    PeindreNormal();
    DessinerSeparateur();
  }
  // Must come before the check box and the caption, whose sizes are measured with the canvas font.
  AppliquerPoliceEtat();
  // Emptied on each paint and filled only when a box is drawn: WM_LBUTTONUP relies on it to tell a
  // click on the box from an activation.
  FRectCoche = {};
  TCanvas& canvas = *GetCanvas();
  if (FBarre->Mode() == tmChangeSettings && FAfficheTexte) {
    // The side is two thirds of a digit's height, centred in a strip two thirds of the tab's
    // height wide. A digit 15 high in a tab 30 high gives a side of 10 at left 5, top 10.
    const int32_t cote = canvas.TextHeight(u"0") * 2 / 3;
    const TRect gauche{0, 0, GetHeight() * 2 / 3, GetHeight()};
    FRectCoche = {gauche.Left + (gauche.Width() - cote) / 2, (gauche.Height() - cote) / 2, 0, 0};
    FRectCoche.Right = FRectCoche.Left + cote;
    FRectCoche.Bottom = FRectCoche.Top + cote;
    TGPGraphics graphiques(canvas.GetHandle());
    DessinerCaseACocher(graphiques, canvas, FRectCoche,
                        TypeEtatControle{FObjet->Checked, false, GetEnabled()});
  }
  if (!FAfficheTexte) {
    // The picto fills a centred square of three fifths of the width: 30 gives 18, with 6 left on
    // either side.
    const int32_t cote = GetWidth() * 3 / 5;
    const TRect carre{(GetWidth() - cote) / 2, (GetHeight() - cote) / 2,
                      (GetWidth() - cote) / 2 + cote, (GetHeight() - cote) / 2 + cote};
    // The state's text colour goes into a copy, so the object's own glyph settings stay as they
    // are.
    TypeInfoChar info = FObjet->InfoPlimFont;
    info.FontColor = canvas.GetFont()->GetColor();
    DessinerPicto(canvas, carre, info, taCenter, taVerticalCenter, clNone);
  } else {
    DessinerLibelle();
  }
}

void TGraphicTab::WndProc(TMessage& AMessage) {
  // Client coordinates for the mouse button messages but screen coordinates for WM_CONTEXTMENU,
  // which is why that case converts them. Other messages do not use it here.
  const TPoint point{GET_X_LPARAM(AMessage.LParam), GET_Y_LPARAM(AMessage.LParam)};
  switch (AMessage.Msg) {
    case WM_LBUTTONDOWN:
      FPointAppui = point;
      FBarre->MasquerToast();
      // Stops the hover count at the press, so that no menu opens in the middle of a click.
      if (GMinuterieSurvol) GMinuterieSurvol->SetEnabled(false);
      break;
    case WM_LBUTTONUP:
      // A release counts as a click only near the press, within the system's double-click distance
      // on each axis: with a limit of 4, a press at x 10 accepts 6 to 14.
      if (std::abs(point.X - FPointAppui.X) <= GetSystemMetrics(SM_CXDOUBLECLK) &&
          std::abs(point.Y - FPointAppui.Y) <= GetSystemMetrics(SM_CYDOUBLECLK)) {
        // The box comes first and toggles without asking the bar. Elsewhere the tests run in
        // order: the bar is asked only for an enabled tab that is not current or may be
        // reactivated, and the object is activated only if the bar agrees.
        if (!IsRectEmpty(FRectCoche) && PtInRect(FRectCoche, point)) {
          BasculerCoche();
        } else if (GetEnabled() && FBarre->GetEnabled() && (!EstCourant() || FReactivation) &&
                   FBarre->AutoriserActivation(this) && Activer(false)) {
          FBarre->ActiverOnglet(this, false);
        }
      }
      break;
    case WM_CONTEXTMENU:
      AfficherMenuDeroulant(ScreenToClient(point));
      AMessage.Result = 1;
      return;
    case CM_MOUSEENTER:
      TGraphicControl::WndProc(AMessage);
      if (!GetEnabled() || !FBarre->GetEnabled()) return;
      FSurvole = true;
      if (FBarre->OnPageEnter) FBarre->OnPageEnter(FBarre, FObjet);
      if (!EstCourant()) Invalidate();
      // Settings mode starts no hover count, so resting on a tab opens no menu there.
      if (FBarre->Mode() != tmChangeSettings) SurvolDebut();
      return;
    case CM_MOUSELEAVE:
      TGraphicControl::WndProc(AMessage);
      if (!GetEnabled()) return;
      // With a popup menu open the timer must go on: TopSurvol uses it to see the cursor move away
      // and close the menu. The leave message sent after the menu closes then does this part.
      if (GMinuterieSurvol && !MenuSurgissantOuvert()) {
        GMinuterieSurvol->SetEnabled(false);
        GMinuterieSurvol->Onglet = nullptr;
        if (FBarre->OnPageLeave) FBarre->OnPageLeave(FBarre, FObjet);
      }
      FSurvole = false;
      if (!EstCourant()) Invalidate();
      return;
    default:
      break;
  }
  TGraphicControl::WndProc(AMessage);
}

void TGraphicTab::SurvolDebut() {
  if (!GMinuterieSurvol) {
    GMinuterieSurvol = CreerComposant<TUTabTimer>(nullptr);
    // The delay is checked every 100 ms, so a menu can open about one tick after the delay is
    // over.
    GMinuterieSurvol->SetInterval(100);
    GMinuterieSurvol->SetEnabled(false);
    GMinuterieSurvol->Debut = MaintenantTick();
  }
  // A running timer keeps its start, so time already spent counts for the new tab; a stopped one
  // counts from zero.
  if (!GMinuterieSurvol->GetEnabled()) GMinuterieSurvol->Debut = MaintenantTick();
  GMinuterieSurvol->OnTimer = TNotifyEvent(this, &TGraphicTab::TopSurvol);
  GMinuterieSurvol->Onglet = this;
  GMinuterieSurvol->SetEnabled(true);
}

void TGraphicTab::ArreterSurvol() {
  if (!GMinuterieSurvol) return;
  GMinuterieSurvol->SetEnabled(false);
  if (GMinuterieSurvol->Onglet == this) GMinuterieSurvol->Onglet = nullptr;
}

// Whatever tab's delegate the timer calls, it acts on the tab it watches.
void TGraphicTab::TopSurvol(TObject*) {
  TUTabTimer& minuterie = *GMinuterieSurvol;
  TGraphicTab* onglet = minuterie.Onglet;
  // Icon tabs have no menu, and a tab being destroyed must not be used. The timer stops itself
  // until another hover starts it.
  if (!Application()->GetActive() || !onglet || !onglet->FAfficheTexte ||
      (onglet->GetComponentState() & csDestroying)) {
    minuterie.SetEnabled(false);
    return;
  }
  TPoint p;
  GetCursorPos(&p);
  TKzControleCollectionAffichage& barre = *onglet->FBarre;
  // While a menu shows, a tick only watches the cursor. Over the tab, its extra zone or the menu
  // nothing changes; anywhere else the menu is closed.
  if (MenuSurgissantOuvert()) {
    if (onglet->PointDansOnglet(p, false) || onglet->PointDansZoneAnnexe(p)) return;
    if (PointSurMenuSurgissant(p)) return;
    FermerMenuSurgissant();
    // A missing twin counts as outside, so a bar without one is judged alone. While the cursor is
    // still over either bar the timer keeps running.
    const auto dehors = [&p](TControl* ABarre) {
      return !ABarre || !PtInRect(ABarre->GetClientRect(), ABarre->ScreenToClient(p));
    };
    if (dehors(&barre) && dehors(barre.GetJumelage())) {
      minuterie.Debut = MaintenantTick();
      minuterie.SetEnabled(false);
    }
    return;
  }
  if (onglet->PointDansOnglet(p, false) && MaintenantTick() - minuterie.Debut > minuterie.Delai)
    onglet->AfficherMenuDeroulant(onglet->ScreenToClient(p));
}

// The shared timer is stopped and forgets this tab first; otherwise a later tick could reach a
// destroyed control.
void TGraphicTab::AvantDestruction() {
  ArreterSurvol();
  TGraphicControl::AvantDestruction();
}

// --- Bar

TKzControleCollectionAffichage::TKzControleCollectionAffichage(TCleComposant ACle,
                                                               TComponent* AOwner)
    : TKzCustomSkinPanel(ACle, AOwner) {
  SetParentFont(false);
  SetStyleElements(0);
  SetParentBackground(false);
  SetColor(CouleurFond());
  SetHeight(kHauteurBarre);
  BevelOuter = bvNone;
}

TKzControleCollectionAffichage::~TKzControleCollectionAffichage() = default;

TColor TKzControleCollectionAffichage::CouleurFond() { return GetCouleurFond(); }

// Links both bars, so one call is enough to pair them.
void TKzControleCollectionAffichage::SetJumelage(TKzControleCollectionAffichage* ABarre) {
  FJumelage = ABarre;
  if (ABarre) ABarre->FJumelage = this;
}

void TKzControleCollectionAffichage::SetLook(TypeLook ALook) {
  FLook = ALook;
  PlacerOnglets();
  Invalidate();
}

// The list is emptied before the tabs go, so code that walks FOnglets during their destruction
// meets no freed tab.
void TKzControleCollectionAffichage::LibererOnglets() {
  std::vector<TGraphicTab*> onglets;
  onglets.swap(FOnglets);
  for (TGraphicTab* onglet : onglets) Detruire(onglet);
}

TGraphicTab* TKzControleCollectionAffichage::NouvelOnglet(TObjetAffichage* AObjet) {
  return CreerComposant<TGraphicTab>(this, this, AObjet);
}

// Returns the tab of the current object, or null if that object has no visible tab. The earlier
// tabs are destroyed, so pointers to them are no longer valid.
TGraphicTab* TKzControleCollectionAffichage::CreerOnglets() {
  LibererOnglets();
  if (!FCollection) return nullptr;
  TObjetAffichage* courant = FCollection->ObjetAffichageCourant();
  const bool remplacer =
      GetEnabled() && (!courant || !courant->EstVisible() || !courant->EstAccessible(false));
  bool premier = true;
  TGraphicTab* resultat = nullptr;
  for (int32_t i = FCollection->Nombre() - 1; i >= 0; --i) {
    TObjetAffichage* objet = FCollection->GetItemFromIndex(i);
    if (!objet || !objet->EstVisible()) continue;
    TGraphicTab* onglet = NouvelOnglet(objet);
    FOnglets.push_back(onglet);
    // When the current object is absent, hidden or not accessible, the visible object nearest the
    // end of the collection replaces it. This is done before EstCourant is read below, so its tab
    // can be the result.
    if (premier && remplacer) FCollection->SetObjetAffichageCourant(objet);
    premier = false;
    if (!resultat && objet->EstCourant()) resultat = onglet;
  }
  PlacerOnglets();
  return resultat;
}

void TKzControleCollectionAffichage::MettreAJourOnglets(bool AGarderStructure) {
  if (!FCollection) return;
  if (!AGarderStructure) {
    // Starts with all the tabs and loses each one still wanted; what remains has no visible object
    // any more and is destroyed after the loop.
    std::vector<TGraphicTab*> restants = FOnglets;
    size_t position = 0;
    for (int32_t i = FCollection->Nombre() - 1; i >= 0; --i) {
      TObjetAffichage* objet = FCollection->GetItemFromIndex(i);
      if (!objet || !objet->EstVisible()) continue;
      TGraphicTab* onglet = ChercherOnglet(objet);
      if (onglet) {
        std::erase(restants, onglet);
        std::erase(FOnglets, onglet);
        onglet->SetEnabled(objet->EstAccessible(false) && GetEnabled());
      } else {
        onglet = NouvelOnglet(objet);
      }
      // Wanted tabs gather at the front in the order of the walk. With C, A in the list and B
      // newly visible between them, C goes to 0, a new B to 1 and A to 2, giving C, B, A.
      FOnglets.insert(
          FOnglets.begin() + static_cast<std::ptrdiff_t>(std::min(position, FOnglets.size())),
          onglet);
      ++position;
    }
    for (TGraphicTab* onglet : restants) {
      std::erase(FOnglets, onglet);
      Detruire(onglet);
    }
  }
  if (TGraphicTab* courant = ChercherOnglet(FCollection->ObjetAffichageCourant())) {
    // Laid out before ActiverOnglet, so an OnPageActivate handler finds the tabs in place. The
    // last call also serves when there is no current tab.
    PlacerOnglets();
    ActiverOnglet(courant, false);
  }
  PlacerOnglets();
}

void TKzControleCollectionAffichage::PlacerOnglets() {
  if (GetComponentState() & csDesigning) return;
  const int32_t ppi = PPIControle(this);
  const int32_t p = ValeurSelonDPI(kEspacement, ppi);
  FLargeurLaterale = 0;
  if (ReserverControlesLateraux)
    for (const int32_t i : {4, 3, 1, 2, 0})
      if (ControlesLateraux[i] && ControlesLateraux[i]->GetVisible())
        FLargeurLaterale += ControlesLateraux[i]->GetWidth() + p;
  const int32_t place =
      Orientation == OGT_Horizontal ? GetWidth() - FLargeurLaterale - MargeDroite : GetHeight();
  int32_t somme = 0;
  for (TGraphicTab* onglet : FOnglets) somme += onglet->LargeurPourMode(0);
  // Full labels stay only if their total is strictly below the free length, the height in a
  // vertical bar. With 300 free, a total of 299 keeps them and 300 turns the whole bar to short
  // labels.
  const uint8_t modeLibelles = somme < place ? 0 : 1;
  const bool libellesChanges = modeLibelles != FModeLibelles;
  FModeLibelles = modeLibelles;

  if (Orientation == OGT_Vertical) {
    int32_t y = 0;
    for (auto it = FOnglets.rbegin(); it != FOnglets.rend(); ++it) {
      (*it)->DefinirLibelle(nullptr);
      (*it)->SetTop(y);
      y += (*it)->GetHeight();
    }
  } else {
    int32_t total = 0, largeurCourant = 0;
    for (TGraphicTab* onglet : FOnglets) {
      onglet->DefinirLibelle(nullptr);
      total += onglet->GetWidth();
      if (onglet->EstCourant()) largeurCourant = onglet->GetWidth();
    }
    if (FLargeurLaterale > 0) total += p + FLargeurLaterale;
    if (total > GetWidth() - MargeDroite) {
      // Only the tabs that are not current shrink, all by the same factor. In a bar 500 wide
      // without side controls or right margin, a current tab of 100 and others totalling 500 give
      // f = 400 / 500 = 0.8, so a tab of 50 becomes 40. A divisor below 1 means there is nothing
      // to shrink.
      const int32_t diviseur = total - largeurCourant - FLargeurLaterale;
      const double f =
          diviseur < 1
              ? 1.0
              : static_cast<double>(GetWidth() - largeurCourant - MargeDroite - FLargeurLaterale) /
                    diviseur;
      for (TGraphicTab* onglet : FOnglets)
        if (!onglet->EstCourant()) onglet->SetWidth(static_cast<int32_t>(onglet->GetWidth() * f));
    }
    int32_t hauteur = GetHeight(), haut = 0;
    // In settings mode such a bar has two rows and the tabs go in the lower one: with rows of 30
    // they start at 30, under the banner drawn by Paint.
    if (GereParametrage()) {
      hauteur = ValeurSelonDPI(kHauteurBarre, ppi);
      haut = FMode == tmChangeSettings ? hauteur : 0;
    }
    int32_t x = 0;
    for (auto it = FOnglets.rbegin(); it != FOnglets.rend(); ++it) {
      (*it)->SetBounds(x, haut, (*it)->GetWidth(), hauteur);
      x += (*it)->GetWidth();
    }
    // Side controls sit at the right when there is room, and otherwise start where the tabs end
    // instead of covering them.
    x = std::max(x, GetWidth() - FLargeurLaterale);
    // This order is the one seen from left to right; the reservation loop above only adds widths,
    // so its own order does not matter.
    for (const int32_t i : {4, 0, 3, 1, 2}) {
      TControl* controle = ControlesLateraux[i];
      if (!controle) continue;
      controle->SetVisible(GetEnabled());
      if (!controle->GetVisible()) continue;
      controle->SetBounds(x, haut + 1, controle->GetWidth(), hauteur - 2);
      x += controle->GetWidth() + p;
    }
  }
  // Called last, when the tabs and side controls already have their new bounds.
  if (libellesChanges) ApresChangementLibelles();
}

// Without a handler the activation is allowed; a handler refuses by setting the flag to false.
bool TKzControleCollectionAffichage::AutoriserActivation(TGraphicTab* AOnglet) {
  bool activer = true;
  if (OnQueryPageActivate) OnQueryPageActivate(this, AOnglet->Objet(), activer);
  return activer;
}

// Activates nothing itself: callers make the object current first, then come here to repaint the
// bar and its tabs and to notify the owner.
void TKzControleCollectionAffichage::ActiverOnglet(TGraphicTab* AOnglet, bool) {
  Invalidate();
  for (TGraphicTab* onglet : FOnglets) onglet->Invalidate();
  if (OnPageActivate) OnPageActivate(this, AOnglet->Objet());
}

void TKzControleCollectionAffichage::AfficherCollection(TCollectionAffichage* ACollection) {
  FCollection = ACollection;
  // Stays null when the bar does not handle settings or the collection is of another type;
  // MettreAJourBoutonPersonnaliser then looks only to the twin's groups.
  FGroupes = GereParametrage() ? dynamic_cast<TGroupesDeTravail*>(ACollection) : nullptr;
  TGraphicTab* onglet = CreerOnglets();
  if (GetEnabled() && onglet) ActiverOnglet(onglet, true);
  MettreAJourBoutonPersonnaliser();
}

TGraphicTab* TKzControleCollectionAffichage::ChercherOnglet(const TObjetAffichage* AObjet) const {
  for (TGraphicTab* onglet : FOnglets)
    if (onglet->Objet() == AObjet) return onglet;
  return nullptr;
}

// Identifiers are compared without regard to case.
TGraphicTab* TKzControleCollectionAffichage::ChercherOngletParId(StringView AId) const {
  for (TGraphicTab* onglet : FOnglets)
    if (MajusculesInvariantes(onglet->Objet()->ID) == MajusculesInvariantes(AId)) return onglet;
  return nullptr;
}

// Null covers an unusable address, an unknown first part, and a tab already current without
// AForcer, in which case deeper parts are not activated. A tab returned does not prove the
// activation took place, since Activer may have refused.
TGraphicTab* TKzControleCollectionAffichage::ActiverAdresse(StringView AAdresse, bool AForcer) {
  const auto parties = TFabriqueurAdresseCollection::SplitAdresse(AAdresse);
  if (!FCollection || !parties || parties->empty()) return nullptr;
  TObjetAffichage* c = FCollection->ObjetAffichageCourant();
  TGraphicTab* onglet = ChercherOngletParId(parties->front());
  if (!onglet) return nullptr;
  TObjetAffichage* o = onglet->Objet();
  TGraphicTab* resultat = (!c || c != o || AForcer) ? onglet : nullptr;
  for (size_t i = 1; i < parties->size() && o; ++i) {
    // Follows the current objects down in step with o, so that the comparison below tells whether
    // the target is already the current one at its depth.
    if (c && c->SousCollection) c = c->SousCollection->ObjetAffichageCourant();
    if (!o->SousCollection) break;
    TObjetAffichage* suivant = o->SousCollection->GetItemFromID((*parties)[i]);
    // An unknown part falls back to the current object of that level, from which the walk goes on.
    o = suivant ? suivant : o->SousCollection->ObjetAffichageCourant();
  }
  if (!resultat) return nullptr;
  // Null here means that a level had neither the named object nor a current one; the tab's own
  // object is then activated.
  if (o) {
    if (o->Activer(o != c, this)) {
      PlacerOnglets();
      ActiverOnglet(resultat, true);
    }
  } else if (resultat->Objet()->Activer(true, this)) {
    PlacerOnglets();
    ActiverOnglet(resultat, true);
  }
  return resultat;
}

void TKzControleCollectionAffichage::PropagerMode(TCollectionAffichage& ACollection,
                                                  TypeTreeMode AMode) {
  ACollection.SetModeParametrage(AMode);
  for (int32_t i = 0; i < ACollection.Nombre(); ++i) {
    TObjetAffichage* objet = ACollection.GetItemFromIndex(i);
    objet->SetMode(AMode);
    if (objet->SousCollection) PropagerMode(*objet->SousCollection, AMode);
  }
}

void TKzControleCollectionAffichage::SetModeParametrage(TypeTreeMode AMode) {
  const int32_t ppi = PPIControle(this);
  if (GereParametrage()) {
    if (AMode == tmChangeSettings) {
      SetHeight(2 * ValeurSelonDPI(kHauteurBarre, ppi));
    } else {
      SetHeight(ValeurSelonDPI(kHauteurBarre, ppi));
      // Paint shows this button with the banner, so leaving settings mode has to hide it.
      if (BoutonBandeau) BoutonBandeau->SetVisible(false);
    }
  }
  // Set before the tabs are refreshed, because PlacerOnglets picks their row from it.
  FMode = AMode;
  if (FCollection) PropagerMode(*FCollection, AMode);
  // Entering settings mode keeps the tabs that still serve and adds the missing ones; any other
  // mode rebuilds them, which also replaces a current object that is no longer visible.
  if (AMode == tmChangeSettings)
    MettreAJourOnglets(false);
  else
    AfficherCollection(FCollection);
  if (OnNotifyTreeSettings) OnNotifyTreeSettings(this, AMode);
}

void TKzControleCollectionAffichage::MettreAJourBoutonPersonnaliser() {
  // The button is side control 4 and may sit on this bar or on its twin, so a change in either bar
  // updates the same button.
  TKzControleCollectionAffichage* barre = ControlesLateraux[4] ? this : FJumelage;
  if (!barre || !barre->ControlesLateraux[4]) return;
  const TypeTreeMode mode = barre->FMode;
  // One state per entry of EntreesMode, by index, so the table must be at least as long as that
  // list. In tmChangeSettings only entry 3 is enabled.
  const bool etats[] = {mode == tmApplySettings, mode == tmShowAll, mode != tmChangeSettings,
                        mode == tmChangeSettings, mode != tmChangeSettings};
  for (size_t i = 0; i < barre->EntreesMode.size(); ++i)
    if (barre->EntreesMode[i]) barre->EntreesMode[i]->Enabled = etats[i];
  TGroupesDeTravail* groupes = barre->FGroupes ? barre->FGroupes : FGroupes;
  if (!groupes) return;
  groupes->UpdateCounters();
  TControl& bouton = *barre->ControlesLateraux[4];
  InitialiserPoliceMessage(bouton.GetFont());
  TBitmap mesure;
  mesure.SetSize(1, 1);
  mesure.GetCanvas()->SetFont(*bouton.GetFont());
  // Sized for a sample with three-digit counts rather than the real ones, so the button keeps its
  // width as the counts change. A button 30 high adds 45 to the text.
  bouton.SetWidth(mesure.GetCanvas()->TextWidth(Format(u"Personnalisé (%d/%d)", {999, 999})) +
                  static_cast<int32_t>(bouton.GetHeight() * 1.5));
  String legende;
  // With every accessible group ticked there is no selection to apply, so entry 0 is disabled
  // whatever the table above gave.
  if (groupes->CheckedCnt() == groupes->AccessCount()) {
    legende = u"Personnaliser";
    if (barre->EntreesMode[0]) barre->EntreesMode[0]->Enabled = false;
  } else if (mode == tmShowAll) {
    legende = u"Tous visibles";
  } else {
    legende = Format(u"Personnalisé (%d/%d)", {groupes->CheckedCnt(), groupes->AccessCount()});
  }
  // This mode's caption also wins when the counts are equal, a case the chain above settles first.
  if (mode == tmShowAll) legende = u"Tous visibles";
  bouton.SetCaption(legende);
  bouton.Invalidate();
}

void TKzControleCollectionAffichage::SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth,
                                               int32_t AHeight) {
  // Compared before the inherited call changes the size. A mere move needs no layout, since the
  // tabs' positions are relative to the bar.
  const bool change = AWidth != GetWidth() || AHeight != GetHeight();
  TKzCustomSkinPanel::SetBounds(ALeft, ATop, AWidth, AHeight);
  if (!change) return;
  PlacerOnglets();
  Invalidate();
}

void TKzControleCollectionAffichage::Paint() {
  TCanvas& canvas = *GetCanvas();
  canvas.GetBrush()->SetStyle(bsSolid);
  canvas.GetBrush()->SetColor(GetColor());
  canvas.FillRect({0, 0, GetWidth(), GetHeight()});
  if (!GereParametrage() || FMode != tmChangeSettings) return;
  canvas.GetBrush()->SetColor(kOr);
  canvas.FillRect({0, 0, GetWidth(), 4});
  const int32_t moitie = GetHeight() / 2;
  canvas.GetFont()->SetName(u"Arial");
  canvas.GetFont()->SetSize(9);
  canvas.GetFont()->SetStyle(fsBold);
  canvas.GetFont()->SetColor(0);
  const String texteBouton = BoutonBandeau ? BoutonBandeau->GetCaption() : String();
  const TSize bouton = canvas.TextExtent(texteBouton);
  const String bandeau = u"Vous êtes en mode PERSONNALISATION";
  const TSize taille = canvas.TextExtent(bandeau);
  TRect r{(GetWidth() - taille.cx) / 2, 0, (GetWidth() + taille.cx) / 2, moitie};
  // Makes room for the button, its caption plus four text heights, split between both sides. For a
  // caption 60 by 15 that is 60 a side: a banner text 200 wide in a bar of 1000 goes from 400-600
  // to 340-660. The text then starts at 347 and the button covers 562 to 652.
  const int32_t elargir = (4 * bouton.cy + bouton.cx) / 2;
  r.Left -= elargir;
  r.Right += elargir;
  canvas.FillRect(r);
  canvas.GetBrush()->SetStyle(bsClear);
  const int32_t xTexte = r.Left + bouton.cy / 2;
  canvas.TextOut(xTexte, (moitie - taille.cy) / 2, bandeau);
  // Placed while painting because its position comes from the texts just measured.
  if (BoutonBandeau) {
    BoutonBandeau->SetColor(kOr);
    BoutonBandeau->SetBounds(xTexte + taille.cx + bouton.cy, 4, bouton.cx + 2 * bouton.cy,
                             moitie - 8);
    BoutonBandeau->SetVisible(true);
  }
}

void TKzControleCollectionAffichage::WndProc(TMessage& AMessage) {
  switch (AMessage.Msg) {
    case CM_ENABLEDCHANGED:
      TKzCustomSkinPanel::WndProc(AMessage);
      for (TGraphicTab* onglet : FOnglets)
        onglet->SetEnabled(GetEnabled() && onglet->Objet()->EstAccessible(false));
      // A disabled bar has no current object, so none of its tabs is drawn as active.
      if (!GetEnabled() && FCollection) FCollection->SetObjetAffichageCourant(nullptr);
      PlacerOnglets();
      return;
    case WM_LIBERER_MENU:
      // WParam holds the menu sent by AfficherMenuDeroulant. An exception raised while freeing it
      // ends here and does not reach the message loop.
      try {
        Detruire(reinterpret_cast<TObject*>(AMessage.WParam));
      } catch (...) {
      }
      return;
    default:
      TKzCustomSkinPanel::WndProc(AMessage);
  }
}
