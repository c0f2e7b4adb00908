/*
 * Displays an HTML document in a scrolling control whose child surface is as tall as the content
 * and slides under the view. SetHtml leads through PreparerDocument and Recharger to
 * MettreAJourAffichage, which measures the document, places the bar and the surface, and ends with
 * DessinerSurcouches. The surface's buffer holds the document alone; selection, debug borders and
 * link underlines go over it on the screen. Timers put off layouts after resizing, zooming or
 * appending and come back through WndProc to TraiterTimer. FDessinDetache suspends painting during
 * a layout, and FMiseEnPageFaite tells whether one is complete.
 */
#include "CommunProduits/Affichage/Widgets/VisionneuseHtml.h"

#include <algorithm>
#include <cmath>

#include "CommunProduits/Affichage/Controles/UtilitairesAffichage.h"
#include "CommunProduits/Affichage/Dessin/EchelleDPI.h"
#include "CommunProduits/Affichage/Dessin/JeuxCouleurs.h"
#include "CommunProduits/Affichage/Dessin/Marques.h"
#include "CommunProduits/Affichage/Dessin/Textes.h"
#include "CommunProduits/Affichage/Plateforme/Curseurs.h"
#include "CommunProduits/Affichage/Plateforme/Entrees.h"
#include "CommunProduits/Affichage/Plateforme/Metriques.h"
#include "CommunProduits/Affichage/Plateforme/PressePapiers.h"
#include "CommunProduits/Affichage/Widgets/EtatSouris.h"
#include "CommunProduits/Affichage/Widgets/ZoneVisionneuse.h"
#include "CommunProduits/Base/Format.h"
#include "CommunProduits/Objets/Options/OptionsLibrairies.h"

namespace {

// Serves both as the height offered to the document for measuring and as the cap on the surface's
// height.
constexpr int32_t kHauteurMaxContenu = 65535;
constexpr uint32_t kDelaiRedimensionnement = 50;
constexpr uint32_t kDelaiZoom = 500;
constexpr uint32_t kDelaiAjout = 50;
constexpr uint32_t kDelaiDefilement = 500;
constexpr int32_t kTailleEtiquette = 48;
constexpr int32_t kTaillePetiteEtiquette = 12;
// Pixels scrolled by one press of the up or down arrow.
constexpr int32_t kPasFleche = 10;
constexpr TColor kContourEtiquette = 0x444444;

}  // namespace

TKzCustomHTMLViewer::TKzCustomHTMLViewer(TCleComposant ACle, TComponent* AOwner)
    : TImplemente(ACle, AOwner) {
  // The base's automatic scrolling stays off: MettreAJourAffichage sets the bar's range and
  // visibility itself, and MoletteSouris handles the wheel.
  TScrollingWinControl::SetAutoScroll(false);
  UseWheelForScrolling = false;
  CreerComposantDans(FSurface, this, *this);
  FSurface->SetParent(this);
  FSurface->OnHintZone = [this](TObject* ASender, int32_t AX, int32_t AY, String& AHint) {
    HintSurface(ASender, AX, AY, AHint);
  };
  GetVertScrollBar()->Tracking = true;
  GetHorzScrollBar()->SetVisible(false);
  SetShowHint(true);
  FSkin.SetOnInitialiseSkinData(TEventInitSkinData(this, &TKzCustomHTMLViewer::SkinInitialise));
  InitialiserPoliceDefaut(PoliceA96(*this));
  FSurface->OnCustomDraw = [this](TKzDrawingZone* ASender, TCanvas& ACanvas,
                                  TDrawContexts AContextes) {
    DessinerSurface(ASender, ACanvas, AContextes);
  };
  // The ids must stay consecutive and start at 1, since the timer of id n is reached as
  // FMinuteries[n - 1] throughout. An id added outside these bounds would be neither created here
  // nor dispatched by WndProc.
  for (UINT_PTR id = kTimerRedimensionnement; id <= kTimerDefilement; ++id)
    FMinuteries.push_back(std::make_unique<TMinuterieFenetre>(*this, id));
  ControlStyle =
      (ControlStyle & ~csAcceptsControls) | csCaptureMouse | csClickEvents | csDoubleClicks;
  SetParentBackground(false);
  SetParentColor(true);
  EffacerSelection();
  CreerMenu();
}

