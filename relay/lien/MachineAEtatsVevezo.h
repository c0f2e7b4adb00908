#pragma once

// The relay's link to the product's main server: a main-loop service that makes one step per run.
// It takes the stored address, connects, checks that the server is a compatible data server, loads
// the proxies of the server's bases, logs in, hands the server its disconnection-reason callback,
// creates its service login once, and settles in EnEdition; after a loss it starts again from
// DeconnecteDuServeur, an attempt at most every 15 seconds while reconnection is wanted. Every
// change of state may be traced ("Etats"). Application thread; the steps are not re-entered.

#include <functional>
#include <memory>

#include "CommunProduits/Application/Diagnostics/TraceSimple.h"
#include "CommunProduits/Execution/ServiceVesk.h"
#include "CommunProduits/Execution/TimerBoucle.h"
#include "CommunProduits/ServicesServeur/GestionSessionsUtilisateurs.h"
#include "relay/connexions/AbonneInterlocuteurDelegue.h"
#include "relay/connexions/ConnecteurServeurPrincipal.h"
#include "relay/lien/ChargementProxiesBases.h"
#include "relay/lien/GestionDeconnexionApplicatif.h"
#include "relay/lien/InterfacesMachineAEtatsVevezo.h"
#include "relay/lien/ManagerGestionnairesLoginClient.h"
#include "relay/lien/ParametresConnexionServiceNTClient.h"

// What the machine needs besides its information object.
struct TypeCollaborateursMachineVevezo {
  IPtr<IInformationApplication> InformationApplication;
  IPtr<IGestionClient> ModuleClient;
  IPtr<IInformationsMachineAEtats> Informations;
  // Three version numbers must match, else two.
  bool VersionComplete = true;
  IPtr<INotifieurMessagesServeur> NotifieurMessages;
  IPtr<IManagerGestionnairesLoginClient> Manager;
  // "Etats.traces" in the journals folder.
  String FichierTrace;
  IPtr<IInterlocuteur> InterlocuteurServeur;
  IPtr<IInterlocuteur> InterlocuteurClients;
  IPtr<IGestionSessionsUtilisateurs> Sessions;
  IPtr<IGestionMessagesEvenementsReseau> MessagesReseau;
  // The login gateway handed to the main server after each login; none hands nothing.
  std::function<IPtr<ICallbackPasserelleLogin>()> CreerCallbackPasserelle;
};

class TMachineAEtatsVevezo final : public TMachineAEtatsBase<IMachineAEtatsVevezo, IServiceVesk> {
 public:
  KZ_CLASSE(TMachineAEtatsVevezo, TObjetInterfacable)

  static constexpr int32_t kRoleServeurPrincipal = 2;
  static constexpr int32_t kRoleServicesServeur = 8;
  static constexpr int32_t kRoleAdministrationTcp = 512;
  static constexpr double kIntervalleTentativesMinutes = 0.25;
  // Service logins offered to the main server per connection.
  static constexpr int32_t kEssaisLoginService = 3;

  explicit TMachineAEtatsVevezo(const TypeCollaborateursMachineVevezo& ACollaborateurs);
  ~TMachineAEtatsVevezo() override;

  // IMachineAEtatsVevezo
  bool ExecuterEtape() override;
  bool GetVersionComplete() override { return FVersionComplete; }
  void ChangerEtat(TypeEtatMachineVevezo AEtat) override;
  TypeEtatMachineVevezo GetEtat() override { return FEtat; }
  void CouperConnexion() override { FModuleClient->Deconnecter(); }

  // IServiceVesk
  bool GetActif() override { return FActif; }
  void SetActif(bool AActif) override;
  bool Executer() override { return ExecuterEtape(); }
  bool EntrerNonReentrant() override;
  void SortirNonReentrant() override { --FReentrees; }

  // The reaction to an application reason for a disconnection.
  void SurRaisonDeconnexion(TypeModeDeconnexionApplicatif AMode, int64_t ADelaiMs,
                            StringView ATexte1, StringView ATexte2);

 private:
  // Forwards the events of the server-facing interlocutor while the machine lives.
  using TAbonneInterlocuteurServeur = TAbonneInterlocuteurDelegue<TMachineAEtatsVevezo>;

  void TenterConnexion();
  void TraiterInterlocuteurPret();
  // The connection dropped, the machine waiting for its end in ConnecteAuServeur.
  void RefuserServeur();
  // 0, 1 and 4 compatible; 2, 3, 5 versions; 6 applications (ADetail 1 product, 2 kind,
  // 3 country).
  uint8_t EvaluerCompatibiliteServeur(IInformationApplication& AServeur, uint8_t& ADetail);
  bool VerifierMajVersServeur(const TypeVersion& AVersion, uint8_t AResultat);
  void SignalerIncompatibilite(IInformationApplication& AServeur, uint8_t ADetail);
  void TraiterLogue();
  // Hands a new service login to the main server, then stores it. A refusal raises, so the next
  // step tries again, until the last of kEssaisLoginService: that one is traced and the relay
  // goes on with the account it logged in with, storing nothing.
  void RemettreLoginService(IParametresConnexionServiceNTClient& AParametres);
  void SignalerEvenement(StringView AMessage, StringView ATitre, bool AAvecServeur);

  // Interlocutor events.
  void SurConnexion(const IPtr<IInterlocuteur>& AInterlocuteur);
  void SurDeconnexion(const IPtr<IInterlocuteur>& AInterlocuteur);
  void SurErreur(const String& AMessage);

  const IPtr<IGestionClient> FModuleClient;
  const bool FVersionComplete;
  const IPtr<INotifieurMessagesServeur> FNotifieurMessages;
  const IPtr<IManagerGestionnairesLoginClient> FManager;
  const IPtr<IInterlocuteur> FInterlocuteurServeur;
  const IPtr<IInterlocuteur> FInterlocuteurClients;
  const IPtr<IGestionSessionsUtilisateurs> FSessions;
  const std::function<IPtr<ICallbackPasserelleLogin>()> FCreerCallbackPasserelle;
  TChargementProxiesBases FChargementProxies;
  TTimerBoucle FTimer;
  TTraceSimple* FTrace;
  IPtr<TAbonneInterlocuteurServeur> FAbonne;
  IPtr<INotifCSDeconnexion> FNotifDeconnexion;
  TypeEtatMachineVevezo FEtat = DeconnecteDuServeur;
  bool FActif = false;
  int32_t FReentrees = 0;
  bool FVerificationMajEnCours = false;
  int32_t FRefusLoginService = 0;  // of the current connection
};
