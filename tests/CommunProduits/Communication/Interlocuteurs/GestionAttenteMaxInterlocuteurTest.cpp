/*
 * Checks the manager that watches exchanges awaiting an answer and can interrupt them all.
 * Exchanges are registered and withdrawn by interlocutor and number, and the manager's idle
 * service is active only while some remain. An interruption sends an error answer for each
 * registered exchange, then blocks new registrations until the last one is withdrawn. The hop
 * between A and B keeps those messages for inspection.
 */
#include "CommunProduits/Communication/Interlocuteurs/GestionAttenteMaxInterlocuteur.h"

#include "CommunProduits/Communication/Interlocuteurs/ExceptionsInterlocuteur.h"
#include "tests/CommunProduits/Communication/Interlocuteurs/InvocateursEssai.h"

namespace {

using namespace InterlocuteursEssai;

// Counts its checks.
class TGestionEssai : public TGestionAttenteMaxInterlocuteur {
 public:
  KZ_CLASSE(TGestionEssai, TGestionAttenteMaxInterlocuteur)
  int Verifications = 0;

 protected:
  // Replaces the base's check, so an idle pass only counts and interrupts nothing by itself.
  void VerifierAttentes() override { ++Verifications; }
};

// A's exchanges await B, reached through a hop that records the interruptions sent.
class GestionAttenteMax : public Invocateurs {
 protected:
  void SetUp() override {
    Invocateurs::SetUp();
    Relier(A, B, IPtr<IIntermediaire>(Etape.get()));
  }
  // The manager is released before the base fixture frees the interlocutors that its exchanges
  // refer to.
  void LibererTout() override {
    Gestion = nullptr;
    Invocateurs::LibererTout();
  }
  // Registers an exchange in which AInterlocuteur is the one waiting and B the one expected to
  // answer.
  void Ajouter(const IPtr<TInterlocuteur>& AInterlocuteur, int32_t ANumero,
               int32_t AAutorisations = 0) {
    Gestion->AjouterEchange(
        IPtr<IInterlocuteur>(static_cast<IInterlocuteur*>(AInterlocuteur.get())),
        AInterlocuteur->GetIdentifiant(), B->GetIdentifiant(), ANumero, AAutorisations);
  }
  void Retirer(const IPtr<TInterlocuteur>& AInterlocuteur, int32_t ANumero) {
    Gestion->RetirerEchange(
        IPtr<IInterlocuteur>(static_cast<IInterlocuteur*>(AInterlocuteur.get())), ANumero);
  }
  bool ServiceActif() { return Gestion->GetService()->GetActif(); }

