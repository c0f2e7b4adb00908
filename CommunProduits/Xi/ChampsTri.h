#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "CommunProduits/Objets/Conteneurs/TypeListe.h"
#include "CommunProduits/Objets/Modele/ObjetInterfacable.h"
#include "CommunProduits/Serialisation/Champs/InfosChamps.h"
#include "CommunProduits/Xi/CustomXi.h"

// Derived fields kept inside a table's articles, written through the table's ordinary
// modification so that its observers see every change: a sort-order field receiving each
// article's position in an order, and a Boolean computed from the article.

class IChampTri : public IInterface {
 public:
  static constexpr TGUID IID{"{B2AA5DAD-EEF1-4960-BDFF-1587D550BBC6}"};
  using Parent = IInterface;
  virtual void Recalculer() = 0;
};

class IMajChampBool : public IInterface {
 public:
  static constexpr TGUID IID{"{E91F686F-54AF-44E2-A6E2-406450699C37}"};
  using Parent = IInterface;
  virtual void Recalculer() = 0;
};

// Comparison of two article contents: negative, zero or positive.
using TComparaisonContenus = std::function<int(const void* A, const void* B)>;
// (number, content) → keep / value.
using TFonctionArticle = std::function<bool(uint32_t ANumero, const void* AContenu)>;

// The live numbers of ANumeros that pass AFiltre (when given), sorted by AComparaison, equal
// contents by increasing number; with ADedoublonner a repeated number is kept once.
std::vector<uint32_t> TrierNumerosParComparaison(TCustomXi* ATable,
                                                 std::span<const uint32_t> ANumeros,
                                                 const TComparaisonContenus& AComparaison,
                                                 const TFonctionArticle& AFiltre,
                                                 bool ADedoublonner);

class TChampTri : public TImplemente<TObjetInterfacable, IChampTri> {
 public:
  KZ_CLASSE(TChampTri, TObjetInterfacable)
  TChampTri(TCustomXi* ATable, const TInfoChamp* AChampRang,
            TComparaisonContenus AComparaison);

  void Recalculer() override;
  const std::vector<uint32_t>& Ordre() const { return FOrdre; }

 protected:
  virtual int Comparer(const void* A, const void* B) { return FComparaison(A, B); }
  virtual void ApresRecalcul() {}
  int32_t Rang(const void* AContenu) const;

  TCustomXi* FTable;
  const TInfoChamp* FChampRang;
  TComparaisonContenus FComparaison;
  std::vector<uint32_t> FOrdre;
};

// Tree order through a parent field (the parent's number, 0 for a root): each article directly
// followed by its descendants, siblings ordered by the comparison. Parent numbers come from stored
// data: an ancestor chain stops at a number already in it or at a number the table lacks.
class TChampTriAvecParente : public TChampTri {
 public:
  KZ_CLASSE(TChampTriAvecParente, TChampTri)
  TChampTriAvecParente(TCustomXi* ATable, const TInfoChamp* AChampRang,
                       const TInfoChamp* AChampParent,
                       TComparaisonContenus AComparaisonFreres);

 protected:
  int Comparer(const void* A, const void* B) override;
  void ApresRecalcul() override;

 private:
  uint32_t ParentDe(const void* AContenu) const;
  void Ancetres(const void* AContenu, TypeListe<uint32_t>& AChaine);

  TComparaisonContenus FComparaisonFreres;
  int32_t FOffsetParent;
  TypeListe<uint32_t> FAncetresA;
  TypeListe<uint32_t> FAncetresB;
};

class TCalculChampBool : public TImplemente<TObjetInterfacable, IMajChampBool> {
 public:
  KZ_CLASSE(TCalculChampBool, TObjetInterfacable)
  TCalculChampBool(TCustomXi* ATable, const TInfoChamp* AChampBool,
                   TFonctionArticle ACalcul);

  void Recalculer() override;

 protected:
  // Computes and, when it changed, writes the field of one live article.
  void MettreAJour(uint32_t ANumero);

  TCustomXi* FTable;
  const TInfoChamp* FChampBool;
  TFonctionArticle FCalcul;
  void* FTampon = nullptr;
};

// Parents first, so that the function may read its parent's computed value. The walk is iterative
// and ends on cycles of parent numbers.
class TCalculChampBoolAvecParente : public TCalculChampBool {
 public:
  KZ_CLASSE(TCalculChampBoolAvecParente, TCalculChampBool)
  TCalculChampBoolAvecParente(TCustomXi* ATable, const TInfoChamp* AChampBool,
                              const TInfoChamp* AChampParent, TFonctionArticle ACalcul);

  void Recalculer() override;

 private:
  const TInfoChamp* FChampParent;
};

// By field names of the table's content type; a name that no field has raises
// EExceptionErreurCreationIndex.
IPtr<IChampTri> CreerChampTri(TCustomXi* ATable, StringView AChampRang,
                              TComparaisonContenus AComparaison);
IPtr<IChampTri> CreerChampTriAvecParente(TCustomXi* ATable, StringView AChampRang,
                                         StringView AChampParent,
                                         TComparaisonContenus AComparaison);
IPtr<IMajChampBool> CreerCalculChampBool(TCustomXi* ATable, StringView AChampBool,
                                         TFonctionArticle ACalcul);
IPtr<IMajChampBool> CreerCalculChampBoolAvecParente(TCustomXi* ATable, StringView AChampBool,
                                                    StringView AChampParent,
                                                    TFonctionArticle ACalcul);
