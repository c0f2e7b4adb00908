/*
 * Colours the band of a main screen and carries the tool bar's colour into the window frame.
 * AppliquerCouleurBarreOutils gives the bar, panels, titles and buttons one colour; from then on
 * the bar's own colour is the reference that AppliquerFaceBouton and the frame strips read.
 * Activation and frame messages come in through TraiterMessageNonClient, which updates the bar's
 * text colour and repaints the strips. The two control classes look after themselves: the panel
 * turns a press into a window move, the button paints its own pill.
 */
#include "CommunProduits/Affichage/Widgets/AspectEcranPrincipal.h"

#include "CommunProduits/Affichage/Dessin/EchelleDPI.h"
#include "CommunProduits/Affichage/Dessin/FormesLissees.h"
#include "CommunProduits/Affichage/Dessin/Textes.h"
#include "CommunProduits/Affichage/Plateforme/Entrees.h"
#include "CommunProduits/Affichage/Plateforme/Peinture.h"

namespace {

constexpr TColor kTexteActif = 0xFFFFFF;
constexpr TColor kTexteInactif = 0xC5C5C5;
constexpr int32_t kArcPilule = 14;

}  // namespace

TBorderPanel::TBorderPanel(TCleComposant ACle, TComponent* AOwner, TCustomForm* AFiche)
    : TKzSkinPanel(ACle, AOwner), FFiche(AFiche) {
  SetHeight(24);
  SetAlign(alTop);
  SetParent(AFiche);
}

void TBorderPanel::WndProc(TMessage& AMessage) {
  switch (AMessage.Msg) {
    case WM_LBUTTONDOWN:
      // The mouse capture has to be given up first, so that the system's move loop can take the
      // mouse over. The press does not reach the base class.
      ReleaseCapture();
      if (FFiche) FFiche->Perform(WM_SYSCOMMAND, SC_DRAGMOVE, 0);
      return;
    case WM_RBUTTONDOWN:
    // Swallowed, so the base class does not see these presses either.
    case WM_MBUTTONDOWN:
      return;
    default:
      TKzSkinPanel::WndProc(AMessage);
  }
}

TBoutonSansImageEcranPrincipaux::TBoutonSansImageEcranPrincipaux(
    TCleComposant ACle, TComponent* AOwner, StringView ACaption, TColor ACouleurFace,
    TColor ACouleurTexteSurligne, TColor ACouleurTexte)
    : TKzFlatBoutonImage(ACle, AOwner),
      FCouleurTexteSurligne(ACouleurTexteSurligne),
      FCouleurTexte(ACouleurTexte),
      FTexte(ACaption) {
  SetFaceColor(ACouleurFace);
  SetTabStop(false);
  SetDrawButtonFace(true);
  SetFaceStyle(fsRounded);
  SetCaptionLayout(ftlRight);
  SetCaptionLineCount(1);
}

// The caption waits in FTexte until there is a parent, since the window handle needs one. A null
// parent, as on removal, stops after the base call.
void TBoutonSansImageEcranPrincipaux::SetParent(TWinControl* AParent) {
  TKzFlatBoutonImage::SetParent(AParent);
  if (!AParent) return;
  TFont& police = *GetFont();
  police.SetStyle(fsBold);
  police.SetSize(9);
  police.SetName(u"Tahoma");
  HandleNeeded();
  SetCaption(FTexte);
  // Switching autosize on then off fits the button to its caption once, then leaves the height
  // free to be set: 20 in a parent 24 high.
  SetAutosize(true);
  SetAutosize(false);
  SetHeight(AParent->GetHeight() - 4);
}

bool TBoutonSansImageEcranPrincipaux::Surligne() const {
  return (GetEtats() &
          (BitEtat(FBITI_Click) | BitEtat(FBITI_MouseOn) | BitEtat(FBITI_DownMouseOn))) != 0;
}

void TBoutonSansImageEcranPrincipaux::Paint() {
  TCanvas& canvas = *GetCanvas();
  const TRect r = GetClientRect();
  canvas.GetBrush()->SetStyle(bsSolid);
  canvas.GetBrush()->SetColor(GetFaceColor());
  // Fills the whole rectangle first, so that the corners outside the rounded pill show the face
  // colour.
  canvas.FillRect(r);
  canvas.GetBrush()->SetColor(clWhite);
  canvas.GetPen()->SetColor(clWhite);
  DessinerRectangleArrondi(canvas, r, 255, ValeurSelonDPI(kArcPilule, PPIControle(this)));
  canvas.SetFont(*GetFont());
  // Set after SetFont, which would otherwise bring back the button's own font colour.
  canvas.GetFont()->SetColor(Surligne() ? FCouleurTexteSurligne : FCouleurTexte);
  canvas.GetBrush()->SetStyle(bsClear);
  DessinerTexteCentreVerticalement(canvas, r, GetCaption(), taCenter, 0, clNone);
}

