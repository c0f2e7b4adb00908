#include "programmes/vevezoqov-pac/EvaluateurPac.h"

#include <arpa/inet.h>
#include <duktape.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

// The PAC functions written in the script's own language; the three that ask the system are
// natives (dnsResolve, myIpAddress, and the moment behind the date functions).
constexpr char kFonctionsPac[] = R"JS(
function isPlainHostName(host) { return String(host).indexOf('.') < 0; }
function dnsDomainIs(host, domain) {
  host = String(host); domain = String(domain);
  return host.length >= domain.length && host.substring(host.length - domain.length) === domain;
}
function localHostOrDomainIs(host, hostdom) {
  host = String(host); hostdom = String(hostdom);
  return host === hostdom || (host.indexOf('.') < 0 && hostdom.lastIndexOf(host + '.', 0) === 0);
}
function isResolvable(host) { return dnsResolve(host) !== null; }
function dnsDomainLevels(host) { return String(host).split('.').length - 1; }
function shExpMatch(str, shexp) {
  var motif = String(shexp).replace(/[.+^${}()|\[\]\\\/]/g, '\\$&')
                           .replace(/\*/g, '.*').replace(/\?/g, '.');
  return new RegExp('^' + motif + '$').test(String(str));
}
function __ipv4(texte) {
  var m = /^(\d{1,3})\.(\d{1,3})\.(\d{1,3})\.(\d{1,3})$/.exec(String(texte));
  if (!m) return null;
  var n = 0;
  for (var i = 1; i <= 4; i++) { var o = Number(m[i]); if (o > 255) return null; n = n * 256 + o; }
  return n;
}
function isInNet(host, pattern, mask) {
  var h = __ipv4(host);
  if (h === null) { var r = dnsResolve(host); if (r === null) return false; h = __ipv4(r); }
  var p = __ipv4(pattern), k = __ipv4(mask);
  if (h === null || p === null || k === null) return false;
  return ((h & k) >>> 0) === ((p & k) >>> 0);
}
function __arguments(liste) {
  var a = Array.prototype.slice.call(liste);
  var gmt = a.length > 0 && a[a.length - 1] === 'GMT';
  if (gmt) a.pop();
  return { valeurs: a, moment: __moment(gmt) };
}
// Inclusive range of keys; a range whose end comes before its start wraps around.
function __dans(debut, fin, valeur) {
  return debut <= fin ? (valeur >= debut && valeur <= fin) : (valeur >= debut || valeur <= fin);
}
var __jours = ['SUN', 'MON', 'TUE', 'WED', 'THU', 'FRI', 'SAT'];
var __mois = ['JAN', 'FEB', 'MAR', 'APR', 'MAY', 'JUN', 'JUL', 'AUG', 'SEP', 'OCT', 'NOV', 'DEC'];
function weekdayRange() {
  var a = __arguments(arguments), v = a.valeurs;
  if (v.length < 1 || v.length > 2) return false;
  var debut = __jours.indexOf(v[0]), fin = v.length === 2 ? __jours.indexOf(v[1]) : debut;
  if (debut < 0 || fin < 0) return false;
  return __dans(debut, fin, a.moment[6]);
}
// One bound of dateRange: day (1-31), month name, year (4 digits), in any of the standard forms.
function __borne(valeurs) {
  var b = {};
  for (var i = 0; i < valeurs.length; i++) {
    var x = valeurs[i], m = __mois.indexOf(x);
    if (m >= 0) { if ('mois' in b) return null; b.mois = m; }
    else if (typeof x === 'number' && x >= 1 && x <= 31) { if ('jour' in b) return null; b.jour = x; }
    else if (typeof x === 'number' && x > 31) { if ('annee' in b) return null; b.annee = x; }
    else return null;
  }
  return b;
}
function __cle(b, modele) {
  return ('annee' in modele ? b.annee * 10000 : 0) + ('mois' in modele ? b.mois * 100 : 0) +
         ('jour' in modele ? b.jour : 0);
}
function dateRange() {
  var a = __arguments(arguments), v = a.valeurs;
  if (v.length < 1 || v.length > 6 || (v.length > 1 && v.length % 2 !== 0)) return false;
  var moitie = v.length === 1 ? 1 : v.length / 2;
  var debut = __borne(v.slice(0, moitie)), fin = __borne(v.slice(v.length - moitie));
  if (debut === null || fin === null) return false;
  for (var champ in debut) if (!(champ in fin)) return false;
  var maintenant = { annee: a.moment[0], mois: a.moment[1], jour: a.moment[2] };
  var cleDebut = __cle(debut, debut), cleFin = __cle(fin, debut);
  var cle = __cle(maintenant, debut);
  // With a year the range is absolute; without, it may wrap around the year's end.
  if ('annee' in debut) return cle >= cleDebut && cle <= cleFin;
  return __dans(cleDebut, cleFin, cle);
}
// timeRange(h) holds during hour h; the other forms from their start (included) to their end
// (excluded), across midnight when the end comes first.
function timeRange() {
  var a = __arguments(arguments), v = a.valeurs, t = a.moment;
  for (var i = 0; i < v.length; i++) if (typeof v[i] !== 'number') return false;
  if (v.length === 1) return t[3] === v[0];
  var debut, fin, maintenant = t[3] * 3600 + t[4] * 60 + t[5];
  if (v.length === 2) { debut = v[0] * 3600; fin = v[1] * 3600; }
  else if (v.length === 4) { debut = v[0] * 3600 + v[1] * 60; fin = v[2] * 3600 + v[3] * 60; }
  else if (v.length === 6) { debut = v[0] * 3600 + v[1] * 60 + v[2]; fin = v[3] * 3600 + v[4] * 60 + v[5]; }
  else return false;
  if (debut === fin) return false;
  return debut < fin ? (maintenant >= debut && maintenant < fin)
                     : (maintenant >= debut || maintenant < fin);
}
)JS";

