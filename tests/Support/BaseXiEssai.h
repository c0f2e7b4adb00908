#pragma once

#include <array>
#include <cstdint>

#include "CommunProduits/Objets/Modele/Possede.h"
#include "CommunProduits/Serialisation/Descriptions/SerialisateursTypes.h"
#include "relay/base/Tables/BaseXi.h"
#include "relay/base/Tables/XiClientServeurType.h"

// A database of tables for tests, with every kind of reference: TXiEnfant refers to a
// parent (simple reference Cible, 0 allowed) and to a parent or a node after its kind (Objet by
// Genre, 0 refused; the third kind has no table); TXiNoeud refers to itself; TXiContact holds a
// ciphered name.

enum class TypeGenreObjetEssai : uint8_t { goParent, goNoeud, goLibre };
KZ_DECRIRE_ENUMERATION(TypeGenreObjetEssai, goParent, goNoeud, goLibre)

struct TypeParentEssai {
  uint32_t Ident = 0;
  String Nom;
};
KZ_DECRIRE_ENREGISTREMENT(TypeParentEssai, KZ_CHAMP(Ident), KZ_CHAMP(Nom))
// Its record serialiser, for the tables that persist it.
KZ_ENREGISTREMENT_INVOCABLE(TypeParentEssai, 16, (Ident, 0), (Nom, 8))

struct TypeEnfantEssai {
  uint32_t Ident = 0;
  uint32_t Cible = 0;
  TypeGenreObjetEssai Genre = TypeGenreObjetEssai::goParent;
  uint32_t Objet = 0;
};
KZ_DECRIRE_ENREGISTREMENT(TypeEnfantEssai, KZ_CHAMP(Ident), KZ_CHAMP(Cible), KZ_CHAMP(Genre),
                          KZ_CHAMP(Objet))

struct TypeNoeudEssai {
  uint32_t Ident = 0;
  uint32_t Suivant = 0;
};
KZ_DECRIRE_ENREGISTREMENT(TypeNoeudEssai, KZ_CHAMP(Ident), KZ_CHAMP(Suivant))

struct TypeContactEssai {
  uint32_t Ident = 0;
  TypeChaineChiffree Nom;
};
KZ_DECRIRE_ENREGISTREMENT(TypeContactEssai, KZ_CHAMP(Ident), KZ_CHAMP(Nom))

class TXiParent : public TXiClientServeur<TypeParentEssai> {
 public:
  KZ_CLASSE(TXiParent, TXiClientServeur<TypeParentEssai>)
};

class TXiNoeud : public TXiClientServeur<TypeNoeudEssai> {
 public:
  KZ_CLASSE(TXiNoeud, TXiClientServeur<TypeNoeudEssai>)

  void DeclarerReferencements() override {
    TXiClientServeur::DeclarerReferencements();
    DeclarerReferencement(u"Suivant", this, true);
  }
};

class TXiEnfant : public TXiClientServeur<TypeEnfantEssai> {
 public:
  KZ_CLASSE(TXiEnfant, TXiClientServeur<TypeEnfantEssai>)

  explicit TXiEnfant(TXiParent* AParent) : FParent(AParent) {}

  void DeclarerReferencements() override {
    TXiClientServeur::DeclarerReferencements();
    DeclarerReferencement(u"Cible", FParent, true);
    DeclarerReferencementParGenre<TypeGenreObjetEssai>(u"Objet", u"Genre", false);
  }

 private:
  TXiParent* FParent;
};

class TXiContact : public TXiClientServeur<TypeContactEssai> {
 public:
  KZ_CLASSE(TXiContact, TXiClientServeur<TypeContactEssai>)
};

// A database of the four tables, in this order: parent, node, child, contact; kinds associated,
// references declared and restricted.
class TBaseXiEssai : public TBaseXi {
 public:
  KZ_CLASSE(TBaseXiEssai, TBaseXi)

  TBaseXiEssai() : TBaseXi(7, u"Base Xi essai") {}

  void CreerTables() override {
    Parent = AjouterTable(CreerTableXi<TXiParent>());
    Noeud = AjouterTable(CreerTableXi<TXiNoeud>());
    Enfant = AjouterTable(CreerTableXi<TXiEnfant>(Parent));
    Contact = AjouterTable(CreerTableXi<TXiContact>());
  }
  void AssocierGenres() override {
    AssocGenres().Associer(TypeGenreObjetEssai::goParent, Parent);
    AssocGenres().Associer(TypeGenreObjetEssai::goNoeud, Noeud);
  }

  TXiParent* Parent = nullptr;
  TXiNoeud* Noeud = nullptr;
  TXiEnfant* Enfant = nullptr;
  TXiContact* Contact = nullptr;
};

// A database as its database object leaves it: set up and restricted.
inline TPossede<TBaseXiEssai> CreerBaseXiEssai() {
  TPossede<TBaseXiEssai> base = CreerBaseXi<TBaseXiEssai>();
  base->RestreindreReferencements();
  return base;
}
