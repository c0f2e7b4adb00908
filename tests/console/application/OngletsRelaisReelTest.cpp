// The product's relay entity on a live relay linked to the stand-in main server: its tabs and its
// action while the relay is linked.

#include <gtest/gtest.h>

#include <iostream>
#include <string>
#include <vector>

#include "tests/console/application/RelaisVevezoReelEssai.h"

// Named: the file shares a unity batch with the program's other tests.
namespace OngletsRelaisReelEssai {

using OngletsRelaisReel = RelaisVevezoReelEssai;

TEST_F(OngletsRelaisReel, LinkedRelayTabsAndAction) {
  TRelaisAdministreEssai relais("onglets-relais");
  ASSERT_TRUE(Connecter(relais));
  ASSERT_TRUE(FRelais->GetEstLocal());

  ASSERT_TRUE(AttendreEtat(3)) << "the relay never reported its link to the stand-in";
  const std::vector<std::string> table = TableOnglets();
  for (const std::string& ligne : table) std::cout << "état 3  " << ligne << "\n";
  ASSERT_EQ(table.size(), 7u);
  EXPECT_EQ(table.back(), "ADMINISTRATIONDISTANCE | Administration à distance | 1 | 1");
  EXPECT_EQ(Action(), "Se déconnecter 0");
  EXPECT_EQ(FRelais->GetEtat().EtatConnexionServeurPrincipal, 3);
}

}  // namespace OngletsRelaisReelEssai
