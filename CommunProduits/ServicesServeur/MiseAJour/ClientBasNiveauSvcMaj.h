#pragma once

// The low-level client of the machine's local update service, over its local socket: describes
// the program, keeps its update parameters, follows the versions the service announces, plans the
// scheduled-update notices and answers the stop-for-update handshake. The facade wraps it.
//
// Thread: the application's (debug builds check it). The connector's thread only moves bytes;
// the service's calls run here when the interlocutor dispatches them, also during Connecter's
// wait.

#include <functional>
#include <memory>
#include <vector>

#include "CommunProduits/Application/InformationApplication.h"
#include "CommunProduits/Application/PersistanceParametresApplicatif.h"
#include "CommunProduits/Communication/Interlocuteurs/GestionAttenteMaxInterlocuteur.h"
#include "CommunProduits/Communication/Interlocuteurs/InterfacesInterlocuteur.h"
#include "CommunProduits/Communication/Interlocuteurs/InvocateursMultiples.h"
#include "CommunProduits/Execution/Attente.h"
#include "CommunProduits/Execution/ServiceVesk.h"
#include "CommunProduits/Internet/SessionsClientsHttp.h"
#include "CommunProduits/ServicesServeur/MiseAJour/AbonneClientSvcMaj.h"
#include "CommunProduits/ServicesServeur/MiseAJour/NotificateurMajProgrammee.h"
#include "CommunProduits/ServicesServeur/MiseAJour/ParametresClientSvcMaj.h"
#include "CommunProduits/ServicesServeur/MiseAJour/ServiceSvcMaj.h"
#include "CommunProduits/ServicesServeur/MiseAJour/ServiceSvcMajMajeure.h"

// The service's socket: the pipe name the service serves, mapped to the runtime folder.
inline constexpr char16_t kTubeServiceMiseAJour[] = u"\\\\.\\pipe\\Morvane\\ServiceMiseAJour\\v1.0";

class IClientBasNiveauSvcMaj : public IInterface {
 public:
  static constexpr TGUID IID{"{04ACE108-3DF2-4D02-9BFC-D3BAC006B3F0}"};
  using Parent = IInterface;

  virtual IPtr<IInformationApplication> GetInformationApplication() = 0;
  virtual TypeParamClientSvcMaj GetParametres() = 0;
  // Stores and saves them; only when the effective options change, tells a connected service
  // and plans again.
  virtual void SetParametres(const TypeParamClientSvcMaj& AParametres) = 0;
  // The service said it is ready.
  virtual bool EstConnecte() = 0;
  // Started with the switch "maj".
  virtual bool EstLanceEnModeMaj() = 0;
  virtual TypeVersion GetVersionCible() = 0;
  // A different version is not yet known to be available.
  virtual void SetVersionCible(const TypeVersion& AVersion) = 0;
  virtual bool GetNotificationMajProgrammee() = 0;
  virtual void SetNotificationMajProgrammee(bool AValeur) = 0;
  virtual bool ArretPourMajDemande() = 0;

  // These raise the silent EAbort "La connexion avec le service de mise à jour n'est pas
  // établie." while not connected, and the service's errors as they come.
  virtual TypeVersion ChercherDerniereVersion(bool AForcerInterrogation) = 0;
  virtual bool VersionDisponible(const TypeVersion& AVersion) = 0;
  virtual void TelechargerVersion(const TypeVersion& AVersion) = 0;
  virtual int32_t NombreAutresClientsDeMemeExecutable() = 0;
  // Raises "Le service de mise à jour ne parvient pas à écrire dans le dossier %s." when the
  // service may not write in the executable's folder.
  virtual void InstallerVersion(const TypeVersion& AVersion) = 0;
  virtual bool ServiceTelechargementAccessible() = 0;
  virtual bool DroitDEcrireDans(const String& ACheminUnc) = 0;
  virtual String GetJournal(const String& ACategories, int32_t AIndiceJournal) = 0;
  virtual bool InstallerVersionAEchoue(const TypeVersion& AVersion, int32_t AIntervalle) = 0;
  // These two also raise EAbort "Le service de mise à jour est obsolète et ne permet pas des
  // mises à jour majeures." when the service cannot install major versions.
  virtual String LaVersionEstInstallee(const TypeVersion& AVersion) = 0;
  virtual String InstallerVersionMajeure(const TypeVersion& AVersion) = 0;

