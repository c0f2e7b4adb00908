/*
 * Saves the lasting part of the configuration under a "Version1" element and loads it back through
 * the ordinary setters, so that trimming, known lists and the revision follow their usual rules.
 * Small helpers find child elements and turn missing ones into empty texts or lists, which lets
 * the loader run straight through an incomplete file. The known lists are loaded before the values
 * in force, because those values add themselves to the lists. The user agent and the system's
 * proxies and exceptions are not written.
 */
#include <array>
#include <cstdint>
#include <limits>

#include "CommunProduits/Application/Diagnostics/TraceSimple.h"
#include "CommunProduits/Base/Exception.h"
#include "CommunProduits/Internet/ConfigClientsHttp.h"
#include "CommunProduits/Serialisation/Textes/ConversionsTexte.h"
#include "CommunProduits/Serialisation/Xml/XMLUtils.h"

// The XML form of TypeConfigClientsHttp in "ConfigClientsHttp.xcfg". The file is shared by every
// program of the maker on the machine: a value one of them cannot read is skipped (and traced by
// its element's name only, never its content), so that one bad value stops no program.

namespace {

constexpr StringView kTrace = u"ConfigClientsHttp";

// The index of a name is the numeric value of its kind, for writing as for reading, so the order
// must follow TypeGenreConfigProxyClientsHttp.
constexpr std::array<StringView, 4> kNomsGenres{u"gcpConfigSysteme", u"gcpConfigVesk",
                                                u"gcpUrlConfig", u"gcpWpad"};

void TracerIllisible(StringView AElement) {
  TTraceSimple::Tracer(kTrace, String(u"Valeur illisible ignorée : ") + String(AElement), 0);
}

// Returns the first matching element, or an empty node that callers can test; any later element of
// the same name is ignored.
TNoeudXml Fils(const TNoeudXml& AParent, StringView ANom) {
  for (const TNoeudXml& fils : AParent.Fils())
    if (fils.Type() == TypeNoeudXml::Element && fils.Nom() == ANom) return fils;
  return {};
}

std::vector<TNoeudXml> FilsNommes(const TNoeudXml& AParent, StringView ANom) {
  std::vector<TNoeudXml> fils;
  // Accepts the empty node that Fils returns, so a missing list element reads as an empty list.
  if (!AParent) return fils;
  for (const TNoeudXml& noeud : AParent.Fils())
    if (noeud.Type() == TypeNoeudXml::Element && noeud.Nom() == ANom) fils.push_back(noeud);
  return fils;
}

// A missing element and an empty one both read as an empty text.
String Texte(const TNoeudXml& ANoeud) {
  return ANoeud ? TXMLUtils::ValeurTexte(ANoeud, {}, {}) : String();
}

std::vector<String> TextesDesFils(const TNoeudXml& AParent, StringView AElement, StringView AFils) {
  std::vector<String> textes;
  for (const TNoeudXml& fils : FilsNommes(Fils(AParent, AElement), AFils))
    textes.push_back(Texte(fils));
  return textes;
}

// The list element is written even for an empty set.
void EcrireListe(TNoeudXml AVersion, StringView AElement, StringView AFils,
                 const TEnsembleChainesTrie& AEnsemble) {
  TNoeudXml liste = TXMLUtils::AjouterNoeudFils(AVersion, AElement);
  for (const String& element : AEnsemble.Elements())
    TXMLUtils::AjouterNoeudTexte(liste, AFils, element);
}

// Reads into 64 bits first so that the range can be checked before narrowing: "4294967295" is
// accepted, "4294967296" and "-1" are refused. ASchema is left untouched on refusal.
bool LireSchema(StringView ATexte, uint32_t& ASchema) {
  int64_t valeur = 0;
  if (!TryTexteEnEntier64(ATexte, valeur) || valeur < 0 ||
      valeur > std::numeric_limits<uint32_t>::max())
    return false;
  ASchema = static_cast<uint32_t>(valeur);
  return true;
}

}  // namespace

void TypeConfigClientsHttp::EcrireXml(TNoeudXml AParent) const {
  // Only the former "Version1" is removed, so that a single one remains; other children of AParent
  // are kept.
  if (TNoeudXml ancien = Fils(AParent, u"Version1")) TXMLUtils::SupprimerNoeud(ancien);
  TNoeudXml version = TXMLUtils::AjouterNoeudFils(AParent, u"Version1");
  // This element carries FAnciennesVersionsTLS, and LireXml reads it back into the same field; the
  // two sides must keep the same pairing.
  TXMLUtils::AjouterNoeudBool(version, u"UtiliserVersionsTLSDuSysteme", FAnciennesVersionsTLS);
  // A kind outside the table is written as the first name, which avoids reading past its end.
  const StringView genre =
      FGenreConfigProxy < kNomsGenres.size() ? kNomsGenres[FGenreConfigProxy] : kNomsGenres[0];
  TXMLUtils::AjouterNoeudTexte(version, u"GenreConfigProxy", genre);
  TXMLUtils::AjouterNoeudTexte(version, u"ProxyHttpVesk", FProxyHttpVesk);
  TXMLUtils::AjouterNoeudTexte(version, u"ProxyHttpsVesk", FProxyHttpsVesk);
  EcrireListe(version, u"ExceptionsProxiesVesk", u"Exception", FTabExceptionsProxiesVesk);
  TXMLUtils::AjouterNoeudTexte(version, u"UrlConfigProxies", FUrlConfigProxies);
  EcrireListe(version, u"ProxiesConnus", u"Proxy", FTabProxiesConnus);
  EcrireListe(version, u"ExceptionsProxiesConnues", u"Exception", FTabExceptionsProxiesConnues);
  EcrireListe(version, u"UrlConfigProxiesConnues", u"Url", FTabUrlConfigProxiesConnues);
  EcrireListe(version, u"UrlTest", u"Url", FTabUrlTest);
  TNoeudXml infos = TXMLUtils::AjouterNoeudFils(version, u"InfoAuthProxies");
  // The same index serves the proxy name and its credentials, which relies on the two containers
  // staying the same length and order.
  for (size_t i = 0; i < FTabInfoAuth.size(); ++i) {
    TNoeudXml info = TXMLUtils::AjouterNoeudFils(infos, u"InfoAuthProxy");
    info.SetAttribut(u"Proxy", FTabProxiesAvecInfoAuth.Elements()[i]);
    TXMLUtils::AjouterNoeudCard(info, u"Schema", FTabInfoAuth[i].Schema);
    TXMLUtils::AjouterNoeudTexte(info, u"Identifiant", FTabInfoAuth[i].Identifiant.GetValeurHexa());
    TXMLUtils::AjouterNoeudTexte(info, u"MotDePasse", FTabInfoAuth[i].MotDePasse.GetValeurHexa());
  }
}

