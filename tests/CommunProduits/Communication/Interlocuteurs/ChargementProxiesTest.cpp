/*
 * Checks how an image of a remote interlocutor loads the peer's proxies, holds back notifications
 * until then, unloads, and uses a connector it does not own. Image represents B on A's side, and
 * Connecteur supplies the invoker through which the load questions B. Notifications are handed
 * straight to Image: before a load they wait in its queue, and after it they reach the subscribers
 * of Parent, where Notifie records the values. Teardown unloads Image from Parent before closing
 * it and emptying Parent.
 */
#include "CommunProduits/Communication/Interlocuteurs/Interlocuteur.h"

#include <algorithm>
#include <cstring>

#include "CommunProduits/Communication/Interlocuteurs/MessagesInterlocuteur.h"
#include "tests/CommunProduits/Communication/Interlocuteurs/AbonneInterlocuteurEssai.h"
#include "tests/CommunProduits/Communication/Interlocuteurs/LiaisonInterlocuteursEssai.h"

namespace {

using namespace InterlocuteursEssai;

// The channel side of an interlocutor: its invoker factory calls the peer through A.
class TConnecteurEssai : public TImplemente<TObjetInterfacable, IConnecteurInterlocuteur,
                                            IFabriqueInvocateursInterlocuteurs> {
 public:
  KZ_CLASSE(TConnecteurEssai, TObjetInterfacable)
  explicit TConnecteurEssai(IPtr<TInterlocuteur> AAppelant)
      : TImplemente(true), FAppelant(std::move(AAppelant)) {}

  bool EstActif() override { return Actif; }
  void Activer(bool AActiver) override {
    Actif = AActiver;
    // Records each order received, even one that repeats the current state, so tests can check the
    // exact sequence.
    Activations.push_back(AActiver);
  }
  IPtr<IFabriqueInvocateursInterlocuteurs> GetFabriqueInvocateurs() override {
    // The connector is its own factory, so tests can compare the factory an image returns with the
    // connector's address.
    return ReferenceVers<IFabriqueInvocateursInterlocuteurs>(this);
  }
  IPtr<IInvocateurService> Instancier(const IPtr<IInterlocuteur>& AInterlocuteur,
                                      const TGUID& AIdCible, int32_t ANumeroEchange,
                                      int32_t AAutorisations) override {
    Demandeur = AInterlocuteur;
    Cible = AIdCible;
    // These two checks apply to each load in the tests: the invoker must be requested with
    // exchange number 0 and no authorisations.
    EXPECT_EQ(ANumeroEchange, 0);
    EXPECT_EQ(AAutorisations, 0);
    // Thrown after the arguments are recorded, to imitate a connector that cannot supply an
    // invoker.
    if (!Erreur.empty()) throw Exception(Erreur);
    return CreerReference<IInvocateurService, TInvocateurEssai>(FAppelant, AIdCible, AvantAppel);
  }

  bool Actif = false;
  std::vector<bool> Activations;
  IPtr<IInterlocuteur> Demandeur;
  TGUID Cible;
  String Erreur;
  // Handed to the invoker when Instancier creates it, so it must be set before the load it is
  // meant to disturb.
  std::function<void()> AvantAppel;

 private:
  IPtr<TInterlocuteur> FAppelant;
};

// Records the values notified to it.
class TNotifieEssai : public TImplemente<TObjetInterfacable, INotificationEssai> {
 public:
  KZ_CLASSE(TNotifieEssai, TObjetInterfacable)
  TNotifieEssai() : TImplemente(true) {}
  void Signaler(int32_t A) override { Valeurs.push_back(A); }
  std::vector<int32_t> Valeurs;
};

// Writes the value in the low byte and zeros in the other three, so it suits values from 0 to 255:
// 3 gives the bytes 3, 0, 0, 0.
TBytes ParametresSignaler(int32_t AValeur) { return {static_cast<uint8_t>(AValeur), 0, 0, 0}; }

// Image is A's image of B, made with A's connector; B serves the test service and offers a
// notification proxy.
class ChargementProxies : public Interlocuteurs {
 protected:
  void SetUp() override {
    Interlocuteurs::SetUp();
    RelierDirectement();
    // Gives B a notification proxy for the load to find; without it, Image would have nothing to
    // pass notifications to Parent with.
    B->GetGestionnaireInvocateursMultiples().AjouterProxy(
        TProxyGeneriqueServiceInvocable::CreerPour<INotificationEssai>(
            CreerReference<IInfoServiceInvocable, TInfoServiceInvocableAuto>(
                KzDeclarationDe<INotificationEssai>::Declaration(), 0),
            kTypeClientTous, true),
        apiInvocateurDelencheProxy);
    Connecteur = CreerReference<TConnecteurEssai>(A);
    const TGUID idB = B->GetIdentifiant();
    // The origin is B, which is why the tests expect the invoker to be requested for B's
    // identifier and not for the image's own.
    Image = CreerReference<TInterlocuteur>(
        TypeOptionsInterlocuteur{.Roles = 3,
                                 .Connecteur = IPtr<IInterface>(Connecteur->CommeInterface()),
                                 .EstImage = true,
                                 .IdOrig = idB,
                                 .IdDeclarant = idB});
    // Notifie subscribes to Parent and not to Image, so it hears a notification only while Image
    // is loaded with Parent as its parent.
    Parent.GetInvocateur<INotificationEssai>()->Ajouter(
        IPtr<IInterface>(static_cast<INotificationEssai*>(Notifie.get())));
  }
  void LibererTout() override {
    // Some tests end with nothing loaded, so unloading must also be harmless in that state.
    Image->DechargerProxies(&Parent);
    Image->Fermer();
    Parent.ViderListeProxies();
    Parent.GetInvocateur<INotificationEssai>()->Vider();
    // The hook may capture the fixture, so it is dropped before the base class releases the rest.
    Connecteur->AvantAppel = nullptr;
    Interlocuteurs::LibererTout();
  }
  void Notifier(int32_t AValeur) {
    Image->TraiterRequete(B->GetIdentifiant(), Image->GetIdentifiant(), 0, kMessageNotification,
                          INotificationEssai::IID, 3, ParametresSignaler(AValeur), {});
  }
  void VerifierNonCharge() {
    // A load fills two lists, the services and the multiple invokers; both must be empty,
    // otherwise a load was only partly undone.
    EXPECT_FALSE(Image->ProxiesCharges());
    EXPECT_TRUE(Image->GetListeProxies().TableauProxies(kTypeClientTous).empty());
    EXPECT_TRUE(
        Image->GetGestionnaireInvocateursMultiples().TableauProxies(kTypeClientTous).empty());
  }

