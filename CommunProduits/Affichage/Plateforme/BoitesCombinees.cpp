#include "CommunProduits/Affichage/Plateforme/BoitesCombinees.h"

#include <QGuiApplication>

#include "CommunProduits/Affichage/Plateforme/Application.h"
#include "CommunProduits/Affichage/Plateforme/Moniteurs.h"
#include "CommunProduits/Affichage/Plateforme/Qt/HoteFenetre.h"
#include "CommunProduits/Objets/Texte/Casse.h"

// The rows of a combo: a pop-up window that never takes the focus (the keys stay with the combo)
// and follows the pointer; a press chooses. With csSimple, a child of the combo.
class TListeCombo final : public TCustomListBox {
 public:
  KZ_CLASSE(TListeCombo, TCustomListBox)
  TListeCombo(TCleComposant ACle, TComponent* AOwner, TCustomComboBox& ACombo)
      : TCustomListBox(ACle, AOwner), FCombo(ACombo) {
    SetVisible(false);
    SetTabStop(false);
  }

 protected:
  void CreateParams(TCreateParams& AParams) override {
    TCustomListBox::CreateParams(AParams);
    if (GetParent()) return;
    AParams.Style = WS_POPUP | WS_BORDER;
    AParams.ExStyle |= WS_EX_TOOLWINDOW;
    AParams.WinClassName = u"ComboLBox";
  }
  void WndProc(TMessage& AMessage) override {
    const TPoint point{GET_X_LPARAM(AMessage.LParam), GET_Y_LPARAM(AMessage.LParam)};
    switch (AMessage.Msg) {
      case WM_MOUSEMOVE:
        if (GetParent()) break;
        if (const int32_t index = ItemAtPos(point, true); index >= 0 && index != GetItemIndex())
          SetItemIndex(index);
        return;
      case WM_LBUTTONDOWN:
        if (const int32_t index = ItemAtPos(point, true); index >= 0) {
          SetItemIndex(index);
          FCombo.ChoisirLigne(index);
          if (!GetParent()) FCombo.Fermer(true);
        }
        if (GetParent() && FCombo.CanFocus()) FCombo.SetFocus();
        return;
      default:
        break;
    }
    TCustomListBox::WndProc(AMessage);
  }

 private:
  TCustomComboBox& FCombo;
};

namespace {

constexpr uint16_t VK_F4 = VK_F1 + 3;

}  // namespace

TCustomComboBox::TCustomComboBox(TCleComposant ACle, TComponent* AOwner)
    : TCustomEdit(ACle, AOwner) {
  FListe = CreerComposant<TListeCombo>(this, *this);
  FListe->OnDrawItem = TDrawItemEvent(this, &TCustomComboBox::DessinerLigne);
  FListe->OnMeasureItem = TMeasureItemEvent(this, &TCustomComboBox::MesurerLigne);
  AutoSelect = true;
  SetBounds(GetLeft(), GetTop(), 145, 21);
}

TCustomComboBox::~TCustomComboBox() {
  if (FFiltre) Application()->RetirerFiltreEntrees(FFiltre);
}

TCustomListBox* TCustomComboBox::Liste() const { return FListe; }
TStrings* TCustomComboBox::GetItems() const { return FListe->GetItems(); }
int32_t TCustomComboBox::GetItemIndex() const { return FListe->GetItemIndex(); }
int32_t TCustomComboBox::GetItemHeight() const { return FListe->GetItemHeight(); }
void TCustomComboBox::SetItemHeight(int32_t AItemHeight) { FListe->SetItemHeight(AItemHeight); }
bool TCustomComboBox::GetSorted() const { return FListe->GetSorted(); }
void TCustomComboBox::SetSorted(bool ASorted) { FListe->SetSorted(ASorted); }

void TCustomComboBox::SetStyle(TComboBoxStyle AStyle) {
  if (FDeroulee) Fermer(false);
  FStyle = AStyle;
  const bool proprietaire = AStyle == csOwnerDrawFixed || AStyle == csOwnerDrawVariable;
  FListe->SetStyle(AStyle == csOwnerDrawVariable ? lbOwnerDrawVariable
                   : proprietaire                ? lbOwnerDrawFixed
                                                 : lbStandard);
  FListe->SetParent(AStyle == csSimple ? this : nullptr);
  FListe->SetVisible(AStyle == csSimple);
  MontrerZone(!Peinte());
  Placer();
  Invalidate();
}

void TCustomComboBox::SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) {
  TCustomEdit::SetBounds(ALeft, ATop, AWidth, AHeight);
  Placer();
}