constexpr char kCleMoment[] =
    "\xff"
    "moment";

// The heap's allocations with their size in front, against one budget.
struct TBudgetTas {
  size_t Utilises = 0;
  size_t Maximum = 0;
};
constexpr size_t kEntete = alignof(std::max_align_t);

void* Allouer(void* ABudget, duk_size_t ATaille) {
  auto& budget = *static_cast<TBudgetTas*>(ABudget);
  if (ATaille == 0) return nullptr;
  if (ATaille > budget.Maximum - budget.Utilises) return nullptr;
  auto* bloc = static_cast<unsigned char*>(std::malloc(ATaille + kEntete));
  if (!bloc) return nullptr;
  std::memcpy(bloc, &ATaille, sizeof ATaille);
  budget.Utilises += ATaille;
  return bloc + kEntete;
}

void Liberer(void* ABudget, void* APointeur) {
  if (!APointeur) return;
  auto* bloc = static_cast<unsigned char*>(APointeur) - kEntete;
  size_t taille;
  std::memcpy(&taille, bloc, sizeof taille);
  static_cast<TBudgetTas*>(ABudget)->Utilises -= taille;
  std::free(bloc);
}

void* Reallouer(void* ABudget, void* APointeur, duk_size_t ATaille) {
  if (!APointeur) return Allouer(ABudget, ATaille);
  if (ATaille == 0) {
    Liberer(ABudget, APointeur);
    return nullptr;
  }
  size_t ancienne;
  std::memcpy(&ancienne, static_cast<unsigned char*>(APointeur) - kEntete, sizeof ancienne);
  void* nouveau = Allouer(ABudget, ATaille);
  if (!nouveau) return nullptr;
  std::memcpy(nouveau, APointeur, ancienne < ATaille ? ancienne : ATaille);
  Liberer(ABudget, APointeur);
  return nouveau;
}

[[noreturn]] void ErreurFatale(void*, const char* AMessage) {
  std::fprintf(stderr, "%s\n", AMessage ? AMessage : "erreur fatale");
  std::_Exit(3);
}

duk_ret_t DnsResolve(duk_context* AContexte) {
  const char* hote = duk_safe_to_string(AContexte, 0);
  addrinfo indications{};
  indications.ai_family = AF_INET;
  indications.ai_socktype = SOCK_STREAM;
  addrinfo* adresses = nullptr;
  if (getaddrinfo(hote, nullptr, &indications, &adresses) != 0 || !adresses) {
    duk_push_null(AContexte);
    return 1;
  }
  char texte[INET_ADDRSTRLEN] = {};
  inet_ntop(AF_INET, &reinterpret_cast<sockaddr_in*>(adresses->ai_addr)->sin_addr, texte,
            sizeof texte);
  freeaddrinfo(adresses);
  duk_push_string(AContexte, texte);
  return 1;
}

// The first IPv4 address of the interfaces that are up, loopback excluded (the order and rule of
// LireAdressesIPLocales, which this process does without: linking the platform library would load
// ICU and the rest at every evaluation); else 127.0.0.1.
duk_ret_t MyIpAddress(duk_context* AContexte) {
  char texte[INET_ADDRSTRLEN] = "127.0.0.1";
  ifaddrs* liste = nullptr;
  if (getifaddrs(&liste) == 0) {
    for (const ifaddrs* i = liste; i; i = i->ifa_next)
      if (i->ifa_addr && i->ifa_addr->sa_family == AF_INET && (i->ifa_flags & IFF_UP) &&
          !(i->ifa_flags & IFF_LOOPBACK) &&
          inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(i->ifa_addr)->sin_addr, texte,
                    sizeof texte))
        break;
    freeifaddrs(liste);
  }
  duk_push_string(AContexte, texte);
  return 1;
}

