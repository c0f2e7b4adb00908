/*
 * Holds the proxy, TLS and credential settings of HTTP clients and works out from them which proxy
 * a session or a single request takes. A change raises FRevision, either in the small private
 * helpers or on the spot, and a newly set proxy, exception or PAC address also joins the matching
 * list of known values. Credentials sit in two parallel containers, an ordered set of proxy names
 * and a vector, tied by a common index, so both must be edited together. GetInfoProxy describes a
 * whole session, while ResoudreProxy answers for one host and may leave the decision to a PAC
 * file.
 */
#include "CommunProduits/Internet/ConfigClientsHttp.h"

#include <algorithm>

#include "CommunProduits/Http/ProxiesHttp.h"
#include "CommunProduits/Objets/Texte/Decoupage.h"
#include "CommunProduits/Plateforme/TransfertHttp.h"

namespace {

// The set {"a", "b"} gives "a;b" and an empty set gives an empty text. The separator goes in only
// once texte holds something, so none can lead.
String Joindre(const TEnsembleChainesTrie& AEnsemble) {
  String texte;
  for (const String& element : AEnsemble.Elements()) {
    if (!texte.empty()) texte += u';';
    texte += element;
  }
  return texte;
}

// The scheme counts too: the same name and password under another scheme are a different attempt,
// which TryGetInfoAuthProxy must still let through.
bool MemesInfoAuth(const TypeInfoAuthHttp& A, const TypeInfoAuthHttp& B) {
  return A.Schema == B.Schema && A.Identifiant.MemeValeurQue(B.Identifiant) &&
         A.MotDePasse.MemeValeurQue(B.MotDePasse);
}

// Used both to store credentials and to hand them out. The fields are listed one by one, so a
// field added to TypeInfoAuthHttp must be added here or it is lost on the way.
TypeInfoAuthHttp CopieInfoAuth(const TypeInfoAuthHttp& A) {
  return {A.Schema, A.Identifiant.Dupliquer(), A.MotDePasse.Dupliquer()};
}

}  // namespace

// Fills the set directly, without counting a change, so a new object starts at revision 0.
// SetTabExceptionsProxiesConnues replaces these three defaults along with the rest.
TypeConfigClientsHttp::TypeConfigClientsHttp() {
  for (StringView exception : {u"127.0.0.1", u"localhost", u"<local>"})
    FTabExceptionsProxiesConnues.Ajouter(exception);
}

// The comparison uses the trimmed text, which is also what gets stored: setting " x " over "x"
// changes nothing and leaves the revision alone.
bool TypeConfigClientsHttp::ChangerTexte(String& AChamp, StringView AValeur) {
  const StringView valeur = Rogner(AValeur);
  if (AChamp == valeur) return false;
  // String(valeur) is built before the assignment, so AValeur may be a view of AChamp itself.
  AChamp = String(valeur);
  ++FRevision;
  return true;
}

// The known list receives AChamp, hence the trimmed text, and only when the value changed: setting
// the present value again does not put it back in a known list it has left.
bool TypeConfigClientsHttp::ChangerProxy(String& AChamp, StringView AValeur) {
  if (!ChangerTexte(AChamp, AValeur)) return false;
  AjouterProxyConnu(AChamp);
  return true;
}

bool TypeConfigClientsHttp::ChangerBooleen(bool& AChamp, bool AValeur) {
  if (AChamp == AValeur) return false;
  AChamp = AValeur;
  ++FRevision;
  return true;
}

// Counts a change only when Ajouter reports that the set took the value.
void TypeConfigClientsHttp::AjouterAEnsemble(TEnsembleChainesTrie& AEnsemble, StringView AValeur) {
  if (AEnsemble.Ajouter(AValeur)) ++FRevision;
}

// Counts exactly one change whatever the number of values, even when the new content equals the
// old one; this is why it calls Ajouter directly rather than AjouterAEnsemble.
void TypeConfigClientsHttp::RemplacerEnsemble(TEnsembleChainesTrie& AEnsemble,
                                              std::span<const String> AValeurs) {
  // The set is emptied before AValeurs is read, so AValeurs must not be a view of this same set's
  // elements.
  AEnsemble.Vider();
  ++FRevision;
  for (const String& valeur : AValeurs) AEnsemble.Ajouter(valeur);
}

bool TypeConfigClientsHttp::SetUserAgent(StringView AValeur) {
  return ChangerTexte(FUserAgent, AValeur);
}

bool TypeConfigClientsHttp::SetUtiliserVersionsTLSDuSysteme(bool AValeur) {
  return ChangerBooleen(FUtiliserVersionsTLSDuSysteme, AValeur);
}

