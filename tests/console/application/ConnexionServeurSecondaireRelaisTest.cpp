// A relay that never reached its main server, connected to the stand-in from the console: the
// relay's link followed to its state, the relay's user base ready once it is linked, and the
// console's session completed by a silent login once the base comes up behind the relay.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "CommunProduits/Objets/Modele/SingletonDictionnaireExtensions.h"
#include "CommunProduits/Securite/Droits/ServiceASAuthentification.h"
#include "CommunProduits/Serialisation/Descriptions/RegistreServicesInvocables.h"
#include "CommunProduits/ServicesServeur/Administration/InterfaceNotifieurCSAdministrationApplicatifServeur.h"
#include "CommunProduits/ServicesServeur/Administration/InterfaceServiceASGestionUtilisateurs.h"
#include "CommunProduits/ServicesServeur/Administration/InterfaceServiceAdministrationApplicatifServeur.h"
#include "console/application/GestionASConnexionServeurSecondaire.h"
#include "console/application/GestionCreationSessionUtilisateur.h"
#include "console/application/ServiceReconnexionServeurAdministre.h"
#include "tests/Support/Affichage/Console/SaisieLoginMotDePasseEssai.h"
#include "tests/Support/MessagesSimplesEssai.h"
#include "tests/console/application/RelaisAdministreEssai.h"
#include "tests/console/application/RelaisLogueEssai.h"

