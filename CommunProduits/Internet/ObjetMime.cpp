#include "CommunProduits/Internet/ObjetMime.h"

#include <stdexcept>

#include "CommunProduits/Internet/EncodageEnteteMime.h"
#include "CommunProduits/Internet/QuotedPrintable.h"
#include "CommunProduits/Objets/Texte/Decoupage.h"
#include "CommunProduits/Serialisation/Textes/Base64.h"

namespace {

constexpr StringView kEnteteCodage = u"Content-Transfer-Encoding: ";
constexpr StringView kFinLigne = u"\r\n";
// RFC 5322: at most 998 octets between two line ends.
constexpr size_t kOctetsMaxLigne = 998;

// The line and its continuations: cut after each "; " whose semicolon does not follow a blank
// (from the third character on), the rest starting with a TAB.
void PlierEntete(StringView AEntete, std::vector<String>& ALignes) {
  size_t position = AEntete.find(u"; ");
  while (position != StringView::npos && position >= 2 && AEntete[position - 1] == u' ')
    position = AEntete.find(u"; ", position + 2);
  if (position == StringView::npos) {
    ALignes.emplace_back(AEntete);
    return;
  }
  ALignes.emplace_back(AEntete.substr(0, position + 1));
  PlierEntete(u"\t" + String(AEntete.substr(position + 2)), ALignes);
}

// Bare CR and bare LF become CR LF.
String NormaliserFinsDeLigne(StringView ATexte) {
  String resultat;
  resultat.reserve(ATexte.size());
  for (size_t i = 0; i < ATexte.size(); ++i) {
    if (ATexte[i] == u'\r') {
      resultat += kFinLigne;
      if (i + 1 < ATexte.size() && ATexte[i + 1] == u'\n') ++i;
    } else if (ATexte[i] == u'\n') {
      resultat += kFinLigne;
    } else {
      resultat += ATexte[i];
    }
  }
  return resultat;
}

bool ALigneTropLongue(std::string_view AOctets) {
  size_t debut = 0;
  for (size_t fin; (fin = AOctets.find("\r\n", debut)) != std::string_view::npos; debut = fin + 2)
    if (fin - debut > kOctetsMaxLigne) return true;
  return AOctets.size() - debut > kOctetsMaxLigne;
}

bool EstCodage7bit(StringView AEntete) {
  return AEntete.size() == kEnteteCodage.size() + 4 && AEntete.starts_with(kEnteteCodage) &&
         AEntete.substr(kEnteteCodage.size()) == u"7bit";
}

}  // namespace

String NeutraliserControles(StringView AValeur) {
  String resultat(AValeur);
  for (char16_t& c : resultat)
    if (c < u' ' && c != u'\t') c = u' ';
  return resultat;
}

TObjetMime::TObjetMime(StringView ATypeMedia, StringView ACodage) {
  AjouterEntete(u"Content-Type: " + String(ATypeMedia));
  if (!ACodage.empty()) AjouterEntete(String(kEnteteCodage) + String(ACodage));
}

TObjetMime::~TObjetMime() { Vider(); }

void TObjetMime::Vider() { FSections.clear(); }

void TObjetMime::AjouterEntete(StringView AEntete) {
  FEntetes.push_back(NeutraliserControles(AEntete));
}

TObjetMime& TObjetMime::AjouterSection(StringView ATypeMedia, StringView ACodage) {
  return *FSections.emplace_back(std::make_unique<TObjetMime>(ATypeMedia, ACodage));
}

TObjetMime& TObjetMime::GetSection(int AIndice) const {
  if (AIndice < 0 || AIndice >= NombreSections()) throw std::out_of_range("TObjetMime::GetSection");
  return *FSections[static_cast<size_t>(AIndice)];
}

String TObjetMime::CorpsEnChaine(String& AEnteteCodage) const {
  String corps = NormaliserFinsDeLigne(Rogner(FContenu));
  if (!EstCodage7bit(AEnteteCodage)) return corps;
  const std::string octets = EnUtf8(corps);
  if (!ALigneTropLongue(octets)) return corps;
  AEnteteCodage = String(kEnteteCodage) + u"quoted-printable";
  return DepuisLatin1(EncoderQuotedPrintable(octets));
}

String TObjetMime::EnChaine(std::span<const String> AEntetesSuplementaires, bool AConteneur) const {
  std::vector<String> surs;
  surs.reserve(AEntetesSuplementaires.size());
  for (const String& entete : AEntetesSuplementaires) surs.push_back(NeutraliserControles(entete));
  return EnChaineEntetesSurs(surs, AConteneur);
}

String TObjetMime::EnChaineEntetesSurs(std::span<const String> AEntetesSurs,
                                       bool AConteneur) const {
  if (FSections.size() == 1 && FReduireSiUneSeuleSection)
    return FSections.front()->EnChaineEntetesSurs(AEntetesSurs, AConteneur);
  std::vector<String> entetes = FEntetes;
  String corps;
  if (FSections.empty()) {
    String* codage = nullptr;
    for (String& entete : entetes)
      if (entete.starts_with(kEnteteCodage)) codage = &entete;
    String sansCodage;
    corps = CorpsEnChaine(codage ? *codage : sansCodage);
  }
  std::vector<String> lignes;
  if (AConteneur) lignes.emplace_back(u"MIME-Version: 1.0");
  for (const String& entete : entetes) PlierEntete(entete, lignes);
  for (const String& entete : AEntetesSurs) PlierEntete(entete, lignes);
  String resultat;
  for (const String& ligne : lignes) {
    resultat += TEncodageEnteteMime::EncoderEntete(ligne, false);
    resultat += kFinLigne;
  }
  if (FSections.empty()) {
    resultat += kFinLigne;
    resultat += corps;
    resultat += kFinLigne;
    return resultat;
  }
  if (AConteneur) {
    resultat += kFinLigne;
    resultat += u"This is a multi-part message in MIME format.";
    resultat += kFinLigne;
  }
  for (const std::unique_ptr<TObjetMime>& section : FSections) {
    resultat += kFinLigne;
    resultat += u"--" + FSeparateur + String(kFinLigne);
    resultat += section->EnChaineEntetesSurs({}, false);
  }
  resultat += kFinLigne;
  resultat += u"--" + FSeparateur + u"--" + String(kFinLigne);
  return resultat;
}

String TObjetMime::EncoderEnBase64(std::span<const uint8_t> AContenu) {
  return EncoderBase64(AContenu, 76);
}
