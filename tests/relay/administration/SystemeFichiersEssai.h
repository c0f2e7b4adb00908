#pragma once

// The console's callback objects, and the idle passes that complete the worker threads'
// requests.

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "CommunProduits/Execution/ServicesApplication.h"
#include "tests/relay/administration/RappelsFichiersEssai.h"

// Idle passes until AFini holds (10 s at most).
template <class F>
void PasserInactiviteJusqua(F AFini) {
  const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!AFini()) {
    ASSERT_LT(std::chrono::steady_clock::now(), limite) << "requests never completed";
    TServicesApplication::Invoquer(dsiIdle);
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
}
