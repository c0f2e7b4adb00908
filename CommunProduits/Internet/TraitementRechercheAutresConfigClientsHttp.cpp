/*
 * Searches for configurations that reach the test URLs, through repeated passes of Traiter on the
 * watcher thread. Each pass starts the PAC evaluations not yet begun, collects the finished ones,
 * then advances the connection tests; nothing is concluded until both sides report done. Proposer
 * then builds a table of which proxy reached which URL and derives from it the system, fixed
 * proxy, detection and PAC address proposals. Entry 0 of the proxy list is the empty string,
 * meaning the direct connection, and the table's readers rely on that position.
 */
#include "CommunProduits/Internet/TraitementRechercheAutresConfigClientsHttp.h"

#include <algorithm>
#include <array>

#include "CommunProduits/Http/UrlDecomposee.h"
#include "CommunProduits/Internet/EnsembleChainesTrie.h"
#include "CommunProduits/Internet/SessionsClientsHttp.h"

namespace {

// The first entry of ATab equal to ATexte (case ignored); ATab.size() when none.
size_t Indice(std::span<const String> ATab, StringView ATexte) {
  return static_cast<size_t>(
      std::find_if(ATab.begin(), ATab.end(),
                   [&](const String& A) { return ClesConfigHttpEgales(A, ATexte); }) -
      ATab.begin());
}

// What Proposer needs of a test URL: the scheme selects the proxy of a pair, and the host may
// become an exception.
struct TUrlTest {
  bool Https = false;
  String NomServeur;
};

}  // namespace

TTraitementsAutoProxyUrlConfigClientsHttp::TTraitementsAutoProxyUrlConfigClientsHttp(
    TThreadConfigClientsHttp& AThreadConfig, const TypeInfoCreationSessionClientsHttp& AInfoSession,
    StringView AUrlConfig)
    : FThreadConfig(AThreadConfig), FInfoSession(AInfoSession), FUrlConfig(AUrlConfig) {}

bool TTraitementsAutoProxyUrlConfigClientsHttp::EffectuerTraitements(
    TypeConfigClientsHttp& AConfig, std::span<const String> ATabUrlTest) {
  // A URL that already has a treatment is not started again, so this can run on every pass. These
  // treatments get no waiter of their own, since the enclosing search polls them.
  for (const String& url : ATabUrlTest)
    if (std::none_of(FTraitements.begin(), FTraitements.end(), [&](const auto& ATraitement) {
          return ClesConfigHttpEgales(ATraitement->GetUrl(), url);
        }))
      FTraitements.push_back(CreerReference<ITraitementAutoProxy, TTraitementAutoProxy>(
          nullptr, FThreadConfig, FInfoSession, FUrlConfig, url));
  bool tousAcheves = true;
  for (const IPtr<ITraitementAutoProxy>& traitement : FTraitements) {
    // Skipping done treatments means their proxies are added to the configuration only once.
    if (!traitement->GetAcheve()) traitement->Traiter(AConfig);
    tousAcheves = tousAcheves && traitement->GetAcheve();
  }
  return tousAcheves;
}

std::vector<String> TTraitementsAutoProxyUrlConfigClientsHttp::GetProxiesTrouves(
    std::span<const String> ATabUrlTest) const {
  std::vector<String> proxies;
  for (const String& url : ATabUrlTest) {
    const auto trouve = std::find_if(
        FTraitements.begin(), FTraitements.end(),
        [&](const auto& ATraitement) { return ClesConfigHttpEgales(ATraitement->GetUrl(), url); });
    // One unresolved URL empties the whole answer, so a non-empty vector matches ATabUrlTest index
    // by index. Direct answers still take a place: two of them give two empty strings, not an
    // empty vector.
    if (trouve == FTraitements.end() || !(*trouve)->GetSucces()) return {};
    proxies.push_back((*trouve)->GetProxy());
  }
  return proxies;
}

TTraitementsAutoProxyTabUrlConfigClientsHttp::TTraitementsAutoProxyTabUrlConfigClientsHttp(
    TThreadConfigClientsHttp& AThreadConfig, const TypeInfoCreationSessionClientsHttp& AInfoSession)
    : FThreadConfig(AThreadConfig), FInfoSession(AInfoSession) {}

