/*
 * Gives forms common rules for borders, placement, fitting into the monitor, help, toasts and
 * notices. Showing is driven by CM_VISIBLECHANGED in WndProc: AvantAffichage fits the form and
 * records where it should go, the base class shows it, ApresAffichage places it the first time,
 * and a last fit follows. A position asked for before that first placement is held in
 * FPositionDemandee and FPositionEstDemandee until FPlacee is set. Later corrections come through
 * posted messages, so they run once the current handling is over. A form that has a parent skips
 * most of the placement.
 */
#include "CommunProduits/Affichage/Controles/FicheBase.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "CommunProduits/Affichage/Controles/AidesFiches.h"
#include "CommunProduits/Affichage/Controles/EvenementDefilement.h"
#include "CommunProduits/Affichage/Controles/InstanciateursServicesComposants.h"
#include "CommunProduits/Affichage/Controles/InterfaceMonsieurFiche.h"
#include "CommunProduits/Affichage/Dessin/EchelleDPI.h"
#include "CommunProduits/Affichage/Dessin/JeuxCouleurs.h"
#include "CommunProduits/Affichage/Dessin/StyleControles.h"
#include "CommunProduits/Affichage/Dessin/TypesDessin.h"
#include "CommunProduits/Affichage/Plateforme/Application.h"
#include "CommunProduits/Affichage/Plateforme/ControlesStandard.h"
#include "CommunProduits/Affichage/Plateforme/Entrees.h"
#include "CommunProduits/Affichage/Plateforme/Metriques.h"
#include "CommunProduits/Affichage/Plateforme/Themes.h"
#include "CommunProduits/Objets/Modele/SingletonDictionnaireExtensions.h"
#include "CommunProduits/Objets/Texte/Casse.h"

namespace {

constexpr TypeCodeChar kGlypheAide = 0xF128;

// Taken at the form's own dpi, since these sizes are added to and subtracted from its bounds.
int32_t Metrique(const TKzCustomForm& AFiche, int AIndex) {
  return GetSystemMetricsForDpi(AIndex, AFiche.GetCurrentPPI());
}

TRect ZoneDe(const TRect& ARect) {
  const TMonitor* moniteur = Screen()->MonitorFromRect(ARect);
  // Falls back on the screen's work area when no monitor is found for the rectangle.
  return moniteur ? moniteur->WorkareaRect() : Screen()->GetWorkAreaRect();
}

}  // namespace

TComponent* TrouverFicheGlobale(StringView AName) {
  const String nom = MajusculesInvariantes(AName);
  for (int32_t i = 0; i < Screen()->GetFormCount(); ++i) {
    TCustomForm* fiche = Screen()->GetForms(i);
    // Names are compared without regard to case, and forms embedded in a parent are passed over.
    // The first match wins.
    if (!fiche->GetParent() && MajusculesInvariantes(fiche->GetName()) == nom) return fiche;
  }
  return nullptr;
}

TComponent* TKzCustomForm::Proprietaire(TComponent* AOwner) {
  // A form owned by the application goes to the main form once there is one; until then the
  // application stays the owner. Initialiser then makes an owner that is a form the popup parent.
  if (AOwner == Application() && Application()->GetMainForm()) return Application()->GetMainForm();
  return AOwner;
}

TKzCustomForm::TKzCustomForm(TCleComposant ACle, TComponent* AOwner)
    : TImplemente(ACle, Proprietaire(AOwner), TKzCustomForm::Classe()) {
  Initialiser(Proprietaire(AOwner));
}

TKzCustomForm::TKzCustomForm(TCleComposant ACle, TComponent* AOwner, TCreateNew)
    : TImplemente(ACle, Proprietaire(AOwner), CreateNew) {
  Initialiser(Proprietaire(AOwner));
}

void TKzCustomForm::Initialiser(TComponent* AOwner) {
  if (auto* fiche = dynamic_cast<TCustomForm*>(AOwner)) PopupParent = fiche;
}

void TKzCustomForm::AfterConstruction() {
  // The defaults go in before the base step, so whatever that step sets stands over them.
  InitialiserFiche();
  TCustomForm::AfterConstruction();
}

