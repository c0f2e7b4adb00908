#include "console/application/ActionUtilisateursConnectesAS.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "relay/utilisateurs/InterfacesServeurPrincipal.h"
#include "tests/Support/RacineTests.h"
#include "tests/console/application/RelaisLogueEssai.h"

// Named: the file shares a unity batch with the program's other tests.
namespace ActionUtilisateursConnectesEssai {

// Counts its refreshes.
class TObservateurEssai final : public TImplemente<TObjetInterfacable, IActualisable> {
 public:
  TObservateurEssai() : TImplemente(true) {}
  void Actualiser() override { ++Actualisations; }
  int32_t Actualisations = 0;
};

// An entity that reaches nothing.
class TEntiteSansInterlocuteur final
    : public TImplemente<TObjetInterfacable, IEntiteAvecInterlocuteur> {
 public:
  TEntiteSansInterlocuteur() : TImplemente(true) {}
  bool GetInterlocuteur(int32_t AMasqueRoles, IPtr<IInterlocuteur>& AInterlocuteur) override {
    Masques.push_back(AMasqueRoles);
    AInterlocuteur = nullptr;
    return false;
  }
  std::vector<int32_t> Masques;
};

class ActionUtilisateursConnectes : public RelaisLogueEssai {
 protected:
  static void SetUpTestSuite() {
    RelaisLogueEssai::SetUpTestSuite();
    // The stand-in offers every peer its replication services too, whose descriptions name the
    // relay's serialisers: the console learns them all when it loads the stand-in's services.
    EnregistrerInterfacesServeurPrincipal();
  }
};

// What the stand-in of the relay of that context was asked, one call a line.
std::string JournalServeurPrincipal(const std::string& AContexte) {
  std::ifstream fichier(RacineTests() / AContexte / "appels.txt", std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(fichier), {});
}

TEST(ActionUtilisateursConnectesSansServeurPrincipal, NothingIsDoneAndTheObserverNotRefreshed) {
  const auto entite = CreerReference<TEntiteSansInterlocuteur>();
  const auto observateur = CreerReference<TObservateurEssai>();
  const auto action = CreerReference<TActionUtilisateursConnectesAS>(*entite);
  action->SetObservateur(observateur);
  action->DeconnecterSession(NouveauGuid(), MDA_DeconnexionParAdministrateur);
  action->DemanderInfosClientsSelectionnes({{NouveauGuid(), u"PC"}});
  EXPECT_EQ(entite->Masques, (std::vector<int32_t>{2, 2}));
  EXPECT_EQ(observateur->Actualisations, 0);
  EXPECT_EQ(action->GetIdSessionConsole(), TGUID());
}

TEST_F(ActionUtilisateursConnectes, TheMainServerBehindTheRelayIsAskedAndTheObserverRefreshed) {
  TRelaisAdministreEssai relais("utilisateurs-connectes");
  ASSERT_TRUE(ConnecterEtLoguer(relais));
  // The main server's interlocutor comes up behind the relay's.
  IPtr<IInterlocuteur> serveurPrincipal;
  ASSERT_TRUE(AttendreQue([&] {
    return FServeur->GetInterlocuteur(kRoleServeurPrincipal, serveurPrincipal);
  }));
  const auto observateur = CreerReference<TObservateurEssai>();
  const auto action = CreerReference<TActionUtilisateursConnectesAS>(*FServeur);
  const TGUID session = NouveauGuid();

  // Without observer, the disconnection still goes.
  action->DeconnecterSession(session, MDA_DeconnexionParAdministrateur);
  action->SetObservateur(observateur);
  action->DeconnecterSession(session, MDA_DeconnexionParAdministrateurAvantRedemarrage);
  action->DemanderInfosClientsSelectionnes({{session, u"PC-LEA"}});
  EXPECT_EQ(observateur->Actualisations, 1);
  action->SetObservateur(nullptr);
  action->DeconnecterSession(session, MDA_DeconnexionParAdministrateur);
  EXPECT_EQ(observateur->Actualisations, 1);

  const std::string texte = session.TexteUtf8();
  TTroisProcessusEssai& processus = relais.Processus();
  EXPECT_EQ(processus.AppelsServeur("DeconnecterClientConnecte"), 3u);
  EXPECT_EQ(processus.AppelsServeur("DemanderInfosClients"), 1u);
  const std::string journal = JournalServeurPrincipal("utilisateurs-connectes");
  EXPECT_NE(journal.find("DeconnecterClientConnecte " + texte + " 1\n"), std::string::npos) << journal;
  EXPECT_NE(journal.find("DeconnecterClientConnecte " + texte + " 6\n"), std::string::npos) << journal;
  EXPECT_NE(journal.find("DemanderInfosClients " + texte + " PC-LEA\n"), std::string::npos) << journal;
}

}  // namespace ActionUtilisateursConnectesEssai