TKzCustomHTMLViewer::~TKzCustomHTMLViewer() = default;

void TKzCustomHTMLViewer::AvantDestruction() {
  // The reference is dropped before the window is destroyed, so whatever runs during that
  // destruction finds no debugger any more.
  if (FDebogueur) {
    TCustomForm* fenetre = FDebogueur->GetFiche();
    FDebogueur = nullptr;
    if (fenetre) Detruire(fenetre);
  }
  // Stopped ahead of the base's teardown, so that no tick reaches TraiterTimer during it.
  for (const auto& minuterie : FMinuteries) minuterie->Arreter();
  FEditeurActif = nullptr;
  FNoeudEdite = nullptr;
  TImplemente::AvantDestruction();
}

TKzDrawingZone& TKzCustomHTMLViewer::Surface() { return *FSurface; }

int32_t TKzCustomHTMLViewer::Dpi() { return PpiFiche(*this); }

int32_t TKzCustomHTMLViewer::LargeurBarre() const {
  return GetSystemMetricsForDpi(SM_CXVSCROLL, PpiBarres());
}

int32_t TKzCustomHTMLViewer::GetPositionDefilement() { return GetVertScrollBar()->GetPosition(); }

void TKzCustomHTMLViewer::SetPositionDefilement(int32_t APosition) {
  GetVertScrollBar()->SetPosition(APosition);
}

void TKzCustomHTMLViewer::SkinInitialise(TKzSkinData* ASkinData) {
  if (ASkinData) FDocument.Reglages().JeuCouleur = ASkinData->JeuCouleurs;
}

void TKzCustomHTMLViewer::SetParent(TWinControl* AParent) {
  TImplemente::SetParent(AParent);
  // The skin waits for a parent; taking the control out of its parent initialises nothing.
  if (AParent) FSkin.InitSiNecessaire();
}

void TKzCustomHTMLViewer::Loaded() {
  TImplemente::Loaded();
  PreparerDocument();
}

void TKzCustomHTMLViewer::SetHtml(StringView AHtml) {
  // The running edit and the remembered nodes refer to the old document, so both are let go before
  // its text is replaced.
  TerminerEdition();
  OublierNoeuds();
  FDocument.SetHTMLString(AHtml);
  PreparerDocument();
}

bool TKzCustomHTMLViewer::AjouterHtml(StringView AHtml) {
  const bool resultat = FDocument.AppendDocument(AHtml);
  // The layout is left to the timer, so several appends in quick succession can share one; it then
  // scrolls to the end.
  if (resultat) FMinuteries[kTimerAjout - 1]->Demarrer(kDelaiAjout);
  return resultat;
}

bool TKzCustomHTMLViewer::PreparerDocument() {
  SetPositionDefilement(0);
  // Handed over before the preparation, so the handler is in place while the document is being
  // prepared.
  FDocument.OnDecodeClass = OnDecodeClass;
  const bool resultat = FDocument.PrepareDocument();
  Recharger();
  TCanvas& canvas = *FSurface->GetCanvasDessin();
  canvas.GetFont()->SetSize(FDocument.GetFontSize());
  // A scroll step is one text line, measured with the document's font size once Recharger has
  // given it the default font.
  GetVertScrollBar()->Increment = canvas.TextHeight(u"0");
  if (OnDocumentLoaded) OnDocumentLoaded(this);
  return resultat;
}

void TKzCustomHTMLViewer::Recharger() {
  if (FDebogueur) AfficherDebogueur(false);
  // The nodes under the mouse are forgotten, so that no hover state outlives the reload.
  FNoeudSouris = FNoeudSurvol = FNoeudSortie = nullptr;
  FEffetNoeud = 0;
  // Colours and font reach the surface and the document before the layout, which measures with
  // them; the 0 below returns the view to the top.
  FSurface->SetColor(GetColor());
  FSurface->GetFont()->SetColor(GetFont()->GetColor());
  FDocument.SetColorFont(GetFont()->GetColor());
  FDocument.SetColorBack(GetColor());
  FDocument.SetDefaultFont(GetFont()->GetName(), GetFont()->GetSize(), GetFont()->GetStyle());
  MettreAJourAffichage(0);
}

