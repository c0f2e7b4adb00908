/*
 * Runs two interlocutors, A and B, in one process, each on a test connector, and checks what they
 * do as channels open, carry calls, fail and close. Nothing moves by itself: Pomper gives both
 * connectors their turns, and Livrer hands the writes recorded on one side to the other and
 * reports them as sent. A remote call therefore needs the pump as its way of waiting, which
 * AppelVersB provides. Tests about one side drive ConnecteurA directly and read the writes and
 * closes it recorded, while AbonneA keeps the events and errors that A passes on.
 */
#include "CommunProduits/Communication/Intermediaires/InterlocuteurServiceCommunication.h"

#include <gtest/gtest.h>

#include "tests/CommunProduits/Communication/Intermediaires/IntermediairesEssai.h"
#include "tests/CommunProduits/Communication/Intermediaires/InvocateurAttenteEssai.h"
#include "tests/Support/Support.h"

namespace IntermediairesEssai {
namespace {

using ServicesEssai::EErreurEssai;
using ServicesEssai::IServiceEssai;
using ServicesEssai::TServiceEssai;

// The interlocutor gets a counted pointer to the very connector the test holds, so whatever it
// writes or closes can be read there afterwards.
IPtr<TInterlocuteurServiceCommunication> NouvelInterlocuteur(
    const IPtr<TConnecteurEssai>& AConnecteur) {
  return CreerReference<TInterlocuteurServiceCommunication>(
      3, IPtr<IConnecteurServiceCommunication>(AConnecteur.get()), nullptr, false, nullptr,
      nullptr);
}

class InterlocuteurServiceCommunication : public ServicesEssai::TTestServices {
 protected:
  void SetUp() override {
    TTestServices::SetUp();
    A->GetAbonnes()->Ajouter(IPtr<IInterface>(AbonneA->CommeInterface()));
  }
  // The proxy goes first, then the list it was made with and the service; the interlocutors that
  // carried the calls are closed last.
  void LibererTout() override {
    Appel = nullptr;
    Locale.Vider();
    Service = nullptr;
    A->Fermer();
    B->Fermer();
  }

  // Channel 1 joins A's connector to B's: each turn carries what one side wrote to the other.
  void Relier() {
    ConnecteurA->Ouvrir(1);
    ConnecteurB->Ouvrir(1);
    Pomper();
  }
  void Pomper() {
    // An answer may wait for a deferred execution, hence for a later turn, so one round is not
    // enough. The fixed number also ends the exchange if both sides keep writing.
    for (int tour = 0; tour < 4; ++tour) {
      ConnecteurA->Tour();
      ConnecteurB->Tour();
      Livrer(*ConnecteurA, *ConnecteurB);
      Livrer(*ConnecteurB, *ConnecteurA);
    }
  }
  static void Livrer(TConnecteurEssai& ADe, TConnecteurEssai& AVers) {
    // The writes are taken out first: reporting one as sent calls the sender's subscribers, which
    // may write again, and growing the list during the loop would invalidate it. New writes wait
    // for the next delivery. clear() then puts the moved vector in a known state.
    std::vector<TConnecteurEssai::TEnvoi> envois = std::move(ADe.Envois);
    ADe.Envois.clear();
    for (TConnecteurEssai::TEnvoi& envoi : envois) {
      AVers.Recevoir(envoi.Canal, envoi.Donnees);
      // An exchange number of 0 gets no report of the end of its write.
      if (envoi.IdEchange != 0) ADe.EnvoiTermine(envoi.Canal, envoi.IdEchange);
    }
  }
  // AMethode0x100: the method the caller flags 0x100 (the service flags "Lever").
  IPtr<IServiceEssai> AppelVersB(const String& AMethode0x100 = u"Lever") {
    // Created once and kept, so Appels goes on counting when a test asks for a second proxy.
    if (!Service) Service = CreerServiceInvocable<TServiceEssai>(B->GetListeProxies());
    return ProxyEssai(Locale, IPtr<TInterlocuteur>(A.get()), B->GetIdentifiant(),
                      [this](const std::function<bool()>& AFini) {
                        // At most 20 pumps of 4 rounds. A reply that never comes ends the wait
                        // instead of hanging the test.
                        for (int i = 0; i < 20 && !AFini(); ++i) Pomper();
                      },
                      {{AMethode0x100.c_str(), 256}});
  }

