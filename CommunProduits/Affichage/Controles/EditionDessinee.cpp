/*
 * Turns a stored value into text according to its type and paints it in a bordered field with an
 * optional glyph at the right. TexteAffiche is the single source of that text: Paint draws it, and
 * the setters compare it before and after to decide whether to call OnChange.
 */
#include "CommunProduits/Affichage/Controles/EditionDessinee.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "CommunProduits/Affichage/Dessin/DessinPicto.h"
#include "CommunProduits/Affichage/Dessin/EchelleDPI.h"
#include "CommunProduits/Affichage/Dessin/JeuxCouleurs.h"
#include "CommunProduits/Base/Format.h"
#include "CommunProduits/Base/FormatDateTime.h"
#include "CommunProduits/Objets/Temps/FormatDate.h"

void TDrawEdit::SetTexte(StringView ATexte) {
  // Taken before the fields change. The texts are compared, not the values: with tveDecimal and
  // one decimal, going from 2.01 to 2.04 shows the same text and OnChange stays silent.
  const String avant = TexteAffiche();
  FTexte = String(ATexte);
  SignalerChangement(avant);
}

void TDrawEdit::SetValeur(TypeValeurEdition AType, double AValeur, int32_t ADecimales) {
  const String avant = TexteAffiche();
  FTypeValeur = AType;
  FValeur = AValeur;
  FDecimales = ADecimales;
  SignalerChangement(avant);
}

void TDrawEdit::SignalerChangement(const String& AAvant) {
  if (OnChange && TexteAffiche() != AAvant) OnChange(this);
}

String TDrawEdit::TexteAffiche() const {
  const auto nombre = [this] {
    const std::string motif = "%." + std::to_string(FDecimales) + "f";
    return Format(String(motif.begin(), motif.end()), {FValeur});
  };
  switch (FTypeValeur) {
    case tveTexte:
      return FTexte;
    case tveDecimal:
      return nombre();
    case tveEntier: {
      // Truncates towards zero instead of rounding: 2.9 shows 2 and -2.9 shows -2.
      const std::string entier = std::to_string(static_cast<int64_t>(std::trunc(FValeur)));
      return String(entier.begin(), entier.end());
    }
    case tveDecimalEtUnite:
      return nombre() + u" " + FTexte;
    case tveHeure:
      return HeureEnChaineDT(FValeur, 0);
    case tveHeuresCumulees:
      return HeuresCumuleesEnChaine(FValeur, 0);
    case tveDate:
      // Zero or a negative value counts as no date and shows nothing.
      return FValeur > 0 ? FormatDateTime(MasquesSaisieDate().Format, FValeur) : String();
  }
  return {};
}

int32_t TDrawEdit::MargeH() const { return std::max(2, ValeurSelonDPICourant(FMarge)); }
int32_t TDrawEdit::MargeV() const { return std::max(1, ValeurSelonDPICourant(FMarge)); }

int32_t TDrawEdit::GetHeight() {
  PreparerCanvas();
  return 2 * MargeV() + FTailleCar.cy;
}

int32_t TDrawEdit::GetPreferredWidth() {
  PreparerCanvas();
  int32_t largeur = std::max(FNbCaracteres, 2) * FTailleCar.cx + 2 * MargeH();
  // Adds the text height and half a margin for the glyph. With cy 16 and both margins 2, the
  // height is 20 and this adds 20 + 1 - 4 = 17.
  if (FPicto.Initialized()) largeur += GetHeight() + MargeH() / 2 - 2 * MargeV();
  return largeur;
}

void TDrawEdit::Paint() {
  TCanvas* canvas = GetCanvasCourant();
  if (!canvas) return;
  PreparerCanvas();
  TRect rect = GetBoundsRect();
  canvas->GetPen()->SetColor(FEtat & kEtatChaud ? GetCouleurSelection() : GetCouleurBordureSaisie());
  canvas->GetBrush()->SetColor(GetCouleurFondSaisie(false));
  canvas->GetBrush()->SetStyle(bsSolid);
  canvas->Rectangle(rect);
  rect = {rect.Left + MargeH(), rect.Top + MargeV(), rect.Right - MargeH(), rect.Bottom - MargeV()};
  const String texte = TexteAffiche();
  canvas->GetBrush()->SetStyle(bsClear);
  canvas->GetFont()->SetColor(GetCouleurTexte(FEnabled));
  if (FPicto.Initialized()) {
    const TRect picto = DessinerPicto(
        *canvas, {rect.Left, rect.Top + MargeV() - 1, rect.Right, rect.Bottom - 1}, FPicto,
        taRightJustify, taVerticalCenter, clNone);
    // The glyph is drawn first because its actual left edge sets where the text must stop.
    rect.Right = picto.Left - MargeH() / 2;
  }
  canvas->GetFont()->SetStyle(fsBold);
  // Keeps the text's area, without margins and glyph.
  FRectTexte = rect;
  DessinerTexteCentreVerticalement(*canvas, rect, texte, FAlignement,
                                   dtoSingleLine | dtoNoEllipsis, clNone);
}
