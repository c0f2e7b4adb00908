/*
 * Drives two interlocutors, A and B, by direct calls and by serialised messages, and checks what
 * reaches the service, the pending exchange and the recording hops. Most scenarios first link the
 * two, register a waiting subscriber with Attendre, then send a request or an answer under the
 * exchange number it gave back; the link has to exist before the call. InterlocuteursParCanal
 * swaps the direct link for a hop that records B's output and passes it to A, so flags and bytes
 * can be compared exactly. Further scenarios cover closing, refusal of a source, resetting and
 * malformed input.
 */
#include "CommunProduits/Communication/Interlocuteurs/Interlocuteur.h"

#include "CommunProduits/Communication/Interlocuteurs/ExceptionsInterlocuteur.h"
#include "CommunProduits/Communication/Interlocuteurs/MessagesInterlocuteur.h"
#include "CommunProduits/Plateforme/Horloge.h"
#include "tests/CommunProduits/Communication/Interlocuteurs/AbonneInterlocuteurEssai.h"
#include "tests/CommunProduits/Communication/Interlocuteurs/ArretCommunicationEssai.h"
#include "tests/CommunProduits/Communication/Interlocuteurs/DeclarationsEssai.h"
#include "tests/CommunProduits/Communication/Interlocuteurs/LiaisonInterlocuteursEssai.h"

namespace {

using namespace InterlocuteursEssai;

// An annex-data provider that fails on demand.
class TGestionAnnexesEssai : public TImplemente<TObjetInterfacable, IGestionDonneesAnnexes> {
 public:
  KZ_CLASSE(TGestionAnnexesEssai, TObjetInterfacable)
  TGestionAnnexesEssai() : TImplemente(true) {}
  // With Erreur empty nothing is written and the call succeeds, so the annex data built from it
  // stays empty.
  void EcrireDonneesAnnexes(IFormatter&, int32_t) override {
    if (!Erreur.empty()) throw Exception(Erreur);
  }
  IPtr<ITransactionBackendServices> CreerTransaction(IFormatter&, int32_t) override {
    return nullptr;
  }
  // Set by a test between two calls to turn the next one into a failure carrying this text.
  String Erreur;
};

TEST_F(Interlocuteurs, ANewInterlocutorIsActiveWithItsOwnRouteAndDescribesItself) {
  TJson donnee = TJson::object();
  donnee["nom"] = "relais";
  IPtr<TInterlocuteur> i = NouvelInterlocuteur(5, NouveauRefJsonObject(donnee));
  EXPECT_TRUE(i->EstActif());
  // The single route is the interlocutor's route to itself: it points at the object and has no
  // intermediary.
  ASSERT_EQ(i->GetTableRoutage().Nombre(), 1u);
  const auto route = i->GetTableRoutage().Chercher(i->GetIdentifiant());
  ASSERT_TRUE(route);
  EXPECT_EQ(route->Cible.get(), static_cast<IInterlocuteur*>(i.get()));
  EXPECT_FALSE(route->Intermediaire);
  EXPECT_EQ(i->GetIdInterlocuteurOrig(), i->GetIdentifiant());
  // The comparison is made on the dumped text, so key order counts too: the given "nom" comes
  // first, then type, id and roles, where 5 is the value passed at creation.
  EXPECT_EQ(i->GetInfoProtection()->GetObjetJson().dump(),
            R"({"nom":"relais","type":"endpoint","id":")" + i->GetIdentifiant().TexteUtf8() +
                R"(","roles":5})");
  EXPECT_EQ(donnee.size(), 1u) << "the given object is copied, not changed";
  EXPECT_TRUE(i->ProxiesCharges());
  EXPECT_TRUE(i->GetListeProxies().ProxyRecense(IServiceGestionProxies::IID));
  EXPECT_TRUE(i->GetListeProxies().ProxyRecense(IServiceVerificationContraintesApplicatives::IID));
  // The serialisation context holds the interlocutor under this name, and the pointer must be the
  // one CommeInterface gives, not just an equivalent object.
  IPtr<IInterface> stocke;
  ASSERT_TRUE(i->GetContexteSerialisation()->TryGetInterface(u"Interlocuteur", stocke));
  EXPECT_EQ(stocke.get(), i->CommeInterface());

  // Activating an interlocutor that is already active must change nothing: a second self-route
  // would give 2 here, and registering the built-in services again would give more than two
  // proxies.
  i->SetActif(true);
  EXPECT_EQ(i->GetTableRoutage().Nombre(), 1u);
  EXPECT_EQ(i->GetListeProxies().TableauProxies(kTypeClientTous).size(), 2u);
  // Closing twice is allowed; an exception from the second call would fail the test.
  i->Fermer();
  i->Fermer();
  EXPECT_FALSE(i->EstActif());
}

TEST_F(Interlocuteurs, AnImageKeepsItsDescriptionAndQueuesNotificationsUntilItsProxiesLoad) {
  IPtr<IRefJsonObject> info = NouveauRefJsonObject();
  const TGUID orig = NouveauGuid();
  // EstImage is what leaves the proxies unloaded: neither built-in service is registered, unlike
  // in an ordinary interlocutor.
  auto image = CreerReference<TInterlocuteur>(TypeOptionsInterlocuteur{
      .Roles = 1, .InfoProtection = info, .EstImage = true, .IdOrig = orig, .IdDeclarant = orig});
  // Pointer equality: an image shares the description it is given, whereas the ordinary
  // interlocutor of the previous test works on a copy.
  EXPECT_EQ(image->GetInfoProtection().get(), info.get());
  EXPECT_EQ(image->GetIdInterlocuteurOrig(), orig);
  EXPECT_FALSE(image->ProxiesCharges());
  EXPECT_FALSE(image->GetListeProxies().ProxyRecense(IServiceGestionProxies::IID));
  EXPECT_FALSE(
      image->GetListeProxies().ProxyRecense(IServiceVerificationContraintesApplicatives::IID));

  // With the proxies not loaded, a notification cannot be delivered yet and is queued. The
  // payloads 1 and 2 differ so that the order of the queue can be checked.
  image->TraiterRequete(orig, image->GetIdentifiant(), 0, kMessageNotification,
                        INotificationEssai::IID, 0, TBytes{1}, {});
  image->TraiterRequete(orig, image->GetIdentifiant(), 0, kMessageNotification,
                        INotificationEssai::IID, 0, TBytes{2}, {});
  ASSERT_EQ(image->NotificationsEnAttente().size(), 2u);
  EXPECT_EQ(image->NotificationsEnAttente()[1].Parametres, TBytes{2});
  EXPECT_EQ(image->NotificationsEnAttente()[1].IdSource, orig) << "replayed under its own source";
  image->ViderNotificationsEnAttente();
  EXPECT_TRUE(image->NotificationsEnAttente().empty());
  image->Fermer();
}