void TKzCustomForm::InitialiserFiche() {
  AppliquerCouleurEtStyleSkin(this);
  KeyPreview = true;
  FormStyle = fsNormal;
  Position = poDesigned;
  FCleAide.clear();
  SetResizeable(false);
  // Runs SetResizeable a second time once the flag is cleared, so the border is set even if the
  // call above returned early on a borderless form.
  SetSansBordure(false);
  FPositionEstDemandee = false;
  SetBorderWidth(1);
  SetAutoScroll(false);
}

void TKzCustomForm::DoCreate() {
  // Descriptions write Position directly: the program's rules apply to what they wrote.
  SetPosition(Position);
  const int32_t minimum = ValeurSelonDPICourant(100);
  TSizeConstraints limites = GetConstraints();
  // Keeps a standalone form from shrinking to nothing; SetParent lifts this limit when the form is
  // embedded.
  limites.MinWidth = limites.MinHeight = minimum;
  SetConstraints(limites);
  FPlacee = false;
  // The point 0,0 stands for no position asked, which is how MemoriserPlacement and
  // AppliquerPositionDemandee read it.
  FPositionDemandee = {0, 0};
  FDefilementMolette = false;
  TCustomForm::DoCreate();
  ApresCreation();
}

void TKzCustomForm::AvantDestruction() {
  // The toast and both timers are let go before the base class takes the form down, so no expiry
  // is left to act on a form being destroyed.
  FToast = nullptr;
  FPostResize.Arreter();
  FExpirationToast.Arreter();
  TCustomForm::AvantDestruction();
}

void TKzCustomForm::Notification(TComponent* AComponent, TOperation AOperation) {
  TCustomForm::Notification(AComponent, AOperation);
  if (AOperation != opRemove) return;
  // The reference form can be destroyed while this one lives; clearing the pointer here keeps the
  // placement code from using a dead form.
  if (AComponent == FFicheReference) FFicheReference = nullptr;
  if (AComponent == FNotice) FNotice = nullptr;
}

void TKzCustomForm::DefinirFicheReference(TCustomForm* AFiche) {
  // The registration follows the pointer: it is withdrawn from the old form and made on the new
  // one, so that Notification hears of its removal. The form itself is left out, and null just
  // clears the reference.
  if (FFicheReference && FFicheReference != this) FFicheReference->RemoveFreeNotification(this);
  FFicheReference = AFiche;
  if (AFiche && AFiche != this) AFiche->FreeNotification(this);
}

// --- Position and borders

void TKzCustomForm::SetPosition(TPosition APosition) {
  // The three placements left to the system and poDesktopCenter are folded into others, so the
  // tests on Position further down need not deal with them.
  switch (APosition) {
    case poDefault:
    case poDefaultPosOnly:
    case poDefaultSizeOnly:
      Position = poDesigned;
      break;
    case poDesktopCenter:
      Position = poScreenCenter;
      break;
    default:
      Position = APosition;
  }
}

void TKzCustomForm::SetResizeable(bool AValeur) {
  FResizeable = AValeur;
  // A borderless form just remembers the value; SetSansBordure(false) applies it later.
  if (FSansBordure) return;
  BorderIcons = biSystemMenu;
  if (AValeur) {
    BorderStyle = bsSizeable;
    BorderIcons = FMaximiser ? biSystemMenu | biMaximize : biSystemMenu;
  } else {
    BorderStyle = bsSingle;
  }
  // The border style is part of how the window is created, so an existing window has to be made
  // again.
  if (HandleAllocated()) RecreateWnd();
}

void TKzCustomForm::SetSansBordure(bool AValeur) {
  FSansBordure = AValeur;
  if (!AValeur) return SetResizeable(FResizeable);
  BorderStyle = bsNone;
  if (HandleAllocated()) RecreateWnd();
}

void TKzCustomForm::SetMaximiser(bool AValeur) {
  FMaximiser = AValeur;
  // The maximize button appears on a resizable form alone, so the choice is left to SetResizeable.
  SetResizeable(FResizeable);
}

