#include "CommunProduits/Affichage/Plateforme/BoitesListe.h"

#include <algorithm>

#include "CommunProduits/Objets/Temps/Horodatage.h"
#include "CommunProduits/Objets/Texte/Casse.h"

namespace {

// Keys typed closer than this make one type-ahead prefix.
constexpr int64_t kDelaiRecherche = 1000;
constexpr int32_t kLignesMolette = 3;

TShiftState EtatSouris(WPARAM AWParam) {
  TShiftState etat = 0;
  if (AWParam & MK_SHIFT) etat |= ssShift;
  if (AWParam & MK_CONTROL) etat |= ssCtrl;
  return etat;
}

// The control's font back on the canvas for each row, as owner drawing may change it; made again
// only when it differs, since a new font costs more than a row.
void RetablirPolice(TCanvas& ACanevas, const TFont& APolice) {
  TFont& police = *ACanevas.GetFont();
  if (police.GetName() != APolice.GetName() || police.GetHeight() != APolice.GetHeight() ||
      police.GetStyle() != APolice.GetStyle() || police.GetColor() != APolice.GetColor() ||
      police.GetOrientation() != APolice.GetOrientation() ||
      police.GetPixelsPerInch() != APolice.GetPixelsPerInch())
    ACanevas.SetFont(APolice);
}

}  // namespace

// The items, which tell the list box of every change.
class TCustomListBox::TElements final : public TStringList {
 public:
  KZ_CLASSE(TElements, TStringList)
};

TCustomListBox::TCustomListBox(TCleComposant ACle, TComponent* AOwner)
    : TCustomControl(ACle, AOwner), FItems(std::make_unique<TElements>()) {
  ControlStyle &= ~csClickEvents;  // the list tells its clicks itself
  ControlStyle |= csOpaque;        // the rows and what lies below them cover the client area
  FItems->OnChange = [this](TObject*) { ContenuChange(); };
  SetBounds(0, 0, 121, 97);
  SetTabStop(true);
  SetColor(clWindow);
}

TCustomListBox::~TCustomListBox() { FItems->OnChange = nullptr; }

TStrings* TCustomListBox::GetItems() const { return FItems.get(); }

void TCustomListBox::SetItems(const TStrings& AItems) { FItems->SetText(AItems.GetText()); }

void TCustomListBox::SetStyle(TListBoxStyle AStyle) {
  FStyle = AStyle;
  ContenuChange();
}

int32_t TCustomListBox::GetCount() const {
  return FStyle == lbVirtual ? FCount : FItems->GetCount();
}

void TCustomListBox::SetCount(int32_t ACount) {
  if (FStyle != lbVirtual) return;
  FCount = std::max(ACount, 0);
  ContenuChange();
}

String TCustomListBox::TexteElement(int32_t AIndex) {
  if (FStyle != lbVirtual) return FItems->Get(AIndex);
  String texte;
  if (OnData) OnData(this, AIndex, texte);
  return texte;
}

bool TCustomListBox::DessinProprietaire() const {
  return FStyle == lbOwnerDrawFixed || FStyle == lbOwnerDrawVariable;
}

void TCustomListBox::ContenuChange() {
  const int32_t nombre = GetCount();
  if (FMultiSelect) FSelection.resize(nombre);
  if (FStyle == lbOwnerDrawVariable)
    FHauteurs.assign(nombre, 0);
  else
    FHauteurs.clear();
  if (FItemIndex >= nombre) FItemIndex = -1;
  if (FAncre >= nombre) FAncre = -1;
  FTopIndex = std::clamp(FTopIndex, 0, std::max(nombre - 1, 0));
  ActualiserBarre();
  Invalidate();
}

void TCustomListBox::SetItemIndex(int32_t AIndex) {
  if (AIndex < -1 || AIndex >= GetCount()) AIndex = -1;
  if (FMultiSelect) {
    std::fill(FSelection.begin(), FSelection.end(), false);
    if (AIndex >= 0) FSelection[AIndex] = true;
  }
  FItemIndex = FAncre = AIndex;
  if (AIndex >= 0) RendreVisible(AIndex);
  Invalidate();
}

