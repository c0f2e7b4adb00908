#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// The root-folder override of this test program, so that sockets and locks go to a temporary
// folder. Set during static initialisation: the folder functions read it once, on first use. A
// short path: socket paths are limited to 107 bytes.
const std::string kRacine = "/tmp/kz-tr-" + std::to_string(getpid());
const bool kRacineDefinie = setenv("VEVEZOQOV_RACINE", kRacine.c_str(), 0) == 0 &&
                            kRacine == std::getenv("VEVEZOQOV_RACINE");

class TNettoyageRacine : public ::testing::Environment {
 public:
  void TearDown() override {
    std::error_code erreur;
    if (kRacineDefinie) std::filesystem::remove_all(kRacine, erreur);
  }
};

::testing::Environment* const kNettoyage =
    ::testing::AddGlobalTestEnvironment(new TNettoyageRacine);

}  // namespace