bool TypeConfigClientsHttp::SetSansSupportTls1_3(bool AValeur) {
  return ChangerBooleen(FSansSupportTls1_3, AValeur);
}

bool TypeConfigClientsHttp::SetAnciennesVersionsTLS(bool AValeur) {
  return ChangerBooleen(FAnciennesVersionsTLS, AValeur);
}

bool TypeConfigClientsHttp::SetGenreConfigProxy(TypeGenreConfigProxyClientsHttp AValeur) {
  if (FGenreConfigProxy == AValeur) return false;
  FGenreConfigProxy = AValeur;
  ++FRevision;
  return true;
}

bool TypeConfigClientsHttp::SetProxyHttpSysteme(StringView AValeur) {
  return ChangerProxy(FProxyHttpSysteme, AValeur);
}

bool TypeConfigClientsHttp::SetProxyHttpsSysteme(StringView AValeur) {
  return ChangerProxy(FProxyHttpsSysteme, AValeur);
}

bool TypeConfigClientsHttp::SetProxyHttpVesk(StringView AValeur) {
  return ChangerProxy(FProxyHttpVesk, AValeur);
}

bool TypeConfigClientsHttp::SetProxyHttpsVesk(StringView AValeur) {
  return ChangerProxy(FProxyHttpsVesk, AValeur);
}

bool TypeConfigClientsHttp::SetUrlConfigProxies(StringView AValeur) {
  if (!ChangerTexte(FUrlConfigProxies, AValeur)) return false;
  // Passes the field rather than AValeur, so that the known address is the trimmed one.
  AjouterUrlConfigProxiesConnue(FUrlConfigProxies);
  return true;
}

// The revision rises by one for the replacement, plus one for each exception that was not known
// yet. Former exceptions stay in the known list.
void TypeConfigClientsHttp::SetTabExceptionsProxiesSysteme(std::span<const String> AValeurs) {
  RemplacerEnsemble(FTabExceptionsProxiesSysteme, AValeurs);
  for (const String& exception : FTabExceptionsProxiesSysteme.Elements())
    AjouterExceptionProxiesConnue(exception);
}

void TypeConfigClientsHttp::SetTabExceptionsProxiesVesk(std::span<const String> AValeurs) {
  RemplacerEnsemble(FTabExceptionsProxiesVesk, AValeurs);
  for (const String& exception : FTabExceptionsProxiesVesk.Elements())
    AjouterExceptionProxiesConnue(exception);
}

// Does not look at the proxies in force: one that is absent from AValeurs leaves the known list. A
// loader must therefore call this before it sets the proxies, as LireXml does.
void TypeConfigClientsHttp::SetTabProxiesConnus(std::span<const String> AValeurs) {
  RemplacerEnsemble(FTabProxiesConnus, AValeurs);
}

void TypeConfigClientsHttp::SetTabExceptionsProxiesConnues(std::span<const String> AValeurs) {
  RemplacerEnsemble(FTabExceptionsProxiesConnues, AValeurs);
}

void TypeConfigClientsHttp::SetTabUrlConfigProxiesConnues(std::span<const String> AValeurs) {
  RemplacerEnsemble(FTabUrlConfigProxiesConnues, AValeurs);
}

void TypeConfigClientsHttp::SetTabUrlTest(std::span<const String> AValeurs) {
  RemplacerEnsemble(FTabUrlTest, AValeurs);
}

// The caller learns whether the proxy was new; a proxy already present leaves the revision alone.
bool TypeConfigClientsHttp::AjouterProxyConnu(StringView AProxy) {
  if (!FTabProxiesConnus.Ajouter(AProxy)) return false;
  ++FRevision;
  return true;
}

bool TypeConfigClientsHttp::PeutSupprimerProxyConnu(StringView AProxy) const {
  return !AProxy.empty() && !ClesConfigHttpEgales(AProxy, FProxyHttpSysteme) &&
         !ClesConfigHttpEgales(AProxy, FProxyHttpsSysteme);
}

// Does nothing at all, credentials included, when the proxy may not be removed. Otherwise each
// part that really changes adds to the revision, so one call can raise it several times.
void TypeConfigClientsHttp::SupprimerProxyConnu(StringView AProxy) {
  if (!PeutSupprimerProxyConnu(AProxy)) return;
  if (FTabProxiesConnus.Supprimer(AProxy)) ++FRevision;
  // ChangerTexte rather than ChangerProxy: emptying the field must not offer an empty proxy to the
  // known list.
  if (ClesConfigHttpEgales(AProxy, FProxyHttpVesk)) ChangerTexte(FProxyHttpVesk, {});
  if (ClesConfigHttpEgales(AProxy, FProxyHttpsVesk)) ChangerTexte(FProxyHttpsVesk, {});
  SupprimerInfoAuthProxy(AProxy);
}