void TCustomListBox::SetItemHeight(int32_t AItemHeight) {
  if (AItemHeight <= 0) return;
  FItemHeight = AItemHeight;
  ContenuChange();
  SetBounds(GetLeft(), GetTop(), GetWidth(), GetHeight());
}

void TCustomListBox::SetTopIndex(int32_t ATopIndex) {
  const int32_t nombre = GetCount();
  // The last page stays full: no blank space below the last row.
  int32_t maximum = nombre;
  for (int32_t hauteur = 0; maximum > 0;) {
    hauteur += HauteurLigne(maximum - 1);
    if (hauteur > GetClientHeight()) break;
    --maximum;
  }
  ATopIndex = std::clamp(ATopIndex, 0, std::max(maximum, 0));
  if (ATopIndex == FTopIndex) return;
  FTopIndex = ATopIndex;
  ActualiserBarre();
  Invalidate();
}

void TCustomListBox::SetMultiSelect(bool AValeur) {
  FMultiSelect = AValeur;
  FSelection.assign(AValeur ? GetCount() : 0, false);
  if (AValeur && FItemIndex >= 0) FSelection[FItemIndex] = true;
  Invalidate();
}

bool TCustomListBox::GetSelected(int32_t AIndex) const {
  if (AIndex < 0 || AIndex >= GetCount()) return false;
  return FMultiSelect ? static_cast<bool>(FSelection[AIndex]) : AIndex == FItemIndex;
}

void TCustomListBox::SetSelected(int32_t AIndex, bool AValeur) {
  if (AIndex < 0 || AIndex >= GetCount()) return;
  if (FMultiSelect)
    FSelection[AIndex] = AValeur;
  else if (AValeur)
    FItemIndex = AIndex;
  else if (FItemIndex == AIndex)
    FItemIndex = -1;
  Invalidate();
}

int32_t TCustomListBox::GetSelCount() const {
  if (!FMultiSelect) return -1;
  return static_cast<int32_t>(std::count(FSelection.begin(), FSelection.end(), true));
}

void TCustomListBox::ClearSelection() {
  if (FMultiSelect)
    std::fill(FSelection.begin(), FSelection.end(), false);
  else
    FItemIndex = -1;
  Invalidate();
}

void TCustomListBox::SelectAll() {
  if (!FMultiSelect) return;
  std::fill(FSelection.begin(), FSelection.end(), true);
  Invalidate();
}

void TCustomListBox::SetSorted(bool ASorted) {
  FSorted = ASorted;
  FItems->SetSorted(ASorted);
}

void TCustomListBox::SetIntegralHeight(bool AValeur) {
  FIntegralHeight = AValeur;
  SetBounds(GetLeft(), GetTop(), GetWidth(), GetHeight());
}

void TCustomListBox::SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) {
  if (FIntegralHeight && FStyle != lbOwnerDrawVariable) {
    const int32_t cadre = GetHeight() - GetClientHeight();
    AHeight = std::max(AHeight - cadre, 0) / FItemHeight * FItemHeight + cadre;
  }
  TCustomControl::SetBounds(ALeft, ATop, AWidth, AHeight);
  ActualiserBarre();
}

int32_t TCustomListBox::HauteurLigne(int32_t AIndex) {
  if (FStyle != lbOwnerDrawVariable || AIndex < 0 ||
      AIndex >= static_cast<int32_t>(FHauteurs.size()))
    return FItemHeight;
  if (FHauteurs[AIndex] == 0) {
    int32_t hauteur = FItemHeight;
    MeasureItem(AIndex, hauteur);
    FHauteurs[AIndex] = std::max(hauteur, 1);
  }
  return FHauteurs[AIndex];
}

void TCustomListBox::MeasureItem(int32_t AIndex, int32_t& AHeight) {
  if (OnMeasureItem) OnMeasureItem(this, AIndex, AHeight);
}

TRect TCustomListBox::ItemRect(int32_t AIndex) {
  int32_t haut = 0;
  if (FStyle != lbOwnerDrawVariable) {
    haut = (AIndex - FTopIndex) * FItemHeight;
  } else if (AIndex >= FTopIndex) {
    for (int32_t i = FTopIndex; i < AIndex; ++i) haut += HauteurLigne(i);
  } else {
    for (int32_t i = AIndex; i < FTopIndex; ++i) haut -= HauteurLigne(i);
  }
  return {0, haut, GetClientWidth(), haut + HauteurLigne(AIndex)};
}

