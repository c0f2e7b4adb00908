// A relay that never reached its main server, connected to the stand-in from the console: the
// relay's link followed to its state, and the relay's user base ready once it is linked.
#include <gtest/gtest.h>

#include <string>

#include "CommunProduits/Serialisation/Descriptions/RegistreServicesInvocables.h"
#include "console/application/GestionASConnexionServeurSecondaire.h"
#include "console/application/GestionCreationSessionUtilisateur.h"
#include "tests/Support/Affichage/Console/SaisieLoginMotDePasseEssai.h"
#include "tests/console/application/RelaisAdministreEssai.h"
#include "tests/console/application/RelaisLogueEssai.h"

namespace {

class ConnexionServeurSecondaireRelais : private TServicesApplicationRepris,
                                         public ServeurAdministreSignaleEssai {
 protected:
  static void SetUpTestSuite() {
    ServeurAdministreSignaleEssai::SetUpTestSuite();
    TRegistreServicesInvocables::Enregistrer<IServiceASConnexionServeurSecondaire>();
    TRegistreServicesInvocables::Enregistrer<IServiceASConnexionServeurSecondaireAsync>();
  }
  ~ConnexionServeurSecondaireRelais() override { Detruire(FCreationSession); }

  // True once the relay's link, read again and again, is in AEtat.
  bool AttendreEtat(TGestionASConnexionServeurSecondaire& AConnexion, uint8_t AEtat) {
    return AttendreQue([&] {
      AConnexion.Actualiser();
      return AConnexion.EtatConnexion() == AEtat;
    });
  }

  // The next login dialog answered from a modal step, once shown and focused.
  void RepondreLogin(const char16_t* ALogin, const char16_t* AMotDePasse,
                     TypeSaisieLoginOfferte& AOfferte) {
    Plus([] {});
    Plus([] {});
    Plus([ALogin, AMotDePasse, &AOfferte] {
      ASSERT_TRUE(RepondreSaisieLogin(QString::fromStdU16String(ALogin),
                                      QString::fromStdU16String(AMotDePasse), true, &AOfferte));
    });
  }

  TGestionCreationSessionUtilisateur* FCreationSession = nullptr;  // owned
};

TEST_F(ConnexionServeurSecondaireRelais, ConnectedWithTheStandInsAdministratorItsUserBaseGetsReady) {
  TRelaisAdministreEssai relais("serveur-secondaire", {.AdresseServeurSansCompte = true});
  ASSERT_EQ(relais.Erreur(), "");
  Creer(FabriqueLocale(relais.SocketAdministration()));
  TGestionASConnexionServeurSecondaire& connexion =
      TGestionASConnexionServeurSecondaire::Attacher(*FServeur);
  FCreationSession = ::Creer<TGestionCreationSessionUtilisateur>(*FServeur);
  ASSERT_TRUE(AttendreQue([&] { return FServeur->GetInterlocuteurServeur() != nullptr; }));

  connexion.Actualiser();
  EXPECT_EQ(connexion.EtatConnexion(), 1);
  EXPECT_FALSE(connexion.GetInfosEtat().BaseChargee);
  EXPECT_EQ(connexion.GetAdresseIp(), u"127.0.0.1");
  EXPECT_EQ(connexion.GetPortTcp(), relais.Processus().PortServeur);

  // The main server's login, typed in the dialog.
  TypeSaisieLoginOfferte offerte;
  RepondreLogin(TRelaisAdministreEssai::kLoginAdministrateur,
                TRelaisAdministreEssai::kMotDePasseAdministrateur, offerte);
  connexion.ConnecterOuDeconnecter();
  EXPECT_TRUE(EtapesFinies());
  EXPECT_EQ(offerte.Login, u"");
  ASSERT_TRUE(AttendreEtat(connexion, 3)) << int(connexion.EtatConnexion());
  EXPECT_TRUE(connexion.GetInfosEtat().Actif);

  // The relay's user base is ready; the console, still locked, completes no session.
  ASSERT_TRUE(AttendreQue([&] { return Compter("base prête") > 0; }));
  EXPECT_TRUE(FServeur->EstVerrouille());
  EXPECT_EQ(FServeur->GetSessions()->GetIdSessionCourante(), TGUID());
}

}  // namespace
