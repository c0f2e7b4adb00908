/*
 * Runs the PAC evaluator as a separate process and checks its output and exit code, then checks
 * in-process how a PAC answer becomes a proxy list. Evaluer feeds the script on standard input and
 * passes the moment as an argument, so date and time functions give the same result on any day.
 * Exit codes separate success (0), a failed script (1) and a bad moment (2).
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CommunProduits/Internet/EvaluationPac.h"
#include "CommunProduits/Plateforme/Processus.h"

namespace {

// The value checked here is 0 even for a script that fails; the program's own exit code is in Fin,
// for the caller to check.
TSortiesProcessus Evaluer(const std::string& AScript, StringView AMoment) {
  TOptionsCapture options;
  options.Entree = AScript;
  options.Environnement = std::vector<String>{};
  TSortiesProcessus sorties;
  EXPECT_EQ(ExecuterProcessusCapture(
                DepuisUtf8(KZ_EVALUATEUR_PAC),
                {u"vevezoqov-pac", u"http://www.example.com/", u"www.example.com", String(AMoment)},
                false, 65536, sorties, options),
            0);
  return sorties;
}

struct TCasFonction {
  const char* Expression;
  const char* Attendu;
};

// Tuesday 15 December 2026, 00:30 at UTC+1: still Monday 14 at 23:30 in UTC.
constexpr StringView kMoment = u"2026-12-15T00:30:00+01:00";

// At kMoment the local day is TUE 15 and the GMT day MON 14, so weekdayRange('MON') is true only
// with 'GMT'. Ranges may wrap: SAT to TUE, NOV to JAN, 22 to 2. With minutes given, the end is
// excluded: 00:30:00 is outside 0:00 to 0:30 but inside 23:00 to 0:31.
const TCasFonction kFonctions[] = {
    {"shExpMatch('www.example.com', '*.example.com')", "true"},
    {"shExpMatch('example.com', '*.example.com')", "false"},
    {"shExpMatch('a.b', 'a?b')", "true"},
    {"shExpMatch('x+y(1)', 'x+y(1)')", "true"},
    {"shExpMatch('xxy', 'x+y')", "false"},
    {"dnsDomainIs('www.example.com', '.example.com')", "true"},
    {"dnsDomainIs('www', '.example.com')", "false"},
    {"localHostOrDomainIs('www', 'www.example.com')", "true"},
    {"localHostOrDomainIs('www.example.com', 'www.example.com')", "true"},
    {"localHostOrDomainIs('www.other.com', 'www.example.com')", "false"},
    {"isPlainHostName('www') + ',' + isPlainHostName('www.a')", "true,false"},
    {"isInNet('127.0.0.1', '127.0.0.0', '255.0.0.0')", "true"},
    {"isInNet('localhost', '127.0.0.0', '255.0.0.0')", "true"},
    {"isInNet('10.1.2.3', '127.0.0.0', '255.0.0.0')", "false"},
    {"isInNet('10.1.2.3', '10.1.0.0', '255.255.0.0')", "true"},
    {"dnsResolve('localhost')", "127.0.0.1"},
    {"isResolvable('nom-absent.invalid')", "false"},
    {"myIpAddress().split('.').length", "4"},
    {"dnsDomainLevels('www.example.com') + ',' + dnsDomainLevels('www')", "2,0"},
    {"weekdayRange('TUE')", "true"},
    {"weekdayRange('MON')", "false"},
    {"weekdayRange('MON', 'GMT')", "true"},
    {"weekdayRange('SAT', 'TUE')", "true"},
    {"weekdayRange('WED', 'FRI')", "false"},
    {"dateRange(15)", "true"},
    {"dateRange(14, 'GMT')", "true"},
    {"dateRange('DEC')", "true"},
    {"dateRange('NOV', 'JAN')", "true"},
    {"dateRange('JAN', 'NOV')", "false"},
    {"dateRange(2026)", "true"},
    {"dateRange(1, 'DEC', 2026, 31, 'DEC', 2026)", "true"},
    {"dateRange('JAN', 2027, 'FEB', 2027)", "false"},
    {"timeRange(0)", "true"},
    {"timeRange(23, 'GMT')", "true"},
    {"timeRange(22, 2)", "true"},
    {"timeRange(1, 12)", "false"},
    {"timeRange(0, 0, 0, 30)", "false"},
    {"timeRange(0, 29, 59, 0, 30, 1)", "true"},
    {"timeRange(23, 0, 0, 31)", "true"},
};

TEST(EvaluateurPac, FonctionsPacAuMomentDonne) {
  std::string script = "function FindProxyForURL(url, host) { return [";
  for (const TCasFonction& cas : kFonctions)
    script += "String(" + std::string(cas.Expression) + "),";
  script += "].join('|'); }";
  const TSortiesProcessus sorties = Evaluer(script, kMoment);
  ASSERT_EQ(sorties.Fin.CodeSortie, 0u) << sorties.Erreurs;
  size_t debut = 0;
  for (const TCasFonction& cas : kFonctions) {
    // The last value has no separator after it: find gives npos and substr takes the rest. The
    // start then moves to the end of the text, so missing values read as empty instead of making
    // substr throw.
    const size_t fin = sorties.Sortie.find('|', debut);
    EXPECT_EQ(sorties.Sortie.substr(debut, fin - debut), cas.Attendu) << cas.Expression;
    debut = fin == std::string::npos ? sorties.Sortie.size() : fin + 1;
  }
}

// typeof gives 'undefined' for an undeclared name instead of throwing, so the script still
// succeeds when require, print or alert is absent.
TEST(EvaluateurPac, LeScriptNeVoitQueLesFonctionsPac) {
  const TSortiesProcessus sorties = Evaluer(
      "function FindProxyForURL(u, h) { return [typeof require, typeof Duktape.modSearch, "
      "typeof print, typeof alert].join(','); }",
      kMoment);
  ASSERT_EQ(sorties.Fin.CodeSortie, 0u) << sorties.Erreurs;
  EXPECT_EQ(sorties.Sortie.find("function"), std::string::npos) << sorties.Sortie;
}

TEST(EvaluateurPac, ScriptsEnEchec) {
  // In order: a syntax error, no entry function, a thrown value, a result that is not a string,
  // and a string that doubles without end.
  for (const char* script :
       {"function FindProxyForURL( {", "var x = 1;", "function FindProxyForURL() { throw 'non'; }",
        "function FindProxyForURL() { return 3; }",
        "function FindProxyForURL() { var s = 'x'; while (true) s += s; }"}) {
    const TSortiesProcessus sorties = Evaluer(script, kMoment);
    EXPECT_EQ(sorties.Fin.CodeSortie, 1u) << script;
    EXPECT_TRUE(sorties.Sortie.empty()) << script;
  }
  EXPECT_EQ(Evaluer("function FindProxyForURL() { return 'DIRECT'; }", u"demain").Fin.CodeSortie,
            2u);
}

// Its own processor limit ends an endless script (SIGKILL at the hard limit), whatever the
// caller's deadline.
TEST(EvaluateurPac, BoucleSansFinTuee) {
  const TSortiesProcessus sorties = Evaluer("function FindProxyForURL() { for (;;) {} }", kMoment);
  // 128 plus the signal number, 9 for SIGKILL, so 137.
  EXPECT_EQ(sorties.Fin.CodeSortie, 128u + 9u);
}

struct TCasReponse {
  StringView Reponse;
  StringView Liste;
};

// DIRECT ends the list and what follows it is dropped, while a SOCKS entry is skipped and later
// ones are kept. Keywords ignore case, and blank entries or a PROXY without a host add nothing.
TEST(EvaluateurPac, ReponseEnListeDeProxies) {
  const TCasReponse cas[] = {
      {u"PROXY a:1; PROXY b:2", u"a:1;b:2"},
      {u"DIRECT", u""},
      {u"DIRECT; PROXY a:1", u""},
      {u"PROXY a:1; DIRECT", u"a:1"},
      {u"SOCKS s:1; PROXY a:1", u"a:1"},
      {u"SOCKS5 s:1", u""},
      {u"  proxy a:1 ;HTTPS b:2;; HTTP c:3 ", u"a:1;b:2;c:3"},
      {u"PROXY", u""},
  };
  for (const TCasReponse& c : cas)
    EXPECT_EQ(ListeProxiesDeReponsePac(c.Reponse), c.Liste) << EnUtf8(c.Reponse);
}

}  // namespace
