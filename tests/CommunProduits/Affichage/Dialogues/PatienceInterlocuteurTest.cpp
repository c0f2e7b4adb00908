/*
 * Follows TPatienceInterlocuteur through its cycle. The first call sets the hourglass and disables
 * the forms at once; an idle check made more than 3000 ms later shows a TKzMerePatience; the last
 * answer undoes all of it. TPatienceEssai gives access to the start and end hooks and records the
 * interruptions. The fixture moves the time and triggers the idle check itself, so a test decides
 * exactly when the delay is looked at.
 */
#include "CommunProduits/Affichage/Dialogues/PatienceInterlocuteur.h"

#include <gtest/gtest.h>

#include <vector>

#include "CommunProduits/Affichage/Dialogues/MerePatience.h"
#include "CommunProduits/Affichage/Plateforme/Curseurs.h"
#include "CommunProduits/Execution/ServicesApplication.h"
#include "tests/Support/Affichage/EtapesModalesEssai.h"
#include "tests/Support/Affichage/HorlogeBoucleEssai.h"

namespace {

// The wait's hooks as the interlocutor's exchange list calls them.
class TPatienceEssai final : public TPatienceInterlocuteur {
 public:
  KZ_CLASSE(TPatienceEssai, TPatienceInterlocuteur)
  using TPatienceInterlocuteur::TPatienceInterlocuteur;

  void PremierAppel() { DebutSurveillance(); }
  void DernierAppel() { FinSurveillance(); }
  bool Autorisee = true;
  std::vector<String> Interruptions;

 protected:
  bool PatienceAutorisee() override { return Autorisee; }
  // Records the message, then lets the base do its normal work, so the cycle goes on as it would
  // without the recording.
  void InterrompreEchanges(const String& AMessage) override {
    Interruptions.push_back(AMessage);
    TPatienceInterlocuteur::InterrompreEchanges(AMessage);
  }
};

class PatienceInterlocuteur : public TEtapesModalesEssai, public THorlogeBoucleEssai {
 protected:
  PatienceInterlocuteur() {
    Application()->CreateForm(FPrincipale);
    FPrincipale->SetBounds(100, 100, 300, 200);
    FPrincipale->Show();
    SetActiveWindow(FPrincipale->GetHandle());
    Application()->ProcessMessages();
  }
  // The Screen object outlives the test. A failed ASSERT leaves a test before DernierAppel, and
  // the hourglass would then carry over into the next one.
  ~PatienceInterlocuteur() override { Screen()->SetCursor(crDefault); }

  // The idle step of the loop, which runs the handler's check.
  void Inactivite(int64_t AMs) {
    // The time has to move before the idle step, or the check would still see the old time.
    Attendre(AMs);
    TServicesApplication::Invoquer(dsiIdle);
  }
  // Searches the screen's forms by type and returns the first wait window, or null when there is
  // none. The result must be asked for again after DernierAppel, which removes the window.
  static TKzMerePatience* FenetreAttente() {
    for (int32_t i = 0; i < Screen()->GetFormCount(); ++i)
      if (auto* fenetre = dynamic_cast<TKzMerePatience*>(Screen()->GetForms(i))) return fenetre;
    return nullptr;
  }
  bool PrincipaleActivee() const { return IsWindowEnabled(FPrincipale->GetHandle()); }

