/*
 * Runs a local pipe server that plays an update service: it turns the calls it receives into lines
 * of text, keeps them and answers from a scenario. The two service classes and the connection
 * subscriber share one TEtat, which holds the scenario, the recorded lines and the last client's
 * proxies. A connection loads those proxies and arms a timer, whose handler sends the readiness
 * notice and then the announced versions. The owning class builds this chain, calls the client
 * back through the stored proxies, and takes the chain down in a fixed order.
 */
#include "tools/svcmaj/ServiceMajFactice.h"

#include <algorithm>

#include "CommunProduits/Communication/Connecteurs/ConnecteurServeurTubesNommes.h"
#include "CommunProduits/Communication/Interlocuteurs/FabriqueInvocateursInterlocuteurs.h"
#include "CommunProduits/Communication/Intermediaires/InterlocuteurServiceCommunication.h"
#include "CommunProduits/Communication/Services/ProxyGeneriqueServiceInvocable.h"
#include "CommunProduits/Communication/Services/ServiceInvocable.h"
#include "CommunProduits/Execution/TimerBoucle.h"
#include "CommunProduits/Serialisation/FormatsSerialisation.h"
#include "CommunProduits/ServicesServeur/MiseAJour/AbonneInterlocuteurMuet.h"
#include "CommunProduits/ServicesServeur/MiseAJour/EnregistrementSvcMaj.h"
#include "CommunProduits/ServicesServeur/MiseAJour/NotifClientSvcMaj.h"
#include "CommunProduits/ServicesServeur/MiseAJour/ServiceSvcMaj.h"
#include "CommunProduits/ServicesServeur/MiseAJour/ServiceSvcMajMajeure.h"

namespace {

std::string Texte(const String& AValeur) { return EnUtf8(AValeur); }
std::string Texte(const TypeVersion& AVersion) { return EnUtf8(AVersion.EnChaine()); }
// Goes through TypeVersion so that both version forms are recorded as the same text.
std::string Texte(const TypeVersionV1& AVersion) {
  return Texte(TypeVersion::DepuisOctets(AVersion));
}
// Without this overload a bool would be promoted to int32_t and recorded as 0 or 1.
std::string Texte(bool AValeur) { return AValeur ? "true" : "false"; }
std::string Texte(int32_t AValeur) { return std::to_string(AValeur); }
std::string Texte(uint32_t AValeur) { return std::to_string(AValeur); }
// The order is that of the loop, not of the caller. A size above 1 means that something already
// follows the bracket, so a comma is due; an empty set gives "[]".
std::string Texte(const TypeOptionsSvcMaj& AOptions) {
  std::string texte = "[";
  for (TypeOptionSvcMaj option : {osmMajAutomatique, osmMajHeureFixe, osmDerniereVersion})
    if (AOptions.Contient(option))
      texte += (texte.size() > 1 ? "," : "") + std::to_string(static_cast<int>(option));
  return texte + "]";
}
std::string Texte(std::span<const String> AChaines) {
  std::string texte = "[";
  for (const String& chaine : AChaines) texte += (texte.size() > 1 ? "," : "") + EnUtf8(chaine);
  return texte + "]";
}

// The fold runs left to right, so arguments keep their order: a method name with 12u and true
// gives "ChercherDerniereVersion 12 true". A new argument type needs its own Texte overload.
template <class... A>
std::string Ligne(const char* AMethode, const A&... AArguments) {
  std::string ligne = AMethode;
  ((ligne += " " + Texte(AArguments)), ...);
  return ligne;
}

}  // namespace

class TServiceMajFactice::TEtat final : public TAbonneInterlocuteurMuet {
 public:
  explicit TEtat(TScenarioSvcMaj AScenario)
      : Scenario(std::move(AScenario)), FTimerPret([this] { EnvoyerPret(); }) {}

  // One call: recorded, then raised when the scenario says so.
  void Appel(std::string ALigne, const char* AMethode) {
    // Recorded before the lookup, so that a call made to fail still appears in the list.
    Appels.push_back(std::move(ALigne));
    // The key is the bare method name, not the recorded line with its arguments.
    const auto erreur = Scenario.Erreurs.find(AMethode);
    // The handler is expected to throw; if it returns, the method goes on and answers normally.
    if (erreur != Scenario.Erreurs.end()) erreur->second();
  }

