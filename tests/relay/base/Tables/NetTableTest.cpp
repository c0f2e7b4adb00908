/*
 * Checks that a plain table class refuses records holding ciphered strings, directly or in a
 * nested record. Each check builds a table around a serialiser and looks at the message raised.
 */
#include "relay/base/Tables/NetTable.h"

#include <gtest/gtest.h>

#include "tests/relay/base/NetXiContactEssai.h"

namespace {

// Holds its ciphered string one level down, so the check must look inside nested records.
struct TypeTelephoneEssai {
  uint32_t Ident = 0;
  TypeTelephoneChiffre Telephone;
};
KZ_DECRIRE_ENREGISTREMENT(TypeTelephoneEssai, KZ_CHAMP(Ident), KZ_CHAMP(Telephone))

template <class TEnregistrement>
String MessageCreation() {
  try {
    // Building the table is enough to trigger the check, and no exception gives an empty message.
    CreerReference<TNetXi>(nullptr, nullptr, u"T",
                           TCustomNetTable::CreerSerialisateur<TNetXi, TEnregistrement>(), nullptr,
                           false, TypeSensibiliteDonnees::SD_Normale);
  } catch (const Exception& e) {
    return e.Message();
  }
  return String();
}

// Ciphered strings, nested ones included, need a table class that serialises them itself.
TEST(NetTable, ACipheredStringFieldIsForbiddenInAPlainTableClass) {
  EXPECT_EQ(MessageCreation<TypeContactEssai>(), u"Type interdit dans une structure de ce genre");
  EXPECT_EQ(MessageCreation<TypeTelephoneEssai>(), u"Type interdit dans une structure de ce genre");
  EXPECT_EQ(MessageCreation<TypeParentEssai>(), u"");
  EXPECT_NO_THROW((TCustomNetTable::CreerSerialisateur<TNetXiContactEssai, TypeContactEssai>()));
}

}  // namespace
