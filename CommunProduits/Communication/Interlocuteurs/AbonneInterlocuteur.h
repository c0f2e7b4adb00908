#pragma once

// The subscriber of an interlocutor: told of the interlocutors that become reachable or not, of
// its images, traces and errors, and asked about application constraints and notifications.

#include <cstdint>

#include "CommunProduits/Communication/Interlocuteurs/ExceptionParametre.h"
#include "CommunProduits/Communication/Interlocuteurs/InterfacesInterlocuteur.h"
#include "CommunProduits/Objets/TypeInfo/Ensembles.h"
#include "CommunProduits/Objets/TypeInfo/TypeInfo.h"
#include "CommunProduits/Serialisation/Descriptions/MacrosDeclaration.h"

// What qualifies an error that SurErreur reports.
enum class TypeGenreErreurInterlocuteur : uint8_t {
  gei_ReconnexionInutile,
  gei_ConnecteAServeurVeskProtocoleObsolete,
  gei_ConnecteAServeurVeskProcoleNonEncoreSupporte
};
KZ_DECRIRE_ENUMERATION(TypeGenreErreurInterlocuteur, gei_ReconnexionInutile,
                       gei_ConnecteAServeurVeskProtocoleObsolete,
                       gei_ConnecteAServeurVeskProcoleNonEncoreSupporte)
using TypeGenresErreurInterlocuteur = TEnsembleDe<TypeGenreErreurInterlocuteur>;

// AException comes in empty; a subscriber that refuses the image sets it. AAutoriserEnvoi comes
// in true; a subscriber may set it to false.
KZ_INTERFACE_INVOCABLE(
    IAbonneInterlocuteur, "{9E81C8CE-FD73-4EB6-B124-7D4A04DD4EAD}", IInterface,
    (SurConnexion, void, (Const, IPtr<IInterlocuteur>, AInterlocuteur)),
    (SurDeconnexion, void, (Const, IPtr<IInterlocuteur>, AInterlocuteur)),
    (SurVerificationContraintesApplicatives, void, (Const, TGUID, AIdInterlocuteurImage),
     (Var, TExceptionParametre*, AException)),
    (SurAjoutIdentifiantImage, void, (Const, TGUID, AIdentifiant)),
    (SurSuppressionIdentifiantImage, void, (Const, TGUID, AIdentifiant)),
    (SurTrace, void, (Const, String, AMessage)),
    (SurErreur, void, (Const, IPtr<IInterlocuteur>, AInterlocuteur), (Const, String, AMessage),
     (Valeur, TypeGenresErreurInterlocuteur, AGenresErreurInterlocuteur)),
    (SurEnvoiNotification, void, (Const, IPtr<IInterlocuteur>, AInterlocuteur),
     (Const, TGUID, AIdCible), (Valeur, int32_t, AAutorisations), (Var, bool, AAutoriserEnvoi)),
    (SurActivationConnecteur, void), (SurDesactivationConnecteur, void));
