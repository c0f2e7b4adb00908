#pragma once

// What a console calls to read and change the TCP part of the relay's remote administration, and
// the records of its answers.

#include <cstdint>
#include <vector>

#include "CommunProduits/Serialisation/Descriptions/MacrosDeclaration.h"
#include "CommunProduits/ServicesServeur/Administration/InterfaceServiceSecuriteServeurTCP.h"

struct TypeParametresAdministrationDistance {
  bool Activer = false;
  uint16_t PortTCP = 0;
};
KZ_ENREGISTREMENT_INVOCABLE(TypeParametresAdministrationDistance, 4, (Activer, 0), (PortTCP, 2))

using TypeBlocsIp = std::vector<TypeBlocIp>;

KZ_INTERFACE_INVOCABLE(IServiceASAdministrationDistance, "{4CEA81F9-F8FC-43DB-8CB4-2288F56B4762}",
                       IInterface, (InitialiserParametres, void),
                       (GetParametresAdministration, void,
                        (Out, TypeParametresAdministrationDistance, AAdministrationDistance),
                        (Out, TypeBlocsIp, ABlocsIpAutorisees), (Out, String, AMessage)),
                       (SetParametresAdministration, void, (Valeur, bool, AActiver),
                        (Valeur, uint16_t, APortTCP)),
                       (AffecterBlocsIpAutorisees, void, (Const, TypeBlocsIp, ABlocsIpAutorisees)));
