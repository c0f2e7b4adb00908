// client-appels: connects to serveur-appels, runs the scenarios of a remote call between two
// processes and measures calls, writing one JSON line per result on its standard output.
//
//   client-appels (--tube <pipe name> | --tcp <port>) [--scenarios] [--charge N] [--attendre]
//                 [--mourir] [--serveur-pid PID] [--coeur-paire N] [--langue LANGID]
//
// --scenarios: proxy loading, session key, synchronous calls, exceptions, refused flags,
// notifications, asynchronous call, every slot of the scripted login service
// ({"scenario":...,"ok":...,"detail":...}).
// --charge N: N empty calls, N 64-byte echoes and N / 20 (at least 10) 1 MiB echoes under the
// session key, each beside a plain ping-pong of the same bytes over the same kind of socket
// between this process and a child ({"mesure":...,"appels_par_s":...,"p50_us":...,...}), with
// minor faults and context switches per call of this process and, given --serveur-pid, of the
// server; the 1 MiB echo adds aes_4_us (two encryptions and two decryptions of the payload) and
// x_objectif, its p50 over 1.5 × (plain round trip + aes_4_us), at most 1 meeting the bound. The
// plain pair's echoing child runs on core --coeur-paire (that of the server, to compare like
// placements; by default this process's); each line gives the cores of both.
// --attendre: then {"attente":true}, the channel kept until the end of the standard input, and
// one more call under the session key ("apres_attente").
// --mourir, last: a call during which the server dies must end with the channel's closing.
// --langue LANGID (hexadecimal, such as 0409): this process prefers that language, and a service
// that fails with a translated message gives it ({"scenario":"message_traduit",...,"detail":
// <the message>}).
// The exit code is 0 when every scenario succeeded.
//
//   client-appels --produit <address:port> [--forger cle|fermeture|rappel] [--echos N,N...]
//                 [--login LOGIN:PASSWORD] [--charge N] [--taille N] [--debit N] [--compression]
//                 [--depart T] [--attendre]
//
// As a product client (ClientProduitAppels.h), directly to the main server or through a relay:
// --echos, one checked echo of each size; --charge N echoes of --taille bytes (512 by default), at
// --debit calls a second when given ({"mesure":"echo",...,"p999_us":...}), these echoes and those
// of --echos deflated with --compression (EchoCompresse, 0x400); the load starts at T seconds of
// the monotonic clock with --depart, and its line gives its start and end on that clock
// ("debut_s", "fin_s"); --attendre as above, with {"ferme":true} when the peer closes the
// connection. Notices come as {"notice":...} lines.
// --forger, once the channel is keyed: a channel key or close sent, as a hostile client would, for the channel that
// leads from the relay to the main server ({"forge":"cle"|"fermeture","envoye":true|false}); or, with rappel, the
// relay's login gateway called back at each of the relay's interlocutors it reaches, under every small exchange
// number, in this client's name and in the main server's, with a granted login of a new token
// ({"forge":"rappel","jeton":<token>,"cibles":<interlocutors>,"envoye":true|false}).

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "CommunProduits/Application/Traduction/PreferencesLinguistiques.h"
#include "CommunProduits/Communication/Connecteurs/ClesCanaux.h"
#include "CommunProduits/Communication/Connecteurs/ConnecteurClientSocket.h"
#include "CommunProduits/Communication/Connecteurs/ConnecteurClientTubeNomme.h"
#include "CommunProduits/Communication/Interlocuteurs/FabriqueInvocateursInterlocuteurs.h"
#include "CommunProduits/Communication/Intermediaires/InterlocuteurServiceCommunication.h"
#include "CommunProduits/Communication/ModuleCommunication.h"
#include "CommunProduits/Communication/Rappels/CallbackAvecAttente.h"
#include "CommunProduits/Communication/Rappels/FabriqueProgression.h"
#include "CommunProduits/Execution/AttenteApplicationConsole.h"
#include "CommunProduits/Execution/ServicesApplication.h"
#include "CommunProduits/Objets/Conteneurs/ModuleConteneurs.h"
#include "CommunProduits/Objets/Modele/CycleDeVie.h"
#include "CommunProduits/Plateforme/Horloge.h"
#include "CommunProduits/Plateforme/PolitiqueMemoire.h"
#include "CommunProduits/Securite/Crypto/FabriqueChiffreurs.h"
#include "CommunProduits/Securite/ModuleSecurite.h"
#include "CommunProduits/Serialisation/ExceptionSerialisable.h"
#include "CommunProduits/Serialisation/ModuleSerialisation.h"
#include "CommunProduits/Serialisation/Options/ModuleOptions.h"
#include "tests/Support/AuthentificationScriptee.h"
#include "tools/appels/BoucleAppels.h"
#include "tools/appels/ClientProduitAppels.h"
#include "tools/appels/MesuresAppels.h"
#include "tools/appels/ServicesAppels.h"

