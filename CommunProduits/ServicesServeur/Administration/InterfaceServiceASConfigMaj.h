#pragma once

// What a console calls to read and change how a relay updates itself, and to have the relay search,
// download and install versions through its machine's update service.

#include "CommunProduits/Serialisation/Descriptions/MacrosDeclaration.h"
#include "CommunProduits/ServicesServeur/MiseAJour/ClientSvcMaj.h"

KZ_INTERFACE_INVOCABLE(
    IServiceASConfigMaj, "{142AC0E3-9632-46A9-A82F-A212121C106A}", IInterface,
    (GetInformations, void, (Out, TypeParamClientSvcMaj, AParam), (Out, bool, AConnecte),
     (Out, TypeVersion, AMeilleureVersion)),
    (SetParam, void, (Const, TypeParamClientSvcMaj, AParam)),
    (SetMeilleureVersion, void, (Const, TypeVersion, AVersion)),
    (ChercherDerniereVersionEx, void, (Valeur, bool, AForcerInterrogation),
     (Out, TypeVersion, AVersion)),
    (VersionDisponible, bool, (Const, TypeVersion, AVersion)),
    (TelechargerVersion, void, (Const, TypeVersion, AVersion)),
    (NombreAutresClientsDeMemeExecutable, int32_t),
    (InstallerVersion, void, (Const, TypeVersion, AVersion)),
    (ServiceTelechargementAccessible, bool), (DroitDEcrireDans, bool, (Const, String, ACheminUnc)),
    // The categories as one text, as the console's update page and the update service pass them.
    (GetJournal, String, (Const, String, ACategories), (Valeur, int32_t, AIndiceJournal)),
    (ArretPossiblePourDemandeMaj, bool, (Out, String, ARaisonRefus)), (Demarrer, void),
    (AttendreConnexionServiceMaj, void),
    (MajProgrammee, bool, (Out, TypeProduitMorvane, AProduit),
     (Out, TypeGenreApplicationVesk, AGenreApp), (Out, TypeVersion, AVersion),
     (Out, int32_t, ANbSecondesAvantMaj), (Out, TypeNatureDelaiAvantMaj, ANatureDelai)));
