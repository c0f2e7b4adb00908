#include "console/application/FabriquesMessagerie.h"

namespace {

TypeFabriquesMessagerie& Fabriques() {
  static TypeFabriquesMessagerie fabriques;
  return fabriques;
}

}  // namespace

void DefinirFabriquesMessagerie(TypeFabriquesMessagerie AFabriques) {
  Fabriques() = std::move(AFabriques);
}

const TypeFabriquesMessagerie& FabriquesMessagerie() { return Fabriques(); }