int32_t TCustomListBox::ItemAtPos(TPoint APos, bool AExisting) {
  const int32_t nombre = GetCount();
  if (APos.Y >= 0 && APos.X >= 0 && APos.X < GetClientWidth()) {
    int32_t haut = 0;
    for (int32_t i = FTopIndex; i < nombre && haut < GetClientHeight(); ++i) {
      haut += HauteurLigne(i);
      if (APos.Y < haut) return i;
    }
  }
  return AExisting ? -1 : nombre;
}

int32_t TCustomListBox::LignesVisibles() {
  int32_t lignes = 0;
  for (int32_t i = FTopIndex, haut = 0; i < GetCount(); ++i, ++lignes) {
    haut += HauteurLigne(i);
    if (haut > GetClientHeight()) break;
  }
  return std::max(lignes, 1);
}

void TCustomListBox::RendreVisible(int32_t AIndex) {
  if (AIndex < FTopIndex) return SetTopIndex(AIndex);
  int32_t haut = 0;
  for (int32_t i = FTopIndex; i <= AIndex; ++i) haut += HauteurLigne(i);
  int32_t haut_ = FTopIndex;
  while (haut > GetClientHeight() && haut_ < AIndex) haut -= HauteurLigne(haut_++);
  SetTopIndex(haut_);
}

// --- The scroll bar

bool TCustomListBox::BesoinBarre() {
  if (FTopIndex > 0) return true;
  const int32_t cadre = GetHeight() - GetClientHeight();
  int32_t haut = 0;
  for (int32_t i = 0; i < GetCount(); ++i) {
    haut += HauteurLigne(i);
    if (haut > GetHeight() - cadre) return true;
  }
  return false;
}

void TCustomListBox::ActualiserBarre() {
  const bool barre = BesoinBarre();
  if (barre == FBarre) {
    if (FBarre && HandleAllocated()) RedrawWindow(GetHandle(), nullptr, RDW_INVALIDATE | RDW_FRAME);
    return;
  }
  FBarre = barre;
  SetBorderWidth(GetBorderWidth());  // the frame measured again
}

TRect TCustomListBox::RectangleBarre() const {
  const TRect client = RectangleClientFenetre();
  return {client.Right, client.Top, client.Right + GetSystemMetrics(SM_CXVSCROLL), client.Bottom};
}

void TCustomListBox::DessinerBarre(HDC ADc) {
  const TRect barre = RectangleBarre();
  const int32_t fleche = std::min(barre.Width(), barre.Height() / 2);
  TBrush* pinceau = ADc->GetBrush();
  pinceau->SetStyle(bsSolid);
  pinceau->SetColor(clBtnFace);
  ADc->FillRect(barre);
  pinceau->SetColor(clBtnShadow);
  ADc->FrameRect({barre.Left, barre.Top, barre.Right, barre.Top + fleche});
  ADc->FrameRect({barre.Left, barre.Bottom - fleche, barre.Right, barre.Bottom});
  const int32_t nombre = std::max(GetCount(), 1);
  const int32_t piste = barre.Height() - 2 * fleche;
  const int32_t visibles = LignesVisibles();
  const int32_t pouce = std::clamp(piste * visibles / nombre, 8, std::max(piste, 8));
  const int32_t course = std::max(nombre - visibles, 1);
  const int32_t haut =
      barre.Top + fleche + static_cast<int32_t>(int64_t{piste - pouce} * FTopIndex / course);
  ADc->FillRect({barre.Left + 1, haut, barre.Right - 1, haut + pouce});
}

void TCustomListBox::ClicBarre(TPoint AEcran) {
  const TPoint client = ScreenToClient(AEcran);
  const int32_t y = client.Y + RectangleClientFenetre().Top;
  const TRect barre = RectangleBarre();
  const int32_t fleche = std::min(barre.Width(), barre.Height() / 2);
  if (y < barre.Top + fleche)
    SetTopIndex(FTopIndex - 1);
  else if (y >= barre.Bottom - fleche)
    SetTopIndex(FTopIndex + 1);
  else if (y < barre.Top + barre.Height() / 2)
    SetTopIndex(FTopIndex - LignesVisibles());
  else
    SetTopIndex(FTopIndex + LignesVisibles());
}