// Measuring and painting share every option but doCalcSize; an option set for one only would make
// the painted text differ from the measured one.
THtmlDocument::TypeDrawOptions TKzCustomHTMLViewer::OptionsDessin(bool ATailleSeule) const {
  TDoc::TypeDrawOptions options = TDoc::Option(TDoc::doViewerMode);
  if (ATailleSeule) options |= TDoc::Option(TDoc::doCalcSize);
  if (!HTMLFontSize) options |= TDoc::Option(TDoc::doForceFontSize);
  if (CompactMode) options |= TDoc::Option(TDoc::doCompactMode);
  return options;
}

// Measures the content for a given width without moving the surface or the bar. The bar's width is
// always taken off: 400 with a bar of 17 measures at 383. ARappel sees the document after the
// measure and before the repaint is asked for.
void TKzCustomHTMLViewer::CalculerRectContenu(TRect& ARect, int32_t AWidth,
                                              const std::function<void(THtmlDocument&)>& ARappel,
                                              bool ARepeindre) {
  ARect = {0, 0, AWidth - LargeurBarre(), kHauteurMaxContenu};
  TDoc::TypeDrawErrors erreurs = 0;
  ARect = FDocument.Draw(*FSurface->GetCanvasDessin(), ARect, OptionsDessin(true), erreurs);
  if (ARappel) ARappel(FDocument);
  if (ARepeindre)
    Invalidate();
  else
    FSurface->InvaliderTampon();
}

// Only stored: the next layout applies them, and 0 or less means no limit.
void TKzCustomHTMLViewer::FixerTailleMax(int32_t AWidth, int32_t AMaxHeight) {
  FLargeurForcee = AWidth;
  FHauteurMax = AMaxHeight;
}

void TKzCustomHTMLViewer::SetEditable(bool AValeur) {
  TerminerEdition();
  FEditable = AValeur;
}

// Laid out once per input change, never per painting; the width leaves room for the bar even
// when it does not show.
void TKzCustomHTMLViewer::MettreAJourAffichage(uint8_t AScroll) {
  EffacerSelection();
  // This layout does the work a pending resize timer was waiting to do.
  FMinuteries[kTimerRedimensionnement - 1]->Arreter();
  TerminerEdition();
  // While false, a size change passing through SetBounds does not arm the resize timer, so a
  // layout cannot call for another one.
  FMiseEnPageFaite = false;
  int32_t largeur = GetWidth();
  int32_t hauteur = GetClientHeight();
  TControlScrollBar& barre = *GetVertScrollBar();
  if (FDocument.DocumentReady()) {
    Cursor = crHourGlass;
    // Without RemoveScroll the bar's width is reserved: a forced width of 300 with a bar of 17
    // lays out at 283.
    const int32_t s = RemoveScroll ? 0 : LargeurBarre();
    TDoc::TypeDrawErrors erreurs = 0;
    const TRect utilise = FDocument.Draw(
        *FSurface->GetCanvasDessin(),
        {0, 0, (FLargeurForcee > 0 ? FLargeurForcee : largeur) - s, kHauteurMaxContenu},
        OptionsDessin(true), erreurs);
    // Painting is held back until the surface has its final bounds and colour.
    FDessinDetache = true;
    // A maximum makes the viewer fit its content: with 400, a content of 250 gives 250 and one of
    // 900 gives 400. A forced width likewise shrinks or grows to the width really used.
    if (FHauteurMax > 0) hauteur = std::min(FHauteurMax, utilise.Bottom);
    if (FLargeurForcee > 0) largeur = utilise.Right + s;
    const int32_t contenu = std::min(kHauteurMaxContenu, utilise.Bottom);
    if (AutoScroll && !RemoveScroll && hauteur < contenu) {
      // The range comes before the position, which is bounded by it. AScroll 0 goes to the top, 1
      // to the end, and another value keeps the place.
      barre.SetRange(contenu);
      barre.SetVisible(true);
      if (AScroll == 0) barre.SetPosition(0);
      if (AScroll == 1) barre.SetPosition(contenu);
      // The whole content is one tall surface shifted up: at position 300 its top is -300.
      FSurface->SetBounds(0, -barre.GetPosition(), largeur - s, contenu);
    } else {
      barre.SetPosition(0);
      barre.SetRange(0);
      barre.SetVisible(false);
      FSurface->SetBounds(0, 0, std::max(0, largeur - s), hauteur);
    }
    if (FDocument.GetColorBack() == clNone)
      SetParentColor(true);
    else
      SetColor(FDocument.GetColorBack());
    // Painting is allowed again before the buffer is declared stale, so that the next paint really
    // fills it.
    FDessinDetache = false;
    FSurface->InvaliderTampon();
    Cursor = crDefault;
  } else {
    SetParentColor(true);
    if (FHauteurMax > 0) hauteur = std::min(hauteur, FHauteurMax);
    FSurface->SetBounds(0, 0, GetWidth(), hauteur);
    barre.SetPosition(0);
    barre.SetRange(0);
    barre.SetVisible(false);
  }
  // Only the dimensions the alignment leaves free are fitted. The base's SetBounds is called
  // directly, past the override that would end the edit and arm the resize timer.
  switch (GetAlign()) {
    case alNone:
      TImplemente::SetBounds(GetLeft(), GetTop(), largeur, hauteur);
      break;
    case alTop:
    case alBottom:
      TImplemente::SetBounds(GetLeft(), GetTop(), GetWidth(), hauteur);
      break;
    case alLeft:
    case alRight:
      TImplemente::SetBounds(GetLeft(), GetTop(), largeur, GetHeight());
      break;
    default:
      break;
  }
  FSurcouche.SetSize(FSurface->GetWidth(), FSurface->GetHeight());
  FMiseEnPageFaite = true;
  DessinerSurcouches();
}

