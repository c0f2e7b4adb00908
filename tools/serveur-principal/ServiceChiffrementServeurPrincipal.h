/*
 * Places a published service in front of an exchanger it does not own. The interface's methods
 * mirror those called on the exchanger, while the private Recevoir gives them a common entry step.
 * The hook set from outside runs within that step, which lets its owner delay an answer or, by
 * throwing, prevent it.
 */
#pragma once

// The stand-in main server's secret exchanger service: every call goes to the exchanger of its
// user database and is recorded in the journal. Thread: the application's.

#include <functional>

#include "CommunProduits/Communication/Services/ServiceInvocable.h"
#include "relay/utilisateurs/InterfacesServeurPrincipal.h"
#include "tools/serveur-principal/ServicesServeurPrincipal.h"

// Keeps no data from one call to the next: apart from the hook, its fields are references, so any
// lasting state belongs to the exchanger or the journal.
class TServiceChiffrementServeurPrincipal
    : public TImplemente<TServiceInvocable, IServiceChiffrementAsymSecretChiffrementSymetrique> {
 public:
  KZ_CLASSE(TServiceChiffrementServeurPrincipal, TServiceInvocable)
  TServiceChiffrementServeurPrincipal(
      TListeProxiesServicesInvocables& AListe,
      IGestionChiffrementAsymSecretChiffrementSymetrique& AEchangeur,
      TJournalServeurPrincipal& AJournal)
      : TImplemente(AListe), FEchangeur(AEchangeur), FJournal(AJournal) {}

  // The non-constant references are results: the fingerprint of the certificate read, the
  // generation date of the keys and the ciphers.
  void DechiffrerBlocClient(int32_t AVersion, const TBytes& AEmpreinteSecret,
                            const TBytes& AContenuChiffre, const TypeTableauTailleCles& ATailleCles,
                            int32_t ATailleIV, TBytes& AEmpreinteSha1CertificatLu,
                            TDateTime& ADateGenerationClesSym,
                            TypeTableauChiffreurs& AChiffreursSymetrique) override;
  TBytes ChiffrerBlocSAVDureeLimitee(const TBytes& AContenuChiffreClient,
                                     const TypeTableauTailleCles& ATailleCles, int32_t ATailleIV,
                                     TDateTime ADateFinValidite) override;
  TBytes ChiffrerBlocClient(TypeStrategieCertificatChiffrement AStrategieCertificatChiffrement,
                            const TBytes& AContenuChiffreClient,
                            const TypeTableauTailleCles& ATailleCles, int32_t ATailleIV,
                            TBytes& AEmpreinteSha1CertificatUtilise) override;
  // Gives five results at once: the returned bytes, the certificate's fingerprint, the ciphers and
  // the two blocks.
  TBytes GenererSecretChiffrementSymetrique(
      const TypeTableauTailleCles& ATailleCles, int32_t ATailleIV,
      TypeStrategieCertificatChiffrement AStrategieCertificatChiffrement,
      TBytes& AEmpreinteSha1CertificatUtilise, TypeTableauChiffreurs& AChiffreursSymetrique,
      TBytes& ABlocClient, TBytes& ABlocSAV) override;
  bool StrategieNecessiteRechiffrement(
      const TBytes& AEmpreinteSha1CertificatActuelle,
      TypeStrategieCertificatChiffrement AStrategieCertificatChiffrement) override;
  bool EstDansUnContexteEmploye() override;
  void DechiffrerBlocSAV(int32_t AVersion, const TBytes& AContenuChiffre,
                         const TypeTableauTailleCles& ATailleCles, int32_t ATailleIV,
                         TypeTableauChiffreurs& AChiffreursSymetrique) override;

  // Runs once each call is recorded, before it is served.
  std::function<void(const char* AAppel)> AvantReponse;

 protected:
  void DeclarerProxy() override;

 private:
  // Must be the first statement of each service method, with that method's exact name, since the
  // journal and the hook have nothing else to tell the calls apart.
  void Recevoir(const char* AAppel);

  // Bound at construction and never replaced, so the exchanger, like the journal, must outlive
  // this service.
  IGestionChiffrementAsymSecretChiffrementSymetrique& FEchangeur;
  TJournalServeurPrincipal& FJournal;
};
