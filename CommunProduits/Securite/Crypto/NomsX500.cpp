#include "CommunProduits/Securite/Crypto/NomsX500.h"

#include <openssl/asn1.h>
#include <openssl/objects.h>
#include <openssl/x509.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "CommunProduits/Base/Format.h"
#include "CommunProduits/Objets/Texte/Casse.h"
#include "CommunProduits/Securite/Crypto/AppelsCrypto.h"
#include "CommunProduits/Securite/Crypto/PointeursOpenSsl.h"

namespace {

struct TypeNomCourt {
  const char16_t* Nom;
  const char* Oid;
};

constexpr TypeNomCourt kNomsCourts[] = {
    {u"CN", "2.5.4.3"},
    {u"O", "2.5.4.10"},
    {u"OU", "2.5.4.11"},
    {u"C", "2.5.4.6"},
    {u"L", "2.5.4.7"},
    {u"S", "2.5.4.8"},
    {u"STREET", "2.5.4.9"},
    {u"E", "1.2.840.113549.1.9.1"},
    {u"DC", "0.9.2342.19200300.100.1.25"},
    {u"T", "2.5.4.12"},
    {u"G", "2.5.4.42"},
    {u"I", "2.5.4.43"},
    {u"SN", "2.5.4.4"},
    {u"SERIALNUMBER", "2.5.4.5"},
};
constexpr char kOidPays[] = "2.5.4.6";

// CRYPT_E_INVALID_X500_STRING.
constexpr uint32_t kErreurNomInvalide = 0x80092023;

constexpr uint32_t kMasqueType = 0xFFFF;

String Cle(const ASN1_OBJECT* AObjet, uint32_t ATypeTexte) {
  const std::string oid = TexteOid(AObjet);
  if ((ATypeTexte & kMasqueType) == CERT_X500_NAME_STR)
    for (const TypeNomCourt& n : kNomsCourts)
      if (oid == n.Oid) return n.Nom;
  return DepuisUtf8(oid);
}

String Valeur(const ASN1_STRING* AValeur) {
  unsigned char* utf8 = nullptr;
  const int longueur = ASN1_STRING_to_UTF8(&utf8, AValeur);
  if (longueur < 0) return {};
  String valeur = DepuisUtf8(std::string_view(reinterpret_cast<char*>(utf8), longueur));
  OPENSSL_free(utf8);
  return valeur;
}

bool DoitEtreEntreGuillemets(StringView AValeur) {
  if (AValeur.empty()) return false;
  if (AValeur.front() == u' ' || AValeur.back() == u' ') return true;
  return AValeur.find_first_of(u",+=\"<>#;\r\n") != StringView::npos;
}

String Citer(StringView AValeur) {
  String texte = u"\"";
  for (char16_t c : AValeur) {
    if (c == u'"') texte += u'"';
    texte += c;
  }
  return texte + u'"';
}

[[noreturn]] void RaiserNomInvalide() {
  throw Exception(Format(kAppelEncodageNom.Pattern,
                         {kErreurNomInvalide, u"Chaîne X.500 non valide", u"EncoderNomX500"}));
}

struct TypeAttribut {
  String Cle;
  String Valeur;
  bool NouvelRdn;
};

bool EstBlanc(char16_t c) { return c == u' ' || c == u'\t'; }

// The attributes of the text, in text order.
std::vector<TypeAttribut> Analyser(StringView ATexte, uint32_t ADrapeaux) {
  String separateurs;
  if (ADrapeaux & CERT_NAME_STR_SEMICOLON_FLAG) separateurs += u';';
  if (ADrapeaux & CERT_NAME_STR_CRLF_FLAG) separateurs += u"\r\n";
  if (separateurs.empty()) separateurs = u",;";
  const bool avecPlus = !(ADrapeaux & CERT_NAME_STR_NO_PLUS_FLAG);
  const bool avecGuillemets = !(ADrapeaux & CERT_NAME_STR_NO_QUOTING_FLAG);
  std::vector<TypeAttribut> attributs;
  size_t i = 0;
  bool nouvelRdn = true;
  while (i < ATexte.size()) {
    // The separators of CR LF are also blanks between attributes.
    while (i < ATexte.size() && (EstBlanc(ATexte[i]) || ATexte[i] == u'\r' || ATexte[i] == u'\n'))
      ++i;
    if (i == ATexte.size()) break;
    const size_t egal = ATexte.find(u'=', i);
    if (egal == StringView::npos) RaiserNomInvalide();
    StringView cle = ATexte.substr(i, egal - i);
    while (!cle.empty() && EstBlanc(cle.back())) cle.remove_suffix(1);
    if (cle.empty()) RaiserNomInvalide();
    i = egal + 1;
    while (i < ATexte.size() && EstBlanc(ATexte[i])) ++i;
    String valeur;
    if (avecGuillemets && i < ATexte.size() && ATexte[i] == u'"') {
      ++i;
      for (;;) {
        if (i == ATexte.size()) RaiserNomInvalide();
        if (ATexte[i] == u'"') {
          if (i + 1 < ATexte.size() && ATexte[i + 1] == u'"') {
            valeur += u'"';
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        valeur += ATexte[i++];
      }
      while (i < ATexte.size() && EstBlanc(ATexte[i])) ++i;
    } else {
      const size_t debut = i;
      while (i < ATexte.size() && separateurs.find(ATexte[i]) == String::npos &&
             !(avecPlus && ATexte[i] == u'+'))
        ++i;
      StringView brute = ATexte.substr(debut, i - debut);
      while (!brute.empty() && EstBlanc(brute.back())) brute.remove_suffix(1);
      valeur = String(brute);
    }
    attributs.push_back({String(cle), std::move(valeur), nouvelRdn});
    if (i == ATexte.size()) break;
    if (avecPlus && ATexte[i] == u'+')
      nouvelRdn = false;
    else if (separateurs.find(ATexte[i]) != String::npos)
      nouvelRdn = true;
    else
      RaiserNomInvalide();
    ++i;
    if (i == ATexte.size()) RaiserNomInvalide();
  }
  return attributs;
}

// Whether PrintableString can hold the value.
bool EstImprimable(const std::string& AValeur) {
  return std::all_of(AValeur.begin(), AValeur.end(), [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
           std::string_view(" '()+,-./:=?").find(c) != std::string_view::npos;
  });
}

ASN1_OBJECT* ObjetDeCle(StringView ACle) {
  const String majuscules = MajusculesInvariantes(ACle);
  for (const TypeNomCourt& n : kNomsCourts)
    if (majuscules == n.Nom) return OBJ_txt2obj(n.Oid, 1);
  StringView oid = ACle;
  if (majuscules.starts_with(u"OID.")) oid.remove_prefix(4);
  // Dotted numbers, none empty.
  if (oid.empty() || oid.front() == u'.' || oid.back() == u'.' ||
      oid.find(u"..") != StringView::npos || !std::all_of(oid.begin(), oid.end(), [](char16_t c) {
        return (c >= u'0' && c <= u'9') || c == u'.';
      }))
    return nullptr;
  return OBJ_txt2obj(EnUtf8(oid).c_str(), 1);
}

}  // namespace

std::string TexteOid(const ASN1_OBJECT* AObjet) {
  const int longueur = OBJ_obj2txt(nullptr, 0, AObjet, 1);
  if (longueur <= 0) return {};
  std::string texte(static_cast<size_t>(longueur) + 1, '\0');
  OBJ_obj2txt(texte.data(), longueur + 1, AObjet, 1);
  texte.resize(static_cast<size_t>(longueur));
  return texte;
}

String NomX500EnTexte(const X509_NAME* ANom, uint32_t ATypeTexte) {
  std::vector<std::vector<String>> rdns;
  int rdnPrecedent = -1;
  const int nombre = X509_NAME_entry_count(ANom);
  const bool avecGuillemets = !(ATypeTexte & CERT_NAME_STR_NO_QUOTING_FLAG);
  for (int i = 0; i < nombre; ++i) {
    const X509_NAME_ENTRY* entree = X509_NAME_get_entry(ANom, i);
    const int rdn = X509_NAME_ENTRY_set(entree);
    if (rdns.empty() || rdn != rdnPrecedent) rdns.emplace_back();
    rdnPrecedent = rdn;
    String valeur = Valeur(X509_NAME_ENTRY_get_data(entree));
    if (avecGuillemets && DoitEtreEntreGuillemets(valeur)) valeur = Citer(valeur);
    if ((ATypeTexte & kMasqueType) == CERT_SIMPLE_NAME_STR)
      rdns.back().push_back(std::move(valeur));
    else
      rdns.back().push_back(Cle(X509_NAME_ENTRY_get_object(entree), ATypeTexte) + u'=' + valeur);
  }
  if (ATypeTexte & CERT_NAME_STR_REVERSE_FLAG) std::reverse(rdns.begin(), rdns.end());
  const StringView separateurRdn = ATypeTexte & CERT_NAME_STR_SEMICOLON_FLAG ? u"; "
                                   : ATypeTexte & CERT_NAME_STR_CRLF_FLAG    ? u"\r\n"
                                                                             : u", ";
  const StringView separateurValeurs = ATypeTexte & CERT_NAME_STR_NO_PLUS_FLAG ? u" " : u" + ";
  String texte;
  for (size_t r = 0; r < rdns.size(); ++r) {
    if (r > 0) texte += separateurRdn;
    for (size_t v = 0; v < rdns[r].size(); ++v) {
      if (v > 0) texte += separateurValeurs;
      texte += rdns[r][v];
    }
  }
  return texte;
}

String NomX500EnTexte(const TBytes& ANomDer, uint32_t ATypeTexte) {
  const unsigned char* p = ANomDer.data();
  TPtrNomX509 nom(d2i_X509_NAME(nullptr, &p, static_cast<long>(ANomDer.size())));
  if (!nom) RaiserEchecOpenSsl(kAppelDecodage, u"d2i_X509_NAME");
  return NomX500EnTexte(nom.get(), ATypeTexte);
}

TBytes EncoderNomX500(StringView ATexte, uint32_t ATypeTexte) {
  const uint32_t type = ATypeTexte & kMasqueType;
  if (type != CERT_OID_NAME_STR && type != CERT_X500_NAME_STR) RaiserNomInvalide();
  std::vector<TypeAttribut> attributs = Analyser(ATexte, ATypeTexte);
  if (ATypeTexte & CERT_NAME_STR_REVERSE_FLAG) {
    // The RDNs change order, the values inside each keep theirs.
    std::vector<TypeAttribut> inverses;
    size_t fin = attributs.size();
    while (fin > 0) {
      size_t debut = fin - 1;
      while (!attributs[debut].NouvelRdn) --debut;
      for (size_t i = debut; i < fin; ++i) inverses.push_back(std::move(attributs[i]));
      fin = debut;
    }
    attributs = std::move(inverses);
  }
  TPtrNomX509 nom(X509_NAME_new());
  if (!nom) RaiserEchecOpenSsl(kAppelEncodageNom, u"X509_NAME_new");
  for (const TypeAttribut& a : attributs) {
    std::unique_ptr<ASN1_OBJECT, TLiberationOpenSsl<ASN1_OBJECT_free>> objet(ObjetDeCle(a.Cle));
    if (!objet) RaiserNomInvalide();
    const std::string valeur = EnUtf8(a.Valeur);
    const int genre = TexteOid(objet.get()) == kOidPays && EstImprimable(valeur)
                          ? V_ASN1_PRINTABLESTRING
                          : V_ASN1_UTF8STRING;
    const bool premier = X509_NAME_entry_count(nom.get()) == 0;
    VerifierOpenSsl(
        X509_NAME_add_entry_by_OBJ(
            nom.get(), objet.get(), genre, reinterpret_cast<const unsigned char*>(valeur.data()),
            static_cast<int>(valeur.size()), -1, a.NouvelRdn || premier ? 0 : -1),
        kAppelEncodageNom, u"X509_NAME_add_entry_by_OBJ");
  }
  unsigned char* der = nullptr;
  const int longueur = i2d_X509_NAME(nom.get(), &der);
  if (longueur < 0) RaiserEchecOpenSsl(kAppelEncodageNom, u"i2d_X509_NAME");
  TBytes octets(der, der + longueur);
  OPENSSL_free(der);
  return octets;
}
