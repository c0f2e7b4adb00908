#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <unordered_map>
#include <vector>

#include "CommunProduits/Affichage/Listes/InfosCellule.h"
#include "CommunProduits/Affichage/Listes/XiTableAffListe.h"
#include "CommunProduits/Objets/Conteneurs/TypeEnsemble.h"

// The statistics of one list column: the five functions per cell kind over a table of statistic
// lines, and the distribution of the column's values in groups for a pie chart, with the cells of
// each group. Main thread.

class TAbstractInfoColonneBase;

enum TFuncType : uint8_t { ftMin, ftMax, ftSum, ftAvg, ftCnt };
// The five results, cells ready to draw, indexed by TFuncType.
using TFuncResult = std::array<TypeInfosCell, 5>;

// The kinds whose values take part in the five functions.
bool EstGenreStatistique(TypeDrawCell AGenre);

// One statistic line. The cell is a converted copy (ConvertToStat), held as a C++ value outside
// the record's description: the table copies records whole.
struct TLigneData {
  int32_t FChampTri = 0;
  int32_t FColonne = 0;
  int32_t FLevel = 0;
  TypeDrawCell FType = dwDefault;
  TypeInfosCell FValue;
};
KZ_DECRIRE_ENREGISTREMENT(TLigneData, KZ_CHAMP(FChampTri), KZ_CHAMP(FColonne), KZ_CHAMP(FLevel),
                          KZ_CHAMP(FType))

// The colours of the groups in their order, by AIndex modulo their number.
TColor CouleurGroupeStatistiques(size_t AIndex);

// One group of the distribution: the sum of the values (dwNombre, dwValTexte) or the number of
// cells (every other kind).
struct TGroupedValues {
  String FCaption;
  double FValue = 0;
  TColor FColor = 0;
  TypeDrawCell FType = dwDefault;
};

// The table of statistic lines, one per cell of a statistic kind, with a count per kind. Its
// display order is the kind, then the column, then the level.
class TXiStatsData final : public TXiTableAffListe<TLigneData> {
 public:
  TXiStatsData();

  // Nothing for a cell of another kind.
  void AjouterLigne(const TypeInfosCell& ACellule);
  // The counts too.
  void Vider() override;
  int32_t GetNombreParType(TypeDrawCell AGenre) const { return FNombreParType[AGenre]; }
  bool ComparerColonneT(const TLigneData& A, const TLigneData& B, int32_t ACol,
                        int& AResult) override;

 protected:
  ~TXiStatsData() override = default;

 private:
  std::array<int32_t, dwSplittedCell + 1> FNombreParType{};
};

// The five functions of the lines of kind AGenre, of column AColonne (every column when < 0: 0 is
// the list's first column) and of level ANiveau (every level when < 0), visited in creation order;
// NaN values do not count.
// False, with five zero numbers, for a kind outside the statistic kinds or when nothing counted.
bool CalculerFonctionsStats(TXiStatsData& AStats, TypeDrawCell AGenre, int32_t AColonne,
                            int32_t ANiveau, TFuncResult& AResultats);

using TGroupesStats = std::unordered_map<String, TGroupedValues>;
using TCellulesParValeur = std::unordered_map<String, TypeEnsemble<int32_t>>;

// Orders group keys by their group's value, largest first; equal values compare equal. A NaN
// value counts as the smallest. A key outside the dictionary raises EListError.
class TDoubleComparer {
 public:
  // ADico is not owned and must outlive the comparer.
  static TDoubleComparer CreateDico(const TGroupesStats& ADico) { return TDoubleComparer(ADico); }
  int Compare(const String& A, const String& B) const;

 private:
  explicit TDoubleComparer(const TGroupesStats& ADico) : FDico(&ADico) {}
  const TGroupesStats* FDico;
};

// What a statistics form reads of its source.
class IDataAccess : public IInterface {
 public:
  static constexpr TGUID IID{"{3A2BB027-14CC-46B1-BC3B-3711F0AA1AEE}"};
  using Parent = IInterface;

