// The login gateway as the relay hands it to the stand-in main server of tools/serveur-principal,
// through the relay's two linked interlocutors, with product clients (client-appels) connected to
// the relay's listening side: the stand-in's call back for a client's login opens the client's
// session; a client's forged call backs of the gateway's exchange change nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "CommunProduits/Application/InformationApplication.h"
#include "CommunProduits/Application/Traduction/ModuleTraduction.h"
#include "CommunProduits/Communication/Connecteurs/ClesCanaux.h"
#include "CommunProduits/Communication/ModuleCommunication.h"
#include "CommunProduits/Execution/AttenteApplicationConsole.h"
#include "CommunProduits/Execution/ServicesApplication.h"
#include "CommunProduits/Plateforme/Horloge.h"
#include "CommunProduits/Securite/Crypto/Aleatoire.h"
#include "CommunProduits/Serialisation/ModuleSerialisation.h"
#include "CommunProduits/ServicesServeur/MiseAJour/AbonneInterlocuteurMuet.h"
#include "CommunProduits/ServicesServeur/NotifieursSession.h"
#include "CommunProduits/Transports/UtilitairesWinsock.h"
#include "relay/connexions/InterlocuteursVevezo.h"
#include "relay/service/CallbackPasserelleLogin.h"
#include "tests/CommunProduits/ServicesServeur/SessionsEssai.h"
#include "tests/Support/PortsLibres.h"
#include "tests/Support/ProgrammeEnfantEssai.h"
#include "tools/appels/BoucleAppels.h"
#include "tools/appels/ServicesAppels.h"

