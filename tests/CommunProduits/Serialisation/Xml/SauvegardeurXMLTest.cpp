/*
 * Saves property trees as XML and reads them back. Each property is an element tagged with its
 * kind and named by its nom attribute; numbers, booleans and dates put their value in val, while
 * strings, sets and blobs put it in the element's text. A dotted path becomes nested Proprietes
 * elements. Reading adds to the tree it is given and stops with an exception at the first element
 * it can't take, leaving there what came before. Round trips are checked leaf by leaf with
 * VerifierEgaux.
 */
#include "CommunProduits/Serialisation/Xml/SauvegardeurXML.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "CommunProduits/Serialisation/Xml/XMLUtils.h"
#include "tests/Support/DocumentXmlTexte.h"
#include "tests/Support/Support.h"

namespace {

String Ecrire(const TProprietes& AProps) {
  const IDocumentXml document = TXMLUtils::NouveauDocumentAvecRacine(u"Options");
  TSauvegardeurXML::EcrireXML(AProps, document->Racine());
  return DepuisUtf8(document->EnTexteUtf8());
}

// Leaves and their values (sub-trees compare by identity, so they are walked).
void VerifierEgaux(const TProprietes& A, const TProprietes& B) {
  // Both trees are walked in step, so the leaves must agree in order as well as in path and value.
  // A failed ASSERT_TRUE leaves this helper only, and the calling test goes on.
  auto a = A.GetEnumerator();
  auto b = B.GetEnumerator();
  while (a.MoveNext()) {
    ASSERT_TRUE(b.MoveNext());
    EXPECT_EQ(a.Current().PathProp, b.Current().PathProp);
    EXPECT_TRUE(a.Current().ValeurProp == b.Current().ValeurProp) << EnUtf8(a.Current().PathProp);
  }
  // Catches leaves that B has beyond those of A, which the loop can't see.
  EXPECT_FALSE(b.MoveNext());
}

TEST(SauvegardeurXML, EachKindIsAnElementNamedAfterItWithNomThenVal) {
  TProprietes props;
  // True is written as -1, not as a word.
  props.Ajouter(u"Actif", true);
  props.Ajouter(u"Sous.Texte", u"a<b");
  EXPECT_EQ(Ecrire(props),
            u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Options><Boolean nom=\"Actif\" "
            u"val=\"-1\"/><Proprietes nom=\"Sous\"><String nom=\"Texte\">a&lt;b</String>"
            u"</Proprietes></Options>\n");
  TProprietes relu;
  TSauvegardeurXML::LireXML(relu, ChargerXml(EnUtf8(Ecrire(props)))->Racine());
  VerifierEgaux(props, relu);
}

TEST(SauvegardeurXML, SetsAndBlobsAreUpperCaseHexadecimal) {
  TProprietes props;
  // One byte is given, but a set is written at its full 32 bytes: 01 and then 62 zeros. The
  // expected elements follow the order of the names, b to v, and not that of the additions.
  props.Ajouter(u"s", TypeValeurProp::Set("\x01", 1));
  props.Ajouter(u"b", TypeValeurProp::Blob(TBytes{0xAB, 0x0C}));
  props.Ajouter(u"v", TypeValeurProp::Blob(TBytes{}));
  props.Ajouter(u"d", 3.14159265358979);
  // A date is saved as its plain day number.
  props.Ajouter(u"t", TDateTime(37200));
  EXPECT_EQ(Ecrire(props),
            u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Options><Blob nom=\"b\">AB0C</Blob>"
            u"<Double nom=\"d\" val=\"3.14159265358979\"/><Set nom=\"s\">01" +
                String(62, u'0') +
                u"</Set><TDateTime nom=\"t\" val=\"37200\"/><Blob nom=\"v\"/></Options>\n");
}

TEST(SauvegardeurXML, ATreeOfEveryKindSavedPrettyPrintedToAFileReadsBackEqual) {
  TProprietes props;
  props.Ajouter(u"entier", -5);
  props.Ajouter(u"cardinal", 4000000000u);
  props.Ajouter(u"int64", int64_t{-99999999999});
  props.Ajouter(u"double", -1.25e-7);
  props.Ajouter(u"vide", u"");
  // An XML parser turns a literal CR LF into LF, so this value shows whether the carriage return
  // comes through the file.
  props.Ajouter(u"lignes", u"un\r\ndeux");
  props.Ajouter(u"booleen", false);
  // The length is passed because the bytes include a zero, which would end an ordinary C string.
  props.Ajouter(u"niveau.sous.ensemble", TypeValeurProp::Set("\xFF\x00\x80", 3));
  props.Ajouter(u"niveau.blob", TypeValeurProp::Blob(TBytes{}));
  props.Ajouter(u"niveau.octets", TypeValeurProp::Blob(TBytes{0, 1, 255}));
  props.Ajouter(u"date", TDateTime(45306.75));
  // The process number keeps test runs that overlap from sharing a file.
  const std::string fichier =
      (std::filesystem::temp_directory_path() / ("kz-sauvegardeur-" + std::to_string(getpid())))
          .string();
  const IDocumentXml document = TXMLUtils::NouveauDocumentAvecRacine(u"Options");
  TSauvegardeurXML::EcrireXML(props, document->Racine());
  TXMLUtils::SauverDocument(document, DepuisUtf8(fichier));
  // Binary mode leaves the byte order mark and the line ends as they are in the file.
  std::ifstream flux(fichier, std::ios::binary);
  const std::string texte(std::istreambuf_iterator<char>(flux), {});
  // Removed before the checks, so a failing assertion leaves no file behind.
  std::filesystem::remove(fichier);
  EXPECT_EQ(texte.substr(0, 3), "\xEF\xBB\xBF");
  // One tab per level. The blob comes first within niveau because its name sorts before octets and
  // sous.
  EXPECT_NE(texte.find("\r\n\t<Proprietes nom=\"niveau\">\r\n\t\t<Blob nom=\"blob\"/>"),
            std::string::npos);
  TProprietes relu;
  const IDocumentXml lu = ChargerXml(texte);
  ASSERT_TRUE(lu);
  TSauvegardeurXML::LireXML(relu, lu->Racine());
  VerifierEgaux(props, relu);
}

TEST(SauvegardeurXML, ReadingAcceptsExtendedAndThePlatformsConversions) {
  TProprietes props;
  TSauvegardeurXML::LireXML(
      props,
      ChargerXml("<o><Extended nom=\"x\" val=\"2.5\"/><Cardinal nom=\"c\" val=\"4294967297\"/>"
                 "<Boolean nom=\"b\" val=\"True\"/><Boolean nom=\"n\" val=\"2\"/>"
                 "<Set nom=\"s\">0G</Set></o>")
          ->Racine());
  EXPECT_EQ(props.GetAvecException(u"x").VDouble(), 2.5);
  // 4294967297 is 2^32 + 1, and only the low 32 bits are kept, hence 1.
  EXPECT_EQ(props.GetAvecException(u"c").VCardinal(), 1u);
  EXPECT_TRUE(props.GetAvecException(u"b").VBoolean());
  // A number other than zero is true, besides the word accepted for b.
  EXPECT_TRUE(props.GetAvecException(u"n").VBoolean());
  // G is no hexadecimal digit; the outcome is an empty set and not an exception.
  EXPECT_EQ(props.GetAvecException(u"s").VSet(), TypeByteSet{});
}

TEST(SauvegardeurXML, UnknownElementsAndBadValuesRaiseKeepingWhatWasRead) {
  TProprietes props;
  EXPECT_RAISES_MESSAGE(
      TSauvegardeurXML::LireXML(
          props, ChargerXml("<o><Integer nom=\"a\" val=\"1\"/><Autre nom=\"b\"/></o>")->Racine()),
      EExceptionSauvegardeurXML, u"Tag de type inconnu : Autre");
  // The element before the unknown one has already been added, and the exception does not take it
  // back.
  EXPECT_TRUE(props.ProprieteExiste(u"a"));
  // A comment counts as a child like the others. It has no tag name, so the message ends after the
  // colon.
  EXPECT_RAISES_MESSAGE(TSauvegardeurXML::LireXML(props, ChargerXml("<o><!-- c --></o>")->Racine()),
                        EExceptionSauvegardeurXML, u"Tag de type inconnu : ");
  // A missing val is converted as an empty string, which is what the message quotes.
  EXPECT_RAISES_MESSAGE(
      TSauvegardeurXML::LireXML(props, ChargerXml("<o><Integer nom=\"a\"/></o>")->Racine()),
      EConvertError, u"'' n'est pas une valeur entière correcte");
  // A name that is already present raises EListError; the value is not replaced.
  EXPECT_THROW(
      TSauvegardeurXML::LireXML(
          props, ChargerXml("<o><Integer nom=\"a\" val=\"1\"/><Integer nom=\"A\" val=\"2\"/>"
                            "</o>")
                     ->Racine()),
      EListError);
}

}  // namespace
