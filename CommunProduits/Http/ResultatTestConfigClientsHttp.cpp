/*
 * Looks through the results of HTTP client configuration tests: finds one by its URL, tells
 * whether one failed or an https one reached its server, and supplies the state labels. On an
 * empty table all three searches give false.
 */
#include "CommunProduits/Http/ResultatTestConfigClientsHttp.h"

#include <algorithm>

#include "CommunProduits/Objets/Texte/Casse.h"

const std::array<String, 4>& LibellesEtatsTestConfigClientsHttp() {
  // A state's numeric value is its index here, so both orders must change together:
  // etcErreurServeur, 2, gives "Avertissement".
  static const std::array<String, 4> kLibelles = {u"Échec", u"Authentification nécessaire",
                                                  u"Avertissement", u"Succès"};
  return kLibelles;
}

bool ChercherResultatTest(const TypeTabResultatsTestsConfigClientsHttp& ATab, StringView AUrl,
                          TypeResultatTestConfigClientsHttp& AResultat) {
  const String url = MinusculesInvariantes(AUrl);
  for (const TypeResultatTestConfigClientsHttp& resultat : ATab) {
    if (MinusculesInvariantes(resultat.UrlTest) == url) {
      AResultat = resultat;
      return true;
    }
  }
  // AResultat is written only on a match and keeps the caller's value here.
  return false;
}

bool AuMoinsUnTestEnEchec(const TypeTabResultatsTestsConfigClientsHttp& ATab) {
  return std::any_of(ATab.begin(), ATab.end(), [](const TypeResultatTestConfigClientsHttp& r) {
    return r.Etat == etcErreurComm || r.Etat == etcAuthProxyNecessaire;
  });
}

bool AuMoinsUnTestHttpsAbouti(const TypeTabResultatsTestsConfigClientsHttp& ATab) {
  return std::any_of(ATab.begin(), ATab.end(), [](const TypeResultatTestConfigClientsHttp& r) {
    return (r.Etat == etcErreurServeur || r.Etat == etcSucces) &&
           StringView(r.UrlTest).starts_with(u"https://");
  });
}
