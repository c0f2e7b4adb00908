#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "CommunProduits/Affichage/Controles/FicheSkin.h"
#include "CommunProduits/Affichage/Listes/I_GenerationStatistiquesListe.h"

class TGraphValue;
class TKzComboBox;
class TKzLabel;
class TKzPanelTitre;
class TKzPieGraph;
class TKzPieLegend;
class TKzScrollBox;
class TKzSkinListe;
class TKzSkinPanel;
class TKzSplitter;

// The "Statistiques Camembert" page of a list's statistics window: the groups of the selected
// cells, as the source computed them, in a pie with its legend; a click on a slice lists the
// values behind it by count, written as the cells of a second column of the same rows when one
// is chosen. Owned by the window, which drives it through IFicheStats. Main thread.
class TFormGenerationStatistiquesListe : public TImplemente<TKzSkinForm, IFicheStats> {
 public:
  KZ_CLASSE(TFormGenerationStatistiquesListe, TKzSkinForm)
  TFormGenerationStatistiquesListe(TCleComposant ACle, TComponent* AOwner,
                                   IPtr<IDataSourceListe> ASource);

  TKzSkinPanel* PanelLeft = nullptr;
  TKzPanelTitre* PanelTitreLeft = nullptr;
  TKzComboBox* CBColonnes = nullptr;
  TKzPieGraph* PieGraph = nullptr;
  TKzSplitter* KzSplitterGraph = nullptr;
  TKzSkinPanel* PanelRight = nullptr;
  TKzPanelTitre* PanelTitreRight = nullptr;
  TKzComboBox* CBCaptions = nullptr;
  TKzScrollBox* SBLegend = nullptr;
  TKzPieLegend* PieLegend = nullptr;
  TKzSplitter* KzSplitterRight = nullptr;
  TKzLabel* LblValues = nullptr;
  // Read-only: "Libellé" and "Occurence".
  TKzSkinListe* ValueList = nullptr;

  // IFicheStats
  void Actualiser() override;
  void Reinitialiser() override;
  void SignalerSelectionEnCours() override {}
  // At least one slice.
  bool AvecDonnees() override;

  // The value list's rows in order: text and count.
  const std::vector<std::pair<String, int32_t>>& GetValeursListees() const { return FValeurs; }

  void CBColonnesChange(TObject* ASender);
  void CBCaptionsChange(TObject* ASender);
  void PieGraphValueClick(TKzPieGraph* ASender, TGraphValue* AValue, int32_t AX, int32_t AY);

 protected:
  void InitialiserFiche() override;
  void DoCreate() override;
  void DoPostResize() override;
  void AvantDestruction() override;

 private:
  class TTableValeurs;

  void ConstruireGraphique();
  void MettreEnEvidence();
  void ViderAffichage();
  void ViderListeValeurs();
  void AfficherValeurs();
  void AjusterLegende();

  IPtr<IDataSourceListe> FSource;
  // The source's, which outlives the page.
  const std::vector<TypeInfosCell>* FCellulesDonnees = nullptr;
  const TCellulesParValeur* FLignesParGroupe = nullptr;
  const std::vector<TGroupedValues>* FValeursGroupees = nullptr;
  std::vector<TAbstractInfoColonneBase*> FColonnes;
  TAbstractInfoColonneBase* FColonneDonnees = nullptr;
  TAbstractInfoColonneBase* FColonneLibelles = nullptr;
  std::vector<TypeInfosCell> FCellulesLibelles;
  bool FConstructionEnCours = false;
  std::vector<std::pair<String, int32_t>> FValeurs;
  TTableValeurs* FTableValeurs = nullptr;
};