namespace {

using TJson = nlohmann::ordered_json;

constexpr int64_t kDelaiConnexionMs = 10000;
constexpr size_t kTaillePetite = 64;
constexpr size_t kTailleGrande = 1024 * 1024;

void Ecrire(const TJson& ALigne) {
  std::printf("%s\n", ALigne.dump().c_str());
  std::fflush(stdout);
}

// Records, in one journal, the notifications its subscribers receive: "<name><value>".
class TAbonneNotifications final : public TImplemente<TObjetInterfacable, INotificationAppels> {
 public:
  KZ_CLASSE(TAbonneNotifications, TObjetInterfacable)
  TAbonneNotifications(std::string ANom, std::vector<std::string>& AJournal)
      : TImplemente(true), FNom(std::move(ANom)), FJournal(AJournal) {}

  void Signaler(int32_t AValeur) override { FJournal.push_back(FNom + std::to_string(AValeur)); }

 private:
  const std::string FNom;
  std::vector<std::string>& FJournal;  // the client's, which outlives its subscribers
};

// A wait-window factory of this process that records the calls that reach it.
class TFenetresEnregistrees final
    : public TImplemente<TObjetInterfacable, IFabriqueProgressionAsync> {
 public:
  KZ_CLASSE(TFenetresEnregistrees, TObjetInterfacable)
  TFenetresEnregistrees() : TImplemente(true) {}

  void Instancier(const TGUID&, TKzPatienceOptions, const String& ACaption) override {
    Appels.push_back("Instancier " + EnUtf8(ACaption));
  }
  void Liberer(const TGUID&) override { Appels.push_back("Liberer"); }
  void Afficher(const TGUID&) override { Appels.push_back("Afficher"); }
  void Masquer(const TGUID&) override { Appels.push_back("Masquer"); }
  void SetChangeTitre(const TGUID&, const String&) override {}
  void SetTexteInfo(const TGUID&, const String&) override {}
  void SetValeur(const TGUID&, int32_t AValeur) override {
    Appels.push_back("SetValeur " + std::to_string(AValeur));
  }
  void SetValeurMin(const TGUID&, int32_t AValeur) override {
    Appels.push_back("SetValeurMin " + std::to_string(AValeur));
  }
  void SetValeurMax(const TGUID&, int32_t AValeur) override {
    Appels.push_back("SetValeurMax " + std::to_string(AValeur));
  }
  void SetOptions(const TGUID&, TKzPatienceOptions) override {}

  std::vector<std::string> Appels;
};

class TClientAppels {
 public:
  TClientAppels(bool ATcp, const std::string& ACible, pid_t AServeur, int ACoeurPaire)
      : FTcp(ATcp), FServeur(AServeur), FCoeurPaire(ACoeurPaire) {
    EnregistrerServicesAppels();
    FFabrique =
        CreerReference<IFabriqueInvocateursInterlocuteurs, TFabriqueInvocateursInterlocuteurs>(
            kTypeClientTous, FAttente, nullptr);
    if (ATcp) {
      TAdresseSocket adresse;
      if (ChaineEnAdresseSocket(u"127.0.0.1:" + DepuisUtf8(ACible), kFamilleIPv4, adresse) != 0)
        throw Exception(u"port incorrect");
      FConnecteur = CreerReference<IConnecteurServiceCommunication, TConnecteurClientSocket>(
          FAttente, adresse, FFabrique, 17);
    } else {
      FConnecteur = CreerReference<IConnecteurServiceCommunication, TConnecteurClientTubeNomme>(
          FAttente, DepuisUtf8(ACible), FFabrique, 17, 0xC0000000, 0);
    }
    FClient = CreerReference<TInterlocuteurServiceCommunication>(3, FConnecteur, nullptr, false,
                                                                 nullptr, nullptr);
    FClient->ActiverConnecteur(true);
    const int64_t limite = Horloge().Tick() + kDelaiConnexionMs;
    AttendreQue(
        FAttente,
        [&] { return (FImage = ImageServeurAppels(*FClient)) || Horloge().Tick() > limite; }, 100);
    if (!FImage) throw Exception(u"aucun serveur n'a déclaré son image");
  }

