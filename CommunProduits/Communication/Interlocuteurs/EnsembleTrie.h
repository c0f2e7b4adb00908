#pragma once

// A set of keys kept as one sorted array, for the route indexes: read in order and at its smallest
// key without a node per key. Additions and removals wait in two short lists and reach the array
// in one pass, at the next read or once they outnumber it: a closing channel removes thousands
// of keys at once, and one pass over an array costs less than a cold node per key. A key is added
// only when absent and removed only when present, as the indexes do. Thread: its owner's.

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <optional>
#include <vector>

template <class T>
class TEnsembleTrie {
 public:
  using const_iterator = typename std::vector<T>::const_iterator;

  const_iterator begin() const {
    Ranger();
    return FElements.begin();
  }
  const_iterator end() const {
    Ranger();
    return FElements.end();
  }
  size_t size() const { return FElements.size() + FAjouts.size() - FRetraits.size(); }
  bool empty() const { return size() == 0; }
  bool contains(const T& AElement) const {
    Ranger();
    return std::binary_search(FElements.begin(), FElements.end(), AElement);
  }
  // The smallest key of a set not empty. Kept as keys come and go, so that reading it after each
  // change of a large set does not pass the change into the array; sought only once it left.
  const T& PlusPetit() const {
    if (!FPlusPetit) {
      Ranger();
      FPlusPetit = FElements.front();
    }
    return *FPlusPetit;
  }

  // AElement is absent.
  void insert(const T& AElement) {
    if (empty() || (FPlusPetit && AElement < *FPlusPetit)) FPlusPetit = AElement;
    FAjouts.push_back(AElement);
    RangerSiNombreux();
  }
  // AElement is present.
  void erase(const T& AElement) {
    if (size() == 1) {
      clear();
      return;
    }
    if (FPlusPetit && !(*FPlusPetit < AElement)) FPlusPetit.reset();
    FRetraits.push_back(AElement);
    RangerSiNombreux();
  }
  void clear() {
    FElements.clear();
    FAjouts.clear();
    FRetraits.clear();
    FPlusPetit.reset();
  }

 private:
  // The waiting changes stay fewer than the array: each key costs its share of one pass.
  void RangerSiNombreux() {
    if (FAjouts.size() + FRetraits.size() > std::max(FElements.size(), kEnAttenteMin)) Ranger();
  }

  void Ranger() const {
    if (FAjouts.empty() && FRetraits.empty()) return;
    std::sort(FAjouts.begin(), FAjouts.end());
    std::sort(FRetraits.begin(), FRetraits.end());
    // A key added then removed while both waited goes from both lists.
    auto ajout = FAjouts.begin();
    auto retrait = FRetraits.begin();
    auto ajoutGarde = FAjouts.begin();
    auto retraitGarde = FRetraits.begin();
    while (ajout != FAjouts.end() && retrait != FRetraits.end()) {
      if (*ajout < *retrait) {
        *ajoutGarde++ = std::move(*ajout++);
      } else if (*retrait < *ajout) {
        *retraitGarde++ = std::move(*retrait++);
      } else {
        ++ajout;
        ++retrait;
      }
    }
    ajoutGarde = std::move(ajout, FAjouts.end(), ajoutGarde);
    retraitGarde = std::move(retrait, FRetraits.end(), retraitGarde);
    FAjouts.erase(ajoutGarde, FAjouts.end());
    FRetraits.erase(retraitGarde, FRetraits.end());

    // The removals leave in one pass: each one is present, so it meets its key on the way.
    if (!FRetraits.empty()) {
      auto garde = FElements.begin();
      retrait = FRetraits.begin();
      for (auto lu = FElements.begin(); lu != FElements.end(); ++lu)
        if (retrait != FRetraits.end() && !(*lu < *retrait))
          ++retrait;
        else
          *garde++ = std::move(*lu);
      FElements.erase(garde, FElements.end());
      FRetraits.clear();
    }
    if (FAjouts.size() <= kAjoutsUnParUn) {
      for (const T& element : FAjouts)
        FElements.insert(std::upper_bound(FElements.begin(), FElements.end(), element), element);
    } else {
      std::vector<T> fusion;
      fusion.reserve(FElements.size() + FAjouts.size());
      std::merge(FElements.begin(), FElements.end(), FAjouts.begin(), FAjouts.end(),
                 std::back_inserter(fusion));
      FElements.swap(fusion);
    }
    FAjouts.clear();
  }

  static constexpr size_t kEnAttenteMin = 16;
  // Up to this many additions go each to its place: a merge copies the whole array.
  static constexpr size_t kAjoutsUnParUn = 4;
  // Sorted; the lists wait unsorted. Readers see only the array: they sort it first.
  mutable std::vector<T> FElements;
  mutable std::vector<T> FAjouts;
  mutable std::vector<T> FRetraits;
  // The smallest key, when known.
  mutable std::optional<T> FPlusPetit;
};
