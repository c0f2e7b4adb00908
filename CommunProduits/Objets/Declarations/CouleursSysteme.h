#pragma once

#include <cstdint>

// Colours as the platform stores them: 0x00BBGGRR, or a negative value naming a system colour by
// its low byte (clBtnFace is 0xFF00000F).
using TypeCouleur = int32_t;

// The system colour of an index (GetSysColor); the GUI layer gives its own, else the default
// Windows colours apply (0 beyond the last index).
using TypeFonctionCouleurSysteme = uint32_t (*)(uint8_t AIndex);
void DefinirCouleursSysteme(TypeFonctionCouleurSysteme AFonction);
// The default Windows colour of an index, whatever is installed.
uint32_t CouleurSystemeParDefaut(uint8_t AIndex);

// A system colour as its RGB value; any other colour unchanged.
TypeCouleur CouleurEnRGB(TypeCouleur ACouleur);
