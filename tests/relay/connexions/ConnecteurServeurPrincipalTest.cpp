/*
 * Covers how the relay reaches its main server and how it passes network messages on. The first
 * tests give a client module an address and a port, then look at the connector it drives: a name
 * goes through a resolver, a numeric address does not, and a missing address or port starts
 * nothing. Some use a real listening socket on the local machine, so the connection is a true one.
 * The last test sends network events through a notifier to a console that raises a new event while
 * it is being told.
 */
#include "relay/connexions/ConnecteurServeurPrincipal.h"

#include <gtest/gtest.h>

#include "CommunProduits/Communication/Connecteurs/ConnecteurClientSocket.h"
#include "CommunProduits/Communication/Interlocuteurs/FabriqueInvocateursInterlocuteurs.h"
#include "CommunProduits/Communication/Services/ProxyServiceInvocable.h"
#include "CommunProduits/Transports/UtilitairesWinsock.h"
#include "relay/connexions/NotifieursMessagesServeur.h"
#include "tests/CommunProduits/Communication/EnvironnementCommunication.h"

namespace {

class ModuleClientVclComm : public TEnvironnementCommunication {
 protected:
  // This runs before the base destructor, so the connector is detached while what the base set up
  // still exists.
  ~ModuleClientVclComm() override { Connecteur->Detacher(); }

  // Tests pass their own resolver to choose the answers and record the questions; a null one
  // selects the default resolver.
  IPtr<TModuleClientVclComm> Module(TResolveurNom AResolveur) {
    return CreerReference<TModuleClientVclComm>(IPtr<IConnecteurSockets>(Connecteur.get()),
                                                FAttente, std::move(AResolveur));
  }

  // The connector starts with an empty address and gets its target later, from the module's
  // Connecter.
  IPtr<TConnecteurClientSocket> Connecteur = CreerReference<TConnecteurClientSocket>(
      FAttente, TAdresseSocket{},
      CreerReference<IFabriqueInvocateursInterlocuteurs, TFabriqueInvocateursInterlocuteurs>(
          kTypeClientTous, FAttente, nullptr),
      17);
  // The test resolvers note here what they were asked, so an empty list proves that no lookup took
  // place.
  std::vector<std::string> Resolutions;
};

}  // namespace

TEST_F(ModuleClientVclComm, WithoutAddressOrPortTheConnectorIsLeftAlone) {
  const IPtr<TModuleClientVclComm> module = Module([&](StringView ANom, StringView) {
    Resolutions.push_back(EnUtf8(ANom));
    return std::vector<TAdresseSocket>{};
  });
  EXPECT_TRUE(module->GetAdresseIpServeur().empty());
  // Port 0 counts as no port: the name is kept for GetAdresseServeur, but it is neither resolved
  // nor handed to the connector.
  module->Connecter(u"serveur.lycee.fr", 0);
  EXPECT_EQ(module->GetAdresseServeur(), u"serveur.lycee.fr");
  // The reverse case: the port is kept although there is no address to go with it.
  module->Connecter(u"", 5000);
  EXPECT_EQ(module->GetPortServeur(), 5000);
  EXPECT_TRUE(Resolutions.empty());
  EXPECT_FALSE(Connecteur->GetServiceCommunication());
  EXPECT_FALSE(module->EstActif());
}

TEST_F(ModuleClientVclComm, ANameGoesToItsFirstIPv4AndTheConnectorConnects) {
  TEcouteTcpBrute serveur;
  const IPtr<TModuleClientVclComm> module = Module([&](StringView ANom, StringView AService) {
    Resolutions.push_back(EnUtf8(ANom) + " " + EnUtf8(AService));
    return std::vector<TAdresseSocket>{TexteEnAdresseSocket(kFamilleIPv6, u"[::1]:1"),
                                       TexteEnAdresseSocket(kFamilleIPv4, u"127.0.0.1:1"),
                                       TexteEnAdresseSocket(kFamilleIPv4, u"10.0.0.1:1")};
  });
  module->Connecter(u"serveur.lycee.fr", serveur.Port());
  // One entry means a single lookup, with the port passed as the service text.
  EXPECT_EQ(Resolutions,
            std::vector<std::string>{"serveur.lycee.fr " + std::to_string(serveur.Port())});
  EXPECT_EQ(module->GetAdresseIpServeur(), (TBytes{127, 0, 0, 1}));
  EXPECT_EQ(Connecteur->GetAdresse().Port(), serveur.Port());
  EXPECT_TRUE(module->EstActif());
  // Accepting on the listener shows that a connection really arrived, which the module's own state
  // could not prove.
  TSocketBrute accepte = serveur.Accepter();
  EXPECT_GE(accepte.Fd(), 0) << "the relay connected";
  EXPECT_TRUE(module->EstServeurLocal());
  module->Deconnecter();
  EXPECT_FALSE(module->EstActif());
}

