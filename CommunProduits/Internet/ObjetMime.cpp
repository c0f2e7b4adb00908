/*
 * Turns a tree of MIME parts into Internet message text. Header lines lose their control
 * characters as they enter the tree; Ecrire then walks it recursively, appending to one output
 * string the folded and encoded headers, followed by a leaf's body or by the children between
 * boundary lines. A leaf declared 7bit has its body prepared before its headers are written,
 * because the body can change the encoding they announce. Nothing here adds the boundary to the
 * Content-Type header, so the caller must put it there and set the same separator.
 */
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
  // "Content-Type: text/plain; charset=utf-8" becomes "Content-Type: text/plain;" and a TAB
  // followed by "charset=utf-8".
  size_t position = AEntete.find(u"; ");
  // The lower bound on position also keeps the look at the preceding character inside the text.
  while (position != StringView::npos && position >= 2 && AEntete[position - 1] == u' ')
    position = AEntete.find(u"; ", position + 2);
  if (position == StringView::npos) {
    ALignes.emplace_back(AEntete);
    return;
  }
  ALignes.emplace_back(AEntete.substr(0, position + 1));
  // The TAB takes the place of the blank after the semicolon. Each call receives at least one
  // character less, which ends the recursion.
  PlierEntete(u"\t" + String(AEntete.substr(position + 2)), ALignes);
}

// Every CR is followed by LF and every LF follows a CR. Free of branches: a base64 body is
// megabytes.
bool FinsDeLigneNormales(StringView ATexte) {
  // The front and back tests below need at least one character.
  if (ATexte.empty()) return true;
  const char16_t* c = ATexte.data();
  unsigned isolee = 0;
  // The two tests must agree on each pair: in "a\nb" the first pair gives 0 ^ 1, so the text is
  // not normal. Pairs cannot show an LF at the very start or a CR at the very end, hence the two
  // tests on return.
  for (size_t i = 0; i + 1 < ATexte.size(); ++i)
    isolee |= unsigned(c[i] == u'\r') ^ unsigned(c[i + 1] == u'\n');
  return !isolee && ATexte.front() != u'\n' && ATexte.back() != u'\r';
}

// Bare CR and bare LF become CR LF.
void AjouterFinsDeLigneNormalisees(StringView ATexte, String& ASortie) {
  if (FinsDeLigneNormales(ATexte)) {
    ASortie += ATexte;
    return;
  }
  size_t debut = 0;
  for (size_t i = 0; i < ATexte.size(); ++i) {
    const char16_t c = ATexte[i];
    if (c != u'\r' && c != u'\n') continue;
    ASortie.append(ATexte.substr(debut, i - debut));
    ASortie += kFinLigne;
    // The LF of a CR LF pair is skipped so that the pair counts once: "a\r\nb\nc" gives
    // "a\r\nb\r\nc".
    if (c == u'\r' && i + 1 < ATexte.size() && ATexte[i + 1] == u'\n') ++i;
    debut = i + 1;
  }
  ASortie.append(ATexte.substr(debut));
}

// Expects normalised text, as only CR LF ends a line here. A line of 998 octets passes and one of
// 999 does not; the last line, which has no line end, is measured after the loop.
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

// References obtained from AjouterSection or GetSection dangle after this.
void TObjetMime::Vider() { FSections.clear(); }

void TObjetMime::AjouterEntete(StringView AEntete) {
  FEntetes.push_back(NeutraliserControles(AEntete));
}

TObjetMime& TObjetMime::AjouterSection(StringView ATypeMedia, StringView ACodage) {
  // The vector holds pointers, so the returned reference stays valid when later sections make it
  // grow.
  return *FSections.emplace_back(std::make_unique<TObjetMime>(ATypeMedia, ACodage));
}

TObjetMime& TObjetMime::GetSection(int AIndice) const {
  if (AIndice < 0 || AIndice >= NombreSections()) throw std::out_of_range("TObjetMime::GetSection");
  return *FSections[static_cast<size_t>(AIndice)];
}

