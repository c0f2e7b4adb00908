/*
 * Writes and reads strings that carry HTML behind a marker and a bracketed width, and turns HTML
 * into plain text. MarquerTexteHtml builds the form that EstTexteHtml recognizes and
 * ExtraireTexteHtml takes apart. HtmlToPlainText works in a fixed order: tags go first, then
 * entities are decoded, then no-break spaces become spaces and the ends are trimmed. Malformed
 * input does not raise an error: what cannot be read as a tag or an entity stays in the text.
 */
#include "CommunProduits/Affichage/Dessin/Html/TexteHtml.h"

#include <algorithm>
#include <limits>

#include "CommunProduits/Affichage/Dessin/Html/VocabulaireHtml.h"
#include "CommunProduits/Objets/Balisage/EntiteSgml.h"
#include "CommunProduits/Objets/Texte/Decoupage.h"

namespace {

// Where the width's bracket stands: right after the marker.
constexpr size_t kPositionCrochet = 12;

bool EstChiffre(char16_t C) { return C >= u'0' && C <= u'9'; }

// The leading decimal digits, saturated at the Integer's maximum; 0 without any.
int32_t LireEntierSature(StringView ATexte) {
  int64_t valeur = 0;
  for (const char16_t c : ATexte) {
    if (!EstChiffre(c)) break;
    // Clamping at every digit keeps the 64-bit product from overflowing however long the number
    // is: "99999999999" gives 2147483647.
    valeur = std::min<int64_t>(valeur * 10 + (c - u'0'), std::numeric_limits<int32_t>::max());
  }
  return static_cast<int32_t>(valeur);
}

// The character of "&#123;", "&#x7B;" or "&name;" (without "&" and ";"); false when there is none.
bool DecoderReference(StringView ANom, const TEntitesSgml& AEntites, String& ATexte) {
  if (ANom.size() >= 2 && ANom[0] == u'#') {
    const bool hexa = ANom[1] == u'x' || ANom[1] == u'X';
    const StringView chiffres = ANom.substr(hexa ? 2 : 1);
    // Eight digits at most, so even "FFFFFFFF" fits the 32-bit code without wrapping before the
    // range check.
    if (chiffres.empty() || chiffres.size() > 8) return false;
    uint32_t code = 0;
    for (const char16_t c : chiffres) {
      uint32_t chiffre;
      if (EstChiffre(c))
        chiffre = c - u'0';
      else if (hexa && c >= u'a' && c <= u'f')
        chiffre = c - u'a' + 10;
      else if (hexa && c >= u'A' && c <= u'F')
        chiffre = c - u'A' + 10;
      else
        return false;
      code = code * (hexa ? 16 : 10) + chiffre;
    }
    // Zero, lone surrogates and values past the last Unicode code point are refused, and the
    // caller then keeps the reference as written.
    if (code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
    if (code > 0xFFFF) {
      // UTF-16 needs a surrogate pair here: 0x1F600 leaves 0xF600, which gives 0xD83D and 0xDE00.
      code -= 0x10000;
      ATexte += static_cast<char16_t>(0xD800 + (code >> 10));
      ATexte += static_cast<char16_t>(0xDC00 + (code & 0x3FF));
    } else {
      ATexte += static_cast<char16_t>(code);
    }
    return true;
  }
  IPtr<IEntiteSgml> entite;
  // Nothing is appended on failure, so the caller can still copy the source characters.
  if (!AEntites.TryChercherEntiteParNom(ANom, entite)) return false;
  ATexte += entite->GetTexteCaractere();
  return true;
}

// References decoded in one pass; what does not read as one stays as it is, since these texts
// are shown whatever they hold.
String DecoderEntites(StringView ATexte) {
  const TEntitesHtml& entites = CreerEntitesHtmlParDefaut();
  constexpr size_t kLongueurMaxNom = 32;
  String resultat;
  resultat.reserve(ATexte.size());
  for (size_t i = 0; i < ATexte.size(); ++i) {
    if (ATexte[i] == u'&') {
      // When decoding fails, only the "&" is copied and the scan goes on with the next character,
      // so in "&x &amp;" the second reference is still decoded. Decoded text is not read again:
      // "&amp;lt;" ends as "&lt;".
      const size_t fin = ATexte.find(u';', i + 1);
      if (fin != StringView::npos && fin - i - 1 <= kLongueurMaxNom &&
          DecoderReference(ATexte.substr(i + 1, fin - i - 1), entites, resultat)) {
        i = fin;
        continue;
      }
    }
    resultat += ATexte[i];
  }
  return resultat;
}

}  // namespace

String MarquerTexteHtml(StringView ATexte, int32_t ALargeur) {
  if (ATexte.empty()) return {};
  const std::string largeur = std::to_string(ALargeur);
  return String(kMarqueurHtml) + u"[" + String(largeur.begin(), largeur.end()) + u"]" +
         String(ATexte);
}

bool EstTexteHtml(StringView ATexte) { return ATexte.starts_with(kMarqueurHtml); }

// Does not check the marker: the first 12 characters are cut whatever they are, so call
// EstTexteHtml first. "<veskohtml!>[200]abc" gives 200 and "abc".
String ExtraireTexteHtml(StringView ATexte, int32_t& AWidth, int32_t ADefaut) {
  AWidth = 0;
  size_t coupe = kPositionCrochet;
  if (ATexte.size() > kPositionCrochet && ATexte[kPositionCrochet] == u'[') {
    const size_t fin = ATexte.find(u']', kPositionCrochet + 1);
    // "[" without "]": the text stays whole.
    coupe = 0;
    if (fin != StringView::npos) {
      AWidth = LireEntierSature(ATexte.substr(kPositionCrochet + 1, fin - kPositionCrochet - 1));
      coupe = fin + 1;
    }
  }
  // Brackets that do not start with a digit, such as "[-5]", also read as 0 and get the default.
  if (AWidth == 0) AWidth = ADefaut;
  // substr throws when it starts past the end; a text shorter than the marker gives an empty
  // string instead.
  return String(ATexte.substr(std::min(coupe, ATexte.size())));
}

// Tags must go before entities are decoded, or the "<b>" written as "&lt;b&gt;" would be deleted
// as a tag.
String HtmlToPlainText(StringView ATexte) {
  String texte(ATexte);
  size_t position = 0;
  for (;;) {
    const size_t ouvrante = texte.find(u'<', position);
    if (ouvrante == String::npos) break;
    const size_t fermante = texte.find(u'>', ouvrante);
    if (fermante == String::npos) break;
    // A view into the string being edited, valid only until the replace below.
    const StringView interieur =
        StringView(texte).substr(ouvrante + 1, std::min<size_t>(fermante - ouvrante - 1, 6));
    const bool espace =
        texte.size() - fermante - 1 > 6 &&
        std::any_of(kBalisesEspace.begin(), kBalisesEspace.end(),
                    [&](StringView ABalise) { return interieur.starts_with(ABalise); });
    texte.replace(ouvrante, fermante - ouvrante + 1, espace ? u" " : u"");
    // Resumes where the tag stood; each turn shortens the text, so the loop ends.
    position = ouvrante;
  }
  String decode = DecoderEntites(texte);
  // Comes after decoding, which can itself produce no-break spaces, and before trimming, so that
  // those at the ends go too.
  std::replace(decode.begin(), decode.end(), u'\u00A0', u' ');
  return String(Rogner(decode));
}

// Only plain spaces are merged; a tab between words is copied.
String CollapseSpaces(StringView ATexte) {
  String resultat;
  for (const char16_t c : Rogner(ATexte))
    if (c != u' ' || resultat.empty() || resultat.back() != u' ') resultat += c;
  return resultat;
}

void RemoveChars(String& ATexte, StringView ACaracteres, bool AGarderEspaces) {
  String resultat;
  resultat.reserve(ATexte.size());
  for (const char16_t c : ATexte) {
    if (ACaracteres.find(c) != StringView::npos) continue;
    // Compares with the last kept character, so deleting "-" from "a - b" gives "a b".
    if (!AGarderEspaces && c == u' ' && !resultat.empty() && resultat.back() == u' ') continue;
    resultat += c;
  }
  ATexte = std::move(resultat);
}
