/*
 * Extracts translatable strings from two text formats by plain searching, without a full parser.
 * AnalyserChaines walks the marked-up text once and hands each key, text and number prefix to a
 * callback. TLecteurDrc reads the names and identifiers from the #define lines and the values from
 * the string lines, with a separate cursor for each, so the two kinds of reading can be
 * interleaved. Text that breaks off ends the reading without an error.
 */
#include "CommunProduits/Application/Traduction/AnalyseTraductions.h"

#include "CommunProduits/Objets/Balisage/EntiteSgml.h"
#include "CommunProduits/Objets/Balisage/FragmentSgml.h"
#include "CommunProduits/Objets/Nombres/Hexa.h"
#include "CommunProduits/Objets/Texte/Decoupage.h"
#include "CommunProduits/Objets/Texte/FinsDeLigne.h"
#include "CommunProduits/Serialisation/Textes/ConversionsTexte.h"

namespace {

constexpr StringView kNumero = u"numero=\"";
constexpr StringView kCle = u"cle=\"";
constexpr StringView kFin = u"</chaine>";
constexpr StringView kDefine = u"#define ";

}  // namespace

void AnalyserChaines(StringView ATexte, const TypeEntreeChaines& AEntree) {
  const TEntitesXml entites;
  auto decoder = [&](StringView ATexte) { return DecoderEntitesNommees(ATexte, entites, false); };
  size_t p = 0;
  // The first number at or after p, kept while it lies ahead: searching again from every element
  // would be quadratic when numbers are rare.
  size_t numero = ATexte.find(kNumero);
  for (;;) {
    // Once no number is left, numero stays npos and no further search is made.
    if (numero != StringView::npos && numero < p) numero = ATexte.find(kNumero, p);
    String prefixe;
    if (numero != StringView::npos) {
      const size_t debut = numero + kNumero.size();
      const size_t fin = ATexte.find(u'"', debut);
      // numero="12" gives the prefix "12 ", with the space that separates it from what follows.
      if (fin != StringView::npos) prefixe = String(ATexte.substr(debut, fin - debut)) + u' ';
    }
    const size_t cle = ATexte.find(kCle, p);
    if (cle == StringView::npos) return;
    const size_t debutCle = cle + kCle.size();
    const size_t q = ATexte.find(u'"', debutCle);
    if (q == StringView::npos) return;
    const String nom = decoder(ATexte.substr(debutCle, q - debutCle));
    String texte;
    // A slash right after the key's closing quote marks an element without content: the callback
    // still gets it, with an empty text.
    if (q + 1 < ATexte.size() && ATexte[q + 1] == u'/') {
      p = q + 2;
    } else {
      // Skips the quote and the one character after it, so the key must be the last attribute of
      // the tag.
      const size_t debut = q + 2;
      const size_t fin = debut <= ATexte.size() ? ATexte.find(kFin, debut) : StringView::npos;
      if (fin == StringView::npos) return;
      // Line ends are adjusted before the entities are decoded, so those written as entities
      // aren't touched; trimming comes last and sees the decoded text.
      texte =
          String(Rogner(decoder(AjusterFinsDeLigneParDefaut(ATexte.substr(debut, fin - debut)))));
      p = fin + kFin.size();
    }
    AEntree(nom, texte, prefixe);
  }
}

bool TLecteurDrc::Suivante(String& ANom, int32_t& AIdentifiant) {
  const size_t define = FTexte.find(kDefine, FDefines);
  if (define == StringView::npos) return false;
  const size_t debut = define + kDefine.size();
  const size_t espace = FTexte.find(u' ', debut);
  if (espace == StringView::npos) return false;
  ANom = String(FTexte.substr(debut, espace - debut));
  // The identifier is read from exactly five characters; the cursor then passes the space, those
  // five and one more.
  AIdentifiant = TexteEnEntier32(FTexte.substr(espace + 1, 5));
  FDefines = espace + 7;
  return true;
}

// Searches forward from the last value read, so values must be asked for in the order of the text.
// A name not found gives an empty string and leaves the cursor in place, so the next name can
// still be found.
String TLecteurDrc::LireValeur(StringView ANom) {
  const String entete = u"\t" + String(ANom) + u",\tL\"";
  const size_t ligne = FTexte.find(entete, FLignes);
  if (ligne == StringView::npos) return {};
  size_t r = ligne + entete.size();
  String valeur;
  for (;;) {
    const size_t barre = FTexte.find(u'\\', r);
    const size_t guillemet = FTexte.find(u'"', r);
    // The nearer of the backslash and the quote decides: a quote met first closes the value, while
    // an escaped one is passed over with its backslash.
    if (barre == StringView::npos || guillemet < barre) {
      const size_t fin = guillemet == StringView::npos ? FTexte.size() : guillemet;
      valeur += FTexte.substr(r, fin - r);
      FLignes = std::min(fin + 1, FTexte.size());
      return AjusterFinsDeLigneParDefaut(valeur);
    }
    valeur += FTexte.substr(r, barre - r);
    if (barre + 1 >= FTexte.size()) {
      FLignes = FTexte.size();
      return AjusterFinsDeLigneParDefaut(valeur);
    }
    const char16_t echappe = FTexte[barre + 1];
    r = barre + 2;
    switch (echappe) {
      case u'r':
        valeur += u'\r';
        break;
      case u'n':
        valeur += u'\n';
        break;
      case u't':
        valeur += u'\t';
        break;
      case u'x': {
        int code = 0;
        // Exactly four hexadecimal digits are needed: \x00E9 gives 14 * 16 + 9 = 233. A bad or
        // absent digit sets code to -1, which ends the loop.
        for (size_t i = 0; i < 4 && code >= 0; ++i) {
          uint8_t chiffre = 0;
          const bool valide =
              barre + 2 + i < FTexte.size() && ChiffreHexa(FTexte[barre + 2 + i], chiffre);
          code = valide ? code * 16 + chiffre : -1;
        }
        if (code < 0) {
          valeur += u'x';  // not a code unit: the letter itself
        } else {
          valeur += static_cast<char16_t>(code);
          // Moves past the four digits; in the other branch r stays just after the x, so what
          // follows is read as ordinary text.
          r = barre + 6;
        }
        break;
      }
      default:
        valeur += echappe;
    }
  }
}
