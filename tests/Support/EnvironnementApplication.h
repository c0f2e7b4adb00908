#pragma once

#include <gtest/gtest.h>

#include "CommunProduits/Execution/ServiceTachesPlanifiees.h"
#include "CommunProduits/Execution/ServicesApplication.h"
#include "CommunProduits/Plateforme/Horloge.h"

// A fresh application life per test: no service registered, no trigger stopped, no main loop, no
// task services, and a test clock whose tick and wall clock move together (2024-01-15 12:00 UTC).
class TEnvironnementApplication : public ::testing::Test {
 protected:
  static constexpr int64_t kTickDepart = 5000000;
  static constexpr int64_t kUTCDepart = 13349793600000;

  TEnvironnementApplication() { TServicesApplication::Reinitialiser(); }
  ~TEnvironnementApplication() override {
    TSingletonTachesPlanifiees::Finaliser();
    TServicesApplication::Reinitialiser();
  }

  THorlogeManuelle FHorloge{kTickDepart, kUTCDepart};
  TSubstitutionHorloge FSubstitution{FHorloge};
};