TEST_F(Interlocuteurs, ClosingCancelsThePendingExchangesAndRefusesWhatArrives) {
  int32_t numero = 0;
  // Registers a subscriber in A that waits for an answer from B, and puts the exchange number in
  // numero; later messages find the subscriber by that number.
  IPtr<TAbonneEssai> abonne = Attendre(A, B->GetIdentifiant(), numero);
  A->Fermer();
  // Closing ends the wait instead of leaving it hanging: the subscriber is both finished and
  // abandoned, and gets the same text as the calls refused below.
  EXPECT_TRUE(abonne->Termine);
  EXPECT_TRUE(abonne->Abandon);
  EXPECT_EQ(abonne->Message, kCanalFerme);
  EXPECT_TRUE(A->GetListeProxies().TableauProxies(kTypeClientTous).empty());
  // Even a request from A to itself is refused after closing, so the refusal does not depend on a
  // route to somebody else.
  EXPECT_RAISES_MESSAGE(A->TraiterRequete(A->GetIdentifiant(), A->GetIdentifiant(), 0, 0,
                                          IServiceEssai::IID, 3, {}, {}),
                        Exception, kCanalFerme);
  EXPECT_RAISES_MESSAGE(A->TraiterReponse(A->GetIdentifiant(), A->GetIdentifiant(), 1, 0, 0, {}),
                        Exception, kCanalFerme);
}

TEST_F(Interlocuteurs, ACallThroughLinkedInterlocutorsRunsTheServiceAndAnswersTheCaller) {
  RelierDirectement();
  Appel = AppelVersB();
  // b goes in as one text and comes back as another, while c is filled in by the service; both
  // results travel in the answer beside the return value 9.
  String b = u"é";
  double c = 0;
  EXPECT_EQ(Appel->F(7, b, c), 9);
  EXPECT_EQ(b, u"ok");
  EXPECT_EQ(c, 2.5);
  // The service's exception crosses the link and is raised again in the caller under its own
  // class, not as a general failure.
  EXPECT_RAISES_MESSAGE(Appel->Lever(u"refusé"), EErreurEssai, u"refusé");
  // One call to F and one to Lever: the one that raised counts as well.
  EXPECT_EQ(Service->Appels, 2);
  // A failed call must release its exchange just as a successful one does, or the manager would
  // keep a stale entry.
  EXPECT_TRUE(A->GetGestionnaireReponses()->EstVide());

  // The peer's built-in service hands out B's proxies.
  TListeProxiesServicesInvocables chargee;
  IPtr<IGestionDonneesAnnexes> gestion;
  chargee.ChargerProxiesDistants(
      CreerReference<IInvocateurService, TInvocateurEssai>(A, B->GetIdentifiant()),
      TFSTout::Classe(), gestion);
  EXPECT_TRUE(chargee.ProxyRecense(IServiceEssai::IID));
  chargee.Vider();
}

TEST_F(Interlocuteurs, TheServiceSeesItsRequestSourceAndExchangeRestoredAfterwards) {
  RelierDirectement();
  Appel = AppelVersB();
  TGUID source;
  int32_t numero = 0;
  // Runs inside the service method, while B is still handling A's request. That is the one moment
  // at which the source and the number can be read, so they are copied out and compared
  // afterwards.
  Service->PendantVider = [&] {
    source = B->GetIdSourceRequeteEnCours();
    numero = B->GetNumeroEchangeEnCours();
  };
  Appel->Vider();
  EXPECT_EQ(source, A->GetIdentifiant());
  EXPECT_NE(numero, 0);
  // Once the request is over both values are back to empty and 0, so code running later cannot
  // mistake an old caller for the current one.
  EXPECT_EQ(B->GetIdSourceRequeteEnCours(), TGUID());
  EXPECT_EQ(B->GetNumeroEchangeEnCours(), 0);
}

TEST_F(Interlocuteurs, AnUnknownServiceIsAnsweredAsAFailure) {
  RelierDirectement();
  int32_t numero = 0;
  IPtr<TAbonneEssai> abonne = Attendre(A, B->GetIdentifiant(), numero);
  // The call itself returns normally. The failure travels as the answer to the exchange numero, so
  // it is read from the subscriber and not caught here.
  A->TraiterRequete(A->GetIdentifiant(), B->GetIdentifiant(), numero, 0, IServiceInconnu::IID, 3,
                    {}, {});
  ASSERT_TRUE(abonne->Erreur);
  EXPECT_EQ(abonne->Erreur->Message(), u"Service non recensé " + IServiceInconnu::IID.Texte());
}

TEST_F(Interlocuteurs, AForeignFailureIsAnsweredAndOneThatStopsTheCommunicationPassesThrough) {
  RelierDirectement();
  Appel = AppelVersB();
  // A standard exception has no class the peer could rebuild, so the caller receives
  // EExceptionRendueSerialisable with the text of what(): "hors limites".
  Service->PendantVider = [] { throw std::out_of_range("hors limites"); };
  try {
    Appel->Vider();
    ADD_FAILURE() << "nothing raised";
  } catch (const EExceptionRendueSerialisable& e) {
    EXPECT_EQ(e.Message(), u"hors limites");
  }
  // This class is not turned into an answer: it goes straight through the request handling and
  // reaches the caller unchanged.
  Service->PendantVider = [] { throw EArretCommunicationEssai(u"arrêt"); };
  EXPECT_RAISES_MESSAGE(Appel->Vider(), EArretCommunicationEssai, u"arrêt");
  // Both calls entered the service before they failed.
  EXPECT_EQ(Service->Appels, 2);
}

