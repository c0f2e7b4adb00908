#pragma once

#include <cstdint>

#include "CommunProduits/Objets/Modele/ObjetInterfacable.h"
#include "relay/base/Fichier/SecretChiffrement.h"

// The ciphers of a database, as the tables and the converters of stored values ask for them.

// Position 0: normal data; 1: sensitive data.
class IFournisseurChiffreurs : public IInterface {
 public:
  static constexpr TGUID IID{"{5CCC0E11-30E1-408C-B3D8-3D91D80DA976}"};
  using Parent = IInterface;

  // ALecture: the cipher of the file as read, or the writing one when the reading ciphers are
  // gone (a database drops them after each read); else the writing cipher. Null when missing.
  virtual IPtr<IChiffreur> ChiffreurNormal(bool ALecture) = 0;
  virtual IPtr<IChiffreur> ChiffreurSensible(bool ALecture) = 0;
};

class IChiffreurBase : public IInterface {
 public:
  static constexpr TGUID IID{"{10AD454A-7E93-4D62-A167-0AC1431462B7}"};
  using Parent = IInterface;

  virtual void SetGestionSecret(IPtr<IGestionSecretChiffrementSymetrique> AGestion) = 0;
  virtual IPtr<IGestionSecretChiffrementSymetrique> GetGestionSecret() = 0;
  // False without a secret.
  virtual bool SecretChange() = 0;
  // AGenre 0: reading cipher, 1: writing cipher; null for other kinds or when missing.
  virtual IPtr<IChiffreur> GetChiffreur(uint8_t AGenre, int32_t APosition) = 0;
  virtual void OublierChiffreursLecture() = 0;
  // AMode 0: the reading cipher, else the writing one; 1: the writing cipher. Raises
  // kMessageChiffreurNonAssigne when the cipher is missing, the cipher's error for bad data.
  virtual void Dechiffrer(TBytes& ACible, const TBytes& AOctets, uint8_t AMode,
                          int32_t APosition) = 0;
  // With the writing cipher; kMessageChiffreurNonAssigne when it is missing.
  virtual void Chiffrer(TBytes& ACible, const TBytes& AOctets, int32_t APosition) = 0;
};

// The reading cipher at APosition, else the writing one; null when both are missing.
IPtr<IChiffreur> ChiffreurLectureOuEcriture(IChiffreurBase& ABase, int32_t APosition);

// Made empty with its database; it receives the secret after each header read. Counted. Thread:
// the database's.
class TChiffreurBase
    : public TImplemente<TObjetInterfacable, IFournisseurChiffreurs, IChiffreurBase> {
 public:
  KZ_CLASSE(TChiffreurBase, TObjetInterfacable)

  TChiffreurBase() : TImplemente(true) {}

  IPtr<IChiffreur> ChiffreurNormal(bool ALecture) override;
  IPtr<IChiffreur> ChiffreurSensible(bool ALecture) override;

  void SetGestionSecret(IPtr<IGestionSecretChiffrementSymetrique> AGestion) override {
    FGestionSecret = std::move(AGestion);
  }
  IPtr<IGestionSecretChiffrementSymetrique> GetGestionSecret() override { return FGestionSecret; }
  bool SecretChange() override { return FGestionSecret && FGestionSecret->SecretChange(); }
  IPtr<IChiffreur> GetChiffreur(uint8_t AGenre, int32_t APosition) override;
  void OublierChiffreursLecture() override;
  void Dechiffrer(TBytes& ACible, const TBytes& AOctets, uint8_t AMode, int32_t APosition) override;
  void Chiffrer(TBytes& ACible, const TBytes& AOctets, int32_t APosition) override;

 private:
  IPtr<IChiffreur> Choisir(bool ALecture, int32_t APosition);

  IPtr<IGestionSecretChiffrementSymetrique> FGestionSecret;
};
