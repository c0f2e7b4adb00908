#pragma once

// The relay program's factory: the application object of the mode its command line chooses.

#include <functional>
#include <memory>

#include "CommunProduits/Application/ApplicationVesk.h"
#include "relay/application/ModesVevezo.h"

// Creates the application object of one of the modes built apart (hosted installation, update
// client, service installation and signalling); until one is given, choosing its mode raises.
using TypeCreationModeVevezo = std::function<std::unique_ptr<TApplicationVesk>(
    const IPtr<IInformationApplication>& AInformation, const TypeChoixModeVevezo& AChoix)>;
// Main thread, before CreerApplicationVevezo; null forgets the mode's creation.
void DefinirCreationModeVevezo(TypeModeVevezo AMode, TypeCreationModeVevezo ACreation);

// The relay's application information ("<program>.distrib" read, environment from
// "KZ_ENVIRONNEMENT"), then the mode's application object. Never raises: a failure to choose or
// create the mode gives the message application, which exits with 64.
std::unique_ptr<TApplicationVesk> CreerApplicationVevezo();