  IPtr<TIntermediaireEssai> Etape = CreerReference<TIntermediaireEssai>();
  IPtr<TGestionEssai> Gestion = CreerReference<TGestionEssai>();
};

TEST_F(GestionAttenteMax, TheIdleCheckRunsExactlyWhileExchangesAreRegistered) {
  EXPECT_FALSE(ServiceActif());
  TServicesApplication::Invoquer(dsiIdle);
  EXPECT_EQ(Gestion->Verifications, 0);

  Ajouter(A, 1);
  Ajouter(A, 2);
  EXPECT_TRUE(ServiceActif());
  TServicesApplication::Invoquer(dsiIdle);
  EXPECT_EQ(Gestion->Verifications, 1);

  // Neither withdrawal matches a registered pair: number 1 belongs to A, not B, and A has no
  // number 3. Both are ignored without an error.
  Retirer(B, 1);
  Retirer(A, 3);
  EXPECT_EQ(Gestion->NombreEchanges(), 2u) << "another interlocutor object, or another number";
  Retirer(A, 1);
  EXPECT_TRUE(ServiceActif());
  Retirer(A, 2);
  EXPECT_FALSE(ServiceActif());
  TServicesApplication::Invoquer(dsiIdle);
  EXPECT_EQ(Gestion->Verifications, 1);

  // This reference keeps the service object alive after the manager has gone, so its removal from
  // the application's list can be tested.
  const IPtr<IServiceVesk> service = Gestion->GetService();
  Gestion = nullptr;
  EXPECT_FALSE(TServicesApplication::Enlever(service.get())) << "the manager removed it";
}

TEST_F(GestionAttenteMax, InterruptingTwiceInterruptsEachExchangeOnceUntilAllAreWithdrawn) {
  Ajouter(A, 1);
  Ajouter(A, 2, 0x100);
  Gestion->Interrompre(u"trop long");
  // The second call sends nothing: there are still two messages, and both carry the first call's
  // text.
  Gestion->Interrompre(u"encore");
  ASSERT_EQ(Etape->Messages.size(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    const TIntermediaireEssai::TMessage& message = Etape->Messages[i];
    EXPECT_EQ(message.Source, A->GetIdentifiant());
    EXPECT_EQ(message.Cible, B->GetIdentifiant());
    EXPECT_EQ(message.NumeroEchange, static_cast<int32_t>(i + 1));
    // The interruption adds 0x48 to the authorisations given at registration: 0 becomes 0x48 and
    // 0x100 becomes 0x148.
    EXPECT_EQ(message.Autorisations, i == 0 ? 0x48 : 0x148) << "a bounced answer";
    const std::unique_ptr<Exception> erreur = EchecLu(message);
    EXPECT_TRUE(dynamic_cast<EInterruptionAttenteReponse*>(erreur.get()));
    EXPECT_EQ(erreur->Message(), u"trop long");
  }

  EXPECT_RAISES_MESSAGE(Ajouter(A, 3), Exception, u"Interruption en cours.");
  // One withdrawal is not enough, as exchange 2 still holds the interruption open.
  Retirer(A, 1);
  EXPECT_RAISES_MESSAGE(Ajouter(A, 3), Exception, u"Interruption en cours.");
  EXPECT_EQ(Gestion->NombreEchanges(), 1u);
  // Withdrawing the last exchange ends the interruption and stops the idle service; registration
  // then works again.
  Retirer(A, 2);
  EXPECT_FALSE(Gestion->GetInterruptionEnCours());
  EXPECT_FALSE(ServiceActif());
  Ajouter(A, 3);
  EXPECT_TRUE(ServiceActif());
}

TEST_F(GestionAttenteMax, AnInterlocutorClosedMeanwhileDoesNotSpareTheExchangesAfterIt) {
  IPtr<TInterlocuteur> ferme = NouvelInterlocuteur();
  Ajouter(ferme, 1);
  Ajouter(A, 2);
  ferme->Fermer();
  // The closed interlocutor comes first and its failure is raised only after the loop has gone on
  // to A, whose message is therefore sent.
  EXPECT_RAISES_MESSAGE(Gestion->Interrompre(u"trop long"), Exception, kCanalFerme);
  ASSERT_EQ(Etape->Messages.size(), 1u);
  EXPECT_EQ(Etape->Messages[0].NumeroEchange, 2);
  // The failed send does not cancel the interruption; it still lasts until both exchanges are
  // withdrawn, the closed one's included.
  EXPECT_TRUE(Gestion->GetInterruptionEnCours());
  Retirer(ferme, 1);
  Retirer(A, 2);
  EXPECT_FALSE(Gestion->GetInterruptionEnCours());
}

TEST_F(GestionAttenteMax, AnInterruptionWithNothingRegisteredLeavesRegistrationsOpen) {
  // An interruption ends when the last exchange is withdrawn, so one started with none registered
  // would have nothing to end it.
  Gestion->Interrompre(u"rien");
  EXPECT_FALSE(Gestion->GetInterruptionEnCours());
  Ajouter(A, 1);
  EXPECT_EQ(Gestion->NombreEchanges(), 1u);
}

TEST_F(GestionAttenteMax, NoManagerStartsOnceTheIdleServicesHaveStopped) {
  // The fixture's own manager was created before this stop; only the creation that follows is
  // refused.
  TServicesApplication::Arreter(dsiIdle);
  EXPECT_RAISES_MESSAGE(CreerReference<TGestionEssai>(), Exception,
                        u"Arrêt de l'application en cours...");
}

}  // namespace
