/*
 * Draws and measures a check box or radio button with its caption. The base class lays out a
 * square as high as the control, with the text to its right, and leaves the drawing of the square
 * to DessinerCase in each derived class. The text is measured and painted with the same font
 * style, so that the preferred width fits what is drawn.
 */
#include "CommunProduits/Affichage/Controles/CasesDessinees.h"

#include "CommunProduits/Affichage/Dessin/EchelleDPI.h"
#include "CommunProduits/Affichage/Dessin/FormesLissees.h"
#include "CommunProduits/Affichage/Dessin/Textes.h"

void TDrawCBRB::MesurerTexte() {
  TCanvas* canvas = GetCanvasCourant();
  if (!canvas) return;
  // Set before measuring, as a bold text is wider than a plain one.
  canvas->GetFont()->SetStyle(FStyleTexte);
  FTailleTexte = canvas->TextExtent(FCaption);
}

int32_t TDrawCBRB::GetPreferredWidth() {
  PreparerCanvas();
  const int32_t cote = GetHeight();
  // With a height of 11 and a text 40 wide, this gives 2 * 11 + 40 = 62: the box, the text, and
  // one more box width for the spacing.
  return FCaption.empty() ? cote : 2 * cote + FTailleTexte.cx;
}

void TDrawCBRB::Paint() {
  TCanvas* canvas = GetCanvasCourant();
  if (!canvas) return;
  const int32_t cote = GetHeight();
  const TPoint position = GetPosition();
  const bool chaud = (FEtat & kEtatChaud) != 0;
  DessinerCase(Bounds(position.X, position.Y, cote, cote),
               TypeEtatControle::Creer(FCoche, FEnabled, chaud));
  if (FCaption.empty()) return;
  PreparerCanvas();
  TRect rect = GetBoundsRect();
  // With a height of 11 and FTailleCar.cy of 15, the text starts 11 + 5 = 16 pixels from the left
  // edge.
  rect.Left += cote + FTailleCar.cy / 3;
  // A hot repaint without background redraws the box only.
  if (!chaud || FCouleurs.FBackgroundColor != 0) {
    if (!FEnabled) canvas->GetFont()->SetColor(GetCouleurTexteEffective(false));
    canvas->GetBrush()->SetStyle(bsClear);
    canvas->GetFont()->SetStyle(FStyleTexte);
    DessinerTexteCentreVerticalement(*canvas, rect, FCaption, taLeftJustify, dtoSingleLine,
                                     clNone);
  }
  FRectTexte = rect;
}

int32_t TDrawCheckbox::GetHeight() { return LargeurSelonChiffrePolice(Zoom(11)); }

void TDrawCheckbox::DessinerCase(const TRect& ARect, const TypeEtatControle& AEtat) {
  // Dereferenced without a test because Paint returns earlier when there is no canvas.
  TCanvas& canvas = *GetCanvasCourant();
  const auto graphics = CreerGraphicsAntiAlias(canvas);
  DessinerCaseACocher(*graphics, canvas, ARect, AEtat);
}

void TDrawRadioButton::SetChecked(bool AValeur) {
  // Stored before the event, so the handler reads the new state. The event is raised even when the
  // value is unchanged, which SetGroupe relies on.
  FCoche = AValeur;
  if (OnChange)
    OnChange(this);
  else
    Redraw();
}

void TDrawRadioButton::SetGroupe(int32_t AGroupe) {
  FGroupe = AGroupe;
  SetChecked(FCoche);
}

int32_t TDrawRadioButton::GetHeight() { return LargeurSelonChiffrePolice(Zoom(13)); }

void TDrawRadioButton::DessinerCase(const TRect& ARect, const TypeEtatControle& AEtat) {
  TCanvas& canvas = *GetCanvasCourant();
  const auto graphics = CreerGraphicsAntiAlias(canvas);
  DessinerBoutonRadio(*graphics, canvas, ARect, AEtat);
}
