/*
 * Connects a program to the update service over a named pipe and keeps its update settings, target
 * version and scheduled notice. The constructor builds the channel and publishes two services for
 * the peer to call; Demarrer then opens it. SurConnexion fetches the peer's services, and
 * PretAServir, called by the peer, opens the way for requests, which pass through Service() or
 * ServiceMajeur(). The companion classes relay events to the client through plain pointers, which
 * Arreter clears before closing the channel. Settings changes and version news both end in
 * PlanifierMajProgrammee, which arms or cancels the notice.
 */
#include "CommunProduits/ServicesServeur/MiseAJour/ClientBasNiveauSvcMaj.h"

#include <unistd.h>

#include <cassert>

#include "CommunProduits/Application/ModeService.h"
#include "CommunProduits/Application/Diagnostics/TraceSimple.h"
#include "CommunProduits/Base/ChainesRessources.h"
#include "CommunProduits/Base/Format.h"
#include "CommunProduits/Communication/Connecteurs/ConnecteurClientTubeNomme.h"
#include "CommunProduits/Communication/Interlocuteurs/AbonneInterlocuteur.h"
#include "CommunProduits/Communication/Interlocuteurs/FabriqueInvocateursInterlocuteurs.h"
#include "CommunProduits/Communication/Interlocuteurs/TimeoutInterlocuteur.h"
#include "CommunProduits/Communication/Intermediaires/InterlocuteurServiceCommunication.h"
#include "CommunProduits/Communication/Services/ProxyGeneriqueServiceInvocable.h"
#include "CommunProduits/Communication/Services/ServiceInvocable.h"
#include "CommunProduits/Execution/LancementADistance.h"
#include "CommunProduits/Execution/LigneDeCommande.h"
#include "CommunProduits/Execution/ServicesApplication.h"
#include "CommunProduits/Objets/Options/OptionsCommunProduits.h"
#include "CommunProduits/Plateforme/Horloge.h"
#include "CommunProduits/Plateforme/ThreadPrincipal.h"
#include "CommunProduits/Serialisation/FormatsSerialisation.h"
#include "CommunProduits/ServicesServeur/MiseAJour/AbonneInterlocuteurMuet.h"
#include "CommunProduits/ServicesServeur/MiseAJour/DescriptionProgrammeSvcMaj.h"
#include "CommunProduits/ServicesServeur/MiseAJour/EnregistrementSvcMaj.h"
#include "CommunProduits/ServicesServeur/MiseAJour/NotifClientSvcMaj.h"
#include "CommunProduits/ServicesServeur/MiseAJour/ServiceClientSvcMaj.h"
#include "CommunProduits/Systeme/OperationsFichiers.h"

KZ_CHAINE_RESSOURCE(ClientBasNiveauSvcMaj, ConnexionNonEtablie,
                    u"La connexion avec le service de mise à jour n'est pas établie.");
// Thrown by ServiceMajeur when the connected service does not offer IServiceSvcMajMajeure;
// ordinary updates still work with such a service.
KZ_CHAINE_RESSOURCE(ClientBasNiveauSvcMaj, ServiceObsolete,
                    u"Le service de mise à jour est obsolète et ne permet pas des mises à jour "
                    u"majeures.");
KZ_CHAINE_RESSOURCE(ClientBasNiveauSvcMaj, EcritureImpossible,
                    u"Le service de mise à jour ne parvient pas à écrire dans le dossier %s.");

namespace {

// Serves twice in Connecter: as the condition's own deadline and as the limit given to Attendre.
constexpr int64_t kDelaiPretAServirMs = 3000;
constexpr int64_t kDelaiReconnexionMs = 30000;
constexpr uint32_t kTypeClientSvcMaj = 32;
constexpr int32_t kVersionProtocoleSvcMaj = 3;
constexpr uint32_t kAccesTubeSvcMaj = 0xC0000000;
constexpr uint32_t kModeLectureMessages = 2;
constexpr StringView kTrace = u"ClientSvcMaj";

// Keeps the trailing separator: "/opt/app/client" gives "/opt/app/". A path with no slash gives an
// empty string.
String DossierDe(const String& AChemin) {
  const size_t separateur = AChemin.rfind(u'/');
  return separateur == String::npos ? String() : AChemin.substr(0, separateur + 1);
}

}  // namespace

