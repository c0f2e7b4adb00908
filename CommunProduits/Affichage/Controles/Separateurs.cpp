/*
 * Keeps a draggable splitter and a fixed separator line at constant thickness, whatever size is
 * asked of them. Both do it in SetBounds, correcting the dimension across the line before calling
 * the base class. The splitter's cursor doubles as its orientation: SetBounds derives it from the
 * alignment and Paint reads it to choose the line's direction.
 */
#include "CommunProduits/Affichage/Controles/Separateurs.h"

#include <array>

#include "CommunProduits/Affichage/Dessin/JeuxCouleurs.h"
#include "CommunProduits/Affichage/Plateforme/Curseurs.h"
#include "CommunProduits/Affichage/Plateforme/Entrees.h"

namespace {

constexpr int32_t kEpaisseurSeparateur = 8;
constexpr int32_t kEpaisseurLigne = 2;
constexpr TColor kTraitSurvole = 0x4B4B4B;

}  // namespace

TKzSplitter::TKzSplitter(TCleComposant ACle, TComponent* AOwner) : TSplitter(ACle, AOwner) {
  ResizeStyle = rsUpdate;
}

void TKzSplitter::SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) {
  // Another cursor was chosen by the program: cursor and size are then left as they are. Aligned
  // left with a width of 3 asked, the splitter gets 8.
  if (Cursor == crHSplit || Cursor == crVSplit) {
    const bool horizontale = GetAlign() == alTop || GetAlign() == alBottom;
    Cursor = horizontale ? crVSplit : crHSplit;
    if (horizontale)
      AHeight = kEpaisseurSeparateur;
    else
      AWidth = kEpaisseurSeparateur;
  }
  TSplitter::SetBounds(ALeft, ATop, AWidth, AHeight);
}

void TKzSplitter::Paint() {
  TPoint curseur;
  GetCursorPos(&curseur);
  const TPoint origine = ClientToScreen({0, 0});
  // The hover state isn't stored but worked out from the pointer at each paint, hence the
  // Invalidate in WndProc on entering and leaving.
  const bool chaud = PtInRect(Bounds(origine.X, origine.Y, GetWidth(), GetHeight()), curseur);
  TCanvas& canevas = *GetCanvas();
  canevas.GetPen()->SetStyle(psSolid);
  canevas.GetPen()->SetWidth(1);
  const auto ligne = [&](TPoint ADe, TPoint AA, TColor ACouleur) {
    canevas.GetPen()->SetColor(ACouleur);
    const std::array<TPoint, 2> points{ADe, AA};
    canevas.Polyline(points);
  };
  const TColor trait = chaud ? kTraitSurvole : GetCouleurTrait();
  // Pixels 3 and 4 are the middle two of the 8.
  if (Cursor == crHSplit) {
    ligne({3, 0}, {3, GetHeight()}, trait);
    ligne({4, 0}, {4, GetHeight()}, clWhite);
  } else {
    ligne({0, 3}, {GetWidth(), 3}, trait);
    ligne({0, 4}, {GetWidth(), 4}, clWhite);
  }
}

void TKzSplitter::WndProc(TMessage& AMessage) {
  // The layer turns the cursor to its side on entering; a cursor set by the program stays.
  const TCursor curseur = Cursor;
  TSplitter::WndProc(AMessage);
  if (AMessage.Msg != CM_MOUSEENTER && AMessage.Msg != CM_MOUSELEAVE) return;
  Cursor = curseur;
  Invalidate();
}

TKzLineSep::TKzLineSep(TCleComposant ACle, TComponent* AOwner) : TBevel(ACle, AOwner) {
  SetVertical(false);
}

void TKzLineSep::SetVertical(bool AValeur) {
  FVertical = AValeur;
  Shape = AValeur ? bsLeftLine : bsTopLine;
  // Applies the thickness to the new direction. A 200 by 2 line made vertical becomes 2 by 2: the
  // length isn't carried over, so the alignment or the caller must supply it.
  SetBounds(GetLeft(), GetTop(), GetWidth(), GetHeight());
}

void TKzLineSep::SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) {
  TBevel::SetBounds(ALeft, ATop, FVertical ? kEpaisseurLigne : AWidth,
                    FVertical ? AHeight : kEpaisseurLigne);
}
