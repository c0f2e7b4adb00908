#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "CommunProduits/Objets/Options/OptionsLibrairies.h"
#include "CommunProduits/Xi/Xi.h"
#include "tests/Support/OptionsRestaurees.h"
#include "tests/Support/Support.h"

// The content of the test tables: a name, a Boolean filter, a parent and a sort-order field.
struct TypePersonne {
  String nom;
  int32_t age = 0;
  bool Actif = false;
  uint32_t parent = 0;
  int32_t rang = 0;
};
KZ_DECRIRE_ENREGISTREMENT(TypePersonne, KZ_CHAMP(nom), KZ_CHAMP(age), KZ_CHAMP(Actif),
                          KZ_CHAMP(parent), KZ_CHAMP(rang))

inline TypePersonne Personne(StringView ANom, int32_t AAge = 0, bool AActif = false,
                             uint32_t AParent = 0) {
  return {String(ANom), AAge, AActif, AParent, 0};
}

// A table freed with its holder; tests start from the library options' defaults.
template <class T>
class TTableTest {
 public:
  TTableTest() : FTable(CreerPossede<TXi<T>>()) {}
  TTableTest(const TTableTest&) = delete;
  TTableTest& operator=(const TTableTest&) = delete;

  TXi<T>* operator->() const { return FTable.get(); }
  TXi<T>* get() const { return FTable.get(); }

 private:
  TPossede<TXi<T>> FTable;
};

using TOptionsXi = TOptionsRestaurees;

inline std::vector<uint32_t> Numeros(std::initializer_list<uint32_t> ANumeros) { return ANumeros; }
