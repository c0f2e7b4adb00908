/*
 * Splits an http or https URL into scheme, account, host, port, path and extra text, and builds a
 * URL back from those parts. Parsing settles the scheme first, then cuts the authority from the
 * path, and reports failure as a numeric code that one setter raises and the other turns into
 * false. Both setters parse into a local object and move it over the current one only on success,
 * so a bad URL leaves the old parts intact.
 */
#include "CommunProduits/Http/UrlDecomposee.h"

#include "CommunProduits/Http/ExceptionWinhttp.h"
#include "CommunProduits/Objets/Texte/Casse.h"
#include "CommunProduits/Securite/Crypto/Hachage.h"

namespace {

constexpr uint32_t kUrlInvalide = 12005;
constexpr uint32_t kSchemaInconnu = 12006;
constexpr uint16_t kPortHttp = 80;
constexpr uint16_t kPortHttps = 443;

// ADebut must already be lowercase, as only ATexte is converted.
bool CommenceParSansCasse(StringView ATexte, StringView ADebut) {
  return ATexte.size() >= ADebut.size() &&
         MinusculesInvariantes(ATexte.substr(0, ADebut.size())) == ADebut;
}

bool EstAlphanumerique(char16_t C) {
  return (C >= u'a' && C <= u'z') || (C >= u'A' && C <= u'Z') || (C >= u'0' && C <= u'9');
}

bool LirePort(StringView ATexte, uint16_t& APort) {
  // Five digits at most keep the value under 100000, far from overflow. "00080" reads as 80, while
  // "0" and "65536" are refused.
  if (ATexte.empty() || ATexte.size() > 5) return false;
  uint32_t port = 0;
  for (char16_t c : ATexte) {
    if (c < u'0' || c > u'9') return false;
    port = port * 10 + (c - u'0');
  }
  if (port == 0 || port > 65535) return false;
  APort = static_cast<uint16_t>(port);
  return true;
}

// Splits a URL whose scheme is http or https; 0 or the WinHTTP code of the failure.
uint32_t Decomposer(StringView AUrl, TypeUrlDecomposee& AParties) {
  StringView reste;
  if (CommenceParSansCasse(AUrl, u"https://")) {
    AParties.Https = true;
    reste = AUrl.substr(8);
  } else if (CommenceParSansCasse(AUrl, u"http://")) {
    AParties.Https = false;
    reste = AUrl.substr(7);
  } else {
    // "http:" without "//" counts as a malformed URL; any other text, "https:" without "//"
    // included, gets the unknown-scheme code.
    return CommenceParSansCasse(AUrl, u"http:") ? kUrlInvalide : kSchemaInconnu;
  }
  const size_t finAutorite = reste.find_first_of(u"/?#");
  StringView autorite = reste.substr(0, finAutorite);
  const StringView suite =
      finAutorite == StringView::npos ? StringView() : reste.substr(finAutorite);
  // The last "@" ends the account and its first ":" ends the user, so a password may hold both:
  // "u:a:b@c@h" gives user "u", password "a:b@c" and host "h".
  const size_t arobase = autorite.rfind(u'@');
  if (arobase != StringView::npos) {
    const StringView compte = autorite.substr(0, arobase);
    const size_t deuxPoints = compte.find(u':');
    AParties.Identifiant = String(compte.substr(0, deuxPoints));
    if (deuxPoints != StringView::npos) AParties.MotDePasse = String(compte.substr(deuxPoints + 1));
    autorite = autorite.substr(arobase + 1);
  }
  StringView hote = autorite;
  StringView port;
  if (autorite.starts_with(u'[')) {
    const size_t crochet = autorite.find(u']');
    if (crochet == StringView::npos) return kUrlInvalide;
    // "[::1]:8080" gives host "::1" and port "8080". After the bracket, only the end or ":" and a
    // port is accepted.
    hote = autorite.substr(1, crochet - 1);
    const StringView apres = autorite.substr(crochet + 1);
    if (!apres.empty()) {
      if (apres[0] != u':') return kUrlInvalide;
      port = apres.substr(1);
      if (port.empty()) return kUrlInvalide;
    }
  } else if (const size_t deuxPoints = autorite.rfind(u':'); deuxPoints != StringView::npos) {
    hote = autorite.substr(0, deuxPoints);
    port = autorite.substr(deuxPoints + 1);
    if (port.empty()) return kUrlInvalide;
  }
  // Only a bracketed host may hold a ":"; brackets only ever delimit one.
  if (hote.empty() || hote.find_first_of(u"[]") != StringView::npos ||
      (!autorite.starts_with(u'[') && hote.find(u':') != StringView::npos))
    return kUrlInvalide;
  // The scheme's default comes first because LirePort writes its result only on success and is not
  // called without a port.
  AParties.PortTcp = AParties.Https ? kPortHttps : kPortHttp;
  if (!port.empty() && !LirePort(port, AParties.PortTcp)) return kUrlInvalide;
  AParties.NomServeur = String(hote);
  const size_t debutExtra = suite.find_first_of(u"?#");
  AParties.ParamUrl = String(suite.substr(0, debutExtra));
  if (debutExtra != StringView::npos) AParties.ExtraInfo = String(suite.substr(debutExtra));
  return 0;
}

// The scheme as the caller wrote it, and the text to split as an http URL.
uint32_t DecomposerAvecProtocole(StringView AUrl, TypeUrlDecomposee& AParties) {
  AParties = {};
  if (CommenceParSansCasse(AUrl, u"http:")) {
    AParties.Protocole = u"http";
    return Decomposer(AUrl, AParties);
  }
  if (CommenceParSansCasse(AUrl, u"https:")) {
    AParties.Protocole = u"https";
    return Decomposer(AUrl, AParties);
  }
  size_t fin = 0;
  while (fin < AUrl.size() && EstAlphanumerique(AUrl[fin])) ++fin;
  if (fin == 0 || fin == AUrl.size() || AUrl[fin] != u':') return Decomposer(AUrl, AParties);
  const String protocole(AUrl.substr(0, fin));
  const uint32_t code = Decomposer(u"http" + String(AUrl.substr(fin)), AParties);
  AParties.Protocole = protocole;
  return code;
}

}  // namespace