// Named: the file shares a unity batch with the program's other tests.
namespace PasserelleRelaisEssai {

using TJson = nlohmann::json;

constexpr int64_t kDelaiMs = 60000;
const std::string kCompte = "eleve:Cahier-De-Textes";

TAdresseSocket Bouclage(uint16_t APort) {
  TAdresseSocket adresse = TexteEnAdresseSocket(kFamilleIPv4, u"127.0.0.1");
  adresse.DefinirPort(APort);
  return adresse;
}

// What an interlocutor traces.
class TTracesEssai final : public TAbonneInterlocuteurMuet {
 public:
  void SurTrace(const String& AMessage) override { Lignes.push_back(EnUtf8(AMessage)); }
  bool Contient(const std::string& ATexte) const {
    return std::ranges::any_of(Lignes, [&](const std::string& ALigne) {
      return ALigne.find(ATexte) != std::string::npos;
    });
  }
  std::vector<std::string> Lignes;
};

class CallbackPasserelleLoginRelais : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ModuleSerialisation.Initialiser();
    ModuleCommunication.Initialiser();
    ModuleTraduction.Initialiser();
    EnregistrerServicesAppels();
    EnregistrerInterfacesServeurPrincipal();
  }
  ~CallbackPasserelleLoginRelais() override {
    if (Image) Image->DechargerProxies(&FParent);
    Relais.AbonneurInterlocuteur->Detacher();
    Relais.InterlocuteurPublic->Fermer();
    Relais.InterlocuteurServeur->Fermer();
    Gestionnaire->Vider();
    Sessions->Arreter();
    // The wait's end stops the application's services: it goes first, then they start afresh.
    Relais = {};
    Attente = nullptr;
    TServicesApplication::Reinitialiser();
  }

  // The stand-in with a client account, the relay linked to it and listening for clients, and
  // the gateway handed over as the relay does once logged in.
  testing::AssertionResult Demarrer() {
    const std::filesystem::path comptes =
        std::filesystem::temp_directory_path() / ("comptes-passerelle-" + std::to_string(getpid()));
    std::ofstream(comptes) << TJson::array(
        {{{"login", "eleve"}, {"motDePasse", "Cahier-De-Textes"}, {"genre", 3}, {"ident", 501}}});
    FServeur.emplace(KZ_SERVEUR_PRINCIPAL, std::vector<std::string>{"--comptes", comptes.string()});
    const std::optional<std::string> pret = FServeur->LireLigne(kDelaiMs);
    std::filesystem::remove(comptes);
    if (!pret) return testing::AssertionFailure() << "serveur-principal n'a pas démarré";

    Relais.ConnecteurServeur->SetAdresse(Bouclage(TJson::parse(*pret)["port"].get<uint16_t>()));
    Relais.ConnecteurClients->SetAdresse(Bouclage(PortClients));
    Relais.InterlocuteurServeur->ActiverConnecteur(true);
    Relais.InterlocuteurPublic->ActiverConnecteur(true);
    if (!Attendre([&] { return (Image = ImageServeur()) != nullptr; }))
      return testing::AssertionFailure() << "aucune image du serveur principal";
    Image->ChargerProxies(&FParent);
    // Keyed, as the relay's login leaves it.
    const auto appels = Image->GetListeProxies().TryGetService<IServiceAppels>();
    if (!appels) return testing::AssertionFailure() << "aucun service d'appels";
    const TBytes cle = OctetsAleatoires(32);
    appels->InstallerCle(cle);
    DefinirCleCanalOuErreur(Image, cle);
    const auto signalement =
        Image->GetListeProxies().TryGetService<IServiceSignalementCallbackPasserelle>();
    if (!signalement) return testing::AssertionFailure() << "pas de signalement de passerelle";
    Relais.InterlocuteurPublic->GetAbonnes()->Ajouter(IPtr<IInterface>(Traces->CommeInterface()));
    signalement->SignalerNouvellePasserelleLogin(
        Relais.InterlocuteurPublic->GetIdentifiant(),
        CreerReference<ICallbackPasserelleLogin, TCallbackPasserelleLogin>(
            Evenements, IPtr<IInterlocuteur>(Relais.InterlocuteurServeur.get()), Sessions));
    return testing::AssertionSuccess();
  }

  // Runs the relay until ACondition holds; whether it came within the delay.
  bool Attendre(const std::function<bool()>& ACondition) {
    const int64_t limite = Horloge().Tick() + kDelaiMs;
    bool atteinte = false;
    AttendreQue(
        Attente, [&] { return (atteinte = ACondition()) || Horloge().Tick() > limite; }, 20);
    return atteinte;
  }
  // A product client's next JSON line, the relay running meanwhile; null when none came.
  TJson Ligne(TProgrammeEnfantEssai& AClient) {
    std::optional<std::string> ligne;
    Attendre([&] { return (ligne = AClient.LireLigne(2)).has_value(); });
    return ligne ? TJson::parse(*ligne, nullptr, false) : TJson();
  }
  // A product client through the relay, logged in: its login token.
  std::optional<TGUID> Loguer(TProgrammeEnfantEssai& AClient) {
    if (Ligne(AClient) != TJson{{"pret", true}, {"via_relais", true}}) return std::nullopt;
    const TJson login = Ligne(AClient);
    if (!login.value("ok", false)) return std::nullopt;
    return TGUID::Analyser(std::string_view(login.value("jeton", "")));
  }
  std::unique_ptr<TProgrammeEnfantEssai> Client(std::vector<std::string> AArguments) {
    AArguments.insert(AArguments.begin(), {"--produit", "127.0.0.1:" + std::to_string(PortClients),
                                           "--login", kCompte});
    return std::make_unique<TProgrammeEnfantEssai>(KZ_CLIENT_APPELS, AArguments);
  }

  // First: an earlier test may have stopped the application's services, which the members below
  // register with.
  const bool FServicesRepris = (TServicesApplication::Reinitialiser(), true);
  IPtr<IAttente> Attente = CreerReference<IAttente, TAttenteApplicationConsole>();
  IPtr<IGestionnaireInterlocuteurs> Gestionnaire =
      CreerReference<IGestionnaireInterlocuteurs, TGestionnaireInterlocuteurs>();
  TypeInterlocuteursVevezo Relais = CreerInterlocuteursVevezo(
      Attente,
      *CreerReference<IInformationApplication, TInformationApplication>(
          u"QOV", TypeProduitMorvane::PKW_QOV, TypeGenreApplicationVesk::GAI_Vevezo,
          VersionExecutable(), PlateformeExecutable(), TypePaysDistribution::FRANCE,
          kSourceEnvironnementAucune),
      2, *Gestionnaire);
  const uint16_t PortClients = PortLibreEssai();
  IPtr<IGestionSessionsUtilisateurs> Sessions = CreerGestionSessionsEssai(
      CreerReference<INotifieurChangementSession, TNotifieurChangementSession>(), nullptr, 600000);
  TGestionnaireInvocateursMultiples Evenements{geiAbandonner};
  IPtr<TTracesEssai> Traces = CreerReference<TTracesEssai>();
  // The main server's, of roles 2 and 8.
  IPtr<IInterlocuteur> Image;

 private:
  IPtr<IInterlocuteur> ImageServeur() {
    for (const IPtr<IInterlocuteur>& image :
         Relais.InterlocuteurServeur->GetInterlocuteursAccessibles())
      if (image->EstImage() && (image->GetRoles() & 2) != 0) return image;
    return nullptr;
  }

  std::optional<TProgrammeEnfantEssai> FServeur;
  TGestionnaireInvocateursMultiplesCS FParent;
};

