/*
 * Replaces secret values in a text with a marker that gives only their length. Each name goes
 * through two passes over the same working copy, one for JSON members and one for form items, so
 * the caller need not know which format the server used.
 */
#include "console/messagerie/MasquageSecretsOAuth.h"

#include <array>

#include "CommunProduits/Base/Format.h"

namespace {

constexpr std::array<StringView, 5> kNomsSecrets = {u"access_token", u"refresh_token", u"id_token",
                                                    u"code", u"device_code"};

String Masque(size_t ALongueur) { return Format(u"***(%d)", {int64_t(ALongueur)}); }

bool EstBlanc(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; }

// "name" : "value": the value's characters up to the closing quote, escapes kept.
void MasquerMembresJson(String& ATexte, StringView ANom) {
  const String cle = u"\"" + String(ANom) + u"\"";
  // The search resumes just after the start of the last match, so repeated members are masked too.
  for (size_t position = ATexte.find(cle); position != String::npos;
       position = ATexte.find(cle, position + 1)) {
    size_t i = position + cle.size();
    while (i < ATexte.size() && EstBlanc(ATexte[i])) ++i;
    // Without a colon, the quoted name is itself a value, not a key.
    if (i >= ATexte.size() || ATexte[i] != u':') continue;
    ++i;
    while (i < ATexte.size() && EstBlanc(ATexte[i])) ++i;
    if (i >= ATexte.size() || ATexte[i] != u'"') continue;
    const size_t debut = ++i;
    while (i < ATexte.size() && ATexte[i] != u'"') i += ATexte[i] == u'\\' ? 2 : 1;
    // An unterminated value is masked to the end of the text; the bound also covers a final
    // backslash, which pushes i past the end.
    const size_t fin = i < ATexte.size() ? i : ATexte.size();
    ATexte.replace(debut, fin - debut, Masque(fin - debut));
  }
}

// name=value at the start of the text or after "&", "?" or a blank, up to "&" or a blank.
void MasquerElementsFormulaire(String& ATexte, StringView ANom) {
  const String cle = String(ANom) + u"=";
  for (size_t position = ATexte.find(cle); position != String::npos;
       position = ATexte.find(cle, position + 1)) {
    if (position > 0) {
      const char16_t avant = ATexte[position - 1];
      // Keeps "code=" from matching inside "device_code=", where the character before it is "_".
      if (avant != u'&' && avant != u'?' && !EstBlanc(avant)) continue;
    }
    const size_t debut = position + cle.size();
    size_t fin = debut;
    while (fin < ATexte.size() && ATexte[fin] != u'&' && !EstBlanc(ATexte[fin])) ++fin;
    ATexte.replace(debut, fin - debut, Masque(fin - debut));
  }
}

}  // namespace

String MasquerSecretsOAuth(StringView ATexte) {
  String texte(ATexte);
  for (const StringView nom : kNomsSecrets) {
    MasquerMembresJson(texte, nom);
    MasquerElementsFormulaire(texte, nom);
  }
  return texte;
}