void TCustomComboBox::Placer() {
  if (!FListe) return;
  PlacerZone();
  if (FStyle == csSimple)
    FListe->SetBounds(0, RectangleZone().Bottom, GetClientWidth(),
                      std::max(GetClientHeight() - RectangleZone().Bottom, 0));
}

TRect TCustomComboBox::RectangleBouton() {
  const TRect client = GetClientRect();
  if (FStyle == csSimple) return {};
  return {client.Right - GetSystemMetrics(SM_CXVSCROLL), client.Top, client.Right, client.Bottom};
}

TRect TCustomComboBox::RectangleZone() {
  const TRect client = GetClientRect();
  if (FStyle == csSimple)
    return {0, 0, client.Right, std::min(client.Bottom, FListe->GetItemHeight() + 5)};
  return {client.Left + 2, client.Top, RectangleBouton().Left, client.Bottom};
}

void TCustomComboBox::SetItemIndex(int32_t AIndex) {
  FListe->SetItemIndex(AIndex);
  FTexteParLigne = true;
  SetText(FListe->GetItemIndex() >= 0 ? FListe->TexteElement(FListe->GetItemIndex()) : String());
  FTexteParLigne = false;
  Invalidate();
}

void TCustomComboBox::Change() {
  if (!FTexteParLigne) TCustomEdit::Change();
}

void TCustomComboBox::Select() {
  if (OnSelect)
    OnSelect(this);
  else
    TCustomEdit::Change();
}

void TCustomComboBox::ChoisirLigne(int32_t AIndex) {
  const bool change = AIndex != GetItemIndex() || GetText() != FListe->TexteElement(AIndex);
  SetItemIndex(AIndex);
  FAvantDeroulement = AIndex;
  if (!Peinte()) SelectAll();
  if (change) Select();
}

void TCustomComboBox::DropDown() {
  if (OnDropDown) OnDropDown(this);
}

void TCustomComboBox::CloseUp() {
  if (OnCloseUp) OnCloseUp(this);
}

void TCustomComboBox::SetDroppedDown(bool AValeur) {
  if (FStyle == csSimple || AValeur == FDeroulee) return;
  if (!AValeur) return Fermer(false);
  DropDown();
  FAvantDeroulement = GetItemIndex();
  // At least as wide as the combo; below it, or above when the work area has no room there.
  const TPoint coin =
      ClientToScreen({-RectangleClientFenetre().Left, -RectangleClientFenetre().Top});
  const TRect combo = Bounds(coin.X, coin.Y, GetWidth(), GetHeight());
  const TRect zone = Screen()->MonitorFromRect(combo)->WorkareaRect();
  const int32_t lignes = std::clamp(FListe->GetCount(), 1, std::max(DropDownCount, 1));
  const int32_t hauteur = lignes * FListe->GetItemHeight() + 2;
  const int32_t largeur = std::max(GetWidth(), FDroppedWidth);
  int32_t y = combo.Bottom;
  if (y + hauteur > zone.Bottom && combo.Top - hauteur >= zone.Top) y = combo.Top - hauteur;
  const int32_t x = std::max(std::min(combo.Left, zone.Right - largeur), zone.Left);
  FListe->SetBounds(x, y, largeur, hauteur);
  if (GetItemIndex() >= 0) FListe->SetTopIndex(GetItemIndex());
  FDeroulee = true;
  FListe->Show();
  FFiltre = Application()->AjouterFiltreEntrees([this](TMsg& AMessage) {
    const bool pression =
        AMessage.message == WM_LBUTTONDOWN || AMessage.message == WM_RBUTTONDOWN ||
        AMessage.message == WM_MBUTTONDOWN || AMessage.message == WM_NCLBUTTONDOWN;
    if (!pression || AMessage.hwnd == FListe->GetHandle()) return false;
    const bool surCombo = AMessage.hwnd == GetHandle();
    Fermer(false);
    return surCombo;  // a press on the combo only closes it
  });
  QObject::connect(qApp, &QGuiApplication::applicationStateChanged, FListe->Hote(),
                   [this](Qt::ApplicationState AEtat) {
                     if (AEtat != Qt::ApplicationActive) Fermer(false);
                   });
  Invalidate();
}

void TCustomComboBox::Fermer(bool AChoisir) {
  if (!FDeroulee) return;
  FDeroulee = false;
  if (FFiltre) Application()->RetirerFiltreEntrees(std::exchange(FFiltre, 0));
  if (FListe->Hote())
    QObject::disconnect(qApp, &QGuiApplication::applicationStateChanged, FListe->Hote(), nullptr);
  FListe->Hide();
  // A row only pointed at is no choice.
  if (!AChoisir && FListe->GetItemIndex() != FAvantDeroulement)
    FListe->SetItemIndex(FAvantDeroulement);
  CloseUp();
  Invalidate();
}

