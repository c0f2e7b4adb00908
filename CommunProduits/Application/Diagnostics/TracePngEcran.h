#pragma once

#include <cstdint>
#include <map>

#include "CommunProduits/Objets/Conteneurs/TypeEnsemble.h"
#include "CommunProduits/Objets/Modele/ClasseFinalisable.h"

// What a record of the debug image lists holds.
enum class TDebugType : uint8_t { dtCaracteresIcones, dtImagesRessources, dtTextesBruts };

// While the developer's structure spy is on (library option EspionStructureVesk), the drawing
// code records here which icon-font characters, resource images and raw texts it paints, each
// text once; a debug view resets the lists, has a control paint itself and lists what came.
// Main thread, which paints.
class TDebuggerListeImage : public TClasseNonInstanciable {
 public:
  static void TracePlimFontChar(StringView AChars) {
    Tracer(TDebugType::dtCaracteresIcones, AChars);
  }
  static void TraceImgRessource(StringView AImgRes) {
    Tracer(TDebugType::dtImagesRessources, AImgRes);
  }
  static void TraceTexteBrut(StringView ATexte) { Tracer(TDebugType::dtTextesBruts, ATexte); }
  static void Reset();

  static const std::map<TDebugType, TypeEnsemble<String>>& ListesDebogageImages();

  // The glyph names of the icon font by character code, which the display layer gives; empty
  // until then.
  static const std::map<char32_t, String>& TableNomsCaracteresIcones();
  static void DefinirTableNomsCaracteresIcones(std::map<char32_t, String> ATable);

 private:
  static void Tracer(TDebugType AType, StringView ATexte);
};
