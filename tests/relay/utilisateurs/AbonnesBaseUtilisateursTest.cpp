/*
 * Drives the subscribers attached to pairs of user databases, a TBaseXiUTI with its TNetBaseUTI,
 * and checks when they are created, activated and let go. The instantiator and the subscribers it
 * makes write to one shared journal, so a test reads the order of events from a single list of
 * strings. A pair comes either from CreerBase, watched by a TGestionEvenementsBaseUtilisateurs, or
 * from CreerInstanceSupplementaire, after which the test calls InstancierAbonne itself.
 */
#include "relay/utilisateurs/AbonnesBaseUtilisateurs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "relay/utilisateurs/ImageBaseUTI.h"
#include "relay/utilisateurs/InstanciateursBaseUTI.h"
#include "tests/relay/base/EssaiNetBase.h"
#include "tests/relay/base/NetBaseEssai.h"
#include "tests/relay/utilisateurs/GestionBaseUtilisateursEssai.h"
#include "tools/serveur-principal/BaseServeurPrincipal.h"

namespace {

// Records its activations and the ends of reads of its database.
class TAbonnePaireEssai : public TCustomAbonneEvenementsBaseUtilisateurs {
 public:
  KZ_CLASSE(TAbonnePaireEssai, TCustomAbonneEvenementsBaseUtilisateurs)
  TAbonnePaireEssai(TBaseXiUTI& ABaseXi, TNetBaseUTI& ANetBase, std::vector<std::string>& AJournal)
      : TCustomAbonneEvenementsBaseUtilisateurs(ABaseXi, ANetBase), FJournal(AJournal) {}

 protected:
  void Activer(bool AActif) override { FJournal.push_back(AActif ? "actif" : "inactif"); }
  void SurFinLectureBase(TNetBase&, TypeEvenementNetBase) override {
    FJournal.push_back("fin lecture");
  }

 private:
  // Belongs to the fixture and must outlive the subscriber, which still writes "inactif" while it
  // is being let go.
  std::vector<std::string>& FJournal;
};

class TInstanciateurAbonnePaireEssai : public TCustomInstanciateurAbonneEvenementsBaseUtilisateurs {
 public:
  KZ_CLASSE(TInstanciateurAbonnePaireEssai, TCustomInstanciateurAbonneEvenementsBaseUtilisateurs)
  explicit TInstanciateurAbonnePaireEssai(std::vector<std::string>& AJournal)
      : FJournal(AJournal) {}

 protected:
  TCustomAbonneEvenementsBaseUtilisateurs* CreerAbonne(TBaseXiUTI& ABaseXiUTI,
                                                       TNetBaseUTI& ANetBaseUTI) override {
    FJournal.push_back("abonne");
    return new TAbonnePaireEssai(ABaseXiUTI, ANetBaseUTI, FJournal);
  }

 private:
  std::vector<std::string>& FJournal;
};

class AbonnesBaseUtilisateurs : public TEssaiNetBase {
 protected:
  // Declared before the instantiator and the manager, hence destroyed after them: a subscriber
  // freed along with them can still write here.
  std::vector<std::string> Journal;
  IPtr<IInstanciateurAbonneEvenementsBaseUtilisateurs> Instanciateur =
      CreerReference<IInstanciateurAbonneEvenementsBaseUtilisateurs,
                     TInstanciateurAbonnePaireEssai>(Journal);
  TGestionnaireInvocateursMultiples Evenements{geiAbandonner};
  IPtr<TGestionBaseUtilisateurs> Gestion = CreerGestionBaseUtilisateursEssai(Evenements);
};

TEST_F(AbonnesBaseUtilisateurs, ASubscriberPerPairNowOrAtTheFirstPair) {
  {
    TGestionEvenementsBaseUtilisateurs avant(Gestion, Instanciateur);
    EXPECT_TRUE(Journal.empty());
    Gestion->CreerBase();
    EXPECT_EQ(Journal, (std::vector<std::string>{"abonne", "actif"}));
  }
  // Its end freed the pair's subscriber.
  EXPECT_EQ(Journal.back(), "inactif");
  Journal.clear();
  // The pair made above still exists in Gestion, so the constructor subscribes at once instead of
  // waiting for CreerBase.
  TGestionEvenementsBaseUtilisateurs apres(Gestion, Instanciateur);
  EXPECT_EQ(Journal, (std::vector<std::string>{"abonne", "actif"}));
  Gestion->LibererBase();
  EXPECT_EQ(Journal.back(), "inactif");
}

// Ends of reads reach it; after the database's destruction it lets go once, and its own end
// touches nothing of the freed database.
TEST_F(AbonnesBaseUtilisateurs, FollowsItsDatabaseUntilItsDestruction) {
  TBaseServeurPrincipal serveur(3);
  const TBytes image = serveur.Image();
  TPossede<TBaseXi> xi;
  TPossede<TNetBase> net;
  Gestion->CreerInstanceSupplementaire(xi, net);
  auto& base = static_cast<TBaseXiUTI&>(*xi);
  Instanciateur->InstancierAbonne(base, static_cast<TNetBaseUTI&>(*net));
  TFluxMemoire flux;
  flux.Ecrire(image.data(), image.size());
  LireImageBaseUTI(static_cast<TNetBaseUTI&>(*net), flux);
  EXPECT_EQ(Journal, (std::vector<std::string>{"abonne", "actif", "fin lecture"}));
  // A borrowed pointer: the test uses it after the net database is gone, but no longer once xi is
  // emptied.
  auto* abonne = base.ObjetsParClasse().Get<TAbonnePaireEssai>();
  LibererAbonnesServeurPrincipal(*xi);
  net.Vider();
  EXPECT_EQ(Journal.back(), "inactif");
  EXPECT_EQ(abonne->GetNetBase(), nullptr);
  EXPECT_EQ(abonne->GetBaseXi(), nullptr);
  xi.Vider();
  // Counted rather than read from the back: a second deactivation at the subscriber's own end
  // would give 2 and still leave "inactif" last.
  EXPECT_EQ(std::count(Journal.begin(), Journal.end(), "inactif"), 1);
}

TEST_F(AbonnesBaseUtilisateurs, WithoutASessionRegistryANewPairResetsNothing) {
  TAbonneGestionCachesSessionsBaseUTI caches(Gestion);
  caches.GererAbonnement(true);
  EXPECT_NO_THROW(Gestion->CreerBase());
}

}  // namespace
