/*
 * Checks the encoding of mail header lines into UTF-8 quoted-printable words. A line is cut into
 * pieces, an initial selection marks those to encode, and an optimiser may select more when
 * joining words costs less. The tests compare fixed examples, decode long results back to the
 * source line, and set the optimiser against a plain exhaustive search kept here as a reference.
 */
#include "CommunProduits/Internet/EncodageEnteteMime.h"

#include <gtest/gtest.h>

#include <map>
#include <random>

#include "CommunProduits/Objets/Nombres/Hexa.h"

namespace {

using TypeResultats = std::map<TypeSelectionMorceaux, TypeSelectionMorceaux>;

// The search of the selection step by step, without shortcut: every gap tried, each trial
// optimised recursively, the first strictly cheaper trial kept. Results are kept only to make
// the comparison fast enough.
TypeSelectionMorceaux OptimiserLitteralement(const TypeMorceauxEnteteMime& AMorceaux,
                                             const TypeSelectionMorceaux& ASelection,
                                             TypeResultats& AResultats) {
  if (const auto trouve = AResultats.find(ASelection); trouve != AResultats.end())
    return trouve->second;
  TypeSelectionMorceaux meilleure = ASelection;
  int64_t meilleurCout = TEncodageEnteteMime::Cout(AMorceaux, ASelection);
  const size_t n = AMorceaux.size();
  // A gap has to lie between two selected pieces, so the unselected ones at the start are passed
  // over. For the selection 1 0 0 1 0, pieces 1 and 2 form a gap, while the last 0 reaches the end
  // and stops the loop.
  size_t i = 0;
  while (i < n && !ASelection[i]) ++i;
  while (i < n) {
    while (i < n && ASelection[i]) ++i;
    const size_t debut = i;
    while (i < n && !ASelection[i]) ++i;
    if (i == n || i == debut) break;
    TypeSelectionMorceaux essai = ASelection;
    bool guillemet = false;
    for (size_t j = debut; j < i; ++j) {
      essai[j] = true;
      guillemet |= AMorceaux[j].ContientUnGuillemet;
    }
    // Once the filled gap holds a quote, the pieces with a quote or a parenthesis anywhere in the
    // line are selected too.
    if (guillemet)
      for (size_t j = 0; j < n; ++j)
        if (AMorceaux[j].ContientUnGuillemet || AMorceaux[j].ContientUneParenthese) essai[j] = true;
    // Each trial selects at least one piece more than its parent, so the recursion ends.
    essai = OptimiserLitteralement(AMorceaux, essai, AResultats);
    const int64_t cout = TEncodageEnteteMime::Cout(AMorceaux, essai);
    if (cout < meilleurCout) {
      meilleurCout = cout;
      meilleure = essai;
    }
  }
  // The key is the selection alone, so a map serves one set of pieces and one only.
  AResultats[ASelection] = meilleure;
  return meilleure;
}

// The text of a line's encoded words, joined; the text outside them kept. Folding white space
// between two words is dropped, as decoders do.
String DecoderEntete(StringView ALigne) {
  const std::string ligne = EnUtf8(ALigne);
  std::string resultat;
  size_t i = 0;
  bool apresMot = false;
  while (i < ligne.size()) {
    const size_t debut = ligne.find("=?utf-8?Q?", i);
    std::string entre = ligne.substr(i, debut == std::string::npos ? std::string::npos : debut - i);
    if (!(apresMot && debut != std::string::npos &&
          entre.find_first_not_of(" \t\r\n") == std::string::npos))
      resultat += entre;
    if (debut == std::string::npos) break;
    // The search starts after the ten characters of the opening mark. One character earlier, its
    // last ? followed by an encoded byte such as =C3 would be taken for the end of the word.
    const size_t fin = ligne.find("?=", debut + 10);
    for (size_t j = debut + 10; j < fin; ++j) {
      uint8_t octet = 0;
      if (ligne[j] == '=') {
        uint8_t fort = 0;
        uint8_t faible = 0;
        EXPECT_TRUE(ChiffreHexa(char16_t(ligne[j + 1]), fort) &&
                    ChiffreHexa(char16_t(ligne[j + 2]), faible));
        // For =C3 the digits 12 and 3 give 12 * 16 + 3 = 195; j then skips both digits.
        octet = uint8_t(fort << 4 | faible);
        j += 2;
      } else {
        octet = uint8_t(ligne[j]);
      }
      resultat += char(octet);
    }
    i = fin + 2;
    apresMot = true;
  }
  return DepuisUtf8(resultat);
}

void VerifierMotsCourts(StringView ALigne) {
  const std::string ligne = EnUtf8(ALigne);
  for (size_t debut = 0; (debut = ligne.find("=?utf-8?Q?", debut)) != std::string::npos;) {
    const size_t fin = ligne.find("?=", debut + 10);
    ASSERT_NE(fin, std::string::npos);
    // RFC 2047 limits an encoded word to 75 characters, marks included, hence the 2 added for the
    // closing ?=.
    EXPECT_LE(fin + 2 - debut, 75u);
    debut = fin + 2;
  }
}

}  // namespace

