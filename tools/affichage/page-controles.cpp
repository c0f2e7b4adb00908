/*
 * Builds a page of small controls that paint themselves, plus a combo box, and passes their events
 * to the caller's three functions. Placer creates each control with AParent as owner and parent;
 * CreerPageControles then connects the functions. Clicks, menu choices and combo events go from
 * the control's own handler straight to the matching function. The painted classes share
 * TexteCentre, which expects the font colour to be set beforehand.
 */
#include "tools/affichage/page-controles.h"

#include "CommunProduits/Affichage/Plateforme/BoitesCombinees.h"
#include "CommunProduits/Affichage/Plateforme/DessinTexte.h"
#include "CommunProduits/Affichage/Plateforme/Menus.h"

namespace {

// The face of the button once it is down.
constexpr TColor kCouleurEnfonce = 0x00C08040;

// Draws over what is already painted: the clear brush keeps the text from filling its background,
// and the brush is made solid again for the caller's next fill. DT_VCENTER works only together
// with DT_SINGLELINE, and DT_NOPREFIX draws an "&" as it is instead of underlining the next
// letter.
void TexteCentre(TCanvas& ACanvas, StringView ATexte, TRect ARect) {
  ACanvas.GetBrush()->SetStyle(bsClear);
  DrawTextW(ACanvas.GetHandle(), ATexte, ARect,
            DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  ACanvas.GetBrush()->SetStyle(bsSolid);
}

class TBoutonBascule final : public TCustomControl {
 public:
  KZ_CLASSE(TBoutonBascule, TCustomControl)
  using TCustomControl::TCustomControl;

  std::function<void(int)> SurClic;

  void Click() override {
    // Nothing sets this back to false: later clicks only raise the count, and the button keeps its
    // pressed colours.
    FEnfonce = true;
    ++FClics;
    Invalidate();
    if (SurClic) SurClic(FClics);
  }

 protected:
  void Paint() override {
    TCanvas& canvas = *GetCanvas();
    const TRect client = GetClientRect();
    canvas.GetBrush()->SetColor(FEnfonce ? kCouleurEnfonce : clBtnFace);
    canvas.FillRect(client);
    canvas.GetBrush()->SetColor(FEnfonce ? clBtnShadow : clBtnHighlight);
    canvas.FrameRect(client);
    canvas.GetFont()->SetColor(FEnfonce ? clWhite : clBtnText);
    TexteCentre(canvas, GetCaption(), client);
  }

 private:
  bool FEnfonce = false;
  int FClics = 0;
};

// An edit-like control whose right strip, 18 pixels wide, is taken out of the client area and
// painted as a button. The strip's width is used twice, when the client area is computed and when
// the non-client area is painted, and both must agree.
class TEditZone final : public TCustomControl {
 public:
  KZ_CLASSE(TEditZone, TCustomControl)
  using TCustomControl::TCustomControl;

 protected:
  static constexpr int32_t kZone = 18;

  void CreateParams(TCreateParams& AParams) override {
    TCustomControl::CreateParams(AParams);
    AParams.Style |= WS_BORDER;
  }
  void WndProc(TMessage& AMessage) override {
    TCustomControl::WndProc(AMessage);
    // The base class has computed the client rectangle by now, and the strip is cut from its right
    // side. With a control 200 wide and a border of 1 on each side, 200 - 2 - 18 = 180 remain for
    // the client area.
    if (AMessage.Msg == WM_NCCALCSIZE) reinterpret_cast<TRect*>(AMessage.LParam)->Right -= kZone;
    if (AMessage.Msg != WM_NCPAINT) return;
    // WParam carries the canvas to paint on. The coordinates are those of the whole control,
    // border included, not those of the client area.
    TCanvas& dc = *reinterpret_cast<HDC>(AMessage.WParam);
    // The 1 on each side is the border added by WS_BORDER. For a control of 200 x 24 the strip
    // spans x 181 to 199 and y 1 to 23, just right of the client area.
    const TRect zone{GetWidth() - 1 - kZone, 1, GetWidth() - 1, GetHeight() - 1};
    dc.GetBrush()->SetColor(clBtnFace);
    dc.FillRect(zone);
    dc.GetFont()->SetColor(clBtnText);
    TexteCentre(dc, u"…", zone);
  }
  void Paint() override {
    GetCanvas()->GetBrush()->SetColor(clWindow);
    GetCanvas()->FillRect(GetClientRect());
    GetCanvas()->GetFont()->SetColor(clWindowText);
    GetCanvas()->TextOut(3, 3, GetCaption());
  }
};

class TEtiquette final : public TGraphicControl {
 public:
  KZ_CLASSE(TEtiquette, TGraphicControl)
  using TGraphicControl::TGraphicControl;

 protected:
  void Paint() override {
    GetCanvas()->GetFont()->SetColor(clWindowText);
    // Nothing is filled and the text has a clear brush, so what lies behind the label stays
    // visible around the letters.
    GetCanvas()->GetBrush()->SetStyle(bsClear);
    GetCanvas()->TextOut(0, 0, GetCaption());
  }
};

// Its hover band is drawn through its canvas outside painting; leaving repaints it away. Its
// context menu's clicks go to SurMenu.
class TSurvol final : public TCustomControl {
 public:
  KZ_CLASSE(TSurvol, TCustomControl)
  using TCustomControl::TCustomControl;

  // Called without a test, so it must be set before a menu item can be clicked.
  std::function<void(const String&)> SurMenu;
  void SurClicMenu(TObject* ASender) { SurMenu(static_cast<TMenuItem*>(ASender)->Caption); }

 protected:
  void WndProc(TMessage& AMessage) override {
    TCustomControl::WndProc(AMessage);
    if (AMessage.Msg == CM_MOUSEENTER) {
      TCanvas* canvas = GetCanvas();
      canvas->GetBrush()->SetColor(clHighlight);
      // The band covers the bottom 4 pixels, y 36 to 40 in a control 40 high. Paint does not draw
      // it, so a repaint while the pointer is inside removes it until the pointer enters again.
      canvas->FillRect(Bounds(0, GetClientHeight() - 4, GetClientWidth(), 4));
    } else if (AMessage.Msg == CM_MOUSELEAVE) {
      Invalidate();
    }
  }
  void Paint() override {
    GetCanvas()->GetBrush()->SetColor(clWindow);
    GetCanvas()->FillRect(GetClientRect());
    GetCanvas()->GetFont()->SetColor(clWindowText);
    TexteCentre(*GetCanvas(), GetCaption(), GetClientRect());
  }
};

// Tells its list's opening, closing and choice.
class TComboDemo final : public TComboBox {
 public:
  KZ_CLASSE(TComboDemo, TComboBox)
  TComboDemo(TCleComposant ACle, TComponent* AOwner) : TComboBox(ACle, AOwner) {
    OnDropDown = TNotifyEvent(this, &TComboDemo::SurOuverture);
    OnCloseUp = TNotifyEvent(this, &TComboDemo::SurFermeture);
    OnSelect = TNotifyEvent(this, &TComboDemo::SurChoix);
  }

  std::function<void(const String&)> SurCombo;

 private:
  void SurOuverture(TObject*) { SurCombo(u"ouvert"); }
  void SurFermeture(TObject*) { SurCombo(u"ferme"); }
  void SurChoix(TObject*) { SurCombo(GetText()); }
};

// The parent is set last, so the control already has its caption and place when it joins the page.
// AParent owns it, and the caller must not delete the pointer returned.
template <class T>
T* Placer(TWinControl& AParent, StringView ACaption, TRect ABounds) {
  T* controle = CreerComposant<T>(&AParent);
  controle->SetCaption(ACaption);
  controle->SetBoundsRect(ABounds);
  controle->SetParent(&AParent);
  return controle;
}

}  // namespace

// ASurClic may be empty, as the button tests it before calling. ASurMenu and ASurCombo are called
// directly and must hold functions.
void CreerPageControles(TWinControl& AParent, std::function<void(int ANombre)> ASurClic,
                        std::function<void(const String& ALibelle)> ASurMenu,
                        std::function<void(const String& AEvenement)> ASurCombo) {
  auto* bouton = Placer<TBoutonBascule>(AParent, u"Cliquer", Bounds(20, 20, 120, 32));
  bouton->SurClic = std::move(ASurClic);
  Placer<TEditZone>(AParent, u"Saisie", Bounds(20, 70, 200, 24));
  auto* etiquette =
      Placer<TEtiquette>(AParent, u"Survoler pour l'info-bulle", Bounds(20, 110, 200, 18));
  etiquette->SetHint(u"Une info-bulle");
  etiquette->SetShowHint(true);
  auto* survol = Placer<TSurvol>(AParent, u"Survol", Bounds(20, 140, 200, 40));
  survol->SurMenu = std::move(ASurMenu);
  auto* menu = CreerComposant<TPopupMenu>(&AParent);
  for (const char16_t* libelle : {u"Premier", u"Second"}) {
    auto* element = CreerComposant<TMenuItem>(&AParent);
    element->Caption = libelle;
    element->OnClick = TNotifyEvent(survol, &TSurvol::SurClicMenu);
    menu->GetItems()->Add(element);
  }
  survol->PopupMenu = menu;
  auto* combo = Placer<TComboDemo>(AParent, u"", Bounds(260, 20, 160, 24));
  combo->SetStyle(csDropDownList);
  for (const char16_t* jour : {u"Lundi", u"Mardi", u"Mercredi"}) combo->GetItems()->Add(jour);
  combo->SetItemIndex(0);
  // Given once the list is filled and its first item selected. Until then SurCombo is empty and
  // its handlers would throw, so nothing above may raise the combo's events.
  combo->SurCombo = std::move(ASurCombo);
}
