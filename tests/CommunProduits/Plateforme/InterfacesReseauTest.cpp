#include "CommunProduits/Plateforme/InterfacesReseau.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/Support/RacineTests.h"

namespace {

namespace fs = std::filesystem;

// An interface of the root override's /sys/class/net, with or without a "device" link.
void Interface(const char* ANom, const char* AAdresse, bool AMateriel) {
  const fs::path dossier = RacineTests() / "sys/class/net" / ANom;
  fs::create_directories(dossier);
  std::ofstream(dossier / "address") << AAdresse << "\n";
  if (AMateriel) fs::create_directory_symlink(RacineTests(), dossier / "device");
}

TEST(InterfacesReseau, TheFirstRealAdapterByNameWithAnAddressGivesTheMac) {
  EXPECT_EQ(PremiereAdresseMac(), u"") << "no interface: no address";
  Interface("lo", "00:00:00:00:00:00", false);
  Interface("wlp2s0", "3c:22:fb:01:02:03", true);
  Interface("veth1a2b", "02:42:ac:11:00:02", false);
  Interface("enp0s31f6", "52:54:00:12:ab:34", true);
  Interface("eno1", "00:00:00:00:00:00", true);
  Interface("bond0", "52:54:00:12:ab", true);
  EXPECT_EQ(PremiereAdresseMac(), u"52540012AB34");
}

TEST(InterfacesReseau, LocalAddressesLeaveTheLoopbackOut) {
  String adresses;
  ASSERT_EQ(LireAdressesIPLocales(adresses), 0u);
  EXPECT_EQ(adresses.find(u"127.0.0.1"), String::npos);
  EXPECT_EQ(adresses.find(u"::1,"), String::npos);
}

}  // namespace
