/*
 * Builds the form that the pie chart tests share, with a TKzPieGraph and its TKzPieLegend side by
 * side, and gives them helpers to fill the series, reach a value by rank and force a drawing.
 * FFiche owns both components, so destroying the form frees them and the raw pointers here must
 * not outlive it.
 */
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

#include "CommunProduits/Affichage/Graphiques/KzPieGraph.h"
#include "CommunProduits/Affichage/Plateforme/Application.h"
#include "CommunProduits/Affichage/Plateforme/Fiches.h"
#include "tests/Support/Affichage/BoucleFichesEssai.h"
#include "tests/Support/Affichage/HorlogeBoucleEssai.h"

// A pie of 400 x 400 and its legend on a form of the first screen (96 dpi), drawn on demand.
class TCamembertEssai : public TBoucleFichesEssai, public THorlogeBoucleEssai {
 protected:
  explicit TCamembertEssai(int32_t AGauche = 20) {
    Application()->CreateForm(FFiche);
    FFiche->SetBounds(AGauche, 20, 700, 520);
    FPie = CreerComposant<TKzPieGraph>(FFiche);
    FPie->SetParent(FFiche);
    FPie->SetBounds(0, 0, 400, 400);
    FLegende = CreerComposant<TKzPieLegend>(FFiche);
    FLegende->SetParent(FFiche);
    FLegende->SetBounds(410, 0, 200, 200);
    FPie->AssurerPret();
    FLegende->AssurerPret();
  }

  void Remplir(std::initializer_list<std::pair<const char16_t*, double>> AValeurs) {
    static constexpr TColor kCouleurs[] = {0x3C14DC, 0x2E8B57, 0xD2691E, 0x00A5FF,
                                           0x8B008B, 0x808000, 0x4682B4, 0x1E69D2};
    size_t i = 0;
    // Colours are given out in order and start again after eight, so the ninth value has the
    // colour of the first.
    for (const auto& [nom, valeur] : AValeurs)
      FPie->GetSerie().AddValue(nom, valeur, kCouleurs[i++ % std::size(kCouleurs)]);
  }
  // The rank must exist: the pointer is dereferenced without a check.
  TGraphValue& Valeur(int32_t ARang) { return *FPie->GetSerie()[ARang]; }
  // The layout of a drawing, as the screen would get it.
  void Dessiner() { FPie->Repaint(); }

  TForm* FFiche = nullptr;
  TKzPieGraph* FPie = nullptr;
  TKzPieLegend* FLegende = nullptr;
};
