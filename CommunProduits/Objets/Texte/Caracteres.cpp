#include "CommunProduits/Objets/Texte/Caracteres.h"

#include <unicode/uchar.h>

bool EstLettreOuChiffre(char32_t ACaractere) { return u_isalnum(static_cast<UChar32>(ACaractere)); }

bool EstPonctuationSymboleOuSeparateur(char32_t ACaractere) {
  return (U_GET_GC_MASK(static_cast<UChar32>(ACaractere)) &
          (U_GC_P_MASK | U_GC_S_MASK | U_GC_Z_MASK)) != 0;
}