bool TTraitementsAutoProxyTabUrlConfigClientsHttp::EffectuerTraitements(
    std::span<const String> ATabUrlConfig, std::span<const String> ATabUrlTest,
    TypeConfigClientsHttp& AConfig) {
  // Groups persist across passes because they own the evaluations already started.
  for (const String& urlConfig : ATabUrlConfig)
    if (std::none_of(FTraitements.begin(), FTraitements.end(), [&](const auto& AGroupe) {
          return ClesConfigHttpEgales(AGroupe->UrlConfig(), urlConfig);
        }))
      FTraitements.push_back(std::make_unique<TTraitementsAutoProxyUrlConfigClientsHttp>(
          FThreadConfig, FInfoSession, urlConfig));
  bool tousAcheves = true;
  // The call stands to the left of &&, so every group advances even when an earlier one is
  // unfinished.
  for (const auto& groupe : FTraitements)
    tousAcheves = groupe->EffectuerTraitements(AConfig, ATabUrlTest) && tousAcheves;
  return tousAcheves;
}

std::vector<String> TTraitementsAutoProxyTabUrlConfigClientsHttp::GetProxiesTrouves(
    StringView AUrlConfig, std::span<const String> ATabUrlTest) const {
  for (const auto& groupe : FTraitements)
    if (ClesConfigHttpEgales(groupe->UrlConfig(), AUrlConfig))
      return groupe->GetProxiesTrouves(ATabUrlTest);
  return {};
}

TTraitementRechercheAutresConfigClientsHttp::TTraitementRechercheAutresConfigClientsHttp(
    const IPtr<IReveilThread>& AReveilThread, TThreadConfigClientsHttp& AThreadConfig,
    const TSessionClientsHttp& ASession, const TypeConfigClientsHttp& AConfigInit)
    : TTraitementConfigClientsHttpAvec(AReveilThread),
      FTraitementsAutoProxy(AThreadConfig, ASession.InfoCreation()),
      FTraitementsTest(AThreadConfig, AConfigInit) {}

void TTraitementRechercheAutresConfigClientsHttp::Traiter(TypeConfigClientsHttp& AConfig) {
  // Copied so that the extra empty address stays out of the configuration's own list.
  std::vector<String> urlsConfig = AConfig.TabUrlConfigProxiesConnues().Elements();
  urlsConfig.emplace_back();  // automatic detection
  const std::vector<String> urlsTest = AConfig.GetTabUrlTest(kUrlTestFixeClientsHttp);
  const bool evaluationsFaites =
      FTraitementsAutoProxy.EffectuerTraitements(urlsConfig, urlsTest, AConfig);
  // The proxies that evaluations just found are tested too.
  std::vector<String> proxies{String()};
  // With known proxies a and b the list becomes {"", a, b}. The empty entry must stay first,
  // because Proposer reads row 0 as the direct connection.
  const std::vector<String>& connus = AConfig.TabProxiesConnus().Elements();
  proxies.insert(proxies.end(), connus.begin(), connus.end());
  const bool testsFaits = FTraitementsTest.EffectuerTraitements(proxies, urlsTest, AConfig);
  // Finished tests are not enough, since a pending evaluation may still add a proxy to test.
  if (!evaluationsFaites || !testsFaits) return;
  Proposer(AConfig, urlsConfig, proxies, urlsTest);
  FTabDemandesAuthProxy = FTraitementsTest.GetTabDemandesAuthProxy();
  // Comes last, as the waiter may read the proposals and authentication requests once the flag is
  // set.
  Achever();
}