// [year, month 0-11, day, hour, minute, second, weekday 0 = Sunday], local or UTC.
duk_ret_t Moment(duk_context* AContexte) {
  const bool gmt = duk_to_boolean(AContexte, 0);
  duk_push_global_stash(AContexte);
  duk_get_prop_string(AContexte, -1, kCleMoment);
  const auto* moment = static_cast<const TMomentPac*>(duk_get_pointer(AContexte, -1));
  std::tm t = moment->Local;
  if (gmt) {
    std::tm copie = moment->Local;
    const time_t secondes = timegm(&copie) - moment->DecalageUtcSecondes;
    gmtime_r(&secondes, &t);
  } else {
    std::tm copie = moment->Local;
    const time_t secondes = timegm(&copie);  // fills the weekday
    gmtime_r(&secondes, &t);
  }
  const int champs[] = {t.tm_year + 1900, t.tm_mon, t.tm_mday, t.tm_hour,
                        t.tm_min,         t.tm_sec, t.tm_wday};
  duk_push_array(AContexte);
  for (duk_uarridx_t i = 0; i < 7; ++i) {
    duk_push_int(AContexte, champs[i]);
    duk_put_prop_index(AContexte, -2, i);
  }
  return 1;
}

class THeap {
 public:
  explicit THeap(TBudgetTas& ABudget)
      : FContexte(duk_create_heap(Allouer, Reallouer, Liberer, &ABudget, ErreurFatale)) {}
  ~THeap() {
    if (FContexte) duk_destroy_heap(FContexte);
  }
  THeap(const THeap&) = delete;
  THeap& operator=(const THeap&) = delete;
  duk_context* Contexte() const { return FContexte; }

 private:
  duk_context* FContexte;
};

std::string MessageErreur(duk_context* AContexte) { return duk_safe_to_string(AContexte, -1); }

}  // namespace

bool LireMomentPac(std::string_view ATexte, TMomentPac& AMoment) {
  const std::string texte(ATexte);
  TMomentPac moment;
  const char* fin = strptime(texte.c_str(), "%Y-%m-%dT%H:%M:%S", &moment.Local);
  if (!fin) return false;
  if (std::strcmp(fin, "Z") == 0) {
    moment.DecalageUtcSecondes = 0;
  } else {
    int heures = 0;
    int minutes = 0;
    char signe = 0;
    int lus = 0;
    if (std::sscanf(fin, "%c%2d:%2d%n", &signe, &heures, &minutes, &lus) != 3 || fin[lus] != '\0' ||
        (signe != '+' && signe != '-') || heures > 14 || minutes > 59)
      return false;
    moment.DecalageUtcSecondes = (signe == '-' ? -1 : 1) * (heures * 3600L + minutes * 60L);
  }
  AMoment = moment;
  return true;
}

bool EvaluerFindProxyForUrl(std::string_view AScript, std::string_view AUrl, std::string_view AHote,
                            const TMomentPac& AMoment, size_t AOctetsTasMax, std::string& AReponse,
                            std::string& AErreur) {
  TBudgetTas budget{0, AOctetsTasMax};
  THeap heap(budget);
  duk_context* contexte = heap.Contexte();
  if (!contexte) {
    AErreur = "tas impossible à créer";
    return false;
  }
  duk_push_global_stash(contexte);
  duk_push_pointer(contexte, const_cast<TMomentPac*>(&AMoment));
  duk_put_prop_string(contexte, -2, kCleMoment);
  duk_pop(contexte);
  duk_push_c_function(contexte, DnsResolve, 1);
  duk_put_global_string(contexte, "dnsResolve");
  duk_push_c_function(contexte, MyIpAddress, 0);
  duk_put_global_string(contexte, "myIpAddress");
  duk_push_c_function(contexte, Moment, 1);
  duk_put_global_string(contexte, "__moment");
  if (duk_peval_string(contexte, kFonctionsPac) != 0) {
    AErreur = MessageErreur(contexte);
    return false;
  }
  duk_pop(contexte);
  if (duk_peval_lstring(contexte, AScript.data(), AScript.size()) != 0) {
    AErreur = MessageErreur(contexte);
    return false;
  }
  duk_pop(contexte);
  if (!duk_get_global_string(contexte, "FindProxyForURL") || !duk_is_function(contexte, -1)) {
    AErreur = "FindProxyForURL absente";
    return false;
  }
  duk_push_lstring(contexte, AUrl.data(), AUrl.size());
  duk_push_lstring(contexte, AHote.data(), AHote.size());
  if (duk_pcall(contexte, 2) != 0) {
    AErreur = MessageErreur(contexte);
    return false;
  }
  if (!duk_is_string(contexte, -1)) {
    AErreur = "réponse qui n'est pas un texte";
    return false;
  }
  duk_size_t longueur = 0;
  const char* reponse = duk_get_lstring(contexte, -1, &longueur);
  AReponse.assign(reponse, longueur);
  return true;
}
