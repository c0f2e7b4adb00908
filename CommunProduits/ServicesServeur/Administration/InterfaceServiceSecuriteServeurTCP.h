#pragma once

// What a console calls to read and change the relay's connection security, and the records that
// travel in its answers, each field at its offset on the original 64-bit platform.

#include <array>
#include <cstdint>
#include <vector>

#include "CommunProduits/Securite/Droits/ParametreInterdictionApplication.h"
#include "CommunProduits/Serialisation/Descriptions/MacrosDeclaration.h"
#include "CommunProduits/ServicesServeur/XiIPPosteConnecte.h"
#include "CommunProduits/Transports/AdresseIp.h"

// One sorted list of blocks per kind of address list (TypeParametreSecuriteClientServeur).
using TypeBlocsIpBlacklistage = std::array<std::vector<TypeBlocIp>, 9>;

KZ_ENREGISTREMENT_INVOCABLE(TypeIPPosteConnecte, 40, (IP, 0), (IdentifiantMachine, 8),
                            (EnBlackListe, 16), (NombreSuspension, 20), (PointBlackList, 24),
                            (TickcountDernierEvenement, 32))
KZ_ENREGISTREMENT_INVOCABLE(TypePlageIp, 16, (Debut, 0), (Fin, 8))
KZ_ENREGISTREMENT_INVOCABLE(TypeBlocIp, 24, (Plage, 0), (NombreBits, 16))
KZ_ENREGISTREMENT_INVOCABLE(TypeParametreInterdictionApplication, 4, (FValeur, 0))

KZ_INTERFACE_INVOCABLE(
    IServiceSecuriteServeurTCP, "{40F51CBA-5ED6-4DF6-8A5E-F9C779446FA2}", IInterface,
    (GetModePasDeBlackListage, bool), (GetModeBlackListageMachine, bool),
    (GetListePostesConnectes, TArrayIPsPosteConnecte), (GetDatesSaturation, std::vector<double>),
    (GetNiveauSecurite, int32_t),
    (GetParametres, void, (Out, int32_t, ANiveauSecurite), (Out, bool, AFiltrageDesApplications),
     (Out, bool, AGererParInterdiction),
     (Out, TypeParametreInterdictionApplication, AInterdictionApplication),
     (Out, TypeBlocsIpBlacklistage, ABlocsIpBlacklistage), (Out, bool, AConsistant)),
    (SetModePasDeBlackListage, void, (Const, bool, AValeur)),
    (SetModeBlackListageMachine, void, (Const, bool, AValeur)),
    (SetNiveauSecurite, void, (Const, int32_t, ANiveauSecurite)),
    (SetOptionsSecurite, void, (Const, bool, AFiltrageDesApplications),
     (Const, bool, AGererParInterdiction)),
    (SetInterdictionApplication, void,
     (Const, TypeParametreInterdictionApplication, AInterdictionApplication)),
    (SetBlocsIpBlacklistage, void, (Const, TypeBlocsIpBlacklistage, ABlocsIpBlacklistage)),
    (EffacerBlackList, void));