void TKzCustomForm::SetCadre(bool AValeur) {
  FCadre = AValeur;
  if (AValeur) {
    TPadding remplissage = GetPadding();
    // Leaves room for the frame without reducing larger padding: 0 becomes 2, 5 stays 5. Turning
    // the frame off does not give the padding back.
    remplissage.Left = std::max(remplissage.Left, 2);
    remplissage.Top = std::max(remplissage.Top, 2);
    remplissage.Right = std::max(remplissage.Right, 2);
    remplissage.Bottom = std::max(remplissage.Bottom, 2);
    SetPadding(remplissage);
  }
  Repaint();
}

void TKzCustomForm::CreateParams(TCreateParams& AParams) {
  TCustomForm::CreateParams(AParams);
  AParams.ClassStyle &= ~CS_DROPSHADOW;
}

void TKzCustomForm::CreateWnd() {
  TCustomForm::CreateWnd();
  FPostResize.ApresCreationFenetre();
}

void TKzCustomForm::SetParent(TWinControl* AParent) {
  // Applies on going from no parent to a parent: the form drops its border, its own placement and
  // its minimum size so that the host can lay it out freely. Removing the parent later does not
  // restore them.
  if (AParent && !GetParent()) {
    SetBorderWidth(0);
    Position = poDesigned;
    BorderStyle = bsNone;
    DefaultMonitor = dmDesktop;
    TSizeConstraints limites = GetConstraints();
    limites.MinWidth = limites.MinHeight = 0;
    SetConstraints(limites);
    TCustomForm::SetBounds(0, 0, GetWidth(), GetHeight());
  }
  TCustomForm::SetParent(AParent);
}

bool TKzCustomForm::CloseQuery() {
  // The flag skips the question for one showing; AvantAffichage clears it at the next.
  return FFermetureSansQuestion || TCustomForm::CloseQuery();
}

// --- Showing and placement

void TKzCustomForm::AvantAffichage() {
  // If SurAffichage moves the form before its first placement, the new place is taken as a
  // position asked for and is not lost to the centring rules.
  const TPoint avant{GetLeft(), GetTop()};
  SurAffichage();
  if (!GetParent() && !FPlacee && (GetLeft() != avant.X || GetTop() != avant.Y))
    DefinirRectangleAffichage(GetBoundsRect());
  // Must come before MemoriserPlacement: the fit may record a position, which that method then
  // reads.
  AjusterAuMoniteur();
  if (!GetParent()) MemoriserPlacement();
  FFermetureSansQuestion = false;
}

void TKzCustomForm::MemoriserPlacement() {
  if (FPositionDemandee.X == 0 && FPositionDemandee.Y == 0) {
    FPositionMemorisee = Position;
    TPoint curseur;
    GetCursorPos(&curseur);
    // With nothing asked, the form is to open beside the mouse: a cursor at 400,300 that is 32
    // wide gives 432,300. The Position in force is kept so that PositionnerFiche can still choose
    // to centre.
    FPositionDemandee = {curseur.X + Metrique(*this, SM_CXCURSOR), curseur.Y};
  } else {
    // A position is already recorded, so poDesigned is remembered to keep PositionnerFiche from
    // centring over it.
    FPositionMemorisee = poDesigned;
  }
  DefinirFicheReference(GetFicheParenteDialogue(this));
}

void TKzCustomForm::ApresAffichage() {
  if (GetParent()) return;
  if (!FPlacee) {
    // Set before the placing, because DefinirRectangleAffichage merely records its rectangle while
    // this is false.
    FPlacee = true;
    PositionnerFiche();
  }
  // Posted rather than sent, so the check against the work area comes after the showing is
  // complete.
  PostMessage(GetHandle(), WM_GARDER_ZONE_TRAVAIL, 0, 0);
}

bool TKzCustomForm::ReferenceEstModale() {
  if (!FFicheReference) return false;
  // Forms of this family answer for themselves; for others the fsModal state decides.
  if (auto* kz = dynamic_cast<TKzCustomForm*>(FFicheReference)) return kz->EstModale();
  return (FFicheReference->GetFormState() & fsModal) != 0;
}

