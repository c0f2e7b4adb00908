/*
 * Holds the pairs in numbered slots of FPaires, and sorts slot numbers rather than pairs:
 * FOrdreCles by key and, when asked for, FOrdreValeurs by object. A slot number stays good when
 * FPaires grows or another key goes, so both orders can share it. Affecter makes every single
 * change and must keep the two orders in step with the pairs, because the lookups are binary
 * searches. Each kind of walk has one cursor in the object, so two walks of the same kind can't
 * overlap.
 */
#include "relay/base/AssociationStringObject.h"

#include <algorithm>
#include <cassert>
#include <tuple>

// With keys A and C, B gives 1 and D gives 2, the size. A caller must therefore check the bound,
// then compare the key found there.
size_t TAssociationStringObject::PositionCle(StringView ACle) const {
  return static_cast<size_t>(std::lower_bound(FOrdreCles.begin(), FOrdreCles.end(), ACle,
                                              [&](int32_t ASlot, StringView ACherche) {
                                                return StringView(FPaires[size_t(ASlot)].Cle) <
                                                       ACherche;
                                              }) -
                             FOrdreCles.begin());
}

// Ties between slots holding the same object are settled by key, so the slots of one object lie
// side by side.
size_t TAssociationStringObject::PositionValeur(const TypePaire& APaire) const {
  return static_cast<size_t>(std::lower_bound(FOrdreValeurs.begin(), FOrdreValeurs.end(), APaire,
                                              [&](int32_t ASlot, const TypePaire& ACherche) {
                                                const TypePaire& paire = FPaires[size_t(ASlot)];
                                                return std::tie(paire.Valeur, paire.Cle) <
                                                       std::tie(ACherche.Valeur, ACherche.Cle);
                                              }) -
                             FOrdreValeurs.begin());
}

// The slot's pair must be filled in first, as its place is computed from it.
void TAssociationStringObject::InsererOrdreValeurs(int32_t ASlot) {
  if (!FOrdreParValeur) return;
  FOrdreValeurs.insert(
      FOrdreValeurs.begin() + static_cast<ptrdiff_t>(PositionValeur(FPaires[size_t(ASlot)])),
      ASlot);
}

// Searches by slot number, not by content. The slot must be in the order, since erasing the end
// iterator is undefined.
void TAssociationStringObject::RetirerOrdreValeurs(int32_t ASlot) {
  if (!FOrdreParValeur) return;
  FOrdreValeurs.erase(std::find(FOrdreValeurs.begin(), FOrdreValeurs.end(), ASlot));
}

// Affecter asks this once the slot has left the order, so a match means another key. Without the
// order by object the answer is false, which relies on an owned object having a single key.
bool TAssociationStringObject::ValeurEncoreTenue(const TObject* AValeur) const {
  if (!FOrdreParValeur) return false;
  const auto trouve = std::lower_bound(FOrdreValeurs.begin(), FOrdreValeurs.end(), AValeur,
                                       [&](int32_t ASlot, const TObject* ACherche) {
                                         return FPaires[size_t(ASlot)].Valeur < ACherche;
                                       });
  return trouve != FOrdreValeurs.end() && FPaires[size_t(*trouve)].Valeur == AValeur;
}

