/*
 * Keeps an ordered list of pages, shows the active one and draws one tab for each page whose tab
 * is visible. TTabSheet::SetPageControl updates both sides of the link between page and control,
 * so FPages and FPageControl stay in step. Two kinds of index exist: positions in FPages, and
 * positions among the visible tabs, used by TabRect, IndexOfTabAt and OnDrawTab. A click or
 * Ctrl+Tab passes through ChangerPage and its events before SetActivePage. Painting and hit
 * testing both start from TabRect.
 */
#include "CommunProduits/Affichage/Plateforme/Onglets.h"

#include <algorithm>

#include "CommunProduits/Affichage/Plateforme/ControlesStandard.h"
#include "CommunProduits/Affichage/Plateforme/DessinTexte.h"

namespace {

constexpr int32_t kMargeOnglet = 6;  // each side of a tab's caption
constexpr int32_t kSaillie = 2;      // how much the active tab stands out

}  // namespace

// --- TTabSheet

TTabSheet::TTabSheet(TCleComposant ACle, TComponent* AOwner) : TCustomControl(ACle, AOwner) {
  FVisible = false;
  ControlStyle |= csAcceptsControls;
}

void TTabSheet::SetPageControl(TPageControl* APageControl) {
  if (APageControl == FPageControl) return;
  if (FPageControl) {
    TPageControl* ancien = FPageControl;
    // Taken out of the list first, so that FindNextPage below cannot choose the page that is
    // leaving.
    std::erase(ancien->FPages, this);
    FPageControl = nullptr;
    // With no current page the forward search starts at the first page, whether its tab is visible
    // or not. It gives null when the list is empty, and the control then has no active page.
    if (ancien->FActivePage == this)
      ancien->SetActivePage(ancien->FindNextPage(nullptr, true, false));
    ancien->Invalidate();
  }
  FPageControl = APageControl;
  if (!FPageControl) return SetParent(nullptr);
  FPageControl->FPages.push_back(this);
  // Hidden before it gets its parent, so a page added behind the active one does not appear over
  // it.
  SetVisible(false);
  SetAlign(alClient);
  SetParent(FPageControl);
  if (!FPageControl->FActivePage) FPageControl->SetActivePage(this);
  FPageControl->Invalidate();
}

// Counts the pages with a hidden tab too, so this is not the index TabRect takes.
int32_t TTabSheet::GetPageIndex() const {
  if (!FPageControl) return -1;
  const auto& pages = FPageControl->FPages;
  return static_cast<int32_t>(std::find(pages.begin(), pages.end(), this) - pages.begin());
}

void TTabSheet::SetTabVisible(bool AValeur) {
  FTabVisible = AValeur;
  if (FPageControl) FPageControl->Invalidate();
}

void TTabSheet::SetCaption(StringView ACaption) {
  TCustomControl::SetCaption(ACaption);
  if (FPageControl) FPageControl->Invalidate();
}

// Leaves the control before destruction goes on, so that neither FPages nor FActivePage keeps a
// pointer to this page.
void TTabSheet::AvantDestruction() {
  SetPageControl(nullptr);
  TCustomControl::AvantDestruction();
}

// --- TPageControl

TPageControl::TPageControl(TCleComposant ACle, TComponent* AOwner) : TCustomControl(ACle, AOwner) {
  SetBounds(0, 0, 289, 193);
  SetTabStop(true);
  ControlStyle |= csOpaque;
}

void TPageControl::SetActivePage(TTabSheet* APage) {
  if (APage && APage->GetPageControl() != this) return;
  if (APage == FActivePage) return;
  TTabSheet* ancienne = FActivePage;
  // Set before Show and Hide, so code they trigger already sees the new active page.
  FActivePage = APage;
  if (FActivePage) FActivePage->Show();
  if (ancienne) ancienne->Hide();
  Invalidate();
}

// An index out of range leaves no active page; it is not ignored.
void TPageControl::SetActivePageIndex(int32_t AIndex) {
  SetActivePage(AIndex >= 0 && AIndex < GetPageCount() ? FPages[AIndex] : nullptr);
}

