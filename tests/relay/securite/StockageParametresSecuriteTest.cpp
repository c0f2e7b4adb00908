/*
 * Checks how the security settings travel between the engine and the parameter file, in both
 * directions. Each read fills a new engine and level, so whatever a test finds there came from the
 * file or is a default. The cases cover a missing node, a full round trip, tolerant and strict
 * handling of bad values, and the replacement of the old node by version 2. The text splitter
 * DecodeTexte is tested on its own at the end.
 */
#include "relay/securite/StockageParametresSecurite.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "CommunProduits/Transports/ListesAdressesIp.h"
#include "tests/Support/FichierParametresEssai.h"
#include "tests/Support/RacineTests.h"
#include "tests/Support/Support.h"

namespace {

namespace fs = std::filesystem;

class StockageParametresSecurite : public TFichierParametresEssai {
 protected:
  StockageParametresSecurite()
      : TFichierParametresEssai(RacineTests() / "securite" / "VevezoQov.xcfg") {}
  // A fresh engine and level read from the file.
  struct TLecture {
    TBlackListageClientServeur Moteur{nullptr, {}, {}, nullptr, u""};
    // The level is handed to the storage by reference and starts at 3, so a missing or rejected
    // level in the file shows up as 3.
    int32_t Niveau = 3;
  };
  std::unique_ptr<TLecture> Lire() {
    // Returned by pointer, so the engine filled by the read is neither copied nor moved.
    auto lecture = std::make_unique<TLecture>();
    TStockageParametresSecurite(Persistance(), lecture->Moteur, lecture->Niveau).Lire();
    return lecture;
  }
  // Turns blocks into address/prefix text, which makes the way a range was split readable in a
  // failed comparison.
  static std::vector<std::string> Textes(const std::vector<TypeBlocIp>& ABlocs) {
    std::vector<std::string> textes;
    for (const TypeBlocIp& bloc : ABlocs)
      textes.push_back(EnUtf8(BlocIpEnTexte(bloc, fiCompresse)));
    return textes;
  }
};

using Textes_ = std::vector<std::string>;

}  // namespace

TEST_F(StockageParametresSecurite, WithoutNodeNothingIsReadNorWritten) {
  const auto lecture = Lire();
  EXPECT_EQ(lecture->Niveau, 3);
  EXPECT_TRUE(lecture->Moteur.Reglages().GererParInterdiction);
  // Reading must not create the file as a side effect.
  EXPECT_FALSE(fs::exists(FChemin));
}

