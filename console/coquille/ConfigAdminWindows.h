#pragma once

#include <functional>

#include "CommunProduits/GestionServices/ParametresServicesNT.h"
#include "CommunProduits/Http/ParamConfigAdminWindows.h"
#include "CommunProduits/Internet/SessionsClientsHttp.h"

class TControl;

// The entry of the administration tool, which does as the record asks with root's rights.
// AProprietaire (may be null) owns its form; AConfiguration (may be empty) is the HTTP
// configuration a copy to the system reads.
//
// It hands the record to the entry below: a test's, else the tool's once the console installed it,
// else nothing (the caller then sees the situation unchanged, as after a refused elevation).
void OuvrirConfigAdminWindows(TControl* AProprietaire,
                              const TypeParamConfigAdminWindows& AParametres,
                              const IPtr<IConfigClientsHttp>& AConfiguration);

using TEntreeConfigAdminWindows =
    std::function<void(TControl* AProprietaire, const TypeParamConfigAdminWindows& AParametres,
                       const IPtr<IConfigClientsHttp>& AConfiguration)>;
// Replaces the entry (empty: the tool's again). Main thread.
void DefinirEntreeConfigAdminWindows(TEntreeConfigAdminWindows AEntree);
// The tool's own entry, which the console installs at its start.
void DefinirEntreeOutilConfigAdminWindows(TEntreeConfigAdminWindows AEntree);

// One service action through the tool, titled "Gestion des services Windows", owned by the main
// form. Raises "Chemin de l'exécutable du service Windows non renseigné" for a creation without
// an executable.
void ExecuterActionServiceWindows(TypeGenreActionServiceWindows AAction,
                                  IParametresServicesNT& AService, StringView ANomApplication,
                                  bool AModeSilencieux, bool ASansMessageReussite);
// The same for the service of that name alone.
void DemarrerServiceWindows(StringView ANomService, bool AModeSilencieux,
                            bool ASansMessageReussite);
void ArreterServiceWindows(StringView ANomService, bool AModeSilencieux, bool ASansMessageReussite);
void SupprimerServiceWindows(StringView ANomService, bool AModeSilencieux,
                             bool ASansMessageReussite);
