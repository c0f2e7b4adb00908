#pragma once

#include <cstdint>

#include "CommunProduits/Execution/Attente.h"
#include "CommunProduits/Internet/InterfacesStockageParametresInternet.h"
#include "CommunProduits/Internet/RequeteHttpThreadSecondaire.h"
#include "CommunProduits/Objets/Nombres/Octets.h"

// Renewal of an SMTP account's OAuth 2.0 access token by the refresh-token grant (RFC 6749, 6),
// posted to the configuration's token endpoint. The request body holds the client secret and the
// refresh token: it is never traced nor kept (only its SHA-256 digest is), it is wiped after use,
// and it only goes over https or to a loopback host (UrlAccepteSecrets).

// "grant_type=refresh_token&client_id=...&client_secret=...&refresh_token=..." in UTF-8, each
// value form-encoded; client_secret is always there, empty without a secret. A secret: wipe it.
TBytes CorpsRequeteActualisation(const TypeConfigOAuthSmtp& AConfig);

// True when the answer ("200", a content type starting with "application/json") carries an
// access token and its lifetime: the new tokens and the expiry (now + expires_in seconds, a JSON
// integer or a decimal string, clamped to 0..2^31-1) go into AConfig; the refresh token is kept
// when the answer has none. False otherwise, AConfig then holding what was read before the fault.
bool LireReponseJetons(const TBytes& AReponse, StringView AStatut, StringView ATypeMime,
                       TypeConfigOAuthSmtp& AConfig);

// Blocking refresh on the calling thread, waiting through AAttente; true when new tokens were
// stored into AConfig. Never raises for the refresh itself: a failure or a refused endpoint is
// false.
bool ActualiserJetonsOAuth(ISessionsClientsHttp& ASessionsHttp, const IPtr<IAttente>& AAttente,
                           TypeConfigOAuthSmtp& AConfig);

// Refreshes the store's SMTP configuration in the background: the request runs on a thread of its
// own, its answer is handled on the main thread at idle time and written back to the store. A
// request that failed is not sent again before ten minutes (network failure) or ever (an answer
// without tokens, a refused endpoint), unless its endpoint or body changes.
//
// Main thread only, but for the request itself, which touches none of these fields.
class TServiceVeskActualisationJetonsOAuthSmtp final
    : public TImplemente<TServiceRequeteHttpThreadSecondaire,
                         IServiceVeskActualisationJetonsOAuthSmtp> {
 public:
  KZ_CLASSE(TServiceVeskActualisationJetonsOAuthSmtp, TServiceRequeteHttpThreadSecondaire)
  TServiceVeskActualisationJetonsOAuthSmtp() = default;

  // Both IServiceVesk views share the base's state.
  bool GetActif() override { return TServiceRequeteHttpThreadSecondaire::GetActif(); }
  void SetActif(bool AActif) override { TServiceRequeteHttpThreadSecondaire::SetActif(AActif); }
  bool Executer() override { return TServiceRequeteHttpThreadSecondaire::Executer(); }
  bool EntrerNonReentrant() override {
    return TServiceRequeteHttpThreadSecondaire::EntrerNonReentrant();
  }
  void SortirNonReentrant() override { TServiceRequeteHttpThreadSecondaire::SortirNonReentrant(); }

  uint8_t ActualiserJetons(IStockageParametresInternet& AStockage,
                           const IPtr<ISessionsClientsHttp>& ASessionsHttp) override;
  void Arreter() override { FArretDemande = true; }

 protected:
  void TraiterResultat(const TBytes& AReponse, StringView AStatut, StringView AStrStatut,
                       StringView ATypeMime, const TypeTabEntetesReponse& AEntetesReponse,
                       std::exception_ptr& AException) override;
  void ApresTraitement() override;

 private:
  // Code 4 when the request starts, 5 when it may not be sent.
  uint8_t DemarrerRequete(const TypeConfigSmtp& AConfig, IStockageParametresInternet& AStockage,
                          const IPtr<ISessionsClientsHttp>& ASessionsHttp);

  // The store of the request under way (it outlives it); null when idle.
  IStockageParametresInternet* FStockage = nullptr;
  IPtr<ISessionsClientsHttp> FSessionsHttp;
  bool FArretDemande = false;
  String FUrlDerniereRequete;
  TBytes FEmpreinteDerniereRequete;
  int64_t FNePasReessayerAvant = 0;
};

IPtr<IServiceVeskActualisationJetonsOAuthSmtp> CreerServiceActualisationJetonsOAuthSmtp();
