#pragma once

#include <cstdint>

#include "CommunProduits/Base/String.h"
#include "CommunProduits/Objets/TypeInfo/Ensembles.h"
#include "CommunProduits/Objets/TypeInfo/TypeInfo.h"

// How a user of the timetabling product logs in. Values travel: numbered in this order.
enum TypeModeDeLogin : uint8_t { ML_ModeAdministratif, ML_ModeEnseignant, ML_RovOzozezad };
KZ_DECRIRE_ENUMERATION(TypeModeDeLogin, ML_ModeAdministratif, ML_ModeEnseignant, ML_RovOzozezad)
using TypeModesDeLogin = TEnsembleDe<TypeModeDeLogin>;

// "Administratif", "Enseignant", "Vie Scolaire"; "???" for any other value.
String TexteModeDeLogin(TypeModeDeLogin AMode);