// The sessions of the logins the gateway announces.
class TLoginsEssai {
 public:
  explicit TLoginsEssai(TGestionnaireInvocateursMultiples& AEvenements) : FEvenements(AEvenements) {
    FEvenements.GetInvocateur<TEvenementReponseLoginServeur>()->Ajouter(
        {this, &TLoginsEssai::SurLogin});
  }
  ~TLoginsEssai() {
    FEvenements.GetInvocateur<TEvenementReponseLoginServeur>()->Retirer(
        {this, &TLoginsEssai::SurLogin});
  }
  TLoginsEssai(const TLoginsEssai&) = delete;
  TLoginsEssai& operator=(const TLoginsEssai&) = delete;
  void SurLogin(const TGUID&, const TGUID& AIdSession, uint8_t, TypeStatutConnexion,
                TypeResultatReponseLogin) {
    Sessions.push_back(AIdSession);
  }
  std::vector<TGUID> Sessions;

 private:
  TGestionnaireInvocateursMultiples& FEvenements;
};

// The forger logs in, then calls the gateway back at every interlocutor of the relay it reaches,
// under every small exchange number, with a granted login of a token of its own, in its own name and
// in the main server's (dropped as it enters: no client's channel carries that source). None opens a
// session nor ends the gateway's exchange: a client that logs in next still gets its session.
TEST_F(CallbackPasserelleLoginRelais, ForgedCallBacksOfTheGatewayChangeNothing) {
  ASSERT_TRUE(Demarrer());
  const TLoginsEssai logins(Evenements);

  const auto faussaire = Client({"--forger", "rappel", "--echos", "64"});
  const std::optional<TGUID> jeton = Loguer(*faussaire);
  ASSERT_TRUE(jeton);
  EXPECT_TRUE(Sessions->GetSession(*jeton));
  // At the relay's two interlocutors that a client reaches; its image of the main server, which
  // holds the gateway's exchange, is not one of them.
  const TJson forge = Ligne(*faussaire);
  ASSERT_EQ(forge.value("envoye", false), true) << forge.dump();
  EXPECT_EQ(forge.value("cibles", 0), 2);
  const std::optional<TGUID> jetonForge =
      TGUID::Analyser(std::string_view(forge.value("jeton", "")));
  ASSERT_TRUE(jetonForge);
  // The echo follows the forged calls on the same channel: they were handled before it.
  EXPECT_EQ(Ligne(*faussaire), (TJson{{"scenario", "echo_64"}, {"ok", true}}));

  EXPECT_FALSE(Sessions->SessionExiste(*jetonForge, true));
  EXPECT_EQ(logins.Sessions, std::vector<TGUID>{*jeton});
  const std::string serveur = Image->GetIdInterlocuteurOrig().TexteUtf8();
  EXPECT_TRUE(Traces->Contient("Requête ignorée : la source " + serveur))
      << testing::PrintToString(Traces->Lignes);

  const auto suivant = Client({});
  const std::optional<TGUID> jetonSuivant = Loguer(*suivant);
  ASSERT_TRUE(jetonSuivant);
  EXPECT_TRUE(Sessions->GetSession(*jetonSuivant));
  EXPECT_EQ(Sessions->GetDecompteSessions().NbClientsLourd, 2);
}

}  // namespace PasserelleRelaisEssai