TEST_F(Interlocuteurs, AForgedAnswerFromAThirdInterlocutorIsDroppedAndTheRealOneCompletes) {
  RelierDirectement();
  int32_t numero = 0;
  IPtr<TAbonneEssai> abonne = Attendre(A, B->GetIdentifiant(), numero);
  // The number is right but the source is not B, for which the exchange waits, so the subscriber
  // must stay untouched. Payload 6 here against 7 below shows which answer was accepted.
  A->TraiterReponse(NouveauGuid(), A->GetIdentifiant(), numero, 0, 0, TBytes{6});
  EXPECT_FALSE(abonne->Repondu);
  B->TraiterReponse(B->GetIdentifiant(), A->GetIdentifiant(), numero, 0, 0, TBytes{7});
  EXPECT_TRUE(abonne->Repondu);
  EXPECT_EQ(abonne->Reponse, TBytes{7});
}

TEST_F(Interlocuteurs, AnAnswerThatCannotBeRoutedIsTracedOnceAndDropped) {
  // Listens to A's events, since a lost answer has no caller to which an exception could be
  // reported.
  auto trace = CreerReference<TAbonneInterlocuteurEssai>();
  A->GetAbonnes()->Ajouter(IPtr<IInterface>(trace->CommeInterface()));
  const TGUID inconnu{"{0A0B0C0D-0E0F-1011-1213-141516171819}"};
  // No route leads to inconnu. Sending must not raise, and the trace has to name the exchange,
  // both ends and the reason.
  A->TraiterReponse(A->GetIdentifiant(), inconnu, 12, 0, 0, TBytes{6});
  ASSERT_EQ(trace->Evenements.size(), 1u);
  EXPECT_EQ(trace->Evenements[0],
            "Réponse perdue : échange 12 de " + A->GetIdentifiant().TexteUtf8() + " vers " +
                inconnu.TexteUtf8() + ", Routage impossible vers " + inconnu.TexteUtf8());
  A->GetAbonnes()->Vider();
}

TEST_F(Interlocuteurs, ABouncedAnswerTurnsBackAtItsTargetToTheWaitingCaller) {
  RelierDirectement();
  int32_t numero = 0;
  IPtr<TAbonneEssai> abonne = Attendre(A, B->GetIdentifiant(), numero);
  // The exception is serialised by A and read back on arrival, so its class has to survive the
  // round trip for the dynamic_cast below to succeed.
  const TBytes octets = A->ExceptionEnOctets(EInterruptionAttenteReponse(u"trop long"));
  // The answer goes from A to B although the waiting exchange is A's own. The flag makes B turn it
  // back, so it reaches the exchange that waits for B. Status 1 says that the bytes hold an
  // exception.
  A->TraiterReponse(A->GetIdentifiant(), B->GetIdentifiant(), numero, kMessageReponseRenvoyee, 1,
                    octets);
  ASSERT_TRUE(abonne->Erreur);
  EXPECT_TRUE(dynamic_cast<EInterruptionAttenteReponse*>(abonne->Erreur.get()));
  EXPECT_EQ(abonne->Erreur->Message(), u"trop long");
}

TEST_F(Interlocuteurs, ACallBackIsDeliveredAndLeavesTheExchangePendingUntilMethodMinusOne) {
  RelierDirectement();
  int32_t numero = 0;
  IPtr<TAbonneEssai> abonne = Attendre(A, B->GetIdentifiant(), numero);
  // A call back uses the number of the caller's pending exchange. Method 4 is handed to the
  // subscriber, and the exchange stays open because more calls may follow.
  B->TraiterRequete(B->GetIdentifiant(), A->GetIdentifiant(), numero, kMessageRappel,
                    IServiceEssai::IID, 4, {}, {});
  EXPECT_EQ(abonne->Rappels, std::vector<int32_t>{4});
  EXPECT_FALSE(abonne->Termine);
  EXPECT_FALSE(A->GetGestionnaireReponses()->EstVide());
  // Method -1 is the end marker: it finishes and removes the exchange. Abandon stays false, which
  // tells a normal end from the closing of the interlocutor.
  B->TraiterRequete(B->GetIdentifiant(), A->GetIdentifiant(), numero, kMessageRappel,
                    IServiceEssai::IID, -1, {}, {});
  EXPECT_TRUE(abonne->Termine);
  EXPECT_FALSE(abonne->Abandon);
  EXPECT_TRUE(A->GetGestionnaireReponses()->EstVide());
}

TEST_F(Interlocuteurs, AnInterruptionReachesTheWaitingExchangeAsItsOwnClass) {
  RelierDirectement();
  int32_t numero = 0;
  IPtr<TAbonneEssai> abonne = Attendre(A, B->GetIdentifiant(), numero);
  // The arguments name the original call, from A to B, yet the error lands in A, where the
  // exchange waits. Its class lets the waiting side tell an interruption from a failure of the
  // service.
  A->InterrompreAttente(A->GetIdentifiant(), B->GetIdentifiant(), numero, 0, u"délai dépassé");
  ASSERT_TRUE(abonne->Erreur);
  EXPECT_TRUE(dynamic_cast<EInterruptionAttenteReponse*>(abonne->Erreur.get()));
  EXPECT_EQ(abonne->Erreur->Message(), u"délai dépassé");
}

