#pragma once

// How the running program names itself to the local update service.

#include "CommunProduits/Application/InformationApplication.h"
#include "CommunProduits/ServicesServeur/MiseAJour/TypesSvcMaj.h"

// The service's own product codes ("VRT", "ZTX"... not CodeProduit's code words).
String CodeProduitSvcMaj(TypeProduitMorvane AProduit);
// The service's component names ("vevezo", "adminrelais"...).
String NomComposantSvcMaj(TypeGenreApplicationVesk AGenre);
// win32: empty; win64, the running platform: "_linux64" on this build; osx64: "_osx64".
String SuffixePlateformeSvcMaj(TypePlateforme APlateforme);

// Everything but the options and the hour, which stay empty and 0. The executable and command
// line are those of the first start for a local copy of a remote executable; ANomServiceNT is
// given only when the program runs as a service.
TypeInfoMajSvcMaj DecrireProgrammeSvcMaj(IInformationApplication& AInformation,
                                         StringView ANomServiceNT);
