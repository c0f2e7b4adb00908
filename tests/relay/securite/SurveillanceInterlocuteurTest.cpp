/*
 * Runs a relay and its clients over real loopback sockets and checks how the security object
 * reacts to what happens on the channels. The fixture subscribes the security object to the
 * relay's connector and interlocutor, then starts listening. Clients connect from chosen source
 * addresses, and tests either let their identification count or report login results by channel
 * name. Connections and cuts happen asynchronously, so tests wait for a condition before they
 * check the result. Points are kept per address and per machine, and a suspended machine loses its
 * channels.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "CommunProduits/Application/UtilitaireInfoProtection.h"
#include "CommunProduits/Communication/Connecteurs/ConnecteurServiceCommunication.h"
#include "CommunProduits/Communication/ModuleCommunication.h"
#include "CommunProduits/Communication/ServiceCommPointDAttache.h"
#include "CommunProduits/Securite/Droits/ExceptionDeconnexionClient.h"
#include "CommunProduits/Serialisation/ModuleSerialisation.h"
#include "CommunProduits/Transports/PointDAttacheSockets.h"
#include "CommunProduits/Transports/UtilitairesWinsock.h"
#include "relay/connexions/InformationsConnexion.h"
#include "relay/connexions/InterlocuteursVevezo.h"
#include "relay/securite/BlackListageServeurTCP.h"
#include "tests/CommunProduits/Communication/EnvironnementCommunication.h"
#include "tests/Support/PortsLibres.h"
#include "tests/Support/RacineTests.h"
#include "tests/relay/securite/JournalOperationsEssai.h"

namespace {

namespace fs = std::filesystem;

// Fixes the product, platform and country, so that two identities in these tests differ by kind of
// application and version alone.
IPtr<IInformationApplication> Information(TypeGenreApplicationVesk AGenre, TypeVersion AVersion) {
  return CreerReference<IInformationApplication, TInformationApplication>(
      u"QOV", TypeProduitMorvane::PKW_QOV, AGenre, AVersion, TypePlateforme::win64,
      TypePaysDistribution::FRANCE, kSourceEnvironnementAucune);
}

// A client connector whose socket is bound to a source address of the loopback network first.
class TConnecteurSourceEssai final : public TConnecteurServiceCommunicationDe<IConnecteurSockets> {
 public:
  // The base class receives no communication service yet. It is installed by SetAdresse, so the
  // connector cannot be activated before that call.
  TConnecteurSourceEssai(IPtr<IAttente> AAttente, const TAdresseSocket& ASource)
      : TConnecteurServiceCommunicationDe(nullptr, 17),
        FAttente(std::move(AAttente)),
        FSource(ASource) {}

  TAdresseSocket GetAdresse() override { return FAdresse; }
  void SetAdresse(const TAdresseSocket& AAdresse) override {
    FAdresse = AAdresse;
    auto point = CreerReference<TPointDAttacheClientSocket>(AAdresse);
    // The source must be set on the attachment point before the communication service is built on
    // it, so that the socket is bound to that address when it connects.
    point->SetAdresseLocale(FSource);
    SetServiceCommunication(CreerServiceCommPointDAttache(
        IPtr<IPointDAttacheCanauxCommunication>(point.get()), FAttente, true));
  }

 private:
  const IPtr<IAttente> FAttente;
  const TAdresseSocket FSource;
  TAdresseSocket FAdresse;
};

// The machine "PC1" of the user "alice".
TSourcesInfoPoste PosteAlice() {
  // Starts from the system's sources and replaces two of them, which makes the machine appear as
  // "PC1 / alice" whatever computer runs the tests.
  TSourcesInfoPoste sources = SourcesInfoPosteSysteme();
  sources.NomPoste = [] { return String(u"PC1"); };
  sources.Utilisateur = [] { return String(u"alice"); };
  return sources;
}

// The relay's public interlocutor on loopback, watched by the security object at level 3.
class SurveillanceInterlocuteur : public TEnvironnementCommunication {
 protected:
  // Runs once before the first test of the suite, since the modules are shared by all its tests
  // and the fixture's constructor already relies on them.
  static void SetUpTestSuite() {
    ModuleSerialisation.Initialiser();
    ModuleCommunication.Initialiser();
  }
  SurveillanceInterlocuteur() {
    // Removes settings left by an earlier test, so the security object starts at level 3.
    fs::remove(FChemin);
    Relais = CreerInterlocuteursVevezo(
        FAttente, *Information(TypeGenreApplicationVesk::GAI_Vevezo, {2026, 2, 6}), 2,
        *Gestionnaire);
    Securite = CreerReference<TBlackListageServeurTCP>(
        Information(TypeGenreApplicationVesk::GAI_Vevezo, {2026, 2, 6}),
        IPtr<IPersistanceParametresApplicatif>(TPersistanceParametresApplicatif::CreateAvecVersion(
            DepuisUtf8(FChemin.string()), nullptr, u"2026.2.6")),
        IPtr<IFiltreSocketsParAdresseIp>(Relais.Filtre.get()), Serveurs, Clients,
        IPtr<IAdminJournalEvenement>(Journal.get()), DepuisUtf8(FChemin.parent_path().string()),
        u"connexions_vevezo");
    // Both subscriptions come before the connector is activated at the end, so no connection can
    // arrive unobserved and miss its malus.
    Securite->AbonnerCommunication(Relais.ConnecteurClients->GetAbonnes());
    Securite->AbonnerInterlocuteur(IPtr<IInterlocuteur>(Relais.InterlocuteurPublic.get()));
    Adresse = TexteEnAdresseSocket(kFamilleIPv4, u"127.0.0.1");
    // Clients reuse this same Adresse, so the port must be chosen before the relay listens and
    // before any client is built.
    Adresse.DefinirPort(PortLibreEssai());
    Relais.ConnecteurClients->SetAdresse(Adresse);
    Relais.InterlocuteurPublic->ActiverConnecteur(true);
  }
  ~SurveillanceInterlocuteur() override {
    // Releases the security object first, then closes the clients before emptying the manager.
    // Left to the order of the members, the clients would be destroyed first.
    Securite = nullptr;
    Relais.AbonneurInterlocuteur->Detacher();
    // Stays null in tests that connect through ConnecterAlice, whose clients are in Autres.
    if (Client) Client->Fermer();
    for (const auto& client : Autres) client->Fermer();
    Gestionnaire->Vider();
  }

  // Returns without waiting for the connection: the caller must wait with Voit before relying on
  // it. The client carries the identity of the computer that runs the test, the same one that
  // Machine returns.
  void Connecter(TypeVersion AVersion) {
    Client = CreerReference<TInterlocuteurServiceCommunication>(
        1,
        CreerReference<IConnecteurServiceCommunication, TConnecteurClientSocket>(FAttente, Adresse,
                                                                                 nullptr, 17),
        TUtilitaireInfoProtection::ConstruireInfoStd(
            *Information(TypeGenreApplicationVesk::GAI_Client, AVersion)),
        false, nullptr, nullptr);
    Client->ActiverConnecteur(true);
  }
  // Alice's machine from ASource ("127.0.0.x").
  IPtr<TInterlocuteurServiceCommunication> ConnecterAlice(StringView ASource,
                                                          TypeVersion AVersion = {2026, 2, 6}) {
    auto client = CreerReference<TInterlocuteurServiceCommunication>(
        1,
        CreerReference<IConnecteurServiceCommunication, TConnecteurSourceEssai>(
            FAttente, TexteEnAdresseSocket(kFamilleIPv4, ASource)),
        TUtilitaireInfoProtection::ConstruireInfoStd(
            *Information(TypeGenreApplicationVesk::GAI_Client, AVersion), PosteAlice()),
        false, nullptr, nullptr);
    // The relay's address is given after construction, because this call is what creates the
    // socket service bound to ASource. It must come before the activation.
    As<IConnecteurSockets>(client->GetConnecteur())->SetAdresse(Adresse);
    client->ActiverConnecteur(true);
    // Kept here so that the destructor closes the client even if the test stops early.
    Autres.push_back(client);
    AttendreQue([&] { return Voit(client); });
    // Identified: the identification's bonus took back the connection's malus.
    AttendreQue([&] {
      // The empty machine name selects the address's own row. Waiting for it to exist with 0
      // points means that the malus of 2 and the bonus of 2 at level 3 have both been counted, so
      // tests start from a known total.
      const auto entree = Entree(ASource, u"");
      return entree && entree->PointBlackList == 0;
    });
    return client;
  }
  // The name under which the relay recorded the client's channel.
  String NomCanal(const IPtr<TInterlocuteurServiceCommunication>& AClient) {
    // Goes from the client's identifier to the relay's route to it, then to the description of the
    // channel. Its JSON text is the key by which login results are matched to a channel, so it
    // must be built in the same form.
    IPtr<IRefJsonObject> description;
    EXPECT_TRUE(InfoProtectionCanalClient(
        Relais.InterlocuteurPublic->GetItineraire(AClient->GetIdentifiant()), description));
    return DepuisUtf8(description->GetObjetJson().dump());
  }
  bool Voit() { return Voit(Client); }
  bool Voit(const IPtr<TInterlocuteurServiceCommunication>& AClient) {
    // A client sees the relay as long as it has a route to it. The route disappears with the
    // channel, which makes this the test for both a connection and a cut.
    return !AClient->GetItineraire(Relais.InterlocuteurPublic->GetIdentifiant()).empty();
  }
  uint32_t Points(StringView AIp, StringView AMachine) {
    // A missing row gives 0, just like a row without points. Use Entree where the row itself must
    // exist.
    const auto entree = Entree(AIp, AMachine);
    return entree ? entree->PointBlackList : 0;
  }
  // Returns a copy of the row, or null if there is none, so the caller can keep it while the table
  // changes.
  std::unique_ptr<TypeIPPosteConnecte> Entree(StringView AIp, StringView AMachine) {
    for (const TypeIPPosteConnecte& e : Securite->GetListePostesConnectes())
      if (e.IP == TexteEnAdresseIp(AIp) && e.IdentifiantMachine == AMachine)
        return std::make_unique<TypeIPPosteConnecte>(e);
    return nullptr;
  }
  // Built from the same kind of information as the client of Connecter, so points recorded under
  // this name fall on that client's machine.
  static String Machine() {
    String machine;
    EXPECT_TRUE(TUtilitaireInfoProtection::TryGetNomPosteEtUtilisateurWindows(
        TUtilitaireInfoProtection::ConstruireInfoStd(
            *Information(TypeGenreApplicationVesk::GAI_Client, {2026, 2, 6})),
        machine));
    return machine;
  }
  uint32_t PointsAdresse() {
    for (const TypeIPPosteConnecte& e : Securite->GetListePostesConnectes())
      if (e.IP == TBytes{127, 0, 0, 1} && e.IdentifiantMachine.empty()) return e.PointBlackList;
    // Differs from 0 on purpose for the waits: a test waiting for 0 points cannot succeed before
    // the relay has recorded the address.
    return 999;
  }

  const fs::path FChemin = RacineTests() / "surveillance" / "VevezoQov.xcfg";
  const TypeGenreApplicationVesk Serveurs[1] = {TypeGenreApplicationVesk::GAI_ServeurHttp};
  const TypeGenreApplicationVesk Clients[1] = {TypeGenreApplicationVesk::GAI_Client};
  // Declared before Relais, which is built on it, so it is destroyed after it.
  IPtr<IGestionnaireInterlocuteurs> Gestionnaire =
      CreerReference<IGestionnaireInterlocuteurs, TGestionnaireInterlocuteurs>();
  TypeInterlocuteursVevezo Relais;
  IPtr<TJournalOperationsEssai> Journal = CreerReference<TJournalOperationsEssai>();
  IPtr<TBlackListageServeurTCP> Securite;
  TAdresseSocket Adresse;
  IPtr<TInterlocuteurServiceCommunication> Client;
  std::vector<IPtr<TInterlocuteurServiceCommunication>> Autres;
};

}  // namespace

TEST_F(SurveillanceInterlocuteur, AnIdentifiedClientNetsNothingPerConnection) {
  Connecter({2026, 2, 6});
  // The route has to exist first, then the points are awaited, because the identification may be
  // counted later than the connection.
  AttendreQue([&] { return Voit(); });
  // The malus of the connection (2 at level 3), then the identification's bonus.
  AttendreQue([&] { return PointsAdresse() == 0; });
  EXPECT_TRUE(Voit()) << "an identified client in good standing stays";
}

TEST_F(SurveillanceInterlocuteur, ASuspendedMachineIsCutWhenItIdentifies) {
  // Three failures of 100 points reach the machine's limit of 300 at level 3. The address receives
  // 300 as well, far from its own limit of 3000, so the client can still connect and is cut for
  // its machine.
  for (int i = 0; i < 3; ++i)
    Securite->Moteur().EnregistrerResultatEvenement(u"Authentification", u"127.0.0.1", Machine(),
                                                    true, u"essai");
  Connecter({2026, 2, 6});
  // Waiting for the route first is essential: before the connection there is none, and the next
  // wait would succeed at once without any cut.
  AttendreQue([&] { return Voit(); });
  // Cut at its identification: the route to the relay goes with the channel.
  AttendreQue([&] { return !Voit(); });
}

TEST_F(SurveillanceInterlocuteur, FailedLoginsOfAMachineCutItsIdentifiedChannelsOnEveryAddress) {
  // The notice reaches each client while its channel is still open.
  std::vector<std::pair<TGUID, int64_t>> notifies;
  // Installed before the clients connect. The callback checks that the route still exists, which
  // fails if the cut is made before the notice.
  Securite->SetNotificationBlacklistage(
      [&](const IPtr<IInterlocuteur>& AInterlocuteur, const TGUID& AImage, int64_t ADelai) {
        EXPECT_EQ(AInterlocuteur.get(), Relais.InterlocuteurPublic.get());
        EXPECT_FALSE(AInterlocuteur->GetItineraire(AImage).empty()) << "notified before the cut";
        notifies.emplace_back(AImage, ADelai);
      });
  // Two channels of the same machine from different addresses, to show that a suspension follows
  // the machine and not the address.
  const auto premier = ConnecterAlice(u"127.0.0.21");
  const auto second = ConnecterAlice(u"127.0.0.22");
  const String canal = NomCanal(premier);

  // Not counted: a connection through another relay, an unknown channel, a success.
  Securite->SurReponseAuthentification(canal, TGUID(), false, RRL_MotDePasseIncorrect);
  Securite->SurReponseAuthentification(u"{}", TGUID(), true, RRL_MotDePasseIncorrect);
  Securite->SurReponseIdentification(canal, TGUID(), true, 1, 5, u"alice", RRL_LoginOk);
  EXPECT_EQ(Points(u"127.0.0.21", u"PC1 / alice"), 0u);

  Securite->SurReponseAuthentification(canal, TGUID(), true, RRL_MotDePasseIncorrect);
  Securite->SurVerificationCodePIN(canal, TGUID(), true, false);
  // One wrong password and one wrong PIN code at 100 points each. The total stays under 300, so
  // nobody is notified yet.
  EXPECT_EQ(Points(u"127.0.0.21", u"PC1 / alice"), 200u);
  EXPECT_TRUE(notifies.empty());
  Securite->SurReponseAuthentification(canal, TGUID(), true, RRL_MotDePasseIncorrect);

  // The third failure brings the machine to 300, its limit, while the same 300 on the address
  // stays under 3000. One is suspended and the other is not.
  EXPECT_TRUE(Entree(u"127.0.0.21", u"PC1 / alice")->EnBlackListe);
  EXPECT_EQ(Points(u"127.0.0.21", u""), 300u) << "its address counts too";
  EXPECT_FALSE(Entree(u"127.0.0.21", u"")->EnBlackListe);
  // Each client's image, with the machine's exit delay at level 3.
  ASSERT_EQ(notifies.size(), 2u);
  // Different images prove that both clients were told, and not one of them twice.
  EXPECT_NE(notifies[0].first, notifies[1].first);
  // This is the machine's exit delay. The address's delay at level 3 would be 119000.
  EXPECT_EQ(notifies[0].second, 59000);
  EXPECT_EQ(notifies[1].second, 59000);
  // The failures named the first channel alone, yet the second must be cut too because it belongs
  // to the same machine.
  AttendreQue([&] { return !Voit(premier) && !Voit(second); });
  // One entry for the suspension, even though two clients were cut.
  EXPECT_EQ(Journal->Evenements,
            std::vector<std::string>{"SECURITE/1 Blacklistage - Authentification (ceci concerne la "
                                     "session PC1 / alice à l'adresse IP 127.0.0.21)"});
}

TEST_F(SurveillanceInterlocuteur, OnlyClientsOfTheRelaysVintageAreAdmitted) {
  // The vintage is the first number and the second divided by 256.
  const std::pair<TypeVersion, bool> cas[] = {
      {{2026, 2, 7}, true}, {{2026, 3, 0}, true}, {{2025, 2, 6}, false}, {{2026, 258, 6}, false}};
  for (const auto& [version, admis] : cas) {
    SCOPED_TRACE(EnUtf8(version.EnChaine()));
    // A client of the wrong vintage still connects and identifies itself here. The refusal is
    // obtained by calling the check directly below.
    const auto client = ConnecterAlice(u"127.0.0.30", version);
    const std::vector<TGUID> images = Relais.InterlocuteurPublic->GetIdentifiantsImages();
    // With exactly one image known to the relay, images[0] is certain to be this client.
    ASSERT_EQ(images.size(), 1u);
    // Filled by the check on a refusal and left empty on admission.
    TPossede<TExceptionParametre> exception;
    Securite->SurVerificationContraintes(IPtr<IInterlocuteur>(Relais.InterlocuteurPublic.get()),
                                         images[0], exception);
    if (admis) {
      EXPECT_FALSE(exception);
    } else {
      ASSERT_TRUE(exception);
      // The refusal travels inside a transport object, so the real exception type has to be
      // recovered before its disconnection mode can be read.
      const auto* refus =
          dynamic_cast<const EExceptionDeconnexionClient*>(exception->GetException());
      ASSERT_NE(refus, nullptr);
      EXPECT_EQ(refus->ModeDeconnexion(), MDA_AdresseIpInterditeACeTypeDeClient);
    }
    client->Fermer();
    // The relay must have forgotten this client before the next case, or the count of one image
    // would fail there.
    AttendreQue([&] { return Relais.InterlocuteurPublic->GetIdentifiantsImages().empty(); });
  }
}
