/*
 * Checks the invoker through which B calls back an exchange pending in A. Calls leave one way
 * under the peer's exchange number, and releasing the invoker sends the end marker, method -1. The
 * fixture records what B sends, and one test links A directly to watch the subscriber receive it.
 */
#include "CommunProduits/Communication/Interlocuteurs/InvocateurCallbackInterlocuteur.h"

#include "CommunProduits/Communication/Interlocuteurs/InvocateursMultiples.h"
#include "tests/CommunProduits/Communication/Interlocuteurs/InvocateursEssai.h"

namespace {

using namespace InterlocuteursEssai;

// B calls back A's pending exchange 7; A is reached through a hop that records what B sends.
class InvocateurCallback : public Invocateurs {
 protected:
  void SetUp() override {
    // The base must run first, since Relier needs A and B.
    Invocateurs::SetUp();
    Relier(B, A, IPtr<IIntermediaire>(Etape.get()));
  }
  IPtr<IInvocateurService> Rappel(int32_t AAutorisations = 0) {
    return CreerReference<IInvocateurService, TInvocateurCallbackInterlocuteur>(
        IB(), 512u, A->GetIdentifiant(), 7, AAutorisations);
  }
  // Announces the removal of an image to B's subscribers, among which the invoker registers
  // itself.
  void ImageSupprimee(const TGUID& AIdentifiant) {
    B->GetAbonnes()->GetInvocateurDe<IAbonneInterlocuteur>()->SurSuppressionIdentifiantImage(
        AIdentifiant);
  }

  // Initialised with the fixture object, so it exists before SetUp links through it.
  IPtr<TIntermediaireEssai> Etape = CreerReference<TIntermediaireEssai>();
};

TEST_F(InvocateurCallback, ACallGoesOneWayUnderThePeersExchangeAndReleaseEndsTheCallback) {
  const int32_t abonnesAvant = B->GetAbonnes()->Nombre();
  IPtr<IInvocateurService> rappel = Rappel(0x100000);
  EXPECT_TRUE(rappel->EstSansReponse());
  EXPECT_EQ(rappel->TypeDeClient(), 512u);
  EXPECT_EQ(B->GetAbonnes()->Nombre(), abonnesAvant + 1);

  EXPECT_TRUE(rappel->Invoquer(IServiceEssai::IID, 4, TBytes{5}, 0x100, false).empty());
  ASSERT_EQ(Etape->Messages.size(), 1u);
  EXPECT_EQ(Etape->Messages[0].Source, B->GetIdentifiant());
  EXPECT_EQ(Etape->Messages[0].Cible, A->GetIdentifiant());
  EXPECT_EQ(Etape->Messages[0].NumeroEchange, 7);
  // 0x100000 comes from the constructor and 0x100 from this call; the end marker below lacks the
  // latter.
  EXPECT_EQ(Etape->Messages[0].Autorisations, 0x181104);
  EXPECT_EQ(Etape->Messages[0].Octets, EcrireMessageRequete(IServiceEssai::IID, 4, TBytes{5}, {}));

  // Dropping the last reference sends the end and also removes the invoker from B's subscribers.
  rappel = nullptr;
  ASSERT_EQ(Etape->Messages.size(), 2u);
  EXPECT_EQ(Etape->Messages[1].NumeroEchange, 7);
  EXPECT_EQ(Etape->Messages[1].Autorisations, 0x181004);
  EXPECT_EQ(Etape->Messages[1].Octets, EcrireMessageRequete(TGUID(), -1, {}, {}));
  EXPECT_EQ(B->GetAbonnes()->Nombre(), abonnesAvant);
}

TEST_F(InvocateurCallback, NothingIsSentOnceThePeersImageIsGone) {
  IPtr<IInvocateurService> rappel = Rappel();
  ImageSupprimee(NouveauGuid());
  rappel->Invoquer(IServiceEssai::IID, 4, {}, 0, false);
  EXPECT_EQ(Etape->Messages.size(), 1u) << "another peer's image";
  ImageSupprimee(A->GetIdentifiant());
  rappel->Invoquer(IServiceEssai::IID, 4, {}, 0, false);
  rappel = nullptr;
  EXPECT_EQ(Etape->Messages.size(), 1u) << "neither the call nor the end";
}

TEST_F(InvocateurCallback, TheCallerReceivesTheCallsBackThenTheEndOfItsExchange) {
  RelierDirectement();
  auto abonne = CreerReference<TAbonneEssai>();
  // Takes a real number from A, so that the calls find a waiting subscriber.
  const int32_t numero = A->GetGestionnaireReponses()->Ajouter(
      IPtr<IAbonneReponseServiceInvocable>(abonne.get()), B->GetIdentifiant());
  auto rappel = CreerReference<IInvocateurService, TInvocateurCallbackInterlocuteur>(
      IB(), 512u, A->GetIdentifiant(), numero, kMessageRappel);
  rappel->Invoquer(IServiceEssai::IID, 4, {}, 0, false);
  rappel->Invoquer(IServiceEssai::IID, 5, {}, 0, false);
  EXPECT_EQ(abonne->Rappels, (std::vector<int32_t>{4, 5}));
  EXPECT_FALSE(abonne->Termine);
  rappel = nullptr;
  EXPECT_TRUE(abonne->Termine);
  EXPECT_FALSE(abonne->Abandon);
  EXPECT_TRUE(A->GetGestionnaireReponses()->EstVide());
}

TEST_F(InvocateurCallback, ReleasingAfterTheInterlocutorClosedRaisesNothing) {
  IPtr<IInvocateurService> rappel = Rappel();
  B->Fermer();
  // The end can no longer be sent, and the release must not raise.
  rappel = nullptr;
  EXPECT_TRUE(Etape->Messages.empty());
}

}  // namespace
