#pragma once

#include <cstdint>

#include "relay/utilisateurs/SourcesIdentification.h"

// A recipient's address as texts, by article number; empty for a number without article.
class IRequetesVisuDestinataire : public IInterface {
 public:
  static constexpr TGUID IID{"{614F5A15-4A17-4711-B894-5D03648AACA4}"};
  using Parent = IInterface;

  virtual String Adresse1(uint32_t ANumero) = 0;
  virtual String Adresse2(uint32_t ANumero) = 0;
  virtual String Adresse3(uint32_t ANumero) = 0;
  virtual String Adresse4(uint32_t ANumero) = 0;
  virtual String CodePostal(uint32_t ANumero) = 0;
  virtual String Ville(uint32_t ANumero) = 0;
  virtual String Complement1(uint32_t ANumero) = 0;
  virtual String Complement2(uint32_t ANumero) = 0;
  virtual String Region(uint32_t ANumero) = 0;
  virtual String Pays(uint32_t ANumero) = 0;
};

// A person recipient: its civility and formatted name too.
class IRequetesVisuIndividu : public IRequetesVisuDestinataire {
 public:
  static constexpr TGUID IID{"{9DEDFAE7-75A6-41E8-8CAD-9B07F67580FF}"};
  using Parent = IRequetesVisuDestinataire;

  virtual String Civilite(uint32_t ANumero) = 0;
  virtual String NomFormate(uint32_t ANumero, uint8_t AStyle) = 0;
};

// The users as recipients, for the console's lists: no display code here. Holds its tables (not
// owned); the ciphered lines are read with the base's normal cipher.
class TRequetesVisuUtilisateur : public TImplemente<TRequetesXi, IRequetesVisuIndividu> {
 public:
  KZ_CLASSE(TRequetesVisuUtilisateur, TRequetesXi)

  TRequetesVisuUtilisateur(TXiUtilisateur* AUtilisateurs, TXiVilleBU* AVilles,
                           TXiRegionBU* ARegions, TXiPaysBU* APays,
                           TXiIdSourceIdentifiant* AIdSources)
      : FUtilisateurs(AUtilisateurs),
        FVilles(AVilles),
        FRegions(ARegions),
        FPays(APays),
        FIdSources(AIdSources) {}

  String Adresse1(uint32_t ANumero) override;
  String Adresse2(uint32_t ANumero) override;
  String Adresse3(uint32_t ANumero) override;
  String Adresse4(uint32_t ANumero) override;
  String CodePostal(uint32_t ANumero) override;
  String Ville(uint32_t ANumero) override;
  // A user has no complement.
  String Complement1(uint32_t) override { return {}; }
  String Complement2(uint32_t) override { return {}; }
  String Region(uint32_t ANumero) override;
  String Pays(uint32_t ANumero) override;
  String Civilite(uint32_t ANumero) override;
  String NomFormate(uint32_t ANumero, uint8_t AStyle) override;

  TXiIdSourceIdentifiant* IdSources() const { return FIdSources; }

 private:
  String Dechiffree(uint32_t ANumero, TypeChaineChiffree TypeUtilisateur::*AChamp) const;

  TXiUtilisateur* FUtilisateurs;
  TXiVilleBU* FVilles;
  TXiRegionBU* FRegions;
  TXiPaysBU* FPays;
  TXiIdSourceIdentifiant* FIdSources;
};
