#pragma once

#include <cstdint>

#include "CommunProduits/Application/ContexteExecution.h"
#include "CommunProduits/Communication/Connecteurs/InterfacesConnecteurs.h"
#include "CommunProduits/Communication/Interlocuteurs/AbonneInterlocuteur.h"
#include "CommunProduits/Communication/Interlocuteurs/GestionnaireInvocateursMultiples.h"
#include "CommunProduits/Communication/Interlocuteurs/InterfacesInterlocuteur.h"
#include "CommunProduits/Execution/ServiceVesk.h"
#include "CommunProduits/Http/ParamConfigAdminWindows.h"
#include "CommunProduits/Internet/ServicesMessagerieServeur.h"
#include "CommunProduits/Securite/Droits/ServiceASAuthentification.h"
#include "CommunProduits/Serialisation/Json/RefJsonObject.h"
#include "CommunProduits/ServicesServeur/MiseAJour/ClientSvcMaj.h"
#include "console/application/FabriqueConnecteursServicesCommunication.h"
#include "console/application/GestionServeurAdministre.h"
#include "console/pages/EntiteAvecInterlocuteur.h"

class TDossierSpecial;
class TPatienceInterlocuteurAS;

// The roles of the interlocutors met on a relay's link.
inline constexpr int32_t kRoleServeurPrincipal = 2;
inline constexpr int32_t kRoleServeurBaseUtilisateurs = 8;
inline constexpr int32_t kRoleAdministrationRelais = 0x100;
inline constexpr int32_t kRoleAdministrationDistanceRelais = 0x200;
inline constexpr int32_t kRoleConsoleAdministration = 0x400;

