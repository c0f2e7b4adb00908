#pragma once

// The relay's service host on systemd (Type=notify). The service manager starts the relay with the
// switch "svc"; the host then reports the service's states through sd_notify and turns the stop
// signals into the stop request of the service parameters. Outside a service the host exists but
// reports nothing.
//
// Reports: start pending "STATUS=START_PENDING"; running "READY=1" + "STATUS=RUNNING"; stop
// pending "STOPPING=1" + "STATUS=STOP_PENDING", then "EXTEND_TIMEOUT_USEC=" every 1000 ms from the
// status thread; stopped nothing (the process's exit tells it). Nothing is reported once stop
// pending or stopped was.
//
// Threads: the main thread (start, reports, signal reaction, finalisation); the status thread,
// which touches only its copy of the status and the notification socket.

#include <cstdint>
#include <memory>

#include "CommunProduits/Base/String.h"
#include "CommunProduits/GestionServices/ParametresServicesNT.h"
#include "CommunProduits/Objets/Modele/ClasseFinalisable.h"
#include "CommunProduits/Objets/TypeInfo/TypeInfo.h"

enum class TypeRaisonArretServiceNT : uint8_t {
  RA_NonSpecifiee,
  RA_MiseAJour,
  RA_TropInstancesLancees,
  RA_ServeurMemeContexteExecution,
};
KZ_DECRIRE_ENUMERATION(TypeRaisonArretServiceNT, RA_NonSpecifiee, RA_MiseAJour,
                       RA_TropInstancesLancees, RA_ServeurMemeContexteExecution)

// 0, 1000, 1001, 1002.
uint32_t CodeSortieSpecifiqueService(TypeRaisonArretServiceNT ARaison);

// The service controls that the stop signals stand for.
inline constexpr uint32_t kControleServiceArret = 1;
inline constexpr uint32_t kControleServiceInterrogation = 4;
inline constexpr uint32_t kControleServiceChangementParametres = 6;
inline constexpr uint32_t kReponseControleNonGere = 120;
// SIGTERM and SIGINT: stop; SIGHUP (a log rotation): a control the host does not handle.
uint32_t ControleServiceDepuisSignal(int ASignal);

// The switch "svc", any case, with "-" or "/".
bool CommutateurServicePresent();

// The one host of the process, reached through class operations.
class TSingletonServiceNTVesk final : public TClasseNonInstanciable {
 public:
  // Runs the fault injection "before", creates the host, connects it when the switch "svc" is
  // there (raises "Erreur d'initialisation du service." when the service manager cannot be told),
  // registers the early finalisation, then runs the fault injection "after".
  static void Demarrer(const IPtr<IParametresServicesNT>& AParametres,
                       uint32_t AEstimationTempsArretMs);
  // The host's flag once it exists, else the switch "svc".
  static bool EstLance();
  static void SetStatutDemarre();
  static void SetStatutArretEnCours(uint32_t AAttenteMs);
  // Kept for the next report of stop pending or stopped, also before the host exists.
  static void SignalerRaisonArret(TypeRaisonArretServiceNT ARaison);
  static void ResetParametresServiceNT();
  // The control handler: 0, or 120 for a control it does not handle (also without host).
  static uint32_t TraiterControle(uint32_t AControle);
  // Early finalisation: sleeps "TempsRalentissementArretServiceWindows" seconds when set, reports
  // stopped (the stop reason's code becomes the process's exit code when it runs as a service),
  // frees the host.
  static void Finaliser();
};