TEST(EncodageEnteteMime, Exemples) {
  // Neighbouring words are merged when that is shorter, their space becoming =20, while a long
  // plain passage stays outside. A word already encoded is left alone.
  const struct {
    const char16_t* Ligne;
    bool Guillemets;
    const char16_t* Attendu;
  } cas[] = {
      {u"Subject: Réunion", false, u"Subject: =?utf-8?Q?R=C3=A9union?="},
      {u"Subject: café crème", false, u"Subject: =?utf-8?Q?caf=C3=A9=20cr=C3=A8me?="},
      {u"Subject: =?utf-8?Q?R=C3=A9union?= ok", false, u"Subject: =?utf-8?Q?R=C3=A9union?= ok"},
      {u"Subject: été puis un long passage sans accent entre les deux mots voilà", false,
       u"Subject: =?utf-8?Q?=C3=A9t=C3=A9?= puis un long passage sans accent entre les deux "
       u"mots =?utf-8?Q?voil=C3=A0?="},
      {u"Subject: a_b=c? é", false, u"Subject: a_b=c? =?utf-8?Q?=C3=A9?="},
      {u"\"Hélène Dupré\" <h@d.fr>", true,
       u"=?utf-8?Q?=22H=C3=A9l=C3=A8ne=20Dupr=C3=A9=22?= <h@d.fr>"},
      // An encoded quote pulls every quote and parenthesis into words.
      {u"\"Zoé\" (a) a=b=c=d=e=f=g \"b\"", true,
       u"=?utf-8?Q?=22Zo=C3=A9=22=20=28a=29?= a=b=c=d=e=f=g =?utf-8?Q?=22b=22?="},
      {u"\"Zoé\" (a) a=b=c=d=e=f=g \"b\"", false,
       u"=?utf-8?Q?=22Zo=C3=A9=22?= (a) a=b=c=d=e=f=g \"b\""},
  };
  for (const auto& c : cas)
    EXPECT_EQ(TEncodageEnteteMime::EncoderEntete(c.Ligne, c.Guillemets), c.Attendu)
        << EnUtf8(c.Ligne);
}

TEST(EncodageEnteteMime, LongSujetCoupeEnMotsCourts) {
  String sujet;
  while (sujet.size() < 500) sujet += u"éàü ";
  sujet.resize(500);
  // The second line has no space after the header name, so the cuts must fall inside one long run,
  // which mixes characters of two, three and four bytes.
  for (const String& ligne :
       {u"Subject: " + sujet, u"Subject: x" + String(70, u'é') + u"€\U0001F600"}) {
    const String encode = TEncodageEnteteMime::EncoderEntete(ligne, false);
    VerifierMotsCourts(encode);
    EXPECT_EQ(DecoderEntete(encode), ligne);
    for (size_t debut = 0, fin; debut < encode.size(); debut = fin + 2) {
      // The last line has no line break after it, so its end is the end of the text. The limit of
      // 998 does not count the break.
      fin = std::min(encode.find(u"\r\n", debut), encode.size());
      EXPECT_LE(fin - debut, 998u);
    }
  }
  // A word that fits stays whole.
  const String court = TEncodageEnteteMime::EncoderEntete(u"Subject: " + String(10, u'é'), false);
  // Ten letters of six characters plus 12 for the marks make 72, within the 75 allowed.
  EXPECT_EQ(court.find(u"\r\n"), String::npos);
}

TEST(EncodageEnteteMime, SelectionEgaleALaRechercheLitterale) {
  // The fixed seed makes the same lines come back on each run, so a failure can be reproduced.
  std::mt19937 aleatoire(20261214);
  const StringView mots[] = {u"abc", u"é",   u"crème", u"\"x\"",
                             u"(y)", u"\"à", u"b)",    u"le",
                             u"=?",  u"ü_ü", u"a\"b",  u"très-long-mot-sans-accent"};
  const StringView blancs[] = {u" ", u"  ", u"\t", u" \t "};
  int comparees = 0;
  for (int essai = 0; essai < 1500; ++essai) {
    String ligne = u"X: ";
    const int nombreMots = 1 + int(aleatoire() % 12);
    for (int i = 0; i < nombreMots; ++i) {
      if (i > 0) ligne += blancs[aleatoire() % std::size(blancs)];
      ligne += mots[aleatoire() % std::size(mots)];
    }
    for (const bool guillemets : {false, true}) {
      const TypeMorceauxEnteteMime morceaux = TEncodageEnteteMime::Decouper(ligne, guillemets);
      const TypeSelectionMorceaux depart = TEncodageEnteteMime::SelectionInitiale(morceaux);
      size_t lacunes = 0;
      // Counts each passage from a selected piece to an unselected one, a final run included.
      // Lines with more than six are skipped to keep the literal search affordable.
      for (size_t i = 1; i < depart.size(); ++i) lacunes += depart[i - 1] && !depart[i];
      if (lacunes > 6) continue;
      ++comparees;
      TypeResultats resultats;
      EXPECT_EQ(TEncodageEnteteMime::Optimiser(morceaux, depart, guillemets),
                OptimiserLitteralement(morceaux, depart, resultats))
          << EnUtf8(ligne) << (guillemets ? " (guillemets)" : "");
    }
  }
  // At most 1500 * 2 = 3000 comparisons are possible; this makes sure that skipping has not
  // emptied the test.
  EXPECT_GT(comparees, 2000);
}

TEST(EncodageEnteteMime, NomDeNombreuxMotsBorne) {
  String nom = u"\"";
  // Forty accented words separated by plain ones give far more gaps than the comparison above
  // accepts.
  for (int i = 0; i < 40; ++i) nom += u"é a ";
  nom += u"\" <a@b.fr>";
  const String encode = TEncodageEnteteMime::EncoderEntete(nom, true);
  VerifierMotsCourts(encode);
  EXPECT_EQ(DecoderEntete(encode), nom);
}
