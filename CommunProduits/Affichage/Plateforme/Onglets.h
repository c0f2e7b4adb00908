#pragma once

#include <cstdint>
#include <vector>

#include "CommunProduits/Affichage/Plateforme/Controles.h"

class TPageControl;

enum TTabStyle : uint8_t { tsTabs, tsButtons, tsFlatButtons };
// AllowChange false keeps the page.
using TTabChangingEvent = TDelegue<void(TObject*, bool&)>;
// The control, the tab's index among the visible ones, its rectangle, whether it is the active one.
using TDrawTabEvent = TDelegue<void(TObject*, int32_t, TRect, bool)>;

// A page of a page control, shown while it is the active page.
class TTabSheet : public TCustomControl {
 public:
  KZ_CLASSE(TTabSheet, TCustomControl)
  TTabSheet(TCleComposant ACle, TComponent* AOwner);

  TPageControl* GetPageControl() const { return FPageControl; }
  // Leaves its former page control, becomes the last page of the new one (its child).
  void SetPageControl(TPageControl* APageControl);
  int32_t GetPageIndex() const;
  bool GetTabVisible() const { return FTabVisible; }
  void SetTabVisible(bool AValeur);
  void SetCaption(StringView ACaption) override;

 protected:
  void AvantDestruction() override;

 private:
  TPageControl* FPageControl = nullptr;
  bool FTabVisible = true;
};

// Tabs at the top, one per visible page, and the active page below them. A press on a tab or
// Ctrl+Tab (Ctrl+Shift+Tab backwards, from inside the control) changes the page when OnChanging
// allows it, then OnChange; ActivePage set by the program asks nobody. Thread: main thread.
class TPageControl : public TCustomControl {
 public:
  KZ_CLASSE(TPageControl, TCustomControl)
  TPageControl(TCleComposant ACle, TComponent* AOwner);

  int32_t GetPageCount() const { return static_cast<int32_t>(FPages.size()); }
  TTabSheet* GetPages(int32_t AIndex) const { return FPages.at(AIndex); }
  TTabSheet* GetActivePage() const { return FActivePage; }
  void SetActivePage(TTabSheet* APage);
  int32_t GetActivePageIndex() const { return FActivePage ? FActivePage->GetPageIndex() : -1; }
  void SetActivePageIndex(int32_t AIndex);
  // The next page with a visible tab after ACurrent, wrapping; null when none.
  TTabSheet* FindNextPage(TTabSheet* ACurrent, bool AGoForward, bool ACheckTabVisible) const;
  // As the user's change: OnChanging may refuse it.
  void SelectNextPage(bool AGoForward, bool ACheckTabVisible = true);

  // The tabs' rectangles in client coordinates, visible tabs only; empty out of range.
  TRect TabRect(int32_t AIndex);
  // The visible tab under the client point; -1 when none.
  int32_t IndexOfTabAt(int32_t AX, int32_t AY);

  TTabStyle Style = tsTabs;
  // 0: from the caption.
  int32_t TabHeight = 0;
  int32_t TabWidth = 0;
  bool OwnerDraw = false;
  TDrawTabEvent OnDrawTab;
  TTabChangingEvent OnChanging;
  TNotifyEvent OnChange;

 protected:
  void AdjustClientRect(TRect& ARect) override;
  void WndProc(TMessage& AMessage) override;
  void Paint() override;
  // TabHeight and TabWidth too.
  void ChangeScale(int32_t AM, int32_t AD) override;

 private:
  friend class TTabSheet;
  std::vector<TTabSheet*> PagesVisibles() const;
  int32_t HauteurOnglets();
  // The user's change: OnChanging, the page, OnChange; false when refused.
  bool ChangerPage(TTabSheet* APage);

  std::vector<TTabSheet*> FPages;  // not owned
  TTabSheet* FActivePage = nullptr;
};