// --- Painting

void TCustomListBox::Paint() {
  TCanvas* canevas = GetCanvas();
  canevas->GetBrush()->SetStyle(bsSolid);
  const int32_t nombre = GetCount();
  int32_t haut = 0;
  for (int32_t i = FTopIndex; i < nombre && haut < GetClientHeight(); ++i) {
    const TRect rectangle{0, haut, GetClientWidth(), haut + HauteurLigne(i)};
    TOwnerDrawState etat = 0;
    if (GetSelected(i)) etat |= odSelected;
    if (!GetEnabled()) etat |= odDisabled;
    const bool focus = i == FItemIndex && Focused();
    if (focus) etat |= odFocused;
    RetablirPolice(*canevas, FFont);
    DrawItem(i, rectangle, etat);
    if (focus) canevas->DrawFocusRect(rectangle);
    haut = rectangle.Bottom;
  }
  // Below the last row.
  canevas->GetBrush()->SetStyle(bsSolid);
  canevas->GetBrush()->SetColor(FColor);
  canevas->FillRect({0, haut, GetClientWidth(), GetClientHeight()});
}

void TCustomListBox::DrawItem(int32_t AIndex, TRect ARect, TOwnerDrawState AState) {
  if (DessinProprietaire() && OnDrawItem) return OnDrawItem(this, AIndex, ARect, AState);
  TCanvas* canevas = GetCanvas();
  const bool choisi = AState & odSelected;
  canevas->GetBrush()->SetColor(choisi ? clHighlight : FColor);
  canevas->GetFont()->SetColor(choisi                  ? clHighlightText
                               : (AState & odDisabled) ? clGrayText
                                                       : FFont.GetColor());
  const String texte = TexteElement(AIndex);
  canevas->TextRect(ARect, ARect.Left + 2,
                    ARect.Top + (ARect.Height() - canevas->TextHeight(u"Ag")) / 2, texte);
}

// --- Input

void TCustomListBox::SelectionUtilisateur() { Click(); }

void TCustomListBox::SelectionnerPlage(int32_t ADe, int32_t AA) {
  if (!FMultiSelect) return;
  for (int32_t i = std::min(ADe, AA); i <= std::max(ADe, AA); ++i) FSelection[i] = true;
}

void TCustomListBox::Deplacer(int32_t AIndex, TShiftState AShift) {
  const int32_t nombre = GetCount();
  if (nombre == 0) return;
  AIndex = std::clamp(AIndex, 0, nombre - 1);
  if (!FMultiSelect) {
    const bool change = AIndex != FItemIndex;
    SetItemIndex(AIndex);
    if (change) SelectionUtilisateur();
    return;
  }
  if (ExtendedSelect) {
    if (FAncre < 0 || !(AShift & ssShift)) FAncre = AIndex;
    if (!(AShift & ssCtrl)) std::fill(FSelection.begin(), FSelection.end(), false);
    if (AShift & ssShift)
      SelectionnerPlage(FAncre, AIndex);
    else if (!(AShift & ssCtrl))
      FSelection[AIndex] = true;
  }
  FItemIndex = AIndex;
  RendreVisible(AIndex);
  Invalidate();
  SelectionUtilisateur();
}

void TCustomListBox::ChoisirALaSouris(int32_t AIndex, TShiftState AShift) {
  if (FMultiSelect && (!ExtendedSelect || AShift == ssCtrl)) {
    FSelection[AIndex] = !FSelection[AIndex];
    FItemIndex = FAncre = AIndex;
    Invalidate();
    SelectionUtilisateur();
    return;
  }
  Deplacer(AIndex, AShift);
}

