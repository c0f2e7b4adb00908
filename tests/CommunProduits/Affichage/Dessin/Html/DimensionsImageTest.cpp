/*
 * Checks that the announced width and height can be read from the first bytes of several picture
 * formats, and that short or foreign bytes are refused. The pictures come from the base64 sources
 * of the HTML sample, found by id and decoded.
 */
#include "CommunProduits/Affichage/Dessin/Html/DimensionsImage.h"

#include <gtest/gtest.h>

#include "CommunProduits/Serialisation/Textes/Base64.h"
#include "tests/CommunProduits/Affichage/Dessin/Html/HtmlEssai.h"

namespace {

// The bytes of the picture whose img has this id in the pictures sample.
TBytes ImageEchantillon(StringView AId) {
  const String html = LireFichierUtf8(DossierEchantillons() / "images.html");
  const size_t balise = html.find(u"id=\"" + String(AId) + u"\"");
  // The search starts at the id, so that attribute must come before the picture's own source; 7
  // skips the length of "base64,".
  const size_t debut = html.find(u"base64,", balise) + 7;
  String base64 = html.substr(debut, html.find(u'"', debut) - debut);
  std::erase(base64, u'\n');
  return DecoderBase64(base64);
}

TEST(DimensionsImage, HeadersGiveTheSize) {
  const struct {
    const char16_t* Id;
    int32_t Largeur, Hauteur;
  } cas[] = {{u"png", 4, 3}, {u"jpg", 4, 3}, {u"gif", 2, 1}, {u"tiff", 4, 3}, {u"bmp", 4, 3}};
  for (const auto& c : cas) {
    const TBytes octets = ImageEchantillon(c.Id);
    int32_t largeur = 0, hauteur = 0;
    ASSERT_TRUE(DimensionsAnnoncees(octets, largeur, hauteur)) << EnUtf8(c.Id);
    EXPECT_EQ(largeur, c.Largeur) << EnUtf8(c.Id);
    EXPECT_EQ(hauteur, c.Hauteur) << EnUtf8(c.Id);
    // Prefixes of 0 to 8 bytes must be refused, whatever the format.
    for (size_t taille = 0; taille < std::min<size_t>(octets.size(), 9); ++taille)
      EXPECT_FALSE(DimensionsAnnoncees(TBytes(octets.begin(), octets.begin() + taille), largeur,
                                       hauteur))
          << EnUtf8(c.Id) << " cut at " << taille;
  }
  int32_t largeur = 0, hauteur = 0;
  EXPECT_FALSE(DimensionsAnnoncees(TBytes{'x', 'y', 'z'}, largeur, hauteur));
}

}  // namespace