TEST_F(Interlocuteurs, ARefusedSourceGetsItsReasonUntilTheRefusalExpires) {
  RelierDirectement();
  THorlogeManuelle horloge(1000, 0);
  // Declared after horloge, so it is destroyed first and the substitution ends before the clock it
  // was given. It is in place before BloquerSource so that the delay runs on the manual clock.
  TSubstitutionHorloge substitution(horloge);
  Appel = AppelVersB();
  // The delay is in minutes: 1 gives 60000 ms. The limit is inclusive, so the call is still
  // refused after exactly 60000 ms and accepted one millisecond later.
  B->BloquerSource(A->GetIdentifiant(), 1, u"trop d'appels");
  // A permanent refusal of some other source must have no effect on A.
  B->BloquerSource(NouveauGuid(), 0, u"jamais");
  horloge.Avancer(60000);
  EXPECT_RAISES_MESSAGE(Appel->Vider(), Exception, u"trop d'appels");
  horloge.Avancer(1);
  Appel->Vider();
  // The refused call was stopped before the service; the accepted one alone is counted.
  EXPECT_EQ(Service->Appels, 1);

  // Without expiry, and beyond what 32-bit milliseconds hold.
  B->BloquerSource(A->GetIdentifiant(), 0, u"pour toujours");
  // 40000 minutes are 2,400,000,000 ms, above the 32-bit maximum of 2,147,483,647. This second
  // refusal of the same source must not shorten the unlimited one set before it, whose text is
  // expected once the delay has run out.
  B->BloquerSource(A->GetIdentifiant(), 40000, u"longtemps");
  // The int64_t operand makes the multiplication 64-bit; in 32 bits the product would overflow.
  horloge.Avancer(int64_t{40000} * 60000 + 1);
  EXPECT_RAISES_MESSAGE(Appel->Vider(), Exception, u"pour toujours");
  EXPECT_EQ(Service->Appels, 1);
}

TEST_F(Interlocuteurs, ThePeersVerificationAsksItsSubscribersAboutTheCallerAndAnswersTheRefusal) {
  RelierDirectement();
  auto abonne = CreerReference<InterlocuteursEssai::TAbonneInterlocuteurEssai>();
  B->GetAbonnes()->Ajouter(IPtr<IInterface>(abonne->CommeInterface()));
  // The description B publishes, as a peer loads it: the method requires flag 256.
  const IPtr<IProxyServiceInvocable> publie =
      B->GetListeProxies().GetProxy(IServiceVerificationContraintesApplicatives::IID);
  ASSERT_TRUE(publie);
  EXPECT_EQ(publie->GetTypeClient(), kTypeClientTous);
  // Builds a fresh description and proxy per call, so the flags set for one case do not leak into
  // the next. The invoker sends from A to B, which makes A the caller B has to judge.
  auto verification = [&](int32_t AAutorisationsMethode) {
    auto info = CreerReference<IInfoServiceInvocable, TInfoServiceInvocableAuto>(
        KzDeclarationDe<IServiceVerificationContraintesApplicatives>::Declaration(), 0);
    info->ChercherMethode(u"VerifierContraintesApplicatives")
        ->SetAutorisationsSpeciales(AAutorisationsMethode);
    IPtr<IProxyServiceInvocable> proxy =
        TProxyGeneriqueServiceInvocable::CreerPour<IServiceVerificationContraintesApplicatives>(
            info, kTypeClientTous, false);
    proxy->SetInvocateur(
        CreerReference<IInvocateurService, TInvocateurEssai>(A, B->GetIdentifiant()));
    return Supports<IServiceVerificationContraintesApplicatives>(proxy);
  };

  // Without flag 256 the call is refused before the subscribers are asked, hence the count of 0
  // below.
  EXPECT_RAISES_MESSAGE(verification(0)->VerifierContraintesApplicatives(), Exception,
                        u"Accès refusé, les options de sécurité de communication n'ont pas les "
                        u"valeurs attendues.");
  EXPECT_EQ(abonne->Appels, 0);

  // With the flag the question reaches B's subscriber, which is told A's identifier, that of the
  // caller, and not B's own.
  verification(256)->VerifierContraintesApplicatives();
  EXPECT_EQ(abonne->Appels, 1);
  EXPECT_EQ(abonne->Image, A->GetIdentifiant());

  // A subscriber refuses by raising; its exception comes back to A with class and text intact.
  abonne->Refus = u"version trop ancienne";
  EXPECT_RAISES_MESSAGE(verification(256)->VerifierContraintesApplicatives(), EErreurEssai,
                        u"version trop ancienne");
  // None of the three calls, two of them refused, leaves an exchange behind.
  EXPECT_TRUE(A->GetGestionnaireReponses()->EstVide());
}

// Tells when it ends.
class TInterlocuteurCompte : public TInterlocuteur {
 public:
  explicit TInterlocuteurCompte(bool& ADetruit)
      : TInterlocuteur(TypeOptionsInterlocuteur{.Roles = 1}), FDetruit(ADetruit) {}
  ~TInterlocuteurCompte() override { FDetruit = true; }

 private:
  // Refers to the test's own variable and is written by the destructor, so that variable must
  // outlive the interlocutor.
  bool& FDetruit;
};

TEST_F(Interlocuteurs, AServiceMayCloseItsInterlocutorAndDropTheLastReference) {
  bool detruit = false;
  IPtr<IInterlocuteur> c(CreerReference<IInterlocuteur, TInterlocuteurCompte>(detruit));
  IPtr<TServiceEssai> service = CreerServiceInvocable<TServiceEssai>(c->GetListeProxies());
  // A raw pointer takes no reference, so c stays the test's last hold on the object and clearing
  // it inside the service really lets go.
  IInterlocuteur* brut = c.get();
  // Copied beforehand, so that the identifiers passed to the request do not depend on an object
  // that is released during it.
  const TGUID idC = c->GetIdentifiant();
  // Closes first, then drops the reference, both from within the request being served. The object
  // has to survive until that request has unwound.
  service->PendantVider = [&] {
    c->Fermer();
    c = nullptr;
    EXPECT_FALSE(detruit) << "the running request holds its interlocutor";
  };
  // Exchange 0 asks for no answer, so nothing needs to be sent from the closed interlocutor. The
  // destruction must have taken place by the time this returns.
  brut->TraiterRequete(idC, idC, 0, 0, IServiceEssai::IID, 3, {}, {});
  EXPECT_EQ(service->Appels, 1);
  EXPECT_TRUE(detruit);
}

