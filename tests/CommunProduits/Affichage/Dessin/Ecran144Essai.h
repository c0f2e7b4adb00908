#pragma once

#include <gtest/gtest.h>

#include "tests/Support/Affichage/BoucleFichesEssai.h"

// A main form on the 144-dpi screen of the test displays, so that the current dpi is 144 until
// the fixture frees its forms.
inline void PasserEcran144() {
  TForm* principale = nullptr;
  Application()->CreateForm(principale);
  principale->SetBounds(2000, 100, 200, 100);
  principale->Show();
  ASSERT_EQ(principale->GetCurrentPPI(), 144);
}