  ~TClientAppels() {
    FService = nullptr;
    for (const IPtr<TAbonneNotifications>& abonne : FAbonnes)
      FParent.GetInvocateur<INotificationAppels>()->Retirer(
          IPtr<IInterface>(abonne->CommeInterface()));
    if (FImage) FImage->DechargerProxies(&FParent);
    FImage = nullptr;
    FClient->Fermer();
    FConnecteur->Detacher();
    TServicesApplication::Arreter(dsiIdle);
  }

  int Scenarios() {
    Scenario("proxies", [&] {
      ChargerProxies();
      return Verdict(FService != nullptr, "IServiceAppels chargé");
    });
    if (!FService) return 1;
    Scenario("sans_cle",
             [&] { return Erreur([&] { FService->Rien(); }, u"Clé de chiffrement non définie."); });
    Scenario("cle_de_canal", [&] {
      InstallerCleSessionAppels(*FService, FImage);
      FService->Rien();
      return Verdict(true, "appel sous la clé de session");
    });
    Scenario("synchrone", [&] {
      TBytes octets(1000);
      for (size_t i = 0; i < octets.size(); ++i) octets[i] = static_cast<uint8_t>(i * 7);
      const String texte = u"Été \"guillemets\" \u20AC";
      return Verdict(FService->Echo(octets) == octets && FService->EchoTexte(texte) == texte,
                     "échos identiques");
    });
    Scenario("exception_enregistree", [&]() -> TJson {
      try {
        FService->Echouer(u"refus du service");
      } catch (const EErreurAppels& e) {
        return Verdict(e.Message() == u"refus du service", EnUtf8(e.Message()));
      }
      return Verdict(false, "pas d'EErreurAppels");
    });
    Scenario("exception_etrangere", [&]() -> TJson {
      try {
        FService->EchouerEtranger(u"hors limites");
      } catch (const EExceptionRendueSerialisable& e) {
        return Verdict(
            e.Message() == u"hors limites" && e.NomClasseExceptionOrigine() == u"ERangeError",
            EnUtf8(e.Message() + u" / " + e.NomClasseExceptionOrigine()));
      }
      return Verdict(false, "pas d'EExceptionRendueSerialisable");
    });
    Scenario("drapeaux_refuses", [&] {
      return Erreur(
          [&] {
            ServiceDrapeauxForces()->Echo({1, 2, 3});
          },
          u"Accès refusé, les options de sécurité de communication n'ont pas les "
          u"valeurs attendues.");
    });
    Scenario("notifications", [&] {
      FJournal.clear();
      FService->Notifier(3);
      const std::vector<std::string> attendu = {"A1", "B1", "A2", "B2", "A3", "B3"};
      AttendreOuDelai([&] { return FJournal.size() >= attendu.size(); });
      std::string detail;
      for (const std::string& entree : FJournal) detail += entree + " ";
      return Verdict(FJournal == attendu, detail);
    });
    Scenario("asynchrone", [&] {
      const auto fenetres = CreerReference<TFenetresEnregistrees>();
      const IPtr<ICallbackStatutOperationResult> callback = CreerCallbackAvecAttente();
      FService->Lancer(callback,
                       CreerFabriqueProgression(IPtr<IFabriqueProgressionAsync>(fenetres.get())));
      callback->Attendre(FAttente, nullptr, static_cast<int32_t>(kDelaiConnexionMs));
      // The factory's proxy goes with the server's work: its release comes after the success.
      AttendreOuDelai(
          [&] { return !fenetres->Appels.empty() && fenetres->Appels.back() == "Liberer"; });
      std::string detail;
      for (const std::string& appel : fenetres->Appels) detail += appel + "; ";
      return Verdict(callback->EstUnSucces() && !fenetres->Appels.empty() &&
                         fenetres->Appels.front() == "Instancier Travail" &&
                         fenetres->Appels.back() == "Liberer",
                     detail);
    });
    Scenario("authentification", [&] {
      const IPtr<IServiceASAuthentification> service =
          FImage->GetListeProxies().TryGetService<IServiceASAuthentification>();
      if (!service) return Verdict(false, "IServiceASAuthentification non chargé");
      const std::string ecart = AuthentificationScriptee::Verifier(*service);
      return Verdict(ecart.empty(), ecart.empty() ? "réponses du script" : ecart);
    });
    return FEchecs == 0 ? 0 : 1;
  }

