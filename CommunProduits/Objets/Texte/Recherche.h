#pragma once

#include "CommunProduits/Base/String.h"

// Positions are 1-based character (UTF-16 code unit) positions; 0 means "not found".

// Last ACaractere at or before ALimite; a limit <= 0 or beyond the text means the whole text.
int DernierePositionCaractere(char16_t ACaractere, StringView ATexte, int ALimite = 0);

// Last start of ACherche at or before ALimite (<= 0: no limit) where ACherche fits in the text.
// An empty ACherche answers the highest allowed start (length + 1 without limit).
int DernierePositionChaine(StringView ACherche, StringView ATexte, int ALimite = 0);

bool CaractereDansChaine(char16_t ACaractere, StringView ATexte);

// Removes every occurrence of each character of ACaracteres (case-sensitive).
void SupprimerCaracteres(String& ATexte, StringView ACaracteres);

// Longest common prefix, taken from ATexteA. Without case sensitivity, code points are compared
// after invariant lower-casing of each.
String PrefixeCommun(StringView ATexteA, StringView ATexteB, bool ASensibleCasse);

// Token = text before the first separator; ASource keeps what follows that separator. Without a
// separator (an empty separator included) the whole source is the token and ASource empties.
String ExtraireJetonCaractere(String& ASource, char16_t ASeparateur);
String ExtraireJeton(String& ASource, StringView ASeparateur);

// Appends ASeparateur only when ATexte is not empty, then AAjout. AjouterLigne separates with CR
// LF.
void AjouterAvecSeparateur(String& ATexte, StringView AAjout, StringView ASeparateur);
void AjouterLigne(String& ATexte, StringView AAjout);
