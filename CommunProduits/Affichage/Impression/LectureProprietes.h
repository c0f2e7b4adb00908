#pragma once

#include <cstdint>

#include "CommunProduits/Serialisation/Proprietes/Proprietes.h"

// Reading of the print options: a key that is absent leaves the value; a value of another kind
// raises EExceptionProprieteTypeMismatch, the keys read before keeping their new values.
void LirePropriete(const TProprietes& AProps, StringView AChemin, int32_t& AValeur);
void LirePropriete(const TProprietes& AProps, StringView AChemin, uint32_t& AValeur);
void LirePropriete(const TProprietes& AProps, StringView AChemin, double& AValeur);
void LirePropriete(const TProprietes& AProps, StringView AChemin, bool& AValeur);
void LirePropriete(const TProprietes& AProps, StringView AChemin, String& AValeur);

// The nested tree at AChemin, or null when absent; another kind raises the type mismatch.
const TProprietes* SousArbre(const TProprietes& AProps, StringView AChemin);
