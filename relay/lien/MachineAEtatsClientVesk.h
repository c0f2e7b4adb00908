#pragma once

// The connection machine of a program that connects as a client to a server of the product, built
// on state objects (EtatsConnexionClient.h). Moving to a state queues that state's object; each
// step of the main loop either enters the head of the queue (the old state is told it is left,
// the new one that it is entered, the observers are told) or lets the current state work. The
// machine never leaves a state while a blocking wait is in progress, so a handler that waits for
// a remote answer is not re-entered by a transition. Descendants register the states and give
// the compatibility check. Application thread.

#include <cstdint>
#include <memory>
#include <vector>

#include "CommunProduits/Communication/Interlocuteurs/AbonneInterlocuteur.h"
#include "CommunProduits/Communication/Interlocuteurs/GestionnaireInvocateursMultiples.h"
#include "CommunProduits/Execution/Attente.h"
#include "CommunProduits/Execution/ServiceVesk.h"
#include "relay/connexions/AbonneInterlocuteurDelegue.h"
#include "relay/connexions/ConnecteurServeurPrincipal.h"
#include "relay/lien/EtatsConnexionClient.h"
#include "relay/lien/MachineAEtatsBase.h"

class IMachineAEtatsClientVesk : public IMachineAEtatsBase {
 public:
  static constexpr TGUID IID{"{C6EE436C-60A7-40F4-B23D-6EE9A31283A8}"};
  using Parent = IMachineAEtatsBase;

  // Raises "Machine à états déjà en marche !!" when started.
  virtual void Demarrer() = 0;
  virtual void Arreter() = 0;
  // Both raise "Machine à états non démarrée !!" when stopped.
  virtual void Verrouiller() = 0;
  virtual void Deverrouiller() = 0;
  // One step: true when nothing moved and nothing was done.
  virtual bool ExecuterEtape() = 0;
  // "Arrêtée", "Verrouillée" or "Démarrée", " - " and the current state's class name.
  virtual String Description() = 0;
};

// What the machine's observers are told (GetGestionnaireEvenements).
enum class TypeEvenementMachineClient : uint8_t { Suspension, Reprise, Arret };
using TEvenementDemarrage = TDelegue<void(TEtatConnexionClient*)>;
// A state was queued; the queue as it now is.
using TEvenementAffectationEtat =
    TDelegue<void(TEtatConnexionClient*, const TypeEtatsConnexionClient&)>;
// Old state (null for the first), new state.
using TEvenementTransitionEtat = TDelegue<void(TEtatConnexionClient*, TEtatConnexionClient*)>;
using TEvenementMachineClient = TDelegue<void(TypeEvenementMachineClient)>;

struct TypeCollaborateursMachineClient {
  IPtr<IInformationApplication> InformationApplication;
  IPtr<IGestionClient> ModuleClient;
  IPtr<IInformationsMachineAEtats> Informations;
  // May be null: the network events then go nowhere.
  IPtr<IGestionMessagesEvenementsReseau> Notifieur;
  IPtr<IAttente> Attente;
  // The application's interlocutor towards the server.
  IPtr<IInterlocuteur> InterlocuteurApp;
};

class TMachineAEtatsClientVesk : public TMachineAEtatsBase<IMachineAEtatsClientVesk> {
 public:
  KZ_CLASSE(TMachineAEtatsClientVesk, TObjetInterfacable)

  static constexpr int32_t kRoleServicesServeur = 8;
  static constexpr int32_t kRoleAdministrationTcp = 512;
  static constexpr int32_t kRoleADeconnecter = 0x1000;

  // Subscribes to the application's interlocutor and runs its steps from the main loop.
  explicit TMachineAEtatsClientVesk(const TypeCollaborateursMachineClient& ACollaborateurs);
  ~TMachineAEtatsClientVesk() override;

  void LibererEtats() override;
  void Demarrer() override;
  void Arreter() override;
  void Verrouiller() override;
  void Deverrouiller() override;
  bool ExecuterEtape() override;
  String Description() override;

  TGestionnaireInvocateursMultiples& GetGestionnaireEvenements() { return FEvenements; }
  // Enters the head of the queue: false when stopped, locked, the queue is empty or a blocking
  // wait is in progress.
  bool PasserEtatSuivant();

