#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <memory>

#include "CommunProduits/Affichage/Dessin/PoliceIcones.h"
#include "CommunProduits/Base/ModulesProgramme.h"
#include "CommunProduits/Objets/Modele/CycleDeVie.h"

// A GUI test program's units started in the order given and the icon font registered for the whole
// program, then, unless told otherwise, the application's deferred initialisation run: as the
// console's start-up does.
template <const TModule&... AModules>
class TEnvironnementModules final : public ::testing::Environment {
 public:
  explicit TEnvironnementModules(bool AInitialisationDifferee = true)
      : FInitialisationDifferee(AInitialisationDifferee) {}

  void SetUp() override {
    FModules = std::make_unique<TModulesProgramme>(std::initializer_list<TModule>{AModules...});
    // Kept for the process, as the application keeps it.
    static const intptr_t police = ChargerPoliceIcones();
    ASSERT_NE(police, 0);
    if (FInitialisationDifferee) ExecuterInitialisationDifferee();
  }
  void TearDown() override { FModules.reset(); }

 private:
  bool FInitialisationDifferee;
  std::unique_ptr<TModulesProgramme> FModules;
};
