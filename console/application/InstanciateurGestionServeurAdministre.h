#pragma once

#include "console/application/FabriqueConnecteursServicesCommunication.h"
#include "console/application/GestionServeurAdministreSignale.h"

// What makes the console's managed-server entities: the console of each product supplies its own,
// so that the registry creates relays of that product. Main thread.
class IInstanciateurGestionServeurAdministre : public IInterface {
 public:
  static constexpr TGUID IID{"{97D1E095-4633-4C89-A165-C0C1B1ED540E}"};
  using Parent = IInterface;

  // A new entity reached through the connectors of AFabrique; AGUID names its relay's execution
  // context (empty at a distance).
  virtual IPtr<TGestionServeurAdministreSignale> Instancier(
      IPtr<IFabriqueConnecteursServicesCommunication> AFabrique, const String& AGUID) = 0;
};
