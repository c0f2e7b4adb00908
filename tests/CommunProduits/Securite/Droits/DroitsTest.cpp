/*
 * Checks the administration rights, read through MasqueDroits as a five-bit mask, and the
 * isolation of the names held by an API rights object.
 */
#include <gtest/gtest.h>

#include "CommunProduits/Securite/Droits/DroitAdministrationServeur.h"
#include "CommunProduits/Securite/Droits/DroitsApi.h"
#include "tests/CommunProduits/Securite/Droits/MasqueDroits.h"

namespace {

TEST(DroitAdministrationServeur, EachOperationReadsItsOwnBit) {
  // 0xFFFFFFE0 sets all but the five known bits and must give no right at all.
  for (uint32_t masque : {0u, 1u, 2u, 4u, 8u, 16u, 0x1Fu, 0xFFFFFFE0u, 0xFFFFFFFFu}) {
    const auto droit =
        CreerReference<IDroitAdministrationServeur, TDroitAdministrationServeur>(masque);
    EXPECT_EQ(MasqueDroits(*droit), masque & 0x1F) << masque;
  }
}

TEST(DroitAdministrationServeur, TheSuperAdministratorHasTheFirstFourRightsOnly) {
  const auto droit =
      CreerReference<IDroitAdministrationServeur, TDroitAdministrationServeurSuperAdministrateur>();
  EXPECT_EQ(MasqueDroits(*droit), 0xFu);
}

// One name is added to the source set after creation and another to the set returned; neither may
// reach the object.
TEST(DroitsApi, GetDroitsGivesACopy) {
  TypeEnsemble<String> noms;
  noms.Ajouter(u"lire");
  noms.Ajouter(u"ecrire");
  const IPtr<IDroitsApi> droits = CreerDroitsApi(noms);
  noms.Ajouter(u"apres");
  TypeEnsemble<String> copie = droits->GetDroits();
  copie.Ajouter(u"ajout");
  EXPECT_TRUE(Supports<IDroitsApi>(droits));
  const TypeEnsemble<String> relus = droits->GetDroits();
  ASSERT_EQ(relus.Nombre, 2);
  // Added second but found first: the set keeps its names in order.
  EXPECT_EQ(relus.GetItem(0), u"ecrire");
  EXPECT_EQ(relus.GetItem(1), u"lire");
}

}  // namespace
