#include "CommunProduits/Plateforme/DocumentXml.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "tests/Support/RacineTests.h"
#include "tests/Support/Support.h"

namespace {

IDocumentXml Charger(std::string_view ATexte, String* AErreur = nullptr) {
  return TDocumentXml::Charger(
      std::span(reinterpret_cast<const uint8_t*>(ATexte.data()), ATexte.size()), AErreur);
}

TEST(DocumentXml, BlankTextNodesAreDroppedAndOtherTextsKept) {
  const IDocumentXml document = Charger("<a>\r\n\t<b> x </b>\n  <c/>\n</a>");
  ASSERT_TRUE(document);
  const std::vector<TNoeudXml> fils = document->Racine().Fils();
  ASSERT_EQ(fils.size(), 2u);
  EXPECT_EQ(fils[0].Fils()[0].Valeur(), u" x ");
  EXPECT_EQ(fils[1].Nom(), u"c");
}

TEST(DocumentXml, AnExternalEntityIsNeverFetched) {
  const std::filesystem::path secret = RacineTests() / "secret.txt";
  std::filesystem::create_directories(RacineTests());
  std::ofstream(secret) << "MOT-DE-PASSE";
  const std::string texte = "<?xml version=\"1.0\"?><!DOCTYPE a [<!ENTITY e SYSTEM \"file://" +
                            secret.string() + "\">]><a>&e;</a>";
  const IDocumentXml document = Charger(texte);
  if (document) {
    EXPECT_EQ(document->EnTexteUtf8().find("MOT-DE-PASSE"), std::string::npos);
    for (const TNoeudXml& noeud : document->Noeud().Selectionner(u"//text()"))
      EXPECT_EQ(noeud.Valeur().find(u"MOT-DE-PASSE"), String::npos);
  }
}

TEST(DocumentXml, ANetworkDtdIsNotLoaded) {
  const auto debut = std::chrono::steady_clock::now();
  const IDocumentXml document =
      Charger("<!DOCTYPE a SYSTEM \"http://192.0.2.1/a.dtd\"><a attr=\"x\">texte</a>");
  ASSERT_TRUE(document);
  EXPECT_EQ(document->Racine().Attribut(u"attr"), u"x");
  EXPECT_LT(std::chrono::steady_clock::now() - debut, std::chrono::seconds(5));
}

TEST(DocumentXml, NestedEntityExpansionIsRefusedOrBounded) {
  std::string texte = "<?xml version=\"1.0\"?><!DOCTYPE a [<!ENTITY e0 \"xxxxxxxxxx\">";
  for (int i = 1; i < 12; ++i)
    texte += "<!ENTITY e" + std::to_string(i) + " \"" + [&] {
      std::string s;
      for (int j = 0; j < 10; ++j) s += "&e" + std::to_string(i - 1) + ";";
      return s;
    }() + "\">";
  texte += "]><a>&e11;</a>";
  const IDocumentXml document = Charger(texte);
  if (document) {
    EXPECT_LT(document->EnTexteUtf8().size(), 1u << 20);
  }
}

// libxml2 would replace these even in attribute values, where nothing asks for substitution.
TEST(DocumentXml, ADocumentDeclaringAnEntityIsRefused) {
  for (const char* texte : {"<!DOCTYPE a [<!ENTITY e \"valeur\">]><a attr=\"&e;\"/>",
                            "<!DOCTYPE a [<!ENTITY e \"valeur\">]><a>&e;</a>",
                            "<!DOCTYPE a [<!ENTITY % p \"x\">]><a/>"}) {
    String erreur;
    EXPECT_FALSE(Charger(texte, &erreur)) << texte;
    EXPECT_EQ(erreur, u"Déclaration d'entité refusée") << texte;
  }
  const IDocumentXml predefinies = Charger("<!DOCTYPE a><a attr=\"&lt;&#233;\"/>");
  ASSERT_TRUE(predefinies);
  EXPECT_EQ(predefinies->Racine().Attribut(u"attr"), u"<é");
}

TEST(DocumentXml, ATooLargeInputAndIllFormedXmlAreRefused) {
  EXPECT_FALSE(Charger(std::string(kTailleDocumentXmlMax + 1, ' ')));
  String erreur;
  EXPECT_FALSE(Charger("<a><b></a>", &erreur));
  EXPECT_FALSE(erreur.empty());
}

TEST(DocumentXml, XPathUsesTheSelectionNamespacesOfTheDocument) {
  const IDocumentXml document = Charger("<r xmlns:x=\"urn:un\"><x:e>1</x:e><e>2</e></r>");
  EXPECT_THROW(document->Racine().Selectionner(u"//p:e"), EDOMError);
  document->SetEspacesNomsSelection(u"xmlns:p='urn:un'  xmlns:q=\"urn:deux\"");
  const std::vector<TNoeudXml> noeuds = document->Racine().Selectionner(u"//p:e");
  ASSERT_EQ(noeuds.size(), 1u);
  EXPECT_EQ(noeuds[0].Nom(), u"x:e");
  EXPECT_EQ(noeuds[0].NomLocal(), u"e");
  EXPECT_THROW(document->SetEspacesNomsSelection(u"xmlns:p=urn"), EDOMError);
}

TEST(DocumentXml, NodeTypesFollowTheDomNumbersAndCDataIsNotText) {
  const IDocumentXml document = Charger("<a b=\"1\"><![CDATA[c]]><!--d-->t<?p q?></a>");
  const TNoeudXml racine = document->Racine();
  EXPECT_EQ(racine.Type(), TypeNoeudXml::Element);
  const std::vector<TNoeudXml> fils = racine.Fils();
  ASSERT_EQ(fils.size(), 4u);
  EXPECT_EQ(fils[0].Type(), TypeNoeudXml::SectionCData);
  EXPECT_EQ(fils[1].Type(), TypeNoeudXml::Commentaire);
  EXPECT_EQ(fils[2].Type(), TypeNoeudXml::Texte);
  EXPECT_EQ(fils[3].Type(), TypeNoeudXml::InstructionTraitement);
  EXPECT_EQ(racine.Selectionner(u"@b")[0].Type(), TypeNoeudXml::Attribut);
  EXPECT_EQ(document->Noeud().Type(), TypeNoeudXml::Document);
}

TEST(DocumentXml, StepsOverChildrenMeetWhatAnXPathNameSelects) {
  const IDocumentXml document = Charger(
      "<r xmlns:p=\"urn:p\"><e i=\"1\"/><!--c--><p:e/><e xmlns=\"urn:d\"/>t<e i=\"2\"/></r>");
  const TNoeudXml racine = document->Racine();
  std::vector<TNoeudXml> avant, arriere;
  for (TNoeudXml n = racine.PremierFils(); n; n.AllerAuSuivant())
    if (n.EstElement("e")) avant.push_back(n);
  for (TNoeudXml n = racine.DernierFils(); n; n.AllerAuPrecedent())
    if (n.EstElement("e")) arriere.insert(arriere.begin(), n);
  EXPECT_EQ(avant, racine.Selectionner(u"e"));
  EXPECT_EQ(arriere, avant);
  ASSERT_EQ(avant.size(), 2u);
  EXPECT_EQ(avant[1].Attribut(u"i"), u"2");
  // Past the ends, on a leaf and from an attribute: null handles.
  EXPECT_FALSE(avant[0].PremierFils());
  TNoeudXml attribut = racine.SelectionnerPremier(u"e/@i");
  EXPECT_FALSE(attribut.AllerAuSuivant());
  EXPECT_FALSE(attribut.EstElement("i"));
  TNoeudXml premier = racine.PremierFils();
  EXPECT_FALSE(premier.AllerAuPrecedent());
  EXPECT_FALSE(premier);
  EXPECT_FALSE(TNoeudXml().DernierFils());
}

TEST(DocumentXml, ARemovedNodeStaysUsableAndCanBePutBack) {
  const IDocumentXml document = TDocumentXml::NouveauAvecRacine(u"r");
  TNoeudXml racine = document->Racine();
  TNoeudXml a = racine.AjouterElement(u"a");
  a.AjouterTexte(u"<&>");
  racine.SupprimerFils(a);
  EXPECT_EQ(document->EnTexteUtf8(), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<r/>\n");
  EXPECT_EQ(a.Fils()[0].Valeur(), u"<&>");
  racine.AjouterFils(a);
  EXPECT_EQ(document->EnTexteUtf8(),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<r><a>&lt;&amp;&gt;</a></r>\n");
  EXPECT_THROW(a.AjouterFils(racine), EDOMError);
}

}  // namespace
