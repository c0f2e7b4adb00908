/*
 * Tests what block and inline nodes share: box sizes under zoom, line heights, inherited sizes,
 * colours, rules on adding children, and debug texts. Nodes are obtained by parsing small markups
 * and picked by rank in the flat list. Several tests change the document's settings after parsing,
 * which works because the nodes compute these values when asked.
 */
#include "CommunProduits/Affichage/Dessin/Html/NoeudHtml.h"

#include <gtest/gtest.h>

#include "CommunProduits/Affichage/Dessin/Html/DocumentHtml.h"
#include "CommunProduits/Affichage/Dessin/JeuxCouleurs.h"
#include "tests/CommunProduits/Affichage/Dessin/Html/HtmlEssai.h"
#include "tests/CommunProduits/Affichage/Dessin/ThemeEssai.h"
#include "tests/Support/Affichage/BoucleFichesEssai.h"

namespace {

class NoeudHtml : public TBoucleFichesEssai {};

TEST_F(NoeudHtml, ZoomScalesBordersNotVerticalPaddings) {
  THtmlDocument document;
  const THtmlContent& div =
      NoeudAnalyse(document, u"<div style=\"border: 3px solid; padding: 5px 7px; margin: 4px 6px\">x</div>", 0);
  // Zoom 2 is set after parsing and still doubles the border (3 to 6), the margins (4 to 8, 6 to
  // 12) and the right padding (7 to 14), but the top padding stays at 5.
  document.SetZoomFactor(2);
  EXPECT_EQ(div.BorderWidth(), 6);
  EXPECT_EQ(div.PaddingTop(), 5);
  EXPECT_EQ(div.PaddingRight(100), 14);
  EXPECT_EQ(div.MarginTop(), 8);
  EXPECT_EQ(div.MarginRight(100), 12);
  // Only the zoomed border counts here, as no bottom margin or padding is lost.
  EXPECT_EQ(div.LostBottom(), 0 + 6 + 0);
  EXPECT_EQ(div.RealDPISize(3), 6);
}

TEST_F(NoeudHtml, LineHeightComesFromTheBlock) {
  THtmlDocument document;
  // The four forms differ in their base. With a height of 20 and a gap of 4, 150% applies to the
  // 20 alone and gives 30, while the factor 1.5 applies to 24 and gives 36. A pixel value replaces
  // both, and without a style the sum is used: 10 + 4 = 14.
  EXPECT_EQ(NoeudAnalyse(document, u"<p style=\"line-height: 150%\"><b>x</b></p>", 2).LineHeightPx(20, 4), 30);
  EXPECT_EQ(NoeudAnalyse(document, u"<p style=\"line-height: 1.5\"><b>x</b></p>", 2).LineHeightPx(20, 4), 36);
  EXPECT_EQ(NoeudAnalyse(document, u"<p style=\"line-height: 20px\">x</p>", 1).LineHeightPx(10, 4), 20);
  EXPECT_EQ(NoeudAnalyse(document, u"<p>x</p>", 1).LineHeightPx(10, 4), 14);
}

TEST_F(NoeudHtml, InheritanceOfSizesAndHeights) {
  THtmlDocument document;
  // Nested superscripts and subscripts do not add up: the size drops by 2 once, however deep the
  // text is.
  EXPECT_EQ(NoeudAnalyse(document, u"<sup><sup>x</sup></sup>", 2).GetDeltaFtSize(), -2);
  EXPECT_EQ(NoeudAnalyse(document, u"<p>a<sup>b<sub>x</sub></sup></p>", 5).GetDeltaFtSize(), -2);
  EXPECT_EQ(NoeudAnalyse(document, u"<h1><sup>x</sup></h1>", 2).GetDeltaFtSize(), 7);
  // A percentage height is dropped when the parent has no height of its own; under a parent of 40
  // pixels, 50% is kept and gives 20.
  EXPECT_EQ(NoeudAnalyse(document, u"<table><tr><td><p style=\"height: 50%\">x</p></td></tr></table>", 3)
                .GetHeightPerCent(),
            0);
  const THtmlContent& demi = NoeudAnalyse(document, u"<div style=\"height: 40px\"><p style=\"height: 50%\">x</p></div>", 1);
  EXPECT_EQ(demi.GetHeightPerCent(), 50);
  EXPECT_EQ(demi.PreferredSize(TRect{0, 0, 100, 100}, false), (TSize{0, 20}));
  const THtmlContent& pre = NoeudAnalyse(document, u"<pre>x<b>y</b></pre>", 3);
  EXPECT_EQ(pre.GetFontName(), u"Courier New");
}

TEST_F(NoeudHtml, FontAndFrameColours) {
  using TCouleur = TColor (*)();
  // Functions rather than values, so that the colour is read when the case runs and not when the
  // table is built.
  const TCouleur texte = [] { return GetCouleurTexte(true); };
  const TCouleur aucune = [] { return clNone; };
  // Expected colours are read under the case's theme.
  const struct {
    const char16_t* Nom;
    bool Auto, Sombre, Active, Selectionne;
    TColor Surcharge, Propre;
    TCouleur Police, Cadre;
  } cas[] = {
      {u"red", true, true, true, false, 0, 0x0000FF, [] { return GetCouleurRouge(false); }, texte},
      {u"green", true, true, true, false, 0, 0x008000, [] { return GetCouleurVerte(false); }, texte},
      {u"blue", true, false, true, false, 0, 0xFF0000, [] { return GetCouleurBleue(false); }, texte},
      {u"black", true, true, true, false, 0, clBlack, texte, texte},
      {u"link", true, true, true, false, 0, 0xD25214, [] { return TColor{0xEF8958}; }, texte},
      {u"link light", true, false, true, false, 0, 0xD25214, [] { return TColor{0xD25214}; }, texte},
      {u"other", true, true, true, false, 0, 0x123456, [] { return TColor{0x123456}; }, texte},
      {u"fixed", false, true, true, false, 0, 0x0000FF, [] { return TColor{0x0000FF}; }, aucune},
      {u"disabled", false, false, false, false, 0, 0x0000FF, [] { return clGrayText; },
       [] { return TColor{0x808080}; }},
      {u"override", false, false, true, false, 0x123456, 0x0000FF, [] { return TColor{0x123456}; },
       aucune},
      {u"selected", false, false, true, true, 0x123456, 0x0000FF, [] { return clHighlightText; },
       [] { return clHighlightText; }},
  };
  for (const auto& c : cas) {
    // Created before the document and kept for the whole pass, so both the node's colour and the
    // expected one are read under the same theme.
    const TThemeEssai theme(c.Sombre);
    THtmlDocument document;
    document.SetCouleursAuto(c.Auto);
    THtmlContent& noeud = NoeudAnalyse(document, u"<p>x</p>", 0);
    noeud.SetColorFont(c.Propre);
    noeud.SetSelected(c.Selectionne);
    document.Reglages().VCLEnabled = c.Active;
    // The rows show the precedence: selection beats the override, which beats the node's own
    // colour. With automatic colours on, known colours such as red are mapped to the theme, while
    // 0x123456 passes unchanged.
    document.Reglages().OverrideFontColor = c.Surcharge;
    EXPECT_EQ(noeud.GetColorFont(), c.Police()) << EnUtf8(c.Nom);
    EXPECT_EQ(noeud.GetColorFrame(), c.Cadre()) << EnUtf8(c.Nom);
  }
  const TThemeEssai sombre(true);
  THtmlDocument document;
  THtmlContent& noeud = NoeudAnalyse(document, u"<p>x</p>", 0);
  document.Reglages().VCLEnabled = false;
  EXPECT_EQ(noeud.GetColorFont(), GetCouleurTexte(false));
  EXPECT_EQ(noeud.GetColorFrame(), GetCouleurCadre());
}

TEST_F(NoeudHtml, RefusedChildren) {
  // A block created outside any document cannot take children, since it has no document to give
  // them.
  THtmlBlock orphelin;
  try {
    orphelin.AddBlockChild(hbP);
    FAIL();
  } catch (const Exception& AErreur) {
    EXPECT_EQ(AErreur.Message(), u"Impossible d'affecter un document !");
  }
  THtmlDocument document;
  document.SetHTMLString(u"<p>x<input/></p>");
  document.PrepareDocument();
  // Rank 1 is the text and rank 2 the input: both throw when given a child.
  for (const size_t rang : {1, 2}) {
    try {
      document.FlatChildNodes()[rang]->AddInlineChild(hiB);
      FAIL();
    } catch (const Exception& AErreur) {
      EXPECT_EQ(AErreur.Message(), u"Ajout noeud interdit !");
    }
  }
  document.SetHTMLString(u"<textarea>x</textarea>");
  document.PrepareDocument();
  auto* zone = static_cast<THtmlInLine*>(document.FlatChildNodes()[0]);
  // Reopened by hand before children are added to it. A text area then refuses a b by returning
  // null, without an exception, and accepts text.
  zone->SetState(opened);
  EXPECT_EQ(zone->AddInlineChild(hiB), nullptr);
  EXPECT_NE(zone->AddInlineChild(hiText), nullptr);
}

TEST_F(NoeudHtml, TitleAndDebugTexts) {
  THtmlDocument document;
  THtmlContent& noeud = NoeudAnalyse(document, u"<p><b id=\"g\">x</b></p>", 1);
  // The characters with a meaning in HTML must come back unchanged.
  noeud.SetTitle(u"a<b> & \"c\"");
  EXPECT_EQ(noeud.GetTitle(), u"a<b> & \"c\"");
  EXPECT_EQ(noeud.GetDepth(), u"<html>\r\n   <p>\r\n      <b>\r\n         ");
  EXPECT_EQ(noeud.DebugLine(false), u" ID: g  OVERFLW!");
  noeud.Rects().push_back(TRect{1, 2, 3, 4});
  noeud.Rects().push_back(TRect{3, 0, 9, 4});
  // The zone is the union of the rectangles: the smallest left and top, 1 and 0, and the largest
  // right and bottom, 9 and 4.
  EXPECT_EQ(noeud.ZoneRect(), (TRect{1, 0, 9, 4}));
  EXPECT_NE(noeud.InfosToString().find(u"DrawRect[1,2,3,4]"), String::npos);
  // The paragraph was given no rectangle, so its zone comes from its child.
  EXPECT_EQ(document.FlatChildNodes()[0]->ZoneRect(), (TRect{1, 0, 9, 4}));
}

}  // namespace