  // Never asks the user.
  virtual bool ArretPossiblePourMaj(String& ARaisonRefus) = 0;
  // Registers the reconnection service (every 30000 ms) and connects once; once only.
  virtual void Demarrer() = 0;
  // Ends the client for good: the connection cannot be opened again.
  virtual void Arreter() = 0;
  // Waits for the service's readiness at most 3000 ms; raises nothing: see EstConnecte.
  virtual void Connecter() = 0;
  virtual bool MajProgrammee(TypeProduitMorvane& AProduit, TypeGenreApplicationVesk& AGenreApp,
                             TypeVersion& AVersion, int32_t& ANbSecondesAvantMaj,
                             TypeNatureDelaiAvantMaj& ANatureDelai) = 0;
  virtual void AjouterAbonne(const IPtr<IAbonneClientSvcMaj>& AAbonne) = 0;
  virtual void EnleverAbonne(const IPtr<IAbonneClientSvcMaj>& AAbonne) = 0;
};

// What the creator gives besides the application's services.
struct TypeCreationClientSvcMaj {
  IPtr<IInformationApplication> InformationApplication;
  IPtr<IAttente> Attente;
  IPtr<IPersistanceParametresApplicatifPartages> Persistance;
  IPtr<IConfigClientsHttp> ConfigClientsHttp;
  // The creator's values, which the settings file's element replaces.
  TypeParamClientSvcMaj Parametres;
  // The ordered stop of the application loop (its Terminer), asked by the stop for an update.
  std::function<void()> TerminerApplication;
  // The service name, asked only when the program runs as a service; may be empty.
  std::function<String()> SourceNomServiceNT;
  // The socket's pipe name; the service's unless a test gives another.
  String NomTube = kTubeServiceMiseAJour;
  // How the remote calls wait; null: the client class's own way.
  IPtr<IGestionAttenteMaxInterlocuteur> GestionAttente;
};

class TClientBasNiveauSvcMaj : public TImplemente<TObjetInterfacable, IClientBasNiveauSvcMaj> {
 public:
  KZ_CLASSE(TClientBasNiveauSvcMaj, TObjetInterfacable)
  ~TClientBasNiveauSvcMaj() override;

  IPtr<IInformationApplication> GetInformationApplication() override {
    return FInformationApplication;
  }
  TypeParamClientSvcMaj GetParametres() override { return FParametres; }
  void SetParametres(const TypeParamClientSvcMaj& AParametres) override;
  bool EstConnecte() override { return FPretAServir; }
  bool EstLanceEnModeMaj() override { return FLanceEnModeMaj; }
  TypeVersion GetVersionCible() override { return FVersionCible; }
  void SetVersionCible(const TypeVersion& AVersion) override;
  bool GetNotificationMajProgrammee() override { return FNotificationMajProgrammee; }
  void SetNotificationMajProgrammee(bool AValeur) override;
  bool ArretPourMajDemande() override { return FArretPourMajDemande; }
  TypeVersion ChercherDerniereVersion(bool AForcerInterrogation) override;
  bool VersionDisponible(const TypeVersion& AVersion) override;
  void TelechargerVersion(const TypeVersion& AVersion) override;
  int32_t NombreAutresClientsDeMemeExecutable() override;
  void InstallerVersion(const TypeVersion& AVersion) override;
  bool ServiceTelechargementAccessible() override;
  bool DroitDEcrireDans(const String& ACheminUnc) override;
  String GetJournal(const String& ACategories, int32_t AIndiceJournal) override;
  bool InstallerVersionAEchoue(const TypeVersion& AVersion, int32_t AIntervalle) override;
  String LaVersionEstInstallee(const TypeVersion& AVersion) override;
  String InstallerVersionMajeure(const TypeVersion& AVersion) override;
  bool ArretPossiblePourMaj(String& ARaisonRefus) override;
  void Demarrer() override;
  void Arreter() override;
  void Connecter() override;
  bool MajProgrammee(TypeProduitMorvane& AProduit, TypeGenreApplicationVesk& AGenreApp,
                     TypeVersion& AVersion, int32_t& ANbSecondesAvantMaj,
                     TypeNatureDelaiAvantMaj& ANatureDelai) override;
  void AjouterAbonne(const IPtr<IAbonneClientSvcMaj>& AAbonne) override;
  void EnleverAbonne(const IPtr<IAbonneClientSvcMaj>& AAbonne) override;