void TypeConfigClientsHttp::AjouterExceptionProxiesConnue(StringView AException) {
  AjouterAEnsemble(FTabExceptionsProxiesConnues, AException);
}

// An exception still present in the system's list must stay known; the program's own list does not
// prevent removal.
bool TypeConfigClientsHttp::PeutSupprimerExceptionProxiesConnue(StringView AException) const {
  return !FTabExceptionsProxiesSysteme.Contient(Rogner(AException));
}

void TypeConfigClientsHttp::SupprimerExceptionProxiesConnue(StringView AException) {
  if (!PeutSupprimerExceptionProxiesConnue(AException)) return;
  if (FTabExceptionsProxiesConnues.Supprimer(AException)) ++FRevision;
  if (FTabExceptionsProxiesVesk.Supprimer(AException)) ++FRevision;
}

void TypeConfigClientsHttp::AjouterUrlConfigProxiesConnue(StringView AUrl) {
  AjouterAEnsemble(FTabUrlConfigProxiesConnues, AUrl);
}

void TypeConfigClientsHttp::SupprimerUrlConfigProxiesConnue(StringView AUrl) {
  if (FTabUrlConfigProxiesConnues.Supprimer(AUrl)) ++FRevision;
  // The proxy kind is left as it is. If it is gcpUrlConfig, ResoudreProxy then answers with a
  // direct connection, since the address is empty.
  if (ClesConfigHttpEgales(Rogner(AUrl), FUrlConfigProxies)) ChangerTexte(FUrlConfigProxies, {});
}

void TypeConfigClientsHttp::AjouterUrlTest(StringView AUrl) { AjouterAEnsemble(FTabUrlTest, AUrl); }

void TypeConfigClientsHttp::SupprimerUrlTest(StringView AUrl) {
  if (FTabUrlTest.Supprimer(AUrl)) ++FRevision;
}

bool TypeConfigClientsHttp::UrlTestPresente(StringView AUrl) const {
  return FTabUrlTest.Contient(AUrl);
}

// The fixed address comes first and is not compared with the others, so it appears twice if it is
// also configured.
std::vector<String> TypeConfigClientsHttp::GetTabUrlTest(StringView AUrlTestFixe) const {
  std::vector<String> urls;
  if (!AUrlTestFixe.empty()) urls.emplace_back(AUrlTestFixe);
  urls.insert(urls.end(), FTabUrlTest.Elements().begin(), FTabUrlTest.Elements().end());
  return urls;
}

// Chercher gives the entry's index when the proxy is found, and otherwise the index at which it
// must be inserted.
void TypeConfigClientsHttp::SetInfoAuthProxy(StringView AProxy, const TypeInfoAuthHttp& AInfoAuth) {
  size_t indice = 0;
  if (FTabProxiesAvecInfoAuth.Chercher(AProxy, indice)) {
    FTabInfoAuth[indice] = CopieInfoAuth(AInfoAuth);
  } else {
    // Both insertions use the same index. With proxies {"a", "c"}, adding "b" at index 1 moves the
    // credentials of "c" to index 2 in the vector as well.
    FTabProxiesAvecInfoAuth.InsererA(indice, AProxy);
    FTabInfoAuth.insert(FTabInfoAuth.begin() + static_cast<std::ptrdiff_t>(indice),
                        CopieInfoAuth(AInfoAuth));
  }
  ++FRevision;
}

// Erases the same index from both containers; erasing from one alone would give the following
// proxies their neighbour's credentials.
void TypeConfigClientsHttp::SupprimerInfoAuthProxy(StringView AProxy) {
  size_t indice = 0;
  if (!FTabProxiesAvecInfoAuth.Chercher(AProxy, indice)) return;
  FTabProxiesAvecInfoAuth.SupprimerA(indice);
  FTabInfoAuth.erase(FTabInfoAuth.begin() + static_cast<std::ptrdiff_t>(indice));
  ++FRevision;
}

