#pragma once

// The endpoint through which consoles administer the relay: the administration local socket,
// always there (its folder and socket belong to the administrators' group, and every peer is
// checked by its credentials), and, when allowed, a TCP listener with its own port and its own
// list of allowed address blocks (IPv6 listeners are IPv6 only, so mapped IPv4 peers never
// escape the list). Both end in the socket's interlocutor and reach the same services; the
// session annex data are bound to that interlocutor, so a session is usable only by the
// interlocutor that executes its logins. The endpoint also declares the relay in the managed-
// server list, tells the waiting consoles that it started, relays the update, progress, label
// and server-message notices to every console, and journals the consoles' connections
// ("CommunicationAdmin").
// Thread: the main thread; only the TCP filter's association is read by the communication
// thread, under the filter's own lock.

#include <functional>

#include "CommunProduits/Application/AdminJournalEvenement.h"
#include "CommunProduits/Application/BouclePrincipale.h"
#include "CommunProduits/Application/ContexteExecution.h"
#include "CommunProduits/Application/DossierSpecial.h"
#include "CommunProduits/Application/InformationApplication.h"
#include "CommunProduits/Application/ListePersistanceParametresApplicatif.h"
#include "CommunProduits/Application/PersistanceParametresApplicatif.h"
#include "CommunProduits/Application/TraitementDiffere.h"
#include "CommunProduits/Communication/Intermediaires/InterlocuteurServiceCommunication.h"
#include "CommunProduits/Execution/Attente.h"
#include "CommunProduits/Execution/ServiceVesk.h"
#include "CommunProduits/GestionServices/ParametresServicesNT.h"
#include "CommunProduits/Internet/RapportErreur/GestionRapportErreur.h"
#include "CommunProduits/ServicesServeur/Administration/InterfaceNotificationMessagesServeur.h"
#include "CommunProduits/ServicesServeur/GestionSessionsUtilisateurs.h"
#include "CommunProduits/ServicesServeur/MiseAJour/ClientSvcMaj.h"
#include "CommunProduits/Transports/FiltreSockets.h"
#include "relay/administration/InterfaceAdministrationADistance.h"
#include "relay/administration/NotifieursConsoles.h"
#include "relay/administration/ServiceASConnexionServeurSecondaire.h"
#include "relay/administration/SignalementConsole.h"
#include "relay/administration/StockageInfosAdministrationADistance.h"
#include "relay/authentification/BlacklistageAdminServeur.h"
#include "relay/securite/BlackListageServeurTCP.h"
#include "relay/service/AbonneGestionActivationCommunication.h"
#include "relay/service/AdminActivationCommunication.h"
#include "relay/service/LibellesServeurAdministrable.h"
#include "relay/service/ServiceAdministrationApplicatifServeur.h"
#include "relay/utilisateurs/GestionBaseUtilisateurs.h"

// What the endpoint is made with. Optional collaborators may be null: their services or
// notices are then left out.
struct TypeCreationAdministrationADistance {
  IPtr<IInformationApplication> Information;
  IPtr<IAttente> Attente;
  IPtr<IAdminJournalEvenement> Journal;
  IPtr<IContexteExecution> Contexte;  // its name is the managed-server record's GUID
  IPtr<IDossierSpecial> DossierSpecial;
  IPtr<IPersistanceParametresApplicatif> Fichier;  // holds the remote-administration node
  IPtr<IListePersistanceParametresApplicatif> ListeFichiers;  // for the event-journal provider
  IPtr<IParametresServicesNT> ParametresServices;
  String IdentifiantComposant = u"ADMINVEVEZO";
  String DossierJournaux;                             // the relay's journals folder
  IPtr<IClientSvcMaj> ClientSvcMaj;                   // optional
  IPtr<IAdminActivationCommunication> Activation;     // optional
  IPtr<INotifieurMessagesServeur> NotifieurMessages;  // optional
  IPtr<IGestionTraitementDiffere> TraitementDiffere;
  IPtr<IGestionSessionsUtilisateurs> Sessions;
  IPtr<IAccesseurLectureSessionCourante> AccesseurSession;
  IPtr<IRefJsonObject> InfoProtection;
  // Optional: without it neither user management nor the consoles' login is offered.
  IPtr<TGestionBaseUtilisateurs> BaseUtilisateurs;
  IPtr<IBlackListageServeurTCP> BlackListage;  // optional
  IPtr<IStockagePolitiqueRapportErreur> Politique;
  IPtr<IGestionRapportErreur> RapportErreur;
  IBouclePrincipale* Boucle = nullptr;  // outlives the endpoint
  // The secondary-server connection services' collaborators (the session accessor is the one
  // above); without a client module they are left out.
  TypeCollaborateursConnexionServeurSecondaire ConnexionServeur;
  // The coming stop is for an update (the service host's stop reason).
  std::function<void()> SignalerArretPourMaj;
  // Whether the application is terminating: the watch then leaves the socket alone.
  std::function<bool()> TerminaisonEnCours;
  // False subscribes the "CommunicationAdmin" journal.
  bool SansJournalCommunication = false;
};

