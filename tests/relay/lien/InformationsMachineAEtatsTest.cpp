/*
 * Checks when a reconnection attempt is allowed and when the re-establishment mode starts and
 * ends. The fixture puts a hand-moved clock in place, so a test advances time by exact
 * milliseconds and asks PeutTenterConnexion again on either side of a limit. For the events of the
 * mode, a subscriber added to the notifier writes entries and exits as strings, which are compared
 * in order.
 */
#include "relay/lien/InformationsMachineAEtats.h"

#include <gtest/gtest.h>

#include "CommunProduits/Base/Format.h"
#include "CommunProduits/Plateforme/Horloge.h"

namespace {

class TAbonneRetablissementEssai final
    : public TImplemente<TObjetInterfacable, IAbonneGestionRetablissementConnexion_> {
 public:
  KZ_CLASSE(TAbonneRetablissementEssai, TObjetInterfacable)
  TAbonneRetablissementEssai() : TImplemente(true) {}

  void SurEntreeModeRetablissementConnexion(const IPtr<IInfosRetablissementConnexion>& AInfos,
                                            int32_t ANbMaxSecondes) override {
    Evenements.push_back(Format(u"entree %d", {ANbMaxSecondes}));
    Infos = AInfos;
  }
  void SurSortieModeRetablissementConnexion(
      TypeRaisonSortieModeRetablissementConnexion ARaison,
      const IPtr<IInfosRetablissementConnexion>& AInfos) override {
    Evenements.push_back(Format(u"sortie %d", {static_cast<int32_t>(ARaison)}));
    // The exit must hand over the same record as the latest entry. The check sits here because it
    // has to hold at the moment of the call.
    EXPECT_EQ(AInfos, Infos);
  }

  std::vector<String> Evenements;
  IPtr<IInfosRetablissementConnexion> Infos;
};

struct InformationsMachineAEtats : testing::Test {
  // The clock is declared before the substitution that refers to it, so it is built first and
  // destroyed last.
  THorlogeManuelle Horloge{1'000'000, 0};
  TSubstitutionHorloge Substitution{Horloge};
  IPtr<TInformationsMachineAEtats> Infos = CreerReference<TInformationsMachineAEtats>(true);
};

}  // namespace

TEST_F(InformationsMachineAEtats, AttemptsWaitStrictlyMoreThanTheInterval) {
  EXPECT_FALSE(Infos->PeutTenterConnexion(0.25, 0, false));
  Infos->SetReconnexionAutomatique(true);
  EXPECT_TRUE(Infos->PeutTenterConnexion(0.25, 0, false));
  // Asking twice gives the same answer: the question does not count as an attempt,
  // NoterTentativeConnexion does.
  EXPECT_TRUE(Infos->PeutTenterConnexion(0.25, 0, false));
  Horloge.Avancer(1);
  Infos->NoterTentativeConnexion();
  // The interval is in minutes: 0.25 is 15000 ms. At exactly 15000 ms the answer is still no, and
  // 1 ms later it is yes.
  Horloge.Avancer(15000);
  EXPECT_FALSE(Infos->PeutTenterConnexion(0.25, 0, false));
  Horloge.Avancer(1);
  EXPECT_TRUE(Infos->PeutTenterConnexion(0.25, 0, false));
  // An interval of 0 never allows a second attempt.
  Horloge.Avancer(10'000'000);
  EXPECT_FALSE(Infos->PeutTenterConnexion(0, 0, false));
}

TEST_F(InformationsMachineAEtats, DoublingWaitsAsLongAsAllTheTimeSinceTheStart) {
  Infos->SetReconnexionAutomatique(true);
  Horloge.Avancer(1000);
  Infos->NoterTentativeConnexion();
  // The attempt came 1000 ms after the start, so the wait is 1000 ms too: refused at 1000 ms after
  // the attempt, allowed at 1001.
  Horloge.Avancer(1000);
  EXPECT_FALSE(Infos->PeutTenterConnexion(0, 0, true));
  Horloge.Avancer(1);
  EXPECT_TRUE(Infos->PeutTenterConnexion(0, 0, true));
}

TEST_F(InformationsMachineAEtats, AnAttemptIsNotedOnlyWhileReconnectionIsActive) {
  Infos->SetReconnexionAutomatique(true);
  Infos->SetReconnexionAutomatique(false);
  Horloge.Avancer(5000);
  // No time passes between this call and the question below, so an attempt still on record would
  // be 0 ms old and the 15000 ms interval would refuse.
  Infos->NoterTentativeConnexion();
  Infos->EntrerModeRetablissement(60, false);  // restarts the clock
  EXPECT_TRUE(Infos->PeutTenterConnexion(0.25, 0, false));
}

TEST_F(InformationsMachineAEtats, TheLimitEndsReEstablishmentJustAfterItsMinutes) {
  const auto abonne = CreerReference<TAbonneRetablissementEssai>();
  Infos->GetNotifieurRetablissement()->Ajouter(
      IPtr<IInterface>(static_cast<IAbonneGestionRetablissementConnexion_*>(abonne.get())));
  Infos->EntrerModeRetablissement(30, true);
  const IPtr<IInfosRetablissementConnexion> premier = abonne->Infos;
  Horloge.Avancer(100);
  Infos->EntrerModeRetablissement(99, false);  // already in the mode: the first record and clock
  EXPECT_EQ(abonne->Evenements, std::vector<String>{u"entree 30"});
  EXPECT_TRUE(Infos->GetDrapeauRetablissement());
  EXPECT_TRUE(Infos->ReconnexionActive());
  Horloge.Avancer(59'900);  // exactly 60000 ms after the start
  EXPECT_TRUE(Infos->PeutTenterConnexion(0.25, 1, false));
  EXPECT_TRUE(Infos->EnModeRetablissement());
  Horloge.Avancer(1);
  // The question itself ends the mode. At 60001 ms, past the limit of 1 minute, it answers no,
  // switches reconnection off and tells the subscriber with reason 1.
  EXPECT_FALSE(Infos->PeutTenterConnexion(0.25, 1, false));
  EXPECT_FALSE(Infos->EnModeRetablissement());
  EXPECT_FALSE(Infos->ReconnexionActive());
  EXPECT_EQ(abonne->Evenements, (std::vector<String>{u"entree 30", u"sortie 1"}));
  EXPECT_EQ(abonne->Infos, premier);
  // Outside the mode nobody is told.
  Infos->SortirModeRetablissement(
      TypeRaisonSortieModeRetablissementConnexion::RSMRC_AbandonUtilisateur);
  EXPECT_EQ(abonne->Evenements.size(), 2u);
}

TEST_F(InformationsMachineAEtats, WithoutNotifierTheModeStillWorks) {
  // Built with false, the object has no notifier to hand out, and entering or leaving the mode
  // must cope with that.
  const auto infos = CreerReference<TInformationsMachineAEtats>(false);
  EXPECT_TRUE(infos->GetActiverApresLogin());
  EXPECT_FALSE(infos->ReconnexionActive());
  EXPECT_FALSE(infos->GetNotifieurRetablissement());
  infos->EntrerModeRetablissement(10, false);
  EXPECT_TRUE(infos->ReconnexionActive());
  infos->SortirModeRetablissement(TypeRaisonSortieModeRetablissementConnexion::RSMRC_Connecte);
  EXPECT_FALSE(infos->EnModeRetablissement());
}
