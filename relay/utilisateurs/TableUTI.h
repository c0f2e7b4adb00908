#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "CommunProduits/Serialisation/Champs/ComparateurChamps.h"
#include "relay/base/Tables/BaseXi.h"
#include "relay/base/Tables/XiClientServeurType.h"

// The tables of the user database are written once, here: each table gives its sorted views and
// its references as data, and the generic creates and declares them.

// A sorted view: fields compared in order, unique or not, over every article or over those the
// table's mode rule (ModeVueRegle) places.
struct TypeVueUTI {
  std::vector<String> Champs;
  bool Unique = false;
  bool ParRegle = false;
};

// A reference of a Cardinal field. Simple: Cible is the index of the target among the tables the
// table was made with. By kind (TypeGenre set): the database's association of that enumeration
// chooses the target after ChampGenre, restricted to GenresAutorises when that is not empty.
struct TypeReferenceUTI {
  String Champ;
  int32_t Cible = -1;
  bool NullAutorise = false;
  const TTypeInfo* TypeGenre = nullptr;
  String ChampGenre;
  std::vector<uint8_t> GenresAutorises;
};

inline TypeVueUTI VueUTI(std::vector<String> AChamps, bool AUnique, bool AParRegle = false) {
  TypeVueUTI vue;
  vue.Champs = std::move(AChamps);
  vue.Unique = AUnique;
  vue.ParRegle = AParRegle;
  return vue;
}

inline TypeReferenceUTI ReferenceUTI(String AChamp, int32_t ACible, bool ANullAutorise = false) {
  TypeReferenceUTI reference;
  reference.Champ = std::move(AChamp);
  reference.Cible = ACible;
  reference.NullAutorise = ANullAutorise;
  return reference;
}

template <class TGenre>
TypeReferenceUTI ReferenceParGenreUTI(String AChamp, String AChampGenre, bool ANullAutorise,
                                      std::initializer_list<TGenre> AGenresAutorises) {
  TypeReferenceUTI reference;
  reference.Champ = std::move(AChamp);
  reference.NullAutorise = ANullAutorise;
  reference.TypeGenre = &TypeInfoDe<TGenre>();
  reference.ChampGenre = std::move(AChampGenre);
  for (TGenre genre : AGenresAutorises)
    reference.GenresAutorises.push_back(static_cast<uint8_t>(genre));
  return reference;
}

struct TypeDescriptionTableUTI {
  std::vector<TypeVueUTI> Vues;
  std::vector<TypeReferenceUTI> References;
};

// A table of the user database over records T: its views are created once the table's comparers
// are set (CreerTableXi), its references declared and restricted as its description says. The
// tables it refers to are not owned.
template <class T>
class TXiTableUTI : public TXiClientServeur<T> {
 public:
  KZ_CLASSE(TXiTableUTI, TXiClientServeur<T>)

  TXiTableUTI(const TypeDescriptionTableUTI& ADescription, std::vector<TXiClientServeur_*> ACibles)
      : FDescriptionUTI(ADescription), FCibles(std::move(ACibles)) {}

  const TypeDescriptionTableUTI& DescriptionUTI() const { return FDescriptionUTI; }
  const std::vector<TXiClientServeur_*>& Cibles() const { return FCibles; }
  // In the description's order.
  TIndexComparaison_* Vue(size_t AIndice) const { return FVues.at(AIndice); }

  void DeclarerReferencements() override {
    TXiClientServeur<T>::DeclarerReferencements();
    for (const TypeReferenceUTI& reference : FDescriptionUTI.References) {
      if (reference.TypeGenre)
        this->DeclarerReferencementParGenre(*reference.TypeGenre, reference.Champ,
                                            reference.ChampGenre, reference.NullAutorise);
      else
        this->DeclarerReferencement(reference.Champ, FCibles.at(size_t(reference.Cible)),
                                    reference.NullAutorise);
    }
  }
  void RestreindreReferencements() override {
    TXiClientServeur<T>::RestreindreReferencements();
    for (const TypeReferenceUTI& reference : FDescriptionUTI.References)
      if (reference.TypeGenre && !reference.GenresAutorises.empty())
        this->DefinirGenresAutorises(reference.Champ, reference.GenresAutorises);
  }

 protected:
  // The mode of an article in the views marked ParRegle.
  virtual TypeModeIndexation ModeVueRegle(const T& AContenu) {
    (void)AContenu;
    return modeUnique;
  }
  // Fields that need their own comparer get it here, before the views exist.
  virtual void PreparerChamps() {}

  // A lookup in view AIndice with a record whose other fields are empty.
  uint32_t Chercher(size_t AIndice, const T& ACle, int32_t ANiveau = 0) const {
    return Vue(AIndice)->Chercher(&ACle, ANiveau);
  }
  std::vector<uint32_t> ChercherTous(size_t AIndice, const T& ACle, int32_t ANiveau) const {
    return Vue(AIndice)->ChercherTous(&ACle, ANiveau);
  }

  // Tables with state of their own save it with the inherited state (Sauvegarder) and read it
  // back on rollback (CopierEtat).
  template <class TEtat>
  struct TSauvegardeUTI : TXiClientServeur_::TSauvegardeXiClientServeur {
    TSauvegardeUTI(TSauvegardeXiClientServeur&& ABase, TEtat AEtat)
        : TSauvegardeXiClientServeur(std::move(ABase)), EtatPropre(std::move(AEtat)) {}
    TEtat EtatPropre;
  };
  template <class TEtat>
  std::unique_ptr<TSauvegardeXi> SauvegarderAvec(TEtat AEtat) const {
    std::unique_ptr<TSauvegardeXi> base = TXiClientServeur<T>::Sauvegarder();
    return std::make_unique<TSauvegardeUTI<TEtat>>(
        std::move(static_cast<TXiClientServeur_::TSauvegardeXiClientServeur&>(*base)),
        std::move(AEtat));
  }
  template <class TEtat>
  static const TEtat& EtatSauvegarde(const TSauvegardeXi& ASauvegarde) {
    return static_cast<const TSauvegardeUTI<TEtat>&>(ASauvegarde).EtatPropre;
  }

  void ApresConstruction() override {
    TXiClientServeur<T>::ApresConstruction();
    PreparerChamps();
    for (const TypeVueUTI& vue : FDescriptionUTI.Vues) {
      auto comparateur = TComparateurChamps::CreerDepuisChamps(vue.Champs, *this->InfosChamps());
      TProcModeIndex_ mode = TAuxDeclIndex::ModeTousArticles(vue.Unique);
      if (vue.ParRegle)
        mode = {[](void* AContexte, const void* AContenu) {
                  return static_cast<TXiTableUTI*>(AContexte)->ModeVueRegle(
                      *static_cast<const T*>(AContenu));
                },
                this};
      FVues.push_back(Creer<TIndexComparaison_>(this, std::move(comparateur), mode, nullptr));
    }
  }

 private:
  const TypeDescriptionTableUTI& FDescriptionUTI;
  std::vector<TXiClientServeur_*> FCibles;
  std::vector<TIndexComparaison_*> FVues;
};
