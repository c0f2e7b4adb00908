/*
 * Checks that the image debugger records texts by kind, without repeats, while a global option is
 * on. Both the option and the lists are shared by the whole process, so the test resets them
 * itself.
 */
#include "CommunProduits/Application/Diagnostics/TracePngEcran.h"

#include <gtest/gtest.h>

#include "CommunProduits/Objets/Options/OptionsLibrairies.h"

namespace {

TEST(TracePngEcran, RecordsEachTextOnceWhileTheSpyIsOn) {
  TDebuggerListeImage::Reset();
  TDebuggerListeImage::TraceImgRessource(u"logo");
  EXPECT_TRUE(TDebuggerListeImage::ListesDebogageImages().empty());
  OptionsLibrairies().EspionStructureVesk = true;
  TDebuggerListeImage::TraceImgRessource(u"logo");
  TDebuggerListeImage::TraceImgRessource(u"logo");
  // Neither the repeated logo nor this empty text may count: Nombre stays at 1.
  TDebuggerListeImage::TraceImgRessource(u"");
  TDebuggerListeImage::TracePlimFontChar(u"\uE001");
  TDebuggerListeImage::TraceTexteBrut(u"Bonjour");
  // Switched off before the ASSERT below, which leaves the test on failure and would otherwise
  // leave the option on.
  OptionsLibrairies().EspionStructureVesk = false;
  const auto& listes = TDebuggerListeImage::ListesDebogageImages();
  ASSERT_EQ(listes.size(), 3u);
  EXPECT_EQ(listes.at(TDebugType::dtImagesRessources).Nombre, 1);
  EXPECT_TRUE(listes.at(TDebugType::dtImagesRessources).Contient(u"logo"));
  EXPECT_TRUE(listes.at(TDebugType::dtCaracteresIcones).Contient(u"\uE001"));
  TDebuggerListeImage::Reset();
  EXPECT_TRUE(TDebuggerListeImage::ListesDebogageImages().empty());
  EXPECT_TRUE(TDebuggerListeImage::TableNomsCaracteresIcones().empty());
}

}  // namespace
