/*
 * Keeps menu items by name and hands out their clicks as deferred processings. Each record is a
 * shared cell holding the item's address, and a processing holds the same cell rather than the
 * item. When an item is freed, Notification empties the cell and drops the record, so a processing
 * still waiting finds null.
 */
#include "CommunProduits/Affichage/Plateforme/RegistreMenus.h"

namespace {

// The click of a recorded item, run now or from a queue; nothing once the item has gone.
class TTraitementDiffereMenu final : public TTraitementDiffere {
 public:
  TTraitementDiffereMenu(std::shared_ptr<TMenuItem*> AElement, TObject* ASender)
      : FElement(std::move(AElement)), FSender(ASender) {}

  // What the click raises goes to the manager: swallowed from a queue, False when immediate.
  void Executer() override {
    // Read at run time, not when the processing was made, since the item may have been freed in
    // between.
    TMenuItem* element = *FElement;
    if (element && element->OnClick) element->OnClick(FSender ? FSender : element);
  }

 private:
  std::shared_ptr<TMenuItem*> FElement;
  TObject* FSender;
};

}  // namespace

void TRegistreMenusDiffere::EnregistrerMenu(TObject* AMenu) {
  if (auto* menu = dynamic_cast<TMenu*>(AMenu)) EnregistrerNiveau(*menu->GetItems());
}

// Walks the tree depth first, each item before its children.
void TRegistreMenusDiffere::EnregistrerNiveau(TMenuItem& AParent) {
  for (int32_t i = 0; i < AParent.GetCount(); ++i) {
    TMenuItem& element = *AParent.GetItems(i);
    try {
      Enregistrer(element);
    } catch (const std::exception&) {
      // A name already taken ends this level: the items after it and its own children are left
      // out, while the levels above carry on.
      return;
    }
    EnregistrerNiveau(element);
  }
}

void TRegistreMenusDiffere::EnregistrerElementMenu(TObject* AElement) {
  if (auto* element = dynamic_cast<TMenuItem*>(AElement)) Enregistrer(*element);
}

void TRegistreMenusDiffere::Enregistrer(TMenuItem& AElement) {
  // An unnamed item cannot be asked for by name.
  if (AElement.GetName().empty()) return;
  if (FElements.contains(AElement.GetName())) throw EListError(u"Doublons non autorisés");
  // The key is the name at this moment; a later renaming does not move the record.
  FElements.emplace(AElement.GetName(), std::make_shared<TMenuItem*>(&AElement));
  AElement.FreeNotification(this);
}

IPtr<ITraitementDiffere> TRegistreMenusDiffere::TraitementMenu(StringView ANomElement,
                                                               TObject* ASender) {
  const auto it = FElements.find(String(ANomElement));
  if (it == FElements.end()) return nullptr;
  const TMenuItem& element = **it->second;
  // Tested when the processing is requested; Executer tests OnClick again, but not Enabled.
  if (!element.OnClick || !element.Enabled) return nullptr;
  return CreerReference<ITraitementDiffere, TTraitementDiffereMenu>(it->second, ASender);
}

void TRegistreMenusDiffere::Notification(TComponent* AComponent, TOperation AOperation) {
  TComponent::Notification(AComponent, AOperation);
  if (AOperation != opRemove) return;
  // Searched by address, as the map is ordered by name.
  for (auto it = FElements.begin(); it != FElements.end(); ++it)
    if (*it->second == AComponent) {
      *it->second = nullptr;
      FElements.erase(it);
      return;
    }
}

void TRegistreMenusDiffere::AvantDestruction() {
  // Ends the watch on the items that outlive the registry and empties the cells, so that clicks
  // still queued do nothing.
  for (auto& [nom, element] : FElements) {
    (*element)->RemoveFreeNotification(this);
    *element = nullptr;
  }
  FElements.clear();
  TComponent::AvantDestruction();
}
