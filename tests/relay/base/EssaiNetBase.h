#pragma once

#include <gtest/gtest.h>

#include "CommunProduits/Serialisation/ModuleSerialisation.h"
#include "relay/base/ModuleNetBase.h"
#include "tests/Support/OptionsRestaurees.h"

// Tests of the engine run with the start-up registrations of the libraries it builds on and its
// own.
class TEssaiNetBase : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ModuleSerialisation.Initialiser();
    ModuleNetBase.Initialiser();
  }
};