void TCustomListBox::ToucheLigne(uint16_t AKey, TShiftState AShift) {
  const int32_t page = std::max(LignesVisibles() - 1, 1);
  const int32_t courant = std::max(FItemIndex, 0);
  switch (AKey) {
    case VK_UP:
    case VK_LEFT:
      Deplacer(FItemIndex < 0 ? 0 : courant - 1, AShift);
      break;
    case VK_DOWN:
    case VK_RIGHT:
      Deplacer(FItemIndex < 0 ? 0 : courant + 1, AShift);
      break;
    case VK_HOME:
      Deplacer(0, AShift);
      break;
    case VK_END:
      Deplacer(GetCount() - 1, AShift);
      break;
    case VK_PRIOR:
      Deplacer(courant - page, AShift);
      break;
    case VK_NEXT:
      Deplacer(courant + page, AShift);
      break;
    case VK_SPACE:
      if (FMultiSelect && FItemIndex >= 0 && (!ExtendedSelect || (AShift & ssCtrl))) {
        FSelection[FItemIndex] = !FSelection[FItemIndex];
        Invalidate();
        SelectionUtilisateur();
      }
      break;
    default:
      break;
  }
}

void TCustomListBox::RechercheIncrementale(char16_t ACaractere) {
  const int64_t maintenant = MaintenantTick();
  if (maintenant - FTickRecherche > kDelaiRecherche) FRecherche.clear();
  FTickRecherche = maintenant;
  FRecherche += ACaractere;
  const String prefixe = MajusculesInvariantes(FRecherche);
  const int32_t nombre = GetCount();
  // A first letter looks from the next row on; a longer prefix may stay on this one; without a
  // chosen row, from the first.
  const int32_t depart = FItemIndex < 0 ? 0 : FItemIndex + (FRecherche.size() == 1 ? 1 : 0);
  for (int32_t pas = 0; pas < nombre; ++pas) {
    const int32_t i = (depart + pas) % nombre;
    if (MajusculesInvariantes(TexteElement(i)).starts_with(prefixe)) return Deplacer(i, 0);
  }
}

void TCustomListBox::CreateParams(TCreateParams& AParams) {
  TCustomControl::CreateParams(AParams);
  AParams.Style |= WS_BORDER;
}

