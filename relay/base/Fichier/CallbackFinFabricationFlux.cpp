/*
 * Chooses the serialiser of a callback parameter: a supplier's proposal comes first, and a null
 * supplier or a null proposal leads to the standard callback serialiser.
 */
#include "relay/base/Fichier/CallbackFinFabricationFlux.h"

#include "CommunProduits/Communication/Rappels/SerialisateurParametreCallback.h"

template <>
IPtr<ISerialisateurParametre> ChoisirSerialisateur<IPtr<ICallbackFinFabricationFlux>>(
    IFournisseurSerialisateurs* AFournisseur) {
  if (AFournisseur)
    if (IPtr<ISerialisateurParametre> propose =
            AFournisseur->SerialisateurPour(TypeParametreDe<IPtr<ICallbackFinFabricationFlux>>()))
      return propose;
  return CreerSerialisateurParametreCallback<ICallbackFinFabricationFlux>(nullptr, 0);
}