TypeUrlDecomposee::TypeUrlDecomposee(StringView AUrlComplete) { SetUrlComplete(AUrlComplete); }

void TypeUrlDecomposee::SetUrlComplete(StringView AUrl) {
  TypeUrlDecomposee parties;
  const uint32_t code = DecomposerAvecProtocole(AUrl, parties);
  if (code != 0) throw EExceptionWinhttp(code, u"WinHttpCrackUrl");
  *this = std::move(parties);
}

bool TypeUrlDecomposee::TrySetUrlComplete(StringView AUrl) {
  TypeUrlDecomposee parties;
  if (DecomposerAvecProtocole(AUrl, parties) != 0) return false;
  *this = std::move(parties);
  return true;
}

bool TypeUrlDecomposee::TryGetUrlComplete(String& AUrl) const {
  AUrl.clear();
  if (NomServeur.empty()) return false;
  // Parts filled in by hand may have no Protocole; the Https flag then chooses the scheme.
  AUrl = Protocole.empty() ? String(Https ? u"https" : u"http") : Protocole;
  AUrl += u"://";
  if (!Identifiant.empty() || !MotDePasse.empty()) {
    AUrl += Identifiant;
    if (!MotDePasse.empty()) AUrl += u":" + MotDePasse;
    AUrl += u"@";
  }
  // A host holding ":" gets its brackets back, or its last group would be read as a port.
  AUrl += NomServeur.find(u':') == String::npos ? NomServeur : u"[" + NomServeur + u"]";
  if (PortTcp != 0 && PortTcp != (Https ? kPortHttps : kPortHttp))
    AUrl += u":" + DepuisLatin1(std::to_string(PortTcp));
  // A path set without its leading slash (a stored web root such as "admin") must not run into the port.
  if (!ParamUrl.empty() && ParamUrl.front() != u'/') AUrl += u'/';
  AUrl += ParamUrl + ExtraInfo;
  return true;
}

String TypeUrlDecomposee::GetUrlComplete() const {
  String url;
  if (!TryGetUrlComplete(url)) throw EExceptionWinhttp(kUrlInvalide, u"WinHttpCreateUrl");
  return url;
}

String TypeUrlDecomposee::AuthentificationBasique() const {
  // A password without a user gives no header either.
  if (Identifiant.empty()) return {};
  return u"Authorization: Basic " + EncoderBase64Ansi(Identifiant + u":" + MotDePasse);
}
