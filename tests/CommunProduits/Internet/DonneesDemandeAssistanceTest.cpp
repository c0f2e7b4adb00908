/*
 * Checks the data behind a support request: the functions offered per product and country, the
 * contact details, the service addresses and the path proposed for the last opened database. The
 * first tests build application information for a product and country and compare what is derived
 * from it. The path tests work on real folders under the test root and register a list of recent
 * databases in a shared dictionary. Each of them starts from an emptied Documents folder.
 */
#include "CommunProduits/Internet/DonneesDemandeAssistance.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <vector>

#include "CommunProduits/Objets/Modele/SingletonDictionnaireExtensions.h"
#include "tests/Support/RacineTests.h"

namespace {

namespace fs = std::filesystem;
using P = TypePaysDistribution;
using TProduit = TypeProduitMorvane;

constexpr P kPays[] = {P::FRANCE,    P::ITALIE,     P::BELGIQUE, P::SUISSE, P::PAYSBAS,
                       P::ALLEMAGNE, P::ANGLETERRE, P::MAROC,    P::CANADA, P::USA};

IPtr<IInformationApplication> Information(TProduit AProduit, P APays) {
  return CreerReference<IInformationApplication, TInformationApplicationCommuneVesk>(
      AProduit, TypeGenreApplicationVesk::GAI_AdminVevezo, false, APays, uint8_t{0});
}

std::vector<int32_t> Codes(TProduit AProduit, P APays) {
  std::vector<int32_t> codes;
  // The temporary information lives until the function has returned, so the raw pointer stays
  // valid during the call.
  for (const auto& f : ConstruireFonctionsDemandesTRQ(Information(AProduit, APays).get()))
    codes.push_back(f.CodeTRQ);
  return codes;
}

TEST(DonneesDemandeAssistance, FonctionsParProduitEtPays) {
  // France has the full list, and the other countries tested drop entries without changing the
  // order: Switzerland lacks 34, the USA 29, 34, 267 and 992, Canada 29, 33, 34 and 267. The codes
  // are not sorted, as 267 stands between 991 and 992.
  const std::vector<int32_t> qovFrance{29, 30, 31, 32, 33, 34, 991, 267, 992, 993, 913};
  EXPECT_EQ(Codes(TProduit::PKW_QOV, P::FRANCE), qovFrance);
  EXPECT_EQ(Codes(TProduit::PKW_QOV, P::USA),
            (std::vector<int32_t>{30, 31, 32, 33, 991, 993, 913}));
  EXPECT_EQ(Codes(TProduit::PKW_QOV, P::CANADA),
            (std::vector<int32_t>{30, 31, 32, 991, 992, 993, 913}));
  EXPECT_EQ(Codes(TProduit::PKW_QOV, P::SUISSE),
            (std::vector<int32_t>{29, 30, 31, 32, 33, 991, 267, 992, 993, 913}));
  // For these products the number of functions does not depend on the country, and PKW_ZX has
  // none.
  for (P pays : kPays) {
    EXPECT_EQ(Codes(TProduit::PKW_VORNET, pays).size(), 18u);
    EXPECT_EQ(Codes(TProduit::PKW_VORNETPRIM, pays).size(), 9u);
    EXPECT_TRUE(Codes(TProduit::PKW_ZX, pays).empty());
  }
  EXPECT_TRUE(ConstruireFonctionsDemandesTRQ(nullptr).empty());
  const auto fonctions =
      ConstruireFonctionsDemandesTRQ(Information(TProduit::PKW_VORNETPRIM, P::ITALIE).get());
  EXPECT_EQ(fonctions[3].Libelle, u"Évaluations");
  EXPECT_EQ(fonctions.back().CodeTRQ, 1081);
  EXPECT_EQ(fonctions.back().Libelle, u"Autre");
}

TEST(DonneesDemandeAssistance, ContactsParPays) {
  for (P pays : kPays) {
    SCOPED_TRACE(static_cast<int>(pays));
    const TypeInfosMorvane infos = ConstruireInfosMorvane(Information(TProduit::PKW_QOV, pays).get());
    // These three countries have no support address, and the last but one test expects no service
    // address for them either.
    const bool distributeur = pays == P::BELGIQUE || pays == P::PAYSBAS || pays == P::CANADA;
    EXPECT_EQ(infos.UrlAssistance.empty(), distributeur);
    if (!distributeur) {
      EXPECT_TRUE(infos.UrlAssistance.ends_with(u".invalid/assistance/v1/"));
    }
    EXPECT_EQ(infos.UrlServiceWebRGPD, UrlServiceWebRGPDParPays(pays));
    EXPECT_FALSE(infos.Nom.empty());
    EXPECT_FALSE(infos.Adresse2.empty());
    EXPECT_EQ(infos.Adresse1.empty(), pays == P::FRANCE || pays == P::USA);
    EXPECT_TRUE(infos.Telephone.empty() && infos.Fax.empty());
    EXPECT_TRUE(infos.SiteWEBML.ends_with(pays == P::ITALIE ? u"/ML" : u"/fr/mentions-legales.php"));
    // AdresseMailSAV is indexed by the numeric value of the product, so the positions of its
    // non-empty entries tell which products have a support mailbox.
    std::set<size_t> produits;
    for (size_t i = 0; i < infos.AdresseMailSAV.size(); ++i)
      if (!infos.AdresseMailSAV[i].empty()) {
        produits.insert(i);
        EXPECT_TRUE(infos.AdresseMailSAV[i].ends_with(u".invalid"));
      }
    // Together with the next check, the single mailbox for Canada has to be the one for PKW_QOV.
    const size_t attendus = pays == P::FRANCE ? 9 : pays == P::CANADA ? 1 : 7;
    EXPECT_EQ(produits.size(), attendus);
    EXPECT_TRUE(produits.contains(static_cast<size_t>(TProduit::PKW_QOV)));
    EXPECT_EQ(produits.contains(static_cast<size_t>(TProduit::PKW_VORNETPRIM)),
              pays == P::FRANCE);
  }
  EXPECT_TRUE(ConstruireInfosMorvane(nullptr).Nom.empty());
}

TEST(DonneesDemandeAssistance, ServiceApresVenteEtLienDeMiseAJour) {
  EXPECT_EQ(UrlServiceWebRGPDParPays(P::FRANCE),
            u"https://sav.morvane.invalid/FR/InterventionSAVClient.asmx");
  // Morocco shares the French service address.
  EXPECT_EQ(UrlServiceWebRGPDParPays(P::MAROC), UrlServiceWebRGPDParPays(P::FRANCE));
  EXPECT_EQ(UrlServiceWebRGPDParPays(P::ITALIE),
            u"https://sav.morvane.invalid/IT/InterventionSAVClient.asmx");
  for (P pays : {P::BELGIQUE, P::PAYSBAS, P::CANADA})
    EXPECT_TRUE(UrlServiceWebRGPDParPays(pays).empty());
  const auto information = Information(TProduit::PKW_QOV, P::FRANCE);
  EXPECT_EQ(LienTelechargementMiseAJour(*information, u"ServiceAssistance"),
            ConstruireLienDocumentation(*information, u"TelechMAJ", u"fr", u"ServiceAssistance"));
}

class TDernieresBasesEssai final
    : public TImplemente<TObjetInterfacable, IGestionDernieresBasesOuvertes> {
 public:
  explicit TDernieresBasesEssai(std::vector<String> ABases)
      : TImplemente(true), FBases(std::move(ABases)) {}
  int32_t NombreBases() override { return static_cast<int32_t>(FBases.size()); }
  // An index outside the list throws instead of reading past the end; a negative one becomes a
  // huge size_t and throws too.
  String CheminBase(int32_t AIndex) override { return FBases.at(static_cast<size_t>(AIndex)); }

 private:
  std::vector<String> FBases;
};

class CheminDerniereBaseOuverte : public testing::Test {
 protected:
  CheminDerniereBaseOuverte() {
    // Clears what an earlier test or run left, since the results depend on which files and folders
    // exist.
    fs::remove_all(FDocuments);
    fs::create_directories(FDocuments / "Bases");
  }
  ~CheminDerniereBaseOuverte() override {
    TSingletonDictionnaireExtensions::SupprimerExtension(IGestionDernieresBasesOuvertes::IID);
  }
  static void Enregistrer(std::vector<String> ABases) {
    // A test may call this several times, so the previous list is removed before the new one is
    // added. The removal also runs when nothing is registered yet.
    TSingletonDictionnaireExtensions::SupprimerExtension(IGestionDernieresBasesOuvertes::IID);
    TSingletonDictionnaireExtensions::AjouterExtension(
        IGestionDernieresBasesOuvertes::IID,
        CreerReference<IGestionDernieresBasesOuvertes, TDernieresBasesEssai>(std::move(ABases)));
  }
  // Both answers: without and with AViderSiIncertain.
  static std::pair<String, String> Chemins(StringView ASousDossier) {
    // The leading :: is needed because the fixture bears the same name as the function under test.
    return {::CheminDerniereBaseOuverte(u".qov", ASousDossier, false),
            ::CheminDerniereBaseOuverte(u".qov", ASousDossier, true)};
  }
  String Documents() const { return DepuisUtf8(FDocuments.string()); }