void TKzCustomForm::PositionnerFiche() {
  // The cases are tried in order: no reference form means centring, then comes a position asked
  // for, then the rules that depend on which of the two forms is modal.
  if (!FFicheReference) return CentrerSur(nullptr);
  if (FPositionEstDemandee) {
    AppliquerPositionDemandee(FPositionDemandee);
    return;
  }
  const TPosition position = FPositionMemorisee;
  if (ReferenceEstModale()) {
    if (position == poMainFormCenter || position == poOwnerFormCenter)
      CentrerSur(FFicheReference);
    else if (position != poScreenCenter)
      AppliquerPositionDemandee(FPositionDemandee);
    return;
  }
  // When neither form is modal and nothing was asked, the form stays where it is.
  if (!EstModale()) return;
  if (position == poScreenCenter || position == poMainFormCenter || position == poOwnerFormCenter)
    CentrerSur(FFicheReference);
  else
    AppliquerPositionDemandee(FPositionDemandee);
}

void TKzCustomForm::CentrerSur(TCustomForm* AFiche) {
  if (GetParent()) return;
  TCustomForm* fiche = AFiche ? AFiche : Application()->GetMainForm();
  // With no usable form to centre on, be it absent, hidden or this one, the work area of the
  // form's own monitor serves instead.
  if (!fiche || fiche == this || !fiche->GetVisible()) {
    const TRect zone = ZoneDe(GetBoundsRect());
    PlacerDansZoneTravail(zone.Left + (zone.Width() - GetWidth()) / 2,
                          zone.Top + (zone.Height() - GetHeight()) / 2);
    return;
  }
  // A form 400 wide over one at 100 that is 1000 wide gets 100 + 600 / 2 = 400. The difference is
  // negative when this form is the larger, and it then overhangs equally on both sides.
  const int32_t x = fiche->GetLeft() + (fiche->GetWidth() - GetWidth()) / 2;
  const int32_t y = fiche->GetTop() + (fiche->GetHeight() - GetHeight()) / 2;
  DefinirRectangleAffichage(Bounds(x, y, GetWidth(), GetHeight()));
}

void TKzCustomForm::DefinirRectangleAffichage(const TRect& ARect) {
  // A maximized form keeps its bounds, and the request is dropped, not saved.
  if (GetWindowState() == wsMaximized) return;
  FPositionDemandee = ARect.TopLeft();
  FPositionEstDemandee = true;
  // Before the first placement the rectangle is just recorded, and ApresAffichage has it applied.
  // Its position alone is used; the form keeps its own size.
  if (FPlacee)
    AppliquerPositionDemandee(FPositionDemandee);
  else
    DefaultMonitor = dmDesktop;
}

bool TKzCustomForm::AppliquerPositionDemandee(TPoint APoint) {
  if (APoint.X == 0 && APoint.Y == 0) return false;
  PlacerDansZoneTravail(APoint.X, APoint.Y);
  return true;
}

TRect TKzCustomForm::ZoneTravailReference() const {
  // The reference form's monitor comes first, then the main form's, then this form's own, so a
  // dialog opens on the screen where the user is working.
  if (FFicheReference) return ZoneDe(FFicheReference->GetBoundsRect());
  if (const TCustomForm* principale = Application()->GetMainForm())
    return ZoneDe(principale->GetBoundsRect());
  return ZoneDe(GetBoundsRect());
}

void TKzCustomForm::PlacerDansZoneTravail(int32_t AX, int32_t AY) {
  const TRect zone = ZoneTravailReference();
  const int32_t w = GetWidth();
  const int32_t h = GetHeight();
  // The position is clamped and the size kept: 400 wide asked at 1700 in an area ending at 1920
  // goes to 1520.
  const int32_t x = AX < zone.Left ? zone.Left : AX + w > zone.Right ? zone.Right - w : AX;
  const int32_t y = AY < zone.Top ? zone.Top : AY + h > zone.Bottom ? zone.Bottom - h : AY;
  TCustomForm::SetBounds(x, y, w, h);
}

