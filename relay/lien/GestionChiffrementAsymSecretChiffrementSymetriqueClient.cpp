/*
 * Answers as a secret exchanger by passing requests on to the server found under FRole. Each
 * forwarded call goes through Service(), which looks up the interlocutor and its proxy afresh, so
 * no proxy is kept between calls. The renewal parameters alone are answered on the spot. An
 * exception from the lookup or the remote call reaches the caller, as nothing here catches it.
 */
#include "relay/lien/GestionChiffrementAsymSecretChiffrementSymetriqueClient.h"

#include "CommunProduits/Communication/Services/InterfacesServicesInvocables.h"

IPtr<IServiceChiffrementAsymSecretChiffrementSymetrique>
TGestionChiffrementAsymSecretChiffrementSymetriqueClient::Service() {
  // Looked up at each call rather than kept in a field, so this object need not be rebuilt when
  // the provider returns another interlocutor.
  const IPtr<IInterlocuteur> serveur = FFournisseur->GetInterlocuteur(FRole);
  const auto service =
      serveur->GetListeProxies().TryGetService<IServiceChiffrementAsymSecretChiffrementSymetrique>();
  // A missing proxy is reported by the identifier of its interface. The methods below use the
  // result without testing it, so a null must not get past this line.
  if (!service) LeverProxyNonRecense(IServiceChiffrementAsymSecretChiffrementSymetrique::IID);
  return service;
}

void TGestionChiffrementAsymSecretChiffrementSymetriqueClient::GetParametresRenouvellement(
    bool& ARenouvellementAutorise, int32_t& AAgeMaximum) {
  // Answered without Service(), so this works even while no main server is linked.
  ARenouvellementAutorise = false;
  AAgeMaximum = 0;
}

TBytes TGestionChiffrementAsymSecretChiffrementSymetriqueClient::GenererSecretChiffrementSymetrique(
    const TypeTableauTailleCles& ATailleCles, int32_t ATailleIV,
    TypeStrategieCertificatChiffrement AStrategieCertificatChiffrement,
    TBytes& AEmpreinteSha1CertificatUtilise, TypeTableauChiffreurs& AChiffreursSymetrique,
    TBytes& ABlocClient, TBytes& ABlocSAV) {
  // Emptied before the lookup, so that a failure in Service() leaves the caller with empty results
  // and not those of an earlier call.
  AEmpreinteSha1CertificatUtilise.clear();
  AChiffreursSymetrique = {};
  ABlocClient.clear();
  ABlocSAV.clear();
  return Service()->GenererSecretChiffrementSymetrique(
      ATailleCles, ATailleIV, AStrategieCertificatChiffrement, AEmpreinteSha1CertificatUtilise,
      AChiffreursSymetrique, ABlocClient, ABlocSAV);
}

void TGestionChiffrementAsymSecretChiffrementSymetriqueClient::DechiffrerBlocClient(
    int32_t AVersion, const TBytes& AEmpreinteSecret, const TBytes& AContenuChiffre,
    const TypeTableauTailleCles& ATailleCles, int32_t ATailleIV, TBytes& AEmpreinteSha1CertificatLu,
    TDateTime& ADateGenerationClesSym, TypeTableauChiffreurs& AChiffreursSymetrique) {
  // The inputs are references too: a caller must not pass one buffer both as an input and as the
  // certificate digest, or it would be emptied here before being sent.
  AEmpreinteSha1CertificatLu.clear();
  AChiffreursSymetrique = {};
  Service()->DechiffrerBlocClient(AVersion, AEmpreinteSecret, AContenuChiffre, ATailleCles,
                                  ATailleIV, AEmpreinteSha1CertificatLu, ADateGenerationClesSym,
                                  AChiffreursSymetrique);
}

void TGestionChiffrementAsymSecretChiffrementSymetriqueClient::DechiffrerBlocSAV(
    int32_t AVersion, const TBytes& AContenuChiffre, const TypeTableauTailleCles& ATailleCles,
    int32_t ATailleIV, TypeTableauChiffreurs& AChiffreursSymetrique) {
  AChiffreursSymetrique = {};
  Service()->DechiffrerBlocSAV(AVersion, AContenuChiffre, ATailleCles, ATailleIV,
                               AChiffreursSymetrique);
}

TBytes TGestionChiffrementAsymSecretChiffrementSymetriqueClient::ChiffrerBlocSAVDureeLimitee(
    const TBytes& AContenuChiffreClient, const TypeTableauTailleCles& ATailleCles,
    int32_t ATailleIV, TDateTime ADateFinValidite) {
  return Service()->ChiffrerBlocSAVDureeLimitee(AContenuChiffreClient, ATailleCles, ATailleIV,
                                                ADateFinValidite);
}

TBytes TGestionChiffrementAsymSecretChiffrementSymetriqueClient::ChiffrerBlocClient(
    TypeStrategieCertificatChiffrement AStrategieCertificatChiffrement,
    const TBytes& AContenuChiffreClient, const TypeTableauTailleCles& ATailleCles,
    int32_t ATailleIV, TBytes& AEmpreinteSha1CertificatUtilise) {
  return Service()->ChiffrerBlocClient(AStrategieCertificatChiffrement, AContenuChiffreClient,
                                       ATailleCles, ATailleIV, AEmpreinteSha1CertificatUtilise);
}

bool TGestionChiffrementAsymSecretChiffrementSymetriqueClient::StrategieNecessiteRechiffrement(
    const TBytes& AEmpreinteSha1CertificatActuelle,
    TypeStrategieCertificatChiffrement AStrategieCertificatChiffrement) {
  return Service()->StrategieNecessiteRechiffrement(AEmpreinteSha1CertificatActuelle,
                                                    AStrategieCertificatChiffrement);
}

bool TGestionChiffrementAsymSecretChiffrementSymetriqueClient::EstDansUnContexteEmploye() {
  // Even this query needs the link: it raises, instead of returning false, when no main server is
  // found.
  return Service()->EstDansUnContexteEmploye();
}
