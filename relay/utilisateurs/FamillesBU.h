/*
 * Declares three record types with their tables, and a query object that reaches all three. A
 * sub-family names its family by number; a relation carries an element's kind and number beside a
 * family and a sub-family number. These numbers are resolved through the tables handed to the
 * constructors, so families are created first, then sub-families, then relations, and the query
 * object last.
 */
#pragma once

#include <cstdint>

#include "relay/utilisateurs/GroupesUtilisateurs.h"
#include "relay/utilisateurs/Utilisateurs.h"

// Families and sub-families that classify users and user groups, and the relations that put an
// element into them.

enum TypeGenreFamilleBU : uint8_t { GFBU_Utilisateur, GFBU_GroupeUtilisateurs };
// A new kind needs a place here and in the reference by kind of
// TXiRelationFamilleBU_Base::DescriptionTable.
KZ_DECRIRE_ENUMERATION(TypeGenreFamilleBU, GFBU_Utilisateur, GFBU_GroupeUtilisateurs)
using TypeGenresFamillesBU = TEnsembleDe<TypeGenreFamilleBU>;

struct TypeFamilleBU {
  uint32_t Ident = 0;
  TGUID GUID{};
  String Nom;
  // A set, so a family can carry one kind, both or neither. No view or reference of the table uses
  // it.
  TypeGenresFamillesBU GenresFamilles;
};
KZ_DECRIRE_ENREGISTREMENT(TypeFamilleBU, KZ_CHAMP(Ident), KZ_CHAMP(GUID), KZ_CHAMP(Nom),
                          KZ_CHAMP(GenresFamilles))

// Unique views on GUID and on Nom.
class TXiFamilleBU_Base : public TXiTableUTI<TypeFamilleBU> {
 public:
  KZ_CLASSE(TXiFamilleBU_Base, TXiTableUTI<TypeFamilleBU>)
  TXiFamilleBU_Base();
  static const TypeDescriptionTableUTI& DescriptionTable();
};
class TXiFamilleBU : public TXiFamilleBU_Base {
 public:
  KZ_CLASSE(TXiFamilleBU, TXiFamilleBU_Base)
};

struct TypeSousFamilleBU {
  uint32_t Ident = 0;
  TGUID GUID{};
  String Nom;
  // Part of the unique key with Nom: moving a sub-family to another family can collide with a
  // same-named one already there.
  uint32_t NumeroFamille = 0;
};
KZ_DECRIRE_ENREGISTREMENT(TypeSousFamilleBU, KZ_CHAMP(Ident), KZ_CHAMP(GUID), KZ_CHAMP(Nom),
                          KZ_CHAMP(NumeroFamille))

// Unique views: family then name (names are unique within a family), GUID.
class TXiSousFamilleBU_Base : public TXiTableUTI<TypeSousFamilleBU> {
 public:
  KZ_CLASSE(TXiSousFamilleBU_Base, TXiTableUTI<TypeSousFamilleBU>)
  explicit TXiSousFamilleBU_Base(TXiFamilleBU* AFamilles);
  static const TypeDescriptionTableUTI& DescriptionTable();
};
class TXiSousFamilleBU : public TXiSousFamilleBU_Base {
 public:
  KZ_CLASSE(TXiSousFamilleBU, TXiSousFamilleBU_Base)
  using TXiSousFamilleBU_Base::TXiSousFamilleBU_Base;
};

struct TypeRelationFamilleBU {
  uint32_t Ident = 0;
  // Decides what NumeroElement means: 12 as GFBU_Utilisateur and 12 as GFBU_GroupeUtilisateurs are
  // two different elements.
  TypeGenreFamilleBU GenreElement = GFBU_Utilisateur;
  uint32_t NumeroElement = 0;  // after GenreElement
  uint32_t NumeroFamille = 0;
  // Stored beside NumeroFamille with a reference of its own; neither number is derived from the
  // other here.
  uint32_t NumeroSousFamille = 0;
};
KZ_DECRIRE_ENREGISTREMENT(TypeRelationFamilleBU, KZ_CHAMP(Ident), KZ_CHAMP(GenreElement),
                          KZ_CHAMP(NumeroElement), KZ_CHAMP(NumeroFamille),
                          KZ_CHAMP(NumeroSousFamille))

// Views: element, family and sub-family (unique); family and kind; sub-family.
class TXiRelationFamilleBU_Base : public TXiTableUTI<TypeRelationFamilleBU> {
 public:
  KZ_CLASSE(TXiRelationFamilleBU_Base, TXiTableUTI<TypeRelationFamilleBU>)
  TXiRelationFamilleBU_Base(TXiFamilleBU* AFamilles, TXiGroupeUtilisateurs* AGroupes,
                            TXiSousFamilleBU* ASousFamilles, TXiUtilisateur* AUtilisateurs);
  static const TypeDescriptionTableUTI& DescriptionTable();
};
class TXiRelationFamilleBU : public TXiRelationFamilleBU_Base {
 public:
  KZ_CLASSE(TXiRelationFamilleBU, TXiRelationFamilleBU_Base)
  using TXiRelationFamilleBU_Base::TXiRelationFamilleBU_Base;
};

// The view queries of the family lists: they hold the three tables (not owned).
class TRequetesVisuFamilleBU : public TRequetesXi {
 public:
  KZ_CLASSE(TRequetesVisuFamilleBU, TRequetesXi)
  TRequetesVisuFamilleBU(TXiFamilleBU* AFamilles, TXiSousFamilleBU* ASousFamilles,
                         TXiRelationFamilleBU* ARelations)
      : FFamilles(AFamilles), FSousFamilles(ASousFamilles), FRelations(ARelations) {}
  TXiFamilleBU* Familles() const { return FFamilles; }
  TXiSousFamilleBU* SousFamilles() const { return FSousFamilles; }
  TXiRelationFamilleBU* Relations() const { return FRelations; }

 private:
  // Lent by the creator and handed out unchanged by the accessors, so the three tables must
  // outlive this object.
  TXiFamilleBU* FFamilles;
  TXiSousFamilleBU* FSousFamilles;
  TXiRelationFamilleBU* FRelations;
};