TEST_F(Interlocuteurs, AFailingAnnexDataProviderAbandonsTheExchangesMarkedSinceTheLastCall) {
  auto gestion = CreerReference<TGestionAnnexesEssai>();
  EXPECT_TRUE(A->ConstruireDonneesAnnexes(0).empty()) << "without a manager";
  A->SetGestionDonneesAnnexes(IPtr<IGestionDonneesAnnexes>(gestion.get()));
  int32_t numero = 0;
  IPtr<TAbonneEssai> avant = Attendre(A, B->GetIdentifiant(), numero);
  // A successful build clears the list of exchanges marked so far. avant was registered earlier,
  // so the later failure no longer concerns it.
  EXPECT_TRUE(A->ConstruireDonneesAnnexes(0).empty());
  // numero is overwritten on purpose: the outcome is read from the subscribers, not from the
  // numbers.
  IPtr<TAbonneEssai> apres = Attendre(A, B->GetIdentifiant(), numero);
  gestion->Erreur = u"session perdue";
  // The failure has two effects: it reaches the caller, and it abandons apres with the same text.
  EXPECT_RAISES_MESSAGE(A->ConstruireDonneesAnnexes(0), Exception, u"session perdue");
  EXPECT_FALSE(avant->Termine) << "forgotten by the success before";
  EXPECT_TRUE(apres->Termine);
  EXPECT_TRUE(apres->Abandon);
  EXPECT_EQ(apres->Message, u"session perdue");
}

// B receives its messages from a channel's hop, which hands B's answers to A.
class InterlocuteursParCanal : public Interlocuteurs {
 protected:
  void SetUp() override {
    // The base comes first because it creates A, to which the channel then refers.
    Interlocuteurs::SetUp();
    Canal = CreerReference<TIntermediaireEssai>();
    Canal->Autre = IPtr<IInterlocuteur>(static_cast<IInterlocuteur*>(A.get()));
  }
  void LibererTout() override {
    // The channel holds a reference to A. It is let go before the base releases its own, or A
    // would be kept alive by the hop.
    Canal->Autre = nullptr;
    Interlocuteurs::LibererTout();
  }
  // B's answer, read back.
  std::unique_ptr<Exception> Echec(const TIntermediaireEssai::TMessage& AMessage) {
    TypeMessageReponse reponse = LireMessageReponse(AMessage.Octets);
    // A non-fatal check, because GoogleTest's ASSERT macros cannot be used in a function that
    // returns a value. Status 1 is what makes the data readable as an exception.
    EXPECT_EQ(reponse.Statut, 1);
    return A->OctetsEnException(reponse.Donnees);
  }

  IPtr<TIntermediaireEssai> Canal;
};

TEST_F(InterlocuteursParCanal, ACallCrossesTwoChannelHopsAsBytesAndComesBack) {
  auto versB = CreerReference<TIntermediaireEssai>();
  versB->Autre = IPtr<IInterlocuteur>(static_cast<IInterlocuteur*>(B.get()));
  // The two ends of one channel: each delivers what comes in as arriving through its own end.
  versB->Arrivee = IPtr<IIntermediaire>(Canal.get());
  Canal->Arrivee = IPtr<IIntermediaire>(versB.get());
  // Each direction has its own hop: versB records the requests from A, and Canal the answers from
  // B.
  Relier(A, B, IPtr<IIntermediaire>(versB.get()));
  Relier(B, A, IPtr<IIntermediaire>(Canal.get()));
  Appel = AppelVersB();
  String b = u"é";
  double c = 0;
  EXPECT_EQ(Appel->F(7, b, c), 9);
  EXPECT_EQ(b, u"ok");
  ASSERT_EQ(versB->Messages.size(), 1u);
  EXPECT_EQ(versB->Messages[0].Autorisations, 0x4);
  EXPECT_EQ(versB->Messages[0].Source, A->GetIdentifiant());
  // F(7, "é", 0) is method 4. Its parameters are 7 as a little-endian 32-bit integer, then the
  // UTF-8 length 2 and the bytes C3 A9. The double is absent, since it is filled in by the
  // service.
  EXPECT_EQ(
      versB->Messages[0].Octets,
      EcrireMessageRequete(IServiceEssai::IID, 4, OctetsHexa("07 00 00 00 02 00 00 00 C3 A9"), {}));
  ASSERT_EQ(Canal->Messages.size(), 1u);
  EXPECT_EQ(Canal->Messages[0].Autorisations, 0x1008);
  // The answer must bring back the number of the request; that is how A finds the waiting call.
  EXPECT_EQ(Canal->Messages[0].NumeroEchange, versB->Messages[0].NumeroEchange);
  EXPECT_TRUE(A->GetGestionnaireReponses()->EstVide());
  // versB and Canal hold each other through Arrivee, a cycle that reference counting cannot
  // release. It is broken here because LibererTout above clears Canal->Autre alone.
  versB->Autre = nullptr;
  versB->Arrivee = nullptr;
  Canal->Arrivee = nullptr;
}

