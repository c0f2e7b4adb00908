#include "console/application/GestionCreationSessionUtilisateur.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CommunProduits/Objets/Modele/Objet.h"
#include "tests/CommunProduits/Affichage/Controles/MessagesSimplesEssai.h"
#include "tests/console/application/RelaisAdministreEssai.h"
#include "tests/console/application/ServeurAdministreSignaleEssai.h"

namespace {

// The application services as new, before the entity's fixture registers its own: a test of the
// program before may have stopped them.
struct TServicesApplicationNeufsEssai {
  TServicesApplicationNeufsEssai() { TServicesApplication::Reinitialiser(); }
};

// The session manager the relay entity owns, on the test's entity.
class CreationSessionUtilisateur : private TServicesApplicationNeufsEssai,
                                   public ServeurAdministreSignaleEssai {
 protected:
  ~CreationSessionUtilisateur() override { Detruire(FCreationSession); }

  void Attacher() {
    FCreationSession = ::Creer<TGestionCreationSessionUtilisateur>(*FServeur);
  }
  const IPtr<IGestionSessionsUtilisateurs>& Sessions() const { return FServeur->GetSessions(); }

  TEnregistrementMessagesEssai FMessages;
  TGestionCreationSessionUtilisateur* FCreationSession = nullptr;  // owned
};

TEST_F(CreationSessionUtilisateur, EachLoginOpensItsOwnCurrentSession) {
  Creer(FabriqueLocale("/nulle-part/socket"));
  Attacher();
  const TGUID premiere = NouveauGuid();
  const TGUID seconde = NouveauGuid();
  FCreationSession->SurReussiteLogin({}, premiere, 7);
  FCreationSession->SurReussiteLogin({}, seconde, 8);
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
  Avancer(0);
  EXPECT_TRUE(FGestion->GetTraitementsEnAttente());
  Detruire(FCreationSession);
  FCreationSession = nullptr;
  FServeur->GetInvocateurAbonnes()->Retirer(FAbonne);
  FServeur->GetInvocateurEvenementsLogin()->Retirer(FAbonne);
  FServeur = nullptr;
  Avancer(0);
  EXPECT_FALSE(FGestion->GetTraitementsEnAttente());
  EXPECT_EQ(Compter("login"), 0u);
}

// A relay without main server answers that its user base is not connected: the completion is
// dropped unrun.
TEST_F(CreationSessionUtilisateur, BaseReportedNotConnectedDropsTheCompletion) {
  TRelaisAdministreEssai relais("completion-abandonnee", {.SansServeurPrincipal = true});
  ASSERT_EQ(relais.Erreur(), "");
  Creer(FabriqueLocale(relais.SocketAdministration()));
  Attacher();
  ASSERT_TRUE(AttendreQue([&] { return FServeur->GetInterlocuteurServeur() != nullptr; }));

  FGestion->Ajouter(
      CreerReference<ITraitementDiffere, TTraitementDiffereCreerSessionComplete>(*FServeur), true);
  // The queue is served at the loop's idle turns.
  EXPECT_TRUE(AttendreQue([&] { return !FGestion->GetTraitementsEnAttente(); }));
  EXPECT_EQ(Compter("login"), 0u);
  EXPECT_EQ(FMessages.Messages(), std::vector<std::string>{});
}

}  // namespace
