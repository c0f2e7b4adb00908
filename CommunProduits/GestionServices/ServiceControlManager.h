#pragma once

#include <cstdint>
#include <vector>

#include "CommunProduits/Base/String.h"
#include "CommunProduits/Execution/Attente.h"
#include "CommunProduits/GestionServices/UniteSystemd.h"
#include "CommunProduits/Systeme/Versions.h"

// The maker's services as systemd units in /etc/systemd/system (under the root override): install,
// list, start, stop and remove them. The maker's services are those whose display name begins
// with "Vesk - ". States and start modes keep the Windows numbers.

inline constexpr char16_t kPrefixeServicesVesk[] = u"Vesk - ";

namespace EtatsServiceNT {
inline constexpr uint32_t Inconnu = 0;  // also: not installed, or deleted
inline constexpr uint32_t Arrete = 1;
inline constexpr uint32_t Demarrage = 2;
inline constexpr uint32_t Arret = 3;
inline constexpr uint32_t Demarre = 4;
}  // namespace EtatsServiceNT

struct TypeInfosServiceNT {
  String Ident;
  String Titre;
  String Description;
  TypeVersion Version;  // of the executable, when asked and readable
  String Executable;    // the command line as shown
  uint32_t Etat = 0;
  uint32_t ModeDemarrage = 5;  // 2 automatic, 3 manual, 4 disabled, 5 unknown
};

String EtatEnChaine(uint32_t AEtat);
String ModeDemarrageEnChaine(uint32_t AMode);

// Class operations only; any thread, but ChangerEtatServiceNT and DesinstallerServicesVesk wait
// through their wait service.
class TServiceControlManager {
 public:
  // Writes the unit, then daemon-reload and enable: true when all three succeeded. False without
  // root or systemctl, and for a name, title, description, executable, parameter or dependency
  // the unit refuses. The password is never written: the service runs as its account.
  static bool InstallerServiceNT(StringView AIdentifiant, StringView ATitre,
                                 StringView ADescription, StringView AExecutable,
                                 StringView AParametresLigneDeCommande, StringView ANomCompte,
                                 StringView AMotDePasse, const std::vector<String>& ADependances,
                                 bool AAjouterPrefixeVesk, bool ADebutDiffere,
                                 const TypeConfinementUnite& AConfinement = {});
  // Disables the unit, removes it and reloads; false when a step fails.
  static bool DesinstallerServiceNT(StringView AIdentService);
  // Removes every maker's service matching the criterion, one line of AMessage per service.
  static void DesinstallerServicesVesk(StringView ACritereTitre, const IPtr<IAttente>& AAttente,
                                       String& AMessage);
  static bool GetInfosServiceNT(StringView AIdentifiantServiceNT, TypeInfosServiceNT& AInfos,
                                bool AAvecVersion = true);
  // Sorted by display name; ACritereTitre (case-sensitive) in the display or service name,
  // AFichierExe (case ignored) the start of the executable's path.
  static std::vector<TypeInfosServiceNT> ListerServicesVesk(StringView ACritereTitre,
                                                           StringView AFichierExe,
                                                           bool AAvecVersionExe);
  static bool ServiceNTEstInstalle(StringView AIdentService);
  static uint32_t EtatDuServiceNT(StringView AIdentService);
  // AEtatDemande: 4 started, 1 stopped, 0 deleted. Raises "Erreur interne (%2:s, 0x%0:.8x) :
  // %1:s" naming the failed call; a state not reached gives false (and, for a start, the
  // service's own exit code in AExitCodeSpecifique).
  static bool ChangerEtatServiceNT(StringView AIdentService, uint32_t AEtatDemande,
                                   const IPtr<IAttente>& AAttente, uint32_t& AEtatObtenu,
                                   uint32_t& AExitCodeSpecifique);
  static bool ChangerDescriptionServiceNT(StringView AIdentService, StringView ADescription);
};