// Each companion keeps a plain pointer back to the client, which removes or forgets it before it
// goes.

class TClientBasNiveauSvcMaj::TAbonneSvcMaj final : public TAbonneInterlocuteurMuet {
 public:
  // FClient becomes null after Oublier, so events raised while the channel closes are dropped
  // instead of reaching a client being taken down.
  explicit TAbonneSvcMaj(TClientBasNiveauSvcMaj* AClient) : FClient(AClient) {}
  void SurConnexion(const IPtr<IInterlocuteur>& AInterlocuteur) override {
    if (FClient) FClient->SurConnexion(AInterlocuteur);
  }
  void SurDeconnexion(const IPtr<IInterlocuteur>&) override {
    if (FClient) FClient->SurDeconnexion();
  }
  void Oublier() { FClient = nullptr; }

 private:
  TClientBasNiveauSvcMaj* FClient;
};

class TClientBasNiveauSvcMaj::TConditionAttenteSvcMajPretAServir final
    : public TImplemente<TAbonneInterlocuteurMuet, IConditionFinDAttente> {
 public:
  // The deadline starts at construction, before the connector is activated, so activation time
  // counts against it. Created at tick 10000, the condition still waits at 13000 and ends at
  // 13001.
  explicit TConditionAttenteSvcMajPretAServir(TClientBasNiveauSvcMaj* AClient)
      : FClient(AClient), FLimite(Horloge().Tick() + kDelaiPretAServirMs) {}

  // Once true it stays true, because FFinie keeps the result. FClient is used without a null
  // check: the condition must not outlive the Connecter call that made it.
  bool EstAtteinte(bool AArretDemande, bool) override {
    FFinie = FFinie || AArretDemande || FClient->FPretAServir || Horloge().Tick() > FLimite;
    return FFinie;
  }
  // A lost channel or an error ends the wait at once, since the ready call can no longer be
  // expected from it; Connecter then returns without the client being ready.
  void SurDeconnexion(const IPtr<IInterlocuteur>&) override { FFinie = true; }
  void SurErreur(const IPtr<IInterlocuteur>&, const String&,
                 TypeGenresErreurInterlocuteur) override {
    FFinie = true;
  }

 private:
  TClientBasNiveauSvcMaj* FClient;
  const int64_t FLimite;
  bool FFinie = false;
};

class TClientBasNiveauSvcMaj::TNotifClientSvcMaj final
    : public TImplemente<TServiceInvocable, INotifClientSvcMaj> {
 public:
  // Receives the peer's one-way news. Without a client these calls are ignored, whereas
  // TServiceClientSvcMaj throws, because its callers need an answer.
  TNotifClientSvcMaj(TListeProxiesServicesInvocables& AListe, TClientBasNiveauSvcMaj* AClient)
      : TImplemente(AListe), FClient(AClient) {}

  void PretAServir() override {
    if (FClient) FClient->PretAServir();
  }
  // The version travels as bytes and is rebuilt here, so the rest of the client handles only
  // TypeVersion.
  void NouvelleVersionDisponible(const TypeVersionV1& AVersion) override {
    if (FClient) FClient->SurNouvelleVersionDisponible(TypeVersion::DepuisOctets(AVersion));
  }
  void ProgressionTelechargement(int32_t ATelecharge, int32_t ATailleTotale) override {
    if (FClient) FClient->SurProgressionTelechargement(ATelecharge, ATailleTotale);
  }
  void Oublier() { FClient = nullptr; }

 protected:
  void DeclarerProxy() override {
    // Synchronous: a peer's asynchronous call travels as a notification, which the interlocutor
    // gives to its multicast invokers, never to a published service.
    Publier(TProxyGeneriqueServiceInvocable::CreerPour<INotifClientSvcMaj>(
        DescriptionServiceSvcMaj<INotifClientSvcMaj>(), kTypeClientTous, false));
  }

 private:
  TClientBasNiveauSvcMaj* FClient;
};

