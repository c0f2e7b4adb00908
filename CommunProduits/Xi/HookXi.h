#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "CommunProduits/Objets/Conteneurs/BTreeNode.h"
#include "CommunProduits/Objets/Modele/ObjetInterfacable.h"
#include "CommunProduits/Serialisation/Champs/ObjetDecrit.h"

class TCustomXi;

// Observer of a table, asked synchronously and in registration order before each change (and
// able to refuse it), told after it. Owned by the table it is registered on.
class THookXi : public TObjetInterfacable {
 public:
  KZ_CLASSE(THookXi, TObjetInterfacable)
  explicit THookXi(TCustomXi* ATable) : TObjetInterfacable(false), FTable(ATable) {}

  TCustomXi* Table() const { return FTable; }

  // ANumero is the number the article will get.
  virtual bool AvantAjout(uint32_t ANumero, const void* AContenu);
  virtual void ApresAjout(uint32_t ANumero);
  virtual bool AvantModification(uint32_t ANumero, const void* AAncienContenu,
                                 const void* ANouveauContenu);
  virtual void ApresModification(uint32_t ANumero);
  virtual bool AvantSuppression(std::span<const uint32_t> ANumeros);
  // Once every observer accepted, before any article is removed (contents still readable).
  virtual void Suppression(std::span<const uint32_t> ANumeros);
  virtual void ApresSuppression(std::span<const uint32_t> ANumeros);
  // Before the articles of a cleared table are released.
  virtual void Vidage();
  // When a transaction level is materialised: what the observer needs to undo it, or null.
  virtual std::unique_ptr<TObject> OuvrirTransactionHook() = 0;
  virtual void AnnulerTransactionHook(TObject* ASauvegarde) = 0;
  virtual void ValiderTransactionHook(TObject* ASauvegarde) = 0;
  // After this observer refused an addition: true when the content was changed so that its key
  // is unique, and the caller may retry.
  virtual bool CorrigerDoublon(void* AContenu);

 protected:
  ~THookXi() override = default;

  TCustomXi* FTable;
};

// Comparison of two contents over their first ALevel key fields (0: all): negative, zero,
// positive.
struct TComparateurContenu_ {
  int (*Fonction)(void* AContexte, const void* A, const void* B, int32_t ALevel) = nullptr;
  void* Contexte = nullptr;

  int operator()(const void* A, const void* B, int32_t ALevel = 0) const {
    return Fonction(Contexte, A, B, ALevel);
  }
};

// An ordered view of a table's articles. Positions (Rang) count from 1; 0 means none. The cursor
// and mark of Premier and Suivant belong to the view that hands them out.
class TIndexXi : public THookXi {
 public:
  KZ_CLASSE(TIndexXi, THookXi)
  TIndexXi(TCustomXi* ATable, std::unique_ptr<TObjetDecrit> AObjetPossede,
           TComparateurContenu_ AComparateur)
      : THookXi(ATable), FObjetPossede(std::move(AObjetPossede)), FComparateur(AComparateur) {}

  // Views that keep no state of their own need no copy.
  std::unique_ptr<TObject> OuvrirTransactionHook() override { return nullptr; }

  virtual void Premier(int32_t& ARang, LeafNodeRef& ACurseur, int64_t& AMarque,
                       uint32_t& ANumero) = 0;
  virtual void Suivant(int32_t& ARang, LeafNodeRef& ACurseur, int64_t& AMarque,
                       uint32_t& ANumero) = 0;
  virtual uint32_t NumeroAuRang(int32_t ARang) = 0;
  virtual int32_t RangDe(uint32_t ANumero) = 0;
  virtual std::vector<uint32_t> TousLesNumeros() = 0;
  virtual int32_t Nombre() = 0;

  // The class name, then the owned object's text.
  virtual String ToString() const;

  const TComparateurContenu_& Comparateur() const { return FComparateur; }
  TObjetDecrit* ObjetPossede() const { return FObjetPossede.get(); }

 protected:
  std::unique_ptr<TObjetDecrit> FObjetPossede;
  TComparateurContenu_ FComparateur;
};

// Walk of any view: MoveNext then Courant, until MoveNext answers false.
class TIterateurXi {
 public:
  explicit TIterateurXi(TIndexXi* AVue);

  bool MoveNext();
  uint32_t Courant() const { return FNumero; }

 private:
  TIndexXi* FVue;
  bool FPremier = true;
  int32_t FRang = 0;
  LeafNodeRef FCurseur;
  int64_t FMarque = 0;
  uint32_t FNumero = 0;
};
