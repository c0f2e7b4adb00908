#pragma once

#include <vector>

#include "CommunProduits/Affichage/Controles/FicheSkin.h"
#include "CommunProduits/Affichage/Listes/I_GenerationStatistiquesListe.h"

class TKzComboBox;
class TKzDrawGraphique;
class TKzGraphique;
class TKzLabel;
class TKzPanelTitre;

// The "Statistique point / histogramme" page of a list's statistics window: the cells of one
// column charted alone (a cloud of their sorted values dealt over a few dot series, or a histogram
// of their distinct texts) or against a second column (sums per abscissa text, else counts per
// pair of texts). Dots drawn over one another are marked with a disc and their number. Owned by
// the window, which drives it through IFicheStats. Main thread.
class TFormGenerationGraphiquePointHisto : public TImplemente<TKzSkinForm, IFicheStats> {
 public:
  KZ_CLASSE(TFormGenerationGraphiquePointHisto, TKzSkinForm)
  TFormGenerationGraphiquePointHisto(TCleComposant ACle, TComponent* AOwner,
                                     IPtr<IDataSourceListe> ASource);

  TKzPanelTitre* PanelTitre = nullptr;
  TKzComboBox* CBColonneOrd = nullptr;
  TKzLabel* LblCaptionColAbs = nullptr;
  TKzComboBox* CBColonneAbs = nullptr;
  TKzGraphique* KzGraphique = nullptr;

  // IFicheStats
  void Actualiser() override;
  void Reinitialiser() override;
  void SignalerSelectionEnCours() override {}
  // At least one series.
  bool AvecDonnees() override;

  // AValue written as a cell of the kind of the values charted: the ordinates', or a plain number
  // when the bars count pairs.
  String FormaterOrdonnee(double AValue);
  // The overlap markers of the last drawing pass: centre, count and radius of each disc.
  struct TMarque {
    TPoint Centre;
    int32_t Nombre = 0;
    int32_t Rayon = 0;
  };
  const std::vector<TMarque>& GetMarques() const { return FMarques; }

  void CBColonneOrdChange(TObject* ASender);
  void CBColonneAbsChange(TObject* ASender);

 protected:
  void InitialiserFiche() override;
  void DoCreate() override;

 private:
  void EffacerGraphique();
  void ConstruireGraphique();
  void MettreEnEvidence();
  void ConstruireNuage(std::vector<TypeInfosCell>& AOrdonnees, StringView ATitre);
  void ConstruireHistogramme(std::vector<TypeInfosCell>& AOrdonnees, StringView ATitre);
  void ConstruireCouples(std::vector<TypeInfosCell>& AOrdonnees,
                         std::vector<TypeInfosCell>& AAbscisses, StringView ATitreOrd,
                         StringView ATitreAbs);
  void KzGraphiqueRecreateBuffer(TObject* ASender);
  void MarquerGroupe(TCanvas& ACanvas, const TRect& AUnion, int32_t ANombre, int32_t ALargeurTexte,
                     int32_t ADemiColonne);

  IPtr<IDataSourceListe> FSource;
  // The source's, which outlives the page.
  const std::vector<TypeInfosCell>* FCellulesDonnees = nullptr;
  std::vector<TAbstractInfoColonneBase*> FColonnes;
  TAbstractInfoColonneBase* FColonneOrdonnee = nullptr;
  TAbstractInfoColonneBase* FColonneAbscisse = nullptr;
  std::vector<TypeInfosCell> FCellulesAbscisse;
  // The kind of the values charted.
  TypeDrawCell FTypeOrdonnee = dwDefault;
  bool FConstructionEnCours = false;
  std::vector<TMarque> FMarques;
};
