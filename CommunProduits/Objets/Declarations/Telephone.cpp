#include "CommunProduits/Objets/Declarations/Telephone.h"

#include <vector>

#include "CommunProduits/Base/Format.h"
#include "CommunProduits/Objets/Texte/Decoupage.h"

namespace {

constexpr size_t kChiffresNumeroMaximum = 12;
bool EstChiffreTelephone(char16_t c) { return c >= u'0' && c <= u'9'; }
bool EstPositionMasque(char16_t c) {
  return c == u'9' || c == u'0' || c == u'#' || c == u'L' || c == u'l' || c == u'A' || c == u'a' ||
         c == u'C' || c == u'c';
}

}  // namespace

const String& MasqueNumeroTelephone() {
  static const String masque = u"!99 99 99 99 99 99;0;–";
  return masque;
}

String ChiffresSeuls(StringView ATexte) {
  String chiffres;
  for (char16_t c : ATexte)
    if (EstChiffreTelephone(c)) chiffres += c;
  return chiffres;
}

String FormaterAvecMasque(StringView AValeur, StringView AMasque) {
  StringView corps = AMasque.substr(0, AMasque.find(u';'));
  const bool depuisLaDroite = !corps.empty() && corps.front() == u'!';
  if (depuisLaDroite) corps.remove_prefix(1);
  // Each element: a digit position, or a literal character.
  struct TElement {
    bool Position;
    char16_t Caractere;
  };
  std::vector<TElement> elements;
  size_t positions = 0;
  for (size_t i = 0; i < corps.size(); ++i) {
    if (corps[i] == u'\\' && i + 1 < corps.size()) {
      elements.push_back({false, corps[++i]});
    } else {
      const bool position = EstPositionMasque(corps[i]);
      positions += position;
      elements.push_back({position, corps[i]});
    }
  }
  // Characters of the value beyond the positions are dropped from the side the mask fills last.
  if (AValeur.size() > positions)
    AValeur =
        depuisLaDroite ? AValeur.substr(AValeur.size() - positions) : AValeur.substr(0, positions);
  size_t blancs = depuisLaDroite ? positions - AValeur.size() : 0;
  size_t suivant = 0;
  String texte;
  for (const TElement& element : elements) {
    if (!element.Position)
      texte += element.Caractere;
    else if (blancs > 0)
      --blancs, texte += u' ';
    else
      texte += suivant < AValeur.size() ? AValeur[suivant++] : u' ';
  }
  return texte;
}

TypeTelephone::TypeTelephone(StringView AInd, StringView ANum) {
  SetIndicatif(AInd);
  SetNumero(ANum);
}

void TypeTelephone::SetIndicatif(StringView AIndicatif) { FIndicatif = ChiffresSeuls(AIndicatif); }

void TypeTelephone::SetNumero(StringView ANumero) {
  FNumero = ChiffresSeuls(ANumero);
  if (FNumero.size() > kChiffresNumeroMaximum)
    FNumero.erase(0, FNumero.size() - kChiffresNumeroMaximum);
}

String TypeTelephone::NumeroFormate() const {
  return String(Rogner(FormaterAvecMasque(FNumero, MasqueNumeroTelephone())));
}

String TypeTelephone::IndicatifFormate() const {
  return Format(u"(%s)", {FormaterAvecMasque(FIndicatif, kMasqueIndicatifTelephone)});
}

bool TypeTelephone::EstNumeroValable() const {
  return FNumero.find_first_not_of(u'0') != String::npos;
}