void TKzCustomHTMLViewer::DessinerSurface(TKzDrawingZone* /*ASender*/, TCanvas& ACanvas,
                                          TDrawContexts /*AContextes*/) {
  if (FDessinDetache) return;
  // Read again at each painting: CM_ENABLEDCHANGED merely invalidates the buffer and relies on
  // this line for the new state.
  FDocument.Reglages().VCLEnabled = GetEnabled();
  TDoc::TypeDrawErrors erreurs = 0;
  FDocument.Draw(ACanvas, FSurface->GetClientRect(), OptionsDessin(false), erreurs);
}

// Consecutive runs of one top make one band, grown by a pixel, blended in the selection colour.
void TKzCustomHTMLViewer::DessinerBandes(TCanvas& ACanvas) {
  constexpr uint8_t kOpaciteSelection = 48;
  TRect bande;
  bool enCours = false;
  for (const TRectTextInfo& run : FRunsSelectionnes) {
    // Only the right edge is extended, so the runs must come left to right. Runs from 10 to 40 and
    // 40 to 90 on one top make a band from 10 to 90, filled from 9 to 91.
    if (enCours && run.FTxtRect.Top == bande.Top) {
      bande.Right = run.FTxtRect.Right;
      continue;
    }
    if (enCours)
      RemplirTranslucide(ACanvas, kOpaciteSelection,
                         TRect{bande.Left - 1, bande.Top - 1, bande.Right + 1, bande.Bottom + 1},
                         clNone, GetCouleurSelection());
    bande = run.FTxtRect;
    enCours = true;
  }
  // The last band has no following run to close it, so it is drawn here.
  if (enCours)
    RemplirTranslucide(ACanvas, kOpaciteSelection,
                       TRect{bande.Left - 1, bande.Top - 1, bande.Right + 1, bande.Bottom + 1},
                       clNone, GetCouleurSelection());
}

