#pragma once

#include "CommunProduits/Serialisation/Resultats.h"

// The result's message, then, for each of its descendants depth first, the separator and the
// descendant's message.
String ResultatEnTexte(IResultat& AResultat, StringView ASeparateur);

// Gathers results under one error made on demand: nothing for a null result; else an empty
// accumulator first becomes a new TErreur of AMessage, then receives the result.
void CumulerDansErreur(IResultat* AResultat, IPtr<IErreur>& AAccumulateur, const String& AMessage);
