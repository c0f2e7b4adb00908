#pragma once

// What a console calls to see and set how the relay reaches the product's main server, and to
// make it connect or disconnect.

#include <cstdint>

#include "CommunProduits/Securite/Crypto/LoginOffusque.h"
#include "CommunProduits/Securite/Crypto/MotDePasseOffusque.h"
#include "CommunProduits/Serialisation/Descriptions/MacrosDeclaration.h"

struct TypeParametresConnexion {
  String AdresseIp;
  uint16_t PortTcp = 0;
};
// PortTcp ends at byte 10, but the size is 16: the record is rounded up to a multiple of 8, the
// alignment of AdresseIp.
KZ_ENREGISTREMENT_INVOCABLE(TypeParametresConnexion, 16, (AdresseIp, 0), (PortTcp, 8))

struct TypeInfosEtatConnexionServeur {
  bool Actif = false;
  bool Connecte = false;
  bool ReconnexionAutomatique = false;
  String NomBaseOuverte;
  bool BaseChargee = false;
  String IdentifiantBaseChargee;
};
// The three leading flags share bytes 0 to 2, and BaseChargee alone at 16 pushes the next text to
// 24.
KZ_ENREGISTREMENT_INVOCABLE(TypeInfosEtatConnexionServeur, 32, (Actif, 0), (Connecte, 1),
                            (ReconnexionAutomatique, 2), (NomBaseOuverte, 8), (BaseChargee, 16),
                            (IdentifiantBaseChargee, 24))

KZ_INTERFACE_INVOCABLE(IServiceASConnexionServeurSecondaire,
                       "{497BE0B5-AA1F-464C-B49F-CBF9EF9B8997}", IInterface,
                       (GetParametresConnexion, TypeParametresConnexion),
                       (GetInfosEtatConnexionServeur, TypeInfosEtatConnexionServeur),
                       (InitialiserParametres, void),
                       (SetAdresseIpServeur, void, (Const, String, AAdresseIp)),
                       (SetPortTcpServeur, void, (Valeur, uint16_t, APortTcp)),
                       (SeConnecterAuServeur, void, (Const, TypeLoginOffusque, ALogin),
                        (Const, TypeMotDePasseOffusque, AMotDePasse)));

KZ_INTERFACE_INVOCABLE(IServiceASConnexionServeurSecondaireAsync,
                       "{372ECEC6-E7E7-4332-A4DF-8C6B1833ADB6}", IInterface,
                       (SeDeconnecterDuServeur, void));
