#pragma once

#include "CommunProduits/Affichage/Controles/FicheSkin.h"
#include "CommunProduits/Affichage/Listes/I_GenerationStatistiquesListe.h"

// The "Statistique point / histogramme" page of a list's statistics window, in its least form: an
// empty page that never has anything to show. It keeps its source for the charts to come. Main
// thread.
class TFormGenerationGraphiquePointHisto
    : public TImplemente<TKzSkinForm, IFicheStats> {
 public:
  KZ_CLASSE(TFormGenerationGraphiquePointHisto, TKzSkinForm)
  TFormGenerationGraphiquePointHisto(TCleComposant ACle, TComponent* AOwner,
                                     IPtr<IDataSourceListe> ASource);

  // IFicheStats
  void Actualiser() override {}
  void Reinitialiser() override {}
  void SignalerSelectionEnCours() override {}
  bool AvecDonnees() override { return false; }

 private:
  IPtr<IDataSourceListe> FSource;
};
