#include "CommunProduits/Communication/Interlocuteurs/InvocateurServiceInterlocuteur.h"

#include "CommunProduits/Communication/Interlocuteurs/ExceptionsInterlocuteur.h"
#include "CommunProduits/Communication/Interlocuteurs/TimeoutInterlocuteur.h"
#include "tests/CommunProduits/Communication/Interlocuteurs/InvocateursEssai.h"

namespace {

using namespace InterlocuteursEssai;

const String kAttenteInterrompue = u"L'attente a été interrompue avant d'obtenir une réponse.";

class InvocateurService : public Invocateurs {
 protected:
  IPtr<TInvocateurServiceInterlocuteur> Invocateur(
      const IPtr<IAttente>& AAttente,
      const IPtr<IGestionAttenteMaxInterlocuteur>& AGestion = nullptr,
      const TGUID* PIdCible = nullptr) {
    return CreerReference<TInvocateurServiceInterlocuteur>(
        IA(), 32u, PIdCible ? *PIdCible : B->GetIdentifiant(), AAttente, AGestion);
  }
  // A wait that delivers what the channels hold, then checks; AArret: the application stops.
  IPtr<TAttenteScriptee> AttenteQuiPompe(bool AArret = false) {
    return CreerReference<TAttenteScriptee>(
        [this, AArret](IConditionFinDAttente& ACondition, int64_t) {
          if (ACondition.EstAtteinte(AArret, false)) return true;
          Pomper();
          return ACondition.EstAtteinte(false, true);
        });
  }
  IPtr<IAttente> AttenteInterdite() {
    return AttenteScriptee([](IConditionFinDAttente&, int64_t) {
      ADD_FAILURE() << "nobody may wait";
      return true;
    });
  }
};

TEST_F(InvocateurService, AnAsynchronousCallSendsExchangeZeroAndReturnsAtOnce) {
  auto etape = CreerReference<TIntermediaireEssai>();
  Relier(A, B, IPtr<IIntermediaire>(etape.get()));
  IPtr<TInvocateurServiceInterlocuteur> invocateur = Invocateur(AttenteInterdite());
  EXPECT_EQ(invocateur->TypeDeClient(), 32u);
  EXPECT_FALSE(invocateur->EstSansReponse());
  EXPECT_TRUE(invocateur->Invoquer(IServiceEssai::IID, 3, TBytes{1, 2}, 0x100, true).empty());
  ASSERT_EQ(etape->Messages.size(), 1u);
  const TIntermediaireEssai::TMessage& message = etape->Messages[0];
  EXPECT_EQ(message.Source, A->GetIdentifiant());
  EXPECT_EQ(message.Cible, B->GetIdentifiant());
  EXPECT_EQ(message.NumeroEchange, 0);
  EXPECT_EQ(message.Autorisations, 0x104);
  EXPECT_EQ(message.Octets, EcrireMessageRequete(IServiceEssai::IID, 3, TBytes{1, 2}, {}));
  EXPECT_TRUE(A->GetGestionnaireReponses()->EstVide());
}

TEST_F(InvocateurService, ASynchronousCallReturnsThePeersResultOrRaisesItsExceptionAsItsClass) {
  TCanalInterlocuteursMemoire& canal = RelierParCanal();
  IPtr<TAttenteScriptee> attente = AttenteQuiPompe();
  Appel = ProxyEssai(Invocateur(IPtr<IAttente>(attente.get())));
  String b = u"é";
  double c = 0;
  EXPECT_EQ(Appel->F(7, b, c), 9);
  EXPECT_EQ(b, u"ok");
  EXPECT_EQ(c, 2.5);
  EXPECT_RAISES_MESSAGE(Appel->Lever(u"refusé"), EErreurEssai, u"refusé");
  EXPECT_EQ(attente->Delais, (std::vector<int64_t>{0, 0})) << "no limit without a maximum wait";
  ASSERT_EQ(canal.Gauche->Envoyes.size(), 2u);
  EXPECT_NE(canal.Gauche->Envoyes[0].NumeroEchange, 0);
  EXPECT_EQ(canal.Gauche->Envoyes[0].Autorisations, 0x4);
  EXPECT_TRUE(A->GetGestionnaireReponses()->EstVide());
}

TEST_F(InvocateurService, TheApplicationsStopEndsTheWaitUnlessTheCallForbidsIt) {
  // C serves calls flagged as not interruptible.
  IPtr<TInterlocuteur> c = NouvelInterlocuteur();
  IPtr<TServiceEssai> serviceC =
      CreerServiceInvocable<TServiceEssai>(c->GetListeProxies(), kAttenteNonInterruptibleParArret);
  TCanalInterlocuteursMemoire& versC = RelierParCanal(A, c);
  RelierParCanal();
  auto timeout = CreerReference<TTimeoutInterlocuteur>(0);
  const IPtr<IAttente> attente(AttenteQuiPompe(true).get());

  Appel = ProxyEssai(Invocateur(attente, IPtr<IGestionAttenteMaxInterlocuteur>(timeout.get())));
  EXPECT_RAISES_MESSAGE(Appel->Vider(), EAbort, kAttenteInterrompue);
  EXPECT_EQ(timeout->NombreEchanges(), 0u) << "withdrawn although the wait raised";

  const TGUID idC = c->GetIdentifiant();
  IPtr<IServiceEssai> appelC =
      ProxyEssai(Invocateur(attente, IPtr<IGestionAttenteMaxInterlocuteur>(timeout.get()), &idC),
                 kAttenteNonInterruptibleParArret);
  appelC->Vider();
  EXPECT_EQ(serviceC->Appels, 1);
  EXPECT_EQ(versC.Gauche->Envoyes[0].Autorisations, kAttenteNonInterruptibleParArret | 0x4);
  EXPECT_EQ(timeout->NombreEchanges(), 0u);
  appelC = nullptr;
  Locale.Vider();
  serviceC = nullptr;
  c->Fermer();
}

TEST_F(InvocateurService, UnderAMaximumWaitTheConditionIsCheckedAtLeastEvery500Ms) {
  RelierParCanal();
  IPtr<TAttenteScriptee> attente = AttenteQuiPompe();
  auto timeout = CreerReference<TTimeoutInterlocuteur>(1000);
  Appel = ProxyEssai(Invocateur(IPtr<IAttente>(attente.get()),
                                IPtr<IGestionAttenteMaxInterlocuteur>(timeout.get())));
  Appel->Vider();
  EXPECT_EQ(attente->Delais, std::vector<int64_t>{500});
  EXPECT_EQ(timeout->NombreEchanges(), 0u);
  EXPECT_FALSE(timeout->GetService()->GetActif());
}

TEST_F(InvocateurService, ACallLeavingWithoutWaitingLeavesNoPendingExchange) {
  TCanalInterlocuteursMemoire& canal = RelierParCanal();
  auto timeout = CreerReference<TTimeoutInterlocuteur>(1000);
  // An interruption under way: its exchange is still registered.
  timeout->AjouterEchange(IA(), A->GetIdentifiant(), B->GetIdentifiant(), 999, 0);
  timeout->Interrompre(u"trop long");
  Appel = ProxyEssai(
      Invocateur(AttenteInterdite(), IPtr<IGestionAttenteMaxInterlocuteur>(timeout.get())));
  EXPECT_RAISES_MESSAGE(Appel->Vider(), Exception, u"Interruption en cours.");
  EXPECT_TRUE(A->GetGestionnaireReponses()->EstVide());
  EXPECT_EQ(canal.Gauche->Envoyes.size(), 2u) << "the interruption, then the request";

  // A request its interlocutor refuses to send.
  IPtr<TInterlocuteur> ferme = NouvelInterlocuteur();
  ferme->Fermer();
  auto invocateur = CreerReference<IInvocateurService, TInvocateurServiceInterlocuteur>(
      IPtr<IInterlocuteur>(static_cast<IInterlocuteur*>(ferme.get())), 32u, B->GetIdentifiant(),
      AttenteInterdite(), nullptr);
  EXPECT_RAISES_MESSAGE(invocateur->Invoquer(IServiceEssai::IID, 3, {}, 0, false), Exception,
                        kCanalFerme);
  EXPECT_TRUE(ferme->GetGestionnaireReponses()->EstVide());
}

TEST_F(InvocateurService, AnAnswerFromAnotherPeerLeavesTheCallWaitingForItsTarget) {
  TCanalInterlocuteursMemoire& canal = RelierParCanal();
  bool forge = false;
  IPtr<IAttente> attente = AttenteScriptee([&](IConditionFinDAttente& ACondition, int64_t) {
    if (!forge) {
      forge = true;
      const TGUID autre = NouveauGuid();
      A->TraiterReponse(autre, A->GetIdentifiant(), canal.Gauche->Envoyes.back().NumeroEchange, 0,
                        0, OctetsHexa("2A 00 00 00"));
      EXPECT_FALSE(ACondition.EstAtteinte(false, false));
    }
    Pomper();
    return ACondition.EstAtteinte(false, true);
  });
  Appel = ProxyEssai(Invocateur(attente));
  String b = u"é";
  double c = 0;
  EXPECT_EQ(Appel->F(7, b, c), 9);
  EXPECT_TRUE(forge);
}

TEST_F(InvocateurService, AnInvokerReleasedDuringItsWaitFinishesTheCall) {
  RelierParCanal();
  auto timeout = CreerReference<TTimeoutInterlocuteur>(1000);
  IPtr<IInvocateurService> invocateur;
  IPtr<IAttente> attente = AttenteScriptee([&](IConditionFinDAttente& ACondition, int64_t) {
    invocateur = nullptr;
    Pomper();
    return ACondition.EstAtteinte(false, true);
  });
  invocateur = Invocateur(attente, IPtr<IGestionAttenteMaxInterlocuteur>(timeout.get()));
  IInvocateurService* brut = invocateur.get();
  EXPECT_EQ(brut->Invoquer(IServiceEssai::IID, 3, {}, 0, false), TBytes{});
  EXPECT_EQ(Service->Appels, 1);
  EXPECT_EQ(timeout->NombreEchanges(), 0u);
}

TEST_F(InvocateurService, ItsContextHoldsTheTargetBelowTheInterlocutorsContext) {
  IPtr<TInvocateurServiceInterlocuteur> invocateur = Invocateur(AttenteInterdite());
  const IPtr<IContexteSerialisation> contexte = invocateur->GetContexteSerialisation();
  EXPECT_EQ(IdCibleContexte(*contexte), B->GetIdentifiant());
  EXPECT_EQ(contexte->GetInterface(u"Interlocuteur").get(), A->CommeInterface());
  EXPECT_EQ(invocateur->GetContexteSerialisation().get(), contexte.get());
  EXPECT_EQ(IdCibleContexte(*A->GetContexteSerialisation()), TGUID());

  A->SetContexteSerialisationParent(
      CreerReference<IContexteSerialisation, TContexteSerialisation>(nullptr));
  const IPtr<IContexteSerialisation> nouveau = invocateur->GetContexteSerialisation();
  EXPECT_NE(nouveau.get(), contexte.get()) << "follows the interlocutor's new context";
  EXPECT_EQ(IdCibleContexte(*nouveau), B->GetIdentifiant());
}

}  // namespace
