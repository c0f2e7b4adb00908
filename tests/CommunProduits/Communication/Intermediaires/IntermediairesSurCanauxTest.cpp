/*
 * Runs complete interlocutors over real local and TCP sockets, either two in this process or one
 * facing a raw socket that the test reads and writes itself. Activating a connector opens the
 * channel, declarations then create the routes, and calls can pass once a route exists, so the
 * tests wait on the routing table before going further. AttendreQue turns the loop in the
 * meantime. Each interlocutor is registered with Garder, which lets the destructor close it even
 * when a test stops early.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "CommunProduits/Base/Format.h"

#include "CommunProduits/Communication/Connecteurs/ConnecteurClientSocket.h"
#include "CommunProduits/Communication/Connecteurs/ConnecteurClientTubeNomme.h"
#include "CommunProduits/Communication/Connecteurs/ConnecteurServeurTubesNommes.h"
#include "CommunProduits/Communication/EnTeteFlux.h"
#include "CommunProduits/Communication/Interlocuteurs/DeclarationsRoutage.h"
#include "CommunProduits/Communication/Intermediaires/InterlocuteurServiceCommunication.h"
#include "CommunProduits/Communication/ModuleCommunication.h"
#include "CommunProduits/Serialisation/ModuleSerialisation.h"
#include "tests/CommunProduits/Communication/EnvironnementCommunication.h"
#include "tests/CommunProduits/Communication/Intermediaires/IntermediairesEssai.h"
#include "tests/CommunProduits/Communication/Intermediaires/InvocateurAttenteEssai.h"
#include "tests/Support/OctetsHexa.h"
#include "tests/Support/Support.h"

namespace IntermediairesEssai {
namespace {

using ServicesEssai::EErreurEssai;
using ServicesEssai::IServiceEssai;
using ServicesEssai::TServiceEssai;

// The connector alone varies between the tests; the other arguments are the same for each
// interlocutor.
IPtr<TInterlocuteurServiceCommunication> InterlocuteurSur(
    const IPtr<IConnecteurServiceCommunication>& AConnecteur) {
  return CreerReference<TInterlocuteurServiceCommunication>(3, AConnecteur, nullptr, false, nullptr,
                                                            nullptr);
}

// Interlocutors on real connectors, in this process: their channels are local sockets and TCP.
class IntermediairesSurCanaux : public TEnvironnementCommunication {
 protected:
  // Installed before any interlocutor exists, because declarations and legacy messages are
  // ciphered under it without any key exchange.
  IntermediairesSurCanaux() { DefinirCleInterneTramesOffusquee(Offusquer(CleInterneEssai())); }
  static void SetUpTestSuite() {
    ModuleSerialisation.Initialiser();
    ModuleCommunication.Initialiser();
    // Without this declaration, the exception raised by the service could not be rebuilt under its
    // own type on the caller's side.
    EExceptionSerialisable::DeclarerMetaInfoClasse<EErreurEssai>();
    TRegistreServicesInvocables::Enregistrer<IServiceEssai>();
  }
  // The caller's proxies and the service go first, while the interlocutors they work through are
  // still open; the default key comes back last, after the final use of the channels.
  ~IntermediairesSurCanaux() override {
    Locale.Vider();
    Service = nullptr;
    for (const IPtr<TInterlocuteurServiceCommunication>& interlocuteur : Interlocuteurs)
      interlocuteur->Fermer();
    DefinirCleInterneTramesOffusquee(CleInterneTramesOffusqueeParDefaut());
  }

  IPtr<TInterlocuteurServiceCommunication> Garder(
      IPtr<TInterlocuteurServiceCommunication> AInterlocuteur) {
    Interlocuteurs.push_back(AInterlocuteur);
    return AInterlocuteur;
  }
  // The service lives in the server's list and the proxy in Locale, so a call has to cross the
  // channel. The proxy waits by turning the loop, since both ends run in this process and a plain
  // wait would also stop the one that answers.
  IPtr<IServiceEssai> Appel(const IPtr<TInterlocuteurServiceCommunication>& AAppelant,
                            const IPtr<TInterlocuteurServiceCommunication>& AServeur) {
    Service = CreerServiceInvocable<TServiceEssai>(AServeur->GetListeProxies());
    return ProxyEssai(Locale, IPtr<TInterlocuteur>(AAppelant.get()), AServeur->GetIdentifiant(),
                      [this](const std::function<bool()>& AFini) { AttendreQue(AFini); });
  }
  // An interlocutor on a TCP client connector to AEcoute.
  IPtr<TInterlocuteurServiceCommunication> ClientTcp(const TEcouteTcpBrute& AEcoute) {
    // The listener chooses its port, so the address is built from what it reports.
    TAdresseSocket adresse;
    EXPECT_EQ(ChaineEnAdresseSocket(u"127.0.0.1:" + DepuisUtf8(std::to_string(AEcoute.Port())),
                                    kFamilleIPv4, adresse),
              0u);
    return Garder(
        InterlocuteurSur(CreerReference<IConnecteurServiceCommunication, TConnecteurClientSocket>(
            FAttente, adresse, nullptr, 17)));
  }
  // The length a stream header announces.
  static uint32_t Longueur(const TBytes& AEnTete) {
    uint32_t longueur = 0;
    EXPECT_EQ(LireEnTeteFlux(AEnTete.data(), longueur), TypeControleEnTeteFlux::cefValide);
    return longueur;
  }
  // The declarations of a peer that knows only itself, as its intermediary frames them.
  static TBytes Declarations(const TGUID& AIdPair) {
    TypeInfoInterlocuteurConnectePortable pair;
    // The peer speaks for itself, so it is at once the connected party, the target and the origin.
    pair.Identifiant = pair.IdCible = pair.IdInterlocuteurOrig = AIdPair;
    pair.InfoItineraire = {{nullptr, true, AIdPair, nullptr},
                           {NouveauRefJsonObject(), false, TGUID(), nullptr}};
    const TBytes bloc =
        EcrireBlocClair(kAutorisationsDeclarations, AIdPair, kCibleDeclarationsRoutage, 0,
                        EcrireDeclarationsRoutage({AIdPair, {pair}}));
    TCompressionTrames compression;
    const TypeSousMessage sousMessage{
        kAutorisationsDeclarations,
        CreerChiffreurAES(CleInterneEssai(), std::nullopt)->Chiffrer(compression.Compresser(bloc))};
    return ConstruireTrame(kVersionTrames, {sousMessage});
  }
  // TCP keeps no message boundaries, so the header announces how many bytes follow.
  static TBytes EnFlux(const TBytes& AMessage) {
    uint8_t enTete[EnTeteFlux::kTaille];
    EcrireEnTeteFlux(static_cast<uint32_t>(AMessage.size()), enTete);
    TBytes flux(std::begin(enTete), std::end(enTete));
    flux.insert(flux.end(), AMessage.begin(), AMessage.end());
    return flux;
  }
  // Peeks without waiting and without consuming, so the bytes are still there for the next read. A
  // partial arrival, an empty socket and an error all give false.
  static bool Disponible(TSocketBrute& ASocket, size_t ATaille) {
    TBytes octets(ATaille);
    return recv(ASocket.Fd(), octets.data(), ATaille, MSG_PEEK | MSG_DONTWAIT) ==
           static_cast<ssize_t>(ATaille);
  }

  std::vector<IPtr<TInterlocuteurServiceCommunication>> Interlocuteurs;
  IPtr<TServiceEssai> Service;
  TListeProxiesServicesInvocables Locale;
};

TEST_F(IntermediairesSurCanaux, UnClientEtUnServeurSurUnCanalLocalSAppellentSousLaCleDeCanal) {
  const auto connecteurServeur =
      CreerReference<IConnecteurServiceCommunication, TConnecteurServeurTubesNommes>(
          FAttente, NomTube(), nullptr, 17, 0x40080003, 0);
  const auto connecteurClient =
      CreerReference<IConnecteurServiceCommunication, TConnecteurClientTubeNomme>(
          FAttente, NomTube(), nullptr, 17, 0xC0000000, 0);
  const auto serveur = Garder(InterlocuteurSur(connecteurServeur));
  const auto client = Garder(InterlocuteurSur(connecteurClient));
  serveur->ActiverConnecteur(true);
  client->ActiverConnecteur(true);
  // Waiting on one side would not do: the declarations cross in both directions, and the answer
  // needs the server's route back to the client.
  AttendreQue([&] {
    return !client->GetItineraire(serveur->GetIdentifiant()).empty() &&
           !serveur->GetItineraire(client->GetIdentifiant()).empty();
  });

  const IPtr<IServiceEssai> appel = Appel(client, serveur);
  // Declarations passed under the built-in key, but this call needs the session key, which neither
  // side has yet.
  EXPECT_RAISES_MESSAGE(appel->Vider(), Exception, u"Clé de chiffrement non définie.");
  const TBytes cle{1, 2, 3, 4};
  // Both ends receive the same key, since the request is ciphered by the client and the answer by
  // the server.
  client->EnvoyerCleCanal(client->GetIdentifiant(), serveur->GetIdentifiant(),
                          client->GetIdentifiant(), cle);
  serveur->EnvoyerCleCanal(serveur->GetIdentifiant(), client->GetIdentifiant(),
                           serveur->GetIdentifiant(), cle);
  appel->Vider();
  String texte = u"é";
  double reel = 0;
  EXPECT_EQ(appel->F(7, texte, reel), 9);
  EXPECT_EQ(texte, u"ok");
  EXPECT_RAISES_MESSAGE(appel->Lever(u"refus"), EErreurEssai, u"refus");
  // Vider, F and Lever; the first Vider was refused on the client's side and did not reach the
  // service.
  EXPECT_EQ(Service->Appels, 3);

  // The server's side goes: the client's route to it goes with its channel.
  connecteurServeur->Detacher();
  AttendreQue([&] { return client->GetItineraire(serveur->GetIdentifiant()).empty(); });
  // The missing route now stops the call, although the key had been set.
  EXPECT_RAISES_MESSAGE(appel->Vider(), Exception,
                        Format(u"Routage impossible vers %s", {serveur->GetIdentifiant().Texte()}));
}

// Reads the raw stream as a peer would. The client's declarations come first, the test answers
// with its own, and then it stays silent until the keep-alive arrives.
TEST_F(IntermediairesSurCanaux, UnCanalTcpMuetEnvoieLeMaintienEnVieDeHuitOctets) {
  TEcouteTcpBrute ecoute;
  const auto client = ClientTcp(ecoute);
  client->ActiverConnecteur(true);
  TSocketBrute pair = ecoute.Accepter();
  // The client's declarations come first, at the turn after the channel's opening.
  AttendreQue([&, tours = 0]() mutable {
    return !client->GetListeIntermediaires().empty() && ++tours > 1;
  });
  const TBytes enTete = pair.Lire(16);
  ASSERT_EQ(enTete.size(), 16u);
  const TBytes declarations = pair.Lire(Longueur(enTete));
  // The flags are readable without deciphering: 0x521 is deflated, under the built-in key.
  EXPECT_EQ(Drapeaux(declarations), std::vector<int32_t>{0x521});
  // The peer's declarations confirm the channel, and its route holds the intermediary.
  const TGUID idPair = NouveauGuid();
  pair.Ecrire(EnFlux(Declarations(idPair)));
  AttendreQue([&] { return !client->GetItineraire(idPair).empty(); });
  const int64_t confirme = Horloge().Tick();
  // What answers them goes first; then the channel falls silent until the keep-alive.
  FHorloge.SetGrace(20);
  TBytes enTeteMaintien, maintien;
  // Eight bytes are a version and a count of zero. A frame with a sub-message is longer, so the
  // size alone tells the keep-alive from the answers before it.
  while (maintien.size() != 8) {
    // A whole header has to be there before the read, so that the loop keeps turning while the
    // client has nothing to send.
    AttendreQue([&] { return Disponible(pair, EnTeteFlux::kTaille); });
    enTeteMaintien = pair.Lire(EnTeteFlux::kTaille);
    maintien = pair.Lire(Longueur(enTeteMaintien));
  }
  EXPECT_EQ(EnHexa(enTeteMaintien) + " " + EnHexa(maintien),
            "A0 4D 6F 72 76 6E 4C 78 B0 93 7B 6B 02 00 00 00 11 00 00 00 00 00 00 00");
  // A lower bound: what follows the confirmation may push the keep-alive back, but it must not
  // come early.
  EXPECT_GE(Horloge().Tick() - confirme, 30000);
}

// The peer accepts the connection and writes nothing, so the channel is not confirmed. The silence
// ends in a disconnection, reported with the text used for a rejection.
TEST_F(IntermediairesSurCanaux, UnCanalTcpQuiNeRecoitRienEstDeconnecteEtRejete) {
  TEcouteTcpBrute ecoute;
  const auto client = ClientTcp(ecoute);
  const auto abonne = CreerReference<TAbonneErreurs>();
  client->GetAbonnes()->Ajouter(IPtr<IInterface>(abonne->CommeInterface()));
  client->ActiverConnecteur(true);
  TSocketBrute pair = ecoute.Accepter();
  FHorloge.SetGrace(20);
  AttendreQue([&] { return !abonne->Erreurs.empty(); });
  EXPECT_EQ(abonne->Erreurs[0].Message,
            u"Le processus distant a rejeté la connexion (le canal de communication a été ouvert "
            u"et fermé aussitôt).");
  EXPECT_TRUE(abonne->Erreurs[0].Genres.EstVide());
  // What the client wrote before disconnecting is still in the socket and has to be read before
  // the end of the stream can show.
  const TBytes enTete = pair.Lire(16);
  pair.Lire(Longueur(enTete));
  EXPECT_TRUE(pair.FinDeFlux());
}

// A legacy peer on a message-mode local socket, as the update service listens.
class TPairAncien {
 public:
  explicit TPairAncien(const std::string& AChemin) : FEcoute(socket(AF_UNIX, SOCK_SEQPACKET, 0)) {
    std::filesystem::create_directories(std::filesystem::path(AChemin).parent_path());
    sockaddr_un adresse{};
    adresse.sun_family = AF_UNIX;
    // The structure is zeroed and one byte is left out of the copy, so the path stays terminated
    // even when it is too long, though it would then be cut short.
    std::strncpy(adresse.sun_path, AChemin.c_str(), sizeof adresse.sun_path - 1);
    EXPECT_EQ(bind(FEcoute.Fd(), reinterpret_cast<sockaddr*>(&adresse), sizeof adresse), 0);
    EXPECT_EQ(listen(FEcoute.Fd(), 1), 0);
  }
  // Blocks while no connection is pending, so the client must be activated first.
  TSocketBrute Accepter() { return TSocketBrute(accept(FEcoute.Fd(), nullptr, nullptr)); }

 private:
  TSocketBrute FEcoute;
};

// The test plays the legacy peer from inside the proxy's wait: the call sends the request, the
// lambda reads and answers it, and the loop then turns until the proxy has its result.
TEST_F(IntermediairesSurCanaux, UnPairAncienSurUnCanalEnModeMessageRecoitEtRendDesMessagesV3) {
  // Peer and client derive the socket from the same tube name, and the peer listens before the
  // client is activated.
  TPairAncien ancien(CheminTube(NomTube()));
  const auto client = Garder(
      InterlocuteurSur(CreerReference<IConnecteurServiceCommunication, TConnecteurClientTubeNomme>(
          FAttente, NomTube(), nullptr, 3, 0xC0000000, 2)));
  client->ActiverConnecteur(true);
  TSocketBrute pair = ancien.Accepter();
  // The declarations are not written: the peer is declared locally under a made-up GUID.
  // Its route goes through the channel (the image's own route goes through the image).
  TGUID idPair;
  AttendreQue([&] {
    for (const auto& [id, route] : client->GetTableRoutage().Routes())
      if (route.Intermediaire && !Supports<IInterlocuteur>(route.Intermediaire)) idPair = id;
    return !idPair.EstVide();
  });
  // Once the route exists, the declarations have been dealt with, and still not one byte has
  // reached the peer.
  EXPECT_FALSE(Disponible(pair, 1));

  const IPtr<IChiffreur> interne = CreerChiffreurAES(CleInterneEssai(), std::nullopt);
  // No session key is set in this test. The call passes because of the 0x100 given last, the bit
  // that puts messages under the built-in key, which is also the key of version 3 bodies.
  const IPtr<IServiceEssai> appel = ProxyEssai(
      Locale, IPtr<TInterlocuteur>(client.get()), idPair,
      [&](const std::function<bool()>& AFini) {
        // The wait may be entered with the result already there; reading a request then would
        // block for nothing.
        if (AFini()) return;
        // Written by the communication thread, which needs no turn of the loop.
        const TBytes requete = pair.LireEnregistrement(65536);
        const TypeEnTeteAncien enTete = LireMessageAncien(requete);
        EXPECT_EQ(enTete.Genre, kGenreRequeteAncien);
        const TBytes corps = interne->Dechiffrer(enTete.Corps.data(), enTete.Corps.size());
        EXPECT_EQ(EnHexa(std::span(corps).first(16)),
                  "EA CA 76 17 FE EA E1 41 B0 8C 06 74 13 C0 36 08");
        // The answer [status 0][length 0], rewritten, under the built-in key.
        const TBytes chiffre = interne->Chiffrer(TBytes{0, 0, 0, 0, 0, 0, 0, 0});
        TBytes reponse;
        // The exchange number is copied from the request, as it ties the answer to the waiting
        // call. The flags may stay 0, the kind being enough to mark an answer.
        EcrireEnTeteAncien(reponse, 0, enTete.IdEchange, kGenreReponseAncien, chiffre.size());
        reponse.insert(reponse.end(), chiffre.begin(), chiffre.end());
        // Sent in a single write, because in this mode one write is one message.
        pair.Ecrire(reponse);
        AttendreQue(AFini);
      },
      {}, 0x100);
  appel->Vider();
}

}  // namespace
}  // namespace IntermediairesEssai
