/*
 * Checks the decoder from the bottom up: readers of numbers, units and lengths, then boxes and
 * borders, then whole style attributes, the attribute scanner, and the class and object hooks. The
 * lower tests call the readers directly on a document, while the others parse a snippet and look
 * at the node it gives. The expected values also pin down how malformed input is read, so a more
 * lenient parser would fail here.
 */
#include "CommunProduits/Affichage/Dessin/Html/DecodageHtml.h"

#include <gtest/gtest.h>

#include "CommunProduits/Affichage/Dessin/Html/DocumentHtml.h"
#include "CommunProduits/Affichage/Dessin/JeuxCouleurs.h"
#include "tests/CommunProduits/Affichage/Dessin/Ecran144Essai.h"
#include "tests/CommunProduits/Affichage/Dessin/Html/HtmlEssai.h"

namespace {

class DecodageHtml : public TBoucleFichesEssai {};

TEST_F(DecodageHtml, ValueReaders) {
  THtmlDocument document;
  const THtmlContent& n = document;
  // A percentage is taken of the scale and rounded, so 33% of 50 is 16.5 and gives 17, while 1.5px
  // is cut to 1. Text without digits gives 0, and eleven nines give 999999999 instead of
  // overflowing.
  const struct {
    const char16_t* Texte;
    int32_t Echelle;
    int32_t Attendu;
  } entiers[] = {{u"12px", 100, 12}, {u"1.5px", 100, 1}, {u"50%", 100, 50}, {u"50%", 0, 0},
                 {u"-7", 100, -7},   {u"-7px", 100, -7}, {u"-50%", 100, -50}, {u"px", 100, 0},
                 {u"", 100, 0},      {u" 12", 100, 12}, {u"33%", 50, 17},   {u"99999999999", 0, 999999999}};
  for (const auto& c : entiers)
    EXPECT_EQ(n.ParseInteger(c.Texte, c.Echelle), c.Attendu) << EnUtf8(c.Texte);
  // A count drops the sign that ParseInteger keeps.
  EXPECT_EQ(n.ParseCount(u"-7px"), 7);

  // The unit must follow the number directly and end the text. A space on either side of it, or an
  // unknown unit such as em, leaves it undefined, and a unit without a number does not count.
  const struct {
    const char16_t* Texte;
    TypeParamUnit Unite;
  } unites[] = {{u"12pt", puPt}, {u"12PX", puPx}, {u"50%", puPerCent}, {u"12", puNotDefined},
                {u"12 px", puNotDefined}, {u"1.2em", puNotDefined}, {u"px", puNotDefined},
                {u"5px ", puNotDefined}};
  for (const auto& c : unites) EXPECT_EQ(n.ParseUnit(c.Texte), c.Unite) << EnUtf8(c.Texte);

  // Point and comma both serve as decimal separator, and text that is no number gives 0.
  for (const char16_t* texte : {u"1.5", u"1,5", u" 1.5 "}) EXPECT_EQ(n.ParseFactor(texte), 1.5);
  EXPECT_EQ(n.ParseFactor(u"x"), 0);
}

TEST_F(DecodageHtml, LengthsFollowTheCanvasRatio) {
  // 12pt is 12 * 96 / 72 = 16 pixels at 96 dpi and 24 at 144. A percentage goes to its own output
  // and leaves the pixels at 0. A bare number counts only when the caller allows it, and is then
  // not scaled.
  const struct {
    const char16_t* Texte;
    bool SansUnite;
    int32_t Pixels96, Pixels144, PourCent;
  } cas[] = {{u"12pt", false, 16, 24, 0}, {u"10px", false, 10, 15, 0}, {u"50%", false, 0, 0, 50},
             {u"50", false, 0, 0, 0},     {u"50", true, 50, 50, 0}};
  // The 96 dpi round must come first, because nothing in the loop switches the display back.
  for (const bool ecran144 : {false, true}) {
    if (ecran144) PasserEcran144();
    THtmlDocument document;
    document.PrepareDocument();
    for (const auto& c : cas) {
      int32_t pixels = 0, pourCent = 0;
      document.ParseLength(c.Texte, pixels, pourCent, c.SansUnite);
      EXPECT_EQ(pixels, ecran144 ? c.Pixels144 : c.Pixels96) << EnUtf8(c.Texte);
      EXPECT_EQ(pourCent, c.PourCent) << EnUtf8(c.Texte);
    }
  }
}

TEST_F(DecodageHtml, BoxSidesAndBorderSides) {
  THtmlDocument document;
  // Values fill top, right, bottom and left in turn, without the CSS rule that repeats a missing
  // side: two values leave bottom and left at 0. A doubled space counts as an empty value and
  // skips a side, and a fifth value is ignored.
  const struct {
    const char16_t* Texte;
    TBorderPixels Pixels;
  } boites[] = {{u"5px", {5, 5, 5, 5}},           {u"5px 10px", {5, 10, 0, 0}},
                {u"5px  10px", {5, 0, 10, 0}},    {u"1 2 3 4", {1, 2, 3, 4}},
                {u"1px 2px 3px 4px 9px", {1, 2, 3, 4}}};
  for (const auto& c : boites) {
    TBorderPixels pixels{};
    TRect pourCent{};
    EXPECT_TRUE(document.ParseBoxSides(c.Texte, pixels, pourCent));
    EXPECT_EQ(pixels, c.Pixels) << EnUtf8(c.Texte);
  }
  TBorderPixels pixels{};
  TRect pourCent{};
  document.ParseBoxSides(u"10%", pixels, pourCent);
  EXPECT_EQ(pourCent, (TRect{10, 10, 10, 10}));

  // These three variables run through all the calls below, so each result also depends on the one
  // before. A text without a width is refused and leaves them untouched.
  int32_t largeur = 9;
  TPenStyle style = psDot;
  TColor couleur = clNone;
  EXPECT_FALSE(document.ParseBorderSide(u"solid red", largeur, style, couleur));
  EXPECT_EQ(largeur, 9);
  EXPECT_EQ(style, psDot);
  // A width alone is enough: the style becomes solid and the colour the default line colour.
  EXPECT_TRUE(document.ParseBorderSide(u"1px", largeur, style, couleur));
  EXPECT_EQ(largeur, 1);
  EXPECT_EQ(style, psSolid);
  EXPECT_EQ(couleur, GetCouleurTrait());
  // Width, style and colour may come in any order.
  EXPECT_TRUE(document.ParseBorderSide(u"dashed 3px blue ", largeur, style, couleur));
  EXPECT_EQ(largeur, 3);
  EXPECT_EQ(style, psDash);
  EXPECT_EQ(couleur, clBlue);
  EXPECT_TRUE(document.ParseBorderSide(u"50% dotted", largeur, style, couleur));
  EXPECT_EQ(largeur, 3) << "a width in per cent keeps the side's width";
  EXPECT_EQ(style, psDot);
}

TEST_F(DecodageHtml, StyleProperties) {
  THtmlDocument document;
  const THtmlContent& marge = NoeudAnalyse(document, u"<div style=\"margin: 5px 10px\">x</div>");
  EXPECT_EQ(marge.GetMarginPixels(), (TBorderPixels{5, 10, 0, 0}));
  // From here on the display is at 144 dpi, so margin-left: 5px is 7.5, cut to 7.
  PasserEcran144();
  const THtmlContent& espace =
      NoeudAnalyse(document, u"<div style=\"margin-top: 5px ;margin-left:5px;width: 5px ;\">x</div>");
  EXPECT_EQ(espace.GetMarginPixels(), (TBorderPixels{5, 0, 0, 7}))
      << "a trailing space reads as a number without unit, unscaled";
  // The same trailing space costs the width its value: unlike a margin, it does not accept a
  // number without a unit.
  EXPECT_EQ(espace.GetWidth(), 0);

  const struct {
    const char16_t* Style;
    bool Gras;
  } poids[] = {{u"font-weight: 700", true}, {u"font-weight: 400", false},
               {u"font-weight: Bold", true}, {u"FONT-WEIGHT: BOLDER", true},
               {u"font-weight: lighter", false}, {u"font-weight: lourd", false}};
  for (const auto& c : poids) {
    const THtmlContent& n =
        NoeudAnalyse(document, u"<span style=\"" + String(c.Style) + u"\">x</span>");
    EXPECT_EQ((n.GetFontStyles() & fsBold) != 0, c.Gras) << EnUtf8(c.Style);
  }

  // Keywords become steps from the base size, with small as 0. Relative words move one step, and
  // inherit adds none.
  const struct {
    const char16_t* Valeur;
    int32_t Delta;
  } tailles[] = {{u"xx-small", -2}, {u"small", 0}, {u"medium", 1}, {u"xx-large", 4},
                 {u"larger", 1},    {u"smaller", -1}, {u"inherit", 0}};
  for (const auto& c : tailles) {
    const THtmlContent& n =
        NoeudAnalyse(document, u"<span style=\"font-size: " + String(c.Valeur) + u"\">x</span>");
    EXPECT_EQ(n.GetDeltaFtSize(), c.Delta) << EnUtf8(c.Valeur);
  }
  const THtmlContent& points = NoeudAnalyse(document, u"<span style=\"font-size: 12pt\">x</span>");
  EXPECT_EQ(points.GetFontSize(), 12);
  EXPECT_EQ(points.GetFtUnit(), puPt);
  const THtmlContent& em = NoeudAnalyse(document, u"<span style=\"font-size: 1.2em\">x</span>");
  EXPECT_EQ(em.GetFtUnit(), puNotDefined);

  const THtmlContent& ombre =
      NoeudAnalyse(document, u"<span style=\"text-shadow: 2px 3px red ;\">x</span>");
  EXPECT_EQ(ombre.GetShadowText(), SetOn);
  // The shadow offset is not scaled: at 144 dpi it is still 2 by 3.
  EXPECT_EQ(ombre.GetShadowSize(), (TSize{2, 3}));
  EXPECT_EQ(ombre.GetShadowClr(), clRed);
  // Here red ends the value and is cut to re, which names no colour, so the shadow turns black.
  // The space before the semicolon above avoids this.
  const THtmlContent& coupee = NoeudAnalyse(document, u"<span style=\"text-shadow: 2px 3px red\">x</span>");
  EXPECT_EQ(coupee.GetShadowClr(), clBlack) << "the part ending the value loses its last character";
  const THtmlContent& aucune = NoeudAnalyse(document, u"<span style=\"text-shadow: none\">x</span>");
  EXPECT_EQ(aucune.GetShadowText(), SetOff);

  const THtmlContent& bordure = NoeudAnalyse(document, u"<span style=\"border: solid red\">x</span>");
  // Without a width the whole border declaration is dropped, style and colour included.
  EXPECT_EQ(bordure.GetBorderPixels(), (TBorderPixels{0, 0, 0, 0}));
  EXPECT_EQ(bordure.GetBorderStyles()[bTop], psClear);
  const THtmlContent& fine = NoeudAnalyse(document, u"<span style=\"border: 1px\">x</span>");
  EXPECT_EQ(fine.GetBorderPixels(), (TBorderPixels{1, 1, 1, 1}));
  EXPECT_EQ(fine.GetBorderColors()[bLeft], GetCouleurTrait());

  const THtmlContent& fusion =
      NoeudAnalyse(document, u"<span style=\"color red; text-align: center\">x</span>");
  EXPECT_EQ(fusion.GetHAlign(), haInherit) << "a declaration without colon swallows the next";
  const THtmlContent& couleur =
      NoeudAnalyse(document, u"<span style=\"color: red ; text-align: center\">x</span>");
  // The color property sets the font only and leaves the background unset.
  EXPECT_EQ(couleur.GetColorBack(), clNone);
  EXPECT_EQ(couleur.GetHAlign(), haCenter);
}

TEST_F(DecodageHtml, AttributeScanner) {
  THtmlDocument document;
  // Attribute names ignore case. Leading spaces of a value are removed and trailing ones kept, so
  // "  v " gives "v ".
  const auto& entree = static_cast<const THtmlInLine&>(
      NoeudAnalyse(document, u"<input DISABLED down value=\"  v \" id=\"i\" readonly/>"));
  EXPECT_TRUE(entree.GetDisabled());
  EXPECT_FALSE(entree.GetDown()) << "down needs a value";
  EXPECT_EQ(entree.GetValue(), u"v ");
  EXPECT_EQ(entree.GetId(), u"i");
  EXPECT_TRUE(entree.IsReadOnly());

  const auto& baisse = static_cast<const THtmlInLine&>(
      NoeudAnalyse(document, u"<input down=\"0\" value='x' name=\"n\">"));
  // Any value switches down on, even 0.
  EXPECT_TRUE(baisse.GetDown());
  EXPECT_EQ(baisse.GetValue(), u"") << "single quotes end the scan";
  EXPECT_EQ(baisse.GetName(), u"");

  const THtmlContent& inconnu =
      NoeudAnalyse(document, u"<span data=\"x y\" title=\"a &amp; b\" hidden>t</span>");
  EXPECT_EQ(inconnu.GetTitle(), u"a & b");
  EXPECT_TRUE(inconnu.GetHidden());
  // The first span gets past "x y" because neither word is a known attribute. Here id is one, but
  // no double quote follows it, so the scan stops before title.
  const THtmlContent& nomDansValeur =
      NoeudAnalyse(document, u"<span data=\"x id=y\" title=\"t\">t</span>");
  EXPECT_EQ(nomDansValeur.GetTitle(), u"") << "an unknown value is scanned as names";

  EXPECT_EQ(NoeudAnalyse(document, u"<span tag=\"-42\">t</span>").GetNodeTag(), -42);
  document.SetHTMLString(u"<p>a</p><span tag=\"quarante\">t</span><p>b</p>");
  EXPECT_TRUE(document.PrepareDocument());
  // The three nodes are the paragraph, its text and the span. The span's own text and the last
  // paragraph are not read, yet PrepareDocument still returns true.
  EXPECT_EQ(document.FlatChildNodes().size(), 3u) << "a tag that is no number ends the parse";
}

TEST_F(DecodageHtml, ClassHandlerSeesEveryClass) {
  THtmlDocument document;
  std::vector<String> classes;
  // The handler must be set before PrepareDocument, since it runs during the parse. It can change
  // the node it receives, and the colour it sets is still there afterwards.
  document.OnDecodeClass = [&classes](StringView AClasse, THtmlContent& AHC) {
    classes.emplace_back(AClasse);
    AHC.SetColorBack(clAqua);
  };
  document.SetHTMLString(u"<p class=\"un\">a<span class=\"deux\">b</span></p>");
  document.PrepareDocument();
  EXPECT_EQ(classes, (std::vector<String>{u"un", u"deux"}));
  EXPECT_EQ(document.FlatChildNodes()[2]->GetColorBack(), clAqua);
}

TEST_F(DecodageHtml, ObjectsComeFromTheRegistryOnly) {
  int objet = 0;
  // The attribute carries the registry's number in hexadecimal, never a pointer. Only a number
  // that is registered at the time of the parse gives the object back.
  const int64_t numero = EnregistrerObjetHtml(&objet);
  THtmlDocument document;
  const auto hexa = [](int64_t ANombre) {
    // A 64-bit number takes at most 16 hexadecimal digits and the final zero, so 24 characters are
    // enough.
    char texte[24];
    std::snprintf(texte, sizeof texte, "%llX", static_cast<unsigned long long>(ANombre));
    return DepuisLatin1(texte);
  };
  EXPECT_EQ(NoeudAnalyse(document, u"<span tobject=\"" + hexa(numero) + u"\">x</span>").GetNodeData(),
            &objet);
  EXPECT_EQ(
      NoeudAnalyse(document, u"<span tobject=\"" + hexa(reinterpret_cast<intptr_t>(&objet)) + u"\">x</span>")
          .GetNodeData(),
      nullptr)
      << "an address is no registered number";
  // Once removed, the same number finds nothing, so markup written earlier no longer reaches the
  // object.
  RetirerObjetHtml(numero);
  EXPECT_EQ(NoeudAnalyse(document, u"<span tobject=\"" + hexa(numero) + u"\">x</span>").GetNodeData(),
            nullptr);
  document.SetHTMLString(u"<p>a</p><span tobject=\"zz\">t</span><p>b</p>");
  document.PrepareDocument();
  EXPECT_EQ(document.FlatChildNodes().size(), 3u) << "a value that is no number ends the parse";
}

TEST_F(DecodageHtml, LongUnknownAttributesStayLinear) {
  THtmlDocument document;
  // The test counts parser steps and not time, so the speed of the machine plays no part. For
  // about a million characters the limit is some 4 million steps, where a scan that restarted at
  // each character would need around a million million.
  for (const size_t taille : {size_t{1} << 20}) {
    const String html = u"<span data=\"" + String(taille, u'a') + u"\" id=\"fin\">x</span>";
    EXPECT_EQ(NoeudAnalyse(document, html).GetId(), u"fin");
    EXPECT_LT(document.Statistiques().PasAnalyse, 4 * static_cast<int64_t>(html.size()));
  }
}

}  // namespace