  // Initialised before the constructor body runs, which already uses it to prepare the folders.
  const fs::path FDocuments = RacineTests() / "home/Documents";
};

TEST_F(CheminDerniereBaseOuverte, SansDernieresBases) {
  // An existing folder gives a search pattern inside it and a missing one the bare pattern. With
  // AViderSiIncertain both become empty. An empty list behaves like no list.
  EXPECT_EQ(Chemins(u"Bases/"), std::make_pair(Documents() + u"/Bases/*.qov", String()));
  EXPECT_EQ(Chemins(u"Absent/"), std::make_pair(String(u"*.qov"), String()));
  Enregistrer({});
  EXPECT_EQ(Chemins(u"Bases/").first, Documents() + u"/Bases/*.qov");
}

TEST_F(CheminDerniereBaseOuverte, DerniereBaseOuverte) {
  const String disparue = Documents() + u"/Bases/Lycee.QOV";
  Enregistrer({disparue, u"/ailleurs/autre.qov"});
  // The extension matches in another case: it stays, though the file is gone.
  EXPECT_EQ(Chemins(u""), std::make_pair(disparue, disparue));
  // Wrong extension and no such file: only its folder is kept, with the pattern. Once the file
  // exists, its path is returned as it stands despite the extension.
  const String autre = Documents() + u"/Bases/notes.txt";
  Enregistrer({autre});
  EXPECT_EQ(Chemins(u""), std::make_pair(Documents() + u"/Bases/*.qov", String()));
  // The temporary stream closes at the end of the statement, so the file is on disk before the
  // next call.
  std::ofstream(EnUtf8(autre)) << "x";
  EXPECT_EQ(Chemins(u""), std::make_pair(autre, autre));
  // The extension matches but the folder is missing, so the path is not kept, unlike the vanished
  // file in an existing folder above.
  Enregistrer({u"/dossier/absent/Lycee.qov"});
  EXPECT_EQ(Chemins(u""), std::make_pair(String(u"*.qov"), String()));
}

}  // namespace