  int Attendre() {
    Preparer();
    Ecrire({{"attente", true}});
    AttendreQue(FAttente, EntreeStandardFermee, 100);
    Scenario("apres_attente", [&] {
      const TBytes octets{1, 2, 3};
      return Verdict(FService->Echo(octets) == octets, "écho sous la clé de session");
    });
    return FEchecs == 0 ? 0 : 1;
  }

  int MessageTraduit(TypeLangue ALangue) {
    DefinirLanguesPreferees({ALangue});
    Preparer();
    Scenario("message_traduit", [&]() -> TJson {
      try {
        FService->EchouerTraduit();
      } catch (const EErreurAppels& e) {
        return Verdict(true, EnUtf8(e.Message()));
      }
      return Verdict(false, "pas d'EErreurAppels");
    });
    return FEchecs == 0 ? 0 : 1;
  }

  int MortDuServeur() {
    Preparer();
    Scenario("mort_du_serveur", [&] {
      return Erreur([&] { FService->Mourir(); }, u"Le canal de communication a été fermé.");
    });
    return FEchecs == 0 ? 0 : 1;
  }

  void Charge(int ANombre) {
    Preparer();
    const TBytes petit(kTaillePetite, 0x33);
    const TBytes grand(kTailleGrande, 0x44);
    const int nombreGrands = std::max(10, ANombre / 20);
    Mesurer("appel_vide", 0, ANombre, [&] { FService->Rien(); });
    Mesurer("echo_64", kTaillePetite, ANombre, [&] { FService->Echo(petit); });
    TJson ligne = Mesurer("echo_1mio", kTailleGrande, nombreGrands, [&] { FService->Echo(grand); });
    const IPtr<IChiffreur> chiffreur = CreerChiffreurAES(TBytes(32, 1), TBytes(16, 2));
    const double aes = Statistiques(Chronometrer(5, [&] {
                         for (int i = 0; i < 2; ++i)
                           chiffreur->Dechiffrer(chiffreur->Chiffrer(grand));
                       })).P50Us;
    ligne["aes_4_us"] = aes;
    ligne["x_objectif"] =
        ligne["p50_us"].get<double>() / (1.5 * (ligne["paire_p50_us"].get<double>() + aes));
    Ecrire(ligne);
  }

 private:
  void Preparer() {
    if (FService) return;
    ChargerProxies();
    if (!FService) throw Exception(u"le serveur n'offre pas IServiceAppels");
    InstallerCleSessionAppels(*FService, FImage);
  }

  void ChargerProxies() {
    for (const char* nom : {"A", "B"}) {
      FAbonnes.push_back(CreerReference<TAbonneNotifications>(nom, FJournal));
      FParent.GetInvocateur<INotificationAppels>()->Ajouter(
          IPtr<IInterface>(FAbonnes.back()->CommeInterface()));
    }
    FImage->ChargerProxies(&FParent);
    FService = FImage->GetListeProxies().TryGetService<IServiceAppels>();
  }

  // A proxy whose Echo carries 0x100, which the server's description does not give it.
  IPtr<IServiceAppels> ServiceDrapeauxForces() {
    const IPtr<IInfoServiceInvocable> info = DescriptionServiceAppels();
    info->ChercherMethode(u"Echo")->SetAutorisationsSpeciales(kAutorisationsCleInterne);
    const IPtr<IProxyServiceInvocable> proxy =
        TProxyGeneriqueServiceInvocable::CreerPour<IServiceAppels>(info, kTypeClientTous, false);
    proxy->SetInvocateur(FFabrique->Instancier(FImage, FImage->GetIdInterlocuteurOrig(), 0, 0));
    FProxiesLocaux.AjouterProxy(proxy);
    return Supports<IServiceAppels>(proxy);
  }

  void AttendreOuDelai(const std::function<bool()>& AAtteinte) {
    const int64_t limite = Horloge().Tick() + kDelaiConnexionMs;
    AttendreQue(
        FAttente, [&] { return AAtteinte() || Horloge().Tick() > limite; }, 100);
  }

  TJson Verdict(bool AOk, const std::string& ADetail) { return {{"ok", AOk}, {"detail", ADetail}}; }
  TJson Erreur(const std::function<void()>& AAppel, StringView AMessage) {
    try {
      AAppel();
    } catch (const Exception& e) {
      return Verdict(e.Message() == AMessage, EnUtf8(e.Message()));
    }
    return Verdict(false, "aucune exception");
  }

