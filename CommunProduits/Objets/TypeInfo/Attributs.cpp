#include "CommunProduits/Objets/TypeInfo/Attributs.h"

bool TStringReprDecl::FromStrinRepr(void* AContenu, StringView ARepr) const {
  (void)AContenu;
  (void)ARepr;
  return false;
}
