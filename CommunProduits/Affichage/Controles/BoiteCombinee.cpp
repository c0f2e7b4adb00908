/*
 * Implements a drop-down list that keeps itself one row high, sizes its list to the rows and draws
 * both its rows and its closed face. A change of the rows only raises a flag; the width is
 * measured at the next opening, because measuring goes through every row. Drawing records the last
 * rectangle in FDernierRectangle, and the hint later compares the text with that width to decide
 * whether it is cut off. The default text is painted over the closed face after the base class has
 * drawn it.
 */
#include "CommunProduits/Affichage/Controles/BoiteCombinee.h"

#include <algorithm>

#include "CommunProduits/Affichage/Controles/AidesFiches.h"
#include "CommunProduits/Affichage/Controles/EditionSkinnee.h"
#include "CommunProduits/Affichage/Controles/UtilitairesAffichage.h"
#include "CommunProduits/Affichage/Dessin/EchelleDPI.h"
#include "CommunProduits/Affichage/Dessin/JeuxCouleurs.h"
#include "CommunProduits/Affichage/Dessin/StyleControles.h"
#include "CommunProduits/Affichage/Plateforme/Application.h"
#include "CommunProduits/Affichage/Plateforme/Curseurs.h"
#include "CommunProduits/Affichage/Plateforme/Indications.h"
#include "CommunProduits/Affichage/Plateforme/Metriques.h"
#include "CommunProduits/Affichage/Plateforme/Moniteurs.h"

TKzCustomComboBox::TKzCustomComboBox(TCleComposant ACle, TComponent* AOwner)
    : TCustomComboBox(ACle, AOwner) {
  PreparerControleSansDoubleBuffer(this, kStyleElementsSaisie);
  SetStyle(csDropDownList);
  SetShowHint(true);
  DropDownCount = 30;
  InitialiserPoliceGras(PoliceA96(*this), GetCouleurTexte(true));
  SetParentFont(false);
  OnDrawItem = TDrawItemEvent(this, &TKzCustomComboBox::DessinerLigne);
  // Every change of the rows asks the width again at the next opening.
  TStrings& lignes = *GetItems();
  // The handler already present is kept and called first, since replacing it outright would cut
  // off whoever was listening to the rows.
  lignes.OnChange = [this, precedent = lignes.OnChange](TObject* ASender) {
    if (precedent) precedent(ASender);
    FLargeurARecalculer = true;
  };
  SetBounds(GetLeft(), GetTop(), GetWidth(), GetHeight());
}

int32_t TKzCustomComboBox::Ppi() const { return PPIControle(this); }

// The requested height passes through HauteurLigneSaisie, so callers here that hand back the
// current bounds do so just to have the height worked out again.
void TKzCustomComboBox::SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) {
  TCustomComboBox::SetBounds(ALeft, ATop, AWidth, HauteurLigneSaisie(this, AHeight));
}

// The font and the row height are set again for each new window, as the constructor ran before one
// existed.
void TKzCustomComboBox::CreateWnd() {
  TCustomComboBox::CreateWnd();
  InitialiserPoliceGras(PoliceA96(*this), GetCouleurTexte(true));
  SetBounds(GetLeft(), GetTop(), GetWidth(), GetHeight());
}

void TKzCustomComboBox::ChangeScale(int32_t AM, int32_t AD) {
  TCustomComboBox::ChangeScale(AM, AD);
  SetBounds(GetLeft(), GetTop(), GetWidth(), GetHeight());
}

void TKzCustomComboBox::SetDefaultText(StringView AText) {
  FDefaultText = String(AText);
  if (HandleAllocated()) Invalidate();
}

// The comparison is exact. When no row matches, the current choice stays as it was.
int32_t TKzCustomComboBox::SelectionnerTexte(StringView AText) {
  const TStrings& lignes = *GetItems();
  for (int32_t i = 0; i < lignes.GetCount(); ++i)
    if (lignes.Get(i) == AText) {
      SetItemIndex(i);
      return i;
    }
  return -1;
}

// The style test leaves out the editable styles, which come before csDropDownList in the
// enumeration and have an edit field of their own.
bool TKzCustomComboBox::AfficheTexteParDefaut() const {
  return GetItemIndex() == -1 && !GetDroppedDown() && GetStyle() >= csDropDownList &&
         !FDefaultText.empty();
}

void TKzCustomComboBox::FocaliserCombo() { FocaliserControle(this); }

