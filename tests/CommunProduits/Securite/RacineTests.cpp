#include "tests/CommunProduits/Securite/RacineTests.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace {

std::filesystem::path CalculerRacine() {
  return std::filesystem::temp_directory_path() / ("kz-securite-" + std::to_string(getpid()));
}

// Set during static initialisation: the folder functions read the variable once, on first use.
const bool kRacineDefinie = [] {
  setenv("VEVEZOQOV_RACINE", CalculerRacine().c_str(), 1);
  return true;
}();

class TNettoyageRacine : public ::testing::Environment {
 public:
  void TearDown() override {
    std::error_code erreur;
    std::filesystem::remove_all(RacineTests(), erreur);
  }
};

::testing::Environment* const kNettoyage =
    ::testing::AddGlobalTestEnvironment(new TNettoyageRacine);

}  // namespace

const std::filesystem::path& RacineTests() {
  static const std::filesystem::path racine = CalculerRacine();
  return racine;
}