  // The service's own calls, through the published services.
  void PretAServir();
  TypeInfoMajSvcMaj GetInfoMaj();
  bool ArretPossiblePourMajDemandeParService(String& ARaisonRefus);
  void ArretPourMaj(bool& ARelancer);
  // The interlocutor's events, through its subscriber.
  void SurConnexion(const IPtr<IInterlocuteur>& AInterlocuteur);
  void SurDeconnexion();
  // A change of the HTTP-client configuration.
  void SurChangementConfigHttp();

  // The service announced a version.
  virtual void SurNouvelleVersionDisponible(const TypeVersion& AVersion);
  virtual void SurProgressionTelechargement(int32_t, int32_t) {}
  // AConfirmer: the service asks, the user may be asked. True with an empty reason here.
  virtual bool AutoriserArretPourMaj(bool AConfirmer, String& ARaisonRefus);

 protected:
  // AGestionAttente: how remote calls wait (a time-out, or a wait window on the console).
  TClientBasNiveauSvcMaj(TypeCreationClientSvcMaj ACreation,
                         IPtr<IGestionAttenteMaxInterlocuteur> AGestionAttente);

 private:
  class TAbonneSvcMaj;
  class TConditionAttenteSvcMajPretAServir;
  class TNotifClientSvcMaj;
  class TServiceClientSvcMaj;
  class TServiceReconnexionServeurSvcMaj;
  class TAbonneChangementConfigHttpClientSvcMaj;

  void InitialiserParametres();
  void EnregistrerParametres();
  bool ActualiserOptionsInfoMaj();
  void PlanifierMajProgrammee();
  IServiceSvcMaj& Service();
  IServiceSvcMajMajeure& ServiceMajeur();

  TypeCreationClientSvcMaj FCreation;
  IPtr<IInformationApplication> FInformationApplication;
  IPtr<IAttente> FAttente;
  IPtr<IPersistanceParametresApplicatifPartages> FPersistance;
  IPtr<IConfigClientsHttp> FConfigClientsHttp;
  TypeParamClientSvcMaj FParametres;
  uint32_t FIdProcessus = 0;
  bool FLanceEnModeMaj = false;
  TypeInfoMajSvcMaj FInfoMaj;
  std::vector<String> FIdsProduit;
  String FMeilleurIdProduit;
  IPtr<IInterlocuteur> FInterlocuteur;
  IPtr<TAbonneSvcMaj> FAbonneInterlocuteur;
  IPtr<TNotifClientSvcMaj> FNotifClient;
  IPtr<TServiceClientSvcMaj> FServiceClient;
  IPtr<IServiceSvcMaj> FServiceSvcMaj;
  IPtr<IServiceSvcMajMajeure> FServiceSvcMajMajeure;
  bool FPretAServir = false;
  bool FArretPourMajDemande = false;
  IPtr<TAbonneChangementConfigHttpClientSvcMaj> FAbonneConfigHttp;
  TypeVersion FVersionCible;
  bool FVersionCibleDisponible = false;
  IPtr<IInvocateurMultipleInterface> FAbonnes;
  IPtr<IServiceVesk> FServiceReconnexion;
  std::unique_ptr<TNotificateurMajProgrammee> FNotificateur;
  bool FNotificationMajProgrammee = false;
};

// For programs without a user interface (the relay, the console's update mode): remote calls
// end at the library's maximum execution time; the stop is always allowed.
class TClientBasNiveauSvcMajNonGraphique final : public TClientBasNiveauSvcMaj {
 public:
  KZ_CLASSE(TClientBasNiveauSvcMajNonGraphique, TClientBasNiveauSvcMaj)
  explicit TClientBasNiveauSvcMajNonGraphique(TypeCreationClientSvcMaj ACreation);
};
