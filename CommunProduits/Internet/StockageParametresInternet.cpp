/*
 * Hands out and stores the sender accounts and the SMTP configuration, each through its own
 * strategy object. Access goes through StrategieComptes and StrategieConfig, which throw when no
 * strategy is set. Each configuration read or written also passes NoterConfigSmtp, so callers can
 * detect a change by comparing version numbers. The token refresh is given this object itself,
 * which must therefore outlive the request.
 */
#include "CommunProduits/Internet/StockageParametresInternet.h"

#include <utility>

#include "CommunProduits/Base/ChainesRessources.h"
#include "CommunProduits/Base/Exception.h"
#include "CommunProduits/Internet/ActualisationJetonsOAuth.h"
#include "CommunProduits/Internet/StrategiesRegistreSmtp.h"

KZ_CHAINE_RESSOURCE(StockageParametresInternet, JetonsAActualiser,
                    u"Les jetons OAuth pour l'envoi des e-mails doivent d'abord être actualisés.");
KZ_CHAINE_RESSOURCE(StockageParametresInternet, StrategieAbsente,
                    u"Erreur interne (aucun stockage des paramètres d'envoi des e-mails)");

TStockageParametresInternet::TStockageParametresInternet(
    uint8_t AGenreStockage, uint8_t AOptions,
    IPtr<IInformationApplication> AInformationApplication, IPtr<IDossierSpecial> ADossierSpecial,
    IPtr<ISessionsClientsHttp> ASessionsClientsHttp, IPtr<IAttente> AAttente,
    IPtr<IListePersistanceParametresApplicatif> AFournisseurStockage,
    IPtr<ISelecteurFichierSmtp> AConditionStockage)
    : TImplemente(true),
      FGenreStockage(AGenreStockage),
      FOptions(AOptions),
      FConditionStockage(std::move(AConditionStockage)),
      FSessionsClientsHttp(std::move(ASessionsClientsHttp)),
      FAttente(std::move(AAttente)),
      FServiceJetons(CreerServiceActualisationJetonsOAuthSmtp()),
      FInformationApplication(std::move(AInformationApplication)),
      FDossierSpecial(std::move(ADossierSpecial)),
      FFournisseurStockage(std::move(AFournisseurStockage)) {
  // Null selects the built-in strategy of the storage kind. The calls stand in the body because
  // they read FGenreStockage and pass on members that the initialiser list must have set first.
  SetStrategieComptesExpediteur(nullptr);
  SetStrategieConfigSmtp(nullptr);
}

TStockageParametresInternet::~TStockageParametresInternet() {
  // The service reads and writes this store when its request ends.
  FServiceJetons->Arreter();
  if (!FServiceJetons->GetActif()) return;
  try {
    // False, because Arreter was already called above; the wait only has to see the service become
    // inactive.
    FAttente->Attendre(CreerReference<IConditionFinDAttente, TConditionFinDAttenteMajJetonsOAuthSmtp>(
                           FServiceJetons, false),
                       0);
  } catch (const std::exception&) {
    // The wait could not run: join the request and drop its answer.
    FServiceJetons->SetActif(false);
  }
}

// Incomplete parameters are tested before stale tokens, so that case ends in EAbort and not in the
// message about tokens. The three parts are built from one snapshot of the parameters. Without a
// manager the result is an empty triple, not an exception.
TypeParametresEmail TStockageParametresInternet::GetParametresEmail() {
  const TypeParametresSmtp parametres = GetParametresSmtp();
  if (parametres.ParametresIncomplets()) throw EAbort(MessageParametresEnvoiIncomplets());
  if (parametres.JetonsOAuthAMettreAJour())
    throw Exception(ChargerChaine(StockageParametresInternet_RS_JetonsAActualiser));
  if (!FGestionnaireMethodeEnvoiEMail) return {};
  return {FGestionnaireMethodeEnvoiEMail->ConstruireMethodeEnvoi(parametres),
          FGestionnaireMethodeEnvoiEMail->ConstruireConvertisseur(parametres),
          FGestionnaireMethodeEnvoiEMail->ConstruireProtection(parametres)};
}

TypeParametresSmtp TStockageParametresInternet::GetParametresSmtp() {
  TypeParametresSmtp parametres;
  parametres.ComptesExpediteur = GetComptesExpediteur();
  parametres.ConfigSmtp = GetConfigSmtp();
  return parametres;
}

void TStockageParametresInternet::SetParametresSmtp(const TypeParametresSmtp& AParametres) {
  // Goes straight to the strategy, so FCrochetModificationComptes is not called on this path. If
  // this write throws, the configuration is not written either.
  StrategieComptes().EcrireComptesExpediteur(AParametres.ComptesExpediteur);
  SetConfigSmtp(AParametres.ConfigSmtp);
}

TypeInfoExpediteurSmtp TStockageParametresInternet::GetInfoExpediteur() {
  return GetComptesExpediteur().GetInfoExpediteur();
}

