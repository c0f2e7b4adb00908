/*
 * Reads the width and height stated in the first bytes of an encoded picture, without decoding a
 * pixel. DimensionsAnnoncees picks the format by its signature, reads PNG, GIF and BMP at fixed
 * offsets and hands JPEG and TIFF to helpers that search for the size. The byte readers do no
 * bounds check, so their callers compare with the buffer size first. The outputs count only when
 * the result is true.
 */
#include "CommunProduits/Affichage/Dessin/Html/DimensionsImage.h"

#include <algorithm>
#include <array>

namespace {

// The first byte is the most significant: 01 02 gives 258. At most four bytes fit the result.
uint32_t GrosBoutiste(const TBytes& AOctets, size_t APosition, size_t ATaille) {
  uint32_t valeur = 0;
  for (size_t i = 0; i < ATaille; ++i) valeur = valeur << 8 | AOctets[APosition + i];
  return valeur;
}

// Walks from the last byte down, so 01 02 gives 513.
uint32_t PetitBoutiste(const TBytes& AOctets, size_t APosition, size_t ATaille) {
  uint32_t valeur = 0;
  for (size_t i = ATaille; i-- > 0;) valeur = valeur << 8 | AOctets[APosition + i];
  return valeur;
}

// An announced 0xFFFFFFFF becomes INT32_MAX rather than -1, and so still fails a maximum-size
// test.
int32_t Borne(int64_t AValeur) {
  return static_cast<int32_t>(std::clamp<int64_t>(AValeur, 0, INT32_MAX));
}

bool Commence(const TBytes& AOctets, std::initializer_list<uint8_t> ASignature) {
  return AOctets.size() >= ASignature.size() &&
         std::equal(ASignature.begin(), ASignature.end(), AOctets.begin());
}

// The first start-of-frame marker's size.
bool DimensionsJpeg(const TBytes& AOctets, int32_t& ALargeur, int32_t& AHauteur) {
  // Skips the FF D8 the caller has matched.
  size_t i = 2;
  while (i + 4 <= AOctets.size()) {
    if (AOctets[i] != 0xFF) return false;
    const uint8_t marqueur = AOctets[i + 1];
    // A marker may be preceded by FF fill bytes.
    if (marqueur == 0xFF) {
      ++i;
      continue;
    }
    // C4, C8 and CC lie in the range but open no frame.
    const bool debutTrame = marqueur >= 0xC0 && marqueur <= 0xCF && marqueur != 0xC4 &&
                            marqueur != 0xC8 && marqueur != 0xCC;
    if (debutTrame) {
      // Marker, length and precision take five bytes, then come height and width, two each.
      if (i + 9 > AOctets.size()) return false;
      AHauteur = Borne(GrosBoutiste(AOctets, i + 5, 2));
      ALargeur = Borne(GrosBoutiste(AOctets, i + 7, 2));
      return true;
    }
    // The length counts its own two bytes but not the marker: 16 moves on by 18.
    i += 2 + GrosBoutiste(AOctets, i + 2, 2);
  }
  return false;
}

// Tags 256 and 257 of the first directory.
bool DimensionsTiff(const TBytes& AOctets, int32_t& ALargeur, int32_t& AHauteur) {
  if (AOctets.size() < 8) return false;
  const bool gros = AOctets[0] == 'M';
  const auto lire = [&](size_t APosition, size_t ATaille) {
    return gros ? GrosBoutiste(AOctets, APosition, ATaille)
                : PetitBoutiste(AOctets, APosition, ATaille);
  };
  const size_t repertoire = lire(4, 4);
  if (repertoire + 2 > AOctets.size()) return false;
  const size_t entrees = lire(repertoire, 2);
  bool largeurLue = false, hauteurLue = false;
  for (size_t e = 0; e < entrees; ++e) {
    const size_t position = repertoire + 2 + e * 12;
    if (position + 12 > AOctets.size()) break;
    const uint32_t etiquette = lire(position, 2);
    const uint32_t genre = lire(position + 2, 2);
    // A 16-bit value fills the first two bytes of its field; read as four in a big-endian file,
    // 640 would become 41943040.
    const uint32_t valeur = genre == 3 ? lire(position + 8, 2) : lire(position + 8, 4);
    if (etiquette == 256) ALargeur = Borne(valeur), largeurLue = true;
    if (etiquette == 257) AHauteur = Borne(valeur), hauteurLue = true;
  }
  return largeurLue && hauteurLue;
}

}  // namespace

bool DimensionsAnnoncees(const TBytes& AOctets, int32_t& ALargeur, int32_t& AHauteur) {
  if (Commence(AOctets, {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A})) {
    if (AOctets.size() < 24) return false;
    ALargeur = Borne(GrosBoutiste(AOctets, 16, 4));
    AHauteur = Borne(GrosBoutiste(AOctets, 20, 4));
    return true;
  }
  if (Commence(AOctets, {'G', 'I', 'F', '8'})) {
    if (AOctets.size() < 10) return false;
    ALargeur = Borne(PetitBoutiste(AOctets, 6, 2));
    AHauteur = Borne(PetitBoutiste(AOctets, 8, 2));
    return true;
  }
  if (Commence(AOctets, {'B', 'M'})) {
    if (AOctets.size() < 26) return false;
    // The sign is kept so that a negative width ends as 0.
    ALargeur = Borne(static_cast<int32_t>(PetitBoutiste(AOctets, 18, 4)));
    // A negative height is a top-down bitmap.
    AHauteur = Borne(std::abs(static_cast<int64_t>(static_cast<int32_t>(PetitBoutiste(AOctets, 22, 4)))));
    return true;
  }
  if (Commence(AOctets, {0xFF, 0xD8})) return DimensionsJpeg(AOctets, ALargeur, AHauteur);
  if (Commence(AOctets, {'I', 'I', 42, 0}) || Commence(AOctets, {'M', 'M', 0, 42}))
    return DimensionsTiff(AOctets, ALargeur, AHauteur);
  return false;
}
