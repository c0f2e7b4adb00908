/*
 * Draws one long sample at 96 and 144 dpi and compares it with stored references, as an image and
 * as a list of rectangles. The image catches changes in painting, and the list tells which node
 * moved.
 */
#include <gtest/gtest.h>

#include "CommunProduits/Base/Format.h"
#include "tests/CommunProduits/Affichage/Dessin/Ecran144Essai.h"
#include "tests/CommunProduits/Affichage/Dessin/Html/DessinHtmlEssai.h"
#include "tests/CommunProduits/Affichage/Dessin/Html/HtmlEssai.h"

namespace {

// Mixes justified text, clipping, rotation, merged cells, nested lists and form controls, so that
// a layout change in one of them also shows in what follows. Any edit here changes the image and
// the rectangles at both resolutions.
constexpr StringView kEchantillonComplet =
    u"<p style=\"text-align:justify\">Un paragraphe justifié sur plusieurs lignes, avec des mots "
    u"<b>gras</b>, <i>italiques</i>, <span style=\"color:#C00000\">colorés</span> et "
    u"<span style=\"text-shadow:1px 1px #A0A0A0\">x<sup>2</sup> y<sub>i</sub></span>.</p>"
    u"<div style=\"white-space:nowrap;overflow:hidden;text-overflow:ellipsis\">Une ligne sans "
    u"retour qui dépasse largement la largeur de la zone</div>"
    u"<div style=\"transform:rotate(90deg)\">Tourné</div>un<br>deux<hr>"
    u"<table border=\"1\" style=\"width:100%\"><tr><td colspan=\"2\">deux colonnes</td>"
    u"<td rowspan=\"2\" style=\"width:30%\">haute</td></tr><tr><td style=\"width:40px\">fixe</td>"
    u"<td>libre</td></tr></table>"
    u"<ol type=\"I\"><li>un</li><li>deux</li><li>trois</li></ol>"
    u"<ul><li>a<ul><li>b<ul><li>c</li></ul></li></ul></li></ul>"
    u"<fieldset><legend>Saisies</legend><input type=\"text\" value=\"texte\">"
    u"<input type=\"checkbox\" checked><input type=\"radio\"><input type=\"toggleswitch\" checked>"
    u"<input type=\"button\" value=\"OK\"><input type=\"chips\" value=\"puce\">"
    u"<select><option>choix</option></select>"
    u"<textarea style=\"width:120px;height:36px\">zone de texte</textarea></fieldset>";

// Writes one line per node in document order: its type, then its rectangles. A node without a
// rectangle still gets its line, so a node that loses its room shows up as a difference.
String VidageRects(THtmlDocument& ADocument) {
  String texte;
  for (THtmlContent* noeud : ADocument.FlatChildNodes()) {
    texte += noeud->TypeToString();
    for (const TRect& r : noeud->Rects())
      texte += Format(u" (%d,%d,%d,%d)", {r.Left, r.Top, r.Right, r.Bottom});
    texte += u"\n";
  }
  return texte;
}

class DessinEchantillonHtml : public TBoucleFichesEssai {};

}  // namespace

TEST_F(DessinEchantillonHtml, SampleEqualsItsGoldenImageAndRectangles) {
  for (const int32_t dpi : {96, 144}) {
    if (dpi == 144) PasserEcran144();
    // Only the height grows with the resolution, 900 * 144 / 96 = 1350. The width stays at 300, so
    // the larger text wraps sooner.
    TDessinHtml essai(kEchantillonComplet, 300, 900 * dpi / 96);
    PreparerBitmap(essai.Bitmap, 300, 900 * dpi / 96, clWhite, dpi);
    const TRect mesure = essai.Mesurer();
    const TRect dessin = essai.Dessiner();
    // Measuring and drawing must agree on the bounds, otherwise a caller that reserves room from
    // the measure would cut the drawing.
    EXPECT_EQ(mesure, dessin) << dpi;
    EXPECT_FALSE(essai.Inacheve()) << dpi;
    const std::string nom = "html-echantillon-" + std::to_string(dpi) + ".png";
    // An empty result means that the images match.
    EXPECT_EQ(ComparerImageReference(Capturer(essai.Bitmap, nom), nom, 2), "") << dpi;
    ComparerReference(VidageRects(essai.Document),
                      DossierEchantillons() / ("dessin-rects-" + std::to_string(dpi) + ".txt"));
  }
}
