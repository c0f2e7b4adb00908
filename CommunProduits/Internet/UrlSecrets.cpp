#include "CommunProduits/Internet/UrlSecrets.h"

#include "CommunProduits/Http/ExceptionWinhttp.h"
#include "CommunProduits/Http/UrlDecomposee.h"
#include "CommunProduits/Objets/Texte/Casse.h"
#include "CommunProduits/Transports/AdresseIp.h"
#include "CommunProduits/Transports/ListesAdressesIp.h"

bool UrlAccepteSecrets(StringView AUrl) {
  TypeUrlDecomposee url;
  if (!url.TrySetUrlComplete(AUrl)) return false;
  if (url.Https) return true;
  if (MinusculesInvariantes(url.NomServeur) == u"localhost") return true;
  TBytes adresse;
  return EssayerTexteEnAdresseIp(url.NomServeur, adresse) && EstAdresseIpBouclage(adresse);
}

void VerifierUrlSecrets(StringView AUrl) {
  constexpr uint32_t kErreurConnexionImpossible = 12029;
  if (!UrlAccepteSecrets(AUrl))
    throw EExceptionWinhttp(kErreurConnexionImpossible, u"WinHttpConnect");
}