class TClientBasNiveauSvcMaj::TServiceClientSvcMaj final
    : public TImplemente<TServiceInvocable, IServiceClientSvcMaj> {
 public:
  // Answers the questions the update service puts to this program, each through Client(), so that
  // a forgotten client gives an error and not a made-up answer.
  TServiceClientSvcMaj(TListeProxiesServicesInvocables& AListe, TClientBasNiveauSvcMaj* AClient)
      : TImplemente(AListe), FClient(AClient) {}

  TypeInfoMajSvcMaj GetInfoMaj() override { return Client().GetInfoMaj(); }
  bool ArretPossiblePourMaj(String& ARaisonRefus) override {
    return Client().ArretPossiblePourMajDemandeParService(ARaisonRefus);
  }
  void ArretPourMaj(bool& ARelancer) override { Client().ArretPourMaj(ARelancer); }
  void Oublier() { FClient = nullptr; }

 protected:
  void DeclarerProxy() override {
    Publier(TProxyGeneriqueServiceInvocable::CreerPour<IServiceClientSvcMaj>(
        DescriptionServiceSvcMaj<IServiceClientSvcMaj>(), kTypeClientTous, false));
  }

 private:
  // Throws EAbort after Oublier, with the same message a caller gets when the connection is not
  // established.
  TClientBasNiveauSvcMaj& Client() {
    if (!FClient) throw EAbort(ChargerChaine(ClientBasNiveauSvcMaj_RS_ConnexionNonEtablie));
    return *FClient;
  }

  TClientBasNiveauSvcMaj* FClient;
};

class TClientBasNiveauSvcMaj::TServiceReconnexionServeurSvcMaj final
    : public TServiceVeskNonReentrant {
 public:
  // Holds the interlocutor itself, not the client, so it needs no Oublier; Arreter must remove it
  // to release that reference. The first attempt is put off by 30 seconds because Demarrer
  // connects right after creating it.
  explicit TServiceReconnexionServeurSvcMaj(IPtr<IInterlocuteur> AInterlocuteur)
      : TServiceVeskNonReentrant(true),
        FInterlocuteur(std::move(AInterlocuteur)),
        FProchaineTentative(Horloge().Tick() + kDelaiReconnexionMs) {}

  bool Executer() override {
    if (Horloge().Tick() < FProchaineTentative) return true;
    // The next date is set before the attempt, so one that throws still waits the full delay. Run
    // at tick 130000, it does nothing more until 160000.
    FProchaineTentative = Horloge().Tick() + kDelaiReconnexionMs;
    // Activation starts the channel only when it is not running: a live one is left alone.
    if (FInterlocuteur->EstActif()) FInterlocuteur->ActiverConnecteur(true);
    return true;
  }

 private:
  IPtr<IInterlocuteur> FInterlocuteur;
  int64_t FProchaineTentative;
};

class TClientBasNiveauSvcMaj::TAbonneChangementConfigHttpClientSvcMaj final
    : public TImplemente<TObjetInterfacable, IAbonneChangementConfigClientsHttp> {
 public:
  explicit TAbonneChangementConfigHttpClientSvcMaj(TClientBasNiveauSvcMaj* AClient)
      : TImplemente(true), FClient(AClient) {}
  void SurChangementConfig() override {
    if (FClient) FClient->SurChangementConfigHttp();
  }
  void Oublier() { FClient = nullptr; }

 private:
  TClientBasNiveauSvcMaj* FClient;
};

