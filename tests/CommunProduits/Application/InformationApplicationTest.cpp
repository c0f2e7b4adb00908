/*
 * Checks what an application knows about itself: code words and labels, the year its version
 * stands for, its display names, deployment environment, country of distribution and documentation
 * links. Most tests build an object with Information, which fixes the platform and the country and
 * leaves the rest to the caller. The command line, the environment variable, the key store, the
 * .distrib file and the extension dictionary are shared by the whole process or outlast one
 * object. The fixture and the tests therefore put back what later tests would otherwise read.
 */
#include "CommunProduits/Application/InformationApplication.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "CommunProduits/Execution/LigneDeCommande.h"
#include "CommunProduits/Objets/Fichiers/KzPath.h"
#include "CommunProduits/Objets/Modele/SingletonDictionnaireExtensions.h"
#include "CommunProduits/Plateforme/Executable.h"

namespace {

using G = TypeGenreApplicationVesk;
using P = TypeProduitMorvane;
using E = TypeEnvironnementDeploiement;

// The default source reads no environment setting, so the tests that do not care about it do not
// depend on the machine.
IPtr<IInformationApplication> Information(P AProduit, G AGenre, TypeVersion AVersion,
                                          uint8_t ASource = kSourceEnvironnementAucune,
                                          StringView ANom = u"QOV") {
  return CreerReference<IInformationApplication, TInformationApplication>(
      ANom, AProduit, AGenre, AVersion, TypePlateforme::win64, TypePaysDistribution::FRANCE,
      ASource);
}

// Each test gives its own command line; none keeps a switch for the next.
class InformationApplication : public ::testing::Test {
 protected:
  void SetUp() override { Arguments({}); }
  void TearDown() override {
    Arguments({});
    // Done here rather than in the test, so that the variable is removed even when an assertion
    // ends the test early.
    unsetenv("KZ_ENVIRONNEMENT");
  }
  static void Arguments(std::vector<String> AArguments) {
    // The executable's path goes first, as in a real command line, so that the switches start at
    // the second place.
    AArguments.insert(AArguments.begin(), CheminExecutable());
    TLigneDeCommande::DefinirArguments(std::move(AArguments));
  }
};

TEST_F(InformationApplication, CodeWordsAndLabelsOfEveryKind) {
  struct Cas {
    G Genre;
    const char16_t* Code;
    const char16_t* Libelle;
  };
  // Code words do not depend on the product, while labels are built around the name passed in.
  // GAI_Talvi and GAI_Indefini share the plain label "Application QOV" but keep different codes.
  const Cas cas[] = {
      {G::GAI_Monoposte, u"MONOPOSTE", u"QOV Monoposte"},
      {G::GAI_Client, u"CLIENT", u"Client QOV"},
      {G::GAI_ServeurDonnees, u"SERVEUR", u"Serveur QOV"},
      {G::GAI_Vevezo, u"VEVEZO", u"Vevezo QOV"},
      {G::GAI_ServeurHttp, u"POINTNET", u"QOV.net"},
      {G::GAI_Controleur, u"CONTROLEUR", u"Contrôleur QOV"},
      {G::GAI_ServiceWeb, u"SERVICEWEB", u"Service web QOV"},
      {G::GAI_AdminServeurDonnees, u"ADMINSERVEUR", u"Administration Serveur QOV"},
      {G::GAI_AdminVevezo, u"ADMINVEVEZO", u"Administration Vevezo QOV"},
      {G::GAI_AdminServeurHttp, u"ADMINSERVEURHTTP", u"Administration QOV.net"},
      {G::GAI_AdminControleur, u"ADMINCONTROLEUR", u"Administration Contrôleur QOV"},
      {G::GAI_AdminServiceWeb, u"ADMINSERVICEWEB", u"Administration Service web QOV"},
      {G::GAI_Talvi, u"TALVI", u"Application QOV"},
      {G::GAI_Indefini, u"INDEFINI", u"Application QOV"},
      {G::GAI_Surveillant, u"SURVEILLANT", u"Surveillant QOV"},
      {G::GAI_AdminClientEchangeData, u"ADMINCLIENTECHANGEDATA", u"Administration QOV.data"},
      {G::GAI_ClientEchangeData, u"CLIENTECHANGEDATA", u"QOV.data"},
  };
  for (const Cas& c : cas) {
    EXPECT_EQ(CodeGenreApplication(c.Genre), c.Code);
    EXPECT_EQ(LibelleGenreApplication(c.Genre, u"QOV"), c.Libelle);
  }
  EXPECT_EQ(CodeProduit(P::PKW_NONASSIGNE), u"");
  // A number without a code word gives an empty text, just as the unassigned product does.
  EXPECT_EQ(CodeProduit(static_cast<P>(18)), u"");
  EXPECT_EQ(CodeProduit(P::PKW_ZX), u"ZANTRIX");
  // Code and label need not resemble each other: this product's label starts with the name of
  // another one.
  EXPECT_EQ(LibelleProduit(P::PKW_ZX), u"VORNET Orlef");
  EXPECT_EQ(LibelleProduit(P::PKW_VORNET), u"VORNET");
}

TEST_F(InformationApplication, VintageRows) {
  struct Cas {
    uint32_t Numero;
    P Produit;
    uint32_t Annee;
  };
  // The same number can mean different years: 21 is 2011 for VORNET and BRIMEX. For QOV, 21 has no
  // year of its own and comes back unchanged, as do 29 and 2026.
  const Cas cas[] = {
      {11, P::PKW_QOV, 2005},    {16, P::PKW_QOV, 2010},    {20, P::PKW_QOV, 2011},
      {21, P::PKW_QOV, 21},      {22, P::PKW_QOV, 2012},    {24, P::PKW_QOV, 2013},
      {28, P::PKW_QOV, 2017},    {29, P::PKW_QOV, 29},      {2026, P::PKW_QOV, 2026},
      {12, P::PKW_VORNET, 2010}, {21, P::PKW_VORNET, 2011}, {23, P::PKW_VORNET, 2012},
      {21, P::PKW_BRIMEX, 2011}, {22, P::PKW_BRIMEX, 2012}, {25, P::PKW_BRIMEX, 2014},
      {4, P::PKW_ZX, 2006},      {16, P::PKW_ZX, 16},       {24, P::PKW_ZX, 24},
      {24, P::PKW_CSTEST, 24}};
  for (const Cas& c : cas)
    EXPECT_EQ(Millesime(c.Numero, c.Produit), c.Annee)
        << c.Numero << " " << EnUtf8(CodeProduit(c.Produit));
}

TEST_F(InformationApplication, RelayDisplayNamesAndFields) {
  IPtr<IInformationApplication> relais = Information(P::PKW_QOV, G::GAI_Vevezo, {2026, 2, 6});
  // The first argument sets how much of the version is shown, the second what surrounds it. With 0
  // and 0 only "QOV" is left; with 17 the name goes but its separating space stays, and the word
  // size is added.
  EXPECT_EQ(relais->NomEtVersion(1, 2), u"Vevezo QOV 2026");
  EXPECT_EQ(relais->NomEtVersion(2, 2), u"Vevezo QOV 2026.2.6");
  EXPECT_EQ(relais->NomEtVersion(2, 17), u" 2026.2.6 (64bit)");
  EXPECT_EQ(relais->NomEtVersion(0, 0), u"QOV");
  // Only the first number is turned into a year, 11 becoming 2005; the 3 and the 1 follow as they
  // are.
  EXPECT_EQ(relais->NomEtVersionDe({11, 3, 1}, 3, 0), u"QOV 2005.3.1");
  EXPECT_EQ(relais->NomProduitEtVersion({22, 1}, 1, 2, P::PKW_BRIMEX, G::GAI_Client),
            u"Client QOV 2012")
      << "a BRIMEX version 22 shows as QOV";
  // The year follows the product shown: 20 is 2011 in the QOV rows.
  EXPECT_EQ(relais->NomProduitEtVersion({20, 1}, 1, 0, P::PKW_BRIMEX, G::GAI_Client), u"QOV 2011")
      << "other BRIMEX versions show as the own product";
  EXPECT_EQ(relais->NomProduitEtVersion({3, 1, 2}, 2, 2, P::PKW_CSTEST, G::GAI_Client),
            u"Client CSTEST - 3.1")
      << "a version below the year 2000 shows its first N numbers";
  EXPECT_EQ(relais->NomProduitEtVersion({2026}, 1, 2, P::PKW_QOV, G::GAI_Client),
            u"Client QOV 2026");
  EXPECT_EQ(relais->GetMillesime(), u"2026");
  EXPECT_EQ(relais->GetLibelleProduitMillesime(), u"QOV 2026");
  EXPECT_EQ(relais->GetLibelleApplication(), u"Vevezo QOV");
  EXPECT_EQ(relais->GetCodeGenreApplication(), u"VEVEZO");
  // The last argument is added to the year: 11 stands for 2005, and one more gives 2006.
  EXPECT_EQ(relais->MillesimeProduit(P::PKW_QOV, 11, 1), 2006u);

  // With an undefined kind and no version, the labels fall back on the application's own name, and
  // the year is empty. The kind's code is empty too, although CodeGenreApplication gives
  // "INDEFINI" for the same kind.
  IPtr<IInformationApplication> indefini =
      Information(P::PKW_QOV, G::GAI_Indefini, {}, kSourceEnvironnementAucune, u"Outil");
  EXPECT_EQ(indefini->GetCodeGenreApplication(), u"");
  EXPECT_EQ(indefini->GetLibelleProduit(), u"Outil");
  EXPECT_EQ(indefini->GetLibelleApplication(), u"Outil");
  EXPECT_EQ(indefini->GetMillesime(), u"");
  EXPECT_EQ(indefini->GetLibelleProduitMillesime(), u"Outil");
}

TEST_F(InformationApplication, EnvironmentSwitchWinsOverTheVariable) {
  // Stays set for the whole test, so the later checks show what wins over it.
  setenv("KZ_ENVIRONNEMENT", "development", 1);
  EXPECT_EQ(Information(P::PKW_QOV, G::GAI_Vevezo, {1}, kSourceEnvironnementVariable)
                ->GetEnvironnementDeploiement(),
            E::ED_Developpement);
  EXPECT_EQ(Information(P::PKW_QOV, G::GAI_Vevezo, {1}, kSourceEnvironnementAucune)
                ->GetEnvironnementDeploiement(),
            E::ED_Production)
      << "source 0 reads nothing";
  // The switch wins over the variable, and its value is read whatever its case.
  Arguments({u"-env", u"StAgInG"});
  EXPECT_EQ(Information(P::PKW_QOV, G::GAI_Vevezo, {1}, kSourceEnvironnementVariable)
                ->GetEnvironnementDeploiement(),
            E::ED_PreProduction);
  // An unknown word after the switch gives production; it does not fall back on the variable,
  // which still says development.
  Arguments({u"-env", u"recette"});
  EXPECT_EQ(Information(P::PKW_QOV, G::GAI_Vevezo, {1}, kSourceEnvironnementVariable)
                ->GetEnvironnementDeploiement(),
            E::ED_Production);
}

TEST_F(InformationApplication, EnvironmentInTheKeyStoreIsWrittenAndReadBack) {
  IPtr<IInformationApplication> information =
      Information(P::PKW_QOV, G::GAI_AdminVevezo, {1}, kSourceEnvironnementRegistre);
  // With nothing stored, the environment is production.
  EXPECT_EQ(information->GetEnvironnementDeploiement(), E::ED_Production);
  EXPECT_TRUE(information->GetAvecEnvironnementDeploiement());
  information->SetEnvironnementDeploiement(E::ED_Developpement);
  // Read through a new object, so the value must come from the store and not from a field of the
  // one that wrote it.
  EXPECT_EQ(Information(P::PKW_QOV, G::GAI_AdminVevezo, {1}, kSourceEnvironnementRegistre)
                ->GetEnvironnementDeploiement(),
            E::ED_Developpement);
  // The store outlives these objects, so production is written back for whatever reads this key
  // next.
  information->SetEnvironnementDeploiement(E::ED_Production);
}

TEST_F(InformationApplication, DistribTexts) {
  struct Cas {
    const char16_t* Texte;
    bool Lu;
    TypePaysDistribution Pays;
  };
  // Leading blanks, line ends and case do not matter. A second country line makes the whole text
  // invalid, even though its first line is good, and so do spaces around the equals sign.
  const Cas cas[] = {
      {u"  paysdistribution=belgique\n", true, TypePaysDistribution::BELGIQUE},
      {u"\tPAYSDISTRIBUTION=usa\r\n", true, TypePaysDistribution::USA},
      {u"PAYSDISTRIBUTION=FRANCE\r\nPAYSDISTRIBUTION=ITALIE\r\n", false, {}},
      {u"PAYSDISTRIBUTION = FRANCE", false, {}},
      {u"", false, {}},
  };
  for (const Cas& c : cas) {
    TypePaysDistribution pays{};
    EXPECT_EQ(TryLirePaysDistribution(c.Texte, pays), c.Lu) << EnUtf8(c.Texte);
    // The country is compared only after a successful read; on failure the test expects nothing of
    // it.
    if (c.Lu) {
      EXPECT_EQ(pays, c.Pays);
    }
  }
}

TEST_F(InformationApplication, DistribFileBesideTheExecutableOrTheFlag) {
  const std::string chemin = EnUtf8(GetDossierBin(true)) + "tests_application.distrib";
  // The text starts with a UTF-8 byte order mark, which the reader has to skip. The temporary
  // stream closes at the end of the statement, so the file is complete before the next line reads
  // it.
  std::ofstream(chemin) << "\xEF\xBB\xBF  paysdistribution=belgique\n";
  IPtr<IInformationApplication> console = CreerInformationApplicationConsole();
  EXPECT_EQ(console->GetPaysDistribution(), TypePaysDistribution::BELGIQUE);
  EXPECT_FALSE(console->GetInstallationIncorrecte());
  EXPECT_EQ(console->GetNomApplication(), u"QOV");
  EXPECT_EQ(console->GetVersionApplication().Numeros, VersionExecutable().Numeros);

  // Two countries make the file invalid: France is taken instead and the installation is reported
  // as incorrect. The missing file further down must give the same result.
  std::ofstream(chemin) << "PAYSDISTRIBUTION=ITALIE\nPAYSDISTRIBUTION=SUISSE\n";
  console = CreerInformationApplicationConsole();
  EXPECT_EQ(console->GetPaysDistribution(), TypePaysDistribution::FRANCE);
  EXPECT_TRUE(console->GetInstallationIncorrecte());

  std::remove(chemin.c_str());
  // The file is read when the object is created, so each change of the file needs a new one.
  console = CreerInformationApplicationConsole();
  EXPECT_EQ(console->GetPaysDistribution(), TypePaysDistribution::FRANCE);
  EXPECT_TRUE(console->GetInstallationIncorrecte());
}

TEST_F(InformationApplication, SameApplicationComparesTheFirstNumbers) {
  auto info = [](TypeVersion AVersion) {
    return CreerReference<IInformationApplication, TInformationApplicationCommuneVesk>(
        P::PKW_QOV, G::GAI_Vevezo, AVersion, TypePlateforme::win64, TypePaysDistribution::FRANCE);
  };
  // The third numbers differ, 6 against none, but only the first two are compared.
  EXPECT_TRUE(EstMemeApplication(*info({2026, 2, 6}), *info({2026, 2}), 2));
  EXPECT_FALSE(EstMemeApplication(*info({2026, 2}), *info({2026, 3}), 2));
  EXPECT_TRUE(EstMemeApplication(*info({2026}), *info({2026, 0}), 2)) << "a missing number is 0";
  // Product, kind, version and country agree here; the name alone makes the difference.
  EXPECT_FALSE(EstMemeApplication(
      *info({2026, 2}),
      *Information(P::PKW_QOV, G::GAI_Vevezo, {2026, 2}, kSourceEnvironnementAucune, u"Autre"), 2))
      << "names differ";
}

TEST_F(InformationApplication, DocumentationLinks) {
  IPtr<IInformationApplication> relais = Information(P::PKW_QOV, G::GAI_Vevezo, {2026, 2, 6});
  // The version is filled up to four numbers, 2026.2.6 becoming 2026.2.6.0, and an empty last
  // argument leaves the flag out of the link.
  EXPECT_EQ(ConstruireLienDocumentation(*relais, u"accueil", u"fr", u""),
            u"https://documentation.morvane.invalid/redirect.php?produit=qov&page=accueil"
            u"&version=2026.2.6.0&distrib=FR&lg=fr");
  EXPECT_EQ(LienRenforcerSecurite(*relais, u"en", u"x"),
            u"https://documentation.morvane.invalid/redirect.php?produit=qov"
            u"&page=comment-renforcer-securite&version=2026.2.6.0&distrib=FR&lg=en&flag=x"
            u"&type=LienDocProduit");
  // The opposite cases: five numbers are cut to four, and a product the documentation has no word
  // for becomes "inconnu".
  IPtr<IInformationApplication> autre = Information(P::PKW_CSTEST, G::GAI_Client, {1, 2, 3, 4, 5});
  EXPECT_EQ(ConstruireLienDocumentation(*autre, u"p", u"fr", u""),
            u"https://documentation.morvane.invalid/redirect.php?produit=inconnu&page=p"
            u"&version=1.2.3.4&distrib=FR&lg=fr");
}

TEST_F(InformationApplication, RegisteredInformationIsFoundOrNil) {
  IPtr<IInformationApplication> trouvee;
  EXPECT_FALSE(TryGetInformationApplication(trouvee));
  // True asks for a null result when nothing is registered; the call with false at the end of the
  // test raises instead.
  EXPECT_FALSE(GetInformationApplication(true));
  IPtr<IInformationApplication> relais = Information(P::PKW_QOV, G::GAI_Vevezo, {2026});
  TSingletonDictionnaireExtensions::AjouterExtension(IInformationApplication::IID, relais);
  EXPECT_TRUE(TryGetInformationApplication(trouvee));
  EXPECT_EQ(trouvee.get(), relais.get());
  // The dictionary is shared by the whole process, so the entry must go before other tests look
  // for one.
  TSingletonDictionnaireExtensions::SupprimerExtension(IInformationApplication::IID);
  EXPECT_THROW(GetInformationApplication(false), Exception);
}

}  // namespace
