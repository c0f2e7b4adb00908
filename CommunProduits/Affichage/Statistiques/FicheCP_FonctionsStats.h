#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "CommunProduits/Affichage/Controles/FicheSkin.h"
#include "CommunProduits/Affichage/Listes/ColonnesListe.h"
#include "CommunProduits/Affichage/Listes/I_GenerationStatistiquesListe.h"
#include "CommunProduits/Affichage/Listes/StatsListe.h"

class TKzCheckBox;
class TKzPanelTitre;
class TKzSkinListe;
class TFormFonctionsStats;

// The grouped calculations page of the statistics window, "Statistiques numériques": for each
// selected source column of a computable kind, the minimum, maximum, sum, mean and count of its
// selected values, for every level at once or level by level, with a combined column for all the
// columns of a kind. A click on a Min or Max result frames the source cell in the list without
// changing the list's selection. Main thread.

// The title of a results column by the kind of the values it sums up; empty for the kinds without
// one. dwDefault is the column of the functions' names.
String TitreGenreStatistique(TypeDrawCell AGenre);

// A group's results by source column; a column without values at the group's level has none.
using TResultatsGroupe = std::map<int32_t, TFuncResult>;

// One line of the page: a group line (one per level) or one of its five function lines, which
// share its results.
struct TLigneAffichage {
  int32_t FChampTri = 0;
  bool FVisible = true;
  bool FEstDeploye = true;
  uint32_t FNumeroPere = 0;
  bool FCumul = false;
  int32_t FRangAffiche = 0;
  String FLevelString;
  // Outside the description, copied with the record: the line table owns the results.
  TFuncType FFuncType = ftMin;
  const TResultatsGroupe* FFuncResults = nullptr;
};
KZ_DECRIRE_ENREGISTREMENT(TLigneAffichage, KZ_CHAMP(FChampTri), KZ_CHAMP(FVisible),
                          KZ_CHAMP(FEstDeploye), KZ_CHAMP(FNumeroPere), KZ_CHAMP(FCumul),
                          KZ_CHAMP(FRangAffiche), KZ_CHAMP(FLevelString))

// The page's lines and its list's adapter: function lines under their group line, by level then
// function.
class TXiLignesAffichage final : public TXiTableAffListe<TLigneAffichage> {
 public:
  TXiLignesAffichage();

  // A group line of level rank ARang (from 1) titled ATitre with its five function lines.
  void AjouterGroupe(int32_t ARang, StringView ATitre, std::unique_ptr<TResultatsGroupe> AResultats);
  // The results go with the lines.
  void Vider() override;
  bool ComparerColonneT(const TLigneAffichage& A, const TLigneAffichage& B, int32_t ACol,
                        int& AResult) override;
  void RemplirInfosCumul(TypeInfoCumul& AInfos, uint32_t ANumero, const void* AArticle) override;

 protected:
  ~TXiLignesAffichage() override = default;

 private:
  std::vector<std::unique_ptr<TResultatsGroupe>> FResultats;
};

// A column of the page: the functions' names (dwDefault, source 0), the results of one source
// column, or the combined results of a kind's columns (source -1).
class TInfoColStat final : public TInfoColonne {
 public:
  KZ_CLASSE(TInfoColStat, TInfoColonne)
  // Named after the list's column count, 150 wide, titled after its kind.
  TInfoColStat(TypeDrawCell AType, TFormFonctionsStats& AForm, int32_t AIndexOrigine);

  bool GetInfosCell(uint32_t ANumero, TListQovDrawState& AState, TypeInfosCell& AInfosCell) override;
  TypeDrawCell GetType() const { return FType; }
  int32_t GetIndexColOrigine() const { return FIndexColOrigine; }

 private:
  TypeDrawCell FType;
  TFormFonctionsStats& FForm;
  int32_t FIndexColOrigine;
};

// The page, built in code: the title panel with "Détailler par niveau", the results list.
class TFormFonctionsStats : public TImplemente<TKzSkinForm, IFicheStats> {
 public:
  KZ_CLASSE(TFormFonctionsStats, TKzSkinForm)
  // AOwner the statistics window; ASource the list's statistics.
  TFormFonctionsStats(TCleComposant ACle, TComponent* AOwner, IPtr<IDataSourceListe> ASource);

  TKzPanelTitre* PanelTitre = nullptr;
  TKzCheckBox* CBSepLvl = nullptr;
  TKzSkinListe* ListeFunc = nullptr;

  // IFicheStats
  void Actualiser() override { Calculer(); }
  void Reinitialiser() override {}
  void SignalerSelectionEnCours() override {}
  bool AvecDonnees() override;

  // Columns and lines again from the source's current data.
  void Calculer();
  TXiLignesAffichage* GetLignes() const { return FLignes; }
  IDataSourceListe* GetSource() const { return FSource.get(); }

 protected:
  void InitialiserFiche() override;
  void AvantDestruction() override;

 private:
  void CBSepColClick(TObject* ASender);
  void ListeFuncSurSelection(TObject* ASender);
  // The columns of the kinds the data counts; the levels their values are at.
  void AjouterColonnes(std::vector<int32_t>& ANiveaux);
  void AjouterLignes(const std::vector<int32_t>& ANiveaux);

  IPtr<IDataSourceListe> FSource;
  std::array<String, 9> FNomsNiveaux;
  TXiStatsData* FDonnees = nullptr;  // the source's
  TXiLignesAffichage* FLignes = nullptr;
};