TypeComptesExpediteur TStockageParametresInternet::GetComptesExpediteur() {
  TypeComptesExpediteur comptes = StrategieComptes().LireComptesExpediteur();
  // Applied on reading only; the stored flag stays as it is. With options 6, 6 & 4 is 4 and the
  // flag is forced to false; with 3 the result is 0 and the stored value stands.
  if ((FOptions & kOptionJamaisParServeur) != 0) comptes.EnvoyerSurLeServeur = false;
  return comptes;
}

void TStockageParametresInternet::EnregistrerComptesExpediteur(
    const TypeComptesExpediteur& AComptes) {
  StrategieComptes().EcrireComptesExpediteur(AComptes);
  // Called after the write, so accounts whose write threw are not announced.
  if (FCrochetModificationComptes) FCrochetModificationComptes->ComptesModifies(AComptes);
}

TypeConfigSmtp TStockageParametresInternet::GetConfigSmtp() {
  TypeConfigSmtp config = StrategieConfig().LireConfigSmtp();
  NoterConfigSmtp(config);
  return config;
}

void TStockageParametresInternet::SetConfigSmtp(const TypeConfigSmtp& AConfig) {
  StrategieConfig().EcrireConfigSmtp(AConfig);
  NoterConfigSmtp(AConfig);
}

void TStockageParametresInternet::SetStrategieComptesExpediteur(
    const IPtr<IStrategieComptesExpediteur>& AStrategie) {
  // A strategy passed in wins for every kind. Null gives the file strategy for kind 0 and the
  // key-store one for kind 1; from kind 2 on it is stored as null, and StrategieComptes throws
  // until one is set.
  if (AStrategie || FGenreStockage > kStockageParametresRegistre)
    FStrategieComptesExpediteur = AStrategie;
  else if (FGenreStockage == kStockageParametresFichier)
    FStrategieComptesExpediteur =
        CreerReference<IStrategieComptesExpediteur, TStrategieComptesExpediteurXCFG>(
            FConditionStockage, FInformationApplication, FDossierSpecial, FFournisseurStockage);
  else
    FStrategieComptesExpediteur =
        CreerReference<IStrategieComptesExpediteur, TStrategieComptesExpediteurRegistre>();
}

void TStockageParametresInternet::SetStrategieConfigSmtp(
    const IPtr<IStrategieConfigSmtp>& AStrategie) {
  if (AStrategie || FGenreStockage > kStockageParametresRegistre)
    FStrategieConfigSmtp = AStrategie;
  else if (FGenreStockage == kStockageParametresFichier)
    FStrategieConfigSmtp = CreerReference<IStrategieConfigSmtp, TStrategieConfigSMTPXCFG>(
        FConditionStockage, FInformationApplication, FDossierSpecial, FFournisseurStockage);
  else
    FStrategieConfigSmtp = CreerReference<IStrategieConfigSmtp, TStrategieConfigSmtpRegistre>();
}

uint8_t TStockageParametresInternet::MettreAJourJetonsOAuth(bool AAttendre) {
  for (;;) {
    // Called again after each wait, because the result of the wait is not used: the state returned
    // here is what ends the loop.
    FEtatMajJetons = FServiceJetons->ActualiserJetons(*this, FSessionsClientsHttp);
    if (!AAttendre || FEtatMajJetons != emjActualisationEnCours) return FEtatMajJetons;
    // With true, a stopping application also stops the refresh service instead of waiting for the
    // request to run its course.
    FAttente->Attendre(CreerReference<IConditionFinDAttente, TConditionFinDAttenteMajJetonsOAuthSmtp>(
                           FServiceJetons, true),
                       0);
  }
}

void TStockageParametresInternet::NoterConfigSmtp(const TypeConfigSmtp& AConfig) {
  // Version 0 means nothing was seen yet, so the first configuration counts even if it equals the
  // initial FConfigSmtpConnue. Example: the first read goes from 0 to 1, the same one again stays
  // at 1, a different one gives 2.
  if (FNumeroVersionConfigSmtp != 0 && AConfig.Equals(FConfigSmtpConnue)) return;
  ++FNumeroVersionConfigSmtp;
  FConfigSmtpConnue = AConfig;
}

IStrategieComptesExpediteur& TStockageParametresInternet::StrategieComptes() const {
  if (!FStrategieComptesExpediteur)
    throw Exception(ChargerChaine(StockageParametresInternet_RS_StrategieAbsente));
  return *FStrategieComptesExpediteur;
}

IStrategieConfigSmtp& TStockageParametresInternet::StrategieConfig() const {
  if (!FStrategieConfigSmtp)
    throw Exception(ChargerChaine(StockageParametresInternet_RS_StrategieAbsente));
  return *FStrategieConfigSmtp;
}

bool TConditionFinDAttenteMajJetonsOAuthSmtp::EstAtteinte(bool AArretDemande, bool) {
  // Stopping does not end the wait by itself: it goes on until GetActif is false. Clearing the
  // flag keeps later polls from calling Arreter again.
  if (AArretDemande && FAnnulerSiDemande) {
    FServiceJetons->Arreter();
    FAnnulerSiDemande = false;
  }
  return !FServiceJetons->GetActif();
}