// The face colour given to the buttons is also what TBoutonSansImageEcranPrincipaux paints around
// its pill, so its corners blend into the band.
void AppliquerCouleurBarreOutils(TKzToolBar& ABarre, std::span<TBorderPanel* const> APanneaux,
                                 std::span<TKzPanelTitre* const> ATitres,
                                 std::span<TKzFlatBoutonImage* const> ABoutons) {
  const TColor couleur = ABarre.JeuCouleurs.CouleurSombre;
  ABarre.CouleurFond = couleur;
  ABarre.DefinirCouleur(couleur);
  for (TBorderPanel* panneau : APanneaux) panneau->SetColor(couleur);
  for (TKzPanelTitre* titre : ATitres) titre->SetColor(couleur);
  for (TKzFlatBoutonImage* bouton : ABoutons) bouton->SetFaceColor(couleur);
}

// Copies the bar's current colour, so the bar must have been coloured beforehand.
void AppliquerFaceBouton(const TKzToolBar& ABarre, TKzFlatBoutonImage& ABouton) {
  ABouton.SetFaceColor(ABarre.GetColor());
}

void ActualiserCouleurTexteBarre(TKzToolBar& ABarre, bool AActive) {
  const TColor couleur = AActive ? kTexteActif : kTexteInactif;
  // Avoids a repaint when an activation message brings no change of colour.
  if (ABarre.CouleurTexte == couleur) return;
  ABarre.CouleurTexte = couleur;
  ABarre.Invalidate();
}

// Default handling of both messages can redraw the frame over the strips, so they are painted
// again each time. A nonzero WParam on WM_NCACTIVATE means the window is becoming active.
void TraiterMessageNonClient(TCustomForm& AFiche, const TMessage& AMessage, TKzToolBar& ABarre) {
  if (AMessage.Msg == WM_NCACTIVATE) {
    ActualiserCouleurTexteBarre(ABarre, AMessage.WParam != 0);
    PeindreBordsBarreOutils(AFiche, ABarre);
  } else if (AMessage.Msg == WM_NCPAINT) {
    PeindreBordsBarreOutils(AFiche, ABarre);
  }
}

void PeindreBordsBarreOutils(TCustomForm& AFiche, TKzToolBar& ABarre) {
  // A borderless form has no frame to paint, and a bar without a handle has no place on screen
  // yet.
  if (AFiche.BorderStyle == bsNone || !ABarre.HandleAllocated()) return;
  const HWND fenetre = AFiche.GetHandle();
  const HDC dc = GetWindowDC(fenetre);
  if (!dc) return;
  struct TLiberation {
    HWND Fenetre;
    HDC Dc;
    ~TLiberation() { ReleaseDC(Fenetre, Dc); }
  } liberation{fenetre, dc};
  // The bar's place in window coordinates: from the form's window corner on the screen.
  const TPoint origine = ABarre.GetClientOrigin();
  const TPoint clientFiche = AFiche.ClientToScreen({0, 0});
  const TRect client = AFiche.RectangleClientFenetre();
  // With the form's client origin at (108, 130) on screen and at (8, 30) in the window, the window
  // corner is (100, 100); a bar at (108, 130) gives p = (8, 30).
  const TPoint p{origine.X - (clientFiche.X - client.Left),
                 origine.Y - (clientFiche.Y - client.Top)};
  const int32_t largeur = AFiche.GetWidth();
  const int32_t hauteur = ABarre.GetHeight();
  // With p.X at 8 and a form 800 wide, the strips cover x from 6 to 8 and from 795 to 797, right
  // edges excluded. A strip that overlaps the client area is skipped whole, not clipped.
  const TRect bandes[] = {{p.X - 2, p.Y, p.X, p.Y + hauteur},
                          {largeur - 5, p.Y, largeur - 3, p.Y + hauteur}};
  // Only the frame is painted here; the client area is the bar's own.
  dc->GetBrush()->SetStyle(bsSolid);
  dc->GetBrush()->SetColor(ABarre.GetColor());
  for (const TRect& bande : bandes)
    if (IsRectEmpty(IntersectRect(bande, client))) dc->FillRect(bande);
}
