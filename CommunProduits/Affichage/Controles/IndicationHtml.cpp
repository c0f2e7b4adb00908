/*
 * Renders a hint into a bitmap while measuring it, then shows that bitmap in a popup window.
 * CalcHintRect must run first: it fills FBitmap and FRectHint, either from wrapped plain text or
 * from an HTML document laid out once to measure and once to draw. ActivateHintData then places
 * the window, and Paint copies the bitmap without laying anything out. THintManager connects this
 * to the application by naming TKzHintCommun as the window class of non-empty hints.
 */
#include "CommunProduits/Affichage/Controles/IndicationHtml.h"

#include <algorithm>

#include "CommunProduits/Affichage/Dessin/EchelleDPI.h"
#include "CommunProduits/Affichage/Dessin/Html/BalisesHtml.h"
#include "CommunProduits/Affichage/Dessin/Html/DocumentHtml.h"
#include "CommunProduits/Affichage/Dessin/Html/TexteHtml.h"
#include "CommunProduits/Affichage/Dessin/JeuxCouleurs.h"
#include "CommunProduits/Affichage/Dessin/Marques.h"
#include "CommunProduits/Affichage/Plateforme/Application.h"
#include "CommunProduits/Affichage/Plateforme/Canevas.h"
#include "CommunProduits/Affichage/Plateforme/DessinTexte.h"
#include "CommunProduits/Affichage/Plateforme/Entrees.h"
#include "CommunProduits/Affichage/Plateforme/Fiches.h"
#include "CommunProduits/Affichage/Plateforme/Moniteurs.h"

namespace {

constexpr int32_t kLargeurMaxHtml = 450;
constexpr TColor kRougeDepassement = 0x0000FF;
constexpr int32_t kTailleFleche = 20;

}  // namespace

String TexteHintExterne(StringView ATexte) {
  // Just the start of the text is tested; a marker further on leaves it unchanged. Escaping comes
  // before marking, so that the program's own marker is not escaped too.
  if (!ATexte.starts_with(kMarqueurHtml)) return String(ATexte);
  return MarquerTexteHtml(EchapperHtml(ATexte), 0);
}

TKzHintCommun::TKzHintCommun(TCleComposant ACle, TComponent* AOwner)
    : THintWindow(ACle, AOwner),
      FHtml(std::make_unique<THtmlDocument>()),
      FOptionsDessin(TContexteHtml::Option(TContexteHtml::doForceFontSize) |
                     TContexteHtml::Option(TContexteHtml::doCompactMode)) {
  FHtml->Reglages().DocMargin = 0;
  SetColor(clWhite);
}

TKzHintCommun::~TKzHintCommun() = default;

void TKzHintCommun::CreateParams(TCreateParams& AParams) {
  THintWindow::CreateParams(AParams);
  // Replaces the whole style set by the base class; Paint draws the frame itself.
  AParams.Style = WS_POPUP;
}

// Cuts FRectHint to three quarters of the zone's width and to its full height: in a zone 1920
// wide, a hint of 1440 or more becomes 1440. The flags are raised here but never lowered, so the
// caller starts them at false. Because the test includes equality, a width already cut by an
// earlier call raises its flag again.
void TKzHintCommun::Limiter(const TRect& AZone, bool& ATropLarge, bool& ATropHaut) {
  if (FRectHint.Width() >= AZone.Width() * 3 / 4) {
    FRectHint.Right = FRectHint.Left + AZone.Width() * 3 / 4;
    ATropLarge = true;
  }
  if (FRectHint.Height() >= AZone.Height()) {
    FRectHint.Bottom = FRectHint.Top + AZone.Height();
    ATropHaut = true;
  }
}

void TKzHintCommun::MarquerDepassements(bool ATropLarge, bool ATropHaut) {
  TCanvas& canvas = *FBitmap.GetCanvas();
  const int32_t largeur = FBitmap.GetWidth();
  const int32_t hauteur = FBitmap.GetHeight();
  canvas.GetBrush()->SetStyle(bsSolid);
  canvas.GetBrush()->SetColor(kRougeDepassement);
  if (ATropHaut) {
    // A bar 3 pixels thick, 50 pixels short of both sides: in a bitmap 1000 high it covers rows
    // 994 to 996.
    canvas.FillRect({50, hauteur - 6, largeur - 50, hauteur - 3});
    DessinerTriangleAligne(canvas, {0, 0, largeur, hauteur}, kTailleFleche, 3, taCenter,
                           taAlignBottom, clWhite, kRougeDepassement);
  }
  if (ATropLarge) {
    // Set again, so that the bar does not depend on the brush left by the triangle drawing.
    canvas.GetBrush()->SetColor(kRougeDepassement);
    canvas.FillRect({largeur - 6, 50, largeur - 3, hauteur - 50});
    DessinerTriangleAligne(canvas, {0, 0, largeur, hauteur}, kTailleFleche, 1, taRightJustify,
                           taVerticalCenter, clWhite, kRougeDepassement);
  }
}

