#pragma once

#include <cstdint>

#include "CommunProduits/Serialisation/Flux.h"
#include "relay/utilisateurs/InstanciateursBaseUTI.h"
#include "tests/Support/EchangeurSecretEssai.h"

// The stand-in main server's user database, built with the relay's own engine (product PKW_QOV)
// under the stand-in secret exchanger, whose fixed key the tests' exchanger shares. Application
// thread.
class TBaseServeurPrincipal {
 public:
  // A new database holding the relay's data server "MonoServeur" (unless AAvecMonoServeur is
  // false), the administrators' group "Administrateurs" and AUtilisateurs users "utilisateur<n>"
  // (logins "login<n>").
  explicit TBaseServeurPrincipal(uint32_t AUtilisateurs, bool AAvecMonoServeur = true);
  ~TBaseServeurPrincipal();
  TBaseServeurPrincipal(const TBaseServeurPrincipal&) = delete;
  TBaseServeurPrincipal& operator=(const TBaseServeurPrincipal&) = delete;

  TBaseXiUTI& Xi() { return static_cast<TBaseXiUTI&>(*FXi); }
  TNetBaseUTI& Net() { return static_cast<TNetBaseUTI&>(*FNet); }
  const IPtr<TEchangeurSecretEssai>& Echangeur() const { return FEchangeur; }

  uint32_t AjouterServeurDonnees(StringView ANomSysteme);
  // The number of the new user, whose address is "1 rue <name>" and e-mail "<login>@exemple.fr".
  uint32_t AjouterUtilisateur(StringView ANom, StringView ALogin);
  // A super administrator who logs in to the relay's consoles with ALogin and AMotDePasse.
  uint32_t AjouterSuperAdministrateur(StringView ALogin, StringView AMotDePasse);
  // The image a replica reads: the database stream, then the server states.
  TBytes Image();

 private:
  IPtr<TEchangeurSecretEssai> FEchangeur = CreerReference<TEchangeurSecretEssai>();
  IPtr<TInstanciateurBaseUTI> FInstanciateur;
  TPossede<TBaseXi> FXi;
  TPossede<TNetBase> FNet;
};