TTabSheet* TPageControl::FindNextPage(TTabSheet* ACurrent, bool AGoForward,
                                      bool ACheckTabVisible) const {
  const auto n = static_cast<int32_t>(FPages.size());
  if (n == 0) return nullptr;
  const auto place = std::find(FPages.begin(), FPages.end(), ACurrent);
  // Without a known current page the start is one step before the first candidate: n - 1 going
  // forward leads to 0, 0 going backward leads to n - 1.
  int32_t i = place == FPages.end() ? (AGoForward ? n - 1 : 0)
                                    : static_cast<int32_t>(place - FPages.begin());
  // The last of the n steps comes back to the start, so ACurrent itself is returned when no other
  // page qualifies.
  for (int32_t pas = 0; pas < n; ++pas) {
    // The remainder of a negative number is negative in C++, hence the added n: from 0 backward
    // with 3 pages, (-1 + 3) % 3 gives 2.
    i = ((i + (AGoForward ? 1 : -1)) % n + n) % n;
    if (!ACheckTabVisible || FPages[i]->GetTabVisible()) return FPages[i];
  }
  return nullptr;
}

void TPageControl::SelectNextPage(bool AGoForward, bool ACheckTabVisible) {
  TTabSheet* suivante = FindNextPage(FActivePage, AGoForward, ACheckTabVisible);
  if (suivante && suivante != FActivePage) ChangerPage(suivante);
}

bool TPageControl::ChangerPage(TTabSheet* APage) {
  bool permis = true;
  if (OnChanging) OnChanging(this, permis);
  if (!permis) return false;
  SetActivePage(APage);
  if (OnChange) OnChange(this);
  return true;
}

std::vector<TTabSheet*> TPageControl::PagesVisibles() const {
  std::vector<TTabSheet*> pages;
  for (TTabSheet* page : FPages)
    if (page->GetTabVisible()) pages.push_back(page);
  return pages;
}

int32_t TPageControl::HauteurOnglets() {
  // The row includes the strip the active tab rises into: a TabHeight of 20 gives 22, with the
  // tabs from 2 to 22.
  if (TabHeight > 0) return TabHeight + kSaillie;
  GetCanvas()->SetFont(*GetFont());
  return GetCanvas()->TextHeight(u"0") + 2 * 3 + kSaillie;
}

TRect TPageControl::TabRect(int32_t AIndex) {
  const std::vector<TTabSheet*> pages = PagesVisibles();
  if (AIndex < 0 || AIndex >= static_cast<int32_t>(pages.size())) return {};
  GetCanvas()->SetFont(*GetFont());
  int32_t x = kSaillie;
  const int32_t bas = HauteurOnglets();
  // Needs no end test, since AIndex was checked above. With a TabWidth of 50, tab 2 runs from 102
  // to 152.
  for (int32_t i = 0;; ++i) {
    const int32_t largeur =
        TabWidth > 0 ? TabWidth : GetCanvas()->TextWidth(pages[i]->GetCaption()) + 2 * kMargeOnglet;
    if (i == AIndex) return {x, kSaillie, x + largeur, bas};
    x += largeur;
  }
}

int32_t TPageControl::IndexOfTabAt(int32_t AX, int32_t AY) {
  const auto n = static_cast<int32_t>(PagesVisibles().size());
  for (int32_t i = 0; i < n; ++i)
    if (PtInRect(TabRect(i), {AX, AY})) return i;
  return -1;
}

void TPageControl::ChangeScale(int32_t AM, int32_t AD) {
  // Zero stays zero when scaled, so an automatic size remains automatic.
  TabHeight = MulDiv(TabHeight, AM, AD);
  TabWidth = MulDiv(TabWidth, AM, AD);
  TCustomControl::ChangeScale(AM, AD);
}

void TPageControl::AdjustClientRect(TRect& ARect) {
  TCustomControl::AdjustClientRect(ARect);
  ARect = {ARect.Left + 2, ARect.Top + HauteurOnglets() + 2, ARect.Right - 2, ARect.Bottom - 2};
}

