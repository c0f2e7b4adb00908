#pragma once

#include <span>

#include "CommunProduits/Application/Traduction/ModuleLangue.h"
#include "CommunProduits/Base/ChainesRessources.h"

// The three lookups through which the program's texts and forms reach the translations; the
// translation module sets them at start-up (ModuleTraduction.h).

// The resource module of the program module whose file is ANomFichier (compared exactly): loads the
// language module and attaches it to every module first. 0 when none matches or anything fails.
THandleModule ChercherModuleDeRessources(StringView ANomFichier);

// The text of a resource string of the program: the dictionary's, or the compiled French text
// without a dictionary.
String ChargerChaineRessourceTraduite(const TChaineRessource& AChaine);

// Reads a form's description, a named blob of the language module, into AComposant through the
// reader the GUI layer sets. The module handle given is not used: the program's resource module
// holds every form. False, the component untouched, without a reader or a blob of that name;
// errors of the reader go to the caller.
using TypeLecteurComposant = void (*)(std::span<const uint8_t> AOctets, void* AComposant);
void DefinirLecteurComposant(TypeLecteurComposant ALecteur);
bool LireComposantRessource(StringView ANom, THandleModule AModule, void* AComposant);
