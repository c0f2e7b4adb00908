#pragma once

// The ciphers of a channel's frames, made in one place: under the built-in key, or under a
// channel's session secret. A benchmark build configured with KZ_BENCH_TRAMES_EN_CLAIR makes both
// pass-through, so that a forwarding measure counts no cipher at any hop; no product or test build
// can carry it (CMakeLists.txt refuses it there).

#include "CommunProduits/Objets/Nombres/Octets.h"
#include "CommunProduits/Securite/Crypto/InterfaceChiffreur.h"

IPtr<IChiffreur> ChiffreurTramesCleInterne(const TBytes& ACle);
IPtr<IChiffreur> ChiffreurTramesSession(const TBytes& ASecret);
