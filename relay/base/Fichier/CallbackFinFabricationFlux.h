#pragma once

#include "CommunProduits/Communication/Interlocuteurs/InterfacesInterlocuteur.h"
#include "CommunProduits/Serialisation/Descriptions/MacrosDeclaration.h"

// Told by a server when it has finished building a database image for a replica. Method 3
// travels back to the replica as a callback.
KZ_INTERFACE_INVOCABLE(ICallbackFinFabricationFlux, "{39E23D1A-CB80-4114-A944-4D86A67AE2D3}",
                       IInterface, (SurFinTraitementServeur, void));

// Every ICallbackFinFabricationFlux parameter of a remotely callable method travels as a callback.
template <>
IPtr<ISerialisateurParametre> ChoisirSerialisateur<IPtr<ICallbackFinFabricationFlux>>(
    IFournisseurSerialisateurs* AFournisseur);

// The replica's endpoint of the database forgets the client/server notifications it queued while
// the image was built: the image already holds them.
class TCallbackFinFabricationFluxNetBase
    : public TImplemente<TObjetInterfacable, ICallbackFinFabricationFlux> {
 public:
  KZ_CLASSE(TCallbackFinFabricationFluxNetBase, TObjetInterfacable)

  explicit TCallbackFinFabricationFluxNetBase(IPtr<IInterlocuteur> AInterlocuteur)
      : TImplemente(true), FInterlocuteur(std::move(AInterlocuteur)) {}

  void SurFinTraitementServeur() override {
    if (FInterlocuteur) FInterlocuteur->ViderNotificationsEnAttente();
  }

 private:
  const IPtr<IInterlocuteur> FInterlocuteur;
};
