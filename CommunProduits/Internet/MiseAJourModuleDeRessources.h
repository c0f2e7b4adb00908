#pragma once

#include "CommunProduits/Base/ModulesProgramme.h"
#include "CommunProduits/Base/String.h"

// The refresh of a language module over HTTP or HTTPS. ACheminMiseAJour followed by the module's
// file name is the module's URL; that URL followed by ".md5" gives its MD5 digest in hexadecimal.
// True when the local file has that digest (letter case ignored), or when the module was fetched
// and has replaced the file. The fetched body replaces the file only when it is a module, and
// atomically: a reader, or the next start, finds the old module or the new one. False when the
// server does not answer "200" or sends no module, the file then being untouched. HTTP and file
// failures raise. A user and password in the URL go only into the Authorization header.
bool MettreAJourModuleDeRessources(const String& ANomFichier, const String& ACheminMiseAJour);

// Makes the refresh above the language switching's; listed after the translation in a program's
// modules.
extern const TModule ModuleMiseAJourModuleDeRessources;
