/*
 * Links components into ownership trees and keeps them informed of each other's end. Names are
 * checked both when set and when a component enters an owner, so FindComponent meets no two equal
 * non-empty names in one list. Free-notification links are stored on both sides, which lets
 * whichever component goes first warn the other. AvantDestruction drives the free: it unlinks the
 * component, tells the others, then frees the children, whose own AvantDestruction reports back to
 * it. A separate table of finders answers lookups by global name.
 */
#include "CommunProduits/Affichage/Noyau/Composants.h"

#include <algorithm>
#include <cassert>
#include <map>

#include "CommunProduits/Base/Format.h"
#include "CommunProduits/Objets/Texte/Casse.h"
#include "CommunProduits/Plateforme/ThreadPrincipal.h"

namespace {

bool EstLettre(char16_t C) { return (C >= u'A' && C <= u'Z') || (C >= u'a' && C <= u'z') || C == u'_'; }

// ASCII only: "Bouton1" passes, while "1Bouton", "Mon Bouton" and "Été" fail.
bool EstIdentifiant(StringView ANom) {
  if (ANom.empty() || !EstLettre(ANom[0])) return false;
  return std::all_of(ANom.begin() + 1, ANom.end(),
                     [](char16_t C) { return EstLettre(C) || (C >= u'0' && C <= u'9'); });
}

bool MemeNom(StringView A, StringView B) {
  return A.size() == B.size() && MajusculesInvariantes(A) == MajusculesInvariantes(B);
}

// Ordered by number, and numbers only grow, so walking the map follows registration order.
std::map<int32_t, TFindGlobalComponent> GChercheurs;
int32_t GDernierChercheur = 0;

}  // namespace

TComponent::TComponent(TCleComposant ACle, TComponent* AOwner)
    : TObjetInterfacable(false), FOwner(AOwner) {
  (void)ACle;
}

TComponent::~TComponent() = default;

void TComponent::AvantDestruction() {
  assert(EstThreadPrincipal());
  // Refused before anything changes: the component stays whole.
  if (FCompteurReferences != 0)
    throw Exception(
        Format(u"Erreur interne : tentative de destruction d'un objet de classe %s référencé comme "
               u"interface.",
               {ClassName()}));
  Destroying();
  // Each component that hears of this removal hears once: the owner, its other components, and
  // those that asked for a free notification.
  std::vector<TComponent*> avertis;
  // Leaves the owner's list before that list is copied, so this component is not told of its own
  // removal.
  if (FOwner) {
    FOwner->Retirer(this);
    avertis.push_back(FOwner);
    avertis.insert(avertis.end(), FOwner->FComponents.begin(), FOwner->FComponents.end());
  }
  for (TComponent* autre : FFreeNotifies) {
    // The other side's link goes too, otherwise it would keep a pointer to a freed component.
    std::erase(autre->FFreeNotifies, this);
    if (std::find(avertis.begin(), avertis.end(), autre) == avertis.end()) avertis.push_back(autre);
  }
  FFreeNotifies.clear();
  // FOwner and the children are still in place here, so a Notification override can read them.
  for (TComponent* autre : avertis) autre->Notification(this, opRemove);
  DestroyComponents();
  FOwner = nullptr;
  TObjetInterfacable::AvantDestruction();
}

void TComponent::Destroying() { FComponentState |= csDestroying; }

void TComponent::Notification(TComponent* AComponent, TOperation AOperation) {
  (void)AComponent, (void)AOperation;
}

// Empty passes first, so one owner may hold several unnamed components. Excluding this component
// lets it change only the case of its name, "bouton" to "Bouton".
void TComponent::ValiderNom(StringView AName, const TComponent* AOwner) const {
  if (AName.empty()) return;
  if (!EstIdentifiant(AName))
    throw EComponentError(Format(u"%s n'est pas un nom de composant valide.", {String(AName)}));
  if (AOwner)
    if (TComponent* autre = AOwner->FindComponent(AName); autre && autre != this)
      throw EComponentError(Format(u"Un composant nommé %s existe déjà.", {String(AName)}));
}

void TComponent::SetName(StringView AName) {
  if (AName == FName) return;
  ValiderNom(AName, FOwner);
  FName = String(AName);
}

TComponent* TComponent::FindComponent(StringView AName) const {
  if (AName.empty()) return nullptr;
  for (TComponent* composant : FComponents)
    if (MemeNom(composant->FName, AName)) return composant;
  return nullptr;
}

void TComponent::FreeNotification(TComponent* AComponent) {
  if (!AComponent || AComponent == this) return;
  // Both lists change together, so looking in one is enough to avoid duplicates on either side.
  if (std::find(FFreeNotifies.begin(), FFreeNotifies.end(), AComponent) == FFreeNotifies.end()) {
    FFreeNotifies.push_back(AComponent);
    AComponent->FFreeNotifies.push_back(this);
  }
}

void TComponent::RemoveFreeNotification(TComponent* AComponent) {
  if (!AComponent) return;
  std::erase(FFreeNotifies, AComponent);
  std::erase(AComponent->FFreeNotifies, this);
}

void TComponent::InsertComponent(TComponent* AComponent) {
  // Checked before any list changes: a refused name leaves the component with its former owner.
  // That owner then loses it without an opRemove.
  AComponent->ValiderNom(AComponent->FName, this);
  if (AComponent->FOwner && AComponent->FOwner != this) AComponent->FOwner->Retirer(AComponent);
  AComponent->FOwner = this;
  if (std::find(FComponents.begin(), FComponents.end(), AComponent) == FComponents.end())
    FComponents.push_back(AComponent);
  Notification(AComponent, opInsert);
}

void TComponent::RemoveComponent(TComponent* AComponent) {
  // Told while the component is still listed and still has its owner.
  Notification(AComponent, opRemove);
  Retirer(AComponent);
  AComponent->FOwner = nullptr;
}

void TComponent::Retirer(TComponent* AComponent) { std::erase(FComponents, AComponent); }

// Each child takes itself out of FComponents in its AvantDestruction, which is what makes the loop
// advance. The last element is read again each time because a notification may have changed the
// list.
void TComponent::DestroyComponents() {
  while (!FComponents.empty()) Detruire(FComponents.back());
}

int32_t RegisterFindGlobalComponentProc(TFindGlobalComponent AFinder) {
  GChercheurs.emplace(++GDernierChercheur, std::move(AFinder));
  return GDernierChercheur;
}

void UnregisterFindGlobalComponentProc(int32_t ANumero) { GChercheurs.erase(ANumero); }

// The first non-null answer wins. The live map is being walked, so a finder must not unregister
// itself while it is asked.
TComponent* FindGlobalComponent(StringView AName) {
  for (const auto& [numero, chercheur] : GChercheurs)
    if (TComponent* composant = chercheur(AName)) return composant;
  return nullptr;
}
