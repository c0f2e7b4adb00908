#pragma once

#include <gtest/gtest.h>

#include "CommunProduits/Base/ParametresRegionaux.h"

// A test under the French locale ("," decimal mark, day/month/year), the former settings put
// back after it.
class LocaleFrancaiseEssai : public testing::Test {
 protected:
  void SetUp() override {
    FAvant = ParametresRegionaux();
    DefinirParametresRegionaux(TParametresRegionaux::DepuisLocale("fr_FR"));
  }
  void TearDown() override { DefinirParametresRegionaux(FAvant); }

 private:
  TParametresRegionaux FAvant;
};
