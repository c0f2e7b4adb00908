/*
 * Checks which request the Windows service helpers pass on to the administration tool. The fixture
 * installs a callback as the tool's entry, and each request that reaches it is kept in FDemandes.
 * The tests call a helper, then compare the recorded parameters with the expected ones, or check
 * that a refused request left the list empty. The entry outlives a single test, so construction
 * and destruction of the fixture must stay paired.
 */
#include "console/coquille/ConfigAdminWindows.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "CommunProduits/Base/Exception.h"

namespace {

// The entry recorded while the test lives.
class ConfigAdminWindows : public ::testing::Test {
 protected:
  ConfigAdminWindows() {
    DefinirEntreeConfigAdminWindows([this](TControl*,
                                           const TypeParamConfigAdminWindows& AParametres,
                                           const IPtr<IConfigClientsHttp>& AConfiguration) {
      EXPECT_EQ(AConfiguration, nullptr);
      FDemandes.push_back(AParametres);
    });
  }
  // The callback captures this. Leaving it installed would let a later request write into a
  // destroyed FDemandes.
  ~ConfigAdminWindows() override { DefinirEntreeConfigAdminWindows(nullptr); }

  std::vector<TypeParamConfigAdminWindows> FDemandes;
};

TEST_F(ConfigAdminWindows, EachServiceEntryHandsTheToolItsActionOnTheNamedService) {
  struct TCas {
    std::function<void()> Entree;
    TypeGenreActionServiceWindows Action;
    // Silencieux and SansMessage mirror the second and third arguments of the call. The pairs
    // (false, true) and (true, false) would expose the two being swapped.
    bool Silencieux;
    bool SansMessage;
  } cas[] = {
      {[] { DemarrerServiceWindows(u"MajMorvaneService", false, true); }, GASW_Demarrage, false,
       true},
      {[] { ArreterServiceWindows(u"MajMorvaneService", true, false); }, GASW_Arret, true, false},
      {[] { SupprimerServiceWindows(u"MajMorvaneService", true, true); }, GASW_Suppression, true,
       true},
  };
  for (const TCas& c : cas) {
    // Emptied for each case, so that a size of 1 proves one request per call and FDemandes[0]
    // belongs to this case.
    FDemandes.clear();
    c.Entree();
    ASSERT_EQ(FDemandes.size(), 1u);
    TypeParamConfigAdminWindows attendu;
    attendu.ModeSilencieux = c.Silencieux;
    attendu.SansMessageReussite = c.SansMessage;
    attendu.Titre = u"Gestion des services Windows";
    attendu.ServiceWindows.Action = c.Action;
    attendu.ServiceWindows.Identifiant = u"MajMorvaneService";
    // These entries receive just the service name, so it serves as both identifier and title.
    attendu.ServiceWindows.Titre = u"MajMorvaneService";
    EXPECT_EQ(FDemandes[0], attendu) << EnUtf8(ParamConfigAdminWindowsEnTexte(FDemandes[0]));
  }
}

TEST_F(ConfigAdminWindows, ACreationWithoutExecutableIsRefusedBeforeTheTool) {
  TypeDonneesServiceNT donnees;
  donnees.Identifiant = u"VevezoQov20260Service";
  donnees.Description = u"Service du Vevezo QOV";
  donnees.Parametres = u" -Serveur \"C6\"";
  donnees.Dependances = {u"network-online"};
  const IPtr<IParametresServicesNT> service =
      CreerReference<IParametresServicesNT, TParametresServiceNTStd>(donnees, u"Vevezo QOV");
  for (const TypeGenreActionServiceWindows action : {GASW_Creation, GASW_CreationDemarrage}) {
    try {
      ExecuterActionServiceWindows(action, *service, u"Vevezo QOV", false, false);
      // Reached when the call returns normally, which would otherwise let the test pass without an
      // error.
      ADD_FAILURE() << "no error";
    } catch (const Exception& AErreur) {
      EXPECT_EQ(AErreur.Message(), u"Chemin de l'exécutable du service Windows non renseigné");
    }
  }
  EXPECT_TRUE(FDemandes.empty());
  // Any other action needs no executable; the description goes whole to the tool.
  ExecuterActionServiceWindows(GASW_Arret, *service, u"Vevezo QOV", false, false);
  ASSERT_EQ(FDemandes.size(), 1u);
  // A reference into the vector: another recorded request could reallocate it and leave this
  // dangling.
  const TypeParamGestionServiceWindows& action = FDemandes[0].ServiceWindows;
  EXPECT_EQ(action.NomApplication, u"Vevezo QOV");
  EXPECT_EQ(action.Titre, u"Vevezo QOV");
  EXPECT_EQ(action.Description, u"Service du Vevezo QOV");
  EXPECT_EQ(action.LigneDeCommande, u" -Serveur \"C6\"");
  EXPECT_EQ(action.Dependances, std::vector<String>{u"network-online"});
  EXPECT_EQ(action.CritereTitre, u"");
}

}  // namespace
