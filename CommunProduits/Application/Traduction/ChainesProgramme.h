#pragma once

#include <span>

#include "CommunProduits/Base/ChainesRessources.h"

// Defined by the unit the build writes for each program (tools/chaines): main registers the
// program's DRC text and identifier table first thing.
void EnregistrerChainesRessourcesProgramme();

// Each key with its compiled text, as the sources declare them: what the DRC must give back.
struct TTexteCompile {
  const char16_t* Cle;
  const char16_t* Texte;
};
std::span<const TTexteCompile> TextesCompilesProgramme();
