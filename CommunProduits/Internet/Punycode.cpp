/*
 * Encodes host names for IDNA: the text is split at its dots, and each label that is not ASCII
 * goes through the Punycode encoder. That encoder works on whole code points, puts the ASCII ones
 * first, then writes where each other one is inserted as variable-length base-36 numbers.
 */
#include "CommunProduits/Internet/Punycode.h"

#include <cstdint>
#include <vector>

#include "CommunProduits/Objets/Texte/Casse.h"

namespace {

constexpr uint32_t kBase = 36, kTMin = 1, kTMax = 26, kSkew = 38, kDamp = 700;
constexpr uint32_t kBiaisInitial = 72, kNInitial = 128;

std::vector<uint32_t> PointsDeCode(StringView ATexte) {
  std::vector<uint32_t> points;
  for (size_t i = 0; i < ATexte.size(); ++i) {
    uint32_t c = ATexte[i];
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < ATexte.size() && ATexte[i + 1] >= 0xDC00 &&
        ATexte[i + 1] < 0xE000) {
      // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600. A surrogate without its partner is
      // kept as its own value.
      c = 0x10000 + ((c - 0xD800) << 10) + (ATexte[i + 1] - 0xDC00);
      ++i;
    }
    points.push_back(c);
  }
  return points;
}

// Digits 0 to 25 are "a" to "z", 26 to 35 are "0" to "9".
char16_t Chiffre(uint32_t AValeur) {
  return static_cast<char16_t>(AValeur < 26 ? u'a' + AValeur : u'0' + (AValeur - 26));
}

uint32_t AdapterBiais(uint32_t ADelta, uint32_t ANombre, bool APremier) {
  ADelta = APremier ? ADelta / kDamp : ADelta / 2;
  ADelta += ADelta / ANombre;
  uint32_t k = 0;
  while (ADelta > ((kBase - kTMin) * kTMax) / 2) {
    ADelta /= kBase - kTMin;
    k += kBase;
  }
  return k + (kBase - kTMin + 1) * ADelta / (ADelta + kSkew);
}

}  // namespace

String EncoderPunycode(StringView ALabel) {
  const std::vector<uint32_t> points = PointsDeCode(ALabel);
  String sortie;
  for (uint32_t c : points)
    if (c < 0x80) sortie += static_cast<char16_t>(c);
  const uint32_t nombreBase = static_cast<uint32_t>(sortie.size());
  uint32_t traites = nombreBase;
  if (nombreBase > 0) sortie += u'-';
  uint32_t n = kNInitial, delta = 0, biais = kBiaisInitial;
  while (traites < points.size()) {
    // Every point below n is already written, so while some remain this search finds the next
    // smallest one.
    uint32_t m = UINT32_MAX;
    for (uint32_t c : points)
      if (c >= n && c < m) m = c;
    // Each code point value skipped counts once for every possible insertion place. For "bücher",
    // 5 letters are written and m is 252, so delta is 124 * 6 = 744; the "b" before the "ü" makes
    // it 745, written "kva", and the result is "bcher-kva".
    delta += (m - n) * (traites + 1);
    n = m;
    for (uint32_t c : points) {
      if (c < n) ++delta;
      if (c != n) continue;
      uint32_t q = delta;
      for (uint32_t k = kBase;; k += kBase) {
        const uint32_t t = k <= biais ? kTMin : (k >= biais + kTMax ? kTMax : k - biais);
        if (q < t) break;
        sortie += Chiffre(t + (q - t) % (kBase - t));
        q = (q - t) / (kBase - t);
      }
      sortie += Chiffre(q);
      biais = AdapterBiais(delta, traites + 1, traites == nombreBase);
      delta = 0;
      ++traites;
    }
    ++delta;
    ++n;
  }
  return sortie;
}

String EncoderIdna(StringView ATexte) {
  String resultat;
  size_t debut = 0;
  while (true) {
    const size_t point = ATexte.find(u'.', debut);
    // Lower-casing comes before encoding, since Punycode keeps the exact code points. An empty
    // label counts as ASCII, so a trailing dot survives.
    const String label = MinusculesInvariantes(
        ATexte.substr(debut, point == StringView::npos ? point : point - debut));
    bool ascii = true;
    for (char16_t c : label) ascii = ascii && c < 0x80;
    resultat += ascii ? label : u"xn--" + EncoderPunycode(label);
    if (point == StringView::npos) return resultat;
    resultat += u'.';
    debut = point + 1;
  }
}