  void SurConnexion(const IPtr<IInterlocuteur>& AInterlocuteur) override {
    Appels.push_back("connexion");
    // A new client is not ready until its own notice has gone out, even if the previous one was.
    PretEnvoye = false;
    try {
      AInterlocuteur->ChargerProxies(nullptr);
      Notif = AInterlocuteur->GetListeProxies().TryGetService<INotifClientSvcMaj>();
      ServiceClient = AInterlocuteur->GetListeProxies().TryGetService<IServiceClientSvcMaj>();
    } catch (const std::exception& e) {
      // A failed loading becomes a recorded line instead of leaving the callback, and the timer is
      // still armed below.
      Appels.push_back("erreur " + EnUtf8(MessageException(e)));
    }
    // The loop's timer: a wait sleeps until it is due, whatever the clock.
    if (Scenario.DelaiPretAServirMs < 0) return;
    // A delay of 0 becomes 1 ms, so the notice still leaves from the timer and not from inside
    // this callback; 250 stays 250.
    FTimerPret.SetIntervalle(std::max<int64_t>(Scenario.DelaiPretAServirMs, 1));
    FTimerPret.SetActif(true);
  }
  // Stops a notice still pending. PretEnvoye may stay true, which is harmless because ClientPret
  // also tests the proxy cleared here.
  void SurDeconnexion(const IPtr<IInterlocuteur>&) override {
    Appels.push_back("deconnexion");
    FTimerPret.SetActif(false);
    Notif = nullptr;
    ServiceClient = nullptr;
  }
  void Arreter() {
    FTimerPret.SetActif(false);
    Notif = nullptr;
    ServiceClient = nullptr;
  }

  TScenarioSvcMaj Scenario;
  std::vector<std::string> Appels;
  IPtr<INotifClientSvcMaj> Notif;
  IPtr<IServiceClientSvcMaj> ServiceClient;
  IPtr<IConnecteurServiceCommunication> Connecteur;
  IPtr<TInterlocuteurServiceCommunication> Interlocuteur;
  bool PretEnvoye = false;

 private:
  // The readiness notice, then the announcements.
  void EnvoyerPret() {
    // Disarmed first, so that one connection gets one notice.
    FTimerPret.SetActif(false);
    // The local reference keeps the proxy alive should a disconnection clear the member during the
    // sends.
    const IPtr<INotifClientSvcMaj> notif = Notif;
    if (!notif) return;
    notif->PretAServir();
    // Set once the notice has returned: if it raises, the client does not count as ready and no
    // version is announced.
    PretEnvoye = true;
    for (const TypeVersion& version : Scenario.VersionsAnnoncees)
      notif->NouvelleVersionDisponible(version.EnOctets());
  }

  // Its handler captures this. Declared last, it is destroyed before the fields the handler reads.
  TTimerBoucle FTimerPret;
};

namespace {

// Each call is recorded first, so an error raised by the scenario leaves before an output is
// written or a hook runs. Answers are read from the scenario at call time, so a change made
// between two calls shows in the next one.
class TServiceSvcMajFactice final : public TImplemente<TServiceInvocable, IServiceSvcMaj> {
 public:
  TServiceSvcMajFactice(TListeProxiesServicesInvocables& AListe, TServiceMajFactice::TEtat& AEtat)
      : TImplemente(AListe), FEtat(AEtat) {}

