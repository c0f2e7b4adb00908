#pragma once

#include <vector>

#include "CommunProduits/Affichage/Controles/FicheSkin.h"
#include "CommunProduits/Affichage/Listes/I_GenerationStatistiquesListe.h"

class TKzPageControl;
class TKzPanelTitre;
class TTabSheet;

// The statistics window of a list in its spreadsheet mode: three pages over the same source (the
// grouped calculations, the distribution, the point and histogram charts), each embedded in its
// sheet and told of every change of the selection; the title names the range selected. Without
// the source's statistics data the sheets stay empty. Owned by the list's form, it lives until
// its owner frees it; its pages are its own. Main thread.
class TFormSkinListeStats : public TImplemente<TKzSkinForm, IFicheStats> {
 public:
  KZ_CLASSE(TFormSkinListeStats, TKzSkinForm)
  TFormSkinListeStats(TCleComposant ACle, TComponent* AOwner, IPtr<IDataSourceListe> ASource);

  TKzPanelTitre* PanelTitre = nullptr;
  TKzPageControl* PageCtrlStats = nullptr;
  TTabSheet* TSFunc = nullptr;
  TTabSheet* TSPie = nullptr;
  TTabSheet* TSHistoBase = nullptr;

  // IFicheStats, forwarded to the pages in the order grouped calculations, distribution, point
  // and histogram. The title names the first selected cell off (0, 0) and the last one.
  void Actualiser() override;
  void Reinitialiser() override;
  void SignalerSelectionEnCours() override;
  bool AvecDonnees() override;

  // In sheet order; empty without the source's statistics data.
  const std::vector<IFicheStats*>& GetPages() const { return FPages; }

 protected:
  void InitialiserFiche() override;
  void DoCreate() override;
  void AvantDestruction() override;
  // Computed once placed, then on the sheet of the first page with data: point and histogram,
  // else grouped calculations, else distribution.
  void PositionnerFiche() override;

 private:
  template <class TPage>
  void AjouterPage(TTabSheet* AFeuille, IPtr<IFicheStats>& APage);
  TTabSheet* AjouterFeuille(StringView ANom, StringView ACaption);
  void BoutonFermerClick(TObject* ASender);

  IPtr<IDataSourceListe> FSource;
  // The source's, which outlives the window's use of it.
  const std::vector<TypeInfosCell>* FCellules = nullptr;
  IPtr<IFicheStats> FPageFonctions;
  IPtr<IFicheStats> FPageCamembert;
  IPtr<IFicheStats> FPagePointHisto;
  std::vector<IFicheStats*> FPages;
};
