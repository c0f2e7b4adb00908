/*
 * Builds a case-insensitive list of glyph names with their codes, and reads a code back by index.
 */
#include "CommunProduits/Affichage/Dessin/CodesGlyphes.h"

std::unique_ptr<TStringList> CreerListeNomsGlyphes() {
  auto liste = std::make_unique<TStringList>();
  liste->SetCaseSensitive(false);
  for (const TNomGlyphe& glyphe : kNomsGlyphes)
    // The code rides in the object slot, never dereferenced.
    liste->AddObject(glyphe.Nom, reinterpret_cast<TObject*>(static_cast<uintptr_t>(glyphe.Code)));
  return liste;
}

// Meaningful only for lists filled as above, the slot being cast directly.
TypeCodeChar CodeGlyphe(const TStrings& AListe, int32_t AIndex) {
  return static_cast<TypeCodeChar>(reinterpret_cast<uintptr_t>(AListe.GetObject(AIndex)));
}