namespace {

const std::string kMessageIncorrect = "message Identifiant ou mot de passe incorrect";
const std::string kMessageBloque =
    "message Vous n'êtes temporairement plus autorisé à vous authentifier, veuillez réessayer "
    "plus tard.";

// A login dialog's answer: the stand-in's administrator, or cancelled.
enum class TReponse { Admin, Annuler };

class ConnexionServeurSecondaireRelais : private TServicesApplicationRepris,
                                         public ServeurAdministreSignaleEssai {
 protected:
  static void SetUpTestSuite() {
    ServeurAdministreSignaleEssai::SetUpTestSuite();
    TRegistreServicesInvocables::Enregistrer<IServiceASConnexionServeurSecondaire>();
    TRegistreServicesInvocables::Enregistrer<IServiceASConnexionServeurSecondaireAsync>();
  }
  ConnexionServeurSecondaireRelais() {
    TSingletonDictionnaireExtensions::AjouterExtension(
        IPileGestionMessageSimple::IID,
        CreerReference<IPileGestionMessageSimple, TPileGestionMessageSimple>(
            IPtr<IGestionMessageSimple>(CreerReference<TMessagesEssai>(FJournal, 0))));
    Screen()->OnActiveFormChange =
        TNotifyEvent(this, &ConnexionServeurSecondaireRelais::SurChangementFicheActive);
  }
  ~ConnexionServeurSecondaireRelais() override {
    Screen()->OnActiveFormChange = {};
    // A step still posted runs now, while the fixture is whole.
    for (int tour = 0; tour < 10 && !EtapesFinies(); ++tour) Application()->ProcessMessages();
    if (FCreationSession) {
      // Counted by the invoker it subscribed to, which must let it go first.
      FServeur->GetInvocateurEvenementsLogin()->Retirer(
          IPtr<IInterface>(FCreationSession->CommeInterface()));
      Detruire(FCreationSession);
    }
    TSingletonDictionnaireExtensions::SupprimerExtension(IPileGestionMessageSimple::IID);
  }

  // The entity on the relay's local socket (or its TCP port), its secondary-server link and its
  // session keeper.
  TGestionASConnexionServeurSecondaire& Connecter(TRelaisAdministreEssai& ARelais,
                                                  bool ATcp = false) {
    Creer(ATcp ? FabriqueTcp(ARelais.AdresseAdministration())
               : FabriqueLocale(ARelais.SocketAdministration()));
    TGestionASConnexionServeurSecondaire& connexion =
        TGestionASConnexionServeurSecondaire::Attacher(*FServeur);
    FCreationSession = ::Creer<TGestionCreationSessionUtilisateur>(*FServeur);
    EXPECT_TRUE(AttendreQue([&] { return FServeur->GetInterlocuteurServeur() != nullptr; }));
    return connexion;
  }
  // Never linked, the relay has no users to come: the local console comes in without a dialog,
  // then asks the relay to link with the main server's administrator.
  TGestionASConnexionServeurSecondaire& ConnecterPuisLier(TRelaisAdministreEssai& ARelais) {
    TGestionASConnexionServeurSecondaire& connexion = Connecter(ARelais);
    connexion.Actualiser();
    Repondre({});
    EXPECT_TRUE(FServeur->Authentifier());
    EXPECT_EQ(Chronologie(), std::vector<std::string>{"login"});
    Repondre({TReponse::Admin});
    connexion.ConnecterOuDeconnecter();
    return connexion;
  }
  // True once the relay's link, read again and again, is in AEtat.
  bool AttendreEtat(TGestionASConnexionServeurSecondaire& AConnexion, uint8_t AEtat) {
    return AttendreQue([&] {
      AConnexion.Actualiser();
      return AConnexion.EtatConnexion() == AEtat;
    });
  }
  // True once the relay is linked to the stand-in: connected once logged in, its automatic
  // reconnection armed by then (state 2).
  bool AttendreLie(TGestionASConnexionServeurSecondaire& AConnexion) {
    return AttendreQue([&] {
      AConnexion.Actualiser();
      return AConnexion.GetInfosEtat().Connecte && AConnexion.EtatConnexion() != 1;
    });
  }
  // The login dialogs that come next answered in order ("dialogue"), one beyond them cancelled
  // ("dialogue en trop"). FTemoin: the journal's lines from then on.
  void Repondre(std::vector<TReponse> AReponses) {
    FReponses = std::move(AReponses);
    FTemoin = FJournal.size();
  }
  // The journal's lines since FTemoin that tell a login: dialogs, messages, login events.
  std::vector<std::string> Chronologie() const {
    std::vector<std::string> lignes;
    for (size_t i = FTemoin; i < FJournal.size(); ++i) {
      const std::string& ligne = FJournal[i];
      if (ligne.starts_with("dialogue") || ligne.starts_with("message ") || ligne == "login")
        lignes.push_back(ligne);
    }
    return lignes;
  }
  TGUID SessionCourante() { return FServeur->GetSessions()->GetIdSessionCourante(); }
  // The relay's users read from its base server, which may come a moment after the server.
  bool AttendreUtilisateurs() {
    return AttendreQue(
        [&] {
          return FServeur->GetService<IServiceASAuthentification>()->BaseUtilisateursPrete() ==
                 EBUP_Prete;
        },
        15000);
  }

  TGestionCreationSessionUtilisateur* FCreationSession = nullptr;  // owned
  size_t FTemoin = 0;

 private:
  void SurChangementFicheActive(TObject*) {
    if (FReponseEnAttente || !BoiteSaisieLoginOuverte()) return;
    FReponseEnAttente = true;
    Plus([this] {
      FReponseEnAttente = false;
      if (!BoiteSaisieLoginOuverte()) return;
      if (FReponses.empty()) {
        FJournal.push_back("dialogue en trop");
        RepondreSaisieLogin({}, {}, false);
        return;
      }
      const TReponse reponse = FReponses.front();
      FReponses.erase(FReponses.begin());
      FJournal.push_back("dialogue");
      RepondreSaisieLogin(
          QString::fromStdU16String(TRelaisAdministreEssai::kLoginAdministrateur),
          QString::fromStdU16String(TRelaisAdministreEssai::kMotDePasseAdministrateur),
          reponse == TReponse::Admin);
    });
  }

  std::vector<TReponse> FReponses;
  bool FReponseEnAttente = false;
};

// The relay has no user base to log in to, and over TCP no anonymous administration: each answer
// is refused, three use the attempts, and the machine then blacklisted is refused at each answer
// without using one, until the user cancels: a dialog answered for ever would keep the loop going
// until the blacklisting ends.
TEST_F(ConnexionServeurSecondaireRelais, WithoutUserBaseTheLoginEndsAtTheThirdRefusal) {
  TRelaisAdministreEssai relais("serveur-secondaire-sans-base",
                                {.AdministrationTcp = true, .AdresseServeurSansCompte = true});
  ASSERT_EQ(relais.Erreur(), "");
  TGestionASConnexionServeurSecondaire& connexion = Connecter(relais, true);
  connexion.Actualiser();
  ASSERT_FALSE(connexion.GetInfosEtat().BaseChargee);

  Repondre({TReponse::Admin, TReponse::Admin, TReponse::Admin});
  EXPECT_FALSE(FServeur->Authentifier());
  EXPECT_EQ(Chronologie(),
            (std::vector<std::string>{"dialogue", kMessageIncorrect, "dialogue", kMessageIncorrect,
                                      "dialogue", kMessageIncorrect}));
  Repondre({TReponse::Admin, TReponse::Admin, TReponse::Annuler});
  EXPECT_FALSE(FServeur->Authentifier());
  EXPECT_EQ(Chronologie(), (std::vector<std::string>{"dialogue", kMessageBloque, "dialogue",
                                                     kMessageBloque, "dialogue"}));
  EXPECT_TRUE(FServeur->EstVerrouille());
}

TEST_F(ConnexionServeurSecondaireRelais,
       ConnectedWithTheStandInsAdministratorItsUserBaseGetsReady) {
  TRelaisAdministreEssai relais("serveur-secondaire", {.AdresseServeurSansCompte = true});
  ASSERT_EQ(relais.Erreur(), "");
  TGestionASConnexionServeurSecondaire& connexion = Connecter(relais);

  connexion.Actualiser();
  EXPECT_EQ(connexion.EtatConnexion(), 1);
  EXPECT_FALSE(connexion.GetInfosEtat().BaseChargee);
  EXPECT_EQ(connexion.GetAdresseIp(), u"127.0.0.1");
  EXPECT_EQ(connexion.GetPortTcp(), relais.Processus().PortServeur);

  {
    SCOPED_TRACE("a first local connection: only the main server's login is asked");
    Repondre({TReponse::Admin});
    connexion.ConnecterOuDeconnecter();
    EXPECT_EQ(Chronologie(), std::vector<std::string>{"dialogue"});
    ASSERT_TRUE(AttendreLie(connexion)) << int(connexion.EtatConnexion());
    EXPECT_TRUE(connexion.GetInfosEtat().Actif);
    // The relay's user base is ready; the console, still locked, completes no session.
    ASSERT_TRUE(AttendreQue([&] { return Compter("base prête") == 1; }));
    EXPECT_TRUE(FServeur->EstVerrouille());
    EXPECT_EQ(SessionCourante(), TGUID());
  }
  {
    SCOPED_TRACE("logged in on the relay's base, then the relay disconnected");
    ASSERT_TRUE(AttendreUtilisateurs());
    Repondre({TReponse::Admin});
    const bool authentifie = FServeur->Authentifier();
    EXPECT_EQ(Chronologie(), (std::vector<std::string>{"dialogue", "login"}));
    ASSERT_TRUE(authentifie);
    Repondre({});
    connexion.ConnecterOuDeconnecter();
    ASSERT_TRUE(AttendreEtat(connexion, 1)) << int(connexion.EtatConnexion());
    EXPECT_EQ(Chronologie(), std::vector<std::string>{}) << "unlocked: nothing asked";
  }
  const TGUID premiere = SessionCourante();
  EXPECT_NE(premiere, TGUID());
  {
    SCOPED_TRACE("connected again: the base's return completes the session silently");
    Repondre({TReponse::Admin});
    connexion.ConnecterOuDeconnecter();
    ASSERT_TRUE(AttendreLie(connexion)) << int(connexion.EtatConnexion());
    ASSERT_TRUE(AttendreQue([&] { return Compter("base prête") == 2; }));
    ASSERT_TRUE(AttendreQue([&] { return SessionCourante() != premiere; }));
    EXPECT_NE(SessionCourante(), TGUID());
    EXPECT_EQ(Chronologie(), (std::vector<std::string>{"dialogue", "login"}))
        << "the main server's login alone is asked";
    EXPECT_FALSE(FServeur->EstVerrouille());
  }
  {
    SCOPED_TRACE("disconnected");
    Repondre({});
    connexion.ConnecterOuDeconnecter();
    ASSERT_TRUE(AttendreEtat(connexion, 1)) << int(connexion.EtatConnexion());
    EXPECT_EQ(Chronologie(), std::vector<std::string>{});
  }
}

// The relay let in anonymously, linked from the console, stopped and started again: it logs in to
// the stand-in with the account it stored and its base holds the stand-in's administrator again,
// so a login is asked.
// Only the services the entity registers itself are known, as in the program: one left unknown
// comes as an opaque proxy, and a relay without a login service would open without a dialog.
TEST_F(ConnexionServeurSecondaireRelais, RestartedAndLinkedAgainTheRelayAsksTheLogin) {
  for (const TGUID& guid :
       {IServiceASAuthentification::IID, IServiceASAuthentificationAsync::IID,
        IServiceASGestionUtilisateurs::IID, IServiceAdministrationApplicatifServeur::IID,
        INotifieurCSAdministrationApplicatifServeur::IID})
    TRegistreServicesInvocables::Retirer(guid);
  TRelaisAdministreEssai relais("serveur-secondaire-relance", {.AdresseServeurSansCompte = true});
  ASSERT_EQ(relais.Erreur(), "");
  TGestionASConnexionServeurSecondaire& connexion = ConnecterPuisLier(relais);
  ASSERT_TRUE(AttendreLie(connexion)) << int(connexion.EtatConnexion());
  ASSERT_TRUE(AttendreUtilisateurs());
  // The service login the relay stores once linked, with which it logs in again at its start.
  ASSERT_TRUE(AttendreQue(
      [&] { return relais.Processus().AppelsServeur("MemoriserInfosLoginService") > 0; }));

  const size_t logins = relais.Processus().AppelsServeur("SignalerNouvellePasserelleLogin");
  ASSERT_EQ(relais.Processus().ArreterRelais(), std::optional<int>(0));
  ASSERT_TRUE(AttendreQue([&] { return FServeur->GetInterlocuteurServeur() == nullptr; }));
  EXPECT_TRUE(FServeur->EstVerrouille());
  ASSERT_TRUE(relais.Processus().RelancerRelais());
  ASSERT_TRUE(AttendreQue([&] {
    return relais.Processus().AppelsServeur("SignalerNouvellePasserelleLogin") > logins;
  }));
  // The console's clock stands still: each turn of its reconnection is given.
  ASSERT_TRUE(AttendreQue([&] {
    Avancer(TServiceReconnexionServeurAdministre::kIntervalle);
    return FServeur->GetInterlocuteurServeur() != nullptr;
  }));
  ASSERT_TRUE(AttendreUtilisateurs());

  Repondre({TReponse::Admin});
  EXPECT_TRUE(FServeur->Authentifier());
  EXPECT_EQ(Chronologie(), (std::vector<std::string>{"dialogue", "login"}));
  EXPECT_FALSE(FServeur->EstVerrouille());
}

// Seen linked from the console and stopped at once, the relay keeps its link across the restart:
// it is reported linked only once it has logged in and stored its own service login, the account
// typed at the console staying in its memory alone.
TEST_F(ConnexionServeurSecondaireRelais, ARelayStoppedOnceSeenLinkedLinksAgainAtItsRestart) {
  TRelaisAdministreEssai relais("serveur-secondaire-arret-lie", {.AdresseServeurSansCompte = true});
  ASSERT_EQ(relais.Erreur(), "");
  TGestionASConnexionServeurSecondaire& connexion = ConnecterPuisLier(relais);
  // What the banner shows as "Vevezo en service".
  ASSERT_TRUE(AttendreQue([&] {
    connexion.Actualiser();
    return connexion.GetInfosEtat().Actif && connexion.GetInfosEtat().Connecte;
  }));
  ASSERT_EQ(relais.Processus().ArreterRelais(), std::optional<int>(0));

  TypeVersion version;
  const auto parametres =
      ParametresLienRelaisEssai(FichierParametresRelais("serveur-secondaire-arret-lie", version),
                                version, "serveur-secondaire-arret-lie", u"relais.essai");
  EXPECT_EQ(parametres->GetMethodeLogin(), ML_ServiceAuto);
  const size_t logins = relais.Processus().AppelsServeur("SeLoguer");
  ASSERT_TRUE(relais.Processus().RelancerRelais());
  EXPECT_TRUE(TTroisProcessusEssai::Attendre(
      [&] { return relais.Processus().AppelsServeur("SeLoguer") > logins; }));
}

}  // namespace
