/*
 * Paints a closed combo box on the host's canvas and leaves the open list to a list box the host
 * supplies. Derouler connects the list's events to this object and opens it; SurChoixAccepte then
 * brings back the chosen item, and SurListeCachee handles the closing. FDeroule links the two
 * halves: it keeps the frame active in Paint and tells MouseDown that a press must close the list.
 * Paint also leaves in FRectTexte the room the text had, which GetHintAt needs to detect a cut
 * caption.
 */
#include "CommunProduits/Affichage/Controles/ComboDessine.h"

#include <algorithm>

#include "CommunProduits/Affichage/Dessin/EchelleDPI.h"
#include "CommunProduits/Affichage/Dessin/JeuxCouleurs.h"
#include "CommunProduits/Affichage/Dessin/Marques.h"
#include "CommunProduits/Affichage/Dessin/Textes.h"

namespace {

constexpr TColor kCadreActif = 0xE47501;

}  // namespace

String TDrawCombobox::GetTexteCourant() const {
  return FNumeroItem >= 0 && FNumeroItem < FItems.GetCount() ? FItems.Get(FNumeroItem) : String();
}

// The padding is counted above and below the character height; Paint finds it again as half of
// what that height leaves free.
int32_t TDrawCombobox::GetHeight() {
  PreparerCanvas();
  return 2 * LargeurSelonChiffrePolice(Zoom(2)) + FTailleCar.cy;
}

// The height stands for the square button: with a height of 24, characters 7 wide and the default
// 15 of them, the width is 24 + 105 = 129. Fewer than two characters count as two.
int32_t TDrawCombobox::GetPreferredWidth() {
  return GetHeight() + FTailleCar.cx * std::max(2, FNbCaracteres);
}

// Switches the font to bold without touching FTailleCar, so that the hint test measures the text
// in the weight Paint draws it.
void TDrawCombobox::MesurerTexte() {
  if (TCanvas* canvas = GetCanvasCourant()) canvas->GetFont()->SetStyle(fsBold);
}

String TDrawCombobox::GetHintAt(int32_t, int32_t) {
  // The empty hint makes TexteInfoBulle answer with the item alone, and only when it is wider than
  // FRectTexte; FHint then goes on the line above it.
  const String tronque = TexteInfoBulle({}, GetTexteCourant(), FRectTexte);
  if (!tronque.empty() && !FHint.empty()) return FHint + u"\r\n" + tronque;
  return tronque.empty() ? FHint : tronque;
}

void TDrawCombobox::MouseDown(TShiftState AShift, int32_t AX, int32_t AY) {
  TDrawControl::MouseDown(AShift, AX, AY);
  // The base has just recorded a press. Dropping it here keeps the Click that follows the release
  // from opening the list again.
  if (FListeDeroulante && FDeroule) {
    FListeDeroulante->Hide();
    RelacherAppui();
  }
}

void TDrawCombobox::Click() {
  if (!FEnabled) return;
  // Copied before Derouler, because RelacherAppui, reached through SurListeCachee, resets the
  // point to (-1, -1).
  const TPoint appui = FPointAppui;
  if (FEnfonce) Derouler();
  MouseUp(ssLeft, appui.X, appui.Y);
}

void TDrawCombobox::Derouler() {
  if (!FListeDeroulante) return;
  PreparerCanvas();
  FDeroule = true;
  FListeDeroulante->SetOnCloseAccept(TNotifyEvent(this, &TDrawCombobox::SurChoixAccepte));
  FListeDeroulante->SetOnHide(TNotifyEvent(this, &TDrawCombobox::SurListeCachee));
  FListeDeroulante->SetComboRect(GetBoundsRect());
  FListeDeroulante->SetOnDrawItem(OnDrawItem ? TAbstractAutoCloseListBox::TDrawItemEvent(
                                                   this, &TDrawCombobox::SurDessinItem)
                                             : TAbstractAutoCloseListBox::TDrawItemEvent());
  if (TCanvas* canvas = GetCanvasCourant())
    FListeDeroulante->GetFont()->SetSize(canvas->GetFont()->GetSize());
  TPoint position = GetPosition();
  if (OnDropDown) OnDropDown(this, position);
  // The list receives the address of FItems, so this control must outlive the open list.
  FListeDeroulante->DropDown(position, &FItems, GetWidth(), GetHeight(), FNumeroItem);
}

