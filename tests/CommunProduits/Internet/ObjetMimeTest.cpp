/*
 * Compares the text that TObjetMime produces for single parts and multiparts with the exact
 * expected message. The tests cover header folding and encoding, the trimming and line ends of
 * bodies, base64 lines and the neutralising of control characters in headers. Where the exact form
 * matters less than what a reader understands, the message goes through Python's parser by
 * LuParPython and the decoded result is compared.
 */
#include "CommunProduits/Internet/ObjetMime.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "CommunProduits/Serialisation/Textes/Base64.h"
#include "tests/CommunProduits/Internet/LecturePython.h"

using namespace std::string_literals;

TEST(ObjetMime, FeuillePlieEtRogne) {
  TObjetMime partie(u"text/html; charset=\"us-ascii\"", u"7bit");
  // Blank lines and whitespace around the content are dropped and a single line break closes the
  // body.
  partie.SetContenu(u"\r\n \r\n<p>x</p>\r\n\r\n\t");
  EXPECT_EQ(partie.EnChaine({}, true),
            u"MIME-Version: 1.0\r\nContent-Type: text/html;\r\n\tcharset=\"us-ascii\"\r\n"
            u"Content-Transfer-Encoding: 7bit\r\n\r\n<p>x</p>\r\n");
}

TEST(ObjetMime, MultipartEtSectionUnique) {
  TObjetMime racine(u"multipart/mixed; boundary=\"SEP\"", u"");
  // The empty transfer encoding given to the constructors means that no Content-Transfer-Encoding
  // header is written.
  racine.SetSeparateur(u"SEP");
  racine.AjouterSection(u"text/plain", u"").SetContenu(u"a");
  const std::vector<String> supplementaires = {u"Subject: Réunion"};
  EXPECT_EQ(racine.EnChaine(supplementaires, true),
            u"MIME-Version: 1.0\r\nContent-Type: multipart/mixed;\r\n\tboundary=\"SEP\"\r\n"
            u"Subject: =?utf-8?Q?R=C3=A9union?=\r\n\r\nThis is a multi-part message in MIME "
            u"format.\r\n\r\n--SEP\r\nContent-Type: text/plain\r\n\r\na\r\n\r\n--SEP--\r\n");
  // With this flag a root that has one section writes that section in its place, without any
  // separator, and the additional headers move to it.
  racine.SetReduireSiUneSeuleSection(true);
  EXPECT_EQ(racine.EnChaine(supplementaires, true),
            racine.GetSection(0).EnChaine(supplementaires, true));
  racine.Vider();
  EXPECT_EQ(racine.NombreSections(), 0);
  EXPECT_THROW(racine.GetSection(0), std::out_of_range);
}

TEST(ObjetMime, Base64EnLignesDe76) {
  const std::vector<uint8_t> octets(58, 0xA5);
  // 57 bytes make 19 groups of 3, so 76 characters and no line break. The 58th byte adds a break
  // of 2 characters and a padded group of 4.
  EXPECT_EQ(TObjetMime::EncoderEnBase64(std::span(octets).first(57)).size(), 76u);
  const String deux = TObjetMime::EncoderEnBase64(octets);
  EXPECT_EQ(deux.find(u"\r\n"), 76u);
  EXPECT_EQ(deux.size(), 76u + 2 + 4);
  // The sizes surround the limits: 114 bytes fill exactly two lines, 115 begin a third one with 4
  // characters.
  for (const size_t taille : {0u, 1u, 2u, 3u, 56u, 114u, 115u, 1000u}) {
    SCOPED_TRACE(taille);
    std::vector<uint8_t> donnees(taille);
    for (size_t i = 0; i < taille; ++i) donnees[i] = static_cast<uint8_t>(i * 37 + 11);
    const String texte = TObjetMime::EncoderEnBase64(donnees);
    EXPECT_EQ(DecoderBase64(texte), donnees);
    // Every line but the last holds 76 characters.
    for (size_t debut = 0, fin; (fin = texte.find(u"\r\n", debut)) != String::npos; debut = fin + 2)
      EXPECT_EQ(fin - debut, 76u);
    EXPECT_LE(texte.size() - std::min(texte.size(), texte.rfind(u"\r\n") + 2), 76u);
  }
}

