/*
 * Checks how a callback passed as a call parameter becomes an exchange number on the wire and a
 * working proxy on the other side. The first group of tests makes real calls from A to B, then
 * uses or releases what B stored and looks at the caller's objects and at A's pending exchanges.
 * The second group drives the serialiser directly, with contexts chosen by the test, and also
 * checks how its description is written, read back and compared. Both rest on one life cycle:
 * writing a callback that is not nil opens an exchange at A, which holds the object until the
 * proxy is released or the exchange is cancelled.
 */
#include "CommunProduits/Communication/Rappels/SerialisateurParametreCallback.h"

#include "CommunProduits/Communication/Interlocuteurs/InvocateurCallbackInterlocuteur.h"
#include "CommunProduits/Communication/Rappels/CallbackAvecAttente.h"
#include "CommunProduits/Communication/Rappels/FabriqueProgression.h"
#include "CommunProduits/Communication/Rappels/SerialisateurFabriqueProgression.h"
#include "CommunProduits/Serialisation/BinaryFormatter.h"
#include "CommunProduits/Serialisation/ContexteSerialisation.h"
#include "tests/CommunProduits/Communication/Rappels/ProgressionsEssai.h"
#include "tests/CommunProduits/Communication/Rappels/RappelsEssai.h"
#include "tests/CommunProduits/Communication/Services/ProxiesEnOctetsEssai.h"

namespace {

using namespace RappelsEssai;
using namespace ProgressionsEssai;

// A callback object that records what reaches it, counted so that its release shows.
class TCallbackEssai
    : public TImplemente<TObjetInterfacable, ICallbackStatutOperation, ICallbackServiceAsynchrone> {
 public:
  // Implements both the status interface and the end-of-exchange interface, so a single journal
  // shows the order of the calls and of the end.
  KZ_CLASSE(TCallbackEssai, TObjetInterfacable)
  explicit TCallbackEssai(std::vector<std::string>& AJournal)
      : TImplemente(true), FJournal(AJournal) {
    ++Vivants;
  }
  ~TCallbackEssai() override { --Vivants; }

  void SignalerSucces() override { FJournal.push_back("Succes"); }
  void SignalerEchec(const String& AErreur) override {
    FJournal.push_back("Echec " + EnUtf8(AErreur));
  }
  void SignalerCodeEchec(uint32_t ACode, const String& AErreur) override {
    FJournal.push_back("CodeEchec " + std::to_string(ACode) + " " + EnUtf8(AErreur));
  }
  void SurErreurServiceAsynchrone(bool AAbandon, const String& AMessage) override {
    // The flag is written as 0 or 1: a normal end with no message gives "Fin 0 ", with its
    // trailing space, and a cancellation gives "Fin 1 " and the reason.
    FJournal.push_back("Fin " + std::to_string(AAbandon) + " " + EnUtf8(AMessage));
  }

  // Shared by all the tests of the process, which compare it with exact values: a callback left
  // alive by one test would upset the next.
  static inline int Vivants = 0;

 private:
  // Only a reference: the vector must outlive the callback, whose last call may come during the
  // teardown.
  std::vector<std::string>& FJournal;
};

class CallbacksEnAppel : public Rappels {
 protected:
  IPtr<ICallbackStatutOperation> CallbackEssai() {
    return CreerReference<ICallbackStatutOperation, TCallbackEssai>(Journal);
  }

