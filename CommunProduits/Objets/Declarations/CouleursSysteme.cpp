#include "CommunProduits/Objets/Declarations/CouleursSysteme.h"

#include <atomic>
#include <iterator>

namespace {

// The default colours of Windows, COLOR_SCROLLBAR (0) to COLOR_MENUBAR (30).
constexpr uint32_t kCouleursParDefaut[] = {
    0xC8C8C8, 0x000000, 0xD1B499, 0xDBCDBF, 0xF0F0F0, 0xFFFFFF, 0x646464, 0x000000,
    0x000000, 0x000000, 0xB4B4B4, 0xFCF7F4, 0xABABAB, 0xD77800, 0xFFFFFF, 0xF0F0F0,
    0xA0A0A0, 0x6D6D6D, 0x000000, 0x000000, 0xFFFFFF, 0x696969, 0xE3E3E3, 0x000000,
    0xE1FFFF, 0x000000, 0xCC6600, 0xEAD1B9, 0xF2E4D7, 0xFF9933, 0xF0F0F0,
};

std::atomic<TypeFonctionCouleurSysteme> GFonction{&CouleurSystemeParDefaut};

}  // namespace

uint32_t CouleurSystemeParDefaut(uint8_t AIndex) {
  return AIndex < std::size(kCouleursParDefaut) ? kCouleursParDefaut[AIndex] : 0;
}

void DefinirCouleursSysteme(TypeFonctionCouleurSysteme AFonction) {
  GFonction = AFonction ? AFonction : &CouleurSystemeParDefaut;
}

TypeCouleur CouleurEnRGB(TypeCouleur ACouleur) {
  if (ACouleur >= 0) return ACouleur;
  return static_cast<TypeCouleur>(GFonction.load()(static_cast<uint8_t>(ACouleur & 0xFF)));
}