// The members are read from FCreation because ACreation has been moved from by then; FCreation
// must therefore stay declared before them in the class. Nothing is connected here: the channel
// stays closed until Demarrer or Connecter.
TClientBasNiveauSvcMaj::TClientBasNiveauSvcMaj(
    TypeCreationClientSvcMaj ACreation, IPtr<IGestionAttenteMaxInterlocuteur> AGestionAttente)
    : TImplemente(true),
      FCreation(std::move(ACreation)),
      FInformationApplication(FCreation.InformationApplication),
      FAttente(FCreation.Attente),
      FPersistance(FCreation.Persistance),
      FConfigClientsHttp(FCreation.ConfigClientsHttp) {
  assert(EstThreadPrincipal());
  EnregistrerInterfacesSvcMaj();
  InitialiserParametres();
  FIdProcessus = static_cast<uint32_t>(getpid());
  // Remembered for ArretPourMaj, which asks for no relaunch when the program was started with this
  // parameter.
  FLanceEnModeMaj = TLigneDeCommande::ParametrePresent(u"maj");

  // The service name is asked for only when the creator supplied a source and the process runs as
  // a service; otherwise it stays empty.
  const String nomServiceNT = FCreation.SourceNomServiceNT && EstLanceCommeService()
                                  ? FCreation.SourceNomServiceNT()
                                  : String();
  FInfoMaj = DecrireProgrammeSvcMaj(*FInformationApplication, nomServiceNT);
  const String code = CodeProduitSvcMaj(FInformationApplication->GetProduit());
  // FIdsProduit lists the product under its three platform suffixes, while FMeilleurIdProduit is
  // the win64 one alone. The major-update calls use them.
  for (TypePlateforme plateforme :
       {TypePlateforme::win32, TypePlateforme::win64, TypePlateforme::osx64})
    FIdsProduit.push_back(code + SuffixePlateformeSvcMaj(plateforme));
  FMeilleurIdProduit = code + SuffixePlateformeSvcMaj(TypePlateforme::win64);

  const auto fabrique =
      CreerReference<IFabriqueInvocateursInterlocuteurs, TFabriqueInvocateursInterlocuteurs>(
          kTypeClientSvcMaj, FAttente, std::move(AGestionAttente));
  const auto connecteur =
      CreerReference<IConnecteurServiceCommunication, TConnecteurClientTubeNomme>(
          FAttente, FCreation.NomTube, fabrique, kVersionProtocoleSvcMaj, kAccesTubeSvcMaj,
          kModeLectureMessages);
  const auto interlocuteur = CreerReference<TInterlocuteurServiceCommunication>(
      3, connecteur, nullptr, false, nullptr, TFSSerialisationGeneriqueV1::Classe());
  FInterlocuteur = IPtr<IInterlocuteur>(static_cast<IInterlocuteur*>(interlocuteur.get()));
  FAbonneInterlocuteur = CreerReference<TAbonneSvcMaj>(this);
  FInterlocuteur->GetAbonnes()->Ajouter(
      IPtr<IInterface>(static_cast<IAbonneInterlocuteur*>(FAbonneInterlocuteur.get())));
  // Both services go into the interlocutor's list before any connection, so they are already
  // published when the peer first calls.
  FNotifClient = CreerServiceInvocable<TNotifClientSvcMaj>(FInterlocuteur->GetListeProxies(), this);
  FServiceClient =
      CreerServiceInvocable<TServiceClientSvcMaj>(FInterlocuteur->GetListeProxies(), this);

  FAbonneConfigHttp = CreerReference<TAbonneChangementConfigHttpClientSvcMaj>(this);
  if (FConfigClientsHttp)
    FConfigClientsHttp->Abonner(IPtr<IAbonneChangementConfigClientsHttp>(FAbonneConfigHttp.get()));

  // Must come before the notifier, which is built on the invoker taken from this list and
  // announces through it to the subscribers.
  FAbonnes = InstancierInvocateurMultiple(EntreeServiceInvocable<IAbonneClientSvcMaj>(),
                                          geiPoursuivre);
  FNotificateur = std::make_unique<TNotificateurMajProgrammee>(
      FAbonnes->GetInvocateurDe<IAbonneClientSvcMaj>());
}

// The companions hold plain pointers to this object, so they must be cleared before its memory
// goes, even when nobody called Arreter.
TClientBasNiveauSvcMaj::~TClientBasNiveauSvcMaj() { Arreter(); }

// A stored element that reads fully is used as it is and nothing is written. Unreadable attributes
// take the creator's values and the element is saved again. With no element, the creator's
// settings are saved as the first ones.
void TClientBasNiveauSvcMaj::InitialiserParametres() {
  FParametres = FCreation.Parametres;
  const TNoeudXml racine = FPersistance->GetNodeRoot();
  const TNoeudXml element = racine.SelectionnerPremier(kElementParamClientSvcMaj);
  if (element) {
    std::vector<String> illisibles;
    FParametres = LireParamClientSvcMaj(element, FCreation.Parametres, illisibles);
    if (illisibles.empty()) return;
    // A value that does not read takes the creator's, and the element is made whole again.
    for (const String& attribut : illisibles)
      TTraceSimple::Tracer(kTrace,
                           Format(u"Paramètre de mise à jour illisible remplacé : %s", {attribut}),
                           0);
  } else if (TSingletonLancementADistance::EstInitialementLanceSurDisqueDistant() &&
             !DossierAccessibleEnEcriture(
                 DossierDe(TSingletonLancementADistance::ExeOriginalDistant()))) {
    // Started from a remote disk whose folder cannot be written, the program begins without
    // automatic or start-up updates. This is decided only when no element exists, and then saved,
    // so later starts read the stored choice.
    FParametres.OptionsMaj.Exclure(osmMajAutomatique);
    FParametres.MajDemarrage = false;
  }
  EnregistrerParametres();
}