// OnChange is called even when the same item is chosen again, and before the redraw, so a number
// changed by the handler is the one painted.
void TDrawCombobox::SurChoixAccepte(TObject*) {
  FDeroule = false;
  FNumeroItem = FListeDeroulante->GetItemIndex();
  if (OnChange) OnChange(this, FNumeroItem);
  Redraw();
}

void TDrawCombobox::SurListeCachee(TObject*) {
  FDeroule = false;
  RelacherAppui();
  Redraw();
}

void TDrawCombobox::SurDessinItem(TObject*, int32_t AIndex, const TRect& ARect, TOwnerDrawState) {
  if (OnDrawItem) OnDrawItem(this, true, *FListeDeroulante->GetCanvas(), AIndex, ARect);
}

void TDrawCombobox::Paint() {
  TCanvas* canvas = GetCanvasCourant();
  if (!canvas) return;
  const TRect rect = GetBoundsRect();
  MesurerTexte();
  const bool actif = (FEtat & kEtatChaud) || FDeroule;
  canvas->GetPen()->SetWidth(1);
  canvas->GetBrush()->SetColor(GetCouleurFondSaisie(false));
  canvas->GetBrush()->SetStyle(bsSolid);
  canvas->GetPen()->SetColor(actif ? kCadreActif : GetCouleurBordureSaisie());
  canvas->Rectangle(rect);
  canvas->GetBrush()->SetStyle(bsClear);
  // Inset on all four sides: a height of 24 and characters 16 high give 4.
  const int32_t retrait = (rect.Height() - FTailleCar.cy) / 2;
  TRect interieur{rect.Left + retrait, rect.Top + retrait, rect.Right - retrait,
                  rect.Bottom - retrait};
  if (FNumeroItem >= 0 && FNumeroItem < FItems.GetCount()) {
    canvas->GetFont()->SetColor(GetCouleurTexte(FEnabled));
    if (OnDrawItem)
      OnDrawItem(this, false, *canvas, FNumeroItem, interieur);
    else
      DessinerTexteDansRect(*canvas, interieur, GetTexteCourant(), txaLeft, fsBold,
                            dtoSingleLine | dtoNoEllipsis, clNone);
  }
  // The button is filled after the text and so covers the end of a long one. It comes out square:
  // for 129 by 24 with an inset of 4, the inside runs from 4 to 125 and the button from 109 to
  // 125, 16 each way.
  TRect bouton = interieur;
  bouton.Left += rect.Width() - rect.Height();
  if (actif) {
    canvas->GetBrush()->SetStyle(bsSolid);
    canvas->GetBrush()->SetColor(PaletteNeutre[0]);
    canvas->FillRect({bouton.Left, bouton.Top, bouton.Right, (bouton.Top + bouton.Bottom) / 2});
    canvas->GetBrush()->SetColor(PaletteNeutre[3]);
    canvas->FillRect({bouton.Left, (bouton.Top + bouton.Bottom) / 2, bouton.Right, bouton.Bottom});
    canvas->GetBrush()->SetColor(PaletteNeutre[7]);
    canvas->FrameRect(bouton);
  } else {
    canvas->GetBrush()->SetStyle(bsSolid);
    canvas->GetBrush()->SetColor(GetCouleurFondSaisie(false));
    canvas->FillRect(bouton);
  }
  const int32_t taille = rect.Height() / 3;
  const TSize fleche = TailleTriangle(taille, kDirectionBas);
  const int32_t x = bouton.Left + (bouton.Width() - fleche.cx - 1) / 2;
  const int32_t y = bouton.Top + (bouton.Height() - fleche.cy) / 2;
  DessinerTriangle(*canvas, x, y, taille, kDirectionBas, PaletteNeutre[8], PaletteNeutre[8]);
  // The text's room ends where the arrow starts; this is the width the hint test uses.
  interieur.Right = x;
  FRectTexte = interieur;
}
