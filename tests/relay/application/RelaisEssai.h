#pragma once

// The relay program run by the tests in the foreground under the test root.

#include <filesystem>
#include <string>

#include "tests/Support/RacineTests.h"
#include "tests/relay/application/RelaisFichiersEssai.h"

inline const std::string kProgrammeRelais = KZ_VEVEZOQOV;

// For the whole test program.
inline std::filesystem::path AutoriserRelaisPremierPlan() {
  return AutoriserRelaisPremierPlan(kProgrammeRelais);
}

inline std::string JournalOperationsRelais(const std::string& AContexte) {
  return JournalOperationsRelais(RacineTests(), AContexte);
}
