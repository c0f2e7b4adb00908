#pragma once

#include <cstdint>
#include <functional>

#include "CommunProduits/Base/String.h"
#include "CommunProduits/Execution/Attente.h"
#include "CommunProduits/GestionServices/ServiceControlManager.h"
#include "CommunProduits/Http/AdminConfigHttp.h"
#include "CommunProduits/Http/ParamConfigAdminWindows.h"
#include "CommunProduits/Internet/SessionsClientsHttp.h"

// The administrator's work of the administration tool that needs no window: rights on a settings
// folder, the copy of the HTTP configuration to the system, one service action, and the messages
// they give. The tool's frame and its window-less helper (run as root through pkexec) both call it.
// Main thread.

// Where the messages go.
class ISortieConfigAdmin {
 public:
  virtual ~ISortieConfigAdmin() = default;
  // Shown at once (ErreurSimple's kind).
  virtual void Afficher(StringView ATexte) = 0;
  // Shown once the tool's window is up, with its kind.
  virtual void Differer(StringView ATexte, uint8_t AGenre) = 0;
  // After each change of a service's state, whatever its outcome.
  virtual void ApresChangementService() {}
};

// Whether this process may do the work: root, unless a test replaced the check (null: root again).
using TypeTestAdministrateurConfigAdmin = bool (*)();
bool EstAdministrateurConfigAdmin();
void DefinirTestAdministrateurConfigAdmin(TypeTestAdministrateurConfigAdmin ATest);

// Called before each piece of root work with its name; a test installs one to prove that a
// process does none (null: nothing).
using TypeGardeTravailAdministrateur = std::function<void(StringView AOperation)>;
void DefinirGardeTravailAdministrateur(TypeGardeTravailAdministrateur AGarde);

// The folder, links followed, when it lies in the maker's data folders (the machine's "Morvane"
// data folder, the relay's state folder); missing trailing parts are allowed but never "..".
// False otherwise.
bool ResoudreDossierEditeur(StringView ADossier, String& AResolu);

// Whether the record asks root work: a folder, the system proxy or a service action.
bool DemandeTravailAdministrateur(const TypeParamConfigAdminWindows& AParametres);

// The message of a failed change of a service's state (the first that applies).
String MessageEchecChangementService(StringView ATitre, uint32_t AEtatDemande, uint32_t AEtatObtenu,
                                     uint32_t ACodeSortie);

class TConfigAdminSysteme {
 public:
  TConfigAdminSysteme(ISortieConfigAdmin& ASortie, IPtr<IAttente> AAttente);

  // Creates the folder when missing and opens it to the administrators' group; success is
  // deferred ("... modifiés avec succès", kind 3). Raises "Paramètre incorrect" for a folder
  // outside the maker's, or the failure's message.
  void ModifierDroitsDossier(StringView ADossier);
  // Copies the program's HTTP-client settings to the system's.
  void CopierConfigHttpSysteme(const IPtr<IConfigClientsHttp>& AConfiguration);
  // URL reservations need the Windows HTTP Server API: always raises its not-available text.
  [[noreturn]] void ReserverUrl(StringView AUrl);

  // Changes the state (4 started, 1 stopped, 0 deleted); on failure shows its one message.
  bool ChangerEtatService(const TypeInfosServiceNT& AService, uint32_t AEtatDemande);
  bool ChangerEtatServiceParNom(StringView ANom, uint32_t AEtatDemande);
  // One action of the record; only the maker's units are touched ("Paramètre incorrect" raised
  // for another).
  bool ExecuterActionServiceWindows(const TypeParamGestionServiceWindows& AService,
                                    bool AModeSilencieux, bool ASansMessageReussite);

  // The record's folder, system proxy, URL and service action, in this order; the first
  // exception stops them and is deferred (kind 0). True when every step asked succeeded.
  bool ExecuterTravaux(const TypeParamConfigAdminWindows& AParametres,
                       const IPtr<IConfigClientsHttp>& AConfiguration);

 private:
  void VerifierServiceEditeur(StringView AIdentifiant);

  ISortieConfigAdmin& FSortie;
  IPtr<IAttente> FAttente;
};

// The reservations tab's pure parts. A reservation whose path starts with the filter (letter case
// counts) is painted green; none with an empty filter.
bool ReservationDansFiltre(const TypeReservationUrl& AReservation, StringView AFiltre);
// The SDDL as the rights editor shows it: full access ("GA") as both rights ("GXGW").
String SddlVersEditeur(StringView ASddl);
// Back from the editor: both rights as full access, then the first "D:AR" as "D:".
String SddlDepuisEditeur(StringView ASddl);
