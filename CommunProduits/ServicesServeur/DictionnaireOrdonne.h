#pragma once

// A hash map that keeps its entries in insertion order: lookups, insertions and removals in
// constant time, walks in a stable order. A value replaced under its key keeps its place.

#include <list>
#include <unordered_map>
#include <utility>

template <class K, class V, class H>
class TDictionnaireOrdonne {
 public:
  using Entree = std::pair<K, V>;

  size_t Nombre() const { return FIndex.size(); }
  bool EstVide() const { return FIndex.empty(); }

  const V* Chercher(const K& ACle) const {
    auto it = FIndex.find(ACle);
    return it == FIndex.end() ? nullptr : &it->second->second;
  }
  void Definir(const K& ACle, V AValeur) {
    auto [it, nouveau] = FIndex.try_emplace(ACle);
    if (nouveau)
      it->second = FEntrees.insert(FEntrees.end(), Entree(ACle, std::move(AValeur)));
    else
      it->second->second = std::move(AValeur);
  }
  // The value removed, or a default one.
  V Retirer(const K& ACle) {
    auto it = FIndex.find(ACle);
    if (it == FIndex.end()) return V();
    V valeur = std::move(it->second->second);
    FEntrees.erase(it->second);
    FIndex.erase(it);
    return valeur;
  }
  // Releasing a value may look at the map: it is empty by then.
  void Vider() {
    std::list<Entree> entrees = std::move(FEntrees);
    FEntrees.clear();
    FIndex.clear();
  }

  // In insertion order; the map must not change during the walk.
  typename std::list<Entree>::const_iterator begin() const { return FEntrees.begin(); }
  typename std::list<Entree>::const_iterator end() const { return FEntrees.end(); }

 private:
  std::list<Entree> FEntrees;
  std::unordered_map<K, typename std::list<Entree>::iterator, H> FIndex;
};
