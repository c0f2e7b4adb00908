/*
 * Drives the text and XML formatters over an in-memory stream. Values go in through the formatter
 * interface, then either the raw bytes of the stream are compared or a second formatter reads them
 * back. For XML, Xml writes inside a root element and returns the text less its header, while
 * Lecteur puts the header back in front of such a text and opens that root. Reads have to follow
 * the order of the writes, because the reader moves forward through the document. Formatters are
 * built on a reference to the stream, so the stream is declared first.
 */
#include "CommunProduits/Serialisation/Textes/FormateurTexte.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/CommunProduits/Serialisation/OutilsFormateur.h"
#include "tests/Support/FuseauHoraire.h"
#include "tests/Support/Support.h"

namespace {

// The header starts with the three bytes of the UTF-8 byte order mark, which belong to what the
// formatter writes and so count in its length.
constexpr char kEnteteXml[] = "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>";

std::string Texte(const TFluxMemoire& AFlux) {
  return std::string(AFlux.Octets().begin(), AFlux.Octets().end());
}

// AEntete is written ahead of the first token, and the two spaces are the indentation of one
// element level.
TPossede<TFormateurTexte> FormateurTexte(TFlux& AFlux, String AEntete = {}) {
  return CreerPossede<TFormateurTexte>(TEncodage::UTF8(), AFlux, std::move(AEntete), u"  ");
}

TPossede<TFormateurXml> FormateurXml(TFlux& AFlux) { return CreerPossede<TFormateurXml>(AFlux); }

// XML written inside one element, as a reader needs a root.
std::string Xml(const std::function<void(IFormatter&)>& AEcrire) {
  TFluxMemoire flux;
  auto formateur = FormateurXml(flux);
  formateur->DebutElementEcriture(u"R");
  AEcrire(*formateur);
  formateur->FinElementEcriture();
  const std::string texte = Texte(flux);
  // std::size counts the terminating zero of the array, so one less is the header's length in
  // bytes and the result starts at the root tag. A text shorter than the header would make substr
  // throw.
  return texte.substr(std::size(kEnteteXml) - 1);
}

// Returns a reader already inside the root, so AXml must have R as its root element. The caller
// keeps the stream alive for as long as the reader is used.
TPossede<TFormateurXml> Lecteur(TFluxMemoire& AFlux, std::string_view AXml) {
  const std::string texte = kEnteteXml + std::string(AXml);
  // Assigning a new stream drops the earlier contents, which lets one test pass the same variable
  // to several readers in turn.
  AFlux = TFluxMemoire(TBytes(texte.begin(), texte.end()));
  auto lecteur = FormateurXml(AFlux);
  lecteur->DebutElementLecture(u"R");
  return lecteur;
}

TEST(FormateurTexte, OneTokenPerLineIndentedByTheElements) {
  TFluxMemoire flux;
  auto formateur = FormateurTexte(flux);
  formateur->DebutElementEcriture(u"Objet");
  formateur->EcrireEntier32(5);
  formateur->FinElementEcriture();
  // Written after the element is closed, so it goes back to column zero; closing an element puts
  // no token of its own in the text.
  formateur->EcrireChaine(u"x");
  EXPECT_EQ(Texte(flux), "Objet\r\n  5\r\nx\r\n");
}

TEST(FormateurTexte, EveryPrimitiveGivesItsToken) {
  // The zone is set before any date is written, as the expected offsets +01:00 and +02:00 are
  // those of Paris in winter and summer.
  TFuseauHoraireTest paris(kFuseauParis);
  TFluxMemoire flux;
  auto f = FormateurTexte(flux, u"# entête\r\n");
  f->EcrireBooleen(true);
  f->EcrireEntier8(-128);
  f->EcrireEntier64(INT64_MIN);
  f->EcrireNaturel64(UINT64_MAX);
  // Pi comes out with 15 significant digits, which is fewer than a double needs to be read back
  // bit for bit.
  f->EcrireReel(M_PI);
  f->EcrireReelSimple(0.5f);
  f->EcrireReel(1e20);
  // Date zero has a form of its own: the token is 0, not a date in December 1899.
  f->EcrireDateHeure(TDateTime(0), true);
  // 45306.5 counts days from 30 December 1899, which gives 15 January 2024 at noon. The flag
  // changes only the suffix, Z for true and the zone's offset for false; the hour stays 12:00
  // either way.
  f->EcrireDateHeure(TDateTime(45306.5), true);
  f->EcrireDateHeure(TDateTime(45306.5), false);
  // 45488.5 is 15 July 2024 at noon, there to show that the offset is that of the date written and
  // not a fixed one.
  f->EcrireDateHeure(TDateTime(45488.5), false);
  f->EcrireCaractere(u'é');
  f->EcrireGuid(TGUID("{C69B3581-A8CD-40B4-A22A-2E1B4DFB30B3}"));
  f->EcrireOctets(TBytes{1, 2, 3});
  // An empty string still takes a line, which is why the expected text ends with two line breaks.
  f->EcrireChaine(u"");
  EXPECT_EQ(Texte(flux),
            "# entête\r\ntrue\r\n-128\r\n-9223372036854775808\r\n18446744073709551615\r\n"
            "3.14159265358979\r\n0.5\r\n1E20\r\n0\r\n2024-01-15T12:00:00.000Z\r\n"
            "2024-01-15T12:00:00.000+01:00\r\n2024-07-15T12:00:00.000+02:00\r\né\r\n"
            "{C69B3581-A8CD-40B4-A22A-2E1B4DFB30B3}\r\nAQID\r\n\r\n");
}

TEST(FormateurTexte, BytesAreBase64InLinesOf76) {
  TFluxMemoire flux;
  // 60 bytes make 80 base64 characters, so one full line of 76 and a rest of 4. With every bit
  // set, each group of six bits is 63, the character '/'.
  FormateurTexte(flux)->EcrireOctets(TBytes(60, 0xFF));
  EXPECT_EQ(Texte(flux), std::string(76, '/') + "\r\n" + "////\r\n");
}

// The double quote stays as it is, since element text needs no escape for it. The number follows
// the string directly, so two neighbouring values can't be told apart on reading.
TEST(FormateurXml, ElementsAreTagsAndStringsAreEscapedWithNothingBetween) {
  EXPECT_EQ(Xml([](IFormatter& f) {
              f.DebutElementEcriture(u"E");
              f.EcrireChaine(u"a<b&c\"d>");
              f.EcrireEntier32(-5);
              f.FinElementEcriture();
              f.EcrireBooleen(false);
            }),
            "<R><E>a&lt;b&amp;c\"d&gt;-5</E>false</R>");
}

// Two tokens in a row make one text node: each value is read from an element of its own.
TEST(FormateurXml, EveryPrimitiveWrittenReadsBackEqual) {
  // Local dates are written with an offset and read back as local time, so the zone has to be the
  // same for both halves of the test.
  TFuseauHoraireTest paris(kFuseauParis);
  const TGUID guid("{8108BB82-8C3D-43F2-9B13-B5E18CE1B96A}");
  const TBytes octets(100, 0xA5);
  // The reads below rely on the order of this list: a new entry needs its read at the same rank,
  // or every later value is read with the wrong method.
  const std::vector<std::function<void(IFormatter&)>> ecritures{
      [](IFormatter& f) { f.EcrireBooleen(true); },
      [](IFormatter& f) { f.EcrireEntier8(INT8_MIN); },
      [](IFormatter& f) { f.EcrireEntier16(INT16_MAX); },
      [](IFormatter& f) { f.EcrireEntier32(-7); },
      [](IFormatter& f) { f.EcrireEntier64(INT64_MAX); },
      [](IFormatter& f) { f.EcrireNaturel8(UINT8_MAX); },
      [](IFormatter& f) { f.EcrireNaturel16(0); },
      [](IFormatter& f) { f.EcrireNaturel32(UINT32_MAX); },
      [](IFormatter& f) { f.EcrireNaturel64(UINT64_MAX); },
      [](IFormatter& f) { f.EcrireReelSimple(0.25f); },
      [](IFormatter& f) { f.EcrireReel(-1.5e-300); },
      [](IFormatter& f) { f.EcrireDateHeure(TDateTime(0), false); },
      [](IFormatter& f) { f.EcrireDateHeure(TDateTime(45306.25), true); },
      [](IFormatter& f) { f.EcrireDateHeure(TDateTime(45488.75), false); },
      [](IFormatter& f) { f.EcrireCaractere(u'<'); },
      [](IFormatter& f) { f.EcrireCaractere(u'&'); },
      [](IFormatter& f) { f.EcrireChaine(u""); },
      [](IFormatter& f) { f.EcrireChaine(u"  <a> & \"b\"  "); },
      [&](IFormatter& f) { f.EcrireGuid(guid); },
      [&](IFormatter& f) { f.EcrireOctets(octets); },
      [](IFormatter& f) { f.EcrireTampon("abc", 3); },
  };
  const std::string xml = Xml([&](IFormatter& f) {
    for (const auto& ecrire : ecritures) {
      f.DebutElementEcriture(u"V");
      ecrire(f);
      f.FinElementEcriture();
    }
  });
  TFluxMemoire flux;
  auto l = Lecteur(flux, xml);
  // Opens the next V and reads its value. The element is not closed here, so each opening has to
  // move on from the V whose text was just read.
  const auto lire = [&](const auto& ALecture) {
    l->DebutElementLecture(u"V");
    return ALecture();
  };
  EXPECT_TRUE(lire([&] { return l->LireBooleen(); }));
  EXPECT_EQ(lire([&] { return l->LireEntier8(); }), INT8_MIN);
  EXPECT_EQ(lire([&] { return l->LireEntier16(); }), INT16_MAX);
  EXPECT_EQ(lire([&] { return l->LireEntier32(); }), -7);
  EXPECT_EQ(lire([&] { return l->LireEntier64(); }), INT64_MAX);
  EXPECT_EQ(lire([&] { return l->LireNaturel8(); }), UINT8_MAX);
  EXPECT_EQ(lire([&] { return l->LireNaturel16(); }), 0);
  EXPECT_EQ(lire([&] { return l->LireNaturel32(); }), UINT32_MAX);
  EXPECT_EQ(lire([&] { return l->LireNaturel64(); }), UINT64_MAX);
  EXPECT_EQ(lire([&] { return l->LireReelSimple(); }), 0.25f);
  EXPECT_EQ(lire([&] { return l->LireReel(); }), -1.5e-300);
  EXPECT_EQ(lire([&] { return l->LireDateHeure(false).Valeur; }), 0);
  // The date flag must match the one used for writing, here true. The value has been through a
  // text in milliseconds, hence a comparison that tolerates a few units in the last place.
  EXPECT_DOUBLE_EQ(lire([&] { return l->LireDateHeure(true).Valeur; }), 45306.25);
  EXPECT_DOUBLE_EQ(lire([&] { return l->LireDateHeure(false).Valeur; }), 45488.75);
  EXPECT_EQ(lire([&] { return l->LireCaractere(); }), u'<');
  EXPECT_EQ(lire([&] { return l->LireCaractere(); }), u'&');
  EXPECT_EQ(lire([&] { return l->LireChaine(); }), u"");
  // Spaces at both ends are part of the value and must survive the parser, as must the characters
  // that were escaped.
  EXPECT_EQ(lire([&] { return l->LireChaine(); }), u"  <a> & \"b\"  ");
  EXPECT_EQ(lire([&] { return l->LireGuid(); }), guid);
  EXPECT_EQ(lire([&] { return l->LireOctets(); }), octets);
  // Exactly three characters with no terminating zero, so the length is given again when the
  // string is built.
  char tampon[3];
  lire([&] {
    l->LireTampon(tampon, 3);
    return 0;
  });
  EXPECT_EQ(std::string(tampon, 3), "abc");
}

TEST(FormateurXml, ANullObjectReadsBackAsNull) {
  TFluxMemoire flux;
  {
    // The inner scope destroys the writer before a second formatter takes over the same stream.
    auto f = FormateurXml(flux);
    f->DebutElementEcriture(u"R");
    f->EcrireObjet(nullptr, TFSTout::Classe());
    f->FinElementEcriture();
  }
  auto l = FormateurXml(flux);
  l->DebutElementLecture(u"R");
  EXPECT_FALSE(l->LireObjet(TFSTout::Classe()));
}

TEST(FormateurXml, ConversionErrorsOfTheTokens) {
  TFluxMemoire flux;
  // Only the case differs from the token the formatter writes for true, and that is enough for it
  // to be refused.
  EXPECT_RAISES_MESSAGE(Lecteur(flux, "<R>True</R>")->LireBooleen(), EConvertError,
                        u"'True' n'est pas une valeur booléenne");
  // 128 is one above the largest signed 8-bit value. Being out of range raises EIntOverflow,
  // whereas a text that is no number of the type, such as -1 for an unsigned one, raises
  // EConvertError.
  EXPECT_RAISES_MESSAGE(Lecteur(flux, "<R>128</R>")->LireEntier8(), EIntOverflow,
                        u"Débordement d'entier");
  EXPECT_RAISES_MESSAGE(Lecteur(flux, "<R>-1</R>")->LireNaturel32(), EConvertError,
                        u"'-1' n'est pas une valeur entière correcte");
  EXPECT_RAISES_MESSAGE(Lecteur(flux, "<R>ab</R>")->LireCaractere(), EConvertError,
                        u"L'expression \"ab\" n'a pas le nombre de caractères attendu.");
  char tampon[4];
  // AQID decodes to the three bytes 1, 2, 3 while four are asked for: a short read raises instead
  // of filling part of the buffer.
  EXPECT_RAISES_MESSAGE(Lecteur(flux, "<R>AQID</R>")->LireTampon(tampon, 4), Exception,
                        u"Erreur de lecture du flux");
  // The number is taken as the length of the array and no element follows it, so the failure is
  // one of reading the stream.
  EXPECT_RAISES_MESSAGE(Lecteur(flux, "<R>2000000000</R>")->LireTableauEntiers(), Exception,
                        u"Erreur de lecture du flux");
}

TEST(FormateurXml, DocumentErrors) {
  TFluxMemoire flux(TBytes{'<', 'R', '>'});
  // Creation and read are both inside the macro, so the unclosed root may be reported by either.
  EXPECT_RAISES_MESSAGE(FormateurXml(flux)->LireChaine(), Exception, u"XML mal formé");
  TFluxMemoire autre;
  // The next element is A; asking for B raises, and A is not skipped in search of a match.
  EXPECT_RAISES_MESSAGE(Lecteur(autre, "<R><A/></R>")->DebutElementLecture(u"B"), Exception,
                        u"Type de noeud inattendu");
  TFluxMemoire vide;
  // Nothing was opened on this formatter, so there is no element left to close.
  EXPECT_RAISES_MESSAGE(FormateurXml(vide)->FinElementEcriture(), Exception,
                        u"Des balises XML ouvrantes et fermantes ne concordent pas.");
}

TEST(FormateurXml, TheHeaderIsWrittenOnlyAtTheStartOfTheStream) {
  TFluxMemoire flux;
  {
    auto f = FormateurXml(flux);
    f->EcrireEntier32(1);
  }
  {
    // The stream already holds the header and 1, so this second formatter adds its token right
    // behind them without a header.
    auto f = FormateurXml(flux);
    f->EcrireEntier32(2);
  }
  EXPECT_EQ(Texte(flux), std::string(kEnteteXml) + "12");
}

}  // namespace
