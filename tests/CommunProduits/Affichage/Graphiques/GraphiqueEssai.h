/*
 * Builds the form and the TKzDrawGraphique that the chart drawing tests share, with helpers to add
 * series and reach the axis and drawing options. Positions such as a value's rectangle are to be
 * read after Dessiner has run.
 */
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <vector>

#include "CommunProduits/Affichage/Graphiques/KzDrawGraphiques.h"
#include "CommunProduits/Affichage/Plateforme/Application.h"
#include "CommunProduits/Affichage/Plateforme/Fiches.h"
#include "tests/Support/Affichage/BoucleFichesEssai.h"

// A chart of 600 x 400 on a form of the first screen (96 dpi), drawn on demand.
class TGraphiqueEssai : public TBoucleFichesEssai {
 protected:
  TGraphiqueEssai() {
    Application()->CreateForm(FFiche);
    FFiche->SetBounds(20, 20, 700, 520);
    FGraphe = CreerComposant<TKzDrawGraphique>(FFiche);
    FGraphe->SetParent(FFiche);
    FGraphe->SetBounds(0, 0, 600, 400);
    FGraphe->AssurerPret();
  }

  // Values are named V1, V2 and so on by rank, so several series made here fall on the same
  // abscissas. A NaN in AValeurs keeps its rank but leaves a gap: {5, NaN, 3} fills V1 and V3.
  TSerie* Serie(TSerieKind AGenre, std::initializer_list<double> AValeurs,
                TColor ACouleur = 0x3C14DC) {
    TSerie* serie = FGraphe->NewSerie(u"Série", ACouleur, AGenre);
    int32_t i = 0;
    for (const double valeur : AValeurs) serie->AddValue(Format(u"V%d", {++i}), valeur);
    return serie;
  }
  void Dessiner() { FGraphe->Repaint(); }
  TGraphAxisOptions& Axes() { return FGraphe->GetGraphAxisOptions(); }
  TGraphDrawOptions& Options() { return FGraphe->GetGraphDrawOptions(); }

  TForm* FFiche = nullptr;
  TKzDrawGraphique* FGraphe = nullptr;
};
