/*
 * Keeps menus as trees of items linked both ways, by FItems downwards and FParent upwards, with
 * the TMenu known to the root alone. Settings left at maParent, and image lists, are resolved by
 * climbing from the item to the menu; shortcuts and command numbers are looked up by walking down
 * from the root. A linked action pushes its state into the item through SuivreAction. Destruction
 * unlinks the action first, then frees the sub-items, then leaves the parent.
 */
#include "CommunProduits/Affichage/Plateforme/Menus.h"

#include <algorithm>
#include <unordered_set>

#include "CommunProduits/Affichage/Plateforme/Images.h"
#include "CommunProduits/Base/Format.h"

namespace {

[[noreturn]] void ErreurIndex(int32_t AIndex) {
  throw EListError(Format(u"Index de liste hors limites (%d)", {AIndex}));
}

// The commands of the living items; a new item takes the next free one.
std::unordered_set<uint16_t> GCommandes;
// The search resumes after this number, so one just released is not handed out again until the
// count has wrapped round.
uint16_t GDerniereCommande = 0;

// Numbers run from 1 to 65535: after 65535 the increment wraps to 0, which is skipped because
// callers read 0 as no choice. The size test must come first, as the loop would never end with all
// 65535 taken.
uint16_t PrendreCommande() {
  if (GCommandes.size() >= 0xFFFF) throw EMenuError(u"Trop d'éléments de menu");
  do ++GDerniereCommande;
  while (GDerniereCommande == 0 || GCommandes.contains(GDerniereCommande));
  GCommandes.insert(GDerniereCommande);
  return GDerniereCommande;
}

}  // namespace

TMenuItem::TMenuItem(TCleComposant ACle, TComponent* AOwner)
    : TComponent(ACle, AOwner), FCommand(PrendreCommande()) {}

TMenuItem::~TMenuItem() { GCommandes.erase(FCommand); }

TMenu* TMenuItem::GetMenu() const {
  const TMenuItem* racine = this;
  while (racine->FParent) racine = racine->FParent;
  return racine->FMenu;
}

TBitmap* TMenuItem::GetBitmap() {
  if (!FBitmap) FBitmap = std::make_unique<TBitmap>();
  return FBitmap.get();
}

// The nearest setting other than maParent wins, the item's own first and the root's last. An item
// outside any menu counts as automatic.
bool TMenuItem::AccelerateursAutomatiques() const {
  for (const TMenuItem* element = this; element; element = element->FParent)
    if (element->AutoHotkeys != maParent) return element->AutoHotkeys == maAutomatic;
  const TMenu* menu = GetMenu();
  return !menu || menu->AutoHotkeys != maManual;
}

// Siblings are changed through FChecked, not SetChecked. Unchecking touches no sibling, so a radio
// group may end up with none checked.
void TMenuItem::SetChecked(bool AChecked) {
  FChecked = AChecked;
  if (!AChecked || !RadioItem || !FParent) return;
  for (TMenuItem* frere : FParent->FItems)
    if (frere != this && frere->RadioItem && frere->GroupIndex == GroupIndex)
      frere->FChecked = false;
}

TMenuItem* TMenuItem::GetItems(int32_t AIndex) const {
  if (AIndex < 0 || AIndex >= GetCount()) ErreurIndex(AIndex);
  return FItems[AIndex];
}

int32_t TMenuItem::GetMenuIndex() const { return FParent ? FParent->IndexOf(this) : -1; }

int32_t TMenuItem::IndexOf(const TMenuItem* AItem) const {
  const auto it = std::find(FItems.begin(), FItems.end(), AItem);
  return it == FItems.end() ? -1 : static_cast<int32_t>(it - FItems.begin());
}

void TMenuItem::Add(TMenuItem* AItem) { Insert(GetCount(), AItem); }

// Both tests come before any change, so a refused call leaves the two items as they were. AIndex
// may equal GetCount(), which appends.
void TMenuItem::Insert(int32_t AIndex, TMenuItem* AItem) {
  if (AItem->FParent) throw EMenuError(u"Menu inséré deux fois");
  if (AIndex < 0 || AIndex > GetCount()) ErreurIndex(AIndex);
  FItems.insert(FItems.begin() + AIndex, AItem);
  AItem->FParent = this;
}

void TMenuItem::Remove(TMenuItem* AItem) {
  const int32_t index = IndexOf(AItem);
  if (index < 0) throw EMenuError(u"Sous-menu absent du menu");
  FItems.erase(FItems.begin() + index);
  AItem->FParent = nullptr;
}

void TMenuItem::Delete(int32_t AIndex) { Remove(GetItems(AIndex)); }

// The loop ends because each freed item takes itself out of FItems, in AvantDestruction. Iterating
// over the list instead would break as it shrinks.
void TMenuItem::Clear() {
  while (!FItems.empty()) Detruire(FItems.back());
}

void TMenuItem::SetAction(TCustomAction* AAction) {
  if (AAction == FAction) return;
  if (FAction) FAction->RetirerClient(this);
  FAction = AAction;
  if (FAction) {
    FAction->AjouterClient(this);
    SuivreAction(true);
  }
}

void TMenuItem::ActionModifiee() { SuivreAction(false); }