void TKzCustomForm::PlacerPresDeRectangle(const TRect& ARect) {
  const TMonitor* moniteur = Screen()->MonitorFromPoint(ARect.TopLeft());
  const TRect zone = moniteur ? moniteur->WorkareaRect() : Screen()->GetWorkAreaRect();
  // These distances tell which corner of the work area is further from the rectangle; they matter
  // when the form fits on neither side of it.
  const double dHautGauche = std::hypot(ARect.Left - zone.Left, ARect.Top - zone.Top);
  const double dBasDroite = std::hypot(zone.Right - ARect.Right, zone.Bottom - ARect.Bottom);
  const int32_t w = GetWidth();
  const int32_t h = GetHeight();
  // Left of the rectangle is tried first, then right, then the roomier edge. With an area from 0
  // to 1920, a rectangle from 100 to 300 and a width of 400, the left gives -300, so the form goes
  // to 300.
  int32_t x = ARect.Left - w;
  if (x < zone.Left) {
    if (ARect.Right + w <= zone.Right)
      x = ARect.Right;
    else
      x = dBasDroite > dHautGauche ? zone.Right - w : zone.Left;
  }
  int32_t y = 0;
  // Vertically, below is tried first, then above, then the edge on the side with more room.
  if (ARect.Bottom + h <= zone.Bottom)
    y = ARect.Bottom;
  else if (ARect.Top - h >= zone.Top)
    y = ARect.Top - h;
  else
    y = dBasDroite > dHautGauche ? zone.Bottom - h : zone.Top;
  DefinirRectangleAffichage(Bounds(x, y, w, h));
}

void TKzCustomForm::GarderDansZoneTravail() {
  if (GetWindowState() == wsMaximized) return;
  const TRect zone = ZoneDe(GetBoundsRect());
  int32_t x = std::max(GetLeft(), zone.Left);
  int32_t y = std::max(GetTop(), zone.Top);
  // Unlike PlacerDansZoneTravail, this also reduces the size. Capping it first means that pushing
  // back from the right or bottom cannot take the form past the left or top edge.
  const int32_t w = std::min(GetWidth(), zone.Width());
  const int32_t h = std::min(GetHeight(), zone.Height());
  if (x + w > zone.Right) x = zone.Right - w;
  if (y + h > zone.Bottom) y = zone.Bottom - h;
  TCustomForm::SetBounds(x, y, w, h);
}

// --- Fitting into the monitor

void TKzCustomForm::RetirerAscenseur(TScrollBarKind AKind) {
  TControlScrollBar& barre = AKind == sbHorizontal ? *GetHorzScrollBar() : *GetVertScrollBar();
  // Read before the bar is cleared below, as it decides both the resizing and the realignment.
  const bool visible = barre.IsScrollBarVisible();
  if (visible) {
    // Gives back the room the bar took: a horizontal bar costs height, a vertical one width.
    if (AKind == sbHorizontal)
      TCustomForm::SetBounds(GetLeft(), GetTop(), GetWidth(),
                             GetHeight() - Metrique(*this, SM_CYHSCROLL));
    else
      TCustomForm::SetBounds(GetLeft(), GetTop(), GetWidth() - Metrique(*this, SM_CXVSCROLL),
                             GetHeight());
  }
  barre.SetPosition(0);
  barre.SetRange(0);
  barre.SetVisible(false);
  if (visible) Realign();
}

void TKzCustomForm::RetirerBordureStyle() {
  if (!(GetStyleElements() & seBorder)) return;
  SetStyleElements(GetStyleElements() & ~seBorder);
  // From here on WndProc scrolls for the wheel messages the base class leaves unhandled.
  FDefilementMolette = true;
  if (GetStyleElements() == 0 && HandleAllocated()) RecreateWnd();
}

