#pragma once

// What the replica's benchmarks share: the relay's manager on the relay's instantiator, reloading
// from the stand-in main server's services in this process, reached through the relay's link
// (role 4) as after a login; and the process's peak resident size.

#include <sys/resource.h>

#include <cstdint>
#include <optional>

#include "CommunProduits/Communication/Interlocuteurs/ConnexionInterlocuteurs.h"
#include "CommunProduits/Communication/Interlocuteurs/GestionnaireInterlocuteurs.h"
#include "CommunProduits/Communication/Interlocuteurs/Interlocuteur.h"
#include "CommunProduits/Objets/Modele/SingletonDictionnaireExtensions.h"
#include "CommunProduits/Serialisation/ModuleSerialisation.h"
#include "relay/base/ModuleNetBase.h"
#include "relay/utilisateurs/GestionBaseUtilisateurs.h"
#include "relay/utilisateurs/InstanciateursBaseUTI.h"
#include "tests/relay/base/NetBaseEssai.h"
#include "tools/serveur-principal/ServicesServeurPrincipal.h"

namespace BancReplique {

inline void Initialiser() {
  static const bool initialise = [] {
    ModuleSerialisation.Initialiser();
    ModuleNetBase.Initialiser();
    EnregistrerInterfacesServeurPrincipal();
    return true;
  }();
  (void)initialise;
}

inline double RssMaxMo() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return double(usage.ru_maxrss) / 1024;
}

inline IPtr<IInterlocuteur> Interlocuteur(int32_t ARoles) {
  return CreerReference<IInterlocuteur, TInterlocuteur>(TypeOptionsInterlocuteur{.Roles = ARoles});
}

// The main server (role 8) and the replica's endpoint (role 0x2000) linked to the relay's link,
// the main server's services over a base of ANombre users, and the manager, its pair not yet built.
class TLienEnProcessus {
 public:
  explicit TLienEnProcessus(uint32_t ANombre) : Serveur(ANombre) {
    Initialiser();
    TSingletonDictionnaireExtensions::AjouterExtension(IGestionnaireInterlocuteurs::IID,
                                                       Interlocuteurs);
    Interlocuteurs->Publier(Lien);
    ConnecterInterlocuteurs(Principal, Lien);
    ConnecterInterlocuteurs(Cible, Lien);
    Services.emplace(Principal->GetListeProxies(), Serveur, Journal);
  }
  ~TLienEnProcessus() {
    Gestion->LibererBase();
    Services.reset();
    Interlocuteurs->Vider();
    TSingletonDictionnaireExtensions::SupprimerExtension(IGestionnaireInterlocuteurs::IID);
    Principal->Fermer();
    Cible->Fermer();
  }
  TLienEnProcessus(const TLienEnProcessus&) = delete;
  TLienEnProcessus& operator=(const TLienEnProcessus&) = delete;

  IPtr<IGestionnaireInterlocuteurs> Interlocuteurs =
      CreerReference<IGestionnaireInterlocuteurs, TGestionnaireInterlocuteurs>();
  const IPtr<IInterlocuteur> Lien = Interlocuteur(4);
  const IPtr<IInterlocuteur> Principal = Interlocuteur(8);
  const IPtr<IInterlocuteur> Cible = Interlocuteur(0x2000);
  TBaseServeurPrincipal Serveur;
  TJournalServeurPrincipal Journal;
  std::optional<TServicesServeurPrincipal> Services;
  const IPtr<IInstanciateurBase> Instanciateur =
      CreerReference<IInstanciateurBase, TInstanciateurBaseUTIVevezo>(
          TInstanciateurBaseAvecSession::CreerExtensions(InformationApplicationEssai(), nullptr,
                                                         nullptr, nullptr, nullptr,
                                                         CreerReference<TEchangeurSecretEssai>()),
          TypeProduitMorvane::PKW_QOV, uint8_t{2});
  const IPtr<TGestionBaseUtilisateurs> Gestion = CreerReference<TGestionBaseUtilisateurs>(
      InformationApplicationEssai(), Instanciateur, nullptr);
};

}  // namespace BancReplique
