#pragma once

// How the consoles of one machine learn that a relay started. One console of an identity
// (product, kind, country, version) owns two local sockets below its pipe name: "Declaration",
// where the relays call IServiceSignalerServeurAdministrable, and "Diffusion", where the other
// consoles of that identity are its clients and receive INotifieurSignalementServeurAdministrable.
// A signal reloads the registry's local servers, on the owner and on each client.
//
// Roles: none at creation; owner once both sockets are bound; client while connected, or
// connecting, to the owner's diffusion socket. A failed opening (another console owns the names:
// its listener refuses them, also after the activation returned) makes a client; a client that
// loses its owner or cannot reach one tries the owner role again. Each change runs from the idle
// queue, never inside a communication event, and the role left is released before the other is
// taken.
//
// Peers are checked by their credentials: on "Declaration" this user, root, the administrators'
// group or the relays' service user; on "Diffusion" this user, root or that group.
//
// Thread: main thread.

#include <cstdint>

#include "CommunProduits/Application/TraitementDiffere.h"
#include "CommunProduits/Communication/Interlocuteurs/InterfacesInterlocuteur.h"
#include "CommunProduits/Communication/Intermediaires/ReferenceIndirecte.h"
#include "CommunProduits/Communication/Services/ServiceInvocable.h"
#include "CommunProduits/Execution/Attente.h"
#include "CommunProduits/Serialisation/Json/RefJsonObject.h"
#include "CommunProduits/ServicesServeur/Administration/InterfaceSignalementServeurAdministrable.h"
#include "CommunProduits/ServicesServeur/MiseAJour/AbonneInterlocuteurMuet.h"

class TGestionServeursAdministres;
class TGestionSignalementServeursAdministrables;

// What the deferred processings and the subscribers hold: null once the receiver is gone, so that
// none of them keeps it, or its registry, alive.
using TLienSignalement = IReferenceIndirecte<TGestionSignalementServeursAdministrables>;

// The roles of the interlocutors and the client kinds of the signalling.
inline constexpr int32_t kRolesProprietaireSignalement = 1024;
inline constexpr int32_t kRolesClientSignalement = 2048;
inline constexpr uint32_t kTypeClientDiffusionSignalement = 512;

class TGestionSignalementServeursAdministrables
    : public TImplemente<TObjetInterfacable, INotifieurSignalementServeurAdministrable> {
 public:
  KZ_CLASSE(TGestionSignalementServeursAdministrables, TObjetInterfacable)
  enum class TypeRole : uint8_t { Aucun, Proprietaire, Client };

  // AGestionServeurs: not counted, it owns the receiver. ANomTube: the console's pipe name, the
  // two sockets' names below it. Opens nothing: the opening as owner is queued at idle time.
  TGestionSignalementServeursAdministrables(TGestionServeursAdministres* AGestionServeurs,
                                            IPtr<IGestionTraitementDiffere> ATraitementDiffere,
                                            StringView ANomTube, IPtr<IAttente> AAttente,
                                            IPtr<IRefJsonObject> AInfoProtection);
  ~TGestionSignalementServeursAdministrables() override;

  // The owner's notice, on a client: the local servers reloaded, with notification.
  void SignalerDemarrageServeur() override;

  // Both sockets bound, the service published; on failure, the client role queued. Nothing once
  // the application terminates.
  void OuvrirTubesProprietaire();
  // A client of the owner's diffusion socket. Nothing once the application terminates.
  void DevenirClient();
  // A relay's signal on the owner: the local servers reloaded with notification, then the
  // consoles on the diffusion socket told. Nothing once the application terminates.
  void TraiterSignalementDemarrage();

  // From the client's subscriber: the owner's notices bound to this console, or unbound.
  void SurConnexionProprietaire(const IPtr<IInterlocuteur>& AProprietaire);
  void SurDeconnexionProprietaire(const IPtr<IInterlocuteur>& AProprietaire);
  // The client lost its owner or found none: it stops listening, and the owner role is queued;
  // the client is released when that role is tried. Once only.
  void FermerClient();
  // An owner's socket failed before any peer reached it (its name is held): the client role is
  // queued, the owner released when it is taken. Once only.
  void EchecProprietaire(const IPtr<IInterlocuteur>& AInterlocuteur);

  TypeRole GetRole() const { return FRole; }
  // A client whose owner's notices are bound.
  bool EstConnecteAuProprietaire() const { return FProprietaire != nullptr; }
  const String& GetNomTubeDeclaration() const { return FNomTubeDeclaration; }
  const String& GetNomTubeDiffusion() const { return FNomTubeDiffusion; }
  const IPtr<IGestionTraitementDiffere>& GetTraitementDiffere() const { return FTraitementDiffere; }

  // Whether the application terminates: signals and role changes then do nothing.
  static bool Terminaison();

 protected:
  // The registry's local servers read again, its subscribers told.
  virtual void RechargerServeursLocaux();

 private:
  void MettreEnFile(bool AProprietaire);
  void LibererProprietaire();
  void LibererClient();

  TGestionServeursAdministres* const FGestionServeurs;  // not counted
  const IPtr<IGestionTraitementDiffere> FTraitementDiffere;
  const IPtr<IAttente> FAttente;
  const IPtr<IRefJsonObject> FInfoProtection;
  const String FNomTubeDeclaration;
  const String FNomTubeDiffusion;
  const IPtr<TReferenceIndirecte<TGestionSignalementServeursAdministrables>> FLien;
  TypeRole FRole = TypeRole::Aucun;
  // A change of role is queued: the events that would queue one again are ignored.
  bool FChangementEnFile = false;
  IPtr<IInterlocuteur> FInterlocuteurDeclaration;
  IPtr<IInterlocuteur> FInterlocuteurDiffusion;
  IPtr<IAbonneInterlocuteur> FAbonneDeclaration;
  IPtr<IAbonneInterlocuteur> FAbonneDiffusion;
  IPtr<IInterlocuteur> FInterlocuteurClient;
  IPtr<IAbonneInterlocuteur> FAbonneClient;
  // Forwards the owner's notices to this receiver without counting it.
  IPtr<INotifieurSignalementServeurAdministrable> FNotifieurClient;
  // The owner's image whose notices are bound to the client, while connected.
  IPtr<IInterlocuteur> FProprietaire;
};

