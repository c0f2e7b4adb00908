/*
 * Gives each source a new identifier when it is constructed.
 */
#include "CommunProduits/Affichage/Impression/SourceImprimable.h"

TSourceImprimable::TSourceImprimable() : TObjetInterfacable(true), FIdSource(NouveauGuid()) {}
