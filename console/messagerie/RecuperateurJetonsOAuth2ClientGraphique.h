#pragma once

#include <cstdint>

#include "CommunProduits/Affichage/Plateforme/Fiches.h"
#include "CommunProduits/Application/Diagnostics/Traceur.h"
#include "CommunProduits/Http/ClientHttp.h"
#include "CommunProduits/Internet/ParametresSmtp.h"

// The OAuth 2.0 tokens of an SMTP account: the authorization-code grant through the maker's
// browser gateway (with PKCE when asked), the device grant (RFC 8628) and the refresh grant.
// The grants show the launch form while the user authenticates. Every failure raises an
// exception whose message the caller shows; a cancelled grant returns with ARecuperationOk
// false. Answers are traced, and quoted in messages, with their tokens and codes masked; a
// request carrying a secret goes only over https or to a loopback host. Main thread; one
// retriever per operation.
class TRecuperateurJetonsOAuth2ClientGraphique {
 public:
  // ASessionHttp outlives the retriever. AUrlPasserelle: the gateway's base URL.
  TRecuperateurJetonsOAuth2ClientGraphique(
      IPtr<IAttente> AAttente, TSessionClientsHttp& ASessionHttp, TypeScenarioOAuth AScenario,
      StringView AUrlPasserelle, StringView APointTermAutorisation,
      StringView APointTermPeripherique, StringView APointTermJeton,
      const TypeLoginOffusque& AIdClient, const TypeMotDePasseOffusque& ASecretClient,
      StringView AEtendue, StringView ALoginHint, bool AAvecPkce, StringView AHtmlExplications,
      bool AUtiliserBasicAuth);

  // ATraceur may be null; AAvecJetons becomes true when a refresh token was received. Without
  // the gateway's control secret in the deployment file, raises MessageServiceNonConfigure before
  // any request.
  void DemanderJetonsCodeGrant(TCustomForm* AOwnerForm, TCustomTraceur* ATraceur,
                               bool& ARecuperationOk, bool& AAvecJetons,
                               TypeMotDePasseOffusque& AJetonAcces,
                               TypeMotDePasseOffusque& AJetonActualisation,
                               int64_t& AExpirationJetonAcces);
  void DemanderJetonsDeviceGrant(TCustomForm* AOwnerForm, TCustomTraceur* ATraceur,
                                 bool& ARecuperationOk, bool& AAvecJetons,
                                 TypeMotDePasseOffusque& AJetonAcces,
                                 TypeMotDePasseOffusque& AJetonActualisation,
                                 int64_t& AExpirationJetonAcces);
  // The stored refresh token is kept when the answer has none; AAvecJetons is left as it was.
  void ActualiserJetons(bool& ARecuperationOk, bool& AAvecJetons,
                        TypeMotDePasseOffusque& AJetonAcces,
                        TypeMotDePasseOffusque& AJetonActualisation,
                        int64_t& AExpirationJetonAcces);

 private:
  void InterpreterReponse(StringView ACodeStatut, StringView ATexteStatut, StringView ATypeContenu,
                          const TBytes& AReponse, bool AJetonActualisationObligatoire,
                          bool& ARecuperationOk, bool& AAvecJetons,
                          TypeMotDePasseOffusque& AJetonAcces,
                          TypeMotDePasseOffusque& AJetonActualisation,
                          int64_t& AExpirationJetonAcces);

  IPtr<IAttente> FAttente;
  TSessionClientsHttp& FSessionHttp;
  TypeScenarioOAuth FScenario;
  String FUrlPasserelle;
  String FPointTermAutorisation;
  String FPointTermPeripherique;
  String FPointTermJeton;
  TypeLoginOffusque FIdClient;
  TypeMotDePasseOffusque FSecretClient;
  String FEtendue;
  String FLoginHint;
  bool FAvecPKCE;
  TCustomTraceur* FTraceur = nullptr;
  String FHtmlExplications;
  bool FUtiliserBasicAuth;
};
