/*
 * Copies a relay's remote-administration settings into the console, going through local variables
 * so that a call that raises leaves the three fields together as the previous reading had them.
 */
#include "console/application/GestionASAdministrationADistance.h"

void TGestionASAdministrationADistance::Actualiser() {
  IPtr<IInterface> service;
  if (!FEntite.TryGetService(IServiceASAdministrationDistance::IID, service)) return;
  TypeParametresAdministrationDistance parametres;
  TypeBlocsIp blocs;
  String message;
  As<IServiceASAdministrationDistance>(service)->GetParametresAdministration(parametres, blocs,
                                                                             message);
  FParametresAdministration = parametres;
  FBlocsIpAutorises = std::move(blocs);
  FMessage = std::move(message);
}
