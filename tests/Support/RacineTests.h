#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

// The root-folder override of a test program (VEVEZOQOV_RACINE): its machine and user folders,
// sockets and locks lie under a temporary folder of its own, removed after the last test. A test
// program whose tests touch those folders includes this header from one of its files.

// Short: socket paths are limited to 107 bytes.
inline const std::filesystem::path& RacineTests() {
  static const std::filesystem::path racine = "/tmp/kz-" + std::to_string(getpid());
  return racine;
}

namespace DetailRacineTests {

// Set during static initialisation: the folder functions read the variable once, on first use.
inline const bool kRacineDefinie = setenv("VEVEZOQOV_RACINE", RacineTests().c_str(), 1) == 0;

class TNettoyageRacine : public ::testing::Environment {
 public:
  void TearDown() override {
    std::error_code erreur;
    std::filesystem::remove_all(RacineTests(), erreur);
  }
};

inline ::testing::Environment* const kNettoyage =
    ::testing::AddGlobalTestEnvironment(new TNettoyageRacine);

}  // namespace DetailRacineTests