int32_t TKzCustomComboBox::CalculerLargeurListe() {
  TBitmap mesure;
  mesure.SetSize(1, 1);
  TCanvas& canevas = *mesure.GetCanvas();
  canevas.SetFont(*GetFont());
  TCustomForm* fiche = GetParentForm(this);
  if (!fiche) fiche = Application()->GetMainForm();
  // The form's monitor sets the limit; without a form window, the one under the combo's corner
  // does. A monitor 1920 wide gives a limit of 1280.
  const TMonitor* moniteur = fiche && fiche->HandleAllocated()
                                 ? Screen()->MonitorFromWindow(fiche->GetHandle())
                                 : Screen()->MonitorFromPoint(ClientToScreen({0, 0}));
  const int32_t limite = moniteur ? moniteur->BoundsRect().Width() * 2 / 3 : 0;
  const TStrings& lignes = *GetItems();
  int32_t largeur = 0;
  if (lignes.GetCount() == 0) {
    largeur = canevas.TextWidth(GetText());
  } else {
    for (int32_t i = 0; i < lignes.GetCount(); ++i) {
      if (OnCalcItemWidth) {
        // A width supplied by the handler is taken as it is; the limit applies to measured row
        // text.
        largeur = std::max(largeur, OnCalcItemWidth(this, &canevas, i));
        continue;
      }
      const int32_t ligne = canevas.TextWidth(lignes.Get(i));
      // One row past the limit settles the result, so the remaining rows need no measuring. On
      // that 1920 monitor a row of 1500 gives 1280, plus the scroll bar and 10.
      if (ligne > limite) {
        largeur = limite;
        break;
      }
      largeur = std::max(largeur, ligne);
    }
  }
  return largeur + GetSystemMetricsForDpi(SM_CXVSCROLL, Ppi()) + 10;
}

void TKzCustomComboBox::DropDown() {
  if (FLargeurARecalculer) {
    // Cleared before measuring, so a change of rows during the base call below raises it again for
    // the next opening. The list never gets narrower than the combo itself.
    FLargeurARecalculer = false;
    SetDroppedWidth(std::max(GetWidth(), CalculerLargeurListe()));
  }
  TCustomComboBox::DropDown();
}

// The rows of the list and the closed face: the closed face to OnClosedBoxDrawItem when set,
// else everything to OnComboBoxDrawItem, else the row's text.
void TKzCustomComboBox::DessinerLigne(TWinControl* AControl, int32_t AIndex, TRect ARect,
                                      TOwnerDrawState AState) {
  const bool fermee = (AState & odComboBoxEdit) != 0;
  FDernierRectangle = {ARect.Left + (fermee ? 1 : 2), ARect.Top, ARect.Right, ARect.Bottom};
  // An empty list can still ask for its closed face to be drawn; -1 tells the handler there is no
  // row and keeps the fallback from reading one.
  const int32_t index = GetItems()->GetCount() == 0 ? -1 : AIndex;
  TCanvas* canevas = fermee ? CanevasFace() : static_cast<TCustomListBox*>(AControl)->GetCanvas();
  if (!canevas) return;
  const TKzDrawItem& evenement =
      fermee && OnClosedBoxDrawItem ? OnClosedBoxDrawItem : OnComboBoxDrawItem;
  canevas->FillRect(ARect);
  if (evenement) {
    evenement(AControl, canevas, index, ARect.Width(), ARect.Height(), ARect, AState);
  } else if (index >= 0) {
    canevas->TextRect(ARect, ARect.Left + 2, ARect.Top + 1, GetItems()->Get(index));
  }
}

void TKzCustomComboBox::DessinerFace(HDC ADc, const TRect& AFace, TOwnerDrawState AState) {
  if (GetStyle() == csDropDownList)
    FDernierRectangle = {AFace.Left + 1, AFace.Top, AFace.Right, AFace.Bottom};
  // The base class draws first, since the default text fills the whole face and would otherwise be
  // covered.
  TCustomComboBox::DessinerFace(ADc, AFace, AState);
  if (!AfficheTexteParDefaut()) return;
  TCanvas& canevas = *ADc;
  canevas.SetFont(*GetFont());
  canevas.GetFont()->SetStyle(fsItalic);
  canevas.GetFont()->SetColor(GetCouleurTexte(false));
  canevas.GetBrush()->SetStyle(bsSolid);
  canevas.GetBrush()->SetColor(GetColor());
  canevas.FillRect(AFace);
  // A clear brush lets the text keep the background just filled; the solid style is put back for
  // whatever draws next on this canvas.
  canevas.GetBrush()->SetStyle(bsClear);
  canevas.TextRect(AFace, AFace.Left + 3, (AFace.Height() - canevas.TextHeight(u"Ag")) / 2,
                   FDefaultText);
  canevas.GetBrush()->SetStyle(bsSolid);
}

void TKzCustomComboBox::MontrerIndication(THintInfo& AInfo) {
  const String texte = AfficheTexteParDefaut() ? FDefaultText : GetText();
  TBitmap mesure;
  mesure.SetSize(1, 1);
  mesure.GetCanvas()->SetFont(*GetFont());
  // Until something has been drawn the rectangle is empty, and the client width stands in for it.
  const int32_t disponible =
      IsRectEmpty(FDernierRectangle) ? GetClientWidth() : FDernierRectangle.Width();
  if (mesure.GetCanvas()->TextWidth(texte) <= disponible) return;
  // A text that is cut off goes above the hint already set: with the hint Aide, the full text
  // comes first and Aide on the line below. A text that fits leaves the hint alone.
  AInfo.HintStr = AInfo.HintStr.empty() ? texte : texte + u"\n" + AInfo.HintStr;
}

void TKzCustomComboBox::WndProc(TMessage& AMessage) {
  // The hint is completed before the base class handles the message, so that it sees the final
  // text.
  if (AMessage.Msg == CM_HINTSHOW)
    MontrerIndication(*reinterpret_cast<THintInfo*>(AMessage.LParam));
  TCustomComboBox::WndProc(AMessage);
}
