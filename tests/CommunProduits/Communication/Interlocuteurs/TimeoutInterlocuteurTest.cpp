/*
 * Checks that exchanges left waiting longer than a delay are interrupted, and when the deadline
 * starts. Time is simulated: a test moves the clock, invokes the idle services, then counts the
 * interruptions recorded by the hop. The last test replaces that hop with a memory channel and
 * lets a real blocking call run into the timeout.
 */
#include "CommunProduits/Communication/Interlocuteurs/TimeoutInterlocuteur.h"

#include "CommunProduits/Communication/Interlocuteurs/ExceptionsInterlocuteur.h"
#include "CommunProduits/Communication/Interlocuteurs/FabriqueInvocateursInterlocuteurs.h"
#include "CommunProduits/Execution/AttenteApplicationConsole.h"
#include "CommunProduits/Objets/Options/OptionsLibrairies.h"
#include "tests/CommunProduits/Communication/Interlocuteurs/InvocateursEssai.h"
#include "tests/Support/ServicesScriptes.h"

namespace {

using namespace InterlocuteursEssai;

const String kDureeDepassee = u"La durée d'exécution maximale est dépassée.";

// A's exchanges await B, reached through a hop that records the interruptions sent.
class TimeoutInterlocuteur : public Invocateurs {
 protected:
  void SetUp() override {
    Invocateurs::SetUp();
    Relier(A, B, IPtr<IIntermediaire>(Etape.get()));
  }
  // ANumero identifies the exchange: RetirerEchange takes the same number to withdraw it.
  void Ajouter(const IPtr<TGestionAttenteMaxInterlocuteur>& AGestion, int32_t ANumero) {
    AGestion->AjouterEchange(IA(), A->GetIdentifiant(), B->GetIdentifiant(), ANumero, 0);
  }
  // The idle check at AInstant ms after the start; the interruptions sent so far.
  size_t VerifierA(int64_t AInstant) {
    // AInstant counts from the start, not from the last move: after an advance of 600, asking for
    // 999 moves the clock by 399. Instants must therefore not decrease within a test.
    FHorloge.Avancer(kTickDepart + AInstant - FHorloge.Tick());
    TServicesApplication::Invoquer(dsiIdle);
    return Etape->Messages.size();
  }

  IPtr<TIntermediaireEssai> Etape = CreerReference<TIntermediaireEssai>();
};

// The first call sets the deadline at 1000. The second, started at 600, has waited only 401 ms at
// 1001 and is interrupted all the same.
TEST_F(TimeoutInterlocuteur, CallsStartedApartAreInterruptedTogetherAfterTheFirstOnesDelay) {
  auto timeout = CreerReference<TTimeoutInterlocuteur>(1000);
  Ajouter(timeout, 1);
  FHorloge.Avancer(600);
  Ajouter(timeout, 2);
  EXPECT_EQ(VerifierA(999), 0u);
  EXPECT_EQ(VerifierA(1000), 0u) << "exactly at the deadline";
  ASSERT_EQ(VerifierA(1001), 2u);
  for (const TIntermediaireEssai::TMessage& message : Etape->Messages)
    EXPECT_EQ(EchecLu(message)->Message(), kDureeDepassee);
  EXPECT_EQ(VerifierA(5000), 2u) << "interrupted once";
}

// Withdrawing call 1 at 900 empties the list, so call 2 sets a new deadline at 900 + 1000 = 1900:
// nothing at 1001, one interruption at 1901.
TEST_F(TimeoutInterlocuteur, ANewDeadlineIsArmedOnlyWhenTheListFillsAgain) {
  auto timeout = CreerReference<TTimeoutInterlocuteur>(1000);
  Ajouter(timeout, 1);
  FHorloge.Avancer(900);
  timeout->RetirerEchange(IA(), 1);
  Ajouter(timeout, 2);
  EXPECT_EQ(VerifierA(1001), 0u);
  EXPECT_EQ(VerifierA(1901), 1u);
}

TEST_F(TimeoutInterlocuteur, ADelayOfZeroOrLessNeverInterrupts) {
  for (const int32_t delai : {0, -5}) {
    auto timeout = CreerReference<TTimeoutInterlocuteur>(delai);
    EXPECT_EQ(timeout->GetDelai(), 0);
    Ajouter(timeout, 1);
    // On the second pass the clock already stands at this instant and moves by 0, but a deadline
    // of start minus 5 would already have passed.
    EXPECT_EQ(VerifierA(int64_t{1} << 40), 0u) << delai;
    timeout->RetirerEchange(IA(), 1);
  }
}

TEST_F(TimeoutInterlocuteur, TheDefaultDelayIsTheLibraryOptionReadAtCreation) {
  int32_t& option = OptionsLibrairies().Interlocuteur.DelaiAttenteMax;
  EXPECT_EQ(CreerReference<TTimeoutInterlocuteur>()->GetDelai(), 300000);
  const int32_t avant = std::exchange(option, 1234);
  auto timeout = CreerReference<TTimeoutInterlocuteur>();
  // Restored before the check, which both spares the other tests and shows that the delay was
  // copied at creation.
  option = avant;
  EXPECT_EQ(timeout->GetDelai(), 1234);
}

TEST_F(TimeoutInterlocuteur, ACallThatGetsNoAnswerEndsWithTheTimeoutAndLeavesTheManagerIdle) {
  // The request is lost; what follows goes through, delivered at idle time.
  TCanalInterlocuteursMemoire& canal = RelierParCanal();
  canal.Gauche->Ouvert = false;
  std::vector<std::string> journal;
  AjouterScripte(journal, "canal", dsiIdle, psiEnDernier, [&] {
    canal.Gauche->Ouvert = true;
    Pomper();
    return true;
  });
  auto timeout = CreerReference<TTimeoutInterlocuteur>(1000);
  auto attente = CreerReference<IAttente, TAttenteApplicationConsole>();
  // The factory receives the timeout as its wait manager, which is how the call made below comes
  // to be registered there.
  auto fabrique =
      CreerReference<IFabriqueInvocateursInterlocuteurs, TFabriqueInvocateursInterlocuteurs>(
          kTypeClientTous, attente, IPtr<IGestionAttenteMaxInterlocuteur>(timeout.get()));
  Appel = ProxyEssai(fabrique->Instancier(IA(), B->GetIdentifiant(), 0, 0));

  EXPECT_RAISES_MESSAGE(Appel->Vider(), EInterruptionAttenteReponse, kDureeDepassee);
  EXPECT_EQ(FHorloge.Sommeils(), (std::vector<int64_t>{500, 500}))
      << "checked every 500 ms, interrupted at the first check past 1000 ms";
  EXPECT_EQ(timeout->NombreEchanges(), 0u);
  EXPECT_FALSE(timeout->GetService()->GetActif());
  EXPECT_TRUE(A->GetGestionnaireReponses()->EstVide());
  // Reopening the channel does not bring the lost request back, so the service never ran.
  EXPECT_EQ(Service->Appels, 0);
  // Appel is not local to this test and would otherwise outlive the wait and the factory made
  // here.
  Appel = nullptr;
  Locale.Vider();
  attente = nullptr;
}

}  // namespace
