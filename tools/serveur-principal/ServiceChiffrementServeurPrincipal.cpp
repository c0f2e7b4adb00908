/*
 * Answers the exchanger's remote calls by delegating each one to FEchangeur. Every service method
 * first goes through Recevoir, which notes its name and runs the optional hook, and then forwards
 * its arguments as received. Results and output parameters are the exchanger's own, with nothing
 * checked or kept here. An exception from the hook or the exchanger reaches the caller with the
 * journal entry already written.
 */
#include "tools/serveur-principal/ServiceChiffrementServeurPrincipal.h"

#include "CommunProduits/Communication/Services/ProxyGeneriqueServiceInvocable.h"

void TServiceChiffrementServeurPrincipal::DechiffrerBlocClient(
    int32_t AVersion, const TBytes& AEmpreinteSecret, const TBytes& AContenuChiffre,
    const TypeTableauTailleCles& ATailleCles, int32_t ATailleIV, TBytes& AEmpreinteSha1CertificatLu,
    TDateTime& ADateGenerationClesSym, TypeTableauChiffreurs& AChiffreursSymetrique) {
  Recevoir("DechiffrerBlocClient");
  // The last three arguments are outputs, filled by the exchanger directly in the caller's
  // variables.
  FEchangeur.DechiffrerBlocClient(AVersion, AEmpreinteSecret, AContenuChiffre, ATailleCles,
                                  ATailleIV, AEmpreinteSha1CertificatLu, ADateGenerationClesSym,
                                  AChiffreursSymetrique);
}

TBytes TServiceChiffrementServeurPrincipal::ChiffrerBlocSAVDureeLimitee(
    const TBytes& AContenuChiffreClient, const TypeTableauTailleCles& ATailleCles,
    int32_t ATailleIV, TDateTime ADateFinValidite) {
  Recevoir("ChiffrerBlocSAVDureeLimitee");
  // The end of validity is passed on as it stands; no comparison with the current time is made
  // here.
  return FEchangeur.ChiffrerBlocSAVDureeLimitee(AContenuChiffreClient, ATailleCles, ATailleIV,
                                                ADateFinValidite);
}

TBytes TServiceChiffrementServeurPrincipal::ChiffrerBlocClient(
    TypeStrategieCertificatChiffrement AStrategieCertificatChiffrement,
    const TBytes& AContenuChiffreClient, const TypeTableauTailleCles& ATailleCles,
    int32_t ATailleIV, TBytes& AEmpreinteSha1CertificatUtilise) {
  Recevoir("ChiffrerBlocClient");
  // The returned block and the certificate's fingerprint come from the same call, so the
  // fingerprint tells which certificate was used for that block.
  return FEchangeur.ChiffrerBlocClient(AStrategieCertificatChiffrement, AContenuChiffreClient,
                                       ATailleCles, ATailleIV, AEmpreinteSha1CertificatUtilise);
}

TBytes TServiceChiffrementServeurPrincipal::GenererSecretChiffrementSymetrique(
    const TypeTableauTailleCles& ATailleCles, int32_t ATailleIV,
    TypeStrategieCertificatChiffrement AStrategieCertificatChiffrement,
    TBytes& AEmpreinteSha1CertificatUtilise, TypeTableauChiffreurs& AChiffreursSymetrique,
    TBytes& ABlocClient, TBytes& ABlocSAV) {
  Recevoir("GenererSecretChiffrementSymetrique");
  // The sizes come before the strategy here, unlike in ChiffrerBlocClient. The client and SAV
  // blocks are neighbours of the same type, so swapping them would still compile.
  return FEchangeur.GenererSecretChiffrementSymetrique(
      ATailleCles, ATailleIV, AStrategieCertificatChiffrement, AEmpreinteSha1CertificatUtilise,
      AChiffreursSymetrique, ABlocClient, ABlocSAV);
}

bool TServiceChiffrementServeurPrincipal::StrategieNecessiteRechiffrement(
    const TBytes& AEmpreinteSha1CertificatActuelle,
    TypeStrategieCertificatChiffrement AStrategieCertificatChiffrement) {
  Recevoir("StrategieNecessiteRechiffrement");
  return FEchangeur.StrategieNecessiteRechiffrement(AEmpreinteSha1CertificatActuelle,
                                                    AStrategieCertificatChiffrement);
}

bool TServiceChiffrementServeurPrincipal::EstDansUnContexteEmploye() {
  Recevoir("EstDansUnContexteEmploye");
  return FEchangeur.EstDansUnContexteEmploye();
}

void TServiceChiffrementServeurPrincipal::DechiffrerBlocSAV(
    int32_t AVersion, const TBytes& AContenuChiffre, const TypeTableauTailleCles& ATailleCles,
    int32_t ATailleIV, TypeTableauChiffreurs& AChiffreursSymetrique) {
  Recevoir("DechiffrerBlocSAV");
  FEchangeur.DechiffrerBlocSAV(AVersion, AContenuChiffre, ATailleCles, ATailleIV,
                               AChiffreursSymetrique);
}

void TServiceChiffrementServeurPrincipal::Recevoir(const char* AAppel) {
  // Noted before the hook runs, so a call held by the hook is already visible in the journal. Only
  // the name is written, never the arguments or the secrets.
  FJournal.Noter(AAppel);
  // The hook is optional: calling an empty std::function would raise std::bad_function_call.
  if (AvantReponse) AvantReponse(AAppel);
}

void TServiceChiffrementServeurPrincipal::DeclarerProxy() {
  Publier(TProxyGeneriqueServiceInvocable::CreerPour<
          IServiceChiffrementAsymSecretChiffrementSymetrique>(
      DecrireService<IServiceChiffrementAsymSecretChiffrementSymetrique>(0), kTypeClientTous,
      false));
}