// Served on the declaration socket: a relay's call only queues the reload in the main-loop queue.
class TServiceSignalerServeurAdministrable final
    : public TImplemente<TServiceInvocable, IServiceSignalerServeurAdministrable> {
 public:
  KZ_CLASSE(TServiceSignalerServeurAdministrable, TServiceInvocable)
  TServiceSignalerServeurAdministrable(TListeProxiesServicesInvocables& AListe,
                                       IPtr<TLienSignalement> ALien,
                                       IPtr<IGestionTraitementDiffere> ATraitementDiffere);

  void SignalerDemarrageServeur() override;

 protected:
  void DeclarerProxy() override;

 private:
  const IPtr<TLienSignalement> FLien;
  const IPtr<IGestionTraitementDiffere> FTraitementDiffere;
};

// Opens the owner's sockets (AProprietaire) or makes a client; swallows what that raises.
class TTraitementDiffereGestionSignalementServeur final : public TTraitementDiffere {
 public:
  KZ_CLASSE(TTraitementDiffereGestionSignalementServeur, TTraitementDiffere)
  TTraitementDiffereGestionSignalementServeur(IPtr<TLienSignalement> ALien, bool AProprietaire);

  // Dropped once the application terminates or the receiver is gone.
  uint8_t Etat(bool AArretEnCours) override;
  void Executer() override;

 private:
  const IPtr<TLienSignalement> FLien;
  const bool FProprietaire;
};

// A relay's signal on the owner, run from the main-loop queue.
class TTraitementDiffereSignalementDemarrageServeur final : public TTraitementDiffere {
 public:
  KZ_CLASSE(TTraitementDiffereSignalementDemarrageServeur, TTraitementDiffere)
  explicit TTraitementDiffereSignalementDemarrageServeur(IPtr<TLienSignalement> ALien);

  uint8_t Etat(bool AArretEnCours) override;
  void Executer() override;

 private:
  const IPtr<TLienSignalement> FLien;
};

// Watches the client interlocutor: the owner's image coming binds its notices, going or any error
// of the link closes the client.
class TAbonneInterlocuteurRoleClient final : public TAbonneInterlocuteurMuet {
 public:
  KZ_CLASSE(TAbonneInterlocuteurRoleClient, TAbonneInterlocuteurMuet)
  explicit TAbonneInterlocuteurRoleClient(IPtr<TLienSignalement> ALien);

  void SurConnexion(const IPtr<IInterlocuteur>& AInterlocuteur) override;
  void SurDeconnexion(const IPtr<IInterlocuteur>& AInterlocuteur) override;
  void SurErreur(const IPtr<IInterlocuteur>& AInterlocuteur, const String& AMessage,
                 TypeGenresErreurInterlocuteur AGenres) override;

 private:
  const IPtr<TLienSignalement> FLien;
};
