#pragma once

// The relay program's factory: the application object of the mode its command line chooses.

#include <memory>

#include "CommunProduits/Application/ApplicationVesk.h"
#include "relay/application/ModesVevezo.h"

// The relay's application information ("<program>.distrib" read, environment from
// "KZ_ENVIRONNEMENT"), then the mode's application object. Never raises: a failure to choose or
// create the mode gives the message application, which exits with 64.
std::unique_ptr<TApplicationVesk> CreerApplicationVevezo();
