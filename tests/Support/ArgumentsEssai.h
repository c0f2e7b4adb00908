#pragma once

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "CommunProduits/Execution/LigneDeCommande.h"
#include "CommunProduits/Plateforme/Executable.h"

// A test that gives the program a command line of its own; the real one comes back after it.
class TAvecArguments : public ::testing::Test {
 protected:
  ~TAvecArguments() override { TLigneDeCommande::DefinirArguments({CheminExecutable()}); }
  static void Arguments(std::vector<String> AArguments) {
    TLigneDeCommande::DefinirArguments(std::move(AArguments));
  }
};