TRect TKzHintCommun::CalcHintRect(int32_t AMaxWidth, StringView AHint, void* AData) {
  (void)AData;
  const TCustomForm* active = Screen()->GetActiveForm();
  if (!active) return {};
  FMargeX = ValeurSelonDPICourant(3);
  FMargeY = ValeurSelonDPICourant(1);
  TCanvas& canvas = *FBitmap.GetCanvas();
  TFont& police = *canvas.GetFont();
  police.SetPixelsPerInch(DPICourant());
  police.SetName(Screen()->GetHintFont()->GetName());
  police.SetColor(GetCouleurTexte(true));
  police.SetSize(8);
  police.SetStyle(0);
  const TRect zone = Screen()->MonitorFromRect(active->GetBoundsRect())->WorkareaRect();
  bool tropLarge = false;
  bool tropHaut = false;
  // AMaxWidth plays no part for HTML, whose width comes from the marker or from kLargeurMaxHtml.
  if (EstTexteHtml(AHint)) {
    int32_t largeur = 0;
    const String html = ExtraireTexteHtml(AHint, largeur, kLargeurMaxHtml);
    const TRect miseEnPage{0, 0, ValeurSelonDPICourant(largeur), zone.Height()};
    // Another dpi or work area lays the same text out anew.
    const bool change = html != FHtml->GetHTMLString() || miseEnPage != FMiseEnPage;
    // When nothing changed, FRectHint still holds the result of the previous call and the
    // measuring pass is skipped.
    if (change) {
      FMiseEnPage = miseEnPage;
      FHtml->SetHTMLString(html);
      // The palette's background, GetCouleurBlanche: a colour given here would be read as the
      // theme's text colour when black.
      FHtml->SetColorBack(clNone);
      FHtml->SetDefaultFont(police.GetName(), police.GetSize(), police.GetStyle());
      // The document scales its margin itself: FMargeX at 96 dpi.
      FHtml->Reglages().DocMargin = 3;
      // This pass only measures: the size it returns is limited below before the bitmap is made.
      THtmlDocument::TypeDrawErrors erreurs = 0;
      FRectHint =
          FHtml->Draw(canvas, miseEnPage,
                      FOptionsDessin | TContexteHtml::Option(TContexteHtml::doCalcSize), erreurs);
    }
    Limiter(zone, tropLarge, tropHaut);
    if (change || FBitmap.GetWidth() != FRectHint.Width() ||
        FBitmap.GetHeight() != FRectHint.Height()) {
      // The bitmap takes the measured height for the drawing and loses one line spacing
      // afterwards. Both FRectHint and the bitmap end at the trimmed height, for instance 196 for
      // 200 measured and a spacing of 4, so the next call with the same hint finds them equal and
      // does not draw again.
      FBitmap.SetSize(FRectHint.Width(), FRectHint.Height());
      canvas.GetBrush()->SetStyle(bsSolid);
      canvas.GetBrush()->SetColor(GetCouleurBlanche());
      canvas.FillRect({0, 0, FRectHint.Width(), FRectHint.Height()});
      THtmlDocument::TypeDrawErrors erreurs = 0;
      FHtml->Draw(canvas, FRectHint, FOptionsDessin, erreurs);
      FRectHint.Bottom -= FHtml->GetLineSpacingPx();
      FBitmap.SetHeight(FRectHint.Height());
    }
  } else {
    // Forgets the HTML laid out before: the same HTML shown after a plain text must count as
    // changed, since FRectHint and the bitmap now belong to the plain text.
    FHtml->SetHTMLString(u"");
    TRect texte{0, 0, std::min(AMaxWidth, ValeurSelonDPICourant(kLargeurMaxHtml)), 0};
    // DT_CALCRECT draws nothing and sets the rectangle to the wrapped text's size. A text of 100
    // by 13 at 96 dpi then gives a hint of 106 by 15 with the margins of 3 and 1.
    DrawTextW(canvas.GetHandle(), AHint, texte, DT_CALCRECT | DT_NOPREFIX | DT_WORDBREAK);
    FRectHint = {0, 0, texte.Width() + 2 * FMargeX, texte.Height() + 2 * FMargeY};
    Limiter(zone, tropLarge, tropHaut);
    FBitmap.SetSize(FRectHint.Width(), FRectHint.Height());
    canvas.GetBrush()->SetStyle(bsSolid);
    canvas.GetBrush()->SetColor(GetCouleurBlanche());
    canvas.FillRect(FRectHint);
    // Keeps the text from painting a background of its own over the fill.
    canvas.GetBrush()->SetStyle(bsClear);
    TRect interieur{FMargeX, FMargeY, FRectHint.Right - FMargeX, FRectHint.Bottom - FMargeY};
    DrawTextW(canvas.GetHandle(), AHint, interieur, DT_NOPREFIX | DT_WORDBREAK);
  }
  // The marks go into the bitmap, hence after its final size is set.
  MarquerDepassements(tropLarge, tropHaut);
  return FRectHint;
}