void TKzCustomHTMLViewer::DessinerSurcouches() {
  if (!GetParent()) return;
  FMinuteries[kTimerSurvol - 1]->Arreter();
  // The screen's canvas, not the buffer: the buffer keeps the bare document, so each call starts
  // again from it and old overlays vanish.
  TCanvas& ecran = *FSurface->GetCanvas();
  if (!FDocument.Statistiques().Loaded && !FDocument.DocumentReady()) {
    ecran.GetBrush()->SetStyle(bsSolid);
    ecran.GetBrush()->SetColor(GetColor());
    ecran.FillRect(FSurface->GetClientRect());
  } else if (!FEditeurActif) {
    // With a selection the picture is composed off screen and shown in one draw, which avoids
    // flicker; without one the buffer is copied straight.
    if (FRunsSelectionnes.empty()) {
      FSurface->CopierTampon();
    } else {
      FSurcouche.SetSize(FSurface->GetWidth(), FSurface->GetHeight());
      FSurcouche.GetCanvas()->Draw(0, 0, FSurface->GetTampon());
      DessinerBandes(*FSurcouche.GetCanvas());
      ecran.Draw(0, 0, &FSurcouche);
    }
    bool blocs = false;
    bool inlines = false;
    if (ContoursDebogage(blocs, inlines)) FDocument.ShowDebugBorders(ecran, blocs, inlines);
    THtmlInLine* lien = FLienSurvole ? GetAHrefParent(FLienSurvole) : nullptr;
    if (lien && lien->UrlType() == utRollOver) {
      const int32_t epaisseur = ValeurSelonDPI(1, Dpi());
      ecran.GetPen()->SetWidth(epaisseur);
      ecran.GetPen()->SetColor(lien->GetColorFont());
      for (const auto& enfant : lien->GetChildNodes())
        for (const TRect& r : enfant->Rects()) {
          // The line lies just inside the bottom edge of each rectangle, its thickness following
          // the dpi.
          ecran.MoveTo(r.Left, r.Bottom - epaisseur);
          ecran.LineTo(r.Right, r.Bottom - epaisseur);
        }
      // Keeps ticking while the cursor is inside, so TraiterTimer can notice when it leaves.
      FMinuteries[kTimerSurvol - 1]->Demarrer(200);
    } else if (FNoeudSurvol) {
      TPoint curseur;
      GetCursorPos(&curseur);
      // The hover event is raised only if the cursor is still over the client area.
      if (PtInRect(GetClientRect(), ScreenToClient(curseur)))
        DeclencherEvenementNoeud(0, FNoeudSurvol, gnSurvol);
    }
  }
  // An exception from the handler is swallowed, so it cannot break off the layout or timer that
  // asked for the drawing.
  if (OnAfterDraw) try {
      OnAfterDraw(this);
    } catch (...) {
    }
}

void TKzCustomHTMLViewer::SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) {
  const bool taille = AWidth != GetWidth() || AHeight != GetHeight();
  TImplemente::SetBounds(ALeft, ATop, AWidth, AHeight);
  // A mere move needs no new layout and does not interrupt an edit.
  if (!taille) return;
  TerminerEdition();
  if (FMiseEnPageFaite) FMinuteries[kTimerRedimensionnement - 1]->Demarrer(kDelaiRedimensionnement);
}

void TKzCustomHTMLViewer::NotifierDefilement() {
  // Each scroll stops and restarts the wait, so OnPostScroll comes once, 500 ms after the last
  // one.
  FMinuteries[kTimerDefilement - 1]->Arreter();
  if (OnPostScroll) FMinuteries[kTimerDefilement - 1]->Demarrer(kDelaiDefilement);
}