TEST_F(InterlocuteursParCanal, ARequestFromAnUnroutedSourceIsAnsweredThroughItsHop) {
  const TGUID inconnu{"{00000001-0002-0003-0405-060708090A0B}"};
  // No route leads back to inconnu, so the answer can only leave by the hop the request came
  // through. Number 5 is not zero, so an answer is due.
  B->TraiterMessage(IPtr<IIntermediaire>(Canal.get()), inconnu, B->GetIdentifiant(), 5, 0x404,
                    EcrireMessageRequete(IServiceEssai::IID, 3, {}, {}));
  ASSERT_EQ(Canal->Messages.size(), 1u);
  const auto& message = Canal->Messages[0];
  EXPECT_EQ(message.Source, B->GetIdentifiant());
  EXPECT_EQ(message.Cible, inconnu);
  EXPECT_EQ(message.NumeroEchange, 5);
  // 0x404 comes back as 0x408: the 0x400 of the request is kept. The next test, where the answer
  // is routed, has 0x1408 instead.
  EXPECT_EQ(message.Autorisations, 0x408);
  // 1 status byte, 4 for the length, 4 for the class name's length, 28 for the name, 4 for the
  // text's length and 64 for the text make 105. The first length is 0x64 = 100, which is the rest
  // after five bytes.
  ASSERT_EQ(message.Octets.size(), 105u);
  const std::string texte(message.Octets.begin(), message.Octets.end());
  EXPECT_EQ(EnHexa(TBytes(message.Octets.begin(), message.Octets.begin() + 9)),
            "01 64 00 00 00 1C 00 00 00");
  EXPECT_EQ(texte.substr(9, 28), "EROUTAGEIMPOSSIBLESILENCIEUX");
  // The explicit length 4 is needed: without it the string would stop at the first zero byte. 0x40
  // is 64, the size of the text that follows.
  EXPECT_EQ(texte.substr(37, 4), std::string("\x40\0\0\0", 4));
  EXPECT_EQ(texte.substr(41), "Routage impossible depuis {00000001-0002-0003-0405-060708090A0B}");
  std::unique_ptr<Exception> erreur = Echec(message);
  EXPECT_TRUE(dynamic_cast<ERoutageImpossibleSilencieux*>(erreur.get()));
  EXPECT_EQ(Service->Appels, 0);
}

TEST_F(InterlocuteursParCanal, ARequestForAnUnroutedTargetIsAnsweredByRoutingToItsSource) {
  Relier(B, A, IPtr<IIntermediaire>(Canal.get()));
  const TGUID inconnu = NouveauGuid();
  int32_t numero = 0;
  // A waits for inconnu and not for B, because the request is meant for inconnu and B is just the
  // place where the route ends.
  IPtr<TAbonneEssai> abonne = Attendre(A, inconnu, numero);
  B->TraiterMessage(IPtr<IIntermediaire>(Canal.get()), A->GetIdentifiant(), inconnu, numero, 0x404,
                    EcrireMessageRequete(IServiceEssai::IID, 3, {}, {}));
  ASSERT_EQ(Canal->Messages.size(), 1u);
  // B has a route to the source this time, so the answer takes it; the unrouted answer of the
  // previous test carried 0x408.
  EXPECT_EQ(Canal->Messages[0].Autorisations, 0x1408);
  std::unique_ptr<Exception> erreur = Echec(Canal->Messages[0]);
  EXPECT_TRUE(dynamic_cast<ERoutageImpossibleSilencieux*>(erreur.get()));
  EXPECT_EQ(erreur->Message(), u"Routage impossible vers " + inconnu.Texte());
  // A received the answer from the channel and gave it to its pending exchange.
  ASSERT_TRUE(abonne->Erreur);
  EXPECT_EQ(abonne->Erreur->Message(), erreur->Message());
}

TEST_F(InterlocuteursParCanal, ARequestWithoutExpectedAnswerFailsSilently) {
  // Two ways of expecting no answer: exchange number 0 with the usual flags, or number 9 with the
  // extra flag 0x80000.
  for (const auto& [numero, autorisations] : {std::pair{0, 0x404}, std::pair{9, 0x80404}}) {
    SCOPED_TRACE(autorisations);
    // Both requests fail: here neither end has a route, below just the source lacks one. Neither
    // failure may be raised out of TraiterMessage or sent back.
    B->TraiterMessage(IPtr<IIntermediaire>(Canal.get()), NouveauGuid(), NouveauGuid(), numero,
                      autorisations, EcrireMessageRequete(IServiceEssai::IID, 3, {}, {}));
    B->TraiterMessage(IPtr<IIntermediaire>(Canal.get()), NouveauGuid(), B->GetIdentifiant(), numero,
                      autorisations,
                      EcrireMessageRequete(IServiceEssai::IID, 5, TBytes{0, 0, 0, 0}, {}));
  }
  EXPECT_TRUE(Canal->Messages.empty());
}

TEST_F(InterlocuteursParCanal, ALocalRequestFromTheChannelIsAnsweredThroughTheRoute) {
  Relier(B, A, IPtr<IIntermediaire>(Canal.get()));
  int32_t numero = 0;
  IPtr<TAbonneEssai> abonne = Attendre(A, B->GetIdentifiant(), numero);
  B->TraiterMessage(IPtr<IIntermediaire>(Canal.get()), A->GetIdentifiant(), B->GetIdentifiant(),
                    numero, 0x4, EcrireMessageRequete(IServiceEssai::IID, 3, {}, {}));
  EXPECT_EQ(Service->Appels, 1);
  ASSERT_EQ(Canal->Messages.size(), 1u);
  EXPECT_EQ(Canal->Messages[0].Autorisations, 0x1008);
  // Status 0 followed by a length of 0: the method succeeded and returns no data.
  EXPECT_EQ(EnHexa(Canal->Messages[0].Octets), "00 00 00 00 00");
  EXPECT_TRUE(abonne->Repondu);
}

