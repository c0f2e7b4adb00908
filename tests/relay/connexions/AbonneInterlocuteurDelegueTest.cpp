/*
 * Raises events directly on a subscriber built from a table of routines and checks what its owner
 * receives. A helper fills four routines, which write into the owner's list along with the value
 * fixed at subscription, here "canal-1". Events that have no routine in the table must pass
 * without effect. After Oublier the same events must leave both the owner's list and the refusal
 * untouched.
 */
#include "relay/connexions/AbonneInterlocuteurDelegue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CommunProduits/Base/Exception.h"

namespace {

// Records what reaches it, with the value its subscription keeps.
struct TProprietaireDelegueEssai {
  std::vector<std::string> Recus;
};

using TAbonneDelegueEssai = TAbonneInterlocuteurDelegue<TProprietaireDelegueEssai, std::string>;

IPtr<TAbonneDelegueEssai> AbonneDelegueEssai(TProprietaireDelegueEssai& AProprietaire) {
  return CreerReference<TAbonneDelegueEssai>(
      AProprietaire,
      TAbonneDelegueEssai::TypeRoutines{
          .Erreur =
              [](TProprietaireDelegueEssai& AEssai, const std::string& AValeur,
                 const IPtr<IInterlocuteur>&, const String& AMessage,
                 TypeGenresErreurInterlocuteur) {
                AEssai.Recus.push_back(AValeur + " erreur " + EnUtf8(AMessage));
              },
          .Trace =
              [](TProprietaireDelegueEssai& AEssai, const std::string& AValeur,
                 const String& AMessage) {
                AEssai.Recus.push_back(AValeur + " trace " + EnUtf8(AMessage));
              },
          .VerificationContraintes =
              [](TProprietaireDelegueEssai& AEssai, const std::string& AValeur, const TGUID&,
                 TPossede<TExceptionParametre>& AException) {
                AEssai.Recus.push_back(AValeur + " contraintes");
                // The routine answers through its reference parameter: filling AException is how a
                // refusal gets back to whoever raised the event.
                AException = CreerPossede<TExceptionParametre>(Exception(u"refus"));
              },
          .DesactivationConnecteur =
              [](TProprietaireDelegueEssai& AEssai, const std::string& AValeur) {
                AEssai.Recus.push_back(AValeur + " desactivation");
              }},
      std::string("canal-1"));
}

TEST(AbonneInterlocuteurDelegue, PassesTheEventsItIsGivenWithItsValueAndIgnoresTheOthers) {
  // The owner is passed by reference, so it is declared before the subscriber and destroyed after
  // it.
  TProprietaireDelegueEssai proprietaire;
  const IPtr<TAbonneDelegueEssai> abonne = AbonneDelegueEssai(proprietaire);
  TPossede<TExceptionParametre> exception;
  // The connection, the added image and the activation have no routine in the table, so seven
  // calls leave four lines, in call order.
  abonne->SurConnexion(nullptr);
  abonne->SurTrace(u"t");
  abonne->SurErreur(nullptr, u"e", {});
  abonne->SurAjoutIdentifiantImage(TGUID{});
  abonne->SurVerificationContraintesApplicatives(TGUID{}, exception);
  abonne->SurActivationConnecteur();
  abonne->SurDesactivationConnecteur();
  EXPECT_EQ(proprietaire.Recus,
            (std::vector<std::string>{"canal-1 trace t", "canal-1 erreur e", "canal-1 contraintes",
                                      "canal-1 desactivation"}));
  ASSERT_TRUE(exception);  // the routine's refusal reaches the interlocutor
}

TEST(AbonneInterlocuteurDelegue, AForgottenOwnerHearsNothingMore) {
  TProprietaireDelegueEssai proprietaire;
  const IPtr<TAbonneDelegueEssai> abonne = AbonneDelegueEssai(proprietaire);
  abonne->Oublier();
  TPossede<TExceptionParametre> exception;
  abonne->SurTrace(u"t");
  abonne->SurVerificationContraintesApplicatives(TGUID{}, exception);
  abonne->SurDesactivationConnecteur();
  EXPECT_TRUE(proprietaire.Recus.empty());
  // The refusal comes from the owner's routine, so once the owner is forgotten the check must
  // leave the exception empty.
  EXPECT_FALSE(exception);
}

}  // namespace