TEST(ObjetMime, EntetesSansInjection) {
  TObjetMime partie(u"text/plain\r\nBcc: x@y.fr", u"7bit");
  // The s suffix keeps the whole literal: without it the string would end at the NUL. In headers
  // CR, LF and NUL each become one space, while the tab stays.
  partie.AjouterEntete(u"X-Nom: a\nb\rc\0d\te"s);
  partie.SetContenu(u"corps");
  const std::vector<String> supplementaires = {u"Subject: s\r\n\r\nfaux corps"};
  const String texte = partie.EnChaine(supplementaires, true);
  EXPECT_EQ(texte,
            u"MIME-Version: 1.0\r\nContent-Type: text/plain  Bcc: x@y.fr\r\n"
            u"Content-Transfer-Encoding: 7bit\r\nX-Nom: a b c d\te\r\nSubject: s    faux corps\r\n"
            u"\r\ncorps\r\n");
  // Python finds five headers and no Bcc among them: the injected text has remained part of the
  // content type.
  EXPECT_EQ(LuParPython(texte),
            "text/plain  bcc: x@y.fr ['MIME-Version', 'Content-Type', 'Content-Transfer-Encoding', "
            "'X-Nom', 'Subject'] b'corps\\n'\n");
}

TEST(ObjetMime, CorpsAFinsDeLigneIsoleesEtLigneLongue) {
  TObjetMime partie(u"text/html; charset=\"us-ascii\"", u"7bit");
  // Mail lines may hold at most 998 characters, so this one cannot go out as the 7bit that was
  // asked for: the part switches to quoted-printable.
  const String longue(5000, u'x');
  partie.SetContenu(u"a\nb\rc\r\n.\n" + longue + u" =\n");
  const String texte = partie.EnChaine({}, true);
  EXPECT_NE(texte.find(u"Content-Transfer-Encoding: quoted-printable\r\n"), String::npos);
  for (size_t debut = 0, fin; debut < texte.size(); debut = fin + 2) {
    fin = texte.find(u"\r\n", debut);
    ASSERT_NE(fin, String::npos);
    EXPECT_LE(fin - debut, 76u);
    EXPECT_EQ(texte.substr(debut, fin - debut).find_first_of(u"\r\n"), String::npos);
  }
  // Lone CR, lone LF and CRLF all come back as one line break each, and the space and "=" at the
  // end survive the encoding.
  EXPECT_EQ(LuParPython(texte),
            "text/html ['MIME-Version', 'Content-Type', 'Content-Transfer-Encoding'] "
            "b'a\\nb\\nc\\n.\\n" +
                std::string(5000, 'x') + " =\\n'\n");

  // Short lines keep 7bit, with their line ends still normalised. Passing false leaves out the
  // MIME-Version header.
  TObjetMime courte(u"text/html", u"7bit");
  courte.SetContenu(u"a\nb");
  EXPECT_EQ(courte.EnChaine({}, false),
            u"Content-Type: text/html\r\nContent-Transfer-Encoding: 7bit\r\n\r\na\r\nb\r\n");
}

TEST(ObjetMime, LongSujetAccentueLuParPython) {
  String sujet;
  while (sujet.size() < 500) sujet += u"Réunion «été» à 9 h ; ";
  // 23 copies of 22 characters make 506; the cut to 500 leaves a subject that ends with a blank,
  // which must survive too.
  sujet.resize(500);
  TObjetMime partie(u"text/plain", u"");
  partie.SetContenu(u"x");
  const std::vector<String> supplementaires = {u"Subject: " + sujet};
  const String texte = partie.EnChaine(supplementaires, true);
  for (size_t debut = 0, fin; debut < texte.size(); debut = fin + 2) {
    fin = texte.find(u"\r\n", debut);
    ASSERT_NE(fin, String::npos);
    // The limit applies to the bytes sent, hence the conversion to UTF-8 before measuring.
    EXPECT_LE(EnUtf8(StringView(texte).substr(debut, fin - debut)).size(), 998u);
  }
  // The " ; " of the subject is no folding point: the semicolon follows a blank.
  EXPECT_EQ(DepuisUtf8(LuParPython(
                texte,
                "sys.stdout.buffer.write(str(email.header.make_header(email.header.decode_header("
                "m[\"Subject\"]))).encode())")),
            sujet);
}

// The content is not encoded here: a base64 part is written as given, apart from trimming and line
// ends. CRLF counts as one break and so does a lone CR or LF, so "\r\n\n" gives two.
TEST(ObjetMime, FinsDeLigneDUnCorpsNon7bit) {
  const struct {
    const char16_t* Contenu;
    const char16_t* Corps;
  } cas[] = {
      {u"a\r\nb\r\n\r\nc", u"a\r\nb\r\n\r\nc"},
      {u"a\r\rb", u"a\r\n\r\nb"},
      {u"a\n\nb", u"a\r\n\r\nb"},
      {u"a\r\n\nb\r", u"a\r\n\r\nb"},
      {u"a\n\r\nb\rc", u"a\r\n\r\nb\r\nc"},
      {u"\r\n\ra", u"a"},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(EnUtf8(c.Contenu));
    TObjetMime partie(u"text/plain", u"base64");
    partie.SetContenu(c.Contenu);
    EXPECT_EQ(partie.EnChaine({}, false),
              u"Content-Type: text/plain\r\nContent-Transfer-Encoding: base64\r\n\r\n" +
                  String(c.Corps) + u"\r\n");
  }
}
