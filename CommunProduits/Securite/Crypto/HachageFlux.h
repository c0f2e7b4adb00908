#pragma once

#include "CommunProduits/Objets/Nombres/Octets.h"
#include "CommunProduits/Securite/Crypto/AppelsCrypto.h"
#include "CommunProduits/Serialisation/Flux.h"

// The digest of a whole stream, whatever its position, which is kept (restored also on failure).
// A memory stream is hashed in one call without copying; any other stream is read from its start
// in blocks of 16 KiB, so files of any size take bounded memory. A short read raises "Erreur de
// lecture du flux".
TBytes HacherFlux(TypeAlgorithmeCrypto AAlgorithme, TFlux& AFlux);

// 16 bytes, else raises "La valeur de hachage n'a pas la taille attendue".
TBytes Md5Flux(TFlux& AFlux);
