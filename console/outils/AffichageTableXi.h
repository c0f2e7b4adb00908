#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "CommunProduits/Affichage/Listes/XiTableAffListe.h"
#include "CommunProduits/Affichage/Selection/KzInfoColonneClientGraphique.h"
#include "CommunProduits/Serialisation/Champs/InfosChamps.h"

// The read-only display of any Xi table: one row per article, one column per described field,
// cells typed by the field's descriptor, sorting on any column, grouping on field values and a
// row filter. Main thread.

enum TypeAffichable : uint8_t {
  sDate,
  sTime,
  sDuree,
  sColor,
  sFloat,
  sInt,
  sInt64,
  sUInt,
  sUInt64,
  sPointer,
  sString,
  sDynArray,
  sOther
};

// TColor, TDate, TTime, TDateTime and TypeDuree are known by their descriptors' names.
TypeAffichable TypeAffichableDeType(const TTypeInfo* ATypeInfo);

// One cell value.
struct TChampInfo {
  String Champ;
  // Shown in place of the value when not empty.
  String Vue;
  bool RefInvalide = false;
  TypeAffichable TypeAff = sOther;
  double Value = 0;
  int32_t IntValue = 0;
  uint32_t UIntValue = 0;
  int64_t Int64Value = 0;
  uint64_t UInt64Value = 0;
};

// A row: a group row (FEstUnPere) or the values of one article, column 0 being its number.
struct TypeLigneTable {
  int32_t FChampTri = 0;
  bool FVisible = false;
  const TInfoChamp* FGroupByChamp = nullptr;
  uint32_t FNumeroPere = 0;
  bool FEstDeploye = false;
  bool FFiltre = false;
  TChampInfo FTitle;
  int32_t FCntFils = 0;
  bool FEstUnPere = false;
  uint32_t FNumeroDistant = 0;
  bool FReference = false;
  std::vector<TChampInfo> Champs;
};

// Only the tree fields are described: the adapter reaches them by name.
KZ_DECRIRE_ENREGISTREMENT(TypeLigneTable, KZ_CHAMP(FChampTri), KZ_CHAMP(FVisible),
                          KZ_CHAMP(FNumeroPere), KZ_CHAMP(FEstDeploye))

// A text, a position and a total; the end is reported with an empty text and position -1.
using TOnProgressProc = std::function<void(StringView, int32_t, int32_t)>;

// "Numero", then each field's name (the first word of its debugger description).
std::vector<String> NomsChampsTable(TCustomXi* ATable);

// The articles of a source table copied into rows.
class TTableXiData : public TXiTableAffListe<TypeLigneTable> {
 public:
  KZ_CLASSE(TTableXiData, TXiTableAffListe<TypeLigneTable>)
  explicit TTableXiData(TOnProgressProc AProgression) : FProgression(std::move(AProgression)) {}

  // A failure stops the load silently: the rows built so far stay.
  virtual void Charger(TCustomXi* ATable);
  TCustomXi* GetTableSource() const { return FTableSource; }
  // The row's value at AColonne, null beyond its values.
  static const TChampInfo* Valeur(const TypeLigneTable& ALigne, int32_t AColonne);
  // Its text, "#ErrField" beyond the row's values.
  static String TexteValeur(const TypeLigneTable& ALigne, int32_t AColonne);

  // False for sDynArray and sOther.
  static bool FormaterCellule(const TChampInfo& AChamp, TypeInfosCell& ACell);

  bool FiltreLigneT(const TypeLigneTable& ALigne) override { return !ALigne.FFiltre; }

 protected:
  ~TTableXiData() override = default;
  void Progresser(StringView ATexte, int32_t APosition, int32_t ATotal);

  TCustomXi* FTableSource = nullptr;

 private:
  TOnProgressProc FProgression;
};

// Sorting on one column and grouping on fields, outermost first.
class TAffichageTableXi : public TTableXiData {
 public:
  KZ_CLASSE(TAffichageTableXi, TTableXiData)
  explicit TAffichageTableXi(TOnProgressProc AProgression);

  void Charger(TCustomXi* ATable) override;
  // Groups on the field, or ungroups it when already grouped; the caller redisplays.
  void Grouper(const TInfoChamp* AChamp, int32_t AColonne);
  void SetColonneTri(int32_t AColonne);
  int32_t GetColonneTri() const { return FColonneTri; }
  const std::vector<const TInfoChamp*>& GetGroupBy() const { return FGroupBy; }
  void EffacerFiltre();
  // Data rows only.
  void Filtrer(uint32_t ANumero, bool AValeur);
  // The row behind an article number of this table, null when none.
  const TypeLigneTable* Ligne(uint32_t ANumero) const { return Contenu(ANumero); }

  int ComparerPourTri(const void* AArticle1, const void* AArticle2) override;
  bool GetInfosCumul(uint32_t ANumero, TypeInfoCumul& AInfosCumul) override;

 protected:
  ~TAffichageTableXi() override = default;

 private:
  void GrouperSous(const std::vector<uint32_t>& ALignes, uint32_t APere, const TInfoChamp* AChamp,
                   int32_t AColonne);
  void CompterFils();

  int32_t FColonneTri = 0;
  std::vector<const TInfoChamp*> FGroupBy;
};

// The column of one field (or of the article number when AChamp is null).
class TInfoColXi : public TKzInfoColonneClientGraphique {
 public:
  KZ_CLASSE(TInfoColXi, TKzInfoColonneClientGraphique)

  // Placed at AIndex + 1 when AIndex >= 0; its value is FIndexChamp of each row.
  void CreateCol(TKzSkinListe& AListe, TAffichageTableXi* AAffichageXi, int32_t AIndex,
                 StringView ALong, const TInfoChamp* AChamp, const TInfoChamp* ATable,
                 const TInfoChamp* AParent);

  bool GetInfosCell(uint32_t ANumero, TListQovDrawState& AState,
                    TypeInfosCell& AInfosCell) override;
  bool CompleterInfosCumul(uint32_t ANumero, TypeInfoCumul& AInfosCumul,
                           TypeInfosCell& AInfosCell) override;

  const TInfoChamp* GetChamp() const { return FChamp; }
  TypeAffichable GetTypeAff() const { return FTypeAff; }
  int32_t GetIndexChamp() const { return FIndexChamp; }
  void SetIndexChamp(int32_t AIndex) { FIndexChamp = AIndex; }
  // The sample text the column is sized on.
  String ChaineTypeCol() const;

 protected:
  const TInfoChamp* FChamp = nullptr;
  const TInfoChamp* FTable = nullptr;
  const TInfoChamp* FParent = nullptr;
  TypeAffichable FTypeAff = sUInt;
  int32_t FIndexChamp = 0;
  TAffichageTableXi* FAffichageXi = nullptr;
};
