#include "CommunProduits/Internet/TraitementTestConfigClientsHttp.h"

#include <algorithm>

#include "CommunProduits/Internet/EnsembleChainesTrie.h"
#include "CommunProduits/Internet/SessionsClientsHttp.h"

TTraitementsTestsElemConfigClientsHttp::TTraitementsTestsElemConfigClientsHttp(
    TThreadConfigClientsHttp& AThreadConfig, const TypeConfigClientsHttp& AConfig)
    : FThreadConfig(AThreadConfig) {
  AConfig.CopierSansInfoAuth(FConfig);
}

bool TTraitementsTestsElemConfigClientsHttp::EffectuerTraitements(
    TypeConfigClientsHttp& AConfig, std::span<const String> ATabUrlTest) {
  for (const String& url : ATabUrlTest)
    if (std::none_of(FTraitements.begin(), FTraitements.end(), [&](const auto& ATraitement) {
          return ClesConfigHttpEgales(ATraitement->GetUrlTest(), url);
        }))
      FTraitements.push_back(CreerReference<ITraitementTestElemConfigClientsHttp,
                                            TTraitementTestElemConfigClientsHttp>(
          nullptr, FThreadConfig, FConfig, url));
  bool tousAcheves = true;
  for (const IPtr<ITraitementTestElemConfigClientsHttp>& traitement : FTraitements) {
    if (!traitement->GetAcheve()) traitement->Traiter(AConfig);
    tousAcheves = tousAcheves && traitement->GetAcheve();
  }
  return tousAcheves;
}

TypeTabResultatsTestsConfigClientsHttp TTraitementsTestsElemConfigClientsHttp::GetTabResultats()
    const {
  TypeTabResultatsTestsConfigClientsHttp resultats;
  for (const IPtr<ITraitementTestElemConfigClientsHttp>& traitement : FTraitements)
    resultats.push_back(traitement->GetResultat());
  return resultats;
}

TypeTabDemandesAuthProxy TTraitementsTestsElemConfigClientsHttp::GetTabDemandesAuthProxy() const {
  TypeTabDemandesAuthProxy demandes;
  for (const IPtr<ITraitementTestElemConfigClientsHttp>& traitement : FTraitements)
    FusionnerDemandesAuthProxy(demandes, traitement->GetTabDemandesAuthProxy());
  return demandes;
}

TTraitementsTestProxyClientsHttp::TTraitementsTestProxyClientsHttp(
    TThreadConfigClientsHttp& AThreadConfig, const TypeConfigClientsHttp& AConfigInit,
    StringView AProxy)
    : TTraitementsTestsElemConfigClientsHttp(AThreadConfig, AConfigInit), FProxy(AProxy) {
  FConfig.SetGenreConfigProxy(gcpConfigVesk);
  FConfig.SetProxyHttpVesk(AProxy);
  FConfig.SetProxyHttpsVesk(AProxy);
}

TTraitementsTestTabProxiesClientsHttp::TTraitementsTestTabProxiesClientsHttp(
    TThreadConfigClientsHttp& AThreadConfig, const TypeConfigClientsHttp& AConfigInit)
    : FThreadConfig(AThreadConfig) {
  AConfigInit.CopierSansInfoAuth(FConfigInit);
}

bool TTraitementsTestTabProxiesClientsHttp::EffectuerTraitements(
    std::span<const String> ATabProxies, std::span<const String> ATabUrlTest,
    TypeConfigClientsHttp& AConfig) {
  for (const String& proxy : ATabProxies)
    if (std::none_of(FTraitements.begin(), FTraitements.end(), [&](const auto& AGroupe) {
          return ClesConfigHttpEgales(AGroupe->Proxy(), proxy);
        }))
      FTraitements.push_back(
          std::make_unique<TTraitementsTestProxyClientsHttp>(FThreadConfig, FConfigInit, proxy));
  bool tousAcheves = true;
  for (const auto& groupe : FTraitements)
    tousAcheves = groupe->EffectuerTraitements(AConfig, ATabUrlTest) && tousAcheves;
  return tousAcheves;
}

TypeTabResultatsTestsConfigClientsHttp
TTraitementsTestTabProxiesClientsHttp::GetTabResultatsDeProxy(StringView AProxy) const {
  for (const auto& groupe : FTraitements)
    if (ClesConfigHttpEgales(groupe->Proxy(), AProxy)) return groupe->GetTabResultats();
  return {};
}

TypeTabDemandesAuthProxy TTraitementsTestTabProxiesClientsHttp::GetTabDemandesAuthProxy() const {
  TypeTabDemandesAuthProxy demandes;
  for (const auto& groupe : FTraitements)
    FusionnerDemandesAuthProxy(demandes, groupe->GetTabDemandesAuthProxy());
  return demandes;
}

TTraitementTestConfigClientsHttp::TTraitementTestConfigClientsHttp(
    const IPtr<IReveilThread>& AReveilThread, TThreadConfigClientsHttp& AThreadConfig,
    const TypeConfigClientsHttp& AConfig)
    : TTraitementConfigClientsHttpAvec(AReveilThread), FTraitements(AThreadConfig, AConfig) {}

void TTraitementTestConfigClientsHttp::Traiter(TypeConfigClientsHttp& AConfig) {
  const std::vector<String> urls = AConfig.GetTabUrlTest(kUrlTestFixeClientsHttp);
  if (!FTraitements.EffectuerTraitements(AConfig, urls)) return;
  FTabResultats = FTraitements.GetTabResultats();
  FTabDemandesAuthProxy = FTraitements.GetTabDemandesAuthProxy();
  Achever();
}
