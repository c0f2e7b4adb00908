#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "CommunProduits/Plateforme/Horloge.h"
#include "tests/Support/FuseauHoraire.h"

// 13/12/2026 04:45:36.123 UTC, in milliseconds since 1601.
inline constexpr int64_t kInstantEssai = 13441610736123;

// A test of the traces and journals: a temporary folder of its own, the clock held at
// kInstantEssai and the time zone at UTC unless the test sets another.
class TEssaiDiagnostics : public ::testing::Test {
 protected:
  TEssaiDiagnostics() {
    FDossier = std::filesystem::temp_directory_path() /
               ("kz-diag-" + std::to_string(getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(FDossier);
    std::filesystem::create_directories(FDossier);
  }
  ~TEssaiDiagnostics() override { std::filesystem::remove_all(FDossier); }

  String Chemin(const std::string& ANom) const { return DepuisUtf8((FDossier / ANom).string()); }
  std::string Contenu(const std::string& ANom) const {
    std::ifstream f((FDossier / ANom).string(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
  }

  std::filesystem::path FDossier;
  TFuseauHoraireTest FFuseau{"UTC0"};
  THorlogeManuelle FHorloge{1000, kInstantEssai};
  TSubstitutionHorloge FSubstitution{FHorloge};
};