TEST_F(InterlocuteursParCanal, KeyAndCloseReachTheOwnersHopOrTravelOnAsMessages) {
  Relier(B, A, IPtr<IIntermediaire>(Canal.get()));
  const TGUID idA = A->GetIdentifiant();
  const TGUID idB = B->GetIdentifiant();
  // At the owner, from a message and directly.
  B->TraiterMessage(IPtr<IIntermediaire>(Canal.get()), NouveauGuid(), idA, 0, kMessageCleCanal,
                    EcrireMessageCleCanal(idB, TBytes{1, 2, 3}));
  // The parentheses are required: the preprocessor would take the commas inside the braces for
  // separators between macro arguments.
  EXPECT_EQ(Canal->Cle, (TBytes{1, 2, 3}));
  B->EnvoyerFermetureCanal(idB, idA, idB);
  EXPECT_EQ(Canal->Deconnexions, 1);
  EXPECT_TRUE(Canal->Messages.empty());

  // Elsewhere they travel on, and end at the target.
  const TGUID proprietaire = NouveauGuid();
  // With another owner the key is sent on as a message along the route to A, under exchange 0
  // since no answer is awaited.
  B->EnvoyerCleCanal(idB, idA, proprietaire, TBytes{9});
  B->TraiterMessage(IPtr<IIntermediaire>(Canal.get()), NouveauGuid(), idA, 0,
                    kMessageFermetureCanal, EcrireMessageFermetureCanal(proprietaire));
  ASSERT_EQ(Canal->Messages.size(), 2u);
  EXPECT_EQ(Canal->Messages[0].Autorisations, kMessageCleCanal);
  EXPECT_EQ(Canal->Messages[0].NumeroEchange, 0);
  EXPECT_EQ(Canal->Messages[0].Octets, EcrireMessageCleCanal(proprietaire, TBytes{9}));
  EXPECT_EQ(Canal->Messages[1].Autorisations, kMessageFermetureCanal);
  EXPECT_EQ(Canal->Messages[1].Octets, EcrireMessageFermetureCanal(proprietaire));
  // The forwarded key 9 must not have been applied to B's hop, which keeps the earlier one.
  EXPECT_EQ(Canal->Cle, (TBytes{1, 2, 3}));

  const TGUID inconnu = NouveauGuid();
  // Called directly, the failure to route is raised to the caller instead of being dropped.
  EXPECT_RAISES_MESSAGE(B->EnvoyerCleCanal(idB, inconnu, idB, {}), ERoutageImpossibleSilencieux,
                        u"Routage impossible vers " + inconnu.Texte());
}

TEST_F(InterlocuteursParCanal, MalformedMessagesAreRefusedWithTheirText) {
  const String requete = u"La requête a un format incorrect.";
  const String reponse = u"La réponse a un format incorrect.";
  struct TCas {
    int32_t Autorisations;
    TBytes Octets;
    String Message;
  };
  const TBytes requeteValide = EcrireMessageRequete(IServiceEssai::IID, 3, {}, {});
  TBytes cleTropLongue = EcrireMessageCleCanal(B->GetIdentifiant(), TBytes{1, 2});
  // One byte more than the message announces: surplus data is refused just as missing data is.
  cleTropLongue.push_back(3);
  // The first 0x8 case has a status and a length of 1 but no data; the second, with 4 bytes, is
  // shorter than the five of status and length. The cases under 0x200000 and 0x400000 use the text
  // for answers too.
  const std::vector<TCas> cas = {
      {0x4, TBytes(requeteValide.begin(), requeteValide.end() - 1), requete},
      {0x4, TBytes(27, 0), requete},
      {0x8, TBytes{0, 1, 0, 0, 0}, reponse},
      {0x8, TBytes{0, 0, 0, 0}, reponse},
      {0x20, requeteValide, requete},
      {0x200000, TBytes(19, 0), reponse},
      {0x200000, cleTropLongue, reponse},
      {0x400000, TBytes(17, 0), reponse},
  };
  for (const TCas& c : cas) {
    SCOPED_TRACE(c.Autorisations);
    EXPECT_RAISES_MESSAGE(B->TraiterMessage(IPtr<IIntermediaire>(Canal.get()), A->GetIdentifiant(),
                                            B->GetIdentifiant(), 1, c.Autorisations, c.Octets),
                          EExceptionSerialisable, c.Message);
  }
  EXPECT_EQ(Service->Appels, 0);
}

// What B answers on a channel of its own to the same messages, from a peer routed there: its
// identifier written "moi", and of a declarations message sent only its entry count, since the
// images it declares are new each time.
std::vector<std::string> Reponses(const IPtr<TInterlocuteur>& AInterlocuteur) {
  // Fixed rather than new, so that the lines obtained from two interlocutors can be compared as
  // text.
  const TGUID pair{"{0A5C7E21-3B94-4D6F-8E02-71C9A4B3D5E6}"};
  const TGUID moi = AInterlocuteur->GetIdentifiant();
  auto canal = CreerReference<TIntermediaireEssai>();
  const IPtr<IIntermediaire> etape(canal.get());
  // The peer exists as an identifier only. The route therefore names the interlocutor itself as
  // the target object, and etape is the hop that records what is sent to the peer.
  AInterlocuteur->GetTableRoutage().Inserer(
      pair, {IPtr<IInterlocuteur>(static_cast<IInterlocuteur*>(AInterlocuteur.get())),
             TGUID(),
             etape,
             {},
             false});
  // Each message carries exchange number 1, so the requests call for an answer, and the answer
  // among them would complete an exchange 1 if one were still pending.
  const auto recevoir = [&](const TGUID& ASource, const TGUID& ACible, int32_t AAutorisations,
                            const TBytes& AOctets) {
    AInterlocuteur->TraiterMessage(etape, ASource, ACible, 1, AAutorisations, AOctets);
  };
  recevoir(pair, moi, 0x4, EcrireMessageRequete(IServiceEssai::IID, 3, {}, {}));
  recevoir(
      pair, moi, 0x8104,
      EcrireMessageRequete(IServiceGestionProxies::IID, 3, TBytes{0xFF, 0xFF, 0xFF, 0xFF}, {}));
  recevoir(DeclarationsEssai::GuidNumero(1), moi, 0x4,
           EcrireMessageRequete(IServiceEssai::IID, 3, {}, {}));
  recevoir(pair, DeclarationsEssai::GuidNumero(2), 0x4,
           EcrireMessageRequete(IServiceEssai::IID, 3, {}, {}));
  recevoir(pair, moi, kMessageReponse, EcrireMessageReponse(0, TBytes{7}));
  // Declares three peers, which changes the table; the final line of the result shows it.
  recevoir(DeclarationsEssai::kDeclarant, kCibleDeclarationsRoutage, kAutorisationsDeclarations,
           DeclarationsEssai::DeclarationsPairs(3));

  const auto texte = [&](const TGUID& AId) { return AId == moi ? "moi" : AId.TexteUtf8(); };
  std::vector<std::string> reponses;
  for (const TIntermediaireEssai::TMessage& m : canal->Messages)
    reponses.push_back(texte(m.Source) + " " + texte(m.Cible) + " " +
                       std::to_string(m.NumeroEchange) + " " + std::to_string(m.Autorisations) +
                       " " +
                       (m.Autorisations == kAutorisationsDeclarations
                            ? std::to_string(LireDeclarationsRoutage(m.Octets).InfoConnectes.size())
                            : EnHexa(m.Octets)));
  // Routes and images left over from earlier traffic need not show in a message, so their counts
  // are added to the comparison.
  reponses.push_back(std::to_string(AInterlocuteur->GetTableRoutage().Nombre()) + " routes, " +
                     std::to_string(AInterlocuteur->GetInterlocuteursAccessibles().size()) +
                     " accessibles");
  return reponses;
}