// The scheme is chosen first, then compared with the stored one. If the proxy offers Digest and
// Basic while the entry says Basic, and it names neither first, Digest is chosen, the entry is
// updated and the credentials are returned. At the next refusal the scheme matches and AInfoAuth
// equals the entry, so the answer is false. ASchemaRetenu is written even when the answer is
// false.
bool TypeConfigClientsHttp::TryGetInfoAuthProxy(StringView AProxy, uint32_t ASchemas,
                                                uint32_t APremierSchema, uint32_t& ASchemaRetenu,
                                                TypeInfoAuthHttp& AInfoAuth) {
  using namespace SchemasAuthHttp;
  const auto servi = [](uint32_t ASchema) { return ASchema == Digest || ASchema == Basic; };
  // The scheme named first wins when stored credentials can serve it; otherwise Digest goes before
  // Basic.
  if (servi(APremierSchema))
    ASchemaRetenu = APremierSchema;
  else if (ASchemas & Digest)
    ASchemaRetenu = Digest;
  else if (ASchemas & Basic)
    ASchemaRetenu = Basic;
  else
    ASchemaRetenu = 0;
  // A proxy offering only schemes that stored credentials cannot serve (NTLM, Negotiate) would
  // otherwise get the same credentials at every 407.
  if (ASchemas != 0 && (ASchemas & (Digest | Basic)) == 0) return false;

  size_t indice = 0;
  if (!FTabProxiesAvecInfoAuth.Chercher(AProxy, indice)) return false;
  TypeInfoAuthHttp& entree = FTabInfoAuth[indice];
  // The proxy has not stated a scheme yet, so the one remembered from an earlier exchange is used,
  // provided it is Digest or Basic.
  if (ASchemaRetenu == 0) {
    if (!servi(entree.Schema)) return false;
    ASchemaRetenu = entree.Schema;
  } else if (ASchemaRetenu != entree.Schema) {
    // Remembers the scheme for later requests, which can then start with it. This counts as a
    // change, and the credentials are returned without comparison because they were not stored
    // under this scheme.
    entree.Schema = ASchemaRetenu;
    ++FRevision;
  } else if (MemesInfoAuth(AInfoAuth, entree)) {
    return false;
  }
  AInfoAuth = CopieInfoAuth(entree);
  return true;
}

// Fields are copied one by one, so a new field must be added here or copies will silently keep
// their old value.
void TypeConfigClientsHttp::CopierSansInfoAuth(TypeConfigClientsHttp& ADest) const {
  ADest.FRevision = FRevision;
  ADest.FUserAgent = FUserAgent;
  ADest.FUtiliserVersionsTLSDuSysteme = FUtiliserVersionsTLSDuSysteme;
  ADest.FSansSupportTls1_3 = FSansSupportTls1_3;
  ADest.FAnciennesVersionsTLS = FAnciennesVersionsTLS;
  ADest.FGenreConfigProxy = FGenreConfigProxy;
  ADest.FProxyHttpSysteme = FProxyHttpSysteme;
  ADest.FProxyHttpsSysteme = FProxyHttpsSysteme;
  ADest.FTabExceptionsProxiesSysteme = FTabExceptionsProxiesSysteme;
  ADest.FProxyHttpVesk = FProxyHttpVesk;
  ADest.FProxyHttpsVesk = FProxyHttpsVesk;
  ADest.FTabExceptionsProxiesVesk = FTabExceptionsProxiesVesk;
  ADest.FUrlConfigProxies = FUrlConfigProxies;
  ADest.FTabProxiesConnus = FTabProxiesConnus;
  ADest.FTabExceptionsProxiesConnues = FTabExceptionsProxiesConnues;
  ADest.FTabUrlConfigProxiesConnues = FTabUrlConfigProxiesConnues;
  ADest.FTabUrlTest = FTabUrlTest;
  // ADest may hold credentials from earlier use; both containers are emptied together to keep
  // their indexes matched.
  ADest.FTabProxiesAvecInfoAuth.Vider();
  ADest.FTabInfoAuth.clear();
}

// The PAC and detection kinds leave proxies empty, so the session is created without a named proxy
// and ResoudreProxy decides for each request.
TypeInfoProxyHttp TypeConfigClientsHttp::GetInfoProxy(
    TypeGenreConfigProxyClientsHttp AGenre) const {
  std::vector<TypeProxyHttp> proxies;
  const TEnsembleChainesTrie* exceptions = nullptr;
  if (AGenre == gcpConfigSysteme) {
    proxies = ProxiesDepuisHttpEtHttps(FProxyHttpSysteme, FProxyHttpsSysteme);
    exceptions = &FTabExceptionsProxiesSysteme;
  } else if (AGenre == gcpConfigVesk) {
    proxies = ProxiesDepuisHttpEtHttps(FProxyHttpVesk, FProxyHttpsVesk);
    exceptions = &FTabExceptionsProxiesVesk;
  }
  // This return also protects the dereference below: exceptions is null for the kinds that name no
  // proxy.
  if (proxies.empty()) return {GenresConfigProxyHttp::Aucun, {}, {}};
  return {GenresConfigProxyHttp::Nomme, ProxiesHttpEnTexte(proxies), Joindre(*exceptions)};
}