TEST_F(StockageParametresSecurite, WrittenThenReadGivesTheSameSettings) {
  {
    // This engine lives in an inner scope and is gone before the read below, so the values found
    // later can come from the file alone.
    TBlackListageClientServeur moteur{nullptr, {}, {}, nullptr, u""};
    int32_t niveau = 4;
    TypeReglagesBlackListage& r = moteur.Reglages();
    r.FiltrageDesApplications = true;
    r.GererParInterdiction = false;
    r.ModePasDeBlacklistage = true;
    r.ModeBlackListageMachine = false;
    // The file carries this value in decimal: 0x108 is 256 + 8, hence the 264 expected in the
    // text.
    r.InterdictionApplication.FValeur = 0x108;
    TypeBlocsIpBlacklistage listes;
    // The range is held as blocks in memory but must be written back as one entry, with its first
    // and last address.
    listes[ParametreSecurite_AdresseControlee] =
        PlageEnBlocsIp({TexteEnAdresseIp(u"10.0.0.1"), TexteEnAdresseIp(u"10.0.0.9")});
    listes[ParametreSecurite_AdresseClientEchangeData] =
        PlageEnBlocsIp({TexteEnAdresseIp(u"fd00::"), TexteEnAdresseIp(u"fd00::ff")});
    moteur.SetBlocsIpBlacklistage(listes);
    TStockageParametresSecurite(Persistance(), moteur, niveau).Ecrire();
  }
  // Compared as raw text, which fixes the order of the elements as well as their names and values.
  const std::string contenu = Contenu();
  EXPECT_NE(
      contenu.find("<ParametresSecuriteClientServeur VERSION=\"2\"><NiveauSecurite>4"
                   "</NiveauSecurite><FiltrageDesApplications>true</FiltrageDesApplications>"
                   "<GererParInterdiction>false</GererParInterdiction>"
                   "<InterdictionApplication>264</InterdictionApplication>"
                   "<ModePasDeBlacklistage>true</ModePasDeBlacklistage>"
                   "<ActiverModeMachine>false</ActiverModeMachine><AdressesIPBlacklistage>"
                   "<IP genre=\"ParametreSecurite_AdresseControlee\" debut=\"10.0.0.1\" "
                   "fin=\"10.0.0.9\"/><IP genre=\"ParametreSecurite_AdresseClientEchangeData\" "
                   "debut=\"fd00::\" fin=\"fd00::ff\"/></AdressesIPBlacklistage>"),
      std::string::npos)
      << contenu;

  const auto lecture = Lire();
  const TypeReglagesBlackListage& r = lecture->Moteur.Reglages();
  EXPECT_EQ(lecture->Niveau, 4);
  EXPECT_TRUE(r.FiltrageDesApplications);
  EXPECT_FALSE(r.GererParInterdiction);
  EXPECT_TRUE(r.ModePasDeBlacklistage);
  EXPECT_FALSE(r.ModeBlackListageMachine);
  EXPECT_EQ(r.InterdictionApplication.FValeur, 0x108u);
  const TypeBlocsIpBlacklistage& listes = lecture->Moteur.GetBlocsIpBlacklistage();
  EXPECT_EQ(Textes(listes[ParametreSecurite_AdresseControlee]),
            (Textes_{"10.0.0.1/32", "10.0.0.2/31", "10.0.0.4/30", "10.0.0.8/31"}));
  // From fd00:: to fd00::ff there are 256 addresses, or 8 free bits out of 128, which makes a
  // single /120.
  EXPECT_EQ(Textes(listes[ParametreSecurite_AdresseClientEchangeData]), Textes_{"fd00::/120"});
}

TEST_F(StockageParametresSecurite, RangesAndLevelsOfAVersion2Node) {
  // Enfants is placed inside a version 2 node, and the other two members are what reading it must
  // give. Levels 0, 5 and x are ignored and leave 3, while 1 is accepted.
  const struct {
    std::string Enfants;
    int32_t Niveau;
    Textes_ Interdites;
  } cas[] = {
      {"<NiveauSecurite>0</NiveauSecurite>", 3, {}},
      {"<NiveauSecurite>5</NiveauSecurite>", 3, {}},
      {"<NiveauSecurite>x</NiveauSecurite>", 3, {}},
      {"<NiveauSecurite>1</NiveauSecurite>", 1, {}},
      {"<AdressesIPBlacklistage><IP genre=\"ParametreSecurite_AdresseInterdite\" "
       "adresse=\"10.0.0.1\"/></AdressesIPBlacklistage>",
       3,
       {"10.0.0.1/32"}},
      // Backwards, two families, no address: skipped.
      {"<AdressesIPBlacklistage>"
       "<IP genre=\"ParametreSecurite_AdresseInterdite\" debut=\"10.0.0.9\" fin=\"10.0.0.1\"/>"
       "<IP genre=\"ParametreSecurite_AdresseInterdite\" debut=\"10.0.0.1\" fin=\"::1\"/>"
       "<IP genre=\"ParametreSecurite_AdresseInterdite\" debut=\"x\"/>"
       "<IP genre=\"ParametreSecurite_AdresseInterdite\"/>"
       "<IP genre=\"ParametreSecurite_AdresseInterdite\" debut=\"10.0.0.6\" fin=\"10.0.0.7\"/>"
       "</AdressesIPBlacklistage>",
       3,
       {"10.0.0.6/31"}},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.Enfants);
    // Rewrites the file for each case, and Lire starts from a new engine, so no range or level
    // carries over from the case before.
    EcrireFichier("<ParametresSecuriteClientServeur VERSION=\"2\">" + c.Enfants +
                  "</ParametresSecuriteClientServeur>");
    const auto lecture = Lire();
    EXPECT_EQ(lecture->Niveau, c.Niveau);
    EXPECT_EQ(Textes(lecture->Moteur.GetBlocsIpBlacklistage()[ParametreSecurite_AdresseInterdite]),
              c.Interdites);
  }
  // An unknown genre raises an error even though its address is valid, whereas a malformed address
  // or range is skipped.
  EcrireFichier(
      "<ParametresSecuriteClientServeur VERSION=\"2\"><AdressesIPBlacklistage><IP genre=\"X\" "
      "debut=\"10.0.0.1\"/></AdressesIPBlacklistage></ParametresSecuriteClientServeur>");
  EXPECT_RAISES_MESSAGE(Lire(), Exception, u"Genre de paramètre de sécurité inconnu.");
}