// The fuzz targets reuse one interlocutor this way.
TEST_F(Interlocuteurs, AfterAResetItAnswersAsAFreshOneAndKeepsItsServices) {
  const TGUID pair{"{0A5C7E21-3B94-4D6F-8E02-71C9A4B3D5E6}"};
  const std::vector<std::string> avant = Reponses(B);
  // Holds the images across the reset, so that their closing can be checked afterwards.
  const std::vector<IPtr<IInterlocuteur>> images = B->GetInterlocuteursAccessibles();
  ASSERT_EQ(images.size(), 3u);
  int32_t numero = 0;
  IPtr<TAbonneEssai> abonne = Attendre(B, pair, numero);
  ASSERT_EQ(numero, 1) << "the answer the next messages hold";
  // The refusal and the exclusive target would both alter the answers to pair if the reset kept
  // them.
  B->BloquerSource(pair, 0, u"refusé");
  B->SetIdCibleExclusive(pair);

  // Ends the pending exchange as abandoned and closes the images, but leaves B active and its
  // registered service in place.
  B->Reinitialiser();
  EXPECT_TRUE(B->EstActif());
  EXPECT_TRUE(abonne->Termine);
  EXPECT_TRUE(abonne->Abandon);
  for (const IPtr<IInterlocuteur>& image : images) EXPECT_FALSE(image->EstActif());
  EXPECT_TRUE(B->GetIdCibleExclusive().EstVide());

  IPtr<TInterlocuteur> neuf = NouvelInterlocuteur();
  // The fresh interlocutor needs the same service as B, or its first answer would be a failure and
  // the comparison would mean nothing.
  IPtr<TServiceEssai> service = CreerServiceInvocable<TServiceEssai>(neuf->GetListeProxies());
  const std::vector<std::string> attendues = Reponses(neuf);
  EXPECT_EQ(Reponses(B), attendues);
  EXPECT_EQ(avant, attendues);
  // One call per run of the messages on B, two runs so far: the service still answers after the
  // reset without being registered again.
  EXPECT_EQ(Service->Appels, 2);
  B->Reinitialiser();
  EXPECT_EQ(Reponses(B), attendues) << "twice";
  service = nullptr;
  neuf->Fermer();
}

}  // namespace

namespace {

// A third peer's channel names sources that are routed through other hops.
TEST_F(InterlocuteursParCanal, ASourceIsBelievedOnlyFromTheHopItsRouteGoesThrough) {
  auto versB = CreerReference<TIntermediaireEssai>();
  auto tiers = CreerReference<TIntermediaireEssai>();
  auto trace = CreerReference<TAbonneInterlocuteurEssai>();
  A->GetAbonnes()->Ajouter(IPtr<IInterface>(trace->CommeInterface()));
  Relier(A, B, IPtr<IIntermediaire>(versB.get()));
  Relier(B, A, IPtr<IIntermediaire>(Canal.get()));
  const TGUID idA = A->GetIdentifiant();
  const TGUID idB = B->GetIdentifiant();

  // A request in A's name, from the third channel: refused as from an unrouted source.
  B->TraiterMessage(IPtr<IIntermediaire>(tiers.get()), idA, idB, 7, 0x404,
                    EcrireMessageRequete(IServiceEssai::IID, 3, {}, {}));
  EXPECT_EQ(Service->Appels, 0);
  ASSERT_EQ(tiers->Messages.size(), 1u);
  // The refusal goes back through tiers, from which the request came. The route to A through Canal
  // is not used, even though the message names A.
  EXPECT_EQ(tiers->Messages[0].Autorisations, 0x408);
  std::unique_ptr<Exception> erreur = Echec(tiers->Messages[0]);
  EXPECT_TRUE(dynamic_cast<ERoutageImpossibleSilencieux*>(erreur.get()));
  EXPECT_EQ(erreur->Message(), u"Routage impossible depuis " + idA.Texte());
  EXPECT_TRUE(Canal->Messages.empty());

  // An answer and an end of call back in B's name, for A's pending call to B: ignored.
  int32_t numero = 0;
  IPtr<TAbonneEssai> abonne = Attendre(A, idB, numero);
  A->TraiterMessage(IPtr<IIntermediaire>(tiers.get()), idB, idA, numero, kMessageReponse,
                    EcrireMessageReponse(0, TBytes{6}));
  // Method -1 would end the exchange if it were believed, so a wrong hop must be refused for
  // requests as well as for answers.
  A->TraiterMessage(IPtr<IIntermediaire>(tiers.get()), idB, idA, numero,
                    kMessageRequete | kMessageRappel | kMessageSansReponse,
                    EcrireMessageRequete(TGUID(), -1, {}, {}));
  EXPECT_FALSE(abonne->Repondu);
  EXPECT_FALSE(abonne->Termine);
  // trace listens to A, so the request B refused above is not counted: one event is for the
  // answer, one for the end of call back.
  EXPECT_EQ(trace->Evenements.size(), 2u) << "each refusal is traced";

  // B's real answer, from B's hop, completes the call.
  A->TraiterMessage(IPtr<IIntermediaire>(versB.get()), idB, idA, numero, kMessageReponse,
                    EcrireMessageReponse(0, TBytes{7}));
  EXPECT_TRUE(abonne->Repondu);
  EXPECT_EQ(abonne->Reponse, TBytes{7});
  A->GetAbonnes()->Vider();
}

}  // namespace
