#pragma once

#include "CommunProduits/Affichage/Controles/Libelle.h"

// Where the widgets' HTML links go: only the addresses OuvrirUrl would open (http, https and
// mailto, "http://" before an address without scheme), handed to OuvrirUrl unless a test
// replaces the opener (null gives it back). Main thread.
void DefinirOuvreurUrlWidgets(TOuvreurUrl AOuvreur);
// Whether an address was handed on.
bool OuvrirLienWidget(StringView AUrl);
