/*
 * Checks system metrics against a table of index, dpi and expected value: sizes grow with the dpi
 * and are rounded to whole pixels, and index 9999 gives 0 instead of failing.
 */
#include "CommunProduits/Affichage/Plateforme/Metriques.h"

#include <gtest/gtest.h>

TEST(Metriques, ValuesAt96AreScaledByMulDivAtOtherDpis) {
  struct Cas {
    int Index;
    int Dpi;
    int Attendu;
  };
  for (const Cas& cas :
       {Cas{SM_CXVSCROLL, 96, 17}, Cas{SM_CXVSCROLL, 144, 26},  // 25.5 rounds up
        Cas{SM_CYHSCROLL, 120, 21}, Cas{SM_CXEDGE, 144, 3}, Cas{SM_CXMINIMIZED, 192, 320},
        Cas{SM_CYMENU, 144, 30}, Cas{SM_CXBORDER, 96, 1}, Cas{9999, 144, 0}})
    EXPECT_EQ(GetSystemMetricsForDpi(cas.Index, cas.Dpi), cas.Attendu)
        << cas.Index << " at " << cas.Dpi;
  EXPECT_EQ(GetSystemMetrics(SM_CXDOUBLECLK), 4);
}
