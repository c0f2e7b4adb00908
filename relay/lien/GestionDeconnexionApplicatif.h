#pragma once

// The three ways the main server announces an application reason for a disconnection (the notices
// of INotifCSDeconnexion, the callback ICallbackRaisonDeconnexion) turned into one reaction of the
// state machine that owns the handler. Application thread.

#include <functional>

#include "CommunProduits/Communication/Rappels/InterfacesCallbackStatut.h"
#include "relay/connexions/ConnecteurServeurPrincipal.h"
#include "relay/lien/MachineAEtatsBase.h"
#include "relay/utilisateurs/InterfacesServeurPrincipal.h"

// Mode, delay in milliseconds, two texts.
using TypeReactionDeconnexionApplicatif =
    std::function<void(TypeModeDeconnexionApplicatif, int64_t, StringView, StringView)>;

class TGestionDeconnexionApplicatif final
    : public TImplemente<TObjetInterfacable, IGestionDeconnexionApplicatif, INotifCSDeconnexion> {
 public:
  KZ_CLASSE(TGestionDeconnexionApplicatif, TObjetInterfacable)

  // AReaction may be empty.
  TGestionDeconnexionApplicatif(IPtr<IGestionClient> AModuleClient,
                                TypeReactionDeconnexionApplicatif AReaction)
      : TImplemente(true),
        FReaction(std::move(AReaction)),
        FModuleClient(std::move(AModuleClient)) {}

  void Deconnecter(TypeModeDeconnexionApplicatif AMode, int64_t ADelaiMs, bool ACouper,
                   StringView ATexte1, StringView ATexte2) override;
  // The connection stays open.
  void SurDeconnexionImminente(uint8_t aMode) override;
  // The connection is dropped before the reaction runs.
  void SurNotificationBlacklistage(uint8_t aMode, int64_t ADelaiAvantReconnexionMs) override;

 private:
  const TypeReactionDeconnexionApplicatif FReaction;
  const IPtr<IGestionClient> FModuleClient;
};

// A machine's handler over AModuleClient: its handler side into AGestion, its notice side (which the
// machine subscribes to its server's notices) returned.
inline IPtr<INotifCSDeconnexion> CreerGestionDeconnexionApplicatif(
    IPtr<IGestionClient> AModuleClient, TypeReactionDeconnexionApplicatif AReaction,
    IPtr<IGestionDeconnexionApplicatif>& AGestion) {
  const auto gestion =
      CreerReference<TGestionDeconnexionApplicatif>(std::move(AModuleClient), std::move(AReaction));
  AGestion = IPtr<IGestionDeconnexionApplicatif>(gestion.get());
  return IPtr<INotifCSDeconnexion>(gestion.get());
}

// Handed to the main server after each login; the reaction runs without dropping the connection.
// Once the server lets go of it, it does nothing.
class TCallbackRaisonDeconnexion final
    : public TImplemente<TObjetInterfacable, ICallbackServiceAsynchrone,
                         ICallbackRaisonDeconnexion> {
 public:
  KZ_CLASSE(TCallbackRaisonDeconnexion, TObjetInterfacable)
  explicit TCallbackRaisonDeconnexion(IPtr<IMachineAEtatsBase> AMachine)
      : TImplemente(true), FMachine(std::move(AMachine)) {}

  void SurDeconnexionParLeServeur(uint8_t AMode) override;
  // The called side let go of it.
  void SurErreurServiceAsynchrone(bool, const String&) override { Detacher(); }
  void Detacher() { FMachine = nullptr; }

 private:
  IPtr<IMachineAEtatsBase> FMachine;
};