class TGestionAdministrationADistanceVevezo final
    : public TImplemente<TObjetInterfacable, IGestionAdministrationADistance,
                         ILibellesServeurAdministrable> {
 public:
  KZ_CLASSE(TGestionAdministrationADistanceVevezo, TObjetInterfacable)
  static constexpr int32_t kRolesTube = 256;
  static constexpr int32_t kRolesTcp = 512;
  static constexpr int64_t kIntervalleSurveillanceMs = 4000;

  // Reads the stored settings; with TCP on, its listener exists but does not listen yet. Raises
  // "Interlocuteur non trouvé." when the relay's interlocutor of role 4 is not published.
  explicit TGestionAdministrationADistanceVevezo(TypeCreationAdministrationADistance ACreation);
  ~TGestionAdministrationADistanceVevezo() override;

  void Demarrer(uint32_t AOptions) override;
  void Suspendre() override;
  void MettreAJourVersionInstallation() override;
  void SetParametresAdministration(bool AActiver, uint16_t APort) override;
  void AffecterBlocsIpAutorisees(const TypeBlocsIp& ABlocs) override;
  void GetParametresAdministration(TypeParametresAdministrationDistance& AParametres,
                                   TypeBlocsIp& ABlocs, String& AMessage) override;
  void InitialiserParametres() override;
  void SetPortTCPParDefaut(uint16_t APort) override;
  IPtr<IInterlocuteur> GetInterlocuteur() override;
  void Finaliser() override;

  // Stored and saved, the service description and the managed-server record updated, and every
  // console told.
  void AffecterLibelles(StringView ANom, StringView ADescriptif) override;

  IPtr<IFabriqueProgressionAsync> GetNotifieurProgression();
  IPtr<INotificationMessagesServeur> GetNotifieurMessagesServeur();

  const String& GetNomTube() const { return FNomTube; }
  // The TCP interlocutor, null while TCP administration is off.
  IPtr<IInterlocuteur> GetInterlocuteurTcp() const;
  // The previous version the managed-server list held for this relay, empty when none.
  const TypeVersion& GetVersionPrecedente() const { return FVersionPrecedente; }
  // The watch's run: re-arms the socket when due.
  void Surveiller();
  // The TCP listener again on the activation's listening address, when TCP is on.
  void RedemarrerTCP();

 private:
  class TAbonneClientSvcMaj;
  class TAbonneActivation;
  class TAbonneMessagesServeur;
  class TServiceSurveillance;

  void DeclarerServices(TListeProxiesServicesInvocables& AListe);
  void DeclarerNotifications(const IPtr<IInvocateurService>& AInvocateur);
  void LireParametres();
  void EcrireParametres();
  void AppliquerFiltreAdresses();
  void MettreAJourDescriptionService();
  bool DeclarerServeurAdministrable();
  void ActiverTCP(bool AActif, bool ADemarrer);
  void DemarrerTCP();
  void ArreterTCP();
  template <class I>
  IPtr<I> Multidiffusion(IInterlocuteur* AInterlocuteur);

  TypeCreationAdministrationADistance FCreation;
  String FNomTube;
  TGUID FIdentifiant;
  IPtr<IFabriqueInvocateursInterlocuteurs> FFabrique;
  IPtr<TInterlocuteurServiceCommunication> FInterlocuteurTube;
  IPtr<TInterlocuteurServiceCommunication> FInterlocuteurTcp;
  IPtr<IAbonneInterlocuteur> FAbonneJournal;
  IPtr<IAbonneClientSvcMaj> FAbonneClientSvcMaj;
  IPtr<IAbonneGestionActivationCommunication> FAbonneActivation;
  IPtr<INotificationMessagesServeur> FAbonneMessages;
  IPtr<IServiceVesk> FSurveillance;
  const IPtr<TFiltreSocketsParAdresseIp> FFiltre;
  TypeInfosAdministrationADistance FInfos;
  uint16_t FPortTcpParDefaut = 0;
  String FDerniereErreurTcp;
  TypeVersion FVersionPrecedente;
  IPtr<IBlacklistageAdminServeur> FBlacklistage;  // with an operations journal
  // The signalling connections, released at the latest by Finaliser.
  std::vector<IPtr<TAbonneInterlocuteurClientAdminServeur>> FSignalements;
};
