/*
 * Finds the proxies for a URL by fetching its PAC script, running it in a separate evaluator
 * process and turning the answer into a proxy list. Scripts are cached by configuration address
 * under a mutex that also guards the evaluator path, and a semaphore bounds the number of
 * processes running together. Download faults and script faults are reduced to two error codes, so
 * callers deal with a single exception type.
 */
#include "CommunProduits/Internet/EvaluationPac.h"

#include <unistd.h>

#include <climits>
#include <ctime>
#include <map>
#include <mutex>
#include <semaphore>
#include <string>

#include "CommunProduits/Http/ExceptionWinhttp.h"
#include "CommunProduits/Http/UrlDecomposee.h"
#include "CommunProduits/Internet/PlaceLimitee.h"
#include "CommunProduits/Objets/Texte/Casse.h"
#include "CommunProduits/Objets/Texte/Decoupage.h"
#include "CommunProduits/Plateforme/Horloge.h"
#include "CommunProduits/Plateforme/Processus.h"

namespace {

constexpr size_t kTailleScriptMax = 1024 * 1024;
constexpr size_t kTailleReponseMax = 64 * 1024;
// Five minutes.
constexpr int64_t kDureeCacheMs = 300000;
constexpr int64_t kDelaiEvaluateurMs = 10000;

// At most this many evaluator processes at once, whatever the number of requests.
std::counting_semaphore<8> GEvaluations(8);

struct TScriptCache {
  std::string Texte;
  int64_t Tick = 0;
};

std::mutex GVerrouPac;
String GCheminEvaluateur;                 // guarded by GVerrouPac
std::map<String, TScriptCache> GScripts;  // guarded by GVerrouPac

[[noreturn]] void Echouer(uint32_t ACode) { throw EExceptionWinhttp(ACode, kAppelAutoProxy); }

bool CacheValide(const TScriptCache& AScript, int64_t ATick) {
  // The bound is strict: a script aged exactly 300000 ms is fetched again.
  return ATick - AScript.Tick < kDureeCacheMs;
}

std::string Telecharger(const TypeInfoCreationSessionClientsHttp& AInfoSession,
                        const IPtr<IAttente>& AAttente, StringView AUrlConfig) {
  TypeUrlDecomposee url;
  if (!url.TrySetUrlComplete(AUrlConfig)) Echouer(CodesAutoProxy::TelechargementImpossible);
  TypeInfoCreationSessionClientsHttp info = AInfoSession;
  // Changes a copy, so the caller's session settings stay as they were. The script is what tells
  // which proxy to use, so fetching it cannot depend on one.
  info.InfoProxy = {GenresConfigProxyHttp::Aucun, {}, {}};
  TSessionClientsHttp session(info);
  TClientHttp client(session, url.NomServeur, url.PortTcp);
  TRequeteHttp requete(client, AAttente, u"GET", url.ParamUrl + url.ExtraInfo, url.Https, false,
                       u"HTTP/1.1");
  requete.LimiterTailleReponse(kTailleScriptMax);
  try {
    requete.Executer({}, u"", false, 0, nullptr);
  } catch (const EExceptionWinhttp&) {
    // Whatever the HTTP error was, the caller sees only the download code.
    Echouer(CodesAutoProxy::TelechargementImpossible);
  }
  const TBytes& corps = requete.Reponse();
  // Only 200 will do; another success status such as 204 counts as a failed download.
  if (requete.StatutReponse() != u"200" || corps.size() > kTailleScriptMax)
    Echouer(CodesAutoProxy::TelechargementImpossible);
  return std::string(corps.begin(), corps.end());
}

std::string ScriptDeAdresse(const TypeInfoCreationSessionClientsHttp& AInfoSession,
                            const IPtr<IAttente>& AAttente, StringView AUrlConfig) {
  const String cle(AUrlConfig);
  {
    // The lock ends with this block and is not held during the download, so a slow server does not
    // block requests for other scripts. Two threads that miss the same address may both download
    // it; the later one to finish replaces the entry.
    std::lock_guard verrou(GVerrouPac);
    const auto trouve = GScripts.find(cle);
    if (trouve != GScripts.end() && CacheValide(trouve->second, Horloge().Tick()))
      return trouve->second.Texte;
  }
  std::string texte = Telecharger(AInfoSession, AAttente, AUrlConfig);
  std::lock_guard verrou(GVerrouPac);
  // Read after the download, so the age counts from the moment the script is stored.
  const int64_t tick = Horloge().Tick();
  // Expired entries are dropped on each store, which keeps addresses no longer asked for from
  // piling up.
  std::erase_if(GScripts,
                [tick](const auto& AEntree) { return !CacheValide(AEntree.second, tick); });
  GScripts[cle] = {texte, tick};
  return texte;
}

// "2026-12-14T21:05:00+01:00": the local time the date functions of the script see.
String MomentLocal() {
  const time_t secondes = static_cast<time_t>((Horloge().UTCMs() - kEcartMs1601A1970) / 1000);
  std::tm local{};
  localtime_r(&secondes, &local);
  char texte[40];
  const long decalage = local.tm_gmtoff;
  // The sign is split off so that division and remainder work on a positive number: -12600 seconds
  // gives 3 hours and 30 minutes, written "-03:30".
  const long absolu = decalage < 0 ? -decalage : decalage;
  const size_t n = std::strftime(texte, sizeof texte, "%Y-%m-%dT%H:%M:%S", &local);
  std::snprintf(texte + n, sizeof texte - n, "%c%02ld:%02ld", decalage < 0 ? '-' : '+',
                absolu / 3600, absolu % 3600 / 60);
  return DepuisUtf8(texte);
}

String HoteDeUrl(StringView AUrl) {
  TypeUrlDecomposee url;
  // An address that cannot be parsed gives an empty host rather than an error.
  return url.TrySetUrlComplete(AUrl) ? url.NomServeur : String();
}

std::string ExecuterEvaluateur(const std::string& AScript, StringView AUrl) {
  TOptionsCapture options;
  options.Entree = AScript;
  options.Environnement = std::vector<String>{};
  options.DelaiMs = kDelaiEvaluateurMs;
  const std::vector<String> arguments{u"vevezoqov-pac", String(AUrl), HoteDeUrl(AUrl),
                                      MomentLocal()};
  TSortiesProcessus sorties;
  int erreur;
  {
    // The place is held for this block only, that is, while the evaluator runs and not while its
    // answer is handled.
    const TPlaceLimitee place(GEvaluations);
    erreur = ExecuterProcessusCapture(CheminEvaluateurPac(), arguments, false, kTailleReponseMax,
                                      sorties, options);
  }
  // A process that could not be run and one that ended with a non-zero code are reported alike.
  if (erreur != 0 || sorties.Fin.CodeSortie != 0) Echouer(CodesAutoProxy::ScriptEnEchec);
  return sorties.Sortie;
}

}  // namespace