  void Scenario(const char* ANom, const std::function<TJson()>& AScenario) {
    TJson ligne = {{"scenario", ANom}};
    try {
      ligne.update(AScenario());
    } catch (const std::exception& e) {
      ligne.update(Verdict(false, EnUtf8(MessageException(e))));
    }
    FEchecs += !ligne["ok"].get<bool>();
    Ecrire(ligne);
  }

  // Writes the line of the small measures; gives the large one's, to be completed.
  TJson Mesurer(const char* ANom, size_t ATaille, int ANombre,
                const std::function<void()>& AAppel) {
    AAppel();  // the first call warms the buffers up
    const TCompteursProcessus client = CompteursProcessus(getpid());
    const TCompteursProcessus serveur = CompteursProcessus(FServeur);
    const TStatistiques appels = Statistiques(Chronometrer(ANombre, AAppel));
    const TCompteursProcessus clientApres = CompteursProcessus(getpid());
    const TCompteursProcessus serveurApres = CompteursProcessus(FServeur);
    // The plain pair carries the payload both ways, plus the frame's and the call's headers.
    const std::vector<double> brut = PingPongBrut(FTcp, ATaille + 128, ANombre, true, FCoeurPaire);
    const TStatistiques paire = brut.empty() ? TStatistiques{} : Statistiques(brut);
    const auto parAppel = [&](uint64_t AAvant, uint64_t AApres) {
      return static_cast<double>(AApres - AAvant) / ANombre;
    };
    TJson ligne = {
        {"mesure", ANom},
        {"transport", FTcp ? "tcp" : "tube"},
        {"appels", ANombre},
        {"appels_par_s", appels.AppelsParSeconde},
        {"p50_us", appels.P50Us},
        {"p99_us", appels.P99Us},
        {"paire_p50_us", paire.P50Us},
        {"paire_p99_us", paire.P99Us},
        {"rapport_p50", paire.P50Us > 0 ? appels.P50Us / paire.P50Us : 0},
        // The cores of the calls' two ends, then of the plain pair's (its client is this process).
        {"coeurs_client", CoeursDe(0)},
        {"coeurs_serveur", FServeur > 0 ? CoeursDe(FServeur) : ""},
        {"coeurs_paire_echo", FCoeurPaire >= 0 ? std::to_string(FCoeurPaire) : CoeursDe(0)},
        {"fautes_client", parAppel(client.FautesMineures, clientApres.FautesMineures)},
        {"commutations_client",
         parAppel(client.ChangementsContexte, clientApres.ChangementsContexte)}};
    if (FServeur > 0) {
      ligne["fautes_serveur"] = parAppel(serveur.FautesMineures, serveurApres.FautesMineures);
      ligne["commutations_serveur"] =
          parAppel(serveur.ChangementsContexte, serveurApres.ChangementsContexte);
    }
    if (ATaille < kTailleGrande) Ecrire(ligne);
    return ligne;
  }

