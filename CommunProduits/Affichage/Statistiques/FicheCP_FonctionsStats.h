#pragma once

#include "CommunProduits/Affichage/Listes/TypesListe.h"

// The title of a results column by the kind of the values it sums up; empty for the kinds without
// one. dwDefault is the column of the functions' names.
String TitreGenreStatistique(TypeDrawCell AGenre);
