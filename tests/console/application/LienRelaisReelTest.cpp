// The product's relay entity on a live relay whose main server, the stand-in, goes and comes
// back: the link's state as the relay reports it, told to the entity's subscribers by the
// console's own refresh, and the tabs and the action that follow from it.

#include <gtest/gtest.h>

#include <string>

#include "console/application/EntiteAdministrable.h"
#include "tests/console/application/RelaisVevezoReelEssai.h"

// Named: the file shares a unity batch with the program's other tests.
namespace LienRelaisReelEssai {

class LienRelaisReel : public RelaisVevezoReelEssai {
 protected:
  // True once the subscribers were told of ANotices changes in all, the console's clock moved on
  // by one refresh period at each look: the test asks the entity nothing meanwhile.
  bool AttendreNotices(size_t ANotices) {
    return AttendreQue([&] {
      Avancer(int64_t{TEntiteAdministrable::kPeriodeActualisationSecondes} * 1000);
      return Compter("état") >= ANotices;
    });
  }
  // The enabled column of the pages that need the link, in their order.
  std::string PagesDuLien() {
    std::string acces;
    for (const std::string& ligne : TableOnglets())
      for (const char* page :
           {"UTILISATEURSCONNECTES |", "PARAMETRESCONNEXION |", "PARAMETRESSECURITE |"})
        if (ligne.starts_with(page)) acces += ligne[ligne.size() - 5];
    return acces;
  }
};

// Killed, the stand-in closes its socket: the relay sees it at once and reconnects by itself (2,
// the pages of the link greyed, "Interrompre"), and the console's refresh tells the subscribers;
// back once the stand-in listens again (3); the stand-in killed once more, the action interrupts
// the relay's attempts (1, "Se connecter").
TEST_F(LienRelaisReel, TheMainServerGoesAndComesBackThenTheActionInterrupts) {
  TRelaisAdministreEssai relais("lien-relais");
  ASSERT_TRUE(Connecter(relais));
  ASSERT_TRUE(AttendreEtat(3)) << InfosLien();
  EXPECT_EQ(PagesDuLien(), "111");
  FJournal.clear();

  ASSERT_TRUE(relais.Processus().TuerServeur());
  ASSERT_TRUE(AttendreNotices(1)) << InfosLien();
  EXPECT_EQ(FRelais->GetEtatConnexionServeurPrincipal(), 2) << InfosLien();
  // Between two attempts the relay's client is inactive; its reconnection stays armed.
  EXPECT_TRUE(InfosLien().ends_with("connecté 0, reconnexion 1")) << InfosLien();
  EXPECT_EQ(Action(), "Interrompre 1");
  EXPECT_EQ(PagesDuLien(), "000");
  EXPECT_EQ(FRelais->GetEtat().EtatConnexionServeurPrincipal, 2);
  EXPECT_EQ(Compter("état"), 1u) << "told once";

  ASSERT_TRUE(relais.Processus().RelancerServeur());
  ASSERT_TRUE(AttendreNotices(2)) << InfosLien();
  EXPECT_EQ(FRelais->GetEtatConnexionServeurPrincipal(), 3) << InfosLien();
  EXPECT_EQ(Action(), "Se déconnecter 0");
  EXPECT_EQ(PagesDuLien(), "111");
  EXPECT_EQ(Compter("état"), 2u);
  ASSERT_TRUE(AttendreBaseUtilisateurs());

  ASSERT_TRUE(relais.Processus().TuerServeur());
  ASSERT_TRUE(AttendreEtat(2)) << InfosLien();
  // The entity is locked: the action asks the login first.
  FJournal.clear();
  Repondre({true});
  FRelais->GetActionConnexion()->Execute();
  EXPECT_EQ(Compter("dialogue"), 1u);
  EXPECT_FALSE(FRelais->EstVerrouille());
  ASSERT_TRUE(AttendreNotices(1)) << InfosLien();
  EXPECT_EQ(FRelais->GetEtatConnexionServeurPrincipal(), 1) << InfosLien();
  EXPECT_EQ(InfosLien(), "actif 0, connecté 0, reconnexion 0");
  EXPECT_EQ(Action(), "Se connecter 1");
  EXPECT_EQ(PagesDuLien(), "000");
  EXPECT_EQ(FRelais->GetEtat().EtatConnexionServeurPrincipal, 1);
}

}  // namespace LienRelaisReelEssai
