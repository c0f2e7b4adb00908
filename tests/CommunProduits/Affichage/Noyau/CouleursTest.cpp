/*
 * Checks that colours convert to text and back, by name or as hexadecimal, and that malformed
 * texts raise.
 */
#include "CommunProduits/Affichage/Noyau/Couleurs.h"

#include <gtest/gtest.h>

#include "CommunProduits/Base/Exception.h"

namespace {

TEST(Couleurs, NamesAndHexadecimalTextsReadBack) {
  // The last entry has no name and falls back to hexadecimal: index 25 is 0x19, under a high byte
  // of FF.
  const std::pair<TColor, const char16_t*> cas[] = {
      {clBtnFace, u"clBtnFace"}, {0x5F33B9, u"$005F33B9"},      {clGray, u"clGray"},
      {clMenuBar, u"clMenuBar"}, {clNone, u"clNone"},           {clDefault, u"clDefault"},
      {clSkyBlue, u"clSkyBlue"}, {clScrollBar, u"clScrollBar"}, {CouleurSysteme(25), u"$FF000019"}};
  for (const auto& [couleur, texte] : cas) {
    EXPECT_EQ(ColorToString(couleur), texte);
    EXPECT_EQ(StringToColor(texte), couleur) << EnUtf8(texte);
  }
  TColor couleur = 0;
  EXPECT_TRUE(IdentToColor(u"CLDKGRAY", couleur)) << "names ignore case";
  EXPECT_EQ(couleur, clGray);
  String nom;
  EXPECT_FALSE(ColorToIdent(0x123456, nom));
  // Plain decimal is read too; red is the lowest byte, so 255 is pure red.
  EXPECT_EQ(StringToColor(u"255"), clRed);
  for (const char16_t* mauvais : {u"", u"$", u"clRien", u"$12G", u"12é"})
    EXPECT_THROW(StringToColor(mauvais), EConvertError) << EnUtf8(mauvais);
  EXPECT_EQ(ColorToRGB(clRed), clRed);
}

}  // namespace
