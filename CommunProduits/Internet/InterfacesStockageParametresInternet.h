#pragma once

#include <cstdint>

#include "CommunProduits/Execution/ServiceVesk.h"
#include "CommunProduits/Internet/InterfacesEMail.h"
#include "CommunProduits/Internet/SessionsClientsHttp.h"

// The console's store of mail-sending parameters and the refresh of its OAuth 2.0 tokens, in
// their documented slot order.

class IStockageParametresInternet;

// Results of IServiceVeskActualisationJetonsOAuthSmtp::ActualiserJetons.
enum TypeEtatMajJetonsOAuth : uint8_t {
  emjEnvoiParServeur = 0,       // mail leaves through the server: nothing to refresh
  emjConfigIncomplete = 1,      // the SMTP configuration is incomplete
  emjSansOAuth = 2,             // the configuration does not use OAuth
  emjJetonUtilisable = 3,       // the access token can be used now
  emjActualisationEnCours = 4,  // a refresh runs and the token has expired
  emjActualisationImpossible = 5,  // expired, and no refresh can run now
};

class IServiceVeskActualisationJetonsOAuthSmtp : public IServiceVesk {
 public:
  static constexpr TGUID IID{"{6F2F6C1E-85CF-4EB5-BC6E-1D04B867370C}"};
  using Parent = IServiceVesk;

  // Main thread. AStockage must outlive the refresh it starts (its destruction stops and waits).
  virtual uint8_t ActualiserJetons(IStockageParametresInternet& AStockage,
                                   const IPtr<ISessionsClientsHttp>& ASessionsHttp) = 0;
  // No further refresh; a request under way still ends and its answer is still handled.
  virtual void Arreter() = 0;
};

// Called after the sender accounts were saved.
class ICrochetModificationComptes : public IInterface {
 public:
  static constexpr TGUID IID{"{8D0C2E71-5B3A-4F96-A1E4-7C59B2D3E806}"};
  using Parent = IInterface;

  virtual void ComptesModifies(const TypeComptesExpediteur& AComptes) = 0;
};

class IStockageParametresInternet : public IInterface {
 public:
  static constexpr TGUID IID{"{4A80024A-ABBA-407A-A938-2A403943EBA9}"};
  using Parent = IInterface;

  // Raises EAbort when the parameters are incomplete, Exception when the OAuth tokens must be
  // refreshed first.
  virtual TypeParametresEmail GetParametresEmail() = 0;
  virtual TypeParametresSmtp GetParametresSmtp() = 0;
  virtual void SetParametresSmtp(const TypeParametresSmtp& AParametres) = 0;
  virtual TypeInfoExpediteurSmtp GetInfoExpediteur() = 0;
  virtual TypeComptesExpediteur GetComptesExpediteur() = 0;
  virtual void EnregistrerComptesExpediteur(const TypeComptesExpediteur& AComptes) = 0;
  virtual TypeConfigSmtp GetConfigSmtp() = 0;
  virtual void SetConfigSmtp(const TypeConfigSmtp& AConfig) = 0;
  // Moves at each distinct configuration read or written.
  virtual int32_t GetNumeroVersionConfigSmtp() = 0;
  virtual uint8_t GetEtatMajJetons() = 0;
  // Null: the default of the storage kind.
  virtual void SetStrategieComptesExpediteur(const IPtr<IStrategieComptesExpediteur>& AStrategie) = 0;
  virtual void SetStrategieConfigSmtp(const IPtr<IStrategieConfigSmtp>& AStrategie) = 0;
  virtual uint8_t GetOptions() = 0;
  virtual void SetCrochetModificationComptes(const IPtr<ICrochetModificationComptes>& ACrochet) = 0;
  virtual IPtr<IGestionnaireMethodeEnvoiEMail> GetGestionnaireMethodeEnvoiEMail() = 0;
  virtual void SetGestionnaireMethodeEnvoiEMail(
      const IPtr<IGestionnaireMethodeEnvoiEMail>& AGestionnaire) = 0;
  virtual IPtr<IInterface> GetEditeurParametresEmails() = 0;
  virtual void SetEditeurParametresEmails(const IPtr<IInterface>& AEditeur) = 0;
  virtual IPtr<IInterface> GetObjetAnnexe() = 0;
  virtual void SetObjetAnnexe(const IPtr<IInterface>& AObjet) = 0;
  // A TypeEtatMajJetonsOAuth; AAttendre: waits while a refresh runs, then asks again.
  virtual uint8_t MettreAJourJetonsOAuth(bool AAttendre) = 0;
};
