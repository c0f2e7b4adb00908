#include <gtest/gtest.h>

#include "tests/CommunProduits/Affichage/Dessin/Html/DessinHtmlEssai.h"

TEST(MiseEnPageHtml, Apercu) {
  TDessinHtml essai(
      u"<h1>Titre</h1><p>Un paragraphe <b>gras</b> et <i>italique</i> et <span style=\"color:red\">rouge</span> "
      u"assez long pour passer sur deux lignes au moins, voire trois.</p>"
      u"<p style=\"text-align:justify\">Justifié: un deux trois quatre cinq six sept huit neuf dix onze douze treize quatorze.</p>"
      u"<ol type=\"I\"><li>un</li><li>deux</li></ol><ul><li>a<ul><li>b</li></ul></li></ul><hr>"
      u"<fieldset><legend>Légende</legend>dedans</fieldset>");
  const TRect r = essai.Dessiner();
  Capturer(essai.Bitmap, "html-apercu.png");
  EXPECT_GT(r.Bottom, 0);
}