void TPageControl::WndProc(TMessage& AMessage) {
  switch (AMessage.Msg) {
    case WM_LBUTTONDOWN: {
      const int32_t onglet =
          IndexOfTabAt(GET_X_LPARAM(AMessage.LParam), GET_Y_LPARAM(AMessage.LParam));
      if (onglet >= 0) {
        TTabSheet* page = PagesVisibles()[onglet];
        if (page != FActivePage) ChangerPage(page);
        // A press on a tab takes the focus even when the page stays the same or the change was
        // refused.
        if (CanFocus()) SetFocus();
      }
      break;
    }
    case CM_DIALOGKEY: {
      if (AMessage.WParam != VK_TAB || GetKeyState(VK_CONTROL) >= 0) break;
      // Climbs from the focused control to its parents: the key counts only when the focus is on
      // this control or inside it.
      TControl* focus = FindControl(GetFocus());
      while (focus && focus != this) focus = focus->GetParent();
      if (!focus) break;
      SelectNextPage(GetKeyState(VK_SHIFT) >= 0);
      AMessage.Result = 1;
      return;
    }
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      Invalidate();
      break;
    default:
      break;
  }
  TCustomControl::WndProc(AMessage);
}

void TPageControl::Paint() {
  TCanvas& canvas = *GetCanvas();
  const TRect client = GetClientRect();
  Remplir(canvas, client, GetColor());
  const int32_t haut = HauteurOnglets();
  if (Style == tsTabs) {
    TRect cadre{client.Left, haut, client.Right, client.Bottom};
    Frame3D(canvas, cadre, clBtnHighlight, cl3DDkShadow);
    Frame3D(canvas, cadre, cl3DLight, clBtnShadow);
  }
  const std::vector<TTabSheet*> pages = PagesVisibles();
  for (int32_t i = 0; i < static_cast<int32_t>(pages.size()); ++i) {
    const bool active = pages[i] == FActivePage;
    TRect r = TabRect(i);
    // The extra pixel at the bottom covers the frame's top line, drawn earlier, so the tab joins
    // its page. {2, 2, 52, 22} becomes {0, 0, 54, 23}.
    if (active) r = {r.Left - kSaillie, r.Top - kSaillie, r.Right + kSaillie, r.Bottom + 1};
    canvas.SetFont(*GetFont());
    canvas.GetBrush()->SetStyle(bsSolid);
    canvas.GetBrush()->SetColor(GetColor());
    // The handler replaces all the drawing below, background and caption included.
    if (OwnerDraw && OnDrawTab) {
      OnDrawTab(this, i, r, active);
      continue;
    }
    canvas.FillRect(r);
    TRect bord = r;
    if (Style == tsTabs) {
      // Left, top and right edges; the active tab opens onto its page.
      canvas.GetPen()->SetColor(clBtnHighlight);
      canvas.MoveTo(bord.Left, bord.Bottom - 1);
      canvas.LineTo(bord.Left, bord.Top);
      canvas.LineTo(bord.Right - 1, bord.Top);
      canvas.GetPen()->SetColor(cl3DDkShadow);
      canvas.LineTo(bord.Right - 1, bord.Bottom);
    } else if (Style == tsButtons || active) {
      // Swapping the two colours makes the active button look pressed in. An inactive
      // tsFlatButtons tab gets no edge.
      Frame3D(canvas, bord, active ? clBtnShadow : clBtnHighlight,
              active ? clBtnHighlight : clBtnShadow);
    }
    canvas.GetBrush()->SetStyle(bsClear);
    TRect texte = r;
    DrawTextW(canvas.GetHandle(), pages[i]->GetCaption(), texte,
              DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    canvas.GetBrush()->SetStyle(bsSolid);
    if (active && Focused())
      canvas.DrawFocusRect({r.Left + 3, r.Top + 3, r.Right - 3, r.Bottom - 3});
  }
}
