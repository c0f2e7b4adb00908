/*
 * Covers the XML helpers: laying out text, forcing a UTF-8 declaration, typed reads, node writers,
 * and date and boolean conversions. Layout and declaration work on plain strings, and the document
 * functions must give the same result as those two applied to the document's text. Typed readers
 * take a node and a path and answer with the caller's default when the value is missing or does
 * not convert as a number, while XsdBooleanEnBool raises. Writers change the document in place, so
 * one test chains them and compares the final text once.
 */
#include "CommunProduits/Serialisation/Xml/XMLUtils.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "CommunProduits/Base/ProfondeurArbres.h"
#include "tests/Support/DocumentXmlTexte.h"
#include "tests/Support/FuseauHoraire.h"
#include "tests/Support/Support.h"

namespace {

TEST(XMLUtils, FormaterXmlIndentsByTabsKeepsLeafTextsOnTheirLineAndChecksTags) {
  // A text alone in its element stays on the line, but one beside a child element is trimmed. A >
  // inside an instruction or a CDATA section does not end a tag. Elements left open are accepted,
  // unlike a closing tag too many.
  const struct {
    const char16_t* Entree;
    const char16_t* Sortie;
  } cas[] = {
      {u"<a><b/> x </a>", u"<a>\r\n\t<b/>x\r\n</a>"},
      {u"<?xml version=\"1.0\"?>\n<r><e>t</e><!-- c --><f><g/></f></r>",
       u"<?xml version=\"1.0\"?>\r\n<r>\r\n\t<e>t</e>\r\n\t<!-- c "
       u"-->\r\n\t<f>\r\n\t\t<g/>\r\n\t</f>"
       u"\r\n</r>"},
      {u"<a><![CDATA[<x>]]></a>", u"<a><![CDATA[<x>]]></a>"},
      {u"<a><b>", u"<a>\r\n\t<b>"},
      {u"<a><?p x > y?></a>", u"<a>\r\n\t<?p x > y?>\r\n</a>"},
      {u"", u""},
  };
  for (const auto& c : cas) EXPECT_EQ(TXMLUtils::FormaterXML(c.Entree), c.Sortie);
  EXPECT_RAISES_MESSAGE(TXMLUtils::FormaterXML(u"</a>"), Exception, u"Trop de balises fermantes");
  EXPECT_RAISES_MESSAGE(TXMLUtils::FormaterXML(u"<a"), Exception, u"Balise non fermée");
  // The closing tag is part of the CDATA text here, so the section runs to the end of the input
  // without finding its own end.
  EXPECT_RAISES_MESSAGE(TXMLUtils::FormaterXML(u"<a><![CDATA[x</a>"), Exception,
                        u"Balise non fermée");
  EXPECT_RAISES_MESSAGE(TXMLUtils::FormaterXML(u"<a><!-- x </a>"), Exception,
                        u"Commentaire non fermé");
}

TEST(XMLUtils, FormaterXmlIndentsNoDeeperThanAParsedDocumentNests) {
  // Goes 50 levels past the limit, so that the last lines show the indentation has stopped
  // growing.
  const size_t n = kProfondeurArbresMax + 50;
  String entree;
  for (size_t i = 0; i < n; ++i) entree += u"<a>";
  // The first tag has no line break before it, so the loop starts at 1; line i then has i tabs, up
  // to the limit.
  String attendu = u"<a>";
  for (size_t i = 1; i < n; ++i)
    attendu += u"\r\n" + String(std::min(i, size_t{kProfondeurArbresMax}), u'\t') + u"<a>";
  EXPECT_EQ(TXMLUtils::FormaterXML(entree), attendu);
}

TEST(XMLUtils, DocumentsInUtf8AreTheirTextsFormattedAfterThePrefix) {
  // The second text is in ISO-8859-1, where the single byte E9 is é. Its declaration has to be
  // honoured on loading and then replaced on output.
  for (const char* texte :
       {"<r a=\"é\"><e>t é</e><!-- c --><f><g/><![CDATA[<x>]]></f><?p x > y?></r>",
        "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><r>\xE9</r>", "<r/>"}) {
    SCOPED_TRACE(texte);
    const IDocumentXml document = ChargerXml(texte);
    ASSERT_TRUE(document);
    const String brut = DepuisUtf8(document->EnTexteUtf8());
    for (bool formater : {false, true}) {
      // The expected text is built with the string functions alone, which makes them the reference
      // for both document functions.
      const String attendu =
          TXMLUtils::AssurerDeclarationUtf8(formater ? TXMLUtils::FormaterXML(brut) : brut);
      EXPECT_EQ(TXMLUtils::DocumentEnChaine(document, formater), attendu);
      EXPECT_EQ(TXMLUtils::DocumentEnUtf8(document, formater, "\xEF\xBB\xBF"),
                "\xEF\xBB\xBF" + EnUtf8(attendu));
    }
  }
}

TEST(XMLUtils, TheDeclarationAlwaysSaysUtf8) {
  // Another encoding is replaced, a utf-8 one is left with its own case and quotes, and a missing
  // one is inserted after the version, or after the last attribute if there is none. A line break
  // follows only a declaration that is wholly new.
  const struct {
    const char16_t* Entree;
    const char16_t* Sortie;
  } cas[] = {
      {u"<a/>", u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<a/>"},
      {u"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a/>",
       u"<?xml version=\"1.0\" encoding=\"UTF-8\"?><a/>"},
      {u"<?xml version='1.0' encoding='utf-8'?><a/>",
       u"<?xml version='1.0' encoding='utf-8'?><a/>"},
      {u"<?xml version=\"1.0\" standalone=\"yes\"?><a/>",
       u"<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?><a/>"},
      {u"<?xml standalone=\"yes\"?><a/>", u"<?xml standalone=\"yes\" encoding=\"UTF-8\"?><a/>"},
  };
  for (const auto& c : cas) EXPECT_EQ(TXMLUtils::AssurerDeclarationUtf8(c.Entree), c.Sortie);
}

TEST(XMLUtils, TypedReadersFallBackToTheirDefault) {
  const IDocumentXml document = ChargerXml(
      "<r a=\"TRUE\" n=\"-1\"><v>TRUE</v><v>yes</v><v/><v>1</v><c>-1</c><c>4294967296</c>"
      "<c>4294967295</c><m><![CDATA[cd]]>texte</m><i>12x</i></r>");
  const TNoeudXml r = document->Racine();
  EXPECT_TRUE(TXMLUtils::ValeurBool(r, u"v[1]", false));
  // A text that is not a known boolean reads as false even though the default is true; only an
  // empty or absent value gives the default, as the next lines show.
  EXPECT_FALSE(TXMLUtils::ValeurBool(r, u"v[2]", true));
  EXPECT_TRUE(TXMLUtils::ValeurBool(r, u"v[3]", true));
  EXPECT_FALSE(TXMLUtils::ValeurBool(r, u"v[3]", false));
  EXPECT_TRUE(TXMLUtils::ValeurBool(r, u"v[4]", false));
  EXPECT_TRUE(TXMLUtils::ValeurBool(r, u"absent", true));
  EXPECT_TRUE(TXMLUtils::ValeurAttributBool(r, u"a", false));
  // -1 and 4294967296 both lie outside the unsigned 32-bit range and give the default; 4294967295
  // is the largest value accepted.
  EXPECT_EQ(TXMLUtils::ValeurCardinal(r, u"c[1]", 9), 9u);
  EXPECT_EQ(TXMLUtils::ValeurCardinal(r, u"c[2]", 9), 9u);
  EXPECT_EQ(TXMLUtils::ValeurCardinal(r, u"c[3]", 9), 4294967295u);
  EXPECT_EQ(TXMLUtils::ValeurInt(r, u"c[1]", 9), -1);
  // A number followed by a letter is refused as a whole and does not read as 12.
  EXPECT_EQ(TXMLUtils::ValeurInt(r, u"i", 9), 9);
  EXPECT_EQ(TXMLUtils::ValeurAttributInt(r, u"n", 9), -1);
  EXPECT_EQ(TXMLUtils::ValeurInt64(r, u"c[2]", 9), 4294967296);
  // Only the plain text is returned; the CDATA section in front of it is left out.
  EXPECT_EQ(TXMLUtils::ValeurTexte(r, u"m", u"d"), u"texte");
  EXPECT_EQ(TXMLUtils::ValeurTexte(r, u"@a", u"d"), u"TRUE");
  EXPECT_EQ(TXMLUtils::ValeurTexte(TNoeudXml(), u"", u"d"), u"d");
  EXPECT_EQ(TXMLUtils::ValeurXPath(r, u"@n"), u"-1");
  // The same call that gives an attribute's value gives an empty string for an element.
  EXPECT_EQ(TXMLUtils::ValeurXPath(r, u"m"), u"");
  EXPECT_TRUE(NoeudExiste(r, u"//i"));
  EXPECT_EQ(SelectionnerNoeuds(r, u"v").size(), 4u);
}

TEST(XMLUtils, WritersSetReplaceAndRemove) {
  const IDocumentXml document = TXMLUtils::NouveauDocumentAvecRacine(u"r");
  TNoeudXml r = document->Racine();
  TXMLUtils::AffecterAttribut(r, u"a", u"1");
  TXMLUtils::AffecterAttributNS(r, u"urn:x", u"b", u"2");
  // An empty value removes the attribute, which is why a is absent from the expected root.
  TXMLUtils::AffecterAttribut(r, u"a", u"");
  TXMLUtils::AjouterNoeudTexte(r, u"vide", u"");
  TNoeudXml t = TXMLUtils::AjouterNoeudTexte(r, u"t", u"un");
  TXMLUtils::AffecterTexte(t, u"deux");
  TNoeudXml s = TXMLUtils::AjouterNoeudTexte(r, u"s", u"x");
  // An empty text clears the content but keeps the element, written as an empty tag.
  TXMLUtils::AffecterTexte(s, u"");
  TXMLUtils::AjouterNoeudBool(r, u"b", true);
  TXMLUtils::AjouterNoeudCard(r, u"c", 4000000000u);
  TXMLUtils::AjouterNoeudInt64(r, u"i", -5);
  // Date zero gives an element without text.
  TXMLUtils::AjouterNoeudDatetime(r, u"d", TDateTime(0), false);
  TXMLUtils::AjouterNoeudDatetime(r, u"e", TDateTime(45306.5), false);
  TNoeudXml parti = TXMLUtils::AjouterNoeudFils(r, u"parti");
  TXMLUtils::SupprimerNoeud(parti);
  // The node has no parent any more, so it can't be removed twice.
  EXPECT_THROW(TXMLUtils::SupprimerNoeud(parti), EDOMError);
  EXPECT_EQ(TXMLUtils::DocumentEnChaine(document, false),
            u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<r b=\"2\"><vide/><t>deux</t><s/>"
            u"<b>true</b><c>4000000000</c><i>-5</i><d/><e>2024-01-15T12:00:00.000Z</e></r>\n");
}

TEST(XMLUtils, LocalDateTimesCarryTheirOffset) {
  TFuseauHoraireTest paris(kFuseauParis);
  const IDocumentXml document = TXMLUtils::NouveauDocumentAvecRacine(u"r");
  TNoeudXml r = document->Racine();
  // True asks for local time with its offset here, whereas for the formatters' EcrireDateHeure
  // true gives the Z suffix.
  TXMLUtils::AffecterDateTime(r, TDateTime(45306.5), true);
  EXPECT_EQ(TXMLUtils::ValeurTexte(r, u"", u""), u"2024-01-15T12:00:00.000+01:00");
}

TEST(XMLUtils, XsdBooleansAreStrict) {
  EXPECT_TRUE(XsdBooleanEnBool(u"true"));
  EXPECT_TRUE(XsdBooleanEnBool(u"1"));
  EXPECT_FALSE(XsdBooleanEnBool(u"false"));
  EXPECT_FALSE(XsdBooleanEnBool(u"0"));
  // Case matters here, unlike in ValeurBool, which takes TRUE.
  EXPECT_RAISES_MESSAGE(XsdBooleanEnBool(u"True"), EConvertError,
                        u"True n'est pas une valeur correcte pour un type xsd:boolean.");
}

TEST(XMLUtils, SelectionNamespacesServeLaterSelections) {
  const IDocumentXml document = ChargerXml("<r xmlns=\"urn:defaut\"><e>1</e></r>");
  // In XPath a name without a prefix matches only elements in no namespace, so the default
  // namespace of the document needs a prefix before e can be selected.
  TExtensionsMsxml::SetSelectionNamespaces(document, u"xmlns:d='urn:defaut'");
  EXPECT_EQ(TXMLUtils::ValeurInt(document->Racine(), u"d:e", 0), 1);
}

}  // namespace
