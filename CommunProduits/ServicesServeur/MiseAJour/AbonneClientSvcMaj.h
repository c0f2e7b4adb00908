/*
 * Declares the callbacks through which the update client tells its subscribers that the program
 * must stop, or that an update is scheduled or cancelled.
 */
#pragma once

// The update client's subscribers: the stop for an update, and the notices of a scheduled update.

#include "CommunProduits/Application/InformationApplication.h"
#include "CommunProduits/Objets/Declarations/ProduitMorvane.h"
#include "CommunProduits/Serialisation/Descriptions/MacrosDeclaration.h"
#include "CommunProduits/ServicesServeur/MiseAJour/TypesSvcMaj.h"
#include "CommunProduits/Systeme/Versions.h"

// The callbacks return nothing, so a subscriber cannot refuse a stop here; ArretPourMaj calls
// SurArretPourMaj after asking the application to end.
KZ_INTERFACE_INVOCABLE(IAbonneClientSvcMaj, "{CC45B503-9B47-4A66-A91B-C60F3A3BB02F}", IInterface,
                       (SurArretPourMaj, void),
                       (SurMajProgrammee, void, (Valeur, TypeProduitMorvane, AProduit),
                        (Valeur, TypeGenreApplicationVesk, AGenreApp),
                        (Const, TypeVersion, AVersion), (Valeur, int32_t, ANbSecondesAvantMaj),
                        (Valeur, TypeNatureDelaiAvantMaj, ANatureDelai)),
                       (SurMajAnnulee, void));
