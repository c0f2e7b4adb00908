// A live relay whose user base holds no super administrator: from the console on its own machine,
// over the local socket, the automatic login administers the relay (security settings, operations
// journal, remote administration); over TCP nobody is logged in without an account.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "CommunProduits/ServicesServeur/Administration/InterfaceServiceASAdministrationDistance.h"
#include "CommunProduits/ServicesServeur/Administration/InterfaceServiceFournisseurJournalEvenements.h"
#include "CommunProduits/ServicesServeur/Administration/InterfaceServiceSecuriteServeurTCP.h"
#include "CommunProduits/Transports/ListesAdressesIp.h"
#include "console/application/GestionCreationSessionUtilisateur.h"
#include "tests/Support/PortsLibres.h"
#include "tests/console/application/RelaisLogueEssai.h"

// Named: the file shares a unity batch with the program's other tests.
namespace AdministrationAnonymeRelaisEssai {

const TOptionsRelaisAdministre kRelaisSansAdministrateur{.AdministrationTcp = true,
                                                         .BaseVide = true};

class AdministrationAnonymeRelais : public RelaisLogueEssai {
 protected:
  ~AdministrationAnonymeRelais() override {
    if (FCreationSession) {
      // Counted by the invoker it subscribed to, which must let it go first.
      FServeur->GetInvocateurEvenementsLogin()->Retirer(
          IPtr<IInterface>(FCreationSession->CommeInterface()));
      Detruire(FCreationSession);
    }
  }

  // The entity on that transport, its settings managers and the keeper of its session attached.
  bool Connecter(IPtr<IFabriqueConnecteursServicesCommunication> AFabrique) {
    Creer(std::move(AFabrique));
    AttacherGestionsParametresRelais(*FServeur);
    FCreationSession = ::Creer<TGestionCreationSessionUtilisateur>(*FServeur);
    return AttendreQue([&] { return FServeur->GetInterlocuteurServeur() != nullptr; });
  }
  // The message of what AAppel raised, empty when it passed.
  static std::string Refus(const std::function<void()>& AAppel) {
    try {
      AAppel();
    } catch (const Exception& e) {
      return EnUtf8(e.Message());
    }
    return {};
  }
  int32_t NiveauSecurite() {
    int32_t niveau = 0;
    bool filtrage = false;
    bool parInterdiction = false;
    TypeParametreInterdictionApplication masque;
    TypeBlocsIpBlacklistage blocs;
    bool consistant = false;
    FServeur->GetService<IServiceSecuriteServeurTCP>()->GetParametres(
        niveau, filtrage, parInterdiction, masque, blocs, consistant);
    return niveau;
  }

  TGestionCreationSessionUtilisateur* FCreationSession = nullptr;  // owned
};

TEST_F(AdministrationAnonymeRelais, OnTheLocalSocketTheAutomaticLoginAdministersTheRelay) {
  TRelaisAdministreEssai relais("administration-anonyme-locale", kRelaisSansAdministrateur);
  ASSERT_EQ(relais.Erreur(), "");
  ASSERT_TRUE(Connecter(FabriqueLocale(relais.SocketAdministration())));
  ASSERT_TRUE(FServeur->Authentifier());
  EXPECT_FALSE(FServeur->EstVerrouille());
  EXPECT_EQ(Compter("dialogue"), 0u);

  const auto securite = FServeur->GetService<IServiceSecuriteServeurTCP>();
  const int32_t niveau = NiveauSecurite() == 2 ? 3 : 2;
  EXPECT_EQ(Refus([&] { securite->SetNiveauSecurite(niveau); }), "");
  EXPECT_EQ(NiveauSecurite(), niveau);

  String journal;
  EXPECT_EQ(Refus([&] {
              journal =
                  FServeur->GetService<IServiceFournisseurJournalEvenements>()->GetJournal({}, 0);
            }),
            "");
  EXPECT_NE(journal.find(u"Lancement du relais"), String::npos);

  const auto administration = FServeur->GetService<IServiceASAdministrationDistance>();
  const uint16_t port = PortsLibresEssai(1)[0];
  EXPECT_EQ(Refus([&] { administration->SetParametresAdministration(true, port); }), "");
  TypeBlocIp bloc;
  ASSERT_TRUE(EssayerTexteEnBlocIp(u"127.0.0.0/8", bloc));
  EXPECT_EQ(Refus([&] { administration->AffecterBlocsIpAutorisees({bloc}); }), "");
  TypeParametresAdministrationDistance parametres;
  TypeBlocsIp autorises;
  String message;
  administration->GetParametresAdministration(parametres, autorises, message);
  EXPECT_TRUE(parametres.Activer);
  EXPECT_EQ(parametres.PortTCP, port);
  EXPECT_EQ(autorises.size(), 1u);
}

TEST_F(AdministrationAnonymeRelais, OverTcpNobodyIsLoggedInWithoutAnAccount) {
  TRelaisAdministreEssai relais("administration-anonyme-tcp", kRelaisSansAdministrateur);
  ASSERT_EQ(relais.Erreur(), "");
  ASSERT_TRUE(Connecter(FabriqueTcp(relais.AdresseAdministration())));
  TBytes donnees;
  EXPECT_TRUE(FServeur->GetService<IServiceASAuthentification>()
                  ->AuthentificationNecessaire(false, donnees)
                  .empty());
  EXPECT_TRUE(donnees.empty());

  const std::string interdit = "L'accès est interdit aux utilisateurs non authentifiés.";
  EXPECT_EQ(
      Refus([&] { FServeur->GetService<IServiceSecuriteServeurTCP>()->SetNiveauSecurite(1); }),
      interdit);
  EXPECT_EQ(Refus([&] {
              FServeur->GetService<IServiceASAdministrationDistance>()->SetParametresAdministration(
                  true, relais.GetPortAdministration());
            }),
            interdit);
  EXPECT_EQ(Refus([&] {
              FServeur->GetService<IServiceFournisseurJournalEvenements>()->GetJournal({}, 0);
            }),
            interdit);
}

}  // namespace AdministrationAnonymeRelaisEssai