uint8_t TKzCustomForm::AjusterAuMoniteur() {
  if (GetParent()) return 0;
  const bool ascenseurs = AutoriserAscenseurs();
  TRect avant = GetBoundsRect();
  // Before the first placement the form is not yet where it was asked to be, so the fit is worked
  // out from the requested position.
  if (!FPlacee && FPositionEstDemandee)
    avant = Bounds(FPositionDemandee.X, FPositionDemandee.Y, avant.Width(), avant.Height());
  TRect t = avant;
  // The monitor is that of the popup parent or parent dialog when it has a window, otherwise the
  // form's own.
  TCustomForm* reference = PopupParent ? PopupParent : GetFicheParenteDialogue();
  const TRect zone = reference && reference->HandleAllocated() && reference != this
                         ? ZoneDe(reference->GetBoundsRect())
                         : ZoneDe(GetBoundsRect());
  uint8_t resultat = 0;
  TControlScrollBar& horizontale = *GetHorzScrollBar();
  TControlScrollBar& verticale = *GetVertScrollBar();
  if (zone.Width() < t.Width()) {
    if (ascenseurs) {
      RetirerBordureStyle();
      // The bar would cover part of the client area, so the height grows by its thickness up to
      // the work area: 600 with a bar of 17 becomes 617.
      if (!horizontale.IsScrollBarVisible())
        t.Bottom = t.Top + std::min(zone.Height(), t.Height() + Metrique(*this, SM_CYHSCROLL));
      // Taken while the form still has its full width, so the content that no longer fits stays
      // within reach of the bar.
      horizontale.SetRange(GetClientWidth());
      horizontale.SetPosition(0);
      horizontale.SetVisible(true);
    }
    t = Bounds(zone.Left, t.Top, zone.Width(), t.Height());
    resultat = kAjusteDeplaceX | kAjusteLargeur;
  } else if (horizontale.IsScrollBarVisible() && GetClientWidth() >= horizontale.GetRange()) {
    RetirerAscenseur(sbHorizontal);
  }
  if (zone.Height() < t.Height()) {
    if (ascenseurs) {
      RetirerBordureStyle();
      if (!verticale.IsScrollBarVisible())
        t.Right = t.Left + std::min(zone.Width(), t.Width() + Metrique(*this, SM_CXVSCROLL));
      // As for the width: the range is the client height before the reduction.
      verticale.SetRange(GetClientHeight());
      verticale.SetPosition(0);
      verticale.SetVisible(true);
    }
    t = Bounds(t.Left, zone.Top, t.Width(), zone.Height());
    resultat |= kAjusteDeplaceY | kAjusteHauteur;
  } else if (verticale.IsScrollBarVisible() && GetClientHeight() >= verticale.GetRange()) {
    RetirerAscenseur(sbVertical);
  }
  // Centred forms are not pushed back here, since their place is settled by the centring. Others
  // slide by the overflow: a right edge at 2000 in an area ending at 1920 moves by -80.
  if (Position != poScreenCenter && Position != poMainFormCenter && Position != poOwnerFormCenter) {
    if (t.Right > zone.Right) {
      t = OffsetRect(t, zone.Right - t.Right, 0);
      resultat |= kAjusteDeplaceX;
    }
    if (t.Bottom > zone.Bottom) {
      t = OffsetRect(t, 0, zone.Bottom - t.Bottom);
      resultat |= kAjusteDeplaceY;
    }
  }
  if (t == avant) return resultat;
  // The corrected place is recorded as asked for, so a first placement that follows does not undo
  // it. For these two centrings that would override the centring, hence the exception.
  if (t.TopLeft() != avant.TopLeft() && Position != poScreenCenter &&
      Position != poMainFormCenter)
    DefinirRectangleAffichage(t);
  TCustomForm::SetBounds(t.Left, t.Top, t.Width(), t.Height());
  Realign();
  return resultat;
}

void TKzCustomForm::DemanderAjustement() {
  // Posted, so the fit runs after the current change of layout; without a window the request is
  // dropped.
  if (HandleAllocated()) PostMessage(GetHandle(), WM_REAJUSTER_MONITEUR, 0, 0);
}

// --- Caption, help and toast

void TKzCustomForm::SetShowCaptionFormat(TypePCaptionFormat AValeur) {
  FShowCaptionFormat = AValeur;
  Invalidate();
}

void TKzCustomForm::SetShowCaption(const String& AValeur) {
  FShowCaption = AValeur;
  Invalidate();
}

void TKzCustomForm::SetShowCaptionHAlign(TAlignment AValeur) {
  FShowCaptionHAlign = AValeur;
  Invalidate();
}

void TKzCustomForm::SetShowCaptionVAlign(TVerticalAlignment AValeur) {
  FShowCaptionVAlign = AValeur;
  Invalidate();
}

void TKzCustomForm::PaintWindow(HDC ADc) {
  TCustomForm::PaintWindow(ADc);
  // Drawn after the base class, so the frame and the caption lie over its painting.
  Peindre(*ADc);
}

