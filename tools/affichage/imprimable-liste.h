#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "CommunProduits/Affichage/Impression/Imprimable.h"

// What a printed list shows: its columns in printed order, each at its width in tenths of a
// millimetre, and each cell's text (the list's CSV text); a title above the column titles of each
// page, none when empty.
struct TContenuListeImprimee {
  struct TColonne {
    String Titre;
    int32_t LargeurMM = 0;  // tenths of a millimetre
  };
  String Titre;
  std::vector<TColonne> Colonnes;
  int32_t NombreLignes = 0;
  // The text of a row (from 0) and a column (its index in Colonnes).
  std::function<String(int32_t ALigne, int32_t AColonne)> Texte;
  String Police = u"Arial";
  int32_t TaillePolice = 8;  // points
};

// Prints a list one row to a block, the column titles (and the title) at the top of every page;
// the columns past the page's width are cut at its edge. Made with its report, which frees it.
// Main thread.
class TImprimableListe final : public TImprimable {
 public:
  KZ_CLASSE(TImprimableListe, TImprimable)
  TImprimableListe(TRapport& ARapport, TContenuListeImprimee AContenu);

  bool Imprimer(TBlocImpression& ABloc, bool ANouvellePage) override;
  TSize TailleBlocSuivant(bool ANouvellePage, bool AEnRenvois, TypeOptionsBloc& AOptions) override;
  void ImprimerEntete(TBlocImpression& ABloc, TPoint& AOrigine, TSize& ATaille) override;
  void Reinitialiser() override { FLigne = 0; }
  void Avancer() override { ++FLigne; }
  bool EstTermine() override { return FLigne >= FContenu.NombreLignes; }
  void NomDocument(int32_t ANumeroPage, String& ANom) override;

 private:
  // In the device's pixels, from the row's left edge.
  int32_t GetOffsetColonne(int32_t ACol) const;
  int32_t GetLargeurColonne(int32_t ACol) const;
  // The row's height in the device's pixels, one and a half times the font's.
  int32_t HauteurLigne() const;
  void PreparerPolice(TCanvas& ACanvas, bool AGras) const;
  // One row of cells, framed, at the top of ARect.
  void ImprimerCellules(TBlocImpression& ABloc, const TRect& ALigne,
                        const std::function<String(int32_t)>& ATexte) const;

  TContenuListeImprimee FContenu;
  int32_t FLigne = 0;
};