  // Queues the first registered state of class E or of a class derived from it; nothing when
  // the same state ends the queue already.
  template <class E>
  void Aller() {
    Affecter(E::Classe());
  }
  template <class E>
  bool EstDans() const {
    return FEtatCourant && FEtatCourant->ClasseType().HeriteDe(E::Classe());
  }

  // Each asks the current state's permission, then acts.
  void DemanderFinDeconnexion();
  void DemanderConnexion();
  void DemanderDeconnexion();

  // The check of the server just reached: true when the connection goes on.
  bool TraiterInterlocuteurPret();

  TEtatConnexionClient* EtatCourant() const { return FEtatCourant; }
  const TypeEtatsConnexionClient& File() const { return FFile; }
  bool Demarree() const { return FDemarree; }
  bool Verrouillee() const { return FVerrouillee; }
  // The machine information's mark at the last connection; -1 after Demarrer.
  int32_t MarqueConnexion() const { return FMarqueConnexion; }
  // Until then the server suspends this client's access (tick of MaintenantTick).
  int64_t FinSuspension() const { return FFinSuspension; }

 protected:
  // The descendant's constructor registers its states in order; the machine owns them.
  template <class E, class... A>
  E& EnregistrerEtat(A&&... AArguments) {
    auto etat = std::make_unique<E>(std::forward<A>(AArguments)...);
    E& reference = *etat;
    FEtats.push_back(std::move(etat));
    return reference;
  }

  virtual bool PeutQuitterEtat();
  virtual void SurErreurInterlocuteur(const IPtr<IInterlocuteur>& AInterlocuteur,
                                      const String& AMessage,
                                      TypeGenresErreurInterlocuteur AGenres);
  // 0 to 6 as EvaluerCompatibiliteVersion; ADetail says why for the refusals.
  virtual uint8_t EvaluerCompatibilite(IInformationApplication& AServeur, uint8_t& ADetail) = 0;
  // True when an update towards the server's version is under way.
  virtual bool LancerMaj(const TypeVersion& AVersion, uint8_t AResultat) = 0;
  virtual void SignalerIncompatibilite(IInformationApplication& AServeur, uint8_t ADetail) = 0;
  virtual void SurServeurCompatible() = 0;
  virtual void SurConnexionInterlocuteur(const IPtr<IInterlocuteur>& AInterlocuteur);
  virtual void SurDeconnexionInterlocuteur(const IPtr<IInterlocuteur>& AInterlocuteur);
  virtual void SurActivationConnecteur() {}
  virtual void SurDesactivationConnecteur();
  virtual void SurRaisonDeconnexion(TypeModeDeconnexionApplicatif AMode, int64_t ADelaiMs,
                                    StringView ATexte1, StringView ATexte2);
  virtual void AvantInterlocuteurPret() {}
  virtual void ApresDeconnexionInterlocuteur() {}
  virtual void AllerDeconnecte();
  virtual void ConnecterServeur();
  virtual void DeconnecterServeur();

  // Without a notifier nothing is reported; AAvecServeur adds the module's address and port.
  void SignalerEvenement(StringView AMessage, StringView ATitre, bool AAvecServeur = true);

  IPtr<IGestionClient> FModuleClient;

 private:
  // Forwards the events of the application's interlocutor while the machine lives.
  using TDelegueAbonneInterlocuteur = TAbonneInterlocuteurDelegue<TMachineAEtatsClientVesk>;
  class TServiceIdleClient;

  void Affecter(const TClasse& AClasse);
  TEtatConnexionClientVesk* EtatVesk() const;
  void Signaler(TypeEvenementMachineClient AEvenement);

  const IPtr<IAttente> FAttente;
  const IPtr<IInterlocuteur> FInterlocuteurApp;
  std::vector<std::unique_ptr<TEtatConnexionClient>> FEtats;
  TypeEtatsConnexionClient FFile;
  TEtatConnexionClient* FEtatCourant = nullptr;
  bool FDemarree = false;
  bool FVerrouillee = false;
  int32_t FMarqueConnexion = -1;
  int64_t FFinSuspension = 0;
  TGestionnaireInvocateursMultiples FEvenements{geiAbandonner};
  IPtr<TDelegueAbonneInterlocuteur> FAbonne;
  IPtr<INotifCSDeconnexion> FNotifDeconnexion;
  IPtr<TServiceIdleClient> FService;
};