void TCustomListBox::WndProc(TMessage& AMessage) {
  switch (AMessage.Msg) {
    case WM_NCCALCSIZE:
      TCustomControl::WndProc(AMessage);
      if (FBarre)
        reinterpret_cast<TRect*>(AMessage.LParam)->Right -= GetSystemMetrics(SM_CXVSCROLL);
      return;
    case WM_NCPAINT:
      TCustomControl::WndProc(AMessage);
      if (FBarre) DessinerBarre(reinterpret_cast<HDC>(AMessage.WParam));
      return;
    case WM_NCHITTEST: {
      TCustomControl::WndProc(AMessage);
      if (!FBarre || AMessage.Result != HTBORDER) return;
      const TPoint client =
          ScreenToClient({GET_X_LPARAM(AMessage.LParam), GET_Y_LPARAM(AMessage.LParam)});
      const TPoint fenetre{client.X + RectangleClientFenetre().Left,
                           client.Y + RectangleClientFenetre().Top};
      if (PtInRect(RectangleBarre(), fenetre)) AMessage.Result = HTVSCROLL;
      return;
    }
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONDBLCLK:
      if (AMessage.WParam == static_cast<WPARAM>(HTVSCROLL))
        ClicBarre({GET_X_LPARAM(AMessage.LParam), GET_Y_LPARAM(AMessage.LParam)});
      return;
    case WM_GETDLGCODE:
      AMessage.Result = DLGC_WANTARROWS | DLGC_WANTCHARS;
      return;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      TCustomControl::WndProc(AMessage);
      Invalidate();
      return;
    case WM_KEYDOWN:
      ToucheLigne(static_cast<uint16_t>(AMessage.WParam), EtatModificateurs());
      return;
    case WM_CHAR:
      if (AMessage.WParam > u' ') RechercheIncrementale(static_cast<char16_t>(AMessage.WParam));
      return;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      if (CanFocus() && !Focused()) SetFocus();
      const int32_t index =
          ItemAtPos({GET_X_LPARAM(AMessage.LParam), GET_Y_LPARAM(AMessage.LParam)}, true);
      // The row chosen before a drag the press may start.
      if (index >= 0) ChoisirALaSouris(index, EtatSouris(AMessage.WParam));
      TCustomControl::WndProc(AMessage);
      return;
    }
    case WM_MOUSEWHEEL:
      SetTopIndex(FTopIndex - GET_WHEEL_DELTA_WPARAM(AMessage.WParam) * kLignesMolette / 120);
      AMessage.Result = 1;
      return;
    case LB_GETCOUNT:
      AMessage.Result = GetCount();
      return;
    case LB_SETCOUNT:
      SetCount(static_cast<int32_t>(AMessage.WParam));
      return;
    case LB_ADDSTRING:
      AMessage.Result = FItems->Add(reinterpret_cast<const char16_t*>(AMessage.LParam));
      return;
    case LB_INSERTSTRING: {
      const auto index = static_cast<int32_t>(AMessage.WParam);
      const int32_t place = index < 0 || index > GetCount() ? GetCount() : index;
      FItems->Insert(place, reinterpret_cast<const char16_t*>(AMessage.LParam));
      AMessage.Result = place;
      return;
    }
    case LB_DELETESTRING: {
      const auto index = static_cast<int32_t>(AMessage.WParam);
      if (index < 0 || index >= FItems->GetCount()) {
        AMessage.Result = LB_ERR;
        return;
      }
      FItems->Delete(index);
      AMessage.Result = GetCount();
      return;
    }
    case LB_RESETCONTENT:
      FItems->Clear();
      return;
    case LB_GETCURSEL:
      AMessage.Result = FItemIndex;
      return;
    case LB_SETCURSEL:
      SetItemIndex(static_cast<int32_t>(AMessage.WParam));
      AMessage.Result = FItemIndex;
      return;
    case LB_GETSEL:
      AMessage.Result = GetSelected(static_cast<int32_t>(AMessage.WParam));
      return;
    case LB_SETSEL: {
      const auto index = static_cast<int32_t>(AMessage.LParam);
      if (index == -1) {
        AMessage.WParam ? SelectAll() : ClearSelection();
      } else {
        SetSelected(index, AMessage.WParam != 0);
      }
      return;
    }
    case LB_GETSELCOUNT:
      AMessage.Result = GetSelCount();
      return;
    case LB_GETTEXTLEN:
    case LB_GETTEXT: {
      const auto index = static_cast<int32_t>(AMessage.WParam);
      if (index < 0 || index >= GetCount()) {
        AMessage.Result = LB_ERR;
        return;
      }
      const String texte = TexteElement(index);
      if (AMessage.Msg == LB_GETTEXT) {
        auto* tampon = reinterpret_cast<char16_t*>(AMessage.LParam);
        std::copy(texte.begin(), texte.end(), tampon);
        tampon[texte.size()] = 0;
      }
      AMessage.Result = static_cast<LRESULT>(texte.size());
      return;
    }
    case LB_GETTOPINDEX:
      AMessage.Result = FTopIndex;
      return;
    case LB_SETTOPINDEX:
      SetTopIndex(static_cast<int32_t>(AMessage.WParam));
      return;
    case LB_GETITEMRECT:
      *reinterpret_cast<TRect*>(AMessage.LParam) = ItemRect(static_cast<int32_t>(AMessage.WParam));
      AMessage.Result = 1;
      return;
    case LB_SETITEMHEIGHT:
      SetItemHeight(static_cast<int32_t>(AMessage.LParam & 0xFFFF));
      return;
    case LB_GETITEMHEIGHT:
      AMessage.Result = HauteurLigne(static_cast<int32_t>(AMessage.WParam));
      return;
    case LB_ITEMFROMPOINT: {
      const int32_t index =
          ItemAtPos({GET_X_LPARAM(AMessage.LParam), GET_Y_LPARAM(AMessage.LParam)}, false);
      // The high word says the point lies outside the rows.
      AMessage.Result = index < GetCount() ? index : MAKELPARAM(std::max(GetCount() - 1, 0), 1);
      return;
    }
    case LB_FINDSTRINGEXACT: {
      const String cherche =
          MajusculesInvariantes(reinterpret_cast<const char16_t*>(AMessage.LParam));
      const int32_t nombre = GetCount();
      const int32_t depart = static_cast<int32_t>(AMessage.WParam) + 1;
      AMessage.Result = LB_ERR;
      for (int32_t pas = 0; pas < nombre; ++pas) {
        const int32_t i = ((depart + pas) % nombre + nombre) % nombre;
        if (MajusculesInvariantes(TexteElement(i)) == cherche) {
          AMessage.Result = i;
          return;
        }
      }
      return;
    }
    default:
      TCustomControl::WndProc(AMessage);
  }
}
