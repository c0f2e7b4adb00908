#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "CommunProduits/Xi/ChampsTri.h"
#include "CommunProduits/Xi/CustomXi.h"
#include "CommunProduits/Xi/IndexComparaison.h"

// A typed comparison of contents owned by the index that uses it.
template <class T>
class TWrapperCompare : public TObjetDecrit {
 public:
  KZ_CLASSE(TWrapperCompare, TObjetDecrit)
  using TFonction = int (*)(const T& A, const T& B);
  explicit TWrapperCompare(TFonction AFonction) : FFonction(AFonction) {}

  TComparateurContenu_ Comparateur() {
    return {[](void* AContexte, const void* A, const void* B, int32_t) {
              return static_cast<TWrapperCompare*>(AContexte)->FFonction(*static_cast<const T*>(A),
                                                                         *static_cast<const T*>(B));
            },
            this};
  }

 private:
  TFonction FFonction;
};

// What typed tables share (TXi and the tables of the object database).

// An index on named fields ("!" descending, "^" strings without case or accents), optionally
// restricted by a Boolean field (AFiltre, "!" for the articles where it is false).
inline TIndexComparaison_* DeclarerIndexChampsXi(TCustomXi* ATable, bool AUnique,
                                                 std::span<const String> AChamps,
                                                 StringView AFiltre) {
  auto comparateur = TComparateurChamps::CreerDepuisChamps(AChamps, *ATable->InfosChamps());
  TProcModeIndex_ mode;
  std::unique_ptr<TFiltreChampBool> filtre;
  ModeIndexDepuisFiltre(ATable, AFiltre, AUnique, mode, filtre);
  return Creer<TIndexComparaison_>(ATable, std::move(comparateur), mode, std::move(filtre));
}

// A typed comparison of contents as an untyped one.
template <class T>
TComparaisonContenus ComparaisonContenusTypee(int (*AComparaison)(const T&, const T&)) {
  return [AComparaison](const void* A, const void* B) {
    return AComparaison(*static_cast<const T*>(A), *static_cast<const T*>(B));
  };
}

// A table of records T. T is described (KZ_DECRIRE_ENREGISTREMENT) so that its fields can be
// reached by name.
template <class T>
class TXi : public TCustomXi {
 public:
  KZ_CLASSE(TXi, TCustomXi)
  using TCustomXi::AjouterArticle;
  using TCustomXi::LireArticle;
  using TCustomXi::ModifierArticle;

  TXi() : TCustomXi(TArticle<T>::DecrireContenu()) {}

  uint32_t AjouterArticle(const T& AContenu) { return TCustomXi::AjouterArticle(&AContenu); }
  bool ModifierArticle(uint32_t ANumero, const T& AContenu) {
    return ModifierArticle(ANumero, static_cast<const void*>(&AContenu));
  }
  bool LireArticle(uint32_t ANumero, T& AContenu) const {
    return TCustomXi::LireArticle(ANumero, static_cast<void*>(&AContenu));
  }
  // Null for an absent article.
  const T* Contenu(uint32_t ANumero) const {
    return static_cast<const T*>(ContenuArticle(this, ANumero));
  }

  // The typed default content.
  virtual T ContenuDefaut() const { return T{}; }
  void RemplirContenuParDefaut(void* ADest) override { *static_cast<T*>(ADest) = ContenuDefaut(); }

  // An index on a typed comparison, for all articles.
  TIndexComparaison_* DeclarerIndex(bool AUnique, int (*AComparaison)(const T& A, const T& B)) {
    auto wrapper = std::make_unique<TWrapperCompare<T>>(AComparaison);
    const TComparateurContenu_ comparateur = wrapper->Comparateur();
    return Creer<TIndexComparaison_>(this, std::move(wrapper), comparateur,
                                     std::vector<const TInfoChamp*>{},
                                     TAuxDeclIndex::ModeTousArticles(AUnique), nullptr);
  }

  // DeclarerIndexChampsXi on this table.
  TIndexComparaison_* DeclarerIndexChamps(bool AUnique, std::span<const String> AChamps,
                                          StringView AFiltre = {}) {
    return DeclarerIndexChampsXi(this, AUnique, AChamps, AFiltre);
  }

  IPtr<IChampTri> CreerChampTri(StringView AChampRang, int (*AComparaison)(const T&, const T&)) {
    return ::CreerChampTri(this, AChampRang, ComparaisonContenusTypee(AComparaison));
  }
  IPtr<IChampTri> CreerChampTriAvecParente(StringView AChampRang, StringView AChampParent,
                                           int (*AComparaison)(const T&, const T&)) {
    return ::CreerChampTriAvecParente(this, AChampRang, AChampParent,
                                      ComparaisonContenusTypee(AComparaison));
  }
};