void TKzCustomForm::Peindre(TCanvas& ACanvas) {
  if (FCadre && FSansBordure) {
    ACanvas.GetPen()->SetColor(GetCouleurTrait());
    ACanvas.GetPen()->SetStyle(psSolid);
    ACanvas.GetBrush()->SetColor(GetColor());
    ACanvas.GetBrush()->SetStyle(bsSolid);
    // The rectangle is filled as well as outlined, so it has to come before the caption.
    ACanvas.Rectangle(0, 0, GetWidth() - 2, GetHeight() - 2);
  }
  if (FShowCaption.empty()) {
    // Cleared so that no rectangle of an earlier caption remains.
    FRectLegende = {};
    return;
  }
  const TPadding& remplissage = GetPadding();
  const TRect client = GetClientRect();
  const TRect zone{client.Left + remplissage.Left, client.Top + remplissage.Top,
                   client.Right - remplissage.Right, client.Bottom - remplissage.Bottom};
  DessinerTexteSurFond(ACanvas, GetColor(), zone, FShowCaption, FShowCaptionHAlign,
                       FShowCaptionVAlign, FShowCaptionFormat, FRectLegende);
}

void TKzCustomForm::DefinirCleAide(const String& ACle, IKzFlatBoutonImage* ABouton) {
  FCleAide = ACle;
  // The key is kept even without a button, for callers that reach AfficherAide another way.
  if (!ABouton) return;
  ABouton->SetOnClick(TNotifyEvent(this, &TKzCustomForm::AfficherAide));
  ABouton->SetGlyphe(kGlypheAide, clNone);
}

void TKzCustomForm::AfficherAide(TObject*) {
  if (GetComponentState() & csDesigning) return;
  IPtr<IMonsieurFiche> service;
  // The help service is used when there is a key and a service registered; in the other cases the
  // event gets the click, if one is set.
  if (!FCleAide.empty() && TSingletonDictionnaireExtensions::TryGet<IMonsieurFiche>(service) &&
      service)
    service->AfficherFiche(FCleAide);
  else if (OnBoutonAideTitreClick)
    OnBoutonAideTitreClick(this);
}

void TKzCustomForm::AfficherToast(uint8_t AGenre, const String& ATexte, uint8_t APosition) {
  // Created at the first use and kept. If a service is missing nothing is shown, and the next call
  // tries again.
  if (!FToast)
    if (const IPtr<IInstanciateursServicesComposants> services = InstanciateursServicesComposants())
      if (const IPtr<IInstanciateurToast> instanciateur = services->GetInstanciateurToast())
        FToast = instanciateur->Creer(this);
  if (FToast) FToast->Afficher(AGenre, ATexte, APosition);
}

void TKzCustomForm::AfficherToastTemporaire(uint8_t AGenre, const String& ATexte,
                                            uint8_t APosition, uint32_t ADuree) {
  AfficherToast(AGenre, ATexte, APosition);
  // With no toast there is nothing to expire. The expiry comes back as WM_TIMER with kTimerToast
  // and ends in VerifierToast.
  if (FToast) FExpirationToast.Demarrer(ADuree);
}

void TKzCustomForm::VerifierToast() {
  if (!FToast || !FToast->GetVisible()) return;
  // Hidden but not released, so the next AfficherToast uses the same one.
  FToast->Masquer();
  FExpirationToast.Arreter();
}

void TKzCustomForm::AfficherNotice(StringView ATexte) {
  // The panel is made once, with this form as owner and parent, and MasquerNotice just hides it
  // for reuse.
  if (!FNotice) {
    FNotice = CreerComposant<TPanel>(this);
    FNotice->BevelOuter = bvNone;
    FNotice->SetParentColor(true);
    FNotice->SetParent(this);
  }
  FNotice->SetCaption(ATexte);
  // Laid over the client area as it is now, and following its size.
  const TRect client = GetClientRect();
  FNotice->SetAnchors(akLeft | akTop | akRight | akBottom);
  FNotice->SetBounds(client.Left, client.Top, client.Width(), client.Height());
  FNotice->Show();
  FNotice->BringToFront();
}

void TKzCustomForm::MasquerNotice() {
  if (FNotice) FNotice->SetVisible(false);
}

bool TKzCustomForm::NoticeAffichee() const { return FNotice && FNotice->GetVisible(); }