void TClientBasNiveauSvcMaj::EnregistrerParametres() {
  TNoeudXml racine = FPersistance->GetNodeRoot();
  TNoeudXml element = racine.SelectionnerPremier(kElementParamClientSvcMaj);
  if (!element) element = racine.AjouterElement(kElementParamClientSvcMaj);
  EcrireParamClientSvcMaj(element, FParametres);
  FPersistance->EcrireFichier();
}

// Always saves, but tells the service and replans only when what the service sees has changed.
// Changing MajDemarrage alone, for instance, stops at the test below. When not connected, the
// service learns the new options through GetInfoMaj.
void TClientBasNiveauSvcMaj::SetParametres(const TypeParamClientSvcMaj& AParametres) {
  assert(EstThreadPrincipal());
  FParametres = AParametres;
  EnregistrerParametres();
  if (!ActualiserOptionsInfoMaj()) return;
  if (FPretAServir && FServiceSvcMaj)
    FServiceSvcMaj->ChangerOptionsMaj(FIdProcessus, FInfoMaj.OptionsMaj, FInfoMaj.HeureMaj);
  PlanifierMajProgrammee();
}

// With automatic updates off, the service sees empty options and hour 0 whatever is stored. Moving
// HeureMaj from 2 to 3 in that state returns false; with them on, it returns true.
bool TClientBasNiveauSvcMaj::ActualiserOptionsInfoMaj() {
  const bool automatique = FParametres.OptionsMaj.Contient(osmMajAutomatique);
  const TypeOptionsSvcMaj options = automatique ? FParametres.OptionsMaj : TypeOptionsSvcMaj();
  const int32_t heure = automatique ? FParametres.HeureMaj : 0;
  const bool change = !(options == FInfoMaj.OptionsMaj) || heure != FInfoMaj.HeureMaj;
  FInfoMaj.OptionsMaj = options;
  FInfoMaj.HeureMaj = heure;
  return change;
}

void TClientBasNiveauSvcMaj::SetVersionCible(const TypeVersion& AVersion) {
  if (AVersion == FVersionCible) return;
  FVersionCible = AVersion;
  // What was known concerned the former target; the new one counts as unavailable until
  // VersionDisponible or a notice from the service confirms it.
  FVersionCibleDisponible = false;
}

void TClientBasNiveauSvcMaj::SetNotificationMajProgrammee(bool AValeur) {
  FNotificationMajProgrammee = AValeur;
  PlanifierMajProgrammee();
}

// A notice is armed only if notices are wanted, the target is available (or simulated so by the
// option), and updates are both automatic and at a fixed hour. If one is missing, a notice already
// armed is cancelled. After Arreter there is no notifier and nothing happens.
void TClientBasNiveauSvcMaj::PlanifierMajProgrammee() {
  if (!FNotificateur) return;
  if (!FNotificationMajProgrammee ||
      (!FVersionCibleDisponible && !OptionsCommunProduits().SimulerMajDisponible) ||
      !FParametres.OptionsMaj.Contient(osmMajAutomatique) ||
      !FParametres.OptionsMaj.Contient(osmMajHeureFixe)) {
    FNotificateur->AnnulerMaj();
    return;
  }
  FNotificateur->SetProchaineMaj(FInformationApplication->GetProduit(),
                                 FInformationApplication->GetGenreApplication(), FVersionCible,
                                 FParametres.HeureMaj);
}

// Both tests are needed: SurConnexion sets the pointer before the peer has said it is ready. The
// reference owns nothing, so use it at once and do not store it: a disconnection resets the
// pointer behind it.
IServiceSvcMaj& TClientBasNiveauSvcMaj::Service() {
  if (!FPretAServir || !FServiceSvcMaj)
    throw EAbort(ChargerChaine(ClientBasNiveauSvcMaj_RS_ConnexionNonEtablie));
  return *FServiceSvcMaj;
}