  const bool FTcp;
  const pid_t FServeur;  // 0: unknown
  const int FCoeurPaire;
  IPtr<IAttente> FAttente{CreerReference<IAttente, TAttenteApplicationConsole>()};
  IPtr<IFabriqueInvocateursInterlocuteurs> FFabrique;
  IPtr<IConnecteurServiceCommunication> FConnecteur;
  IPtr<TInterlocuteurServiceCommunication> FClient;
  IPtr<IInterlocuteur> FImage;
  TGestionnaireInvocateursMultiplesCS FParent;
  TListeProxiesServicesInvocables FProxiesLocaux;
  std::vector<std::string> FJournal;
  std::vector<IPtr<TAbonneNotifications>> FAbonnes;
  IPtr<IServiceAppels> FService;
  int FEchecs = 0;
};

int Usage() {
  std::fprintf(stderr,
               "usage: client-appels (--tube <nom> | --tcp <port>) [--scenarios] [--charge N] "
               "[--attendre] [--mourir] [--serveur-pid PID] [--coeur-paire N] [--langue LANGID]\n"
               "       client-appels --produit <adresse:port> [--forger cle|fermeture|rappel] "
               "[--echos N,N...] [--login LOGIN:MOTDEPASSE] [--charge N] [--taille N] [--debit N] "
               "[--compression] [--depart T] [--attendre]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  AppliquerPolitiqueMemoire();
  std::string cible;
  bool tcp = false, scenarios = false, attendre = false, mourir = false;
  int charge = 0;
  pid_t serveur = 0;
  int coeurPaire = -1;
  unsigned long langue = 0;
  bool produit = false;
  TOptionsClientProduit optionsProduit;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (argument == "--produit" && i + 1 < argc) {
      produit = true;
      cible = argv[++i];
      optionsProduit.Adresse = DepuisUtf8(cible);
    } else if (argument == "--echos" && i + 1 < argc) {
      for (const char* debut = argv[++i]; *debut != '\0';) {
        char* fin = nullptr;
        const unsigned long taille = std::strtoul(debut, &fin, 10);
        if (fin == debut || taille == 0 || (*fin != ',' && *fin != '\0')) return Usage();
        optionsProduit.Echos.push_back(taille);
        debut = *fin == ',' ? fin + 1 : fin;
      }
    } else if (argument == "--forger" && i + 1 < argc) {
      const std::string forge = argv[++i];
      if (forge == "cle")
        optionsProduit.Forge = TypeForgeProduit::Cle;
      else if (forge == "fermeture")
        optionsProduit.Forge = TypeForgeProduit::Fermeture;
      else if (forge == "rappel")
        optionsProduit.Forge = TypeForgeProduit::Rappel;
      else
        return Usage();
    } else if (argument == "--login" && i + 1 < argc) {
      const std::string texte = argv[++i];
      const size_t deuxPoints = texte.find(':');
      if (deuxPoints == std::string::npos) return Usage();
      optionsProduit.Login = DepuisUtf8(texte.substr(0, deuxPoints));
      optionsProduit.MotDePasse = DepuisUtf8(texte.substr(deuxPoints + 1));
    } else if (argument == "--taille" && i + 1 < argc) {
      optionsProduit.Taille = std::strtoul(argv[++i], nullptr, 10);
      if (optionsProduit.Taille == 0) return Usage();
    } else if (argument == "--debit" && i + 1 < argc) {
      optionsProduit.Debit = std::atof(argv[++i]);
      if (optionsProduit.Debit <= 0) return Usage();
    } else if ((argument == "--tube" || argument == "--tcp") && i + 1 < argc) {
      tcp = argument == "--tcp";
      cible = argv[++i];
    } else if (argument == "--charge" && i + 1 < argc) {
      charge = std::atoi(argv[++i]);
      if (charge <= 0) return Usage();
    } else if (argument == "--serveur-pid" && i + 1 < argc) {
      serveur = static_cast<pid_t>(std::atoi(argv[++i]));
    } else if (argument == "--coeur-paire" && i + 1 < argc) {
      coeurPaire = std::atoi(argv[++i]);
    } else if (argument == "--langue" && i + 1 < argc) {
      char* fin = nullptr;
      langue = std::strtoul(argv[++i], &fin, 16);
      if (*fin != '\0' || langue == 0 || langue > 0xFFFF) return Usage();
    } else if (argument == "--scenarios") {
      scenarios = true;
    } else if (argument == "--depart" && i + 1 < argc) {
      optionsProduit.Depart = std::atof(argv[++i]);
      if (optionsProduit.Depart <= 0) return Usage();
    } else if (argument == "--compression") {
      optionsProduit.Compression = true;
    } else if (argument == "--attendre") {
      attendre = true;
    } else if (argument == "--mourir") {
      mourir = true;
    } else {
      return Usage();
    }
  }
  if (cible.empty()) return Usage();
  try {
    // Every module in start-up order, finalised in reverse once the program's objects are gone.
    const TModulesProgramme modules{
        ModuleObjets,  ModuleConteneurs, ModuleSerialisation,
        ModuleOptions, ModuleSecurite,   ModuleCommunication,
    };
    if (produit) {
      optionsProduit.Charge = charge;
      optionsProduit.Attendre = attendre;
      return ExecuterClientProduit(optionsProduit);
    }
    TClientAppels client(tcp, cible, serveur, coeurPaire);
    int code = scenarios ? client.Scenarios() : 0;
    if (charge > 0) client.Charge(charge);
    if (langue != 0) code |= client.MessageTraduit(static_cast<TypeLangue>(langue));
    if (attendre) code |= client.Attendre();
    if (mourir) code |= client.MortDuServeur();
    return code;
  } catch (const std::exception& e) {
    Ecrire({{"erreur", EnUtf8(MessageException(e))}});
    return 1;
  }
}
