#pragma once

#include <vector>

#include "CommunProduits/Securite/Droits/DroitAdministrationServeur.h"
#include "CommunProduits/Securite/Droits/QuiAdminServeur.h"
#include "CommunProduits/ServicesServeur/SessionUtilisateur.h"

// A console's session without any right.
inline IPtr<ISessionUtilisateur> CreerSessionConsole() {
  return CreerReference<ISessionUtilisateur, TSessionUtilisateur>(
      gsClientExecutable, NouveauGuid(), TGUID(), std::vector<IPtr<IInterface>>{}, TGUID(),
      CreerPossede<TQuiAdminServeur>(5u), TypeDescripteurSession{},
      std::vector<IPtr<IRemplisseurSessionUtilisateur>>{}, 0, uint8_t{0});
}

// A console's session whose server-administration right grants the bits of AMasqueDroits.
inline IPtr<ISessionUtilisateur> CreerSessionDroitsAdministration(uint32_t AMasqueDroits) {
  IPtr<ISessionUtilisateur> session = CreerSessionConsole();
  session->AjouterExtension(
      IDroitAdministrationServeur::IID,
      CreerReference<IDroitAdministrationServeur, TDroitAdministrationServeur>(AMasqueDroits));
  return session;
}
