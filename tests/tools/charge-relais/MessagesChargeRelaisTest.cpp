// The load program speaks as a product client's interlocutor does: its declaration and its proxy
// loading are compared, byte for byte, with what a real TInterlocuteurServiceCommunication writes
// on a TCP channel. The built-in key ciphers with a zero IV and zlib deflates from a fresh stream,
// so equal inputs give equal bytes; only the GUIDs and the exchange number, which the real side
// draws, are read from its own message first.
#include <gtest/gtest.h>
#include <sys/socket.h>

#include <thread>

#include "CommunProduits/Communication/Connecteurs/ConnecteurClientSocket.h"
#include "CommunProduits/Communication/EnTeteFlux.h"
#include "CommunProduits/Communication/Interlocuteurs/DeclarationsRoutage.h"
#include "CommunProduits/Communication/Interlocuteurs/FabriqueInvocateursInterlocuteurs.h"
#include "CommunProduits/Communication/Interlocuteurs/MessagesInterlocuteur.h"
#include "CommunProduits/Communication/Intermediaires/FormatTrames.h"
#include "CommunProduits/Communication/Intermediaires/InterlocuteurServiceCommunication.h"
#include "CommunProduits/Communication/ModuleCommunication.h"
#include "CommunProduits/Communication/Services/ProxyServiceInvocable.h"
#include "CommunProduits/Serialisation/ModuleSerialisation.h"
#include "tests/CommunProduits/Communication/EnvironnementCommunication.h"
#include "tools/charge-relais/MessagesChargeRelais.h"

namespace {

// One stream message: its header and its frame.
TBytes LireMessageFlux(TSocketBrute& ASocket) {
  TBytes message = ASocket.Lire(EnTeteFlux::kTaille);
  uint32_t longueur = 0;
  if (message.size() != EnTeteFlux::kTaille ||
      LireEnTeteFlux(message.data(), longueur) != TypeControleEnTeteFlux::cefValide)
    return {};
  const TBytes trame = ASocket.Lire(longueur);
  message.insert(message.end(), trame.begin(), trame.end());
  return message;
}

std::span<const uint8_t> Trame(const TBytes& AMessageFlux) {
  return std::span(AMessageFlux).subspan(EnTeteFlux::kTaille);
}

class MessagesChargeRelais : public TEnvironnementCommunication {
 protected:
  static void SetUpTestSuite() {
    ModuleSerialisation.Initialiser();
    ModuleCommunication.Initialiser();
  }
  ~MessagesChargeRelais() override {
    if (Client) Client->Fermer();
  }

  // A product client's interlocutor (roles 1, a description of its own) connected to AEcoute.
  void Connecter(const TEcouteTcpBrute& AEcoute, const IPtr<IRefJsonObject>& AInfo) {
    TAdresseSocket adresse;
    ASSERT_EQ(ChaineEnAdresseSocket(u"127.0.0.1:" + DepuisUtf8(std::to_string(AEcoute.Port())),
                                    kFamilleIPv4, adresse),
              0u);
    Client = CreerReference<TInterlocuteurServiceCommunication>(
        1,
        CreerReference<IConnecteurServiceCommunication, TConnecteurClientSocket>(
            FAttente, adresse,
            CreerReference<IFabriqueInvocateursInterlocuteurs, TFabriqueInvocateursInterlocuteurs>(
                kTypeClientTous, FAttente, nullptr),
            17),
        AInfo, false, nullptr, nullptr);
    Client->ActiverConnecteur(true);
  }

  IPtr<TInterlocuteurServiceCommunication> Client;
  const TMessagesChargeRelais Messages;
};

TEST_F(MessagesChargeRelais, DeclarationAndProxyLoadingAreAProductClientsBytes) {
  TEcouteTcpBrute ecoute;
  const IPtr<IRefJsonObject> info =
      NouveauRefJsonObject({{"IDProduit", "QOV"}, {"Module", "GAI_Client"}, {"Poste", "Poste7"}});
  Connecter(ecoute, info);
  TSocketBrute pair = ecoute.Accepter();

  // The declaration leaves alone, in the first message of the channel, at the turn after its
  // opening.
  AttendreQue([&, tours = 0]() mutable {
    return !Client->GetListeIntermediaires().empty() && ++tours > 1;
  });
  const TBytes declaration = LireMessageFlux(pair);
  ASSERT_FALSE(declaration.empty());
  size_t ignores = 0;
  const auto recus = Messages.LireTrame(Trame(declaration), ignores);
  ASSERT_EQ(recus.size(), 1u);
  const auto routes = LireDeclarationsRoutage(recus[0].Donnees);
  ASSERT_EQ(routes.InfoConnectes.size(), 1u);
  ASSERT_EQ(routes.InfoConnectes[0].InfoItineraire.size(), 2u);
  const TGUID idClient = Client->GetIdentifiant();
  EXPECT_EQ(routes.IdInterlocuteurDeclarant, idClient);
  // The channel's step describes the client's own socket, which only the client knows.
  const IPtr<IRefJsonObject> canal = routes.InfoConnectes[0].InfoItineraire[1].InfoProtection_;
  EXPECT_EQ(Messages.Declaration(idClient, 1, info, canal), declaration);

  // A main server declared on the channel gets an image, whose proxy loading goes out.
  const TGUID idServeur = NouveauGuid();
  pair.Ecrire(Messages.Declaration(idServeur, 2, nullptr, NouveauRefJsonObject()));
  AttendreQue([&] { return !Client->GetItineraire(idServeur).empty(); });
  IPtr<IInterlocuteur> image;
  for (const IPtr<IInterlocuteur>& accessible : Client->GetInterlocuteursAccessibles())
    if (accessible->EstImage() && accessible->GetIdInterlocuteurOrig() == idServeur)
      image = accessible;
  ASSERT_TRUE(image);
  // The peer reads until the request, then hangs up: the waiting call ends with the channel.
  std::vector<TBytes> envois;
  std::thread lecteur([&] {
    for (bool requete = false; !requete;) {
      TBytes message = LireMessageFlux(pair);
      if (message.empty()) break;
      for (const std::span<const uint8_t> sousMessage : DecouperTrame(Trame(message)))
        requete |= (LireEntierTrame(sousMessage, 0) & kMessageRequete) != 0;
      envois.push_back(std::move(message));
    }
    shutdown(pair.Fd(), SHUT_RDWR);
  });
  EXPECT_ANY_THROW(image->ChargerProxies(nullptr));
  lecteur.join();
  ASSERT_FALSE(envois.empty());

  // The request may follow batched declarations in its frame: it is compared on its own.
  const std::vector<std::span<const uint8_t>> sousMessages = DecouperTrame(Trame(envois.back()));
  const auto requetes = Messages.LireTrame(Trame(envois.back()), ignores);
  ASSERT_EQ(requetes.size(), sousMessages.size());
  EXPECT_EQ(ignores, 0u);
  const TypeMessageRecuChargeRelais& requete = requetes.back();
  EXPECT_EQ(requete.IdCible, idServeur);
  EXPECT_EQ(requete.Autorisations, 0x8104);
  const TBytes attendu = Messages.Requete(requete.IdSource, requete.IdCible, requete.IdEchange,
                                          AppelChargementProxies(kTypeClientTous));
  const auto attendus = DecouperTrame(Trame(attendu));
  ASSERT_EQ(attendus.size(), 1u);
  EXPECT_EQ(TBytes(attendus[0].begin(), attendus[0].end()),
            TBytes(sousMessages.back().begin(), sousMessages.back().end()));
  if (sousMessages.size() == 1) EXPECT_EQ(attendu, envois.back());
}

}  // namespace
