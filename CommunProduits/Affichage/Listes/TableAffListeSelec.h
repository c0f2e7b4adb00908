#pragma once

#include <cstdint>
#include <vector>

#include "CommunProduits/Affichage/Listes/InfosCumul.h"
#include "CommunProduits/Affichage/Listes/TypesListeSelec.h"
#include "CommunProduits/Affichage/Listes/XiTableAffListe.h"

// The display tables of the selection lists: an Xi-table adapter that decides nothing about rows
// itself and forwards every row question to its content, a TTableAff_, which knows the record
// fields carrying the tree (deployed flag, reference number, parent number, visible flag). Main
// thread.

class TXiTableAffListeSelec_;

class TTableAff_ : public TObject {
 public:
  KZ_CLASSE(TTableAff_, TObject)

  // Null when the record has no such field: reads then give false or 0, writes do nothing.
  const TInfoChamp* FChampDeploiement = nullptr;  // Boolean
  const TInfoChamp* FChampRef = nullptr;          // any type
  const TInfoChamp* FChampParent = nullptr;       // Cardinal
  const TInfoChamp* FChampVisible = nullptr;      // Boolean
  TXiTableAffListeSelec_* FXi = nullptr;          // not owned

  // An empty or unknown name, or a field of another type, leaves its role unset.
  void DeclarerChamps(StringView ADeploiement, StringView ARef, bool ASansRef, StringView AParent,
                      StringView AVisible, TXiTableAffListeSelec_* ATable);
  bool EstDeploye(const void* AArticle) const;
  // The reference field read as a Cardinal: 0 when it is of another type.
  uint32_t GetNumeroArticle(const void* AArticle) const;
  void SetNumeroArticle(void* AArticle, uint32_t ANumero) const;
  uint32_t GetNumeroParent(const void* AArticle) const;
  // Unsorted.
  std::vector<uint32_t> GetListeFils(uint32_t ANumeroPere, bool AFilsDirects);

  virtual bool EstVisible(uint32_t ANumero) = 0;
  virtual int32_t Comparer(const void* AArticle1, const void* AArticle2) = 0;
  virtual bool Accepter(const void* AArticle) = 0;
  virtual bool EstDeployable(uint32_t ANumero, const void* AArticle) = 0;
  virtual void ApresDeploiement(uint32_t ANumero, const void* AArticle, bool ADeploye) = 0;
  virtual bool GetInfoCumul(uint32_t ANumero, TypeInfoCumul& AInfos) = 0;
  virtual void GetInfoCumulContenu(TypeInfoCumul& AInfos, uint32_t ANumero,
                                   const void* AArticle) = 0;
  virtual bool EstSelectionnable(const void* AArticle) = 0;
  virtual void GetNumerosContenu(std::vector<uint32_t>& ANumeros, const void* AArticle) = 0;
  virtual bool ToutEstDeploye();
  virtual bool ToutDeployer(bool ADeployer);
};

// The adapter of a selection list's table: every row operation goes to its content.
class TXiTableAffListeSelec_ : public TXiTableAffListe_ {
 public:
  KZ_CLASSE(TXiTableAffListeSelec_, TXiTableAffListe_)
  using TXiTableAffListe_::TXiTableAffListe_;

  TTableAff_* FContenu = nullptr;  // not owned
  // Set at each emptying; its owner clears it.
  bool FVidee = false;

  // Deployability then comes from the deployable field only.
  void SetContenu(TTableAff_* AContenu);

  // The adapter's own answers, for the content.
  bool EstVisibleBase(uint32_t ANumero) { return TXiTableAffListe_::EstVisible(ANumero); }
  bool ToutEstDeployeBase() { return TXiTableAffListe_::EstToutDeploye(); }
  bool EstDeployableBase(uint32_t ANumero, const void* AArticle) {
    return TXiTableAffListe_::EstDeployable(ANumero, AArticle);
  }
  bool ToutDeployerBase(bool ADeployer);

  bool EstVisible(uint32_t ANumero) override;
  bool FiltreLigne(const void* AArticle) override;
  bool ComparerColonne(const void* AArticle1, const void* AArticle2, int32_t ACol,
                       int& AResult) override;
  bool EstDeployable(uint32_t ANumero, const void* AArticle) override;
  void ApresDeploiement(uint32_t ANumero, const void* AArticle, bool ADeploye) override;
  bool GetInfosCumul(uint32_t ANumero, TypeInfoCumul& AInfosCumul) override;
  void RemplirInfosCumul(TypeInfoCumul& AInfos, uint32_t ANumero, const void* AArticle) override;
  bool DeployerTout(bool ADeployer, bool& ASelectionDonnee,
                    std::vector<uint32_t>& ARangsSelection) override;
  bool EstToutDeploye() override;
  void Vider() override;

 protected:
  ~TXiTableAffListeSelec_() override = default;
};

// The adapter over records T.
template <class T>
class TXiTableAffListeSelec : public TXiTableAffListeSelec_ {
 public:
  KZ_CLASSE(TXiTableAffListeSelec, TXiTableAffListeSelec_)
  TXiTableAffListeSelec() : TXiTableAffListeSelec_(TArticle<T>::DecrireContenu()) {}

  void RemplirContenuParDefaut(void* ADest) override { *static_cast<T*>(ADest) = T{}; }

 protected:
  ~TXiTableAffListeSelec() override = default;
};

// A selection list's content over records T: the base behaviour of the adapter where the screen
// overrides nothing.
template <class T>
class TTableAff : public TTableAff_ {
 public:
  KZ_CLASSE(TTableAff, TTableAff_)

  bool EstVisible(uint32_t ANumero) override { return FXi->EstVisibleBase(ANumero); }
  int32_t Comparer(const void* A, const void* B) override {
    return ComparerT(*static_cast<const T*>(A), *static_cast<const T*>(B));
  }
  bool Accepter(const void* AArticle) override {
    return AccepterT(*static_cast<const T*>(AArticle));
  }
  bool EstDeployable(uint32_t ANumero, const void* AArticle) override {
    return FXi->EstDeployableBase(ANumero, AArticle);
  }
  void ApresDeploiement(uint32_t, const void*, bool) override {}
  bool GetInfoCumul(uint32_t, TypeInfoCumul&) override { return false; }
  void GetInfoCumulContenu(TypeInfoCumul&, uint32_t, const void*) override {}
  bool EstSelectionnable(const void* AArticle) override {
    return EstSelectionnableT(*static_cast<const T*>(AArticle));
  }
  void GetNumerosContenu(std::vector<uint32_t>& ANumeros, const void*) override {
    ANumeros.clear();
  }

  virtual int32_t ComparerT(const T&, const T&) { return 0; }
  virtual bool AccepterT(const T&) { return true; }
  virtual bool EstSelectionnableT(const T&) { return false; }
};

// The cumul record a selection line's display options describe.
void RemplirInfoCumul(TXiTableAffListeSelec_* AXi, TypeInfoCumul& AInfos, uint32_t ANumero,
                      const void* AArticle, const TypeOptionsAffichageCumul& AOptions);