  void ChangerOptionsMaj(uint32_t AIdProcessus, TypeOptionsSvcMaj AOptionsMaj,
                         int32_t AHeureMaj) override {
    FEtat.Appel(Ligne("ChangerOptionsMaj", AIdProcessus, AOptionsMaj, AHeureMaj),
                "ChangerOptionsMaj");
  }
  int32_t ChercherDerniereVersion(uint32_t AIdProcessus, bool AForcerInterrogation,
                                  TypeVersionV1& AVersion) override {
    FEtat.Appel(Ligne("ChercherDerniereVersion", AIdProcessus, AForcerInterrogation),
                "ChercherDerniereVersion");
    AVersion = FEtat.Scenario.DerniereVersion.EnOctets();
    return 0;
  }
  bool VersionDisponible(uint32_t AIdProcessus, const TypeVersionV1& AVersion) override {
    FEtat.Appel(Ligne("VersionDisponible", AIdProcessus, AVersion), "VersionDisponible");
    return FEtat.Scenario.VersionDisponible;
  }
  void TelechargerVersion(uint32_t AIdProcessus, const TypeVersionV1& AVersion) override {
    FEtat.Appel(Ligne("TelechargerVersion", AIdProcessus, AVersion), "TelechargerVersion");
    // Tested because calling an empty std::function throws.
    if (FEtat.Scenario.PendantTelechargement) FEtat.Scenario.PendantTelechargement();
  }
  int32_t NombreAutresClientsDeMemeExecutable(uint32_t AIdProcessus) override {
    FEtat.Appel(Ligne("NombreAutresClientsDeMemeExecutable", AIdProcessus),
                "NombreAutresClientsDeMemeExecutable");
    return FEtat.Scenario.NombreAutresClients;
  }
  void InstallerVersion(uint32_t AIdProcessus, const TypeVersionV1& AVersion) override {
    FEtat.Appel(Ligne("InstallerVersion", AIdProcessus, AVersion), "InstallerVersion");
    if (FEtat.Scenario.ArretPourMajSurInstallation && FEtat.ServiceClient) {
      bool relancer = false;
      // The client is called back before InstallerVersion returns. The temporary reference holds
      // the proxy during that call, and the client's wish to restart is dropped.
      IPtr<IServiceClientSvcMaj>(FEtat.ServiceClient)->ArretPourMaj(relancer);
    }
  }
  void ValiderParametresWinhttp() override {
    FEtat.Appel("ValiderParametresWinhttp", "ValiderParametresWinhttp");
  }
  bool ServiceTelechargementAccessible() override {
    FEtat.Appel("ServiceTelechargementAccessible", "ServiceTelechargementAccessible");
    return FEtat.Scenario.TelechargementAccessible;
  }
  bool DroitDEcrireDans(const String& ACheminUnc) override {
    FEtat.Appel(Ligne("DroitDEcrireDans", ACheminUnc), "DroitDEcrireDans");
    return FEtat.Scenario.DroitDEcrire;
  }
  String GetJournal(const String& ACategories, int32_t AIndiceJournal) override {
    FEtat.Appel(Ligne("GetJournal", ACategories, AIndiceJournal), "GetJournal");
    return FEtat.Scenario.Journal;
  }
  bool InstallerVersionAEchoue(uint32_t AIdProcessus, const TypeVersionV1& AVersion,
                               int32_t AIntervalle) override {
    FEtat.Appel(Ligne("InstallerVersionAEchoue", AIdProcessus, AVersion, AIntervalle),
                "InstallerVersionAEchoue");
    // Fixed, whatever the scenario holds; a test checks the recorded line instead.
    return false;
  }
  void ChercherDerniereVersionEx(uint32_t AIdProcessus, bool AForcerInterrogation,
                                 TypeVersionV1& AVersion) override {
    FEtat.Appel(Ligne("ChercherDerniereVersionEx", AIdProcessus, AForcerInterrogation),
                "ChercherDerniereVersionEx");
    AVersion = FEtat.Scenario.DerniereVersion.EnOctets();
  }

 protected:
  void DeclarerProxy() override {
    Publier(TProxyGeneriqueServiceInvocable::CreerPour<IServiceSvcMaj>(
        DescriptionServiceSvcMaj<IServiceSvcMaj>(), kTypeClientTous, false));
  }

 private:
  // A plain reference: the state already holds the interlocutor whose list keeps this service, so
  // a counted one would close a cycle.
  TServiceMajFactice::TEtat& FEtat;
};

class TServiceSvcMajMajeureFactice final
    : public TImplemente<TServiceInvocable, IServiceSvcMajMajeure> {
 public:
  TServiceSvcMajMajeureFactice(TListeProxiesServicesInvocables& AListe,
                               TServiceMajFactice::TEtat& AEtat)
      : TImplemente(AListe), FEtat(AEtat) {}

  String LaVersionEstInstallee(std::span<const String> AIDsProduit,
                               const String& AMeilleurIDProduit, const String& AIDComposante,
                               const String& AIDPaysDistribution,
                               const TypeVersion& AVersion) override {
    // The product identifiers form one bracketed argument: A and B are recorded as "[A,B]".
    FEtat.Appel(Ligne("LaVersionEstInstallee", AIDsProduit, AMeilleurIDProduit, AIDComposante,
                      AIDPaysDistribution, AVersion),
                "LaVersionEstInstallee");
    return FEtat.Scenario.ReponseMajeure;
  }
  String InstallerVersionMajeure(uint32_t AIdProcessus, const String& AMeilleurIDProduit,
                                 const String& ANomCommercial,
                                 const TypeVersion& AVersion) override {
    FEtat.Appel(Ligne("InstallerVersionMajeure", AIdProcessus, AMeilleurIDProduit, ANomCommercial,
                      AVersion),
                "InstallerVersionMajeure");
    return FEtat.Scenario.ReponseMajeure;
  }

 protected:
  void DeclarerProxy() override {
    Publier(TProxyGeneriqueServiceInvocable::CreerPour<IServiceSvcMajMajeure>(
        DescriptionServiceSvcMaj<IServiceSvcMajMajeure>(), kTypeClientTous, false));
  }

 private:
  TServiceMajFactice::TEtat& FEtat;
};

}  // namespace