// True when the wheel was used here; false lets WndProc pass the message on to the base. A focused
// editor keeps the wheel for itself.
bool TKzCustomHTMLViewer::MoletteSouris(TShiftState AShift, int32_t AWheelDelta) {
  if (FEditeurActif && FEditeurActif->Focused()) return false;
  TControlScrollBar& barre = *GetVertScrollBar();
  float zoom = FDocument.GetZoomFactor();
  if ((AShift & ssCtrl) && (OptionsLibrairies().debug || (AutoScroll && !RemoveScroll))) {
    TCanvas& ecran = *FSurface->GetCanvas();
    InitialiserPoliceDefaut(ecran.GetFont());
    Repaint();
    // Doubling and halving up to 1, steps of one above: 0.25, 0.5, 1, 2, 3. Going down subtracts
    // only from factors above 1, so the zoom never reaches 0 by subtraction.
    if (zoom <= 1)
      zoom = AWheelDelta <= 0 ? zoom * 0.5f : zoom * 2;
    else
      zoom = AWheelDelta <= 0 ? zoom - 1 : zoom + 1;
    FDocument.SetZoomFactor(zoom);
    // Whole factors show without decimals: "X 2", but "X 0.50".
    FEtiquetteZoom = zoom != std::floor(zoom) ? Format(u"X %.2f", {static_cast<double>(zoom)})
                                              : Format(u"X %d", {static_cast<int32_t>(zoom)});
    ecran.GetFont()->SetSize(kTailleEtiquette);
    TSize taille = ecran.TextExtent(FEtiquetteZoom);
    // A label that does not fit the viewer is measured again in the small size.
    if (taille.cx > GetWidth() || taille.cy > GetHeight()) {
      ecran.GetFont()->SetSize(kTaillePetiteEtiquette);
      taille = ecran.TextExtent(FEtiquetteZoom);
    }
    const int32_t x = (GetWidth() - taille.cx) / 2;
    // The surface's canvas scrolls with the content, so the bar's position is added to centre the
    // label in the visible part.
    const int32_t y =
        (GetHeight() - taille.cy) / 2 + (barre.IsScrollBarVisible() ? barre.GetPosition() : 0);
    TexteAvecContour(ecran, x, y, FEtiquetteZoom, clWhite, kContourEtiquette);
    ecran.GetFont()->SetSize(ValeurSelonDPI(8, Dpi()));
    // The factor is already set, but the new layout waits for this timer, so the wheel can go on
    // turning with only the label redrawn.
    FMinuteries[kTimerZoom - 1]->Demarrer(kDelaiZoom);
    return true;
  }
  if (!barre.IsScrollBarVisible()) return false;
  // An increment of 16 at zoom 1.5 with a spacing of 2 moves 24 + 2 = 26 pixels.
  const int32_t pas =
      static_cast<int32_t>(std::trunc(barre.Increment * zoom)) + FDocument.GetLineSpacingPx();
  barre.SetPosition(barre.GetPosition() + (AWheelDelta <= 0 ? pas : -pas));
  NotifierDefilement();
  return true;
}

void TKzCustomHTMLViewer::ToucheEnfoncee(uint16_t AKey) {
  TControlScrollBar& barre = *GetVertScrollBar();
  if (AKey == VK_ESCAPE) {
    TerminerEdition();
  } else if (barre.IsScrollBarVisible()) {
    switch (AKey) {
      case VK_PRIOR:
        barre.SetPosition(barre.GetPosition() - GetClientHeight());
        break;
      case VK_NEXT:
        barre.SetPosition(barre.GetPosition() + GetClientHeight());
        break;
      case VK_END:
        barre.SetPosition(barre.GetRange());
        break;
      case VK_HOME:
        barre.SetPosition(0);
        break;
      default:
        break;
    }
  }
  // GetKeyState is negative while the key is down, so this leaves unless Ctrl is held. The letters
  // below are virtual key codes, the same with or without Shift.
  if (GetKeyState(VK_CONTROL) >= 0) return;
  if (AKey == u'0' || AKey == VK_NUMPAD0) {
    FDocument.SetZoomFactor(1);
    // Lays out at once, unlike the wheel's zoom, which waits for its timer.
    Recharger();
  } else if (AKey == u'A') {
    SelectionnerTout();
  } else if (AKey == u'C') {
    Clipboard()->SetAsText(TexteSelectionne());
  }
}

// A window timer repeats until stopped, so the one-shot cases stop theirs before working, and a
// handler that pumps messages does not meet the same tick again. The editor and hover timers go on
// ticking because they poll.
void TKzCustomHTMLViewer::TraiterTimer(UINT_PTR AId) {
  TMinuterieFenetre& minuterie = *FMinuteries[AId - 1];
  switch (AId) {
    case kTimerRedimensionnement:
      minuterie.Arreter();
      MettreAJourAffichage(0);
      break;
    case kTimerEditeur:
      if (!FEditeurActif)
        minuterie.Arreter();
      else if (!FEditeurActif->Focused())
        TerminerEdition();
      break;
    case kTimerZoom:
      minuterie.Arreter();
      if (FMiseEnPageFaite)
        Recharger();
      else
        Repaint();
      if (OnPostZoom) OnPostZoom(this);
      DessinerSurcouches();
      break;
    case kTimerAjout:
      minuterie.Arreter();
      // 1 scrolls to the end, where the appended content is.
      MettreAJourAffichage(1);
      break;
    case kTimerSurvol: {
      TPoint curseur;
      GetCursorPos(&curseur);
      // Nothing to do while the cursor is inside; once it is out, the hover state is dropped and
      // the node left gets its exit event.
      if (PtInRect(TRect{0, 0, GetWidth(), GetHeight()}, ScreenToClient(curseur))) break;
      FNoeudSouris = FNoeudSurvol = nullptr;
      FEffetNoeud = 0;
      if (FNoeudSortie) {
        DeclencherEvenementNoeud(0, FNoeudSortie, gnSortie);
        FNoeudSortie = nullptr;
      }
      if (FLienSurvole)
        OublierLienSurvole();
      else if (FSaisieSurvolee)
        OublierSaisieSurvolee();
      else
        DessinerSurcouches();
      break;
    }
    case kTimerDefilement:
      minuterie.Arreter();
      if (OnPostScroll) OnPostScroll(this);
      break;
    default:
      break;
  }
}

