#include "CommunProduits/Communication/Interlocuteurs/TableRoutageInterlocuteur.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>

#include "tests/Support/CanalInterlocuteursMemoire.h"

namespace {

TGUID IdNumero(uint8_t ANumero) {
  uint8_t octets[16] = {};
  octets[0] = ANumero;
  return TGUID::DepuisOctets(octets);
}

// A batch goes through the cursor in any order: what it finds and what it adds are what single
// lookups would find and add, and the routes per hop follow.
TEST(TableRoutageInterlocuteur, ACursorFindsAndAddsABatchInAnyOrder) {
  auto canal = CreerReference<TBoutCanalMemoire>(TJson::object());
  const IPtr<IIntermediaire> etape(static_cast<IIntermediaire*>(canal.get()));
  std::vector<uint8_t> lot;
  for (uint8_t i = 0; i < 60; ++i) lot.push_back(i);
  std::vector<uint8_t> melange = lot;
  std::shuffle(melange.begin(), melange.end(), std::mt19937(7));
  std::vector<uint8_t> inverse(lot.rbegin(), lot.rend());
  // Sorted with a jump back in the middle, as a batch of two sorted parts.
  std::vector<uint8_t> deuxParties(lot.begin() + 30, lot.end());
  deuxParties.insert(deuxParties.end(), lot.begin(), lot.begin() + 30);
  for (const auto& [nom, ordre] : {std::pair{"sorted", lot}, std::pair{"shuffled", melange},
                                   std::pair{"reversed", inverse},
                                   std::pair{"two parts", deuxParties}}) {
    SCOPED_TRACE(nom);
    TTableRoutageInterlocuteur table;
    std::set<uint8_t> attendus;
    // Every third identifier is there already.
    for (uint8_t i = 0; i < 60; i += 3) {
      table.Inserer(IdNumero(i), {nullptr, TGUID(), nullptr, {}, false});
      attendus.insert(i);
    }
    TTableRoutageInterlocuteur::TCurseur curseur(table);
    size_t ajoutes = 0;
    for (uint8_t i : ordre) {
      TypeInfoRoutageInterlocuteur* route = curseur.Trouver(IdNumero(i));
      EXPECT_EQ(route != nullptr, attendus.contains(i)) << int(i);
      if (route) {
        EXPECT_EQ(route, table.Trouver(IdNumero(i))) << int(i);
      } else {
        curseur.Inserer(IdNumero(i), {nullptr, TGUID(), etape, {}, false});
        attendus.insert(i);
        ++ajoutes;
      }
    }
    EXPECT_EQ(ajoutes, 40u);
    EXPECT_EQ(table.Nombre(), 60u);
    EXPECT_EQ(table.NombrePar(etape.get()), 40u);
    std::vector<TGUID> ids;
    for (uint8_t i = 0; i < 60; ++i) ids.push_back(IdNumero(i));
    EXPECT_EQ(table.Identifiants(), ids);
  }
}

}  // namespace
