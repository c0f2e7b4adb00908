/*
 * Checks what a synchronous wait returns or raises according to how the exchange ended. Issue
 * creates a subscriber, lets a scripted wait play events on it, and turns the outcome into text,
 * so that one table can compare answers, errors and interruptions. In these scripts SurReponse or
 * SurException supplies the result, and Terminer then ends the exchange.
 */
#include "CommunProduits/Communication/Interlocuteurs/AbonneReponseServiceInvocableSynchrone.h"

#include <functional>

#include "tests/CommunProduits/Communication/Interlocuteurs/InvocateursEssai.h"

namespace {

using namespace InterlocuteursEssai;
using TAbonne = TAbonneReponseServiceInvocableSynchrone;

const String kAttenteInterrompue = u"L'attente a été interrompue avant d'obtenir une réponse.";

// What happens to the subscriber while it waits; the wait ends as soon as its condition holds
// after a round, the application stopping at the first check when AArret.
String Issue(bool AInterruptible, bool AArret, const std::function<void(TAbonne&)>& AEvenements) {
  auto abonne = CreerReference<TAbonne>(AInterruptible);
  bool premier = true;
  IPtr<IAttente> attente = AttenteScriptee([&](IConditionFinDAttente& ACondition, int64_t) {
    // The stop is presented only in this first check, before any event. An interruptible
    // subscriber ends here and AEvenements never runs, so the case {true, true, reponse} gives an
    // interruption rather than "ok"; a non-interruptible one goes on to its answer.
    if (premier && ACondition.EstAtteinte(AArret, false)) return true;
    if (premier) AEvenements(*abonne);
    premier = false;
    return ACondition.EstAtteinte(false, true);
  });
  try {
    const TBytes reponse = abonne->Attendre(attente, 0);
    return u"réponse " + DepuisUtf8(std::string(reponse.begin(), reponse.end()));
  } catch (const EAbort& e) {
    // EAbort must be caught before its base Exception. One received from the peer and one due to
    // an interruption share this prefix, so only the message tells them apart.
    return u"EAbort " + e.Message();
  } catch (const Exception& e) {
    return e.NomClasse() + u" " + e.Message();
  }
}

TEST(AbonneReponseServiceInvocableSynchrone, TheWaitEndsWithWhatEndedTheExchange) {
  const IPtr<IContexteSerialisation> aucun;
  const auto reponse = [&](TAbonne& AAbonne) {
    AAbonne.SurReponse(-1, aucun, TBytes{'o', 'k'}, 0);
    AAbonne.Terminer(false, String());
  };
  const auto exception = [](TAbonne& AAbonne) {
    AAbonne.SurException(std::make_unique<EAbort>(u"refus du pair"));
    AAbonne.Terminer(false, String());
  };
  // Ending with true and a text, without a result, makes the wait raise an Exception carrying that
  // text.
  const auto abandon = [](TAbonne& AAbonne) { AAbonne.Terminer(true, u"canal fermé"); };
  // The peer's exception arrived first and takes precedence over the closing text, so "du pair" is
  // raised, not "canal fermé".
  const auto exceptionPuisAbandon = [](TAbonne& AAbonne) {
    AAbonne.SurException(std::make_unique<Exception>(u"du pair"));
    AAbonne.Terminer(true, u"canal fermé");
  };
  // The first ending stands: the wait returns an empty answer, shown as "réponse " with nothing
  // after it, and "trop tard" is ignored.
  const auto termineDeuxFois = [](TAbonne& AAbonne) {
    AAbonne.Terminer(false, String());
    AAbonne.Terminer(true, u"trop tard");
  };
  struct TCas {
    bool Interruptible;
    bool Arret;
    std::function<void(TAbonne&)> Evenements;
    String Attendu;
  } const cas[] = {
      {true, false, reponse, u"réponse ok"},
      {true, false, exception, u"EAbort refus du pair"},
      {true, false, abandon, u"Exception canal fermé"},
      {true, false, exceptionPuisAbandon, u"Exception du pair"},
      {true, false, termineDeuxFois, u"réponse "},
      {true, true, reponse, u"EAbort " + kAttenteInterrompue},
      {false, true, reponse, u"réponse ok"},
  };
  for (const TCas& c : cas) EXPECT_EQ(Issue(c.Interruptible, c.Arret, c.Evenements), c.Attendu);
}

TEST(AbonneReponseServiceInvocableSynchrone, TheStopDoesNotInterruptAnEndedExchange) {
  auto abonne = CreerReference<TAbonne>(true);
  abonne->Terminer(false, String());
  // The condition holds because the exchange is over, so the stop passed at the same time must not
  // count as an interruption.
  EXPECT_TRUE(abonne->EstAtteinte(true, false));
  EXPECT_FALSE(abonne->EstInterrompue());
}

}  // namespace