void TTraitementRechercheAutresConfigClientsHttp::Proposer(const TypeConfigClientsHttp& AConfig,
                                                           std::span<const String> ATabUrlConfig,
                                                           std::span<const String> ATabProxies,
                                                           std::span<const String> ATabUrlTest) {
  // Keeps the order of ATabUrlTest, so that u indexes both lists.
  std::vector<TUrlTest> urls;
  for (const String& texte : ATabUrlTest) {
    TypeUrlDecomposee url;
    url.TrySetUrlComplete(texte);
    urls.push_back({url.Https, url.NomServeur});
  }
  // fonctionne[p][u]: proxy p reached the server of URL u.
  std::vector<std::vector<bool>> fonctionne(ATabProxies.size(),
                                            std::vector<bool>(ATabUrlTest.size(), false));
  for (size_t p = 0; p < ATabProxies.size(); ++p) {
    const TypeTabResultatsTestsConfigClientsHttp resultats =
        FTraitementsTest.GetTabResultatsDeProxy(ATabProxies[p]);
    for (size_t u = 0; u < ATabUrlTest.size(); ++u) {
      TypeResultatTestConfigClientsHttp resultat;
      // A server error counts like a success, because the proxy did carry the request to the
      // server. A missing result counts as not reached.
      fonctionne[p][u] = ChercherResultatTest(resultats, ATabUrlTest[u], resultat) &&
                         (resultat.Etat == etcErreurServeur || resultat.Etat == etcSucces);
    }
  }
  const auto fonctionnePar = [&](StringView AProxy, size_t AUrl) {
    const size_t p = Indice(ATabProxies, AProxy);
    // A proxy outside the list has no row, so the bound check must come before the table access.
    return p < ATabProxies.size() && fonctionne[p][AUrl];
  };

  // Starts true, so only a tested system proxy that missed a URL withdraws the proposal.
  bool systemeFonctionne = true;
  for (size_t u = 0; u < urls.size(); ++u) {
    const String proxy = AConfig.GetProxySysteme(urls[u].NomServeur, urls[u].Https);
    // A system proxy that was not tested does not count against it.
    if (Indice(ATabProxies, proxy) < ATabProxies.size() && !fonctionnePar(proxy, u))
      systemeFonctionne = false;
  }
  TypeTabPropositionsModifConfigClientsHttp propositions;
  if (systemeFonctionne) propositions.push_back({gcpConfigSysteme, {}, {}, {}, {}});

  // utilisable[p][https]: p may serve that scheme.
  std::vector<std::array<bool, 2>> utilisable(ATabProxies.size());
  for (size_t p = 0; p < ATabProxies.size(); ++p)
    for (const bool https : {false, true}) {
      // When direct fails on some URLs of the scheme, a usable proxy must reach all of those;
      // otherwise reaching one URL is enough. If direct reaches only the first of three URLs, a
      // proxy reaching the second and third is usable, but one reaching the first and second is
      // not. Row 0 obeys the same rule, so a single failure makes direct unusable.
      bool toutesEnEchecAtteintes = true;
      bool auMoinsUne = false;
      bool echecsDirects = false;
      for (size_t u = 0; u < urls.size(); ++u) {
        if (urls[u].Https != https) continue;
        auMoinsUne = auMoinsUne || fonctionne[p][u];
        if (!fonctionne[0][u]) {
          echecsDirects = true;
          toutesEnEchecAtteintes = toutesEnEchecAtteintes && fonctionne[p][u];
        }
      }
      // A scheme without test URLs leaves both flags false, so no proxy is usable for it and no
      // pair is proposed.
      utilisable[p][https] = echecsDirects ? toutesEnEchecAtteintes : auMoinsUne;
    }

  for (size_t h = 0; h < ATabProxies.size(); ++h) {
    if (!utilisable[h][false]) continue;
    for (size_t t = 0; t < ATabProxies.size(); ++t) {
      if (!utilisable[t][true]) continue;
      // Two different proxies are paired only when neither can serve the other's scheme. If a
      // serves both schemes and b only https, the pair (a, a) is kept and (a, b) is dropped.
      if (h != t && (utilisable[h][true] || utilisable[t][false])) continue;
      // This pair would repeat the system configuration already proposed above.
      if (systemeFonctionne && ClesConfigHttpEgales(ATabProxies[h], AConfig.ProxyHttpSysteme()) &&
          ClesConfigHttpEgales(ATabProxies[t], AConfig.ProxyHttpsSysteme()))
        continue;
      // Hosts that direct reaches but the pair's proxy for their scheme does not. A usable proxy
      // reaches whatever direct misses, so each test URL is covered by one or the other. For the
      // direct pair the list stays empty.
      TEnsembleChainesTrie exceptions;
      for (size_t u = 0; u < urls.size(); ++u)
        if (fonctionne[0][u] && !fonctionne[urls[u].Https ? t : h][u])
          exceptions.Ajouter(urls[u].NomServeur);
      propositions.push_back(
          {gcpConfigVesk, ATabProxies[h], ATabProxies[t], exceptions.Elements(), {}});
    }
  }

  for (const String& urlConfig : ATabUrlConfig) {
    const std::vector<String> trouves =
        FTraitementsAutoProxy.GetProxiesTrouves(urlConfig, ATabUrlTest);
    if (trouves.empty()) continue;
    bool toutes = true;
    // Each URL is checked against the proxy the PAC file named for it: {"", a} needs direct to
    // reach URL 0 and a to reach URL 1. Unlike the system proxy above, an untested one rejects the
    // proposal.
    for (size_t u = 0; u < urls.size() && toutes; ++u) toutes = fonctionnePar(trouves[u], u);
    if (!toutes) continue;
    if (urlConfig.empty())
      propositions.push_back({gcpWpad, {}, {}, {}, {}});
    else
      propositions.push_back({gcpUrlConfig, {}, {}, {}, urlConfig});
  }
  FTabPropositions = std::move(propositions);
}
