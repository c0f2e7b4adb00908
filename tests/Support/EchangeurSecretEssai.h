#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <stdexcept>

#include "CommunProduits/Securite/Crypto/ChiffreurAESSerialisable.h"
#include "CommunProduits/Securite/Crypto/ExceptionChiffrement.h"
#include "CommunProduits/Securite/Crypto/FabriqueChiffreurs.h"
#include "relay/base/Fichier/GestionChiffrementAsymSecretChiffrementSymetrique.h"

// Stands for the main server's secret exchanger: deterministic, answers set by the test, calls
// counted per slot (1 to 8, in the interface's order).
//
// A secret is 80 bytes: normal key (16), its vector (16), sensitive key (32), its vector (16),
// made from a counter so that each new secret differs. The client block is that secret ciphered
// with AES-RUZ under the stand-in's own key, followed by RembourrageBlocClient zero bytes; the
// support block is the secret then the 8-byte date limit, ciphered the same way. The digest of
// the certificate is 20 bytes of 0xC0 + the strategy. Its ciphers are serialisable, so that the
// stand-in main server can send them.
class TEchangeurSecretEssai
    : public TImplemente<TObjetInterfacable, IGestionChiffrementAsymSecretChiffrementSymetrique> {
 public:
  KZ_CLASSE(TEchangeurSecretEssai, TObjetInterfacable)

  static constexpr size_t kTailleSecret = 80;
  // AES-RUZ of the 80-byte secret.
  static constexpr size_t kTailleBlocClient = 96;

  TEchangeurSecretEssai()
      : TImplemente(true),
        FChiffreurPropre(CreerChiffreurAES(TBytes(32, 0x5A), TBytes(16, 0xA5))) {}

  // Answers.
  bool RenouvellementAutorise = false;
  int32_t AgeMaximum = 0;
  bool SecondeFormeSupportee = false;
  bool RechiffrementNecessaire = false;
  TDateTime DateSecret;
  size_t RembourrageBlocClient = 0;

  // Calls per slot; Appels[0] is unused.
  std::array<int, 9> Appels{};
  int TotalAppels() const {
    int total = 0;
    for (int appels : Appels) total += appels;
    return total;
  }

  static TBytes EmpreinteCertificat(TypeStrategieCertificatChiffrement AStrategie) {
    return TBytes(20, static_cast<uint8_t>(0xC0 + static_cast<uint8_t>(AStrategie)));
  }

  void GetParametresRenouvellement(bool& ARenouvellementAutorise, int32_t& AAgeMaximum) override {
    ++Appels[1];
    ARenouvellementAutorise = RenouvellementAutorise;
    AAgeMaximum = AgeMaximum;
  }

  TBytes GenererSecretChiffrementSymetrique(const TypeTableauTailleCles& ATailleCles,
                                            int32_t ATailleIV,
                                            TypeStrategieCertificatChiffrement AStrategie,
                                            TBytes& AEmpreinte, TypeTableauChiffreurs& AChiffreurs,
                                            TBytes& ABlocClient, TBytes& ABlocSAV) override {
    ++Appels[2];
    VerifierTailles(ATailleCles, ATailleIV);
    TBytes secret(kTailleSecret);
    ++FCompteurSecrets;
    for (size_t i = 0; i < secret.size(); ++i)
      secret[i] = static_cast<uint8_t>(i * 7 + FCompteurSecrets * 31);
    AEmpreinte = EmpreinteCertificat(AStrategie);
    AChiffreurs = Chiffreurs(secret);
    ABlocClient = BlocClient(secret);
    ABlocSAV = BlocSAV(secret, 0);
    return TBytes();
  }

  void DechiffrerBlocClient(int32_t AVersion, const TBytes&, const TBytes& AContenuChiffre,
                            const TypeTableauTailleCles& ATailleCles, int32_t ATailleIV,
                            TBytes& AEmpreinteLue, TDateTime& ADateGeneration,
                            TypeTableauChiffreurs& AChiffreurs) override {
    ++Appels[3];
    VerifierTailles(ATailleCles, ATailleIV);
    VerifierVersion(AVersion);
    AEmpreinteLue = EmpreinteCertificat(TypeStrategieCertificatChiffrement::SCC_CertificatActuel);
    ADateGeneration = DateSecret;
    AChiffreurs = Chiffreurs(SecretDuBlocClient(AContenuChiffre));
  }

  void DechiffrerBlocSAV(int32_t AVersion, const TBytes& AContenuChiffre,
                         const TypeTableauTailleCles& ATailleCles, int32_t ATailleIV,
                         TypeTableauChiffreurs& AChiffreurs) override {
    ++Appels[4];
    VerifierTailles(ATailleCles, ATailleIV);
    VerifierVersion(AVersion);
    TBytes clair = FChiffreurPropre->Dechiffrer(AContenuChiffre);
    if (clair.size() != kTailleSecret + sizeof(double)) throw EExceptionChiffrement();
    clair.resize(kTailleSecret);
    AChiffreurs = Chiffreurs(clair);
  }

  TBytes ChiffrerBlocSAVDureeLimitee(const TBytes& AContenuChiffreClient,
                                     const TypeTableauTailleCles& ATailleCles, int32_t ATailleIV,
                                     TDateTime ADateFinValidite) override {
    ++Appels[5];
    VerifierTailles(ATailleCles, ATailleIV);
    return BlocSAV(SecretDuBlocClient(AContenuChiffreClient), ADateFinValidite);
  }

  TBytes ChiffrerBlocClient(TypeStrategieCertificatChiffrement AStrategie,
                            const TBytes& AContenuChiffreClient,
                            const TypeTableauTailleCles& ATailleCles, int32_t ATailleIV,
                            TBytes& AEmpreinte) override {
    ++Appels[6];
    VerifierTailles(ATailleCles, ATailleIV);
    AEmpreinte = EmpreinteCertificat(AStrategie);
    return BlocClient(SecretDuBlocClient(AContenuChiffreClient));
  }

  bool StrategieNecessiteRechiffrement(const TBytes&, TypeStrategieCertificatChiffrement) override {
    ++Appels[7];
    return RechiffrementNecessaire;
  }

  bool EstDansUnContexteEmploye() override {
    ++Appels[8];
    return SecondeFormeSupportee;
  }

 private:
  static void VerifierTailles(const TypeTableauTailleCles& ATailleCles, int32_t ATailleIV) {
    if (ATailleCles != kTailleClesSecret || ATailleIV != kTailleIVSecret)
      throw std::logic_error("unexpected key or vector sizes");
  }
  static void VerifierVersion(int32_t AVersion) {
    if (AVersion != 1) throw std::logic_error("unexpected block version");
  }

  // A block that deciphers to another length is refused as a damaged one.
  static TypeTableauChiffreurs Chiffreurs(const TBytes& ASecret) {
    if (ASecret.size() != kTailleSecret) throw EExceptionChiffrement();
    const auto morceau = [&](size_t ADebut, size_t ATaille) {
      return TBytes(ASecret.begin() + static_cast<ptrdiff_t>(ADebut),
                    ASecret.begin() + static_cast<ptrdiff_t>(ADebut + ATaille));
    };
    return {CreerChiffreurAESSerialisable(morceau(0, 16), morceau(16, 16)),
            CreerChiffreurAESSerialisable(morceau(32, 32), morceau(64, 16))};
  }

  TBytes BlocClient(const TBytes& ASecret) {
    TBytes bloc = FChiffreurPropre->Chiffrer(ASecret);
    bloc.resize(bloc.size() + RembourrageBlocClient, 0);
    return bloc;
  }

  TBytes SecretDuBlocClient(const TBytes& ABloc) {
    const size_t taille = std::min(ABloc.size(), kTailleBlocClient);
    return FChiffreurPropre->Dechiffrer(ABloc.data(), taille);
  }

  TBytes BlocSAV(const TBytes& ASecret, TDateTime ADate) {
    TBytes clair = ASecret;
    const double date = ADate;
    clair.resize(kTailleSecret + sizeof date);
    std::memcpy(clair.data() + kTailleSecret, &date, sizeof date);
    return FChiffreurPropre->Chiffrer(clair);
  }

  IPtr<IChiffreur> FChiffreurPropre;
  int FCompteurSecrets = 0;
};
