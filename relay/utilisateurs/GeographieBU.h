#pragma once

#include <cstdint>

#include "relay/utilisateurs/TableUTI.h"

// The countries, regions and cities a user's address names. No references; new articles empty.

struct TypePaysBU {
  uint32_t Ident = 0;
  String Code;  // two countries may share one
  String Nom;
  String Nationalite;
};
KZ_DECRIRE_ENREGISTREMENT(TypePaysBU, KZ_CHAMP(Ident), KZ_CHAMP(Code), KZ_CHAMP(Nom),
                          KZ_CHAMP(Nationalite))

struct TypeRegionBU {
  uint32_t Ident = 0;
  String Nom;
};
KZ_DECRIRE_ENREGISTREMENT(TypeRegionBU, KZ_CHAMP(Ident), KZ_CHAMP(Nom))

struct TypeVilleBU {
  uint32_t Ident = 0;
  String Nom;
};
KZ_DECRIRE_ENREGISTREMENT(TypeVilleBU, KZ_CHAMP(Ident), KZ_CHAMP(Nom))

// Unique views on Nom and on Nationalite.
class TXiPaysBU_Base : public TXiTableUTI<TypePaysBU> {
 public:
  KZ_CLASSE(TXiPaysBU_Base, TXiTableUTI<TypePaysBU>)
  TXiPaysBU_Base();
  static const TypeDescriptionTableUTI& DescriptionTable();
};
class TXiPaysBU : public TXiPaysBU_Base {
 public:
  KZ_CLASSE(TXiPaysBU, TXiPaysBU_Base)
};

// A unique view on Nom.
class TXiRegionBU_Base : public TXiTableUTI<TypeRegionBU> {
 public:
  KZ_CLASSE(TXiRegionBU_Base, TXiTableUTI<TypeRegionBU>)
  TXiRegionBU_Base();
  static const TypeDescriptionTableUTI& DescriptionTable();
};
class TXiRegionBU : public TXiRegionBU_Base {
 public:
  KZ_CLASSE(TXiRegionBU, TXiRegionBU_Base)
};

// A unique view on Nom.
class TXiVilleBU_Base : public TXiTableUTI<TypeVilleBU> {
 public:
  KZ_CLASSE(TXiVilleBU_Base, TXiTableUTI<TypeVilleBU>)
  TXiVilleBU_Base();
  static const TypeDescriptionTableUTI& DescriptionTable();
};
class TXiVilleBU : public TXiVilleBU_Base {
 public:
  KZ_CLASSE(TXiVilleBU, TXiVilleBU_Base)
};
