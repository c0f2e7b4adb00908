// Two relays declaring themselves in the managed-server list at the same time, each in a process
// of its own (tests/Programmes/DeclarationRelais.cpp): the list's lock and atomic writes keep both
// records, and a reader never sees a half-written file.

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <set>
#include <string>

#include "CommunProduits/Application/PersistanceInfosServeursAdministres.h"
#include "CommunProduits/Execution/LigneDeCommande.h"
#include "CommunProduits/Plateforme/DocumentXml.h"
#include "CommunProduits/Plateforme/Executable.h"
#include "tests/Support/ProgrammeEnfantEssai.h"
#include "tests/Support/RacineTests.h"

namespace {

// The identifiers the list holds; nothing when the file does not exist yet. A file that does not
// parse fails the test.
std::set<std::string> IdentifiantsListes(const String& AFichier) {
  std::ifstream f(EnUtf8(AFichier), std::ios::binary);
  if (!f) return {};
  const std::string octets(std::istreambuf_iterator<char>(f), {});
  String erreur;
  const IDocumentXml document = TDocumentXml::Charger(
      {reinterpret_cast<const uint8_t*>(octets.data()), octets.size()}, &erreur);
  EXPECT_TRUE(document) << EnUtf8(erreur) << "\n" << octets;
  std::set<std::string> identifiants;
  if (document)
    for (const TNoeudXml& noeud :
         document->Racine().Selectionner(u"SERVEURS/SERVEUR/IDENTIFIANTSERVICEWINDOWS/text()"))
      identifiants.insert(EnUtf8(noeud.Valeur()));
  return identifiants;
}

}  // namespace

TEST(DeclarationsSimultanees, TwoRelaysDeclaringAtOnceAreBothListedAndTheFileAlwaysParses) {
  TLigneDeCommande::DefinirArguments({CheminExecutable()});
  const auto information =
      CreerReference<IInformationApplication, TInformationApplicationCommuneVesk>(
          TypeProduitMorvane::PKW_QOV, TypeGenreApplicationVesk::GAI_Vevezo,
          TypeVersion{2026, 2, 6}, TypePlateforme::win64, TypePaysDistribution::FRANCE);
  // A component of its own: the endpoint's tests keep theirs.
  const String fichier =
      TPersistanceInfosServeursAdministres(
          information, *CreerReference<IDossierSpecial, TDossierSpecial>(information),
          u"DECLARATIONS")
          .GetNomFichier();
  TProgrammeEnfantEssai a(KZ_DECLARATION_RELAIS, {"DECLARATIONS", "relais-a", "60"});
  TProgrammeEnfantEssai b(KZ_DECLARATION_RELAIS, {"DECLARATIONS", "relais-b", "60"});
  ASSERT_TRUE(a.Lance() && b.Lance());

  // Read while they write: a record once listed stays listed, whichever relay wrote last.
  std::set<std::string> vus;
  std::optional<int> finA, finB;
  const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while ((!finA || !finB) && std::chrono::steady_clock::now() < limite) {
    const std::set<std::string> listes = IdentifiantsListes(fichier);
    for (const std::string& vu : vus) EXPECT_TRUE(listes.contains(vu)) << vu << " lost";
    vus.insert(listes.begin(), listes.end());
    if (!finA) finA = a.AttendreFin(0);
    if (!finB) finB = b.AttendreFin(0);
  }
  EXPECT_EQ(finA, std::optional<int>(0)) << a.LireLigne(1000).value_or("");
  EXPECT_EQ(finB, std::optional<int>(0)) << b.LireLigne(1000).value_or("");
  EXPECT_EQ(IdentifiantsListes(fichier), (std::set<std::string>{"relais-a", "relais-b"}));
}
