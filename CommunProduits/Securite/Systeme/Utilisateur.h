#pragma once

#include <cstdint>

#include "CommunProduits/Base/String.h"

// The platform's name formats, accepted for the callers' sake: every format gives the login name.
using TypeFormatNomUtilisateur = int32_t;

// The effective user's login name; empty when unknown.
String NomUtilisateur(TypeFormatNomUtilisateur AFormat);

// The process's login session (audit session), 0 outside any (services, as the platform's session
// 0). A failure raises the "Erreur interne" exception naming "ProcessIdToSessionId".
uint32_t SessionWindowsCourante();

// The host name without domain and the domain name (empty when none), from the system only,
// never from the network. A failure raises "Impossible d'accéder aux paramètres réseau (0x%.8x) :
// %s".
void ParametresReseau(String& ANomHote, String& ANomDomaine);

// The host name, then "." and the domain when there is one.
String NomCompletMachine();

// The read-only domain controller warning: empty, there being no DPAPI master key to protect
// here (SansMasterkeyDPAPI).
String AvertissementControleurDomaineLectureSeule();
