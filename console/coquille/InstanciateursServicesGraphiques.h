#pragma once

#include <functional>

#include "CommunProduits/Affichage/Controles/InstanciateursServicesComposants.h"
#include "CommunProduits/Affichage/Listes/InstanciateursServicesListe.h"

// The two factories the GUI start step puts in the process-wide holders, and takes out at its
// stop. They come from above the shell, so the program's entry says how to make them before it
// makes the application; without it the holders stay empty. Main thread.

struct TypeInstanciateursServicesGraphiques {
  IPtr<IInstanciateursServicesComposants> Composants;
  IPtr<IInstanciateursServicesListe> Liste;
};
using TypeFabriqueInstanciateursServices = std::function<TypeInstanciateursServicesGraphiques()>;

void DefinirFabriqueInstanciateursServices(TypeFabriqueInstanciateursServices AFabrique);

// The holders filled from the factory, if any; emptied.
void RemplirInstanciateursServices();
void ViderInstanciateursServices();
