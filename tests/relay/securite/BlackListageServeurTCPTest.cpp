/*
 * Runs the security object against a real listening connector on loopback, to check the whole path
 * from an accepted connection to points, suspension and refusal at accept. One filter object is
 * given to both the connector and TBlackListageServeurTCP: the engine writes suspensions into it
 * and the listener consults it. Connections are counted asynchronously, so the tests poll the
 * entry list with AttendreQue before they compare. The second test follows a change of security
 * level into the timer, the settings file and the engine's limits.
 */
#include "relay/securite/BlackListageServeurTCP.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "CommunProduits/Communication/Connecteurs/ConnecteurServeurSockets.h"
#include "CommunProduits/Communication/Interlocuteurs/FabriqueInvocateursInterlocuteurs.h"
#include "CommunProduits/Communication/Services/ProxyServiceInvocable.h"
#include "CommunProduits/Transports/UtilitairesWinsock.h"
#include "tests/CommunProduits/Communication/EnvironnementCommunication.h"
#include "tests/Support/PortsLibres.h"
#include "tests/Support/RacineTests.h"
#include "tests/Support/Support.h"
#include "tests/relay/securite/JournalOperationsEssai.h"

namespace {

namespace fs = std::filesystem;

IPtr<IInformationApplication> InformationRelais() {
  return CreerReference<IInformationApplication, TInformationApplication>(
      u"QOV", TypeProduitMorvane::PKW_QOV, TypeGenreApplicationVesk::GAI_Vevezo,
      TypeVersion{2026, 2, 6}, TypePlateforme::win64, TypePaysDistribution::FRANCE,
      kSourceEnvironnementAucune);
}

// A client of the test bound to ASource.
TSocketBrute Connecter(const char* ASource, uint16_t APort) {
  TSocketBrute client(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
  sockaddr_in source{};
  source.sin_family = AF_INET;
  inet_pton(AF_INET, ASource, &source.sin_addr);
  EXPECT_EQ(bind(client.Fd(), reinterpret_cast<sockaddr*>(&source), sizeof source), 0);
  socklen_t longueur;
  const sockaddr_storage adresse = AdresseBouclageEssai(AF_INET, APort, longueur);
  EXPECT_EQ(connect(client.Fd(), reinterpret_cast<const sockaddr*>(&adresse), longueur), 0);
  return client;
}

// The relay's listening connector, its filter given to the security object at level 4.
class BlackListageServeurTCP : public TEnvironnementCommunication {
 protected:
  // The settings file must exist before Securite is created, since level 4 is read from it. The
  // connector is activated last, once the security object has subscribed and the port is set, so
  // no connection can arrive uncounted.
  BlackListageServeurTCP() {
    fs::create_directories(FChemin.parent_path());
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before it is read.
    std::ofstream(FChemin, std::ios::binary)
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?><ROOT VERSION=\"2026.2.6\">"
           "<ParametresSecuriteClientServeur VERSION=\"2\"><NiveauSecurite>4</NiveauSecurite>"
           "</ParametresSecuriteClientServeur></ROOT>";
    Securite = CreerReference<TBlackListageServeurTCP>(
        InformationRelais(),
        IPtr<IPersistanceParametresApplicatif>(TPersistanceParametresApplicatif::CreateAvecVersion(
            DepuisUtf8(FChemin.string()), nullptr, u"2026.2.6")),
        IPtr<IFiltreSocketsParAdresseIp>(Filtre.get()), Serveurs, Clients,
        IPtr<IAdminJournalEvenement>(Journal.get()), DepuisUtf8(FChemin.parent_path().string()),
        u"connexions_vevezo");
    Securite->AbonnerCommunication(Connecteur->GetAbonnes());
    TAdresseSocket adresse = TexteEnAdresseSocket(kFamilleIPv4, u"127.0.0.1");
    adresse.DefinirPort(Port);
    Connecteur->SetAdresse(adresse);
    Connecteur->Activer(true);
  }
  // Drops the fixture's reference to the security object first, then detaches the connector it was
  // subscribed to.
  ~BlackListageServeurTCP() override {
    Securite = nullptr;
    Connecteur->Detacher();
  }

  // Reads the address's own entry, the one with no machine. An address without an entry gives 0,
  // so callers can poll before the first connection has been counted.
  uint32_t Points(const TBytes& AIp) {
    for (const TypeIPPosteConnecte& entree : Securite->GetListePostesConnectes())
      if (entree.IP == AIp && entree.IdentifiantMachine.empty()) return entree.PointBlackList;
    return 0;
  }
  bool Suspendue(const TBytes& AIp) {
    for (const TypeIPPosteConnecte& entree : Securite->GetListePostesConnectes())
      if (entree.IP == AIp && entree.IdentifiantMachine.empty()) return entree.EnBlackListe;
    return false;
  }

  const fs::path FChemin = RacineTests() / "securite-tcp" / "VevezoQov.xcfg";
  const uint16_t Port = PortLibreEssai();
  const TypeGenreApplicationVesk Serveurs[1] = {TypeGenreApplicationVesk::GAI_ServeurHttp};
  const TypeGenreApplicationVesk Clients[1] = {TypeGenreApplicationVesk::GAI_Client};
  IPtr<TFiltreSocketsParAdresseIp> Filtre = CreerReference<TFiltreSocketsParAdresseIp>();
  IPtr<TJournalOperationsEssai> Journal = CreerReference<TJournalOperationsEssai>();
  // Built from Filtre and Port's neighbours above, so it must stay declared after Filtre. It
  // starts with an empty address; the constructor body sets the real one.
  IPtr<TConnecteurServeurSockets> Connecteur = CreerReference<TConnecteurServeurSockets>(
      FAttente, IPtr<IFiltreSockets>(Filtre.get()), TAdresseSocket{},
      CreerReference<IFabriqueInvocateursInterlocuteurs, TFabriqueInvocateursInterlocuteurs>(
          kTypeClientTous, FAttente, nullptr),
      17);
  IPtr<TBlackListageServeurTCP> Securite;
};

}  // namespace

// Each connection is worth 5 points, so 600 of them make the 3000 at which the address is
// suspended.
TEST_F(BlackListageServeurTCP, SixHundredConnectionsSuspendAnAddressThatTheListenerThenRefuses) {
  EXPECT_EQ(Securite->GetNiveauSecurite(), 4);
  const TBytes source{127, 0, 0, 9};
  // In batches, each connection held until the relay counted it.
  for (int lot = 0; lot < 6; ++lot) {
    std::vector<TSocketBrute> clients;
    for (int i = 0; i < 100; ++i) clients.push_back(Connecter("127.0.0.9", Port));
    // A batch adds 100 x 5 = 500 points, so the wait is for 500, 1000 and so on up to 3000. The
    // test for suspension also ends the wait if the address is suspended before the expected
    // total.
    const uint32_t attendu = 500u * static_cast<uint32_t>(lot + 1);
    AttendreQue([&] { return Points(source) >= attendu || Suspendue(source); });
  }
  EXPECT_TRUE(Suspendue(source));
  EXPECT_EQ(Points(source), 3000u);

  TSocketBrute refuse = Connecter("127.0.0.9", Port);
  EXPECT_TRUE(refuse.FinDeFlux()) << "closed at accept";
  TSocketBrute admis = Connecter("127.0.0.1", Port);
  const TBytes local{127, 0, 0, 1};
  AttendreQue([&] { return Points(local) == 5; });
  EXPECT_EQ(Points(source), 3000u) << "a refused connection counts nothing";
  EXPECT_EQ(Journal->Evenements,
            std::vector<std::string>{"SECURITE/1 Blacklistage - Connexion Client (ceci concerne "
                                     "l'adresse IP 127.0.0.9)"});

  // Past the exit delay the entry leaves at the exit value (the purge the report timer also
  // runs), and the filter admits the address again: its next connection counts.
  FHorloge.Avancer(600001);
  Securite->Moteur().PurgerBlackList();
  EXPECT_FALSE(Suspendue(source));
  EXPECT_EQ(Points(source), 200u);
  TSocketBrute revenu = Connecter("127.0.0.9", Port);
  // 200 points kept on exit plus 5 for the new connection.
  AttendreQue([&] { return Points(source) == 205; });
}

// Level 7 must raise without disturbing the current level. Level 2 must then reach three places at
// once: the report timer, the file on disk and the address limit.
TEST_F(BlackListageServeurTCP, LevelsOutsideTheTableAreRefusedAndChangesAreSaved) {
  EXPECT_RAISES_MESSAGE(Securite->SetNiveauSecurite(7), Exception, u"Paramètre incorrect");
  EXPECT_EQ(Securite->GetNiveauSecurite(), 4);
  Securite->SetNiveauSecurite(2);
  EXPECT_EQ(Securite->Rapport().Minuterie().GetIntervalle(), 1800000);
  std::ifstream f(FChemin, std::ios::binary);
  // The braces stand for the end-of-stream iterator and also keep the line from being parsed as a
  // function declaration.
  const std::string contenu(std::istreambuf_iterator<char>(f), {});
  EXPECT_NE(contenu.find("<NiveauSecurite>2</NiveauSecurite>"), std::string::npos) << contenu;
  EXPECT_EQ(Securite->Moteur().GetLimiteBlackListage(TypeGenreEntiteABlacklister::EntiteIP), 5000);
}