TObjetPossede TAssociationStringObject::Affecter(const String& ACle, TObject* AValeur) {
  const size_t position = PositionCle(ACle);
  const bool present =
      position < FOrdreCles.size() && FPaires[size_t(FOrdreCles[position])].Cle == ACle;
  if (!AValeur) {
    if (!present) return {};
    const int32_t slot = FOrdreCles[position];
    RetirerOrdreValeurs(slot);
    FOrdreCles.erase(FOrdreCles.begin() + static_cast<ptrdiff_t>(position));
    // The pair is emptied but not erased, since erasing it would shift the slot numbers above it.
    TObject* ancien = std::exchange(FPaires[size_t(slot)].Valeur, nullptr);
    FPaires[size_t(slot)].Cle.clear();
    FLibres.push_back(slot);
    if (FProprietaire && !ValeurEncoreTenue(ancien)) Liberer(ancien);
    return {};
  }
  // Without this exit, an owning association with no order by object would hand back an object it
  // still holds, to be freed twice.
  if (present && FPaires[size_t(FOrdreCles[position])].Valeur == AValeur) return {};
  // An owned object under two keys would be freed twice.
  assert(!FProprietaire || FOrdreParValeur ||
         std::none_of(FPaires.begin(), FPaires.end(),
                      [&](const TypePaire& APaire) { return APaire.Valeur == AValeur; }));
  if (!present) {
    int32_t slot;
    if (!FLibres.empty()) {
      slot = FLibres.back();
      FLibres.pop_back();
      FPaires[size_t(slot)] = {ACle, AValeur};
    } else {
      slot = static_cast<int32_t>(FPaires.size());
      FPaires.push_back({ACle, AValeur});
    }
    // The position found at the start still holds, as FOrdreCles has not changed since. A reused
    // slot 0 may thus stand last in key order.
    FOrdreCles.insert(FOrdreCles.begin() + static_cast<ptrdiff_t>(position), slot);
    InsererOrdreValeurs(slot);
    return {};
  }
  const int32_t slot = FOrdreCles[position];
  // Out of the order before the object changes, back in after: the insertion's search needs every
  // other entry sorted. The key order is untouched.
  RetirerOrdreValeurs(slot);
  TObject* ancien = std::exchange(FPaires[size_t(slot)].Valeur, AValeur);
  InsererOrdreValeurs(slot);
  // The caller takes the object it replaced, unless another key still holds it.
  if (!FProprietaire || ValeurEncoreTenue(ancien)) return {};
  return TObjetPossede(ancien);
}

TObject* TAssociationStringObject::Valeur(StringView ACle) const {
  const size_t position = PositionCle(ACle);
  if (position < FOrdreCles.size() && FPaires[size_t(FOrdreCles[position])].Cle == ACle)
    return FPaires[size_t(FOrdreCles[position])].Valeur;
  return nullptr;
}

bool TAssociationStringObject::PremiereCle(String& ACle) {
  FCurseurCle = -1;
  return CleSuivante(ACle);
}

// The cursor is a position, so removing the current key skips one: on A of A, B, C, removing A
// brings B to position 0 and the next call gives C. After the end, a further call starts again at
// the first key.
bool TAssociationStringObject::CleSuivante(String& ACle) {
  if (++FCurseurCle < Nombre()) {
    ACle = FPaires[size_t(FOrdreCles[size_t(FCurseurCle)])].Cle;
    return true;
  }
  FCurseurCle = -1;
  ACle.clear();
  return false;
}

bool TAssociationStringObject::PremiereValeur(TObject*& AValeur) {
  FValeursParcourues.clear();
  for (int32_t slot : FOrdreCles) FValeursParcourues.push_back(FPaires[size_t(slot)].Valeur);
  // Sorting brings duplicates together, which std::unique needs to drop them. The list is built
  // from the key order, so it works without the order by object.
  std::sort(FValeursParcourues.begin(), FValeursParcourues.end());
  FValeursParcourues.erase(std::unique(FValeursParcourues.begin(), FValeursParcourues.end()),
                           FValeursParcourues.end());
  FCurseurValeur = -1;
  return ValeurSuivante(AValeur);
}

// Reads the list taken by PremiereValeur, so changes made during the walk are not seen. An owned
// object must not be freed by Affecter before the walk has passed it.
bool TAssociationStringObject::ValeurSuivante(TObject*& AValeur) {
  if (++FCurseurValeur < static_cast<int32_t>(FValeursParcourues.size())) {
    AValeur = FValeursParcourues[size_t(FCurseurValeur)];
    return true;
  }
  FCurseurValeur = -1;
  AValeur = nullptr;
  return false;
}

void TAssociationStringObject::Vider() {
  if (FProprietaire) {
    // Walking the distinct objects frees one held under two keys only once. The pairs still name
    // freed objects until the clearing below.
    TObject* valeur = nullptr;
    for (bool suite = PremiereValeur(valeur); suite; suite = ValeurSuivante(valeur))
      Liberer(valeur);
  }
  FPaires.clear();
  FLibres.clear();
  FOrdreCles.clear();
  FOrdreValeurs.clear();
  FValeursParcourues.clear();
  FCurseurCle = -1;
  FCurseurValeur = -1;
}
