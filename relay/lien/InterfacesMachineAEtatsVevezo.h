#pragma once

// The relay state machine as the rest of the relay sees it: its states, and the operations by
// which the login answer, the remote administration and the secondary-server service drive it.

#include <cstdint>

#include "CommunProduits/Objets/TypeInfo/TypeInfo.h"
#include "relay/lien/MachineAEtatsBase.h"

// Held in one byte; the names are those of the state trace.
enum TypeEtatMachineVevezo : uint8_t {
  DeconnecteDuServeur,
  ServeurSelectionne,
  EnCoursDeConnexion,
  // A refused server's connection, until its end; states below it count as not yet connected.
  ConnecteAuServeur,
  InterlocuteurPret,
  ConnexionPrete,
  EnCoursDeSaisieDuLogin,
  LoginSaisi,
  EnCoursDeLogin,
  Logue,
  ActiverVevezo,
  EnEdition
};
KZ_DECRIRE_ENUMERATION(TypeEtatMachineVevezo, DeconnecteDuServeur, ServeurSelectionne,
                       EnCoursDeConnexion, ConnecteAuServeur, InterlocuteurPret, ConnexionPrete,
                       EnCoursDeSaisieDuLogin, LoginSaisi, EnCoursDeLogin, Logue, ActiverVevezo,
                       EnEdition)

class IMachineAEtatsVevezo : public IMachineAEtatsBase {
 public:
  static constexpr TGUID IID{"{86A45887-A2C6-4BC6-966C-ABA4E040828A}"};
  using Parent = IMachineAEtatsBase;

  // One step: true when it changed nothing.
  virtual bool ExecuterEtape() = 0;
  virtual bool GetVersionComplete() = 0;
  // Traces the change and stores the state; any state may follow any state.
  virtual void ChangerEtat(TypeEtatMachineVevezo AEtat) = 0;
  virtual TypeEtatMachineVevezo GetEtat() = 0;
  // Drops the connection to the main server.
  virtual void CouperConnexion() = 0;
};