  IPtr<TConnecteurEssai> Connecteur;
  IPtr<TInterlocuteur> Image;
  TGestionnaireInvocateursMultiplesCS Parent;
  IPtr<TNotifieEssai> Notifie = CreerReference<TNotifieEssai>();
};

TEST_F(ChargementProxies, TheImageLoadsThePeersServicesThenRunsWhatWasNotifiedMeanwhileInOrder) {
  // Nothing is loaded yet, so 1 and 2 wait in the queue, and the load must then run them in that
  // order.
  Notifier(1);
  Notifier(2);
  Image->ChargerProxies(&Parent);
  EXPECT_TRUE(Image->ProxiesCharges());
  EXPECT_EQ(Connecteur->Demandeur.get(), static_cast<IInterlocuteur*>(Image.get()));
  EXPECT_EQ(Connecteur->Cible, B->GetIdentifiant()) << "the invoker goes to the image's origin";
  EXPECT_TRUE(Image->GetListeProxies().ProxyRecense(IServiceEssai::IID));
  EXPECT_TRUE(Image->NotificationsEnAttente().empty());
  EXPECT_EQ(Notifie->Valeurs, (std::vector<int32_t>{1, 2}));

  // Loaded: a notification runs at once, and a second load does nothing.
  Notifier(3);
  EXPECT_EQ(Notifie->Valeurs, (std::vector<int32_t>{1, 2, 3}));
  Image->ChargerProxies(&Parent);
  // Loading finds out which services the peer offers without calling the test service itself.
  EXPECT_EQ(Service->Appels, 0);

  Image->DechargerProxies(&Parent);
  VerifierNonCharge();
  Notifier(4);
  EXPECT_EQ(Notifie->Valeurs, (std::vector<int32_t>{1, 2, 3})) << "unsubscribed from the parent";
  // Unloading brings back the initial state: 4 is queued again instead of being delivered or lost.
  EXPECT_EQ(Image->NotificationsEnAttente().size(), 1u);
}

TEST_F(ChargementProxies, AFailedLoadLeavesNothingLoadedAndKeepsTheQueue) {
  Notifier(1);
  Connecteur->Erreur = u"pas de canal";
  // The connector's own exception reaches the caller unchanged, and the notification queued before
  // the attempt is kept for a later one.
  EXPECT_RAISES_MESSAGE(Image->ChargerProxies(nullptr), Exception, u"pas de canal");
  VerifierNonCharge();
  EXPECT_EQ(Image->NotificationsEnAttente().size(), 1u);

  // The peer's own refusal, from its verification of application constraints.
  Connecteur->Erreur.clear();
  auto refus = CreerReference<TAbonneInterlocuteurEssai>();
  refus->Refus = u"version trop ancienne";
  // The subscriber is added to B, not to Image: the load makes the peer verify its constraints,
  // and the refusal comes back with its class and message.
  B->GetAbonnes()->Ajouter(IPtr<IInterface>(refus->CommeInterface()));
  EXPECT_RAISES_MESSAGE(Image->ChargerProxies(nullptr), EErreurEssai, u"version trop ancienne");
  VerifierNonCharge();
  EXPECT_TRUE(Notifie->Valeurs.empty());

  B->GetAbonnes()->Vider();
  // Two failures do not spoil the image: once the peer accepts, the same object loads and runs the
  // notification queued at the start.
  Image->ChargerProxies(&Parent);
  EXPECT_TRUE(Image->ProxiesCharges());
  EXPECT_EQ(Notifie->Valeurs, std::vector<int32_t>{1});
}

// An image nobody loads (a console's image of a main server it does not listen to) must not keep
// every notification of the server's lifetime.
TEST_F(ChargementProxies, AnImageNobodyLoadsKeepsOnlyTheLatestNotificationsAndTracesOnce) {
  auto traces = CreerReference<TAbonneInterlocuteurEssai>();
  Image->GetAbonnes()->Ajouter(IPtr<IInterface>(traces->CommeInterface()));
  const auto notifier = [this](int32_t AValeur, size_t ATaille = 4) {
    TBytes parametres(ATaille);
    // Copies the value in the machine's byte order and leaves any further bytes at zero. ATaille
    // must be at least 4, or the copy would run past the vector.
    std::memcpy(parametres.data(), &AValeur, sizeof AValeur);
    Image->TraiterRequete(B->GetIdentifiant(), Image->GetIdentifiant(), 0, kMessageNotification,
                          INotificationEssai::IID, 3, std::move(parametres), {});
  };
  constexpr auto kMax = static_cast<int32_t>(TInterlocuteur::kNotificationsEnAttenteMax);

  // Larger than the byte bound: kept alone, then the first to go.
  notifier(0, TInterlocuteur::kOctetsNotificationsEnAttenteMax + 1);
  // Going over the byte bound does not empty the queue: the newest notification is kept even when
  // it is too large on its own.
  EXPECT_EQ(Image->NotificationsEnAttente().size(), 1u);
  // Value 1 pushes out the oversized 0. The queue is then full at kMax, so kMax + 1 pushes out 1
  // and kMax + 2 pushes out 2, leaving 3 to kMax + 2.
  for (int32_t i = 1; i <= kMax + 2; ++i) notifier(i);
  ASSERT_EQ(Image->NotificationsEnAttente().size(), TInterlocuteur::kNotificationsEnAttenteMax);
  EXPECT_EQ(Image->NotificationsEnAttente().front().Parametres, ParametresSignaler(3));
  // Three notifications were lost but one trace was issued, so a long wait does not flood the
  // subscribers.
  ASSERT_EQ(traces->Evenements.size(), 1u);
  EXPECT_EQ(traces->Evenements[0], "Notifications en attente de " +
                                       B->GetIdentifiant().TexteUtf8() +
                                       " : file pleine, les plus anciennes sont perdues jusqu'au "
                                       "chargement des proxies");

  // A load that comes after all runs the latest, in order.
  Image->ChargerProxies(&Parent);
  ASSERT_EQ(Notifie->Valeurs.size(), TInterlocuteur::kNotificationsEnAttenteMax);
  EXPECT_EQ(Notifie->Valeurs.front(), 3);
  EXPECT_EQ(Notifie->Valeurs.back(), kMax + 2);
  EXPECT_TRUE(std::ranges::is_sorted(Notifie->Valeurs));
  Image->GetAbonnes()->Vider();
}

TEST_F(ChargementProxies, ADeactivationDuringTheLoadEndsItWithNothingLoaded) {
  Notifier(1);
  // Deactivates the image from inside its own load, while the invoker is being used to question
  // the peer.
  Connecteur->AvantAppel = [this] { Image->SetActif(false); };
  // The interrupted load returns without raising, so callers must look at ProxiesCharges to know
  // whether it succeeded.
  Image->ChargerProxies(&Parent);
  EXPECT_FALSE(Image->EstActif());
  VerifierNonCharge();
  EXPECT_TRUE(Notifie->Valeurs.empty());
  // Inactive: nothing is loaded.
  Connecteur->AvantAppel = nullptr;
  // The hook is gone, so it is the inactive state alone that prevents this second load.
  Image->ChargerProxies(&Parent);
  EXPECT_FALSE(Image->ProxiesCharges());
}

TEST_F(ChargementProxies, TheConnectorIsDrivenByARealInterlocutorAndOnlyLentToItsImages) {
  // The image hides the connector but still returns its invoker factory, which it needs in order
  // to load.
  EXPECT_FALSE(Image->GetConnecteur());
  EXPECT_FALSE(Image->EstConnecteurActif());
  EXPECT_EQ(Image->GetFabriqueInvocateurs().get(),
            static_cast<IFabriqueInvocateursInterlocuteurs*>(Connecteur.get()));
  Image->ActiverConnecteur(true);
  // The order given through the image was ignored: an image must not start or stop a connector
  // that others may be using.
  EXPECT_TRUE(Connecteur->Activations.empty());

  // EstImage is not set here, so this interlocutor drives the very connector that Image merely
  // borrows.
  auto reel = CreerReference<TInterlocuteur>(TypeOptionsInterlocuteur{
      .Roles = 1, .Connecteur = IPtr<IInterface>(Connecteur->CommeInterface())});
  EXPECT_EQ(reel->GetConnecteur().get(), static_cast<IConnecteurInterlocuteur*>(Connecteur.get()));
  // Deactivated first, so that the check on EstActif below proves that activating the connector is
  // what turned the interlocutor back on.
  reel->SetActif(false);
  reel->ActiverConnecteur(true);
  EXPECT_TRUE(reel->EstConnecteurActif());
  EXPECT_TRUE(reel->EstActif()) << "activating the connector activates the interlocutor";
  reel->Fermer();
  // The three orders match the three calls on reel: SetActif(false) stops the connector,
  // ActiverConnecteur(true) starts it, and Fermer stops it again.
  EXPECT_EQ(Connecteur->Activations, (std::vector<bool>{false, true, false}));
  EXPECT_FALSE(reel->GetConnecteur());

  // Notifie does not implement the connector interface, so construction must fail at once rather
  // than leave an interlocutor with an unusable connector.
  EXPECT_THROW(CreerReference<TInterlocuteur>(TypeOptionsInterlocuteur{
                   .Roles = 1, .Connecteur = IPtr<IInterface>(Notifie->CommeInterface())}),
               EIntfCastError);
}

}  // namespace