// A managed server the console reaches through the remote-call protocol: on this machine through
// the server's administration socket, at a distance over TCP, by the connector its factory makes.
// It owns the connector and the console's interlocutor of the link (roles 0x400), starts the
// connector again every 4 s while the server is away, follows the server's interlocutor coming
// and going, checks that a server at a distance runs a compatible application, logs the user in
// and keys the channel with the session's secret, and offers the stop and service actions.
//
// States: not connected (no server interlocutor, refresh off); connected and locked (refresh on);
// connected and unlocked (the session's secret on the channel). A disconnection returns to the
// first from either of the others.
//
// Thread: main thread; the interlocutor's events come through the communication layer's queue.
class TGestionServeurAdministreSignale
    : public TImplemente<TGestionServeurAdministre, IEntiteAvecInterlocuteur> {
 public:
  KZ_CLASSE(TGestionServeurAdministreSignale, TGestionServeurAdministre)
  // Action groups of ActionArret and ActionService.
  static constexpr uint8_t kGroupeActionArret = 40;
  static constexpr uint8_t kGroupeActionService = 41;

  uint8_t GetGenre() override;
  String GetInfoBulle() override;
  String GetLibelle() override;
  // The console's interlocutor exists and is connected.
  bool EstConnecte() override;
  // The relay's interlocutor is set, knows the GUID and has a proxy registered for it.
  bool ServiceRecense(const TGUID& AGuid);
  bool TryGetService(const TGUID& AGuid, IPtr<IInterface>& AService) override;
  template <Interface I>
  bool TryGetService(IPtr<I>& AService) {
    IPtr<IInterface> service;
    AService = TryGetService(I::IID, service) ? As<I>(service) : nullptr;
    return AService != nullptr;
  }
  // The relay's interlocutor when its roles meet the mask, else the first one reachable through
  // it that meets it.
  bool GetInterlocuteur(int32_t AMasqueRoles, IPtr<IInterlocuteur>& AInterlocuteur) override;
  // The mail-sending profiles of the product's main server behind the relay; null when it is not
  // reached or does not offer them.
  IPtr<IServiceProfilsMessagerie> GetServiceProfilsMessagerie();
  TypeEtatServeurAdministre GetEtat() override;
  // Locking while connected also removes the session's secret from the channel to the relay.
  void SetVerrouille(bool AValeur) override;
  // The server's service (IdentifiantServiceWindows) is running.
  bool ServiceEnCours();

  // Login (defined with the login's steps). True when the entity ends unlocked.
  bool Authentifier() override;
  // The challenge with the login and password typed; on success the channel is keyed with the
  // session's secret and AJeton, AIdentUtilisateur are the relay's. Raises ESAEchecAuthentification
  // on a wrong password or a refused login, the texts of a blocked login or a forged server else.
  void SeLoguerSurServeur(const String& ALogin, const String& AMotDePasse, TypeJetonLogin& AJeton,
                          uint32_t& AIdentUtilisateur);
  // True when a login dialog is still needed. On an automatic login, AJeton, AIdentUtilisateur
  // and ANecessiteCreationSuperAdministrateur are the relay's answer.
  bool TenterAuthentificationAutomatique(TypeJetonLogin& AJeton, uint32_t& AIdentUtilisateur,
                                         bool& ANecessiteCreationSuperAdministrateur);
  // True when the relay made the first super-administrator; false when the user cancelled.
  bool CreerPremierSuperAdministrateur();
  // A silent login again with the credentials kept; the UI lock is applied without them or on
  // any failure.
  void ReconnecterAvecCreditsStockes(bool ANotifier);

  // True when a peer of that application information may be administered: its text goes to
  // DerniereErreur otherwise; a newer server also switches the reconnection off and, when the
  // update client knows an older version, queues the console's update.
  bool VerifierCompatibilite(const IPtr<IInformationApplication>& AInformationPair);

  // Null while not connected.
  const IPtr<IInterlocuteur>& GetInterlocuteurServeur() const { return FInterlocuteurServeur; }
  // The console's side of the link (roles 0x400); its multicast manager holds the invokers of the
  // relay's notifications (GetGestionnaireInvocateursMultiples).
  const IPtr<IInterlocuteur>& GetInterlocuteurConsole() const { return FInterlocuteur; }
  const IPtr<IConnecteurServiceCommunication>& GetConnecteur() const { return FConnecteur; }
  const String& GetDerniereErreur() const { return FDerniereErreur; }
  void SetDerniereErreur(StringView AErreur) { FDerniereErreur = String(AErreur); }
  const IPtr<IServiceVesk>& GetServiceReconnexion() const { return FServiceReconnexion; }
  TAction* GetActionArret() const { return FActionArret; }
  TAction* GetActionService() const { return FActionService; }
  const String& GetNomContexte() const { return FNomContexte; }
  const IPtr<IContexteExecution>& GetContexteExecution() const { return FContexteExecution; }
  TDossierSpecial* GetDossierSpecial() const { return FDossierSpecial.get(); }
  const IPtr<IClientSvcMaj>& GetClientMiseAJour() const { return FClientMiseAJour; }
  const String& GetIdentifiantServiceWindows() const { return FIdentifiantServiceWindows; }
  void SetIdentifiantServiceWindows(StringView AIdentifiant) {
    FIdentifiantServiceWindows = String(AIdentifiant);
  }
  // The login the login dialog offers first.
  const TypeLoginOffusque& GetLoginMemorise() const { return FLoginMemorise; }
  const String& GetAdresseServeur() const { return FAdresseServeur; }
  void SetAdresseServeur(StringView AAdresse) { FAdresseServeur = String(AAdresse); }

 protected:
  // AFabrique may be null: a TCP connector without address, never started. ACommutateur: the
  // switch that names an execution context; ANomContexte: the relay's context, empty at a
  // distance. AClientMiseAJour is kept only for a server at a distance. AInfoProtection: the
  // console's client-identity JSON, sent at connection.
  TGestionServeurAdministreSignale(IPtr<IFabriqueConnecteursServicesCommunication> AFabrique,
                                   StringView ACommutateur, StringView ANomContexte,
                                   IPtr<IVerrouillageAdministrationAuthentification> AVerrouillage,
                                   IPtr<IGestionTraitementDiffere> AGestionTraitementDiffere,
                                   IPtr<IInformationApplication> AInformationDeclaree,
                                   IPtr<IClientSvcMaj> AClientMiseAJour,
                                   bool AAvecCreationSuperAdministrateur, StringView ANomIcone,
                                   StringView ANomIconeGrande,
                                   TypeGenreApplicationVesk AGenreApplication,
                                   IPtr<IAttente> AAttente, IPtr<IRefJsonObject> AInfoProtection);
  ~TGestionServeurAdministreSignale() override;

  // The caption of ActionService: 0 install, 1 start, 2 stop.
  virtual String GetLibelleActionService(uint8_t AGenre) = 0;
  // The relay program's service: identifier, executable, account.
  virtual TypeParamGestionServiceWindows GetParametresServiceWindows() = 0;

  void AfterConstruction() override;
  void TerminerEntite() override;

  virtual void MettreAJourActionArret(TObject* ASender);
  virtual void ExecuterActionArret(TObject* ASender);
  virtual void MettreAJourActionService(TObject* ASender);
  virtual void ExecuterActionService(TObject* ASender);

 private:
  class TAbonneInterlocuteurClient;
  class TAbonneAdministrationApplicatifServeur;
  class TAbonneClientSvcMajServeurAdministre;
  class TAbonneNotificationsProgression;

  // The interlocutor's events, from TAbonneInterlocuteurClient.
  void SurConnexionInterlocuteur(const IPtr<IInterlocuteur>& AInterlocuteur);
  void SurDeconnexionInterlocuteur(const IPtr<IInterlocuteur>& AInterlocuteur);
  // The relay's proxies off the console's notices and dropped.
  void DechargerProxiesRelais(const IPtr<IInterlocuteur>& AInterlocuteur);
  // The relay's messages attach to the entity here.
  void AttacherMessagesServeur();
  // The session's current user holds the right to stop the server.
  bool DroitArretServeur();
  void DireConnexionVerrouillage(bool AConnecte);
  // Refresh off, tabs disabled, the relay asked to stop, the console locked; whatever fails is
  // left, since the relay that stops may not answer.
  void ArreterServeur();
  void OuvrirOutilServices(const TypeParamGestionServiceWindows& AService);

  IPtr<IAbonneClientSvcMaj> FAbonneSvcMaj;
  String FNomContexte;
  IPtr<IServiceVesk> FServiceReconnexion;
  String FIdentifiantServiceWindows;
  IPtr<IConnecteurServiceCommunication> FConnecteur;
  IPtr<IInterlocuteur> FInterlocuteur;
  IPtr<IAbonneInterlocuteur> FAbonneInterlocuteur;
  IPtr<IInterlocuteur> FInterlocuteurServeur;
  IPtr<IContexteExecution> FContexteExecution;
  String FAdresseServeur;
  IPtr<IClientSvcMaj> FClientMiseAJour;
  TAction* FActionArret = nullptr;    // owned
  TAction* FActionService = nullptr;  // owned

  IPtr<IFabriqueConnecteursServicesCommunication> FFabrique;
  IPtr<TPatienceInterlocuteurAS> FPatience;
  IPtr<IRefJsonObject> FInfoProtection;
  String FCommutateur;
  IPtr<TDossierSpecial> FDossierSpecial;
  IPtr<IFabriqueProgressionAsync> FAbonneProgression;
  IPtr<IInterface> FAbonneLibelles;
  String FDerniereErreur;
  TypeLoginOffusque FLoginMemorise;
};