IServiceSvcMajMajeure& TClientBasNiveauSvcMaj::ServiceMajeur() {
  // Called for its checks alone, so that a missing connection is reported as such and not as an
  // obsolete service.
  Service();
  if (!FServiceSvcMajMajeure)
    throw EAbort(ChargerChaine(ClientBasNiveauSvcMaj_RS_ServiceObsolete));
  return *FServiceSvcMajMajeure;
}

TypeVersion TClientBasNiveauSvcMaj::ChercherDerniereVersion(bool AForcerInterrogation) {
  TypeVersionV1 version;
  Service().ChercherDerniereVersionEx(FIdProcessus, AForcerInterrogation, version);
  return TypeVersion::DepuisOctets(version);
}

bool TClientBasNiveauSvcMaj::VersionDisponible(const TypeVersion& AVersion) {
  const bool disponible = Service().VersionDisponible(FIdProcessus, AVersion.EnOctets());
  // Remembers the answer only when it concerns the target version; a question about another
  // version leaves the flag alone. The notice is not replanned here.
  if (AVersion == FVersionCible) FVersionCibleDisponible = disponible;
  return disponible;
}

void TClientBasNiveauSvcMaj::TelechargerVersion(const TypeVersion& AVersion) {
  Service().TelechargerVersion(FIdProcessus, AVersion.EnOctets());
}

int32_t TClientBasNiveauSvcMaj::NombreAutresClientsDeMemeExecutable() {
  return Service().NombreAutresClientsDeMemeExecutable(FIdProcessus);
}

void TClientBasNiveauSvcMaj::InstallerVersion(const TypeVersion& AVersion) {
  IServiceSvcMaj& service = Service();
  const String dossier = DossierDe(FInfoMaj.NomExecutable);
  // The right is asked of the service, not tested by this process, since the service does the
  // installing and may run under other rights. A refusal throws before any installation is
  // requested.
  if (!service.DroitDEcrireDans(dossier))
    throw Exception(Format(ChargerChaine(ClientBasNiveauSvcMaj_RS_EcritureImpossible), {dossier}));
  service.InstallerVersion(FIdProcessus, AVersion.EnOctets());
}

bool TClientBasNiveauSvcMaj::ServiceTelechargementAccessible() {
  return Service().ServiceTelechargementAccessible();
}

bool TClientBasNiveauSvcMaj::DroitDEcrireDans(const String& ACheminUnc) {
  return Service().DroitDEcrireDans(ACheminUnc);
}

String TClientBasNiveauSvcMaj::GetJournal(const String& ACategories, int32_t AIndiceJournal) {
  return Service().GetJournal(ACategories, AIndiceJournal);
}

bool TClientBasNiveauSvcMaj::InstallerVersionAEchoue(const TypeVersion& AVersion,
                                                     int32_t AIntervalle) {
  return Service().InstallerVersionAEchoue(FIdProcessus, AVersion.EnOctets(), AIntervalle);
}

String TClientBasNiveauSvcMaj::LaVersionEstInstallee(const TypeVersion& AVersion) {
  IServiceSvcMajMajeure& service = ServiceMajeur();
  return service.LaVersionEstInstallee(FIdsProduit, FMeilleurIdProduit, FInfoMaj.NomComposant,
                                       FInfoMaj.PaysDistrib, AVersion);
}

String TClientBasNiveauSvcMaj::InstallerVersionMajeure(const TypeVersion& AVersion) {
  IServiceSvcMajMajeure& service = ServiceMajeur();
  const String nomCommercial =
      FInformationApplication->NomEtVersionDe(AVersion, 4, kOptionNomLibelleGenre);
  return service.InstallerVersionMajeure(FIdProcessus, FMeilleurIdProduit, nomCommercial,
                                         AVersion);
}

bool TClientBasNiveauSvcMaj::ArretPossiblePourMaj(String& ARaisonRefus) {
  return AutoriserArretPourMaj(false, ARaisonRefus);
}

// Accepts and clears the reason, so a caller's old text does not remain. The unused flag is true
// when the service asks and false when the program itself does.
bool TClientBasNiveauSvcMaj::AutoriserArretPourMaj(bool, String& ARaisonRefus) {
  ARaisonRefus.clear();
  return true;
}

