#pragma once

// What a console asks of the relay about its users: the password rules of administrative users,
// and the creation of the first super-administrator.

#include <cstdint>

#include "CommunProduits/Securite/Crypto/LoginOffusque.h"
#include "CommunProduits/Securite/Crypto/MotDePasseOffusque.h"
#include "CommunProduits/Securite/Droits/UtilitaireMotDePasse.h"
#include "CommunProduits/Serialisation/Descriptions/MacrosDeclaration.h"

KZ_INTERFACE_INVOCABLE(IServiceASGestionUtilisateurs, "{44FFB2C3-5A04-4964-AE38-CD34CAE9872D}",
                       IInterface,
                       (RecupererOptionsGenerationMotDePasse, void, (Out, int32_t, ATailleMin),
                        (Out, TypeOptionsGenerationMotDePasse, AOptions)),
                       (CreerPremierSuperAdministrateur, void, (Const, String, ANom),
                        (Const, String, APrenom), (Const, TypeLoginOffusque, ALogin),
                        (Const, TypeMotDePasseOffusque, AMotDePasse)));