// The first switch runs before the base and may consume the message; the second runs after it,
// when the base has already updated the position, visibility, colour or font that is read there.
void TKzCustomHTMLViewer::WndProc(TMessage& AMessage) {
  switch (AMessage.Msg) {
    case WM_ERASEBKGND: {
      // The surface may be narrower than the viewer (its width fitted to the content): the rest
      // shows the viewer's colour, never what the window's surface held before.
      HDC dc = EnHdc(AMessage.WParam);
      dc->GetBrush()->SetStyle(bsSolid);
      dc->GetBrush()->SetColor(GetColor());
      dc->FillRect(GetClientRect());
      AMessage.Result = 1;
      return;
    }
    case WM_TIMER:
      if (AMessage.WParam >= kTimerRedimensionnement && AMessage.WParam <= kTimerDefilement)
        return TraiterTimer(AMessage.WParam);
      break;
    case WM_KEYDOWN:
      // Every key is consumed, also those that mean nothing here.
      ToucheEnfoncee(static_cast<uint16_t>(AMessage.WParam));
      AMessage.WParam = 0;
      return;
    case WM_MOUSEWHEEL: {
      if (MoletteSouris(EtatDepuisMK(AMessage.WParam), GET_WHEEL_DELTA_WPARAM(AMessage.WParam))) {
        AMessage.Result = 1;
        return;
      }
      // A wheel turn not used here goes on to the base.
      break;
    }
    case WM_CONTEXTMENU:
      if (PopupMenu)
        PreparerMenuContextuel({GET_X_LPARAM(AMessage.LParam), GET_Y_LPARAM(AMessage.LParam)});
      break;
    case CM_WANTSPECIALKEY:
      // The arrows are claimed here, before they could serve to move between controls; a result of
      // 1 says the key is wanted. The scrolling is done on the spot, since ToucheEnfoncee has no
      // case for them.
      if (GetVertScrollBar()->IsScrollBarVisible() &&
          (AMessage.WParam == VK_UP || AMessage.WParam == VK_DOWN)) {
        TControlScrollBar& barre = *GetVertScrollBar();
        barre.SetPosition(barre.GetPosition() +
                          (AMessage.WParam == VK_UP ? -kPasFleche : kPasFleche));
        AMessage.Result = 1;
        return;
      }
      break;
    default:
      break;
  }
  TImplemente::WndProc(AMessage);
  switch (AMessage.Msg) {
    case WM_VSCROLL:
      NotifierDefilement();
      break;
    case CM_VISIBLECHANGED:
      // A viewer being shown is laid out afresh, from the top; hiding needs nothing.
      if (AMessage.WParam) MettreAJourAffichage(0);
      break;
    case CM_ENABLEDCHANGED:
      // The cached picture shows the former state; the next painting passes the new one to the
      // document.
      FSurface->InvaliderTampon();
      break;
    case CM_COLORCHANGED:
      FSurface->SetColor(GetColor());
      FDocument.SetColorBack(GetColor());
      break;
    case CM_FONTCHANGED:
      FDocument.SetColorFont(GetFont()->GetColor());
      FDocument.SetDefaultFont(GetFont()->GetName(), GetFont()->GetSize(), GetFont()->GetStyle());
      FSurface->SetFont(*GetFont());
      break;
    case CM_MOUSELEAVE:
      Cursor = crDefault;
      OublierLienSurvole();
      break;
    default:
      break;
  }
}