  // Outlives the callbacks, which B may still hold when the test ends.
  std::vector<std::string> Journal;
};

TEST_F(CallbacksEnAppel, ANilCallbackTravelsAsExchangeZeroAndArrivesNil) {
  Proxy->Lancer(nullptr, nullptr);
  EXPECT_EQ(NumerosEnvoyes(), (std::vector<int32_t>{0, 0}));
  EXPECT_FALSE(ServiceRappels->Callbacks[0]);
  EXPECT_FALSE(ServiceRappels->Callbacks[1]);
  // Zero stands for nil on the wire and opens no exchange, so A has nothing left to wait for.
  EXPECT_TRUE(A->GetGestionnaireReponses()->EstVide());
}

TEST_F(CallbacksEnAppel, TwoCallbacksGetTwoExchangesAndEachCallBackReachesItsOwnObject) {
  auto premier = CreerReference<TCallbackAvecAttente>();
  auto second = CreerReference<TCallbackAvecAttente>();
  Proxy->Lancer(IPtr<ICallbackStatutOperation>(premier.get()),
                IPtr<ICallbackStatutOperation>(second.get()));
  const std::vector<int32_t> numeros = NumerosEnvoyes();
  ASSERT_EQ(numeros.size(), 2u);
  EXPECT_GE(numeros[0], 1);
  EXPECT_GE(numeros[1], 1);
  EXPECT_NE(numeros[0], numeros[1]);

  // B holds proxies whose invokers call A back, one way, under A's numbers.
  for (int i = 0; i < 2; ++i) {
    // The static cast first reaches the common invoker class; the dynamic cast then gives null
    // unless the invoker is the callback kind, which the assertion below catches.
    auto* invocateur =
        dynamic_cast<TInvocateurCallbackInterlocuteur*>(static_cast<TInvocateurInterlocuteur*>(
            Supports<IProxyServiceInvocable>(ServiceRappels->Callbacks[i])->GetInvocateur().get()));
    ASSERT_TRUE(invocateur);
    EXPECT_EQ(invocateur->GetIdCible(), A->GetIdentifiant());
    // The number B calls under is the one read in the request's bytes, in the order of the
    // parameters.
    EXPECT_EQ(invocateur->GetNumeroEchange(), numeros[i]);
    EXPECT_EQ(invocateur->GetAutorisations(), 0x181000);
  }

  // The second callback is signalled first, so that a mix-up between the two would show on the
  // first, which must still be pending.
  ServiceRappels->Callbacks[1]->SignalerCodeEchec(7, u"disque plein");
  EXPECT_FALSE(premier->EstFait());
  EXPECT_EQ(second->CodeErreur(), 7u);
  EXPECT_EQ(second->Erreur(), u"disque plein");
  ServiceRappels->Callbacks[0]->SignalerEchec(u"x");
  // SignalerEchec carries no code, and the waiting callback then reports code 1.
  EXPECT_EQ(premier->CodeErreur(), 1u);
  EXPECT_EQ(premier->Erreur(), u"x");
}

TEST_F(CallbacksEnAppel, ReleasingTheProxyEndsTheExchangeThenTheCallbackObjectIsReleased) {
  Proxy->Lancer(CallbackEssai(), nullptr);
  EXPECT_EQ(TCallbackEssai::Vivants, 1) << "kept by A's pending exchange";
  ServiceRappels->Callbacks[0]->SignalerSucces();
  EXPECT_FALSE(A->GetGestionnaireReponses()->EstVide()) << "a call back does not end it";
  // Dropping B's last reference to the proxy is what tells A that the exchange is over. The end
  // has arrived when clear returns, so the journal can be read at once.
  ServiceRappels->Callbacks.clear();
  EXPECT_EQ(Journal, (std::vector<std::string>{"Succes", "Fin 0 "}));
  EXPECT_EQ(TCallbackEssai::Vivants, 0);
  EXPECT_TRUE(A->GetGestionnaireReponses()->EstVide());

  // A status callback already done ignores the end.
  auto fait = CreerReference<TCallbackAvecAttente>();
  Proxy->Lancer(IPtr<ICallbackStatutOperation>(fait.get()), nullptr);
  ServiceRappels->Callbacks[0]->SignalerSucces();
  // The end arrives after the success and must not turn it into a failure.
  ServiceRappels->Callbacks.clear();
  EXPECT_TRUE(fait->EstUnSucces());
}

TEST_F(CallbacksEnAppel, OnlyThePeerTheCallWentToMayCallBack) {
  Proxy->Lancer(CallbackEssai(), nullptr);
  const int32_t numero = NumerosEnvoyes()[0];
  const IPtr<IGestionnaireReponsesServicesInvocables> reponses = A->GetGestionnaireReponses();
  // Plays a call back by hand, with the right number but a source that is not B: it must be
  // dropped without a trace. Method number 3 is SignalerSucces, as the journal shows below.
  reponses->SurReponse(numero, NouveauGuid(), 3, A->GetContexteSerialisation(), {}, kMessageRappel);
  EXPECT_TRUE(Journal.empty());
  // Only the source differs from the previous attempt, so it alone decides whether the call goes
  // through.
  reponses->SurReponse(numero, B->GetIdentifiant(), 3, A->GetContexteSerialisation(), {},
                       kMessageRappel);
  EXPECT_EQ(Journal, (std::vector<std::string>{"Succes"}));
}

TEST_F(CallbacksEnAppel, CancellingTheCallersExchangesTellsTheCallbackWhichThenHearsNothingMore) {
  Proxy->Lancer(CallbackEssai(), nullptr);
  // Cancelling gives the callback its end with the abandon flag set and releases it at once,
  // although B still holds its proxy.
  A->GetGestionnaireReponses()->Annuler(0, true, kCanalFerme);
  EXPECT_EQ(TCallbackEssai::Vivants, 0);
  // The proxy still works on B's side, but its number no longer leads to an exchange at A. Neither
  // this call nor the release after it adds to the journal, which keeps its single line.
  ServiceRappels->Callbacks[0]->SignalerSucces();
  ServiceRappels->Callbacks.clear();
  EXPECT_EQ(Journal, (std::vector<std::string>{"Fin 1 " + EnUtf8(kCanalFerme)}));
}

TEST_F(CallbacksEnAppel, AnAsynchronousCallReportsThroughACallbackWithWaitAndAProgressFactory) {
  auto fenetres = CreerReference<TFabriqueAsyncEssai>(true);
  // The asynchronous factory is wrapped to fit the parameter's type, so B's calls on the factory
  // end up in the Appels of fenetres.
  Proxy->Progresser(CreerFabriqueProgression(IPtr<IFabriqueProgressionAsync>(fenetres.get())));
  const IPtr<ICallbackStatutOperationResult> callback = CreerCallbackAvecAttente();
  Proxy->Lancer(callback, nullptr);

  // B works while A waits: it drives a gauge of A's, then reports.
  int tours = 0;
  // The script stands for the time A spends waiting. On the first turn, tours is 0 and the
  // condition is not yet met; on the second, tours is 1, B's work is done inside the wait and the
  // condition becomes true.
  callback->Attendre(AttenteScriptee([&](IConditionFinDAttente& ACondition, int64_t) {
                       if (tours++ == 1) {
                         // The interruption option is asked for here, yet the recorded call below
                         // shows "Instancier 0": it is lost on the way through the proxy.
                         IPtr<IProgression> jauge = ServiceRappels->Fabrique->Creer(
                             {TKzPatienceOption::KzPOAvecInterruption}, u"Travail");
                         jauge->SetValeur(50);
                         EXPECT_FALSE(jauge->Interruption());
                         // The gauge is released before the success is signalled, so that
                         // "Liberer" is already recorded when the wait ends.
                         jauge = nullptr;
                         ServiceRappels->Callbacks[0]->SignalerSucces();
                       }
                       return ACondition.EstAtteinte(false, true);
                     }),
                     nullptr, 60000);
  EXPECT_TRUE(callback->EstUnSucces());
  EXPECT_EQ(fenetres->Appels,
            (std::vector<std::string>{"Instancier 0 Travail", "SetValeur 50", "Liberer"}))
      << "a factory behind a proxy is not local: no interruption";

  // The factory and the callback each hold an exchange at A, and both must be released before
  // nothing is pending.
  ServiceRappels->Fabrique = nullptr;
  ServiceRappels->Callbacks.clear();
  EXPECT_TRUE(A->GetGestionnaireReponses()->EstVide());
}

TEST_F(CallbacksEnAppel, AFailureReportedByTheServiceIsRaisedByTheWait) {
  const IPtr<ICallbackStatutOperationResult> callback = CreerCallbackAvecAttente();
  Proxy->Lancer(callback, nullptr);
  // The failure arrives before the wait starts. It is kept in the callback, and Attendre raises it
  // with the service's own message.
  ServiceRappels->Callbacks[0]->SignalerEchec(u"Échec distant");
  EXPECT_RAISES_MESSAGE(
      callback->Attendre(AttenteScriptee([](IConditionFinDAttente& ACondition, int64_t) {
                           return ACondition.EstAtteinte(false, true);
                         }),
                         nullptr, 60000),
      Exception, u"Échec distant");
}

// The serialiser alone, over a formatter whose context the test makes.
class SerialisateurCallback : public Rappels {
 protected:
  // The exchange number written for ACallback with AContexte.
  TBytes Ecrire(const IPtr<ICallbackStatutOperation>& ACallback,
                const IPtr<IContexteSerialisation>& AContexte) {
    // The formatter is made without a stream, and the bytes are taken at the end from its own
    // memory stream.
    auto ecrivain = CreerPossede<TBinaryFormatter>(TEncodage::UTF8());
    IBinaryFormatter& formateur = *ecrivain;
    formateur.SetContexte(AContexte);
    IPtr<ISerialisateurParametre> serialisateur =
        ChoisirSerialisateur<IPtr<ICallbackStatutOperation>>(nullptr);
    // The container is a raw pointer that the caller must give back to the serialiser, hence the
    // release on both the normal path and the exception path.
    TConteneurParametre* conteneur = serialisateur->CreerConteneur(u"ACallback");
    *static_cast<IPtr<ICallbackStatutOperation>*>(conteneur->AdresseValeur()) = ACallback;
    try {
      serialisateur->Serialiser(*conteneur, formateur, TFSTout::Classe(), false);
    } catch (...) {
      serialisateur->LibererConteneur(conteneur, true);
      throw;
    }
    serialisateur->LibererConteneur(conteneur, true);
    return static_cast<TFluxMemoire&>(formateur.GetFlux()).Octets();
  }
  // The callback read from AOctets with AContexte.
  IPtr<ICallbackStatutOperation> Lire(const TBytes& AOctets,
                                      const IPtr<IContexteSerialisation>& AContexte) {
    auto lecteur =
        CreerPossede<TBinaryFormatter>(TEncodage::UTF8(), std::make_unique<TFluxMemoire>(AOctets));
    IBinaryFormatter& formateur = *lecteur;
    formateur.SetContexte(AContexte);
    IPtr<ISerialisateurParametre> serialisateur =
        ChoisirSerialisateur<IPtr<ICallbackStatutOperation>>(nullptr);
    TConteneurParametre* conteneur = serialisateur->CreerConteneur(u"ACallback");
    // Declared outside the try so that the reference copied from the container outlives it.
    IPtr<ICallbackStatutOperation> lu;
    try {
      serialisateur->Deserialiser(*conteneur, formateur, TFSTout::Classe(), false);
      lu = *static_cast<IPtr<ICallbackStatutOperation>*>(conteneur->AdresseValeur());
    } catch (...) {
      serialisateur->LibererConteneur(conteneur, true);
      throw;
    }
    serialisateur->LibererConteneur(conteneur, true);
    return lu;
  }
  // A throwaway callback for the tests that only look at the refusal.
  IPtr<ICallbackStatutOperation> Callback() {
    return CreerReference<ICallbackStatutOperation, TCallbackAvecAttente>();
  }
};

TEST_F(SerialisateurCallback, WithoutATargetInTheContextAnySourceMayCallBack) {
  auto callback = CreerReference<TCallbackAvecAttente>();
  const TBytes octets =
      Ecrire(IPtr<ICallbackStatutOperation>(callback.get()), A->GetContexteSerialisation());
  ASSERT_EQ(octets.size(), 4u);
  // The first byte is the lowest one of the number, which is enough while numbers stay under 256,
  // as with the first exchange of a new A. The source is an identifier unknown to A, and the call
  // is still accepted because the context named no target.
  A->GetGestionnaireReponses()->SurReponse(octets[0], NouveauGuid(), 3,
                                           A->GetContexteSerialisation(), {}, kMessageRappel);
  EXPECT_TRUE(callback->EstUnSucces());
  // No proxy was made from these bytes, so no release will end the exchange: the test ends it
  // itself.
  A->GetGestionnaireReponses()->Annuler(0, false, String());
}

TEST_F(SerialisateurCallback, AContextWithoutItsInterlocutorRefusesTheCallback) {
  EXPECT_EQ(Ecrire(nullptr, nullptr), TBytes(4, 0)) << "a nil callback needs no interlocutor";
  EXPECT_RAISES_MESSAGE(Ecrire(Callback(), nullptr), Exception, u"Élément introuvable");
  auto vide = CreerReference<IContexteSerialisation, TContexteSerialisation>(nullptr);
  // A context that exists but lacks the interlocutor is refused like a missing context.
  EXPECT_RAISES_MESSAGE(Ecrire(Callback(), vide), Exception, u"Élément introuvable");
  auto autre = CreerReference<IContexteSerialisation, TContexteSerialisation>(nullptr);
  // Here the entry exists but holds another context, which is not an interlocutor: the failure is
  // then one of cast, not of lookup.
  autre->SetInterface(u"Interlocuteur", vide.get());
  EXPECT_THROW(Ecrire(Callback(), autre), EIntfCastError);
  // None of the refusals left an exchange behind, so a failed write holds no callback.
  EXPECT_TRUE(A->GetGestionnaireReponses()->EstVide());
}

TEST_F(SerialisateurCallback, AnInterlocutorWithoutConnectorStillCallsBack) {
  IPtr<TInterlocuteur> seul = NouvelInterlocuteur();
  // The bytes read as exchange 5, which nobody opened: reading only builds the proxy and does not
  // check the number with the caller.
  IPtr<ICallbackStatutOperation> rappel = Lire({5, 0, 0, 0}, seul->GetContexteSerialisation());
  auto* invocateur =
      dynamic_cast<TInvocateurCallbackInterlocuteur*>(static_cast<TInvocateurInterlocuteur*>(
          Supports<IProxyServiceInvocable>(rappel)->GetInvocateur().get()));
  ASSERT_TRUE(invocateur);
  EXPECT_EQ(invocateur->GetNumeroEchange(), 5);
  EXPECT_EQ(invocateur->GetAutorisations(), 0x181000);
  // Zero is recognised before the context is needed, so a nil callback can be read without one, as
  // it can be written.
  EXPECT_FALSE(Lire({0, 0, 0, 0}, nullptr));
  EXPECT_RAISES_MESSAGE(Lire({5, 0, 0, 0}, nullptr), Exception, u"Élément introuvable");
  // The proxy's release makes a call through its interlocutor, so it comes before the closing.
  rappel = nullptr;
  seul->Fermer();
}

TEST_F(SerialisateurCallback, TheTraceFormNamesClassInterfaceThenTheDescription) {
  auto ecrivain = CreerPossede<TBinaryFormatter>(TEncodage::UTF8());
  IBinaryFormatter& formateur = *ecrivain;
  // Writes the serialiser itself, not a callback value, in the form used for traces.
  TFSPourTrace::Classe()->Serialiser(
      ChoisirSerialisateur<IPtr<ICallbackStatutOperation>>(nullptr).get(), formateur);
  // Binary elements carry no names.
  auto lecteur = CreerPossede<TBinaryFormatter>(
      TEncodage::UTF8(),
      std::make_unique<TFluxMemoire>(static_cast<TFluxMemoire&>(formateur.GetFlux()).Octets()));
  IBinaryFormatter& f = *lecteur;
  // Nothing but position tells the values apart, so they must be read in the order written. The
  // interface's identifier comes twice: once for the serialiser, once at the head of the
  // description.
  EXPECT_EQ(f.LireChaine(), u"TSerialisateurParametreCallback");
  EXPECT_EQ(f.LireGuid(), ICallbackStatutOperation::IID);
  EXPECT_EQ(f.LireGuid(), ICallbackStatutOperation::IID);
  EXPECT_EQ(f.LireChaine(), u"ICallbackStatutOperation");
}

TEST_F(SerialisateurCallback, AReceivedDescriptionRebuildsItsCallbackSerialisersAndConcords) {
  const IPtr<IProxyServiceInvocable> local =
      B->GetListeProxies().GetProxy(IServiceRappelsEssai::IID);
  // Writes the proxy B published and reads it back, as a client receiving the description would.
  const IPtr<TProxyGeneriqueServiceInvocable> relu =
      ServicesEssai::LireProxy(ServicesEssai::EcrireObjet(local.get()));
  EXPECT_EQ(relu->GetEtatRecu(), eprConcorde) << EnUtf8(relu->GetDifferenceRecue());

  IInfoServiceInvocable& recue = *relu->GetInfoRecue();
  // Each parameter's serialiser is rebuilt from the bytes alone; the dynamic cast checks that it
  // came back as the callback kind and not as a plain one.
  auto* callback =
      dynamic_cast<TSerialisateurParametreCallback*>(static_cast<TSerialisateurParametre*>(
          recue.ChercherMethode(u"Lancer")->GetParametre(0).Serialisateur()));
  ASSERT_TRUE(callback);
  EXPECT_EQ(callback->GetGuidInterface(), ICallbackStatutOperation::IID);
  EXPECT_EQ(callback->GetDescription()->GetGuidService(), ICallbackStatutOperation::IID);
  EXPECT_EQ(callback->GetDescription()->NombreMethodes(), 6);
  EXPECT_FALSE(callback->AvecTypeCpp()) << "read back, it only describes";
  EXPECT_FALSE(callback->GetConvertisseur());

  auto* progression =
      dynamic_cast<TSerialisateurFabriqueProgression*>(static_cast<TSerialisateurParametre*>(
          recue.ChercherMethode(u"Progresser")->GetParametre(0).Serialisateur()));
  ASSERT_TRUE(progression);
  EXPECT_EQ(progression->GetGuidInterface(), IFabriqueProgression::IID);
  // The parameter is declared as IFabriqueProgression but the calls travel as
  // IFabriqueProgressionAsync. A converter bridges the two, so it must exist after reading, unlike
  // for a plain callback.
  EXPECT_EQ(progression->GetDescription()->GetGuidService(), IFabriqueProgressionAsync::IID);
  EXPECT_TRUE(progression->GetConvertisseur());
}

TEST_F(SerialisateurCallback, CallbacksDescribedWithOtherFlagsDoNotConcord) {
  IPtr<ISerialisateurParametre> local =
      CreerSerialisateurParametreCallback<ICallbackStatutOperation>(nullptr, 0);
  // Differs from the first only by its flags: 0x800000 is the 8388608 found in the message below.
  IPtr<ISerialisateurParametre> autre =
      CreerSerialisateurParametreCallback<ICallbackStatutOperation>(nullptr, 0x800000);
  EXPECT_EQ(
      local->Difference(*CreerSerialisateurParametreCallback<ICallbackStatutOperation>(nullptr, 0)),
      u"");
  // The message gives the value of the argument first, then that of the object asked: swapping the
  // two would swap the numbers.
  EXPECT_EQ(local->Difference(*autre), u"AutorisationsSpeciales 8388608 au lieu de 0");
  EXPECT_NE(local->Difference(*ChoisirSerialisateur<IPtr<IFabriqueProgression>>(nullptr)), u"");
}

}  // namespace