TEST_F(ModuleClientVclComm, NumericAddressesAreNotResolvedAndLocalityFollowsTheRanges) {
  const IPtr<TModuleClientVclComm> module = Module([&](StringView ANom, StringView) {
    Resolutions.push_back(EnUtf8(ANom));
    return std::vector<TAdresseSocket>{};
  });
  for (const auto& [adresse, local] :
       {std::pair{u"172.31.255.255", true}, std::pair{u"172.32.0.1", false}}) {
    module->Connecter(adresse, 9);
    EXPECT_EQ(module->EstServeurLocal(), local) << EnUtf8(adresse);
    // Each round disconnects, so the second address does not start from a live connection.
    module->Deconnecter();
  }
  // This resolver would have returned no address at all, so the numeric text must have been parsed
  // without it.
  EXPECT_TRUE(Resolutions.empty());
  module->EffacerAdresse();
  EXPECT_TRUE(module->GetAdresseIpServeur().empty());
}

// The system's resolver, on its worker thread while the wait runs the application.
TEST_F(ModuleClientVclComm, TheDefaultResolverWorksOnAThreadOfItsOwn) {
  TEcouteTcpBrute serveur;
  const IPtr<TModuleClientVclComm> module = Module(nullptr);
  module->Connecter(u"localhost", serveur.Port());
  // A machine may also map localhost to ::1; the module must still settle on the IPv4 address,
  // which is where the listener is reached.
  EXPECT_EQ(module->GetAdresseIpServeur(), (TBytes{127, 0, 0, 1}));
  EXPECT_GE(serveur.Accepter().Fd(), 0);
}

namespace {

// Without options the message is plain text, which the console writes as a final 0.
TypeInfosMessageReseau Evenement(StringView AMessage, TypeOptionsMessageReseau AOptions = {}) {
  TypeInfosMessageReseau infos;
  infos.Numero = 3;
  infos.AdresseIpServeur = u"10.0.0.1";
  infos.StrMessage = String(AMessage);
  infos.StrTitre = u"Réseau";
  infos.Options = AOptions;
  return infos;
}

class TConsoleEssai final : public TImplemente<TObjetInterfacable, INotificationMessagesServeur> {
 public:
  TConsoleEssai() : TImplemente(true) {}
  std::vector<std::string> Messages;
  // Borrowed pointer, null by default; the console raises an event of its own only once a test
  // sets it.
  IGestionMessagesEvenementsReseau* Reentrer = nullptr;
  void SurAjoutMessage(const String& AMessage, const String& ATitre, bool AFormatHTML) override {
    Messages.push_back(EnUtf8(AMessage) + "|" + EnUtf8(ATitre) + "|" + std::to_string(AFormatHTML));
    // Raised in the middle of a delivery. If it were forwarded, the console would be called again
    // and raise another, without end.
    if (Reentrer) Reentrer->SignalerEvenementReseau(Evenement(u"pendant"));
  }
};

}  // namespace

TEST(NotifieursMessagesServeur, NetworkEventsReachTheConsolesOnceWithoutReentry) {
  const IPtr<TNotifieurMessagesServeur> notifieur = CreerReference<TNotifieurMessagesServeur>();
  const IPtr<TConsoleEssai> console = CreerReference<TConsoleEssai>();
  notifieur->GetInvocateur()->Ajouter(IPtr<IInterface>(console->CommeInterface()));
  const IPtr<TNotifieurMessagesEvenementsReseau> reseau =
      CreerReference<TNotifieurMessagesEvenementsReseau>(
          IPtr<INotifieurMessagesServeur>(notifieur.get()));
  console->Reentrer = reseau.get();
  // Of the two options only the HTML one reaches the console, as the final 1; the button option
  // leaves no trace in the line.
  reseau->SignalerEvenementReseau(Evenement(
      u"Connexion perdue",
      {TypeOptionMessageReseau::omrFormatHTML, TypeOptionMessageReseau::omrAvecBoutonDiagReseau}));
  // This event must get through, so the guard against re-entry ends with the delivery it
  // protected. The text "pendant" appears after neither event.
  reseau->SignalerEvenementReseau(Evenement(u"Retour"));
  EXPECT_EQ(console->Messages,
            (std::vector<std::string>{"Connexion perdue|Réseau|1", "Retour|Réseau|0"}));
  // Nothing waits on the relay: showing the next event forwards nothing more.
  reseau->AfficherMessageSuivant(TypeGenreMessageReseau::GM_Deconnexion, true);
  EXPECT_FALSE(reseau->MessageEnAttente());
  EXPECT_EQ(console->Messages.size(), 2u);
}
