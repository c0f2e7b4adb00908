#pragma once

#include <array>
#include <cstdint>

#include "CommunProduits/Objets/Modele/Possede.h"
#include "relay/base/XiClientServeurType.h"

// Tables of the object database for tests, with every kind of reference: TXiEnfant refers to a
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

// The four tables set up in a database's order: the ciphers and the association of kinds, then
// the references of every table, then their restrictions.
struct TBaseXiEssai {
  TBaseXiEssai() {
    for (TXiClientServeur_* table : Tables()) {
      table->SetChiffreur(Chiffreur);
      table->SetAssocGenres(&Assoc);
    }
    Assoc.Associer(TypeGenreObjetEssai::goParent, Parent.get());
    Assoc.Associer(TypeGenreObjetEssai::goNoeud, Noeud.get());
    for (TXiClientServeur_* table : Tables()) table->DeclarerReferencements();
    for (TXiClientServeur_* table : Tables()) table->RestreindreReferencements();
  }

  std::array<TXiClientServeur_*, 4> Tables() const {
    return {Parent.get(), Noeud.get(), Enfant.get(), Contact.get()};
  }

  IPtr<TChiffreurBase> Chiffreur = CreerReference<TChiffreurBase>();
  TAssocParGenreValeurEtTable Assoc;
  TPossede<TXiParent> Parent = CreerTableXi<TXiParent>();
  TPossede<TXiNoeud> Noeud = CreerTableXi<TXiNoeud>();
  TPossede<TXiEnfant> Enfant = CreerTableXi<TXiEnfant>(Parent.get());
  TPossede<TXiContact> Contact = CreerTableXi<TXiContact>();
};
