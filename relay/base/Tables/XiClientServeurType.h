#pragma once

#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <span>

#include "CommunProduits/Xi/IndexCreation.h"
#include "CommunProduits/Xi/Xi.h"
#include "relay/base/Tables/XiClientServeur.h"

// A table of the object database over records T (described with KZ_DECRIRE_ENREGISTREMENT). Its
// Ident view is on the field "Ident"; table classes derive from it and override the defaults and
// the references.
template <class T>
class TXiClientServeur : public TXiClientServeur_ {
 public:
  KZ_CLASSE(TXiClientServeur, TXiClientServeur_)
  using TCustomXi::AjouterArticle;
  using TXiClientServeur_::Modifier;

  TXiClientServeur() : TXiClientServeur_(TArticle<T>::DecrireContenu()) {}

  uint32_t AjouterArticle(const T& AContenu) { return TCustomXi::AjouterArticle(&AContenu); }
  bool Modifier(uint32_t ANumero, T& AContenu) {
    return TXiClientServeur_::Modifier(ANumero, &AContenu);
  }
  bool LireArticle(uint32_t ANumero, T& AContenu) const {
    return TCustomXi::LireArticle(ANumero, static_cast<void*>(&AContenu));
  }
  // Null for an absent article.
  const T* Contenu(uint32_t ANumero) const {
    return static_cast<const T*>(ContenuArticle(this, ANumero));
  }
  // False, AArticle null, for an absent article.
  bool TrouverArticle(uint32_t ANumero, TArticleXi_*& AArticle) const {
    AArticle = GetArticle(ANumero, gaNil);
    return AArticle != nullptr;
  }

  // The default content of a new article: the empty T, which table classes complete.
  virtual void InitialiserContenu(T& AContenu) { (void)AContenu; }
  void RemplirContenuParDefaut(void* ADest) override {
    T contenu{};
    InitialiserContenu(contenu);
    *static_cast<T*>(ADest) = std::move(contenu);
  }

  // A sorted view on named fields, with the filter syntax of DeclarerIndexChampsXi.
  TIndexComparaison_* CreerVue(bool AUnique, std::span<const String> AChamps,
                               StringView AFiltre = {}) {
    return DeclarerIndexChampsXi(this, AUnique, AChamps, AFiltre);
  }
  TIndexComparaison_* CreerVueIdent(bool AUnique) override {
    FVueIdentType = CreerVueSurCardinal(ChampIdent(), AUnique);
    return FVueIdentType;
  }
  TIndexComparaison_* VueIdentType() const { return FVueIdentType; }

  virtual IPtr<IChampTri> CreerChampTri(StringView AChampRang,
                                        int (*AComparaison)(const T&, const T&)) {
    return ::CreerChampTri(this, AChampRang, ComparaisonContenusTypee(AComparaison));
  }
  virtual IPtr<IChampTri> CreerChampTriAvecParente(StringView AChampRang, StringView AChampParent,
                                                   int (*AComparaison)(const T&, const T&)) {
    return ::CreerChampTriAvecParente(this, AChampRang, AChampParent,
                                      ComparaisonContenusTypee(AComparaison));
  }

  // The articles in creation order: for (const T& contenu : table.Articles()).
  class TIterateur {
   public:
    explicit TIterateur(const TXiClientServeur* ATable)
        : FTable(ATable), FIterateur(ATable->IndexCreation()), FFin(!FIterateur.MoveNext()) {}
    const T& operator*() const { return *FTable->Contenu(FIterateur.Courant()); }
    uint32_t Numero() const { return FIterateur.Courant(); }
    TIterateur& operator++() {
      FFin = !FIterateur.MoveNext();
      return *this;
    }
    bool operator!=(std::default_sentinel_t) const { return !FFin; }

   private:
    const TXiClientServeur* FTable;
    TIterateurXi FIterateur;
    bool FFin;
  };
  class TParcours {
   public:
    explicit TParcours(const TXiClientServeur* ATable) : FTable(ATable) {}
    TIterateur begin() const { return TIterateur(FTable); }
    std::default_sentinel_t end() const { return {}; }

   private:
    const TXiClientServeur* FTable;
  };
  TParcours Articles() const { return TParcours(this); }

 private:
  TIndexComparaison_* FVueIdentType = nullptr;
};