void TClientBasNiveauSvcMaj::Demarrer() {
  assert(EstThreadPrincipal());
  // FServiceReconnexion marks the client as started, so a second call does nothing. After Arreter
  // the interlocutor is null and the client cannot be started again.
  if (FServiceReconnexion || !FInterlocuteur) return;
  FServiceReconnexion =
      CreerReference<IServiceVesk, TServiceReconnexionServeurSvcMaj>(FInterlocuteur);
  // Added before the first connection, so that the periodic attempts remain in place if Connecter
  // throws.
  TServicesApplication::Ajouter(FServiceReconnexion, dsiIdle, psiIndifferent, true);
  Connecter();
}

// Returns normally even when the service did not become ready in time; requests then throw from
// Service() until PretAServir arrives.
void TClientBasNiveauSvcMaj::Connecter() {
  assert(EstThreadPrincipal());
  if (FPretAServir || !FInterlocuteur) return;
  const auto condition = CreerReference<TConditionAttenteSvcMajPretAServir>(this);
  const IPtr<IInterface> abonne(static_cast<IAbonneInterlocuteur*>(condition.get()));
  // Subscribed before activation, so that an error or disconnection raised during it also ends the
  // wait.
  FInterlocuteur->GetAbonnes()->Ajouter(abonne);
  try {
    FInterlocuteur->ActiverConnecteur(true);
    FAttente->Attendre(IPtr<IConditionFinDAttente>(condition.get()), kDelaiPretAServirMs);
  } catch (...) {
    // The condition must leave the list on the error path too, because it keeps an unchecked
    // pointer to this client.
    FInterlocuteur->GetAbonnes()->Retirer(abonne);
    throw;
  }
  FInterlocuteur->GetAbonnes()->Retirer(abonne);
}

// Each block tests its own member, so a second call, such as the destructor's after an explicit
// one, finds nothing left to undo.
void TClientBasNiveauSvcMaj::Arreter() {
  if (FInterlocuteur) {
    // The member is emptied first and the local keeps the interlocutor alive, so a Connecter or
    // Demarrer reached during closing returns at once.
    const IPtr<IInterlocuteur> interlocuteur = std::move(FInterlocuteur);
    FInterlocuteur = nullptr;
    FAbonneInterlocuteur->Oublier();
    FNotifClient->Oublier();
    FServiceClient->Oublier();
    interlocuteur->Fermer();
    interlocuteur->GetAbonnes()->Retirer(
        IPtr<IInterface>(static_cast<IAbonneInterlocuteur*>(FAbonneInterlocuteur.get())));
    interlocuteur->GetListeProxies().Vider();
    FAbonneInterlocuteur = nullptr;
    FNotifClient = nullptr;
    FServiceClient = nullptr;
  }
  // Cleared by hand because the subscriber has been forgotten by now, so SurDeconnexion will not
  // do it.
  FServiceSvcMaj = nullptr;
  FServiceSvcMajMajeure = nullptr;
  FPretAServir = false;
  if (FServiceReconnexion) {
    FServiceReconnexion->SetActif(false);
    TServicesApplication::Enlever(FServiceReconnexion.get());
    FServiceReconnexion = nullptr;
  }
  if (FNotificateur) {
    // Cancels the armed notice through PlanifierMajProgrammee, which needs the notifier; the reset
    // must come after.
    SetNotificationMajProgrammee(false);
    FNotificateur.reset();
  }
  if (FAbonneConfigHttp) {
    FAbonneConfigHttp->Oublier();
    if (FConfigClientsHttp)
      FConfigClientsHttp->Desabonner(
          IPtr<IAbonneChangementConfigClientsHttp>(FAbonneConfigHttp.get()));
    FAbonneConfigHttp = nullptr;
  }
}

bool TClientBasNiveauSvcMaj::MajProgrammee(TypeProduitMorvane& AProduit,
                                           TypeGenreApplicationVesk& AGenreApp,
                                           TypeVersion& AVersion, int32_t& ANbSecondesAvantMaj,
                                           TypeNatureDelaiAvantMaj& ANatureDelai) {
  if (!FNotificateur) {
    // After Arreter only the version is emptied; the other output parameters keep the caller's
    // values, so test the result before reading them.
    AVersion = TypeVersion();
    return false;
  }
  return FNotificateur->MajProgrammee(AProduit, AGenreApp, AVersion, ANbSecondesAvantMaj,
                                      ANatureDelai);
}