// The old TLS versions come from the argument, not from FAnciennesVersionsTLS, so the caller
// chooses them for each session.
TypeInfoCreationSessionClientsHttp TypeConfigClientsHttp::GetInfoCreationSession(
    bool AAnciennesVersionsTLS) const {
  return {FUserAgent, GetInfoProxyCourante(), FUtiliserVersionsTLSDuSysteme, FSansSupportTls1_3,
          AAnciennesVersionsTLS};
}

bool TypeConfigClientsHttp::ResoudreProxy(StringView AHote, bool AHttps, String& AProxy,
                                          String& AUrlConfig) const {
  AProxy.clear();
  AUrlConfig.clear();
  switch (FGenreConfigProxy) {
    case gcpConfigSysteme:
      AProxy = GetProxySysteme(AHote, AHttps);
      return true;
    case gcpConfigVesk:
      AProxy =
          ProxyPourHote(AHote, AHttps, FProxyHttpVesk, FProxyHttpsVesk, FTabExceptionsProxiesVesk);
      return true;
    case gcpUrlConfig:
      AUrlConfig = FUrlConfigProxies;
      // With no address there is no file to consult: the answer is true with an empty AProxy,
      // meaning direct. Returning false would ask for detection, which belongs to gcpWpad.
      return FUrlConfigProxies.empty();
    case gcpWpad:
      return false;
  }
  return true;
}

// Answers from the system's settings whatever the proxy kind in force.
String TypeConfigClientsHttp::GetProxySysteme(StringView AHote, bool AHttps) const {
  return ProxyPourHote(AHote, AHttps, FProxyHttpSysteme, FProxyHttpsSysteme,
                       FTabExceptionsProxiesSysteme);
}

// Without a system proxy, the three system values are emptied but the known lists keep what they
// had.
void TypeConfigClientsHttp::AppliquerConfigSysteme(const TypeInfoProxyHttp& AInfoProxy) {
  if (AInfoProxy.GenreConfig == GenresConfigProxyHttp::Aucun) {
    SetProxyHttpSysteme({});
    SetProxyHttpsSysteme({});
    SetTabExceptionsProxiesSysteme({});
    return;
  }
  const std::vector<TypeProxyHttp> proxies = TexteEnProxiesHttp(AInfoProxy.ServeurProxy);
  // Every listed proxy becomes known, including those for protocols other than http and https. It
  // also restores a system proxy missing from the known list when its address has not changed,
  // which the setters below would not do.
  for (const TypeProxyHttp& proxy : proxies) AjouterProxyConnu(proxy.Adresse);
  SetProxyHttpSysteme(AdresseProxyPourProtocole(proxies, u"http"));
  SetProxyHttpsSysteme(AdresseProxyPourProtocole(proxies, u"https"));
  String exceptions = AInfoProxy.PasDeProxyPour;
  // Spaces, tabs and line ends also separate exceptions: "a b;c" becomes "a;b;c" before the split.
  std::replace_if(
      exceptions.begin(), exceptions.end(), [](char16_t c) { return c <= u' '; }, u';');
  SetTabExceptionsProxiesSysteme(DecouperChaine(exceptions, u";", -1, false));
}

// Only the values belonging to the proposed kind are applied; those of the other kinds keep their
// content, ready for a later switch.
void TypeConfigClientsHttp::AppliquerProposition(
    const TypePropositionModifConfigClientsHttp& AProposition) {
  SetGenreConfigProxy(AProposition.GenreConfigProxy);
  if (AProposition.GenreConfigProxy == gcpConfigVesk) {
    SetProxyHttpVesk(AProposition.ProxyHttpVesk);
    SetProxyHttpsVesk(AProposition.ProxyHttpsVesk);
    SetTabExceptionsProxiesVesk(AProposition.TabExceptionsProxiesVesk);
  } else if (AProposition.GenreConfigProxy == gcpUrlConfig) {
    SetUrlConfigProxies(AProposition.UrlConfigProxies);
  }
}

String ProxyPourHote(StringView AHote, bool AHttps, StringView AProxyHttp, StringView AProxyHttps,
                     const TEnsembleChainesTrie& AExceptions) {
  // The two protocols do not stand in for each other: an https request with only an http proxy set
  // goes direct.
  const StringView candidat = AHttps ? AProxyHttps : AProxyHttp;
  if (candidat.empty()) return {};
  for (const String& exception : AExceptions.Elements())
    if (HoteSansProxy(exception, AHote)) return {};
  return String(candidat);
}