String TObjetMime::Corps7bit(String& AEnteteCodage) const {
  String corps;
  AjouterFinsDeLigneNormalisees(Rogner(FContenu), corps);
  // The limit is in octets, so the UTF-8 form is measured: 500 accented letters of two octets each
  // already exceed it.
  const std::string octets = EnUtf8(corps);
  if (!ALigneTropLongue(octets)) return corps;
  AEnteteCodage = String(kEnteteCodage) + u"quoted-printable";
  return DepuisLatin1(EncoderQuotedPrintable(octets));
}

// Adds up the whole tree, only to reserve the output: 1,000,000 characters of content reserve
// 1,029,096.
size_t TObjetMime::TailleContenus() const {
  size_t taille = FContenu.size();
  for (const std::unique_ptr<TObjetMime>& section : FSections) taille += section->TailleContenus();
  return taille;
}

String TObjetMime::EnChaine(std::span<const String> AEntetesSuplementaires, bool AConteneur) const {
  std::vector<String> surs;
  surs.reserve(AEntetesSuplementaires.size());
  // These lines never went through AjouterEntete, so their controls are removed here.
  for (const String& entete : AEntetesSuplementaires) surs.push_back(NeutraliserControles(entete));
  return EnChaineEntetesSurs(surs, AConteneur);
}

String TObjetMime::EnChaineEntetesSurs(std::span<const String> AEntetesSurs,
                                       bool AConteneur) const {
  String resultat;
  // The bodies, their line ends and a little more for headers and boundaries.
  resultat.reserve(TailleContenus() * 41 / 40 + 4096);
  Ecrire(AEntetesSurs, AConteneur, resultat);
  return resultat;
}

void TObjetMime::Ecrire(std::span<const String> AEntetesSurs, bool AConteneur,
                        String& ASortie) const {
  // The sole child takes the place of this part, whose own headers are not written. It inherits
  // the supplementary headers and the container role, and may give way to its own only child in
  // turn.
  if (FSections.size() == 1 && FReduireSiUneSeuleSection)
    return FSections.front()->Ecrire(AEntetesSurs, AConteneur, ASortie);
  // A copy, because the encoding header may be rewritten while the part itself must stay
  // unchanged. codage points into this vector, which must therefore not grow afterwards.
  std::vector<String> entetes = FEntetes;
  String* codage = nullptr;
  for (String& entete : entetes)
    if (entete.starts_with(kEnteteCodage)) codage = &entete;
  const bool feuille7bit = FSections.empty() && codage && EstCodage7bit(*codage);
  // Must come before the headers are folded: Corps7bit may replace the announced "7bit" with
  // "quoted-printable".
  const String corps7bit = feuille7bit ? Corps7bit(*codage) : String();
  std::vector<String> lignes;
  if (AConteneur) lignes.emplace_back(u"MIME-Version: 1.0");
  for (const String& entete : entetes) PlierEntete(entete, lignes);
  for (const String& entete : AEntetesSurs) PlierEntete(entete, lignes);
  for (const String& ligne : lignes) {
    ASortie += TEncodageEnteteMime::EncoderEntete(ligne, false);
    ASortie += kFinLigne;
  }
  if (FSections.empty()) {
    // The empty line that ends the headers.
    ASortie += kFinLigne;
    if (feuille7bit)
      ASortie += corps7bit;
    else
      AjouterFinsDeLigneNormalisees(Rogner(FContenu), ASortie);
    ASortie += kFinLigne;
    return;
  }
  if (AConteneur) {
    ASortie += kFinLigne;
    ASortie += u"This is a multi-part message in MIME format.";
    ASortie += kFinLigne;
  }
  for (const std::unique_ptr<TObjetMime>& section : FSections) {
    ASortie += kFinLigne;
    ASortie += u"--" + FSeparateur + String(kFinLigne);
    // Children get neither the supplementary headers nor "MIME-Version", which belong to the
    // outermost part.
    section->Ecrire({}, false, ASortie);
  }
  ASortie += kFinLigne;
  // The two final hyphens close the multipart: with separator "abc", each child follows "--abc"
  // and the end is "--abc--".
  ASortie += u"--" + FSeparateur + u"--" + String(kFinLigne);
}

String TObjetMime::EncoderEnBase64(std::span<const uint8_t> AContenu) {
  return EncoderBase64(AContenu, 76);
}