bool TCustomComboBox::ToucheEdition(uint16_t AKey, TShiftState AShift) {
  const bool plain = !(AShift & (ssCtrl | ssAlt));
  if (AKey == VK_F4 && plain) {
    SetDroppedDown(!FDeroulee);
    return true;
  }
  if (FDeroulee && plain && (AKey == VK_RETURN || AKey == VK_ESCAPE)) {
    if (AKey == VK_RETURN && FListe->GetItemIndex() >= 0) ChoisirLigne(FListe->GetItemIndex());
    Fermer(AKey == VK_RETURN);
    return true;
  }
  const bool ligne = AKey == VK_UP || AKey == VK_DOWN || AKey == VK_PRIOR || AKey == VK_NEXT ||
                     (Peinte() && (AKey == VK_HOME || AKey == VK_END));
  if (!ligne || !plain) return TCustomEdit::ToucheEdition(AKey, AShift);
  const int32_t avant = FListe->GetItemIndex();
  FListe->Perform(WM_KEYDOWN, AKey);
  if (FListe->GetItemIndex() != avant && FListe->GetItemIndex() >= 0)
    ChoisirLigne(FListe->GetItemIndex());
  return true;
}

void TCustomComboBox::TaperCaractere(char16_t ACaractere) {
  if (Peinte()) {
    // Type-ahead over the rows.
    const int32_t avant = FListe->GetItemIndex();
    if (ACaractere >= u' ') FListe->Perform(WM_CHAR, ACaractere);
    if (FListe->GetItemIndex() != avant) ChoisirLigne(FListe->GetItemIndex());
    return;
  }
  int32_t ancre, curseur;
  SelectionZone(ancre, curseur);
  const String texte = TexteZone();
  const bool aLaFin = std::max(ancre, curseur) == static_cast<int32_t>(texte.size());
  if (!AutoComplete || ACaractere < u' ' || !aLaFin) return TCustomEdit::TaperCaractere(ACaractere);
  // The prefix typed completed with the first row that starts with it, in one change.
  const String prefixe = texte.substr(0, std::min(ancre, curseur)) + ACaractere;
  const String cle = MajusculesInvariantes(prefixe);
  for (int32_t i = 0; i < FListe->GetCount(); ++i) {
    const String element = FListe->TexteElement(i);
    if (!MajusculesInvariantes(element).starts_with(cle)) continue;
    if (element != texte) {
      DefinirSelectionZone(0, static_cast<int32_t>(texte.size()));
      RemplacerSelection(element);
    }
    FListe->SetItemIndex(i);
    DefinirSelectionZone(static_cast<int32_t>(element.size()),
                         static_cast<int32_t>(prefixe.size()));
    return;
  }
  FListe->SetItemIndex(-1);
  TCustomEdit::TaperCaractere(ACaractere);
}

void TCustomComboBox::DessinerLigne(TWinControl* AControl, int32_t AIndex, TRect ARect,
                                    TOwnerDrawState AState) {
  if (OnDrawItem) OnDrawItem(AControl, AIndex, ARect, AState);
}

void TCustomComboBox::MesurerLigne(TWinControl* AControl, int32_t AIndex, int32_t& AHeight) {
  if (OnMeasureItem) OnMeasureItem(AControl, AIndex, AHeight);
}

void TCustomComboBox::DessinerFace(HDC ADc, const TRect& AFace, TOwnerDrawState AState) {
  const bool proprietaire = FStyle == csOwnerDrawFixed || FStyle == csOwnerDrawVariable;
  if (proprietaire && OnDrawItem) {
    FCanevasFace = ADc;
    try {
      OnDrawItem(this, GetItemIndex(), AFace, AState | odComboBoxEdit);
    } catch (...) {
      FCanevasFace = nullptr;
      throw;
    }
    FCanevasFace = nullptr;
    return;
  }
  const String texte = GetItemIndex() >= 0 ? FListe->TexteElement(GetItemIndex()) : String();
  ADc->TextRect(AFace, 3, (AFace.Height() - ADc->TextHeight(u"Ag")) / 2, texte);
}

