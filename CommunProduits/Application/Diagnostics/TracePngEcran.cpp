/*
 * Keeps, for each kind of trace, the set of texts recorded during painting, along with the
 * icon-name table; both live in function-local statics built on first use, and callers get
 * references that reflect later changes.
 */
#include "CommunProduits/Application/Diagnostics/TracePngEcran.h"

#include "CommunProduits/Objets/Options/OptionsLibrairies.h"

namespace {

std::map<TDebugType, TypeEnsemble<String>>& Listes() {
  static std::map<TDebugType, TypeEnsemble<String>> listes;
  return listes;
}

std::map<char32_t, String>& TableNoms() {
  static std::map<char32_t, String> table;
  return table;
}

}  // namespace

void TDebuggerListeImage::Tracer(TDebugType AType, StringView ATexte) {
  // With the option off nothing is copied, and AType gets no entry in the map.
  if (!OptionsLibrairies().EspionStructureVesk || ATexte.empty()) return;
  Listes()[AType].Ajouter(String(ATexte));
}

void TDebuggerListeImage::Reset() { Listes().clear(); }

const std::map<TDebugType, TypeEnsemble<String>>& TDebuggerListeImage::ListesDebogageImages() {
  return Listes();
}

const std::map<char32_t, String>& TDebuggerListeImage::TableNomsCaracteresIcones() {
  return TableNoms();
}

void TDebuggerListeImage::DefinirTableNomsCaracteresIcones(std::map<char32_t, String> ATable) {
  TableNoms() = std::move(ATable);
}
