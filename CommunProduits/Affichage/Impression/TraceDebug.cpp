/*
 * Draws debug outlines and labels on a canvas, then puts back the pen and font settings it
 * changed. Contour alters the pen without restoring it, so both its callers first build a
 * TPlumeSauvegarde, whose destructor restores the pen on return or exception.
 */
#include "CommunProduits/Affichage/Impression/TraceDebug.h"

#include "CommunProduits/Affichage/Impression/DessinImp.h"
#include "CommunProduits/Affichage/Impression/ExceptionsImpression.h"

namespace {

// Puts the pen's style and colour back when it goes.
class TPlumeSauvegarde {
 public:
  explicit TPlumeSauvegarde(TPen* APen)
      : FPen(APen), FStyle(APen->GetStyle()), FCouleur(APen->GetColor()) {}
  ~TPlumeSauvegarde() {
    FPen->SetColor(FCouleur);
    FPen->SetStyle(FStyle);
  }
  TPlumeSauvegarde(const TPlumeSauvegarde&) = delete;
  TPlumeSauvegarde& operator=(const TPlumeSauvegarde&) = delete;

 private:
  // Not owned: the pen must outlive this object, which writes to it when destroyed.
  TPen* FPen;
  TPenStyle FStyle;
  TColor FCouleur;
};

void Contour(TCanvas* ACanvas, const TRect& ARect, TColor AColor) {
  ACanvas->GetPen()->SetStyle(psDashDot);
  ACanvas->GetPen()->SetColor(AColor);
  TDessinImp::EncadrerRect(ACanvas, ARect, Trait(impTraitCadre));
}

}  // namespace

void TTraceDebug::TraceTexte(TCanvas* ACanvas, const TRect& ARect, TColor AColor,
                             StringView ATexte) {
  // Must come before the colour and size changes, since it restores the font it found.
  const TFontSauvegarde sauvegarde(ACanvas->GetFont());
  ACanvas->GetFont()->SetColor(AColor);
  ACanvas->GetFont()->SetSize(60);
  if (!ATexte.empty())
    TDessinImp::EcrireTexteAjuste(ACanvas, ARect, ATexte, 5, ahCentre, avCentre, true, u".");
}

void TTraceDebug::TraceZone(TCanvas* ACanvas, const TRect& ARect, TColor AColor,
                            StringView ATexte) {
  // Must stay a named local: an unnamed temporary would be destroyed at once and restore the pen
  // before Contour runs.
  const TPlumeSauvegarde sauvegarde(ACanvas->GetPen());
  Contour(ACanvas, ARect, AColor);
  if (!ATexte.empty()) TraceTexte(ACanvas, ARect, AColor, ATexte);
}

void TracerRectangleDebug(TCanvas* ACanvas, int32_t ALeft, int32_t ATop, int32_t ARight,
                          int32_t ABottom, TColor AColor) {
  const TPlumeSauvegarde sauvegarde(ACanvas->GetPen());
  Contour(ACanvas, {ALeft, ATop, ARight, ABottom}, AColor);
}
