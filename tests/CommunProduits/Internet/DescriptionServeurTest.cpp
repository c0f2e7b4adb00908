/*
 * Checks the XML description a server gives of itself, and the rules that decide whether an
 * application may work with the registered one. The first test compares the written text character
 * for character, then reads it back into a fresh object. The second feeds good and broken
 * documents to Deserialiser and looks at both its answer and the fields it leaves behind. The
 * compatibility test relies on a process-wide dictionary and a shared option, which its fixture
 * fills and puts back.
 */
#include "CommunProduits/Internet/DescriptionServeur.h"

#include <gtest/gtest.h>

#include "CommunProduits/Objets/Modele/SingletonDictionnaireExtensions.h"
#include "CommunProduits/Objets/Options/OptionsCommunProduits.h"

namespace {

using enum TypeGenreApplicationVesk;
using enum TypeCompatibiliteApplications;

// The span only points into ATexte, so the text must outlive the call that reads it.
std::span<const uint8_t> VueOctets(std::string_view ATexte) {
  return {reinterpret_cast<const uint8_t*>(ATexte.data()), ATexte.size()};
}

// What a relay answers.
TEnvoiHostServeurAncien Relais() {
  // FNomPlanning, FIdentServeurDonnees and FEstUneBaseClient are left alone, so the written form
  // also shows their initial values: an empty element, 0 and false.
  TEnvoiHostServeurAncien relais;
  relais.FGenreProduit = TypeProduitMorvane::PKW_QOV;
  relais.FGenreApplication = GAI_Vevezo;
  relais.FVersion = TypeVersion{2026, 2, 6};
  relais.FStrVersion = u"2026.2.6";
  relais.FPaysDeDistribution = TypePaysDistribution::FRANCE;
  relais.FVersionWindows = u"Linux";
  relais.FNomFichier = u"VevezoQov";
  relais.FHost = u"relais.lycee.fr";
  relais.FPortTCP = 49600;
  relais.FIdentifiantBase = u"";
  relais.FUrlsEspaces = {u"https://a/", u"https://b/"};
  return relais;
}

// A description whose elements are AElements.
std::string Document(const std::string& AElements, const std::string& ADoctype = "") {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + ADoctype + "<Root>" + AElements +
         "</Root>";
}
// PortTcp exceeds 16 bits and IdentServeurDonnees is the largest 32-bit unsigned value.
// NomPlanning is absent, which shows what a missing element gives.
const std::string kServeur =
    "<NomFichier>f</NomFichier><Host>h</Host><PortTcp>70000</PortTcp>"
    "<IdentServeurDonnees>4294967295</IdentServeurDonnees><IdentifiantBase/>";

TEST(DescriptionServeur, LaFormeDuRelaisEstEcriteDansLOrdreEtRelueEgale) {
  const std::string texte = Relais().EnXml();
  EXPECT_EQ(texte,
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Root><GenreProduit>PKW_QOV</GenreProduit>"
            "<GenreApplication>GAI_Vevezo</GenreApplication><GenreProcess>GP_Vevezo</GenreProcess>"
            "<NumeroVersion>2026</NumeroVersion><NumeroVersion>2</NumeroVersion>"
            "<NumeroVersion>6</NumeroVersion><StrVersion>2026.2.6</StrVersion>"
            "<PaysDistribution>FRANCE</PaysDistribution><VersionWindows>Linux</VersionWindows>"
            "<NomFichier>VevezoQov</NomFichier><Host>relais.lycee.fr</Host>"
            "<PortTcp>49600</PortTcp><IdentServeurDonnees>0</IdentServeurDonnees><NomPlanning/>"
            "<IdentifiantBase/><EstUneBaseClient>false</EstUneBaseClient>"
            "<UrlEspace>https://a/</UrlEspace><UrlEspace>https://b/</UrlEspace></Root>\n");
  TEnvoiHostServeurAncien relue;
  ASSERT_TRUE(relue.Deserialiser(VueOctets(texte)));
  const TEnvoiHostServeurAncien attendu = Relais();
  EXPECT_EQ(relue.FGenreProduit, attendu.FGenreProduit);
  EXPECT_EQ(relue.FGenreApplication, attendu.FGenreApplication);
  EXPECT_EQ(relue.FVersion, attendu.FVersion);
  EXPECT_EQ(relue.FHost, attendu.FHost);
  EXPECT_EQ(relue.FPortTCP, attendu.FPortTCP);
  EXPECT_EQ(relue.FNomPlanning, u"");
  EXPECT_EQ(relue.FUrlsEspaces, attendu.FUrlsEspaces);
  EXPECT_EQ(relue.FVersionDeserialisation, TypeVersionHostServeur::VHS_HostServeur4);
}

TEST(DescriptionServeur, Lecture) {
  // Genre and Version are compared even where Resultat is false, because a failed read can leave
  // fields filled. With the numbers 2026, x and 6, the unreadable one counts as 0 in its own place
  // and the call fails, yet GAI_Client stays. An unknown application name is no failure and gives
  // 255. Without GenreApplication, GenreProcess supplies the kind.
  const struct {
    std::string Texte;
    bool Resultat;
    TypeGenreApplicationVesk Genre;
    TypeVersion Version;
  } cas[] = {
      {"<?", false, GAI_Monoposte, {}},
      {"not xml at all", false, GAI_Monoposte, {}},
      {"<?xml version=\"1.0\"?><Root", false, GAI_Monoposte, {}},
      {Document("<GenreProduit>PKW_QOV</GenreProduit><GenreProcess>GP_Vevezo</GenreProcess>" +
                kServeur),
       true,
       GAI_Vevezo,
       {}},
      {Document("<GenreProduit>PKW_QOV</GenreProduit><GenreApplication>GAI_Client"
                "</GenreApplication><NumeroVersion>2026</NumeroVersion><NumeroVersion>x"
                "</NumeroVersion><NumeroVersion>6</NumeroVersion>" +
                kServeur),
       false,
       GAI_Client,
       {2026, 0, 6}},
      {Document("<GenreProduit>PKW_QOV</GenreProduit><GenreApplication>GAI_Nouveau"
                "</GenreApplication>" +
                kServeur),
       true,
       static_cast<TypeGenreApplicationVesk>(255),
       {}},
      // No kind at all, and a server part missing.
      {Document("<GenreProduit>PKW_QOV</GenreProduit>"), false, GAI_Monoposte, {}},
      // A DOCTYPE: no valid description has one.
      {Document("<GenreProduit>PKW_QOV</GenreProduit><GenreApplication>GAI_Vevezo"
                "</GenreApplication>" +
                    kServeur,
                "<!DOCTYPE Root [<!ENTITY a \"b\">]>"),
       false,
       GAI_Monoposte,
       {}},
  };
  for (const auto& c : cas) {
    TEnvoiHostServeurAncien description;
    EXPECT_EQ(description.Deserialiser(VueOctets(c.Texte)), c.Resultat) << c.Texte;
    EXPECT_EQ(description.FGenreApplication, c.Genre) << c.Texte;
    EXPECT_EQ(description.FVersion, c.Version) << c.Texte;
  }
  // The port 70000 does not make the read fail: it becomes 70000 - 65536 = 4464. TRUE in capitals
  // is accepted as a boolean.
  TEnvoiHostServeurAncien serveur;
  ASSERT_TRUE(serveur.Deserialiser(VueOctets(
      Document("<GenreProduit>PKW_QOV</GenreProduit><GenreProcess>GP_Vevezo</GenreProcess>" +
               kServeur + "<EstUneBaseClient>TRUE</EstUneBaseClient>"))));
  EXPECT_EQ(serveur.FPortTCP, 4464);  // kept to 16 bits
  EXPECT_EQ(serveur.FIdentServeurDonnees, 4294967295u);
  EXPECT_EQ(serveur.FNomPlanning, u"???");
  EXPECT_TRUE(serveur.FEstUneBaseClient);
  EXPECT_FALSE(
      serveur.Deserialiser(std::vector<uint8_t>(TEnvoiHostServeurAncien::kTailleMax + 1, '<')));
}

// Registers the application the rows are judged against. EvaluerCompatibiliteApplications takes no
// such reference as an argument, so the registration has to come before the call.
class CompatibiliteApplications : public ::testing::Test {
 protected:
  CompatibiliteApplications() {
    TSingletonDictionnaireExtensions::AjouterExtension(
        IInformationApplication::IID,
        CreerReference<IInformationApplication, TInformationApplication>(
            u"AdminVevezoQov", TypeProduitMorvane::PKW_QOV, GAI_AdminVevezo,
            TypeVersion{2026, 2, 6}, TypePlateforme::win64, TypePaysDistribution::FRANCE,
            kSourceEnvironnementAucune));
  }
  ~CompatibiliteApplications() override {
    // The dictionary and the options outlive the test, so a leftover entry or a ControlerPays
    // still false would reach later tests in the same process.
    TSingletonDictionnaireExtensions::SupprimerExtension(IInformationApplication::IID);
    OptionsCommunProduits().ControlerPays = true;
  }
};

TEST_F(CompatibiliteApplications, ChaqueRegle) {
  using enum TypeProduitMorvane;
  using enum TypePaysDistribution;
  // Raison names the check that failed: 1 product, 2 application kind, 3 country, 4 version, 0
  // none. GAI_ServiceWeb is in the list of kinds passed to the call and is still refused, so being
  // listed is not enough.
  const struct {
    TypeVersion Version;
    TypePaysDistribution Pays;
    TypeProduitMorvane Produit;
    TypeGenreApplicationVesk Genre;
    // How far the third number may run ahead of the registered 6 while the update stays optional.
    // With 3, 2026.2.9 is 9 - 6 = 3 ahead and passes, while 2026.2.10 is 4 ahead and becomes
    // mandatory.
    int32_t EcartSuperieur;
    bool ControlerPays;
    TypeCompatibiliteApplications Resultat;
    uint8_t Raison;
  } cas[] = {
      {{2026, 2, 6}, FRANCE, PKW_QOV, GAI_Vevezo, 0, true, CA_MiseAJourInutile, 0},
      {{2026, 2, 9}, FRANCE, PKW_QOV, GAI_Vevezo, 0, true, CA_MiseAJourObligatoire, 4},
      {{2026, 2, 9}, FRANCE, PKW_QOV, GAI_Vevezo, 3, true, CA_MiseAJourPossible, 0},
      {{2026, 2, 10}, FRANCE, PKW_QOV, GAI_Vevezo, 3, true, CA_MiseAJourObligatoire, 4},
      {{2026, 3, 0}, FRANCE, PKW_QOV, GAI_Vevezo, 0, true, CA_MiseAJourObligatoire, 4},
      {{2026, 2, 1}, FRANCE, PKW_QOV, GAI_Vevezo, 0, true, CA_VersionsIncompatibles, 4},
      {{2026, 2, 6, 1}, FRANCE, PKW_QOV, GAI_Vevezo, 0, true, CA_MiseAJourPossible, 0},
      {{2026, 256}, FRANCE, PKW_QOV, GAI_Vevezo, 0, true, CA_InstallationMillesimeObligatoire, 4},
      {{2027, 2, 6}, FRANCE, PKW_QOV, GAI_Vevezo, 0, true, CA_InstallationMillesimeObligatoire, 4},
      {{2026, 2, 6}, FRANCE, PKW_VORNET, GAI_Vevezo, 0, true, CA_ApplicationsIncompatibles, 1},
      {{2026, 2, 6},
       FRANCE,
       static_cast<TypeProduitMorvane>(255),
       GAI_Vevezo,
       0,
       true,
       CA_ApplicationsIncompatibles,
       1},
      {{2026, 2, 6}, FRANCE, PKW_QOV, GAI_ServiceWeb, 0, true, CA_ApplicationsIncompatibles, 2},
      {{2026, 2, 6},
       FRANCE,
       PKW_QOV,
       static_cast<TypeGenreApplicationVesk>(255),
       0,
       true,
       CA_ApplicationsIncompatibles,
       2},
      {{2026, 2, 6}, BELGIQUE, PKW_QOV, GAI_Vevezo, 0, true, CA_ApplicationsIncompatibles, 3},
      {{2026, 2, 6}, BELGIQUE, PKW_QOV, GAI_Vevezo, 0, false, CA_MiseAJourInutile, 0},
  };
  for (const auto& c : cas) {
    OptionsCommunProduits().ControlerPays = c.ControlerPays;
    // Starts at 0, so a row expecting 0 passes whether the call writes 0 or leaves the variable
    // alone.
    uint8_t raison = 0;
    EXPECT_EQ(
        EvaluerCompatibiliteApplications(c.Version, c.Pays, c.Produit, c.Genre, 3, c.EcartSuperieur,
                                         0, {PKW_QOV}, {GAI_Vevezo, GAI_ServiceWeb}, raison),
        c.Resultat)
        << EnUtf8(c.Version.EnChaine());
    EXPECT_EQ(raison, c.Raison) << EnUtf8(c.Version.EnChaine());
  }
}

}  // namespace