  // The order of these members matters: they are initialized as declared, and A and B are built
  // from the two connectors.
  IPtr<TConnecteurEssai> ConnecteurA = CreerReference<TConnecteurEssai>();
  IPtr<TConnecteurEssai> ConnecteurB = CreerReference<TConnecteurEssai>();
  IPtr<TInterlocuteurServiceCommunication> A = NouvelInterlocuteur(ConnecteurA);
  IPtr<TInterlocuteurServiceCommunication> B = NouvelInterlocuteur(ConnecteurB);
  IPtr<TAbonneErreurs> AbonneA = CreerReference<TAbonneErreurs>();
  IPtr<TServiceEssai> Service;
  TListeProxiesServicesInvocables Locale;
  IPtr<IServiceEssai> Appel;
};

TEST_F(InterlocuteurServiceCommunication, UnCanalOuvertRecoitUnIntermediaireQuiDeclareLesRoutes) {
  ConnecteurA->Ouvrir(1);
  ASSERT_EQ(A->GetListeIntermediaires().size(), 1u);
  // One subscriber is A's own, which had to be there to hear the opening; the other came with the
  // channel.
  EXPECT_EQ(ConnecteurA->AbonnesCommunication->Abonnes.size(), 2u);
  ConnecteurA->Tour();
  ASSERT_EQ(ConnecteurA->Envois.size(), 1u);
  const auto sousMessages = DecouperTrame(ConnecteurA->Envois[0].Donnees);
  ASSERT_EQ(sousMessages.size(), 1u);
  // A sub-message starts with its flags, so offset 0 reads them and not a length.
  EXPECT_EQ(LireEntierTrame(sousMessages[0], 0), 0x521);
}

TEST_F(InterlocuteurServiceCommunication, DeuxProcessusSAppellentEtLesClesDeCanalProtegentLaSuite) {
  Relier();
  EXPECT_TRUE(A->GetListeIntermediaires().empty()) << "confirmed, yet still in the list";
  ASSERT_FALSE(A->GetItineraire(B->GetIdentifiant()).empty());
  Appel = AppelVersB();
  // The route is known but no key is yet, so the call fails. It does not reach the service, whose
  // count is still 1 after the next successful call.
  EXPECT_RAISES_MESSAGE(Appel->Vider(), Exception, u"Clé de chiffrement non définie.");
  const std::string texte = "clé du canal";
  const TBytes cle(texte.begin(), texte.end());
  // Both ends need the key: each sends the same bytes, naming itself first and third and its peer
  // second. The call that has just failed then succeeds.
  A->EnvoyerCleCanal(A->GetIdentifiant(), B->GetIdentifiant(), A->GetIdentifiant(), cle);
  B->EnvoyerCleCanal(B->GetIdentifiant(), A->GetIdentifiant(), B->GetIdentifiant(), cle);
  Appel->Vider();
  EXPECT_EQ(Service->Appels, 1);
  // The exception raised in B's service comes back to the caller with its class and its message.
  EXPECT_RAISES_MESSAGE(Appel->Lever(u"échec voulu"), EErreurEssai, u"échec voulu");
  // A call flagged 0x100 to a method declared without it: the built-in key is no way around
  // the session key.
  Locale.Vider();
  Appel = AppelVersB(u"Vider");
  EXPECT_RAISES_MESSAGE(Appel->Vider(), Exception,
                        u"Accès refusé, les options de sécurité de communication n'ont pas les "
                        u"valeurs attendues.");
  // Vider and Lever make 2; the refused call was stopped before the service.
  EXPECT_EQ(Service->Appels, 2);
  // A refused call is an error for its caller alone and does not cost the channel.
  EXPECT_TRUE(ConnecteurA->Fermetures.empty());
  EXPECT_TRUE(ConnecteurB->Fermetures.empty());
}

TEST_F(InterlocuteurServiceCommunication, UnCanalFermeRetireLesRoutesDuPair) {
  Relier();
  // Just A's end is closed, so what is checked is A's own cleaning up, without any word from B.
  ConnecteurA->Fermer(1);
  EXPECT_TRUE(A->GetItineraire(B->GetIdentifiant()).empty());
  EXPECT_TRUE(ConnecteurA->AbonnesDifferes->Abonnes.empty());
  EXPECT_TRUE(AbonneA->Erreurs.empty()) << "a channel that received is no rejection";
}

TEST_F(InterlocuteurServiceCommunication, InactifIlNeCreeRienEtVideLesOctetsRecus) {
  A->SetActif(false);
  ConnecteurA->Ouvrir(2);
  EXPECT_TRUE(A->GetListeIntermediaires().empty());
  // Recevoir returns what the subscribers left of the bytes. None remain, even though no
  // intermediary exists to read them.
  EXPECT_TRUE(ConnecteurA->Recevoir(2, {1, 2, 3}).empty());
  ConnecteurA->Tour();
  EXPECT_TRUE(ConnecteurA->Envois.empty());
}

TEST_F(InterlocuteurServiceCommunication, ApresFermerLesDeleguesNeFontPlusRien) {
  ConnecteurA->Ouvrir(1);
  // These copies keep the delegates alive once Fermer has removed them, as happens when a service
  // is still going through a snapshot of its subscribers.
  const std::vector<IPtr<IInterface>> delegues = ConnecteurA->AbonnesCommunication->Abonnes;
  const std::vector<IPtr<IInterface>> differes = ConnecteurA->AbonnesDifferes->Abonnes;
  ASSERT_EQ(delegues.size(), 2u);
  A->Fermer();
  EXPECT_EQ(ConnecteurA->Detachements, 1);
  EXPECT_TRUE(ConnecteurA->AbonnesCommunication->Abonnes.empty());
  EXPECT_TRUE(ConnecteurA->AbonnesDifferes->Abonnes.empty());
  // Closing may itself have asked for channels to be closed; after this, the list shows just what
  // the late events cause.
  ConnecteurA->Fermetures.clear();
  for (const IPtr<IInterface>& delegue : delegues) {
    const IPtr<IAbonneCommunication> abonne = As<IAbonneCommunication>(delegue);
    abonne->TraiterActivation();
    abonne->TraiterOuvertureCanal(3, u"{}");
    TBytes octets{1};
    abonne->TraiterReceptionDonnees(1, octets);
    abonne->TraiterEnvoiDonnees(1, -1);
    abonne->TraiterFermetureCanal(1);
    abonne->TraiterErreur(1, u"erreur", gecFatale);
    abonne->TraiterTrace(u"trace");
  }
  for (const IPtr<IInterface>& delegue : differes) {
    As<IAbonneServiceAvecDemandesDifferees>(delegue)->VerifierInactivite();
    As<IAbonneServiceAvecDemandesDifferees>(delegue)->ExecuterDemandesDifferees(
        oedExecuterAvantTraitements);
  }
  EXPECT_TRUE(ConnecteurA->Fermetures.empty());
  EXPECT_TRUE(ConnecteurA->Envois.empty());
  // A second Fermer does nothing more: the connector is still detached once.
  A->Fermer();
  EXPECT_EQ(ConnecteurA->Detachements, 1);
}

TEST_F(InterlocuteurServiceCommunication, LesEvenementsDuConnecteurArriventAuxAbonnes) {
  ConnecteurA->AbonnesCommunication->Invoquer<IAbonneCommunication>(
      [](IAbonneCommunication& AAbonne) {
        AAbonne.TraiterActivation();
        AAbonne.TraiterTrace(u"une trace");
        AAbonne.TraiterDesactivation();
      });
  EXPECT_EQ(AbonneA->Evenements,
            (std::vector<std::string>{"activation", "une trace", "desactivation"}));
}

TEST_F(InterlocuteurServiceCommunication, LaGraviteDonneLesGenresDErreur) {
  using enum TypeGenreErreurInterlocuteur;
  // A passing error carries no genre, which leaves reconnecting open. The other four rule it out,
  // and the two about the protocol also say on which side the version lags.
  const struct {
    TypeGraviteErreurCommunication Gravite;
    TypeGenresErreurInterlocuteur Genres;
  } cas[] = {
      {gecPonctuelle, {}},
      {gecFatale, {gei_ReconnexionInutile}},
      {gecIncompatibilite, {gei_ReconnexionInutile}},
      {gecProtocoleCommunicationVeskObsolete,
       {gei_ReconnexionInutile, gei_ConnecteAServeurVeskProtocoleObsolete}},
      {gecProtocoleCommunicationVeskNonEncoreSupporte,
       {gei_ReconnexionInutile, gei_ConnecteAServeurVeskProcoleNonEncoreSupporte}},
  };
  for (const auto& c : cas) ConnecteurA->Erreur(1, u"erreur", c.Gravite);
  // One error per severity, in the order sent; the count is asserted first because the loop
  // indexes both lists.
  ASSERT_EQ(AbonneA->Erreurs.size(), std::size(cas));
  for (size_t i = 0; i < std::size(cas); ++i) {
    EXPECT_EQ(AbonneA->Erreurs[i].Message, u"erreur");
    EXPECT_TRUE(AbonneA->Erreurs[i].Genres == cas[i].Genres) << i;
  }
}

TEST_F(InterlocuteurServiceCommunication, UnEchecALaCreationFermeLeNouveauCanal) {
  // The channel's name is a JSON array where the other tests give an object, so the cast fails
  // while the intermediary is being created. The message becomes the reason for closing this
  // channel, and A stays active.
  ConnecteurA->Ouvrir(5, u"[1]");
  EXPECT_TRUE(A->GetListeIntermediaires().empty());
  ASSERT_EQ(ConnecteurA->Fermetures.size(), 1u);
  EXPECT_EQ(ConnecteurA->Fermetures[0].Canal, 5u);
  EXPECT_EQ(ConnecteurA->Fermetures[0].Raison, u"Transtypage de classe invalide");
  EXPECT_EQ(ConnecteurA->Fermetures[0].Gravite, gecPonctuelle);
  EXPECT_TRUE(A->EstActif());
}

TEST_F(InterlocuteurServiceCommunication, UnCanalQuiSeFermeSansRienRecevoirEstUnRejet) {
  ConnecteurA->Ouvrir(1);
  // Closed with nothing received in between, unlike the test where the peers had talked first and
  // no error was reported.
  ConnecteurA->Fermer(1);
  ASSERT_EQ(AbonneA->Erreurs.size(), 1u);
  EXPECT_EQ(AbonneA->Erreurs[0].Message,
            u"Le processus distant a rejeté la connexion (le canal de communication a été ouvert "
            u"et fermé aussitôt).");
  EXPECT_TRUE(A->GetListeIntermediaires().empty());
}

// Each legacy channel declares its made-up peer to the interlocutor, which passes the route on to
// its other channels: two legacy clients of one service must not bounce those declarations back
// and forth.
TEST_F(InterlocuteurServiceCommunication, DeuxClientsAnciensDUnServiceSontDeclaresUneFoisChacun) {
  // Version 3 in place of the default 17 makes the peers of this connector legacy ones.
  const auto ancien = CreerReference<TConnecteurEssai>(3);
  const auto serveur = NouvelInterlocuteur(ancien);
  ancien->Ouvrir(1);
  ancien->Ouvrir(2);
  ancien->Ouvrir(3);
  // Three channels, one made-up peer each: passing the routes on to the other channels adds no
  // duplicates.
  EXPECT_EQ(serveur->GetNombreImagesAccessibles(0), 3u);
  EXPECT_TRUE(ancien->Envois.empty()) << "a legacy peer is sent no declaration";

  // A closed channel takes its peer along; a new one gets its own peer declared.
  ancien->Fermer(2);
  EXPECT_EQ(serveur->GetNombreImagesAccessibles(0), 2u);
  ancien->Ouvrir(4);
  EXPECT_EQ(serveur->GetNombreImagesAccessibles(0), 3u);
  EXPECT_TRUE(ancien->Fermetures.empty());
  // This interlocutor belongs to the test alone; LibererTout closes just A and B.
  serveur->Fermer();
}

}  // namespace
}  // namespace IntermediairesEssai
