#include "CommunProduits/Objets/Ensembles/EncodageSetOf.h"

#include <string>
#include <vector>

#include "CommunProduits/Objets/Texte/Decoupage.h"

namespace {

// Each part is what precedes a separator in the text trimmed again at each step: blanks just
// before a separator stay in the part before it.
std::vector<StringView> Decouper(StringView ATexte, StringView ASeparateur) {
  std::vector<StringView> parties;
  for (StringView reste = Rogner(ATexte); !reste.empty(); reste = Rogner(reste)) {
    const size_t position = reste.find(ASeparateur);
    if (position == StringView::npos) {
      parties.push_back(reste);
      break;
    }
    parties.push_back(reste.substr(0, position));
    reste.remove_prefix(position + ASeparateur.size());
  }
  return parties;
}

// A signed 32-bit decimal integer, nothing else around it.
bool LireEntier(StringView ATexte, int32_t& AValeur) {
  bool negatif = false;
  if (!ATexte.empty() && (ATexte.front() == u'-' || ATexte.front() == u'+')) {
    negatif = ATexte.front() == u'-';
    ATexte.remove_prefix(1);
  }
  if (ATexte.empty()) return false;
  int64_t valeur = 0;
  for (char16_t c : ATexte) {
    if (c < u'0' || c > u'9') return false;
    valeur = valeur * 10 + (c - u'0');
    if (valeur > int64_t{INT32_MAX} + 1) return false;
  }
  if (negatif) valeur = -valeur;
  if (valeur > INT32_MAX || valeur < INT32_MIN) return false;
  AValeur = static_cast<int32_t>(valeur);
  return true;
}

uint8_t OctetBas(int32_t AValeur) {
  return static_cast<uint8_t>(static_cast<uint32_t>(AValeur) & 0xFF);
}

}  // namespace

bool TEncodageSetOf::EncoderSetOfEnCHaine(String& AChaine, const TypeSetOfByte& ASetOf) {
  String texte;
  int debut = -1;
  const auto fermer = [&](int AFin) {
    if (debut < 0) return;
    if (!texte.empty()) texte += u',';
    if (AFin > debut) texte += DepuisLatin1(std::to_string(debut)) + u"..";
    texte += DepuisLatin1(std::to_string(AFin));
    debut = -1;
  };
  for (int valeur = 0; valeur <= 255; ++valeur) {
    if (ASetOf.Contient(static_cast<uint8_t>(valeur))) {
      if (debut < 0) debut = valeur;
    } else {
      fermer(valeur - 1);
    }
  }
  fermer(255);
  AChaine = u"[" + texte + u"]";
  return true;
}

bool TEncodageSetOf::DecoderChaineEnSetOf(StringView AChaine, TypeSetOfByte& ASetOf) {
  ASetOf = TypeSetOfByte();
  const StringView texte = Rogner(AChaine);
  if (texte.size() <= 1 || texte.front() != u'[' || texte.back() != u']') return false;
  for (StringView partie : Decouper(texte.substr(1, texte.size() - 2), u",")) {
    const std::vector<StringView> morceaux = Decouper(partie, u"..");
    if (morceaux.size() > 2) return false;
    int32_t valeurs[2];
    for (size_t i = 0; i < morceaux.size(); ++i)
      if (!LireEntier(morceaux[i], valeurs[i])) return false;
    if (morceaux.size() == 1) {
      ASetOf.Inclure(OctetBas(valeurs[0]));
    } else if (morceaux.size() == 2) {
      const uint8_t bas = OctetBas(valeurs[0]);
      const uint8_t haut = OctetBas(valeurs[1]);
      for (int valeur = bas; valeur <= haut; ++valeur) ASetOf.Inclure(static_cast<uint8_t>(valeur));
    }
  }
  return true;
}