TRect TKzHintCommun::PlacerDansZone(const TRect& ARect, TPoint APoint, const TRect& AZone) {
  TRect r = Bounds(APoint.X, APoint.Y, ARect.Width(), ARect.Height());
  bool corrige = false;
  // The arguments are computed from r at each call, so a correction sees the shifts made before
  // it.
  const auto corriger = [&](bool ACondition, int32_t ADx, int32_t ADy) {
    if (!ACondition) return;
    r = OffsetRect(r, ADx, ADy);
    corrige = true;
  };
  // The hint flips to the other side of the point rather than sliding along the edge. In a zone of
  // 1920 by 1040, a hint of 200 by 100 at (1900, 1000) goes up to 900-1000, then left to
  // 1700-1900.
  corriger(r.Bottom > AZone.Bottom, 0, APoint.Y - r.Bottom);
  corriger(r.Right > AZone.Right, APoint.X - r.Right, 0);
  // Left and top come after right and bottom, so they win for a hint larger than the zone; the
  // cuts below then remove the excess at the right and bottom.
  corriger(r.Left < AZone.Left, AZone.Left - r.Left, 0);
  corriger(r.Top < AZone.Top, 0, AZone.Top - r.Top);
  if (r.Width() > AZone.Width()) {
    r.Right = r.Left + AZone.Width();
    corrige = true;
  }
  if (r.Height() > AZone.Height()) {
    r.Bottom = r.Top + AZone.Height();
    corrige = true;
  }
  return corrige ? r : ARect;
}

void TKzHintCommun::ActivateHintData(const TRect& ARect, StringView AHint, void* AData) {
  TPoint point;
  // AData must have been passed as a TObject*, since the cast from void* relies on it. Null or
  // another class gives null here: the cursor is used and AData goes on to the base class.
  if (auto* donnees = dynamic_cast<TKzHintData*>(static_cast<TObject*>(AData))) {
    point = donnees->CursorPos();
    try {
      Detruire(donnees);
    } catch (const Exception&) {
      // Freeing the caller's data must not keep the hint from showing.
    }
    // The object has been freed, so the base class must not receive its address.
    AData = nullptr;
  } else {
    GetCursorPos(&point);
  }
  // The monitor is chosen from ARect's corner, not from the point where the hint will show.
  const TRect zone = Screen()->MonitorFromPoint({ARect.Left, ARect.Top})->WorkareaRect();
  THintWindow::ActivateHintData(PlacerDansZone(ARect, point, zone), AHint, AData);
}

void TKzHintCommun::Paint() {
  TCanvas& canvas = *GetCanvas();
  const TRect client = GetClientRect();
  canvas.GetBrush()->SetStyle(bsSolid);
  canvas.GetBrush()->SetColor(GetCouleurBlanche());
  canvas.FillRect(client);
  const int32_t largeur = FBitmap.GetWidth();
  const int32_t hauteur = FBitmap.GetHeight();
  // A bitmap smaller than the client area is centred: 280 in 300 leaves 10 on each side.
  if (largeur < client.Width() || hauteur < client.Height())
    canvas.Draw((client.Width() - largeur) / 2, (client.Height() - hauteur) / 2, &FBitmap);
  else
    canvas.Draw(0, 0, &FBitmap);
  // The frame comes last, so that the picture does not cover it.
  canvas.GetBrush()->SetColor(GetCouleurTrait());
  canvas.FrameRect(client);
}

THintManager::THintManager() {
  if (Application()) Application()->HintColor = clWhite;
}

THintManager::~THintManager() {
  // The installed handler holds this object's address and must not outlive it. An instance that
  // never installed leaves the application's handler alone.
  if (FInstalle && Application()) Application()->OnShowHint = nullptr;
}

void THintManager::OnShowHint(String& AHintStr, bool& ACanShow, THintInfo& AHintInfo) {
  (void)ACanShow;
  if (AHintStr.empty()) return;
  AHintInfo.HintWindowClass = [](TComponent* AOwner) {
    return CreerComposant<TKzHintCommun>(AOwner);
  };
}

void THintManager::Installer() {
  // Replaces the handler in place without keeping it; the destructor sets null. The application
  // object must exist by now.
  Application()->OnShowHint = [this](String& AHintStr, bool& ACanShow, THintInfo& AHintInfo) {
    OnShowHint(AHintStr, ACanShow, AHintInfo);
  };
  FInstalle = true;
}