// ATout is true on linking, when the image is taken whatever it was. Later, if the action goes
// from image 3 to 5, an item still at 3 moves to 5, while one set to 9 keeps 9.
void TMenuItem::SuivreAction(bool ATout) {
  Caption = FAction->GetCaption();
  Enabled = FAction->GetEnabled();
  FChecked = FAction->GetChecked();
  Visible = FAction->GetVisible();
  Hint = FAction->GetHint();
  // An image renumbered on the item (a menu merging several lists) is not the action's any more.
  if (ATout || ImageIndex == FImageAction) ImageIndex = FAction->GetImageIndex();
  FImageAction = FAction->GetImageIndex();
  ShortCut = FAction->GetShortCut();
}

void TMenuItem::SetSubMenuImages(TImageList* AImages) {
  // Giving back the list already in use must change nothing: going on would free it when it is the
  // owned one.
  if (AImages == FSubMenuImages) return;
  FSubMenuImages = AImages;
  FSubMenuImagesPossedees.reset();
}

void TMenuItem::SetSubMenuImagesPossedees(std::unique_ptr<TImageList> AImages) {
  FSubMenuImages = AImages.get();
  FSubMenuImagesPossedees = std::move(AImages);
}

const TImageList* TMenuItem::ImagesElement() const {
  // Starts at the parent, since an item's SubMenuImages serve its sub-items and not the item
  // itself.
  for (const TMenuItem* parent = FParent; parent; parent = parent->FParent)
    if (parent->FSubMenuImages) return parent->FSubMenuImages;
  const TMenu* menu = GetMenu();
  return menu ? menu->Images : nullptr;
}

bool TMenuItem::ReductionLignesAutomatique() const {
  for (const TMenuItem* element = this; element; element = element->FParent)
    if (element->AutoLineReduction != maParent) return element->AutoLineReduction == maAutomatic;
  const TMenu* menu = GetMenu();
  return !menu || menu->AutoLineReduction != maManual;
}

// A line waits in ligneEnAttente until a visible item follows it. With line, A, line, line, B,
// line, the first is hidden for want of an item before it, the second is shown when B comes, the
// third is hidden as a double and the last is hidden at the end.
bool TMenuItem::RethinkLines() {
  if (!ReductionLignesAutomatique()) return false;
  bool change = false;
  const auto montrer = [&change](TMenuItem* ALigne, bool AVisible) {
    if (ALigne->Visible == AVisible) return;
    ALigne->Visible = AVisible;
    change = true;
  };
  // A line is shown when a visible item comes before it since the last shown line, and one after.
  TMenuItem* ligneEnAttente = nullptr;
  bool elementAvant = false;
  for (TMenuItem* element : FItems) {
    if (element->IsLine()) {
      if (elementAvant && !ligneEnAttente)
        ligneEnAttente = element;
      else
        montrer(element, false);
    } else if (element->Visible) {
      if (ligneEnAttente) montrer(ligneEnAttente, true);
      ligneEnAttente = nullptr;
      elementAvant = true;
    }
  }
  if (ligneEnAttente) montrer(ligneEnAttente, false);
  return change;
}

void TMenuItem::Click() {
  if (!Enabled) return;
  if (FAction) {
    FAction->Execute();
    return;
  }
  // Toggled before OnClick, so the handler reads the new state.
  if (AutoCheck) SetChecked(!FChecked);
  if (OnClick) OnClick(this);
}

TMenuItem* TMenuItem::FindItemShortCut(TShortCut AShortCut) {
  if (AShortCut == scNone) return nullptr;
  if (ShortCut == AShortCut) return this;
  for (TMenuItem* element : FItems)
    if (TMenuItem* trouve = element->FindItemShortCut(AShortCut)) return trouve;
  return nullptr;
}

void TMenuItem::Notification(TComponent* AComponent, TOperation AOperation) {
  TComponent::Notification(AComponent, AOperation);
  if (AOperation == opRemove && AComponent == FAction) FAction = nullptr;
}

void TMenuItem::AvantDestruction() {
  TComponent::AvantDestruction();
  SetAction(nullptr);
  Clear();
  if (FParent) FParent->Remove(this);
}

TMenu::TMenu(TCleComposant ACle, TComponent* AOwner) : TComponent(ACle, AOwner) {}

void TMenu::AfterConstruction() {
  CreerComposantDans(FItems, this);
  FItems->FMenu = this;
}

// Walks the tree with its own stack; the visiting order does not matter, since living items have
// distinct numbers.
TMenuItem* TMenu::FindItemCommand(uint16_t ACommand) const {
  std::vector<TMenuItem*> pile{FItems};
  while (!pile.empty()) {
    TMenuItem* element = pile.back();
    pile.pop_back();
    if (element->FCommand == ACommand) return element;
    pile.insert(pile.end(), element->FItems.begin(), element->FItems.end());
  }
  return nullptr;
}

bool TMenu::IsShortCut(TShortCut AShortCut) {
  TMenuItem* element = FItems->FindItemShortCut(AShortCut);
  // The root is part of the search but is not an item the user can choose, so a match on it counts
  // as none.
  if (!element || element == FItems) return false;
  // The action updates itself and answers whether it ran.
  if (TCustomAction* action = element->GetAction()) return action->Execute();
  if (!element->Enabled) return false;
  element->Click();
  return true;
}
