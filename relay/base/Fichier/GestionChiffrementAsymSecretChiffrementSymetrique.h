#pragma once

#include <array>
#include <cstdint>

#include "CommunProduits/Objets/Modele/Interfaces.h"
#include "CommunProduits/Objets/Nombres/Octets.h"
#include "CommunProduits/Objets/Temps/Horodatage.h"
#include "CommunProduits/Objets/TypeInfo/TypeInfo.h"
#include "CommunProduits/Securite/Crypto/InterfaceChiffreur.h"

// The exchanger of a database's secret: whoever holds the asymmetric key that wraps it. The
// database only stores and hands back what the exchanger gives (the digest of its certificate,
// the ciphered secret or "client block", the date-bound second form or "support block"); in the
// relay every operation but the first is a call to the main server.

// Key sizes of the normal and the sensitive cipher.
using TypeTableauTailleCles = std::array<int32_t, 2>;
// The normal cipher (0) and the sensitive cipher (1).
using TypeTableauChiffreurs = std::array<IPtr<IChiffreur>, 2>;

// The database's renewal mode, passed as the exchanger's strategy.
enum class TypeStrategieCertificatChiffrement : uint8_t {
  SCC_CertificatConfigure,
  SCC_ForcerCertificatRessource,
  SCC_CertificatActuel
};
KZ_DECRIRE_ENUMERATION(TypeStrategieCertificatChiffrement, SCC_CertificatConfigure,
                       SCC_ForcerCertificatRessource, SCC_CertificatActuel)

// The sizes every request passes: keys of 16 and 32 bytes, vectors of 16.
inline constexpr TypeTableauTailleCles kTailleClesSecret{16, 32};
inline constexpr int32_t kTailleIVSecret = 16;

// Out values are cleared by the caller before each call. Thread: the database's.
class IGestionChiffrementAsymSecretChiffrementSymetrique : public IInterface {
 public:
  static constexpr TGUID IID{"{E398A99B-5B04-460A-BC01-EF5518B2FBC3}"};
  using Parent = IInterface;

  // Whether a database may renew its secret, and the age in seconds after which it should (0: no
  // limit). Answered locally.
  virtual void GetParametresRenouvellement(bool& ARenouvellementAutorise, int32_t& AAgeMaximum) = 0;
  // A new secret: its two ciphers, the client block that holds it and the support block.
  virtual TBytes GenererSecretChiffrementSymetrique(
      const TypeTableauTailleCles& ATailleCles, int32_t ATailleIV,
      TypeStrategieCertificatChiffrement AStrategieCertificatChiffrement,
      TBytes& AEmpreinteSha1CertificatUtilise, TypeTableauChiffreurs& AChiffreursSymetrique,
      TBytes& ABlocClient, TBytes& ABlocSAV) = 0;
  // The ciphers of a client block, with the date its secret was made.
  virtual void DechiffrerBlocClient(int32_t AVersion, const TBytes& AEmpreinteSecret,
                                    const TBytes& AContenuChiffre,
                                    const TypeTableauTailleCles& ATailleCles, int32_t ATailleIV,
                                    TBytes& AEmpreinteSha1CertificatLu,
                                    TDateTime& ADateGenerationClesSym,
                                    TypeTableauChiffreurs& AChiffreursSymetrique) = 0;
  // The ciphers of a support block.
  virtual void DechiffrerBlocSAV(int32_t AVersion, const TBytes& AContenuChiffre,
                                 const TypeTableauTailleCles& ATailleCles, int32_t ATailleIV,
                                 TypeTableauChiffreurs& AChiffreursSymetrique) = 0;
  // A support block of the client block, valid until ADateFinValidite.
  virtual TBytes ChiffrerBlocSAVDureeLimitee(const TBytes& AContenuChiffreClient,
                                             const TypeTableauTailleCles& ATailleCles,
                                             int32_t ATailleIV, TDateTime ADateFinValidite) = 0;
  // The client block ciphered again under the strategy's certificate, whose digest replaces
  // AEmpreinteSha1CertificatUtilise.
  virtual TBytes ChiffrerBlocClient(
      TypeStrategieCertificatChiffrement AStrategieCertificatChiffrement,
      const TBytes& AContenuChiffreClient, const TypeTableauTailleCles& ATailleCles,
      int32_t ATailleIV, TBytes& AEmpreinteSha1CertificatUtilise) = 0;
  // Whether a secret made under that certificate must be renewed under the strategy.
  virtual bool StrategieNecessiteRechiffrement(
      const TBytes& AEmpreinteSha1CertificatActuelle,
      TypeStrategieCertificatChiffrement AStrategieCertificatChiffrement) = 0;
  // Whether support blocks are made and read.
  virtual bool EstDansUnContexteEmploye() = 0;
};