void TClientBasNiveauSvcMaj::AjouterAbonne(const IPtr<IAbonneClientSvcMaj>& AAbonne) {
  FAbonnes->Ajouter(IPtr<IInterface>(AAbonne.get()));
}

void TClientBasNiveauSvcMaj::EnleverAbonne(const IPtr<IAbonneClientSvcMaj>& AAbonne) {
  FAbonnes->Retirer(IPtr<IInterface>(AAbonne.get()));
}

// The only place that sets the flag to true. It ends the wait in Connecter and may also arrive
// later, after a reconnection.
void TClientBasNiveauSvcMaj::PretAServir() { FPretAServir = true; }

TypeInfoMajSvcMaj TClientBasNiveauSvcMaj::GetInfoMaj() {
  // Refreshed first so the service gets the current settings. This also records them as known, so
  // a later SetParametres sends only a real change.
  ActualiserOptionsInfoMaj();
  return FInfoMaj;
}

bool TClientBasNiveauSvcMaj::ArretPossiblePourMajDemandeParService(String& ARaisonRefus) {
  const bool possible = AutoriserArretPourMaj(true, ARaisonRefus);
  // A refused stop also withdraws the announced update, so users are not left waiting for it.
  if (!possible && FNotificateur) FNotificateur->AnnulerMaj();
  return possible;
}

void TClientBasNiveauSvcMaj::ArretPourMaj(bool& ARelancer) {
  // Filled in before the application is asked to end. With the flag below at false, later requests
  // throw from Service().
  ARelancer = !FLanceEnModeMaj;
  FPretAServir = false;
  FArretPourMajDemande = true;
  if (FCreation.TerminerApplication) FCreation.TerminerApplication();
  FAbonnes->GetInvocateurDe<IAbonneClientSvcMaj>()->SurArretPourMaj();
}

void TClientBasNiveauSvcMaj::SurConnexion(const IPtr<IInterlocuteur>& AInterlocuteur) {
  try {
    AInterlocuteur->ChargerProxies(nullptr);
    FServiceSvcMaj = AInterlocuteur->GetListeProxies().TryGetService<IServiceSvcMaj>();
    // Stays null when the service does not offer major updates; ServiceMajeur turns that into its
    // own error. Being connected is not yet being ready, so FPretAServir is not touched here.
    FServiceSvcMajMajeure =
        AInterlocuteur->GetListeProxies().TryGetService<IServiceSvcMajMajeure>();
  } catch (const std::exception& e) {
    // A failure is traced and goes no further, so it does not escape into the interlocutor that
    // raised the event.
    TTraceSimple::Tracer(kTrace, MessageException(e), 1);
  }
}

void TClientBasNiveauSvcMaj::SurDeconnexion() {
  FPretAServir = false;
  FServiceSvcMaj = nullptr;
  FServiceSvcMajMajeure = nullptr;
}

void TClientBasNiveauSvcMaj::SurChangementConfigHttp() {
  // Without a ready service the change is simply not passed on; nothing is kept for later.
  if (FPretAServir && FServiceSvcMaj) FServiceSvcMaj->ValiderParametresWinhttp();
}

// The target itself becomes available; a newer version replaces it only under osmDerniereVersion;
// an older one changes nothing. The notice is replanned in all three cases.
void TClientBasNiveauSvcMaj::SurNouvelleVersionDisponible(const TypeVersion& AVersion) {
  const int comparaison = TypeVersion::Comparer(AVersion, FVersionCible);
  if (comparaison == 0) {
    FVersionCibleDisponible = true;
  } else if (comparaison > 0 && FParametres.OptionsMaj.Contient(osmDerniereVersion)) {
    FVersionCible = AVersion;
    FVersionCibleDisponible = true;
  }
  PlanifierMajProgrammee();
}

// Supplies its own wait handling, TTimeoutInterlocuteur, so a program without windows has only the
// creation data to give.
TClientBasNiveauSvcMajNonGraphique::TClientBasNiveauSvcMajNonGraphique(
    TypeCreationClientSvcMaj ACreation)
    : TClientBasNiveauSvcMaj(
          std::move(ACreation),
          CreerReference<IGestionAttenteMaxInterlocuteur, TTimeoutInterlocuteur>()) {}
