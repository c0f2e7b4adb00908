#pragma once

// The relay's secret exchanger: the replica's database asks it for its ciphers, and it forwards
// each request to the main server, which alone holds the asymmetric key. Nothing is retried nor
// cached. Application thread.

#include <cstdint>

#include "CommunProduits/Communication/Interlocuteurs/FournisseurInterlocuteurPublic.h"
#include "relay/base/Fichier/GestionChiffrementAsymSecretChiffrementSymetrique.h"
#include "relay/utilisateurs/InterfacesServeurPrincipal.h"

class TGestionChiffrementAsymSecretChiffrementSymetriqueClient
    : public TImplemente<TObjetInterfacable, IGestionChiffrementAsymSecretChiffrementSymetrique> {
 public:
  KZ_CLASSE(TGestionChiffrementAsymSecretChiffrementSymetriqueClient, TObjetInterfacable)

  // ARole: the main server's role among the interlocutors that AFournisseur finds.
  TGestionChiffrementAsymSecretChiffrementSymetriqueClient(
      IPtr<IFournisseurInterlocuteur> AFournisseur, int32_t ARole)
      : TImplemente(true), FFournisseur(std::move(AFournisseur)), FRole(ARole) {}

  // Renewal is the main server's business: never asked for here, false and 0.
  void GetParametresRenouvellement(bool& ARenouvellementAutorise, int32_t& AAgeMaximum) override;
  TBytes GenererSecretChiffrementSymetrique(
      const TypeTableauTailleCles& ATailleCles, int32_t ATailleIV,
      TypeStrategieCertificatChiffrement AStrategieCertificatChiffrement,
      TBytes& AEmpreinteSha1CertificatUtilise, TypeTableauChiffreurs& AChiffreursSymetrique,
      TBytes& ABlocClient, TBytes& ABlocSAV) override;
  void DechiffrerBlocClient(int32_t AVersion, const TBytes& AEmpreinteSecret,
                            const TBytes& AContenuChiffre, const TypeTableauTailleCles& ATailleCles,
                            int32_t ATailleIV, TBytes& AEmpreinteSha1CertificatLu,
                            TDateTime& ADateGenerationClesSym,
                            TypeTableauChiffreurs& AChiffreursSymetrique) override;
  void DechiffrerBlocSAV(int32_t AVersion, const TBytes& AContenuChiffre,
                         const TypeTableauTailleCles& ATailleCles, int32_t ATailleIV,
                         TypeTableauChiffreurs& AChiffreursSymetrique) override;
  TBytes ChiffrerBlocSAVDureeLimitee(const TBytes& AContenuChiffreClient,
                                     const TypeTableauTailleCles& ATailleCles, int32_t ATailleIV,
                                     TDateTime ADateFinValidite) override;
  TBytes ChiffrerBlocClient(TypeStrategieCertificatChiffrement AStrategieCertificatChiffrement,
                            const TBytes& AContenuChiffreClient,
                            const TypeTableauTailleCles& ATailleCles, int32_t ATailleIV,
                            TBytes& AEmpreinteSha1CertificatUtilise) override;
  bool StrategieNecessiteRechiffrement(
      const TBytes& AEmpreinteSha1CertificatActuelle,
      TypeStrategieCertificatChiffrement AStrategieCertificatChiffrement) override;
  bool EstDansUnContexteEmploye() override;

 private:
  // The main server's exchanger; raises when no main server is linked or it offers none.
  IPtr<IServiceChiffrementAsymSecretChiffrementSymetrique> Service();

  const IPtr<IFournisseurInterlocuteur> FFournisseur;
  const int32_t FRole;
};