TEST_F(StockageParametresSecurite, TheOldNodeIsReadThenReplacedByVersion2) {
  // The old node packs its settings into one text: entries end with a semicolon and their fields
  // are separated by colons. An entry with an address and one genre becomes a forbidden address,
  // and one without an address but with two genres becomes a ban between them. The spelling
  // AdresseInderdite is what the reader must recognise, so it has to stay as it is. The unknown
  // boolean Autre is passed over without an error.
  EcrireFichier(
      "<PARAMETRESSECURITECLIENTSERVEUR VERSION=\"1\"><TOUSPARAMETRES>version 1.0;"
      "IP:10.0.0.1::ParametreSecuriteClientServeur_AdresseInderdite:;"
      "IP:::ParametreSecuriteClientServeur_AdresseServeur:ParametreSecuriteClientServeur_"
      "AdresseClient;BOOLEAN:GererParInterdiction:1;BOOLEAN:Autre:0;NiveauSecurite:4;"
      "</TOUSPARAMETRES><MODEPASDEBLACKLISTAGE>1</MODEPASDEBLACKLISTAGE>"
      "</PARAMETRESSECURITECLIENTSERVEUR>");
  const auto lecture = Lire();
  EXPECT_EQ(lecture->Niveau, 4);
  EXPECT_TRUE(lecture->Moteur.Reglages().GererParInterdiction);
  EXPECT_TRUE(lecture->Moteur.Reglages().ModePasDeBlacklistage);
  // Comes from the entry with two genres, which names the server first and the client second.
  EXPECT_TRUE(lecture->Moteur.Reglages().InterdictionApplication.EstInterdit(
      ParametreSecurite_AdresseClient, ParametreSecurite_AdresseServeur));
  EXPECT_EQ(Textes(lecture->Moteur.GetBlocsIpBlacklistage()[ParametreSecurite_AdresseInterdite]),
            Textes_{"10.0.0.1/32"});
  // Fetched after the read, because reading the old node is what rewrites the file. The old node
  // must be gone and the version 2 node must already hold level 4.
  const std::string contenu = Contenu();
  EXPECT_EQ(contenu.find("PARAMETRESSECURITECLIENTSERVEUR"), std::string::npos) << contenu;
  EXPECT_NE(contenu.find("<ParametresSecuriteClientServeur VERSION=\"2\"><NiveauSecurite>4<"),
            std::string::npos)
      << contenu;

  // The level 7 raises no error of its own. The failure expected here comes from the unknown genre
  // in the entry after it.
  EcrireFichier(
      "<PARAMETRESSECURITECLIENTSERVEUR VERSION=\"1\"><TOUSPARAMETRES>version 1.0;"
      "NiveauSecurite:7;IP:10.0.0.1::Inconnu:;</TOUSPARAMETRES></PARAMETRESSECURITECLIENTSERVEUR>");
  EXPECT_RAISES_MESSAGE(Lire(), Exception, u"Genre de paramètre de sécurité inconnu.");
}

TEST(DecodeTexte, SplitsAtTheFirstSeparator) {
  // The text is changed by the call: the part before the separator is returned, and the text keeps
  // what follows it, so repeated calls walk through a list.
  String texte = u"a;b;c";
  EXPECT_EQ(DecodeTexte(texte, u";"), u"a");
  EXPECT_EQ(texte, u"b;c");
  // An empty separator returns the whole text and consumes nothing, so a loop that waited for the
  // text to become empty would never end.
  EXPECT_EQ(DecodeTexte(texte, u""), u"b;c");
  EXPECT_EQ(texte, u"b;c");
  texte = u"seul";
  // When the separator is absent, the whole text is returned and the variable is emptied, which
  // lets the last item of a list end the walk.
  EXPECT_EQ(DecodeTexte(texte, u";"), u"seul");
  EXPECT_EQ(texte, u"");
}