String CheminEvaluateurPac() {
  {
    std::lock_guard verrou(GVerrouPac);
    // Returning a copy under the lock lets another thread change the path meanwhile.
    if (!GCheminEvaluateur.empty()) return GCheminEvaluateur;
  }
  char chemin[PATH_MAX];
  // readlink adds no terminating zero, so the text is built from the returned length.
  const ssize_t longueur = readlink("/proc/self/exe", chemin, sizeof chemin - 1);
  if (longueur <= 0) return u"vevezoqov-pac";
  std::string dossier(chemin, static_cast<size_t>(longueur));
  // Keeps the final slash: "/opt/app/prog" becomes "/opt/app/".
  dossier.erase(dossier.rfind('/') + 1);
  return DepuisUtf8(dossier + "vevezoqov-pac");
}

void DefinirCheminEvaluateurPac(StringView AChemin) {
  std::lock_guard verrou(GVerrouPac);
  // An empty path brings back the default beside the running program.
  GCheminEvaluateur = String(AChemin);
}

void ViderCacheScriptsPac() {
  std::lock_guard verrou(GVerrouPac);
  GScripts.clear();
}

// "SOCKS s:2;PROXY a:1;HTTPS b:2;DIRECT" gives "a:1;b:2": the SOCKS entry is skipped, and a DIRECT
// that is not first adds nothing.
String ListeProxiesDeReponsePac(StringView AReponse) {
  String liste;
  bool premiere = true;
  for (const String& entree : DecouperChaine(AReponse, u";", -1, true)) {
    if (entree.empty()) continue;
    const size_t blanc = entree.find_first_of(u" \t");
    const String genre = MajusculesInvariantes(entree.substr(0, blanc));
    const String adresse =
        blanc == String::npos ? String() : String(Rogner(StringView(entree).substr(blanc)));
    // A first DIRECT wins over any later proxy.
    if (premiere && genre == u"DIRECT") return {};
    // Cleared by any non-empty entry, even one of an unsupported kind, so a DIRECT after it no
    // longer ends the parse.
    premiere = false;
    if ((genre != u"PROXY" && genre != u"HTTP" && genre != u"HTTPS") || adresse.empty()) continue;
    if (!liste.empty()) liste += u';';
    liste += adresse;
  }
  return liste;
}

String EvaluerProxiesPac(const TypeInfoCreationSessionClientsHttp& AInfoSession,
                         const IPtr<IAttente>& AAttente, StringView AUrlConfig, StringView AUrl) {
  const std::string reponse =
      ExecuterEvaluateur(ScriptDeAdresse(AInfoSession, AAttente, AUrlConfig), AUrl);
  const String texte = DepuisUtf8(reponse);
  // A blank answer is an error, whereas "DIRECT" is a valid answer that gives an empty list.
  if (Rogner(texte).empty()) Echouer(CodesAutoProxy::ScriptEnEchec);
  return ListeProxiesDeReponsePac(texte);
}
