/*
 * Tests the document object itself, without drawing: its settings, parsing on demand, appending,
 * queries on nodes, saving, and the background handler. Loading a source only stores it;
 * PrepareDocument builds the nodes, which the tests then read by rank in the flat list. Trees are
 * compared as text dumps against a second document that parsed the whole markup at once.
 */
#include "CommunProduits/Affichage/Dessin/Html/DocumentHtml.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/CommunProduits/Affichage/Dessin/Html/HtmlEssai.h"
#include "tests/Support/Affichage/BoucleFichesEssai.h"
#include "tests/Support/Affichage/EnvironnementAffichage.h"

namespace {

class DocumentHtml : public TBoucleFichesEssai {};

TEST_F(DocumentHtml, Settings) {
  THtmlDocument document;
  // The rows share one document, so their order matters: 1.05 snaps to 1 and 2.95 to 3, while 0.2
  // and 9 are out of range and leave the 1.2 set just before.
  const struct {
    float Zoom, Attendu;
  } zooms[] = {{1.05f, 1.0f}, {1.2f, 1.2f}, {0.2f, 1.2f}, {9.0f, 1.2f}, {2.95f, 3.0f}, {0.25f, 0.25f}};
  for (const auto& c : zooms) {
    document.SetZoomFactor(c.Zoom);
    EXPECT_FLOAT_EQ(document.GetZoomFactor(), c.Attendu) << c.Zoom;
  }
  document.SetZoomFactor(2);
  EXPECT_EQ(document.GetDocMargin(), 6);
  // The margin is read back zoomed: 5 at zoom 2 gives 10.
  document.Reglages().DocMargin = 5;
  EXPECT_EQ(document.GetDocMargin(), 10);

  document.SetDefaultFont(u"Tahoma", 12, fsBold);
  // Loading a source puts the default font back to Arial 8, so a font set earlier is lost.
  document.SetHTMLString(u"x");
  EXPECT_EQ(document.GetFontName(), u"Arial");
  EXPECT_EQ(document.GetFontSize(), 8);
  EXPECT_EQ(document.GetFontStyles(), 0);
  EXPECT_FALSE(document.DocumentReady());
  EXPECT_TRUE(document.PrepareDocument());
  EXPECT_TRUE(document.DocumentReady());
  // Changing the automatic colours drops both the parsed tree and the source, so a caller must
  // load the text again.
  document.SetCouleursAuto(false);
  EXPECT_FALSE(document.DocumentReady());
  EXPECT_EQ(document.GetHTMLString(), u"");

  bool detruit = false;
  {
    THtmlDocument autre;
    autre.OnDestroy = [&detruit](THtmlDocument&) { detruit = true; };
  }
  EXPECT_TRUE(detruit);
}

TEST_F(DocumentHtml, AppendDocument) {
  THtmlDocument vide;
  THtmlDocument reference;
  EXPECT_TRUE(vide.AppendDocument(u"<p>a</p>"));
  EXPECT_EQ(ArbreHtmlEnTexte(vide), Arbre(reference, u"<p>a</p>"));

  THtmlDocument document;
  document.SetHTMLString(u"<p>a</p>");
  document.PrepareDocument();
  EXPECT_TRUE(document.AppendDocument(u"<div><b>b</b></div>"));
  EXPECT_EQ(document.GetHTMLString(), u"<p>a</p><div><b>b</b></div>");
  EXPECT_EQ(ArbreHtmlEnTexte(document), Arbre(reference, u"<p>a</p><div><b>b</b></div>"));
  // A copy, not a reference: the refused append below is compared with it to show that the same
  // node pointers are still there.
  const std::vector<THtmlContent*> noeuds = document.FlatChildNodes();
  ASSERT_EQ(noeuds.size(), 5u);
  for (const THtmlContent* noeud : noeuds) EXPECT_EQ(noeud->GetDocument(), &document);
  EXPECT_EQ(noeuds[2]->GetParent(), &document);
  EXPECT_EQ(noeuds[3]->GetParent(), noeuds[2]);

  EXPECT_FALSE(document.AppendDocument(u"   "));
  EXPECT_EQ(document.FlatChildNodes(), noeuds);
  EXPECT_EQ(document.GetHTMLString(), u"<p>a</p><div><b>b</b></div>");
}

TEST_F(DocumentHtml, NodeQueries) {
  THtmlDocument document;
  document.SetHTMLString(u"<a href=\"x\"><b>t</b><div>u</div></a><select><option>o</option>s</select>");
  document.PrepareDocument();
  // Eight nodes, as the option's label is not a run of its own: a, b, t, div, u, select, option,
  // s.
  const auto& noeuds = document.FlatChildNodes();
  ASSERT_EQ(noeuds.size(), 8u);
  EXPECT_EQ(GetAHrefParent(noeuds[2]), noeuds[0]) << "a run in a b in an a";
  EXPECT_EQ(GetAHrefParent(noeuds[4]), nullptr) << "a run in a block in an a";
  EXPECT_EQ(GetAHrefParent(nullptr), nullptr);
  EXPECT_EQ(GetNodeText(noeuds[0]), u"t");
  EXPECT_EQ(GetNodeText(noeuds[5]), u"s");
  EXPECT_EQ(GetNodeText(&document), u"tus");
  EXPECT_TRUE(TestBlockType(noeuds[3], TypeHtmlsBlock{hbP, hbDiv}));
  EXPECT_FALSE(TestBlockType(noeuds[0], TypeHtmlsBlock{hbDiv}));
  EXPECT_FALSE(TestInLineType(nullptr, TypeHtmlsInLine{hiA}));
}

TEST_F(DocumentHtml, SaveToFileWritesUtf8WithoutMark) {
  const std::filesystem::path chemin = DossierCaptures() / "document-html.txt";
  THtmlDocument document;
  document.SetHTMLString(u"<p>été\r\nhiver</p>");
  document.SaveToFile(DepuisUtf8(chemin.string()));
  EXPECT_EQ(LireFichierUtf8(chemin), u"<p>été\r\nhiver</p>");
  std::ifstream octets(chemin, std::ios::binary);
  // The first byte is the markup's own, so no byte order mark was written.
  EXPECT_EQ(octets.get(), '<');
  std::filesystem::remove(chemin);
  EXPECT_THROW(document.SaveToFile(u"/dossier/absent/x.txt"), Exception);
}

TEST_F(DocumentHtml, BackgroundHandlerClearsTheBackground) {
  THtmlDocument document;
  document.SetColorBack(clWhite);
  document.OnBackgroundReady = [](THtmlDocument&, TCanvas&, const TRect&) {};
  document.SetHTMLString(u"x");
  document.PrepareDocument();
  EXPECT_EQ(document.GetColorBack(), clNone);
}

}  // namespace
