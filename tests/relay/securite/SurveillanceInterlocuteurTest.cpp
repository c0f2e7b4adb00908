#include <gtest/gtest.h>

#include <filesystem>

#include "CommunProduits/Application/UtilitaireInfoProtection.h"
#include "CommunProduits/Communication/ModuleCommunication.h"
#include "CommunProduits/Serialisation/ModuleSerialisation.h"
#include "CommunProduits/Transports/UtilitairesWinsock.h"
#include "relay/connexions/InterlocuteursVevezo.h"
#include "relay/securite/BlackListageServeurTCP.h"
#include "tests/CommunProduits/Communication/EnvironnementCommunication.h"
#include "tests/Support/PortsLibres.h"
#include "tests/Support/RacineTests.h"

namespace {

namespace fs = std::filesystem;

IPtr<IInformationApplication> Information(TypeGenreApplicationVesk AGenre, TypeVersion AVersion) {
  return CreerReference<IInformationApplication, TInformationApplication>(
      u"QOV", TypeProduitMorvane::PKW_QOV, AGenre, AVersion, TypePlateforme::win64,
      TypePaysDistribution::FRANCE, kSourceEnvironnementAucune);
}

// The relay's public interlocutor on loopback, watched by the security object at level 3.
class SurveillanceInterlocuteur : public TEnvironnementCommunication {
 protected:
  static void SetUpTestSuite() {
    ModuleSerialisation.Initialiser();
    ModuleCommunication.Initialiser();
  }
  SurveillanceInterlocuteur() {
    fs::remove(FChemin);
    Relais = CreerInterlocuteursVevezo(
        FAttente, *Information(TypeGenreApplicationVesk::GAI_Vevezo, {2026, 2, 6}), 2,
        *Gestionnaire);
    Securite = CreerReference<TBlackListageServeurTCP>(
        Information(TypeGenreApplicationVesk::GAI_Vevezo, {2026, 2, 6}),
        IPtr<IPersistanceParametresApplicatif>(TPersistanceParametresApplicatif::CreateAvecVersion(
            DepuisUtf8(FChemin.string()), nullptr, u"2026.2.6")),
        IPtr<IFiltreSocketsParAdresseIp>(Relais.Filtre.get()), Serveurs, Clients, nullptr, u"",
        u"connexions_vevezo");
    Securite->AbonnerCommunication(Relais.ConnecteurClients->GetAbonnes());
    Securite->AbonnerInterlocuteur(IPtr<IInterlocuteur>(Relais.InterlocuteurPublic.get()));
    Adresse = TexteEnAdresseSocket(kFamilleIPv4, u"127.0.0.1");
    Adresse.DefinirPort(PortLibreEssai());
    Relais.ConnecteurClients->SetAdresse(Adresse);
    Relais.InterlocuteurPublic->ActiverConnecteur(true);
  }
  ~SurveillanceInterlocuteur() override {
    Securite = nullptr;
    Relais.AbonneurInterlocuteur->Detacher();
    if (Client) Client->Fermer();
    Gestionnaire->Vider();
  }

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
  bool Voit() {
    return !Client->GetItineraire(Relais.InterlocuteurPublic->GetIdentifiant()).empty();
  }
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
    return 999;
  }

  const fs::path FChemin = RacineTests() / "surveillance" / "VevezoQov.xcfg";
  const TypeGenreApplicationVesk Serveurs[1] = {TypeGenreApplicationVesk::GAI_ServeurHttp};
  const TypeGenreApplicationVesk Clients[1] = {TypeGenreApplicationVesk::GAI_Client};
  IPtr<IGestionnaireInterlocuteurs> Gestionnaire =
      CreerReference<IGestionnaireInterlocuteurs, TGestionnaireInterlocuteurs>();
  TypeInterlocuteursVevezo Relais;
  IPtr<TBlackListageServeurTCP> Securite;
  TAdresseSocket Adresse;
  IPtr<TInterlocuteurServiceCommunication> Client;
};

}  // namespace

TEST_F(SurveillanceInterlocuteur, AnIdentifiedClientNetsNothingPerConnection) {
  Connecter({2026, 2, 6});
  AttendreQue([&] { return Voit(); });
  // The malus of the connection (2 at level 3), then the identification's bonus.
  AttendreQue([&] { return PointsAdresse() == 0; });
  EXPECT_TRUE(Voit()) << "an identified client in good standing stays";
}

TEST_F(SurveillanceInterlocuteur, ASuspendedMachineIsCutWhenItIdentifies) {
  for (int i = 0; i < 3; ++i)
    Securite->Moteur().EnregistrerResultatEvenement(u"Authentification", u"127.0.0.1", Machine(),
                                                    true, u"essai");
  Connecter({2026, 2, 6});
  AttendreQue([&] { return Voit(); });
  // Cut at its identification: the route to the relay goes with the channel.
  AttendreQue([&] { return !Voit(); });
}