TServiceMajFactice::TServiceMajFactice(IPtr<IAttente> AAttente, StringView ANomTube,
                                       TScenarioSvcMaj AScenario)
    : FEtat(CreerReference<TEtat>(std::move(AScenario))) {
  EnregistrerInterfacesSvcMaj();
  const auto fabrique =
      CreerReference<IFabriqueInvocateursInterlocuteurs, TFabriqueInvocateursInterlocuteurs>(
          kTypeClientTous, AAttente, nullptr);
  FEtat->Connecteur =
      CreerReference<IConnecteurServiceCommunication, TConnecteurServeurTubesNommes>(
          AAttente, ANomTube, fabrique, 3, 0x40080003, 4);
  FEtat->Interlocuteur = CreerReference<TInterlocuteurServiceCommunication>(
      3, FEtat->Connecteur, nullptr, false, nullptr, TFSSerialisationGeneriqueV1::Classe());
  TListeProxiesServicesInvocables& liste = FEtat->Interlocuteur->GetListeProxies();
  CreerServiceInvocable<TServiceSvcMajFactice>(liste, *FEtat);
  // Read from the state, since AScenario has been moved from.
  if (FEtat->Scenario.AvecServiceMajeur)
    CreerServiceInvocable<TServiceSvcMajMajeureFactice>(liste, *FEtat);
  FEtat->Interlocuteur->GetAbonnes()->Ajouter(
      IPtr<IInterface>(static_cast<IAbonneInterlocuteur*>(FEtat.get())));
  // Activated last, so that a client finds the services published and the subscriber in place.
  FEtat->Interlocuteur->ActiverConnecteur(true);
}

TServiceMajFactice::~TServiceMajFactice() { Arreter(); }

void TServiceMajFactice::Arreter() {
  // Lets the destructor follow an explicit Arreter: the second call does nothing.
  if (!FEtat->Interlocuteur) return;
  FEtat->Arreter();
  // The local reference keeps the interlocutor alive through the steps below, once the member is
  // null.
  const IPtr<TInterlocuteurServiceCommunication> interlocuteur = FEtat->Interlocuteur;
  FEtat->Interlocuteur = nullptr;
  // Unsubscribed before closing, so that the closing itself adds no "deconnexion" line.
  interlocuteur->GetAbonnes()->Retirer(
      IPtr<IInterface>(static_cast<IAbonneInterlocuteur*>(FEtat.get())));
  interlocuteur->GetListeProxies().Vider();
  interlocuteur->Fermer();
  FEtat->Connecteur->Detacher();
}

// Returns the live list, not a copy: a reader that keeps an index into it must restart from 0
// after OublierAppels.
const std::vector<std::string>& TServiceMajFactice::Appels() const { return FEtat->Appels; }
void TServiceMajFactice::OublierAppels() { FEtat->Appels.clear(); }
// Changes take effect when each field is read: AvecServiceMajeur in the constructor,
// DelaiPretAServirMs at a connection, VersionsAnnoncees when the timer fires.
TScenarioSvcMaj& TServiceMajFactice::Scenario() { return FEtat->Scenario; }
bool TServiceMajFactice::ClientConnecte() const { return FEtat->ServiceClient != nullptr; }
bool TServiceMajFactice::ClientPret() const { return ClientConnecte() && FEtat->PretEnvoye; }

// Requires ClientConnecte, as do the next two methods: the proxy is used without a test.
TypeInfoMajSvcMaj TServiceMajFactice::AppelerGetInfoMaj() {
  return IPtr<IServiceClientSvcMaj>(FEtat->ServiceClient)->GetInfoMaj();
}

bool TServiceMajFactice::AppelerArretPossiblePourMaj(String& ARaisonRefus) {
  return IPtr<IServiceClientSvcMaj>(FEtat->ServiceClient)->ArretPossiblePourMaj(ARaisonRefus);
}

// Returns what the client wrote in relancer, or false if it left it alone. It does not ask first
// whether stopping is possible; that is the caller's step.
bool TServiceMajFactice::AppelerArretPourMaj() {
  bool relancer = false;
  IPtr<IServiceClientSvcMaj>(FEtat->ServiceClient)->ArretPourMaj(relancer);
  return relancer;
}

// Uses Notif, which ClientConnecte does not cover; ClientPret does, since readiness is set only
// after a notice went through it.
void TServiceMajFactice::Annoncer(const TypeVersion& AVersion) {
  IPtr<INotifClientSvcMaj>(FEtat->Notif)->NouvelleVersionDisponible(AVersion.EnOctets());
}
