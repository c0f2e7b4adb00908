#include "CommunProduits/Internet/TraitementRechercheParamProxyNavigateurs.h"

#include "CommunProduits/Internet/PreferencesNavigateurs.h"
#include "CommunProduits/Plateforme/DossiersExecution.h"

void TTraitementRechercheParamProxyNavigateurs::Traiter(TypeConfigClientsHttp& AConfig) {
  TypeParamProxyNavigateurs param;
  try {
    LireVariablesProxy(VariableEnvironnement, param);
    LireProfilsFirefox(DossierPersonnelProgrammes(), param);
  } catch (...) {
    // What was read before the failure still counts; the search itself is silent.
  }
  for (const String& url : param.UrlsConfig) AConfig.AjouterUrlConfigProxiesConnue(url);
  for (const String& proxy : param.Proxies) AConfig.AjouterProxyConnu(proxy);
  for (const String& exception : param.Exceptions) AConfig.AjouterExceptionProxiesConnue(exception);
  Achever();
}