  // The display texts of the cells that are not blank.
  virtual std::vector<String> GetLibelles() = 0;
  virtual TXiStatsData* GetStats() = 0;
  // By decreasing value.
  virtual const std::vector<TGroupedValues>& GetValeursGroupees() = 0;
  virtual const std::vector<TypeInfosCell>& GetCellules() = 0;
  // The positions in GetCellules of each group's cells.
  virtual const TCellulesParValeur& GetCellulesParValeur() = 0;
  virtual void Actualiser() = 0;
};

// The source's side of the list it summarises; the first seven operations only a list answers.
class IDataSourceListe : public IInterface {
 public:
  static constexpr TGUID IID{"{24D2F7A6-5561-45EC-B997-638061354ECD}"};
  using Parent = IInterface;

  // The column's cells captured once; false for a column the list does not show.
  virtual bool ChargerCellulesColonne(TAbstractInfoColonneBase* AColonne) = 0;
  // The shown columns in order, and the names of the columns of sort criteria 1 and 2.
  virtual std::vector<TAbstractInfoColonneBase*> GetColonnes(String& ANomTri1,
                                                             String& ANomTri2) = 0;
  // The spreadsheet-style address: column letters, then the data row's number.
  virtual String GetNomCellule(TPoint APosition) = 0;
  virtual TAbstractInfoColonneBase* GetColonne(int32_t AIndex) = 0;
  virtual std::array<String, 9> GetNomsNiveaux() = 0;
  // Every column loses its highlight, AColonneSurlignee (when given) takes it; AColonne (when
  // given and not selected) becomes the only selected column.
  virtual void RestaurerListe(TAbstractInfoColonneBase* AColonne,
                              TAbstractInfoColonneBase* AColonneSurlignee) = 0;
  virtual void SurlignerCellules(std::span<const TListCoord> ACellules) = 0;
  // The level filter; a given list of cells replaces the source's and is computed.
  virtual void SetCellules(int32_t ANiveau, const std::vector<TypeInfosCell>* ACellules) = 0;
  // The groups' cells and the source's cells emptied.
  virtual void Vider() = 0;
};

// The statistics source: it computes the table, the groups and their captions from the cells it
// is given and serves them; the list-side operations are its descendant's. Freed at its last
// release.
class TGenStatsObject : public TImplemente<TObjetInterfacable, IDataAccess, IDataSourceListe> {
 public:
  KZ_CLASSE(TGenStatsObject, TObjetInterfacable)
  TGenStatsObject();

  // IDataAccess
  std::vector<String> GetLibelles() override { return FLibelles; }
  TXiStatsData* GetStats() override { return FStats; }
  const std::vector<TGroupedValues>& GetValeursGroupees() override { return FValeursGroupees; }
  const std::vector<TypeInfosCell>& GetCellules() override { return FCellules; }
  const TCellulesParValeur& GetCellulesParValeur() override { return FCellulesParValeur; }
  void Actualiser() override {}

  // IDataSourceListe
  void SetCellules(int32_t ANiveau, const std::vector<TypeInfosCell>* ACellules) override;
  void Vider() override;

  // How numbers or dates were grouped, for the captions: " (groupés par 10)", "(2019 - 2024)".
  const String& GetSuffixe() const { return FSuffixe; }
  int32_t GetNiveau() const { return FNiveau; }

 protected:
  ~TGenStatsObject() override;
  void Calculer();

  std::vector<TypeInfosCell> FCellules;
  TCellulesParValeur FCellulesParValeur;
  std::vector<String> FLibelles;
  TXiStatsData* FStats;
  std::vector<TGroupedValues> FValeursGroupees;
  // The level whose cells are grouped: every level below 1 (below 0 for the distinct values).
  int32_t FNiveau = 0;
  String FSuffixe;
};