void TCustomComboBox::PaintWindow(HDC ADc) {
  TCustomEdit::PaintWindow(ADc);
  const TRect bouton = RectangleBouton();
  TBrush* pinceau = ADc->GetBrush();
  pinceau->SetStyle(bsSolid);
  if (Peinte()) {
    const TRect face{0, 0, bouton.Left, GetClientHeight()};
    const bool focus = Focused() && !FDeroulee;
    pinceau->SetColor(focus ? clHighlight : FColor);
    ADc->FillRect(face);
    ADc->SetFont(FFont);
    ADc->GetFont()->SetColor(focus ? clHighlightText : FFont.GetColor());
    DessinerFace(ADc, face, (focus ? odSelected | odFocused : 0) | (GetEnabled() ? 0 : odDisabled));
    if (focus) ADc->DrawFocusRect(face);
  }
  if (IsRectEmpty(bouton)) return;
  pinceau->SetColor(clBtnFace);
  ADc->FillRect(bouton);
  pinceau->SetColor(clBtnShadow);
  ADc->FrameRect(bouton);
  // The arrow: a small triangle pointing down.
  const int32_t cx = (bouton.Left + bouton.Right) / 2, cy = (bouton.Top + bouton.Bottom) / 2;
  pinceau->SetColor(clBtnText);
  for (int32_t i = 0; i < 4; ++i) ADc->FillRect({cx - 3 + i, cy - 1 + i, cx + 4 - i, cy + i});
}

void TCustomComboBox::WndProc(TMessage& AMessage) {
  switch (AMessage.Msg) {
    case WM_SYSKEYDOWN:
      if (AMessage.WParam == VK_DOWN || AMessage.WParam == VK_UP) {
        SetDroppedDown(!FDeroulee);
        return;
      }
      break;
    case WM_GETDLGCODE:
      TCustomEdit::WndProc(AMessage);
      if (FDeroulee) AMessage.Result |= DLGC_WANTALLKEYS;
      return;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      const TPoint point{GET_X_LPARAM(AMessage.LParam), GET_Y_LPARAM(AMessage.LParam)};
      if (Peinte() || PtInRect(RectangleBouton(), point)) {
        if (CanFocus() && !Focused()) SetFocus();
        SetDroppedDown(!FDeroulee);
        return;
      }
      break;
    }
    case WM_KILLFOCUS:
      Fermer(false);
      break;
    case WM_SETFOCUS:
    case CM_ENABLEDCHANGED:
      TCustomEdit::WndProc(AMessage);
      Invalidate();
      return;
    case CB_ADDSTRING:
    case CB_INSERTSTRING:
    case CB_DELETESTRING:
    case CB_RESETCONTENT:
    case CB_GETCOUNT:
    case CB_GETLBTEXT:
    case CB_GETLBTEXTLEN:
    case CB_GETITEMHEIGHT:
    case CB_FINDSTRINGEXACT:
      // The list's messages of the same meaning: LB_ADDSTRING is CB_ADDSTRING + $3D, and so on.
      AMessage.Result = FListe->Perform(AMessage.Msg == CB_ADDSTRING       ? LB_ADDSTRING
                                        : AMessage.Msg == CB_INSERTSTRING  ? LB_INSERTSTRING
                                        : AMessage.Msg == CB_DELETESTRING  ? LB_DELETESTRING
                                        : AMessage.Msg == CB_RESETCONTENT  ? LB_RESETCONTENT
                                        : AMessage.Msg == CB_GETCOUNT      ? LB_GETCOUNT
                                        : AMessage.Msg == CB_GETLBTEXT     ? LB_GETTEXT
                                        : AMessage.Msg == CB_GETLBTEXTLEN  ? LB_GETTEXTLEN
                                        : AMessage.Msg == CB_GETITEMHEIGHT ? LB_GETITEMHEIGHT
                                                                           : LB_FINDSTRINGEXACT,
                                        AMessage.WParam, AMessage.LParam);
      return;
    case CB_SETITEMHEIGHT:
      SetItemHeight(static_cast<int32_t>(AMessage.LParam));
      return;
    case CB_GETCURSEL:
      AMessage.Result = GetItemIndex();
      return;
    case CB_SETCURSEL:
      SetItemIndex(static_cast<int32_t>(AMessage.WParam));
      AMessage.Result = GetItemIndex() >= 0 ? GetItemIndex() : CB_ERR;
      return;
    case CB_SHOWDROPDOWN:
      SetDroppedDown(AMessage.WParam != 0);
      AMessage.Result = 1;
      return;
    case CB_GETDROPPEDSTATE:
      AMessage.Result = FDeroulee;
      return;
    case CB_SETDROPPEDWIDTH:
      FDroppedWidth = static_cast<int32_t>(AMessage.WParam);
      AMessage.Result = std::max(GetWidth(), FDroppedWidth);
      return;
    case CB_GETDROPPEDWIDTH:
      AMessage.Result = std::max(GetWidth(), FDroppedWidth);
      return;
    case CB_LIMITTEXT:
      SetMaxLength(static_cast<int32_t>(AMessage.WParam));
      AMessage.Result = 1;
      return;
    default:
      break;
  }
  TCustomEdit::WndProc(AMessage);
}
