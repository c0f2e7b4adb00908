/*
 * Checks the JSON description of an application and its workstation, and the reading of such a
 * description from a peer. The workstation facts come from replaceable functions, so fixed values,
 * empty ones and exceptions can be supplied without touching the machine. Writing goes on when a
 * source fails and records the failure under a key of its own. Reading replaces what it cannot
 * interpret by defaults and returns the command-line options through a separate output.
 */
#include "CommunProduits/Application/UtilitaireInfoProtection.h"

#include <gtest/gtest.h>

#include <string>

#include "CommunProduits/Execution/LigneDeCommande.h"
#include "CommunProduits/Plateforme/Executable.h"

namespace {

TSourcesInfoPoste Sources() {
  // The functions are matched to the fields by position. Several return a String, so swapping two
  // of them would still compile and put a value under the wrong key.
  return {
      [] { return String(u"poste1.lycee.fr"); },
      [] { return 3u; },
      [] { return String(u"cpe"); },
      [] { return String(u"/opt/vevezoqov/bin/AdminVevezoQov"); },
      [] { return String(u"/opt/vevezoqov/bin/AdminVevezoQov -SAV"); },
      [] { return 4242u; },
      [] { return String(u"52540012AB34"); },
      [] { return String(u"192.168.1.10, fe80::1"); },
      [] { return String(u"Version=6.1.0;ServicePack=Debian GNU/Linux 12 (bookworm);Type=Linux"); },
  };
}

IPtr<IInformationApplication> Console() {
  return CreerReference<IInformationApplication, TInformationApplicationCommuneVesk>(
      TypeProduitMorvane::PKW_QOV, TypeGenreApplicationVesk::GAI_AdminVevezo,
      TypeVersion{2026, 2, 6}, TypePlateforme::win64, TypePaysDistribution::FRANCE);
}

std::string Texte(const IPtr<IRefJsonObject>& AObjet) { return AObjet->GetObjetJson().dump(); }

TEST(UtilitaireInfoProtection, TheStandardObjectInItsKeyOrderWithBothDigests) {
  // The comparison is on the whole dumped text, so the order of the keys counts as well as their
  // values. The session number is written as a string, whereas ProcessID is a JSON number.
  EXPECT_EQ(
      Texte(TUtilitaireInfoProtection::ConstruireInfoStd(*Console(), Sources())),
      "{\"IDProduit\":\"QOV\",\"Produit\":\"PKW_QOV\",\"Module\":\"GAI_AdminVevezo\","
      "\"Version\":\"2026.2.6\",\"Plateforme\":\"win64\",\"Pays\":\"FRANCE\","
      "\"Poste\":\"poste1.lycee.fr\",\"IdSessionWindows\":\"3\",\"UtilisateurWindows\":\"cpe\","
      "\"Executable\":\"/opt/vevezoqov/bin/AdminVevezoQov\","
      "\"LigneDeCommande\":\"/opt/vevezoqov/bin/AdminVevezoQov -SAV\",\"ProcessID\":4242,"
      "\"PremiereAdresseMac\":\"52540012AB34\",\"AdressesIPLocales\":\"192.168.1.10, "
      "fe80::1\",\"IDBlacklistage\":\"3dbdacb96b4f29e9d5dbbb05603f1ff6\","
      "\"IDAffaibli\":\"1773c7e8101eec72d066eb4a555f8f17\","
      "\"InformationsOS\":\"Version=6.1.0;ServicePack=Debian GNU/Linux 12 "
      "(bookworm);Type=Linux\"}");
}

TEST(UtilitaireInfoProtection, WithoutAdapterTheDigestsAreEqualAndFailuresBecomeExceptionKeys) {
  TSourcesInfoPoste sources = Sources();
  // The network adapter address is what separates the two digests: when it is empty they are
  // equal, and PremiereAdresseMac is not written.
  sources.AdresseMac = [] { return String(); };
  // A source that throws gives a key made of "Exception_", the usual key and the exception class,
  // with the message as its value. The fields after it are still written.
  sources.NomPoste = []() -> String { throw EOSError(u"Impossible d'accéder au nom"); };
  sources.IdSession = []() -> uint32_t { throw Exception(u"Erreur interne"); };
  sources.AdressesIP = []() -> String { throw EOSError(u"getifaddrs"); };
  IPtr<IRefJsonObject> objet = NouveauRefJsonObject();
  TUtilitaireInfoProtection::EcrireInfoBlacklistage(*objet, sources);
  EXPECT_EQ(Texte(objet),
            "{\"Exception_Poste_EOSError\":\"Impossible d'accéder au nom\","
            "\"Exception_IdSessionWindows_Exception\":\"Erreur interne\","
            "\"UtilisateurWindows\":\"cpe\",\"Executable\":\"/opt/vevezoqov/bin/AdminVevezoQov\","
            "\"LigneDeCommande\":\"/opt/vevezoqov/bin/AdminVevezoQov -SAV\",\"ProcessID\":4242,"
            "\"Exception_AdressesIPLocales_EOSError\":\"getifaddrs\","
            "\"IDBlacklistage\":\"4be6cd8b9fcc112a85b26bfd9556e544\","
            "\"IDAffaibli\":\"4be6cd8b9fcc112a85b26bfd9556e544\"}");

  sources = Sources();
  sources.NomPoste = [] { return String(); };
  sources.Utilisateur = [] { return String(); };
  objet = NouveauRefJsonObject();
  TUtilitaireInfoProtection::EcrireInfoBlacklistage(*objet, sources);
  // An empty host or user name leaves its key out, unlike a failure, which leaves an exception
  // key.
  EXPECT_FALSE(objet->GetObjetJson().contains("Poste"));
  EXPECT_FALSE(objet->GetObjetJson().contains("UtilisateurWindows"));
  EXPECT_EQ(objet->GetObjetJson()["IDAffaibli"], "7d010443693eec253a121e2aa2ba177c")
      << "the empty host and user still count: MD5 of \"||\"";
}

TEST(UtilitaireInfoProtection, TheCommandLineQuotesArgumentsWithBlanksOrQuotes) {
  // "Mes Plannings" is quoted for its blank and a"b for its quote, while -SAV stays bare. The
  // result stops before "--", so "x y" does not appear.
  TLigneDeCommande::DefinirArguments(
      {u"/opt/vevezoqov/bin/VevezoQov", u"-SAV", u"Mes Plannings", u"a\"b", u"--", u"x y"});
  EXPECT_EQ(LigneDeCommandeProcessus(),
            u"/opt/vevezoqov/bin/VevezoQov -SAV \"Mes Plannings\" \"a\"b\"");
  // The arguments are shared by the process, so they are put back for the tests that follow.
  TLigneDeCommande::DefinirArguments({CheminExecutable()});
}

TEST(UtilitaireInfoProtection, APeersApplicationReadsBackAndHostileValuesGiveDefaults) {
  // Starts with every bit set, so the check below proves that LireInfoApp overwrites the value
  // instead of adding bits to it.
  uint8_t options = 0xFF;
  IPtr<IInformationApplication> lue = TUtilitaireInfoProtection::LireInfoApp(
      TUtilitaireInfoProtection::ConstruireInfoStd(*Console(), Sources()), options);
  EXPECT_EQ(options, kOptionInfoAppSAV);
  EXPECT_EQ(lue->GetNomApplication(), u"QOV");
  EXPECT_EQ(lue->GetProduit(), TypeProduitMorvane::PKW_QOV);
  EXPECT_EQ(lue->GetGenreApplication(), TypeGenreApplicationVesk::GAI_AdminVevezo);
  EXPECT_EQ(lue->GetVersionApplication(), (TypeVersion{2026, 2, 6}));
  EXPECT_EQ(lue->GetPlateforme(), TypePlateforme::win64);
  EXPECT_EQ(lue->GetPaysDistribution(), TypePaysDistribution::FRANCE);

  // The expected options and version vary by case, while the other results must be the defaults.
  // Option names are matched with their case: "/maj -SAV" gives 3 but "-sav /MAJ" gives 0. A
  // trailing blank or another case also makes a module or platform name unknown. Values of the
  // wrong JSON type and an array in place of the object are accepted without an error. A four-part
  // version is read, but one with a ten-digit part gives the empty version.
  const struct {
    const char* Json;
    uint8_t Options;
    TypeVersion Version;
  } cas[] = {
      {"{\"Version\":\"2026.2.6.0\",\"LigneDeCommande\":\"x /maj -SAV\"}", 3, {2026, 2, 6, 0}},
      {"{\"Produit\":\"PKW_INCONNU\",\"Module\":\"GAI_Vevezo \",\"Plateforme\":\"WIN64\","
       "\"Pays\":\"LUNE\",\"LigneDeCommande\":\"-sav /MAJ\"}",
       0,
       {}},
      {"{\"Produit\":2,\"Module\":[\"GAI_Vevezo\"],\"Plateforme\":null,\"Pays\":{},"
       "\"IDProduit\":7,\"Version\":2026,\"LigneDeCommande\":false}",
       0,
       {}},
      {"{\"Version\":\"1.1234567890\"}", 0, {}},
      {"{\"Version\":\"999999999.999999999.4294967295\"}", 0, {}},
      {"[\"Module\",\"GAI_Vevezo\"]", 0, {}},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.Json);
    TJson json = TJson::parse(c.Json);
    lue = TUtilitaireInfoProtection::LireInfoApp(NouveauRefJsonObject(json), options);
    EXPECT_EQ(options, c.Options);
    EXPECT_EQ(lue->GetNomApplication(), u"");
    EXPECT_EQ(lue->GetProduit(), TypeProduitMorvane::PKW_NONASSIGNE);
    EXPECT_EQ(lue->GetGenreApplication(), TypeGenreApplicationVesk::GAI_Indefini);
    EXPECT_EQ(lue->GetVersionApplication(), c.Version);
    EXPECT_EQ(lue->GetPlateforme(), TypePlateforme::win32);
    EXPECT_EQ(lue->GetPaysDistribution(), TypePaysDistribution::FRANCE);
  }
  // A null object is valid input and gives the same kind of defaults, with the options back at 0.
  lue = TUtilitaireInfoProtection::LireInfoApp(nullptr, options);
  EXPECT_EQ(options, 0);
  EXPECT_EQ(lue->GetGenreApplication(), TypeGenreApplicationVesk::GAI_Indefini);
}

}  // namespace
