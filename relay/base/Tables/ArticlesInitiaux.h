#pragma once

#include <cstdint>
#include <set>
#include <vector>

#include "CommunProduits/Objets/Modele/ObjetInterfacable.h"

class TBaseXi;

// The articles some tables must hold in every database, created by the manager of their table
// class when a table is read, read without its block, or created.
class IGestionnaireArticlesInitiaux : public IInterface {
 public:
  static constexpr TGUID IID{"{33E56BCF-ECEB-4121-A218-BF88F4489639}"};
  using Parent = IInterface;

  // The first call of a pass.
  virtual void PreparerArticlesInitiaux(bool ASansCreation) = 0;
  // Creates the missing articles; with ASansCreation only locates them.
  virtual void CreerArticlesInitiaux(bool ASansCreation) = 0;
  // The last call of a pass, without ASansCreation only, with the table's count before it.
  virtual void TerminerArticlesInitiaux(int32_t ANombreArticlesAvant) = 0;
  virtual void SetFournisseur(const IPtr<IInterface>& AFournisseur) = 0;
};

// Base of the managers: the three steps do nothing. Lives as long as its references.
class TGestionnaireArticlesInitiaux
    : public TImplemente<TObjetInterfacable, IGestionnaireArticlesInitiaux> {
 public:
  KZ_CLASSE(TGestionnaireArticlesInitiaux, TObjetInterfacable)

  TGestionnaireArticlesInitiaux() : TImplemente(true) {}

  void PreparerArticlesInitiaux(bool) override {}
  void CreerArticlesInitiaux(bool) override {}
  void TerminerArticlesInitiaux(int32_t) override {}
  void SetFournisseur(const IPtr<IInterface>& AFournisseur) override {
    FFournisseur = AFournisseur;
  }

 protected:
  IPtr<IInterface> FFournisseur;
};

// While a file is read, the tables that received initial articles: a creation command read later
// for one of them is a conflict. Registered in the database's objects by class for one read.
class TGestionArticlesInitiauxEtCommandes : public TObject {
 public:
  KZ_CLASSE(TGestionArticlesInitiauxEtCommandes, TObject)

  explicit TGestionArticlesInitiauxEtCommandes(TBaseXi& ABase) : FBase(ABase) {}

  // The article count of every table, in table order.
  std::vector<int32_t> CompterArticles() const;
  // Notes the class of every table that now holds more articles than counted.
  void NoterArticlesCrees(const std::vector<int32_t>& ACompteursAvant);
  bool CommandeCreationAutorisee(const TClasse& AClasse) const {
    return !FClassesAvecArticlesInitiaux.contains(&AClasse);
  }

 private:
  TBaseXi& FBase;
  std::set<const TClasse*> FClassesAvecArticlesInitiaux;
};
