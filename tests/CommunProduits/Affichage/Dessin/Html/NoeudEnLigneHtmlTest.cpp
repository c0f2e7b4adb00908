/*
 * Tests inline nodes: links, inputs, editable texts, glyphs and pictures. Most cases parse a small
 * markup through NoeudAnalyse, which also resolves the inherited styles, and then read the node at
 * a given rank. The picture tests cover sources embedded as base64 and pictures named by a
 * resource, where the node ends up holding one kind of image object or none.
 */
#include "CommunProduits/Affichage/Dessin/Html/NoeudEnLigneHtml.h"

#include <gtest/gtest.h>

#include "CommunProduits/Affichage/Dessin/Html/DocumentHtml.h"
#include "CommunProduits/Affichage/Plateforme/Images.h"
#include "CommunProduits/Serialisation/Textes/Base64.h"
#include "tests/CommunProduits/Affichage/Dessin/Html/HtmlEssai.h"
#include "tests/Support/Affichage/BoucleFichesEssai.h"
#include "tests/Support/Affichage/CacheImagesEssai.h"

namespace {

class NoeudEnLigneHtml : public TBoucleFichesEssai {};

TEST_F(NoeudEnLigneHtml, LinksAndInputs) {
  THtmlDocument document;
  // With automatic colours off, the colours are reported as given instead of being adapted to the
  // theme.
  document.SetCouleursAuto(false);
  // Each NoeudAnalyse call loads a new source into the same document, so a returned node is
  // checked before the next call.
  const THtmlInLine& clair = NoeudAnalyse<THtmlInLine>(document, u"<a class=\"clair\" href=\"x\">l</a>");
  EXPECT_EQ(clair.GetColorFont(), 0xFFFD74);
  EXPECT_TRUE(clair.GetFontStyles() & fsUnderline);
  const THtmlInLine& survol = NoeudAnalyse<THtmlInLine>(document, u"<a class=\"over\" href=\"x\">l</a>");
  EXPECT_FALSE(survol.GetFontStyles() & fsUnderline);
  EXPECT_EQ(survol.UrlType(), utRollOver);
  EXPECT_EQ(NoeudAnalyse<THtmlInLine>(document, u"<a href=\"#haut\">l</a>").GetColorFont(), clGrayText);
  EXPECT_EQ(NoeudAnalyse<THtmlInLine>(document, u"<a href=\"a&lt;b&amp;c\">l</a>").GetURL(), u"a<b&c");
  // The nodes here are those of the last parse: rank 1 is the text inside the link at rank 0.
  EXPECT_EQ(GetAHrefParent(document.FlatChildNodes()[1]), document.FlatChildNodes()[0]);

  // A text input is aligned right unless its own style says otherwise.
  EXPECT_EQ(NoeudAnalyse<THtmlInLine>(document, u"<input type=\"text\"/>").GetHAlign(), haRight);
  EXPECT_EQ(NoeudAnalyse<THtmlInLine>(document, u"<input type=\"text\" style=\"text-align: left\"/>").GetHAlign(),
            haLeft);
  // The maximum length holds for the parsed value and for later changes alike: abcdef is cut to
  // abc, then wxyz to wxy.
  THtmlInLine& entree = NoeudAnalyse<THtmlInLine>(document, u"<input type=\"text\" value=\"abcdef\" maxlength=\"3\"/>");
  EXPECT_EQ(entree.GetValue(), u"abc");
  entree.SetValue(u"wxyz");
  EXPECT_EQ(entree.GetValue(), u"wxy");
  EXPECT_TRUE(entree.GetUpdated());
  // Tab and line break are dropped before the cut, so the first three characters left are a, b and
  // c.
  entree.SetClearText(u"a\tb\r\nc  d");
  EXPECT_EQ(entree.GetValue(), u"abc");
  EXPECT_EQ(NoeudAnalyse<THtmlInLine>(document, u"<input type=\"checkbox\"/>").InputType(), iaCheckbox);

  const THtmlInLine& gras = NoeudAnalyse<THtmlInLine>(document, u"<b style=\"color: red\">x</b>", 1);
  EXPECT_EQ(gras.GetColorFont(), clWindowText) << "b takes no style";
  // Rank 2 is the text, after the span and the b: the span's colour passes through the b to reach
  // it.
  EXPECT_EQ(NoeudAnalyse<THtmlInLine>(document, u"<span style=\"color: red\"><b>x</b></span>", 2).GetColorFont(),
            clRed);
  EXPECT_EQ(NoeudAnalyse<THtmlInLine>(document, u"<span style=\"background-color: red\"><b>x</b></span>", 2)
                .GetColorBack(),
            clRed);
  EXPECT_EQ(NoeudAnalyse<THtmlInLine>(document, u"<p style=\"background-color: red\"><b>x</b></p>", 2).GetColorBack(),
            clNone)
      << "inlines look through inlines only";
  // Unlike the b just above, a glyph does take the background of the block that holds it.
  EXPECT_EQ(NoeudAnalyse<THtmlInLine>(document, u"<p style=\"background-color: red\"><plimfont plimcode=\"a\"/></p>", 1)
                .GetColorBack(),
            clRed);
}

TEST_F(NoeudEnLigneHtml, ClearTexts) {
  THtmlDocument document;
  THtmlInLine& zone = NoeudAnalyse<THtmlInLine>(document, u"<textarea>a</textarea>");
  // In a text area the tab is removed and line breaks are kept, a lone carriage return becoming a
  // full CR LF pair. The whole text makes a single child run.
  zone.SetClearText(u"un\tdeux\r\ntrois\rquatre");
  ASSERT_EQ(zone.GetChildNodes().size(), 1u);
  EXPECT_EQ(zone.GetClearText(), u"undeux\r\ntrois\r\nquatre");
  EXPECT_EQ(zone.GetState(), closed);
  EXPECT_EQ(document.FlatChildNodes().size(), 2u);
  // Setting an empty text removes the child run from the flat list too, leaving only the text
  // area.
  zone.SetClearText(u"");
  EXPECT_TRUE(zone.GetChildNodes().empty());
  EXPECT_EQ(document.FlatChildNodes().size(), 1u);

  THtmlInLine& span = NoeudAnalyse<THtmlInLine>(document, u"<span>a<b>b</b>c</span>");
  EXPECT_EQ(span.GetClearText(), u"abc");
  // Only the first run is replaced, and its line break and spaces shrink to one space: a becomes
  // "x y", while b and c stay.
  span.SetClearText(u"x\n  y");
  EXPECT_EQ(span.GetClearText(), u"x ybc");
  EXPECT_EQ(NoeudAnalyse<THtmlInLine>(document, u"<select><option>o</option></select>").GetClearText(), u"");
  EXPECT_EQ(GetNodeText(document.FlatChildNodes()[0]), u"") << "option labels are not text runs";
}

TEST_F(NoeudEnLigneHtml, Glyphs) {
  THtmlDocument document;
  // One glyph with all its options. Only the first character of plimcode is used, and the name in
  // plimsup matches whatever its case. The style's vertical alignment goes to the superposed sign
  // and its colour to the glyph, while the attributes starting with ff fill a separate full-frame
  // entry.
  const THtmlInLine& glyphe = NoeudAnalyse<THtmlInLine>(
      document,
      u"<plimfont plimcode=\"ab\" plimsup=\"FSCHECKALL\" plimsupclr=\"fcRed\" plimdtrfr "
      u"plimdtrclr=\"lime\" plimblcds ffplimcode=\"c\" ffplimclr=\"fcGreen\" "
      u"ffplimratio=\"rPetit\" ffplimdtr style=\"vertical-align: bottom; color: blue\"/>");
  const TypeInfoChar info = glyphe.GetInfoChar(efsNormal);
  EXPECT_EQ(info.FCodeChar, u'a');
  EXPECT_EQ(info.InfoSuperposition.Superposition, fsCheckAll);
  EXPECT_EQ(info.InfoSuperposition.SuperposClr, fcRed);
  EXPECT_EQ(info.InfoSuperposition.SuperposVAlign, taAlignBottom);
  EXPECT_TRUE(info.DetourageForce);
  EXPECT_EQ(info.DetourageColor, clLime);
  EXPECT_TRUE(info.AvecRondBlancDessous);
  EXPECT_EQ(info.FontColor, clBlue);
  ASSERT_EQ(info.FullFrameSuperpositionInfo.size(), 1u);
  EXPECT_EQ(info.FullFrameSuperpositionInfo[0].FFFCodeChar, u'c');
  EXPECT_EQ(info.FullFrameSuperpositionInfo[0].PlimFontColor, fcGreen);
  EXPECT_EQ(info.FullFrameSuperpositionInfo[0].Ratio, rPetit);
  EXPECT_TRUE(info.FullFrameSuperpositionInfo[0].Detoure);
  // In the disabled state the sign loses its own red and falls back to the base colour.
  EXPECT_EQ(glyphe.GetInfoChar(efsDisabled).InfoSuperposition.SuperposClr, fcBaseColor);

  const TypeInfoChar texte =
      NoeudAnalyse<THtmlInLine>(document, u"<plimfont plimcode=\"a\" plimsuptxt=\"12\" plimsup=\"nimporte\"/>")
          .GetInfoChar(efsNormal);
  EXPECT_EQ(texte.InfoSuperposition.SuperposText, u"12");
  EXPECT_EQ(texte.InfoSuperposition.Superposition, fsNone) << "an unknown name is ignored";
}

TEST_F(NoeudEnLigneHtml, EmbeddedPictures) {
  const String echantillon = LireFichierUtf8(DossierEchantillons() / "images.html");
  THtmlDocument document;
  document.SetHTMLString(echantillon);
  document.PrepareDocument();
  // Expected holder for each sample id: a WIC image, a bitmap, or neither. A row with two false
  // values means that the node exists but carries neither kind.
  const struct {
    const char16_t* Id;
    bool Wic, Bmp;
  } cas[] = {{u"png", true, false},      {u"jpg", true, false},  {u"gif", true, false},
             {u"tiff", true, false},     {u"bmp", false, true},  {u"wmf", false, false},
             {u"emf", false, false},     {u"jpeg", false, false}, {u"tronque", false, false},
             {u"fichier", false, false}};
  for (const auto& c : cas) {
    const auto noeud = std::find_if(
        document.FlatChildNodes().begin(), document.FlatChildNodes().end(),
        [&c](const THtmlContent* N) { return N->GetId() == c.Id; });
    // Must stop the test here, since the next line dereferences the iterator.
    ASSERT_NE(noeud, document.FlatChildNodes().end()) << EnUtf8(c.Id);
    const auto& image = static_cast<const THtmlInLine&>(**noeud);
    EXPECT_EQ(image.WicImage() != nullptr, c.Wic) << EnUtf8(c.Id);
    EXPECT_EQ(image.Bmp() != nullptr, c.Bmp) << EnUtf8(c.Id);
  }

  // A few bytes whose header announces 20000 x 20000 pixels.
  const String enorme =
      u"<img src=\"data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAATiAAAE4gCAIAAABsEtFuAAAADElEQVR4nGNg"
      u"oAwAAABAAAG3NHzvAAAAAElFTkSuQmCC\"/>";
  // That is 400 million pixels, or 1.6 GB at four bytes each, from a source of a few bytes; no
  // image may be kept.
  EXPECT_EQ(NoeudAnalyse<THtmlInLine>(document, enorme).WicImage(), nullptr);
}

TEST_F(NoeudEnLigneHtml, NamedPicturesFallBackInOrder) {
  THtmlDocument document;
  {
    auto* cache = Creer<TCacheEssai>();
    // Lives only in this inner block, so the lookups after it run without this object.
    const TCacheEnregistre enregistre(cache);
    cache->Image.LoadFromResourceName(HInstance, u"Carre16");
    const THtmlInLine& png = NoeudAnalyse<THtmlInLine>(document, u"<img resourceid=\"Carre16\"/>");
    // The address is compared: the node points at the cache's own image and holds no copy.
    EXPECT_EQ(png.Png(), &cache->Image);
    EXPECT_EQ(cache->Noms, std::vector<String>{u"Carre16"});

    document.SetHTMLString(u"<img resourceid=\"Carre16\"/>");
    // Set between loading and preparing, because the picture is chosen while the document is
    // prepared. In print mode the same name gives a 16 pixel wide bitmap instead of the cached
    // PNG.
    document.SetDrawOptions(THtmlDocument::Option(THtmlDocument::doPrintMode));
    document.PrepareDocument();
    const auto& imprimee = static_cast<const THtmlInLine&>(*document.FlatChildNodes()[0]);
    EXPECT_EQ(imprimee.Png(), nullptr);
    ASSERT_NE(imprimee.Bmp(), nullptr);
    EXPECT_EQ(imprimee.Bmp()->GetWidth(), 16);
    // Back to the normal mode, so that the later lookups are not made as for printing.
    document.SetDrawOptions(0);
  }
  // From here each name goes one step further: a JPEG, then a bitmap, then nothing at all, which
  // leaves null pointers rather than an error.
  const THtmlInLine& jpeg = NoeudAnalyse<THtmlInLine>(document, u"<img resourceid=\"Photo4\"/>");
  EXPECT_EQ(jpeg.Png(), nullptr);
  ASSERT_NE(jpeg.Jpg(), nullptr);
  EXPECT_EQ(jpeg.Jpg()->GetWidth(), 4);
  const THtmlInLine& bitmap = NoeudAnalyse<THtmlInLine>(document, u"<img resourceid=\"Carre4\"/>");
  EXPECT_EQ(bitmap.Jpg(), nullptr);
  ASSERT_NE(bitmap.Bmp(), nullptr);
  const THtmlInLine& absente = NoeudAnalyse<THtmlInLine>(document, u"<img resourceid=\"Absente\"/>");
  EXPECT_EQ(absente.Jpg(), nullptr);
  EXPECT_EQ(absente.Bmp(), nullptr);
}

}  // namespace