void TKzCustomForm::DeplacerAvecSouris(uint16_t ABouton) {
  if (ABouton != VK_LBUTTON) return;
  // The clicked control may hold the mouse capture; it is released so that the system's move loop
  // can take the mouse over.
  ReleaseCapture();
  SendMessage(GetHandle(), WM_SYSCOMMAND, SC_DRAGMOVE, 0);
}

void TKzCustomForm::AfficherAnime(uint32_t AFlags) {
  if (GetVisible()) return;
  // The animation makes the window visible by itself, in 200 ms; Show then brings the form's own
  // state into line.
  AnimateWindow(GetHandle(), 200, AFlags);
  Show();
  Repaint();
}

void TKzCustomForm::MasquerAnime(uint32_t AFlags) {
  if (!GetVisible()) return;
  AnimateWindow(GetHandle(), 200, AFlags | AW_HIDE);
  Hide();
}

// --- Timers and messages

void TKzCustomForm::SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) {
  // The size is read before the base class changes it, so the resize helper can tell what changed.
  // Calls made straight to TCustomForm::SetBounds do not pass here.
  const TSize avant{GetWidth(), GetHeight()};
  TCustomForm::SetBounds(ALeft, ATop, AWidth, AHeight);
  FPostResize.ApresRedimensionnement(avant);
}

void TKzCustomForm::DoPostResize() {
  if (OnPostResize) OnPostResize(this);
  // The caption is aligned within the client area, so a new size moves it.
  if (!FShowCaption.empty()) Invalidate();
}

void TKzCustomForm::WndProc(TMessage& AMessage) {
  switch (AMessage.Msg) {
    case CM_VISIBLECHANGED:
      if (AMessage.WParam) {
        // The order matters: the place is recorded before the window appears and applied after it,
        // and the second fit checks the bounds that result.
        AvantAffichage();
        TCustomForm::WndProc(AMessage);
        ApresAffichage();
        FPostResize.ApresVisibilite(AMessage);
        AjusterAuMoniteur();
      } else {
        TCustomForm::WndProc(AMessage);
        if (OnHide) OnHide(this);
      }
      return;
    case WM_TIMER:
      // The resize helper sees the timer first; a message it does not claim is then tested for the
      // toast.
      if (FPostResize.TraiterTimer(AMessage)) return;
      if (AMessage.WParam == kTimerToast) return VerifierToast();
      break;
    case WM_HSCROLL:
    case WM_VSCROLL:
      // Runs before the base class, which then scrolls to the position the event may have changed.
      AppelerEvenementDefilement(this, AMessage, OnHScroll, OnVScroll);
      break;
    case WM_KEYDOWN:
      // Escape closes a standalone form through the same command as its close button; an embedded
      // form leaves the key to the base class.
      if (AMessage.WParam == VK_ESCAPE && !GetParent()) {
        SendMessage(GetHandle(), WM_SYSCOMMAND, SC_CLOSE, 0);
        return;
      }
      break;
    case WM_MOUSEWHEEL:
      TCustomForm::WndProc(AMessage);
      if (!AMessage.Result && FDefilementMolette && GetVertScrollBar()->IsScrollBarVisible()) {
        TControlScrollBar& barre = *GetVertScrollBar();
        // The direction of the wheel counts, not its amount: a turn upwards takes 120 off the
        // position, so 300 becomes 180.
        barre.SetPosition(barre.GetPosition() -
                          (GET_WHEEL_DELTA_WPARAM(AMessage.WParam) > 0 ? 120 : -120));
        AMessage.Result = 1;
      }
      return;
    case WM_GARDER_ZONE_TRAVAIL:
      GarderDansZoneTravail();
      return;
    case WM_REAJUSTER_MONITEUR: {
      TControlScrollBar& verticale = *GetVertScrollBar();
      // A range that no longer matches the client height is out of date, so the bar is removed and
      // the fit below starts again without it.
      if (verticale.IsScrollBarVisible() && verticale.GetRange() != GetClientHeight())
        RetirerAscenseur(sbVertical);
      AjusterAuMoniteur();
      return;
    }
    default:
      break;
  }
  TCustomForm::WndProc(AMessage);
}
