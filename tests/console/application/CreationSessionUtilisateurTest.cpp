/*
 * Checks how a console completes a user session once its relay is linked to a main server, using a
 * relay run for the test where real answers are needed and a dead socket path where they are not.
 * A test creates the entity, then calls Attacher, which adds the link object and the session
 * object to it. Work is queued on the deferred queue and advances only when the test serves it, so
 * waits that depend on it must serve it themselves.
 */
#include "console/application/GestionCreationSessionUtilisateur.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CommunProduits/Objets/Modele/Objet.h"
#include "console/application/GestionASConnexionServeurSecondaire.h"
#include "tests/CommunProduits/Affichage/Controles/MessagesSimplesEssai.h"
#include "tests/console/application/RelaisAdministreEssai.h"
#include "tests/console/application/ServeurAdministreSignaleEssai.h"
#include "tests/console/coquille/SaisieLoginMotDePasseEssai.h"

namespace {

// The two objects the relay entity gives itself for its main-server link, on the test's entity.
class CreationSessionUtilisateur : public ServeurAdministreSignaleEssai {
 protected:
  // Runs before the base class's destructor, so the session object goes first. A test that
  // destroys it earlier has to reset the pointer, or it would be destroyed twice.
  ~CreationSessionUtilisateur() override { Detruire(FCreationSession); }

  // Call it after Creer, since it dereferences FServeur.
  void Attacher() {
    FConnexion = &TGestionASConnexionServeurSecondaire::Attacher(*FServeur);
    // The leading :: reaches the global factory; a bare Creer would find the fixture's own method
    // of that name.
    FCreationSession = ::Creer<TGestionCreationSessionUtilisateur>(*FServeur);
  }
  // The main loop's queue served once after AMs of the console's clock.
  void Servir(int64_t AMs) {
    Attendre(AMs);
    TServicesApplication::Invoquer(dsiBouclePrincApp);
  }
  void RepondreDialogue(const String& ALogin, const String& AMotDePasse) {
    Plus([] {});
    Plus([] {});
    // The strings are captured by value because the step runs after this method has returned.
    Plus([ALogin, AMotDePasse] {
      ASSERT_TRUE(RepondreSaisieLogin(EnQString(ALogin), EnQString(AMotDePasse), true));
    });
  }
  static QString EnQString(const String& ATexte) {
    // The length is passed, so the text needs no terminator.
    return QString::fromUtf16(ATexte.data(), static_cast<qsizetype>(ATexte.size()));
  }
  const IPtr<IGestionSessionsUtilisateurs>& Sessions() const { return FServeur->GetSessions(); }