  TForm* FPrincipale = nullptr;
  IPtr<TPatienceEssai> FPatience{Creer<TPatienceEssai>(true)};
};

TEST_F(PatienceInterlocuteur, AQuickAnswerShowsOnlyTheHourglassAndRestoresEverything) {
  FPatience->PremierAppel();
  EXPECT_EQ(Screen()->GetCursor(), crHourGlass);
  EXPECT_FALSE(PrincipaleActivee());
  Inactivite(1000);
  EXPECT_EQ(FenetreAttente(), nullptr);
  FPatience->DernierAppel();
  Application()->ProcessMessages();
  EXPECT_EQ(Screen()->GetCursor(), crDefault);
  EXPECT_TRUE(PrincipaleActivee());
  EXPECT_TRUE(FPrincipale->GetActive());
  EXPECT_EQ(FPatience->GetProgression(), nullptr);
}

TEST_F(PatienceInterlocuteur, TheWindowShowsAtTheFirstCheckAfterTheDelayAndGoesWithTheAnswer) {
  FPatience->PremierAppel();
  Inactivite(3000);
  EXPECT_EQ(FenetreAttente(), nullptr) << "not at 3000 ms";
  // The limit is strict: 3000 ms is not enough, 3001 ms is.
  Inactivite(1);
  TKzMerePatience* fenetre = FenetreAttente();
  ASSERT_NE(fenetre, nullptr);
  EXPECT_TRUE(fenetre->GetVisible());
  EXPECT_EQ(fenetre->GetLabelTitre()->GetCaption(), u"Traitement en cours...");
  EXPECT_TRUE(fenetre->GetBoutonInterrompre()->GetVisible());
  EXPECT_FALSE(PrincipaleActivee());
  FPatience->DernierAppel();
  Application()->ProcessMessages();
  EXPECT_EQ(FenetreAttente(), nullptr);
  EXPECT_TRUE(PrincipaleActivee());
  EXPECT_EQ(Screen()->GetCursor(), crDefault);
  // A new first call starts a new cycle with a new delay.
  FPatience->PremierAppel();
  // The delay runs from the new first call. Counted from the old one it would already be 3001 +
  // 2000 = 5001 ms, and the window would appear.
  Inactivite(2000);
  EXPECT_EQ(FenetreAttente(), nullptr);
  FPatience->DernierAppel();
}

TEST_F(PatienceInterlocuteur, InterruptAtTheNextCheckAndTheCycleClosesWithTheLastAnswer) {
  FPatience->PremierAppel();
  Inactivite(3001);
  ASSERT_NE(FenetreAttente(), nullptr);
  // An idle check without a click must not interrupt anything, even with the window on screen.
  Inactivite(0);
  EXPECT_TRUE(FPatience->Interruptions.empty());
  Cliquer(*FenetreAttente()->GetBoutonInterrompre());
  // The click alone only marks the window; the next check passes it on, with no further delay
  // needed. The exchange is then interrupted once, but the window stays until DernierAppel closes
  // the cycle.
  Inactivite(0);
  EXPECT_EQ(FPatience->Interruptions,
            std::vector<String>{u"Appel interrompu sur demande de l'utilisateur"});
  FPatience->DernierAppel();
  Application()->ProcessMessages();
  EXPECT_EQ(FenetreAttente(), nullptr);
  EXPECT_TRUE(PrincipaleActivee());
  EXPECT_EQ(Screen()->GetCursor(), crDefault);
}

TEST_F(PatienceInterlocuteur, WithoutInterruptionOrWhileNotAllowedNothingMore) {
  // Replaces the fixture's object before its first call. With false, the window still comes after
  // the delay but has no interrupt button.
  FPatience = IPtr<TPatienceEssai>(Creer<TPatienceEssai>(false));
  FPatience->PremierAppel();
  Inactivite(3001);
  ASSERT_NE(FenetreAttente(), nullptr);
  EXPECT_FALSE(FenetreAttente()->GetBoutonInterrompre()->GetVisible());
  Inactivite(0);
  EXPECT_TRUE(FPatience->Interruptions.empty());
  FPatience->DernierAppel();

  FPatience->Autorisee = false;
  FPatience->PremierAppel();
  // Well past the delay, yet no window may come while PatienceAutorisee answers false. The forms
  // remain disabled all the same, because that was done at the first call.
  Inactivite(5000);
  EXPECT_EQ(FenetreAttente(), nullptr);
  EXPECT_FALSE(PrincipaleActivee());
  FPatience->DernierAppel();
  EXPECT_TRUE(PrincipaleActivee());
}

}  // namespace