// Without a "Version1" element nothing is touched, revision included. With one, a missing list or
// text empties the matching setting, whereas a missing TLS flag leaves the current value.
void TypeConfigClientsHttp::LireXml(const TNoeudXml& AParent) {
  const TNoeudXml version = Fils(AParent, u"Version1");
  if (!version) return;
  // The known lists are replaced first. Done after the setters below, the replacement would drop
  // the proxies, exceptions and PAC address that these have just added.
  SetTabProxiesConnus(TextesDesFils(version, u"ProxiesConnus", u"Proxy"));
  SetTabExceptionsProxiesConnues(TextesDesFils(version, u"ExceptionsProxiesConnues", u"Exception"));
  SetTabUrlConfigProxiesConnues(TextesDesFils(version, u"UrlConfigProxiesConnues", u"Url"));

  const String anciennesVersions = Texte(Fils(version, u"UtiliserVersionsTLSDuSysteme"));
  // An absent flag is not an error, so it is neither converted nor traced.
  if (!anciennesVersions.empty()) {
    try {
      SetAnciennesVersionsTLS(XsdBooleanEnBool(anciennesVersions));
    } catch (const Exception&) {
      TracerIllisible(u"UtiliserVersionsTLSDuSysteme");
    }
  }

  const String genre = Texte(Fils(version, u"GenreConfigProxy"));
  TypeGenreConfigProxyClientsHttp genreLu = gcpConfigSysteme;
  // An absent kind counts as known: gcpConfigSysteme applies without a trace. An unrecognised name
  // ends in the same kind, but is traced.
  bool genreConnu = genre.empty();
  for (size_t i = 0; i < kNomsGenres.size(); ++i) {
    if (ComparerClesConfigHttp(genre, kNomsGenres[i]) == 0) {
      genreLu = static_cast<TypeGenreConfigProxyClientsHttp>(i);
      genreConnu = true;
    }
  }
  if (!genreConnu) TracerIllisible(u"GenreConfigProxy");
  SetGenreConfigProxy(genreLu);

  SetProxyHttpVesk(Texte(Fils(version, u"ProxyHttpVesk")));
  SetProxyHttpsVesk(Texte(Fils(version, u"ProxyHttpsVesk")));
  SetTabExceptionsProxiesVesk(TextesDesFils(version, u"ExceptionsProxiesVesk", u"Exception"));
  SetUrlConfigProxies(Texte(Fils(version, u"UrlConfigProxies")));
  SetTabUrlTest(TextesDesFils(version, u"UrlTest", u"Url"));
  LireInfoAuthProxies(version);
}

// Stored credentials are dropped even when the file holds none. The revision rises by one for
// that, plus one for each entry accepted; if a proxy appears twice, the later entry replaces the
// earlier.
void TypeConfigClientsHttp::LireInfoAuthProxies(const TNoeudXml& AVersion) {
  FTabProxiesAvecInfoAuth.Vider();
  FTabInfoAuth.clear();
  ++FRevision;
  for (const TNoeudXml& info : FilsNommes(Fils(AVersion, u"InfoAuthProxies"), u"InfoAuthProxy")) {
    const TNoeudXml schema = Fils(info, u"Schema");
    const TNoeudXml identifiant = Fils(info, u"Identifiant");
    const TNoeudXml motDePasse = Fils(info, u"MotDePasse");
    // Declared inside the loop so that an entry left half filled by a failed conversion cannot
    // leak into the next one.
    TypeInfoAuthHttp infoAuth;
    bool lu = info.AAttribut(u"Proxy") && schema && identifiant && motDePasse &&
              LireSchema(Texte(schema), infoAuth.Schema);
    if (lu) {
      // A failed conversion rejects this entry alone, and the loop goes on with the others.
      try {
        infoAuth.Identifiant.AffecterHexa(Texte(identifiant));
        infoAuth.MotDePasse.AffecterHexa(Texte(motDePasse));
      } catch (const Exception&) {
        lu = false;
      }
    }
    // An entry is stored only when all its parts were read, through SetInfoAuthProxy, which keeps
    // the two containers aligned whatever the order in the file.
    if (lu)
      SetInfoAuthProxy(info.Attribut(u"Proxy"), infoAuth);
    else
      TracerIllisible(u"InfoAuthProxy");
  }
}