  TEnregistrementMessagesEssai FMessages;
  TGestionASConnexionServeurSecondaire* FConnexion = nullptr;      // the entity's
  TGestionCreationSessionUtilisateur* FCreationSession = nullptr;  // owned
};

TEST_F(CreationSessionUtilisateur, RelayWithoutMainServerConnectedFromTheConsoleThenSessionCompleted) {
  TRelaisAdministreEssai relais("creation-session", {.SansServeurPrincipal = true});
  ASSERT_EQ(relais.Erreur(), "");
  Creer(FabriqueLocale(relais.SocketAdministration()));
  Attacher();
  // The link to the relay comes up on its own time, and the login that follows needs it.
  ASSERT_TRUE(AttendreQue([&] { return FServeur->GetInterlocuteurServeur() != nullptr; }));
  ASSERT_TRUE(FServeur->Authentifier());

  FConnexion->SetAdresseIp(u"127.0.0.1");
  FConnexion->SetPortTcp(relais.Processus().PortServeur);
  // Queued before Connecter, which opens the modal dialog and would otherwise wait with nobody to
  // answer.
  RepondreDialogue(TRelaisAdministreEssai::kLoginAdministrateur,
                   TRelaisAdministreEssai::kMotDePasseAdministrateur);
  FConnexion->Connecter();
  ASSERT_TRUE(EtapesFinies());
  EXPECT_EQ(FMessages.Messages(), std::vector<std::string>{});
  Servir(0);
  EXPECT_EQ(FConnexion->GetAdresseIp(), u"127.0.0.1");
  EXPECT_EQ(FConnexion->GetPortTcp(), relais.Processus().PortServeur);

  // Once the stand-in has the relay logged in, the next reading of the 400 ms cadence shows it.
  ASSERT_TRUE(AttendreQue(
      [&] { return relais.Processus().AppelsServeur("SignalerNouvellePasserelleLogin") > 0; }));
  Servir(400);
  EXPECT_EQ(FConnexion->EtatConnexion(), 3);

  // The user base comes up behind the relay: a silent login with the credentials kept opens
  // the session.
  ASSERT_TRUE(AttendreQue([&] {
    // Nothing else serves the queue during this wait; without this call the completion would stay
    // queued and the login never come.
    TServicesApplication::Invoquer(dsiBouclePrincApp);
    return Compter("login") > 0;
  }));
  EXPECT_EQ(Compter("base prête"), 1u);
  const TypeIdSession session = Sessions()->GetIdSessionCourante();
  EXPECT_NE(session, TypeIdSession());
  EXPECT_TRUE(Sessions()->SessionExiste(session, false));

  FConnexion->Deconnecter();
  ASSERT_TRUE(AttendreQue([&] {
    // Each try moves the clock by one 400 ms period, so that a new reading of the state falls due.
    Servir(400);
    return FConnexion->EtatConnexion() == 1;
  }));
  EXPECT_EQ(FMessages.Messages(), std::vector<std::string>{});
}

TEST_F(CreationSessionUtilisateur, EachLoginOpensItsOwnCurrentSession) {
  // No relay is needed: the test calls the login callback directly.
  Creer(FabriqueLocale("/nulle-part/socket"));
  Attacher();
  const TGUID premiere = NouveauGuid();
  const TGUID seconde = NouveauGuid();
  FCreationSession->SurReussiteLogin({}, premiere, 7);
  FCreationSession->SurReussiteLogin({}, seconde, 8);
  // The second login replaces the current session but does not close the first one.
  EXPECT_TRUE(Sessions()->SessionExiste(premiere, false));
  EXPECT_TRUE(Sessions()->SessionExiste(seconde, false));
  EXPECT_EQ(Sessions()->GetIdSessionCourante(), seconde);
}

TEST_F(CreationSessionUtilisateur, CompletionQueuedOnlyConnectedAndUnlockedAndDroppedWithItsEntity) {
  Creer(FabriqueLocale("/nulle-part/socket"));
  Attacher();
  // Neither connected nor unlocked.
  FCreationSession->SurServeurBaseUtilisateursPret();
  EXPECT_FALSE(FGestion->GetTraitementsEnAttente());

  // Waits while the relay cannot tell, and is dropped, untouched, once its entity is gone.
  FGestion->Ajouter(
      CreerReference<ITraitementDiffere, TTraitementDiffereCreerSessionComplete>(*FServeur), true);
  Servir(0);
  // Being served is not enough to remove it: with no relay to answer, the completion goes back to
  // waiting.
  EXPECT_TRUE(FGestion->GetTraitementsEnAttente());
  Detruire(FCreationSession);
  FCreationSession = nullptr;
  // The subscriber is withdrawn from both lists while the server still exists, as the next step
  // lets the server go.
  FServeur->GetInvocateurAbonnes()->Retirer(FAbonne);
  FServeur->GetInvocateurEvenementsLogin()->Retirer(FAbonne);
  FServeur = nullptr;
  Servir(0);
  EXPECT_FALSE(FGestion->GetTraitementsEnAttente());
  EXPECT_EQ(Compter("login"), 0u);
}

TEST_F(CreationSessionUtilisateur, BaseNotConnectedDropsTheCompletionAndOnlyALockLogsOutOfTheRelay) {
  TRelaisAdministreEssai relais("completion-abandonnee", {.SansServeurPrincipal = true});
  ASSERT_EQ(relais.Erreur(), "");
  Creer(FabriqueLocale(relais.SocketAdministration()));
  Attacher();
  ASSERT_TRUE(AttendreQue([&] { return FServeur->GetInterlocuteurServeur() != nullptr; }));
  ASSERT_TRUE(FServeur->Authentifier());

  // The same call queued nothing in the previous test; here the relay is connected and logged in,
  // so the completion is queued.
  FCreationSession->SurServeurBaseUtilisateursPret();
  EXPECT_TRUE(FGestion->GetTraitementsEnAttente());
  Servir(0);
  // One serving is enough: the relay can answer that its base is not connected, so the completion
  // is dropped instead of waiting.
  EXPECT_FALSE(FGestion->GetTraitementsEnAttente());
  EXPECT_EQ(Compter("login"), 0u);

  // The relay's session stays through a logout that is no lock: a call under it still passes.
  FCreationSession->SurDeLogin(false);
  FConnexion->SetPortTcp(49300);
  EXPECT_EQ(FMessages.Messages(), std::vector<std::string>{});
  FCreationSession->SurDeLogin(true);
  FConnexion->SetPortTcp(49301);
  // Exactly one message: the call before the lock passed silently, and only the one after it was
  // refused.
  EXPECT_EQ(FMessages.Messages().size(), 1u);
}

}  // namespace
