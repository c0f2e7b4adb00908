/*
 * Declares the remote interface by which a program sets its update options and hour, then looks
 * for, downloads and installs a version. The process identifier goes with each call that concerns
 * one client; the checks of the service's own surroundings and the journal do without it.
 */
#pragma once

// What the local update service publishes to every program it updates. AIdProcessus is the
// caller's process identifier; versions travel in their byte form.

#include "CommunProduits/Serialisation/Descriptions/MacrosDeclaration.h"
#include "CommunProduits/ServicesServeur/MiseAJour/TypesSvcMaj.h"

// ChercherDerniereVersionEx takes the same arguments as ChercherDerniereVersion and also hands the
// version back through AVersion, but returns nothing; a caller that needs the int32_t must use the
// first.
KZ_INTERFACE_INVOCABLE(
    IServiceSvcMaj, "{44F0177D-9EA7-4DDC-902B-84F9A4D52C33}", IInterface,
    (ChangerOptionsMaj, void, (Valeur, uint32_t, AIdProcessus),
     (Valeur, TypeOptionsSvcMaj, AOptionsMaj), (Valeur, int32_t, AHeureMaj)),
    (ChercherDerniereVersion, int32_t, (Valeur, uint32_t, AIdProcessus),
     (Valeur, bool, AForcerInterrogation), (Out, TypeVersionV1, AVersion)),
    (VersionDisponible, bool, (Valeur, uint32_t, AIdProcessus),
     (Const, TypeVersionV1, AVersion)),
    (TelechargerVersion, void, (Valeur, uint32_t, AIdProcessus),
     (Const, TypeVersionV1, AVersion)),
    (NombreAutresClientsDeMemeExecutable, int32_t, (Valeur, uint32_t, AIdProcessus)),
    (InstallerVersion, void, (Valeur, uint32_t, AIdProcessus), (Const, TypeVersionV1, AVersion)),
    (ValiderParametresWinhttp, void), (ServiceTelechargementAccessible, bool),
    (DroitDEcrireDans, bool, (Const, String, ACheminUnc)),
    (GetJournal, String, (Const, String, ACategories), (Valeur, int32_t, AIndiceJournal)),
    (InstallerVersionAEchoue, bool, (Valeur, uint32_t, AIdProcessus),
     (Const, TypeVersionV1, AVersion), (Valeur, int32_t, AIntervalle)),
    (ChercherDerniereVersionEx, void, (Valeur, uint32_t, AIdProcessus),
     (Valeur, bool, AForcerInterrogation), (Out, TypeVersionV1, AVersion)));
