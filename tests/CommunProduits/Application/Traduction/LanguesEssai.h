#pragma once

#include <gtest/gtest.h>

#include "CommunProduits/Application/Traduction/PreferencesLinguistiques.h"
#include "tests/Support/ParametresFrancais.h"

// Tests of what depends on the preferred languages: the user's list comes from the variables the
// test gives, and the thread and process lists start and end empty.
class LanguesPrefereesInjectees : public ::testing::Test {
 protected:
  LanguesPrefereesInjectees() : FParametres(TParametresRegionaux::Invariants()) { Vider(); }
  ~LanguesPrefereesInjectees() override { Vider(); }

  // LANGUAGE and LANG as given, LC_ALL and LC_MESSAGES unset.
  static void Environnement(const char* ALanguage, const char* ALang) {
    TParametresRegionaux p = ParametresRegionaux();
    p.LireLanguesEnvironnement(ALanguage, nullptr, nullptr, ALang);
    DefinirParametresRegionaux(p);
  }

 private:
  static void Vider() {
    DefinirLanguesPrefereesThread({});
    DefinirLanguesPreferees({});
  }

  TParametresRegionauxInjectes FParametres;
};
