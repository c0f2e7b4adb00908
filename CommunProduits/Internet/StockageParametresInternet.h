#pragma once

#include <cstdint>

#include "CommunProduits/Application/DossierSpecial.h"
#include "CommunProduits/Application/InformationApplication.h"
#include "CommunProduits/Application/ListePersistanceParametresApplicatif.h"
#include "CommunProduits/Execution/Attente.h"
#include "CommunProduits/Internet/InterfacesStockageParametresInternet.h"
#include "CommunProduits/Internet/StrategiesXcfgSmtp.h"
#include "CommunProduits/Objets/Modele/ObjetInterfacable.h"

// Storage kinds and option bits of TStockageParametresInternet.
inline constexpr uint8_t kStockageParametresFichier = 0;   // ".xcfg" settings files
inline constexpr uint8_t kStockageParametresRegistre = 1;  // the user's key store
inline constexpr uint8_t kOptionJamaisParServeur = 4;      // mail never leaves through the server

// The console's one place for the mail-sending parameters: the sender accounts and the SMTP
// configuration through exchangeable strategies, the last configuration seen and a counter of
// the distinct ones, the ready sending triple, and the refresh of OAuth tokens. The shared
// settings file of the settings-file kind is written obfuscated, 0660 for the administrators'
// group: its accounts are the machine's; a per-user store is the key-store kind (0600).
//
// Main thread only; waiting for a token refresh keeps the main loop running through the wait.
// Destroying it while a refresh runs stops the refresh service and waits for its end.
class TStockageParametresInternet final
    : public TImplemente<TObjetInterfacable, IStockageParametresInternet> {
 public:
  KZ_CLASSE(TStockageParametresInternet, TObjetInterfacable)
  // AConditionStockage and AFournisseurStockage go to the settings-file strategies.
  TStockageParametresInternet(uint8_t AGenreStockage, uint8_t AOptions,
                              IPtr<IInformationApplication> AInformationApplication,
                              IPtr<IDossierSpecial> ADossierSpecial,
                              IPtr<ISessionsClientsHttp> ASessionsClientsHttp,
                              IPtr<IAttente> AAttente,
                              IPtr<IListePersistanceParametresApplicatif> AFournisseurStockage,
                              IPtr<ISelecteurFichierSmtp> AConditionStockage);

  TypeParametresEmail GetParametresEmail() override;
  TypeParametresSmtp GetParametresSmtp() override;
  void SetParametresSmtp(const TypeParametresSmtp& AParametres) override;
  TypeInfoExpediteurSmtp GetInfoExpediteur() override;
  TypeComptesExpediteur GetComptesExpediteur() override;
  void EnregistrerComptesExpediteur(const TypeComptesExpediteur& AComptes) override;
  TypeConfigSmtp GetConfigSmtp() override;
  void SetConfigSmtp(const TypeConfigSmtp& AConfig) override;
  int32_t GetNumeroVersionConfigSmtp() override { return FNumeroVersionConfigSmtp; }
  uint8_t GetEtatMajJetons() override { return FEtatMajJetons; }
  void SetStrategieComptesExpediteur(const IPtr<IStrategieComptesExpediteur>& AStrategie) override;
  void SetStrategieConfigSmtp(const IPtr<IStrategieConfigSmtp>& AStrategie) override;
  uint8_t GetOptions() override { return FOptions; }
  void SetCrochetModificationComptes(const IPtr<ICrochetModificationComptes>& ACrochet) override {
    FCrochetModificationComptes = ACrochet;
  }
  IPtr<IGestionnaireMethodeEnvoiEMail> GetGestionnaireMethodeEnvoiEMail() override {
    return FGestionnaireMethodeEnvoiEMail;
  }
  void SetGestionnaireMethodeEnvoiEMail(
      const IPtr<IGestionnaireMethodeEnvoiEMail>& AGestionnaire) override {
    FGestionnaireMethodeEnvoiEMail = AGestionnaire;
  }
  IPtr<IInterface> GetEditeurParametresEmails() override { return FEditeurParametresEmails; }
  void SetEditeurParametresEmails(const IPtr<IInterface>& AEditeur) override {
    FEditeurParametresEmails = AEditeur;
  }
  IPtr<IInterface> GetObjetAnnexe() override { return FObjetAnnexe; }
  void SetObjetAnnexe(const IPtr<IInterface>& AObjet) override { FObjetAnnexe = AObjet; }
  uint8_t MettreAJourJetonsOAuth(bool AAttendre) override;

 protected:
  ~TStockageParametresInternet() override;

 private:
  // Counts AConfig when it is the first or differs from the last one seen.
  void NoterConfigSmtp(const TypeConfigSmtp& AConfig);
  IStrategieComptesExpediteur& StrategieComptes() const;
  IStrategieConfigSmtp& StrategieConfig() const;

  int32_t FNumeroVersionConfigSmtp = 0;
  TypeConfigSmtp FConfigSmtpConnue;
  uint8_t FEtatMajJetons = 0;
  IPtr<IStrategieComptesExpediteur> FStrategieComptesExpediteur;
  IPtr<IStrategieConfigSmtp> FStrategieConfigSmtp;
  const uint8_t FGenreStockage;
  const uint8_t FOptions;
  const IPtr<ISelecteurFichierSmtp> FConditionStockage;
  const IPtr<ISessionsClientsHttp> FSessionsClientsHttp;
  const IPtr<IAttente> FAttente;
  const IPtr<IServiceVeskActualisationJetonsOAuthSmtp> FServiceJetons;
  IPtr<ICrochetModificationComptes> FCrochetModificationComptes;
  IPtr<IGestionnaireMethodeEnvoiEMail> FGestionnaireMethodeEnvoiEMail;
  IPtr<IInterface> FEditeurParametresEmails;
  IPtr<IInterface> FObjetAnnexe;
  const IPtr<IInformationApplication> FInformationApplication;
  const IPtr<IDossierSpecial> FDossierSpecial;
  const IPtr<IListePersistanceParametresApplicatif> FFournisseurStockage;
};

// The end of a wait for a token refresh: the refresh service is no longer busy. When the
// application stops and cancelling is allowed, the service is stopped, once.
class TConditionFinDAttenteMajJetonsOAuthSmtp final
    : public TImplemente<TObjetInterfacable, IConditionFinDAttente> {
 public:
  KZ_CLASSE(TConditionFinDAttenteMajJetonsOAuthSmtp, TObjetInterfacable)
  TConditionFinDAttenteMajJetonsOAuthSmtp(
      IPtr<IServiceVeskActualisationJetonsOAuthSmtp> AServiceJetons, bool AAnnulerSiDemande)
      : TImplemente(true),
        FServiceJetons(std::move(AServiceJetons)),
        FAnnulerSiDemande(AAnnulerSiDemande) {}

  bool EstAtteinte(bool AArretDemande, bool AApresTraitements) override;

 private:
  const IPtr<IServiceVeskActualisationJetonsOAuthSmtp> FServiceJetons;
  bool FAnnulerSiDemande;
};
