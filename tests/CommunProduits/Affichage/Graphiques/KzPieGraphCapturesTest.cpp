/*
 * Draws pies, a donut and a legend on one form and saves a picture of it, once in the light and
 * once in the dark theme, for two screen densities. The fixture fills the charts with the same
 * seven values, sets their options before the form is shown, and selects or hovers slices
 * afterwards. Besides the pictures, it checks the share of the grouped values and that the legend
 * has a height.
 */
#include <gtest/gtest.h>

#include <string>

#include "CommunProduits/Affichage/Graphiques/KzPieGraph.h"
#include "CommunProduits/Affichage/Plateforme/Application.h"
#include "CommunProduits/Affichage/Plateforme/Fiches.h"
#include "tests/CommunProduits/Affichage/Dessin/ImageEssai.h"
#include "tests/CommunProduits/Affichage/Dessin/ThemeEssai.h"
#include "tests/Support/Affichage/BoucleFichesEssai.h"
#include "tests/Support/ParametresFrancais.h"

namespace {

class KzPieGraphCaptures : public TBoucleFichesEssai {
 protected:
  // Seven values of which two fall into "Autres".
  static void Remplir(TKzPieGraph& APie) {
    // The values add up to 100, so each one is also its share in percent.
    static constexpr struct {
      const char16_t* Nom;
      double Valeur;
    } kValeurs[] = {{u"Mathématiques", 34}, {u"Français", 27}, {u"Histoire", 16}, {u"Anglais", 12},
                    {u"Physique", 8},       {u"Latin", 1.6},   {u"Grec", 1.4}};
    static constexpr TColor kCouleurs[] = {0x3C14DC, 0x2E8B57, 0xD2691E, 0x00A5FF,
                                           0x8B008B, 0x808000, 0x4682B4};
    // The colours are taken in step with the values, so both tables need the same length.
    int32_t i = 0;
    for (const auto& valeur : kValeurs)
      APie.GetSerie().AddValue(valeur.Nom, valeur.Valeur, kCouleurs[i++]);
    // Latin at 1.6 and Grec at 1.4 lie below 3 and are grouped, which gives the share of 3 checked
    // in Capturer.
    APie.SetRegroupAngleLessThan(3);
  }

  template <class T>
  static T* Placer(TForm* AFiche, int32_t AX, int32_t AY, int32_t ALargeur, int32_t AHauteur) {
    auto* controle = CreerComposant<T>(AFiche);
    controle->SetParent(AFiche);
    controle->SetBounds(AX, AY, ALargeur, AHauteur);
    controle->AssurerPret();
    return controle;
  }

  // A pie with normal labels, a selected and a hovered slice; one with angular labels; a donut
  // showing a hovered value in its centre; the legend with its total row.
  // The form is laid out at 96 dpi; the layer scales it on the second screen.
  void Capturer(int32_t AGauche, int32_t ADpi) {
    const TParametresRegionauxInjectes francais{ParametresFrancais()};
    for (const bool sombre : {false, true}) {
      // Built before the form and destroyed after it, so the form spends its whole life under one
      // theme.
      const TThemeEssai theme(sombre);
      TForm* fiche = nullptr;
      Application()->CreateForm(fiche);
      fiche->SetBounds(AGauche, 20, 1300, 540);
      auto* pie = Placer<TKzPieGraph>(fiche, 0, 0, 520, 400);
      pie->SetCaption(u"Répartition des heures");
      Remplir(*pie);
      auto* angulaire = Placer<TKzPieGraph>(fiche, 520, 0, 460, 460);
      Remplir(*angulaire);
      angulaire->SetTextStyle(TKzPieGraph::tsAngular);
      angulaire->SetDrawValues(false);
      angulaire->SetOrientation(TKzPieGraph::TOrientation::ClockWise);
      angulaire->SetStartAtAngle(-90);
      auto* beignet = Placer<TKzPieGraph>(fiche, 990, 0, 300, 300);
      Remplir(*beignet);
      beignet->SetDonutMode(true);
      auto* legende = Placer<TKzPieLegend>(fiche, 990, 305, 200, 200);
      legende->SetCaption(u"7 séries");
      pie->SetLegend(legende);
      fiche->Show();
      Application()->ProcessMessages();
      pie->SelectValue(pie->GetSerie()[1], false);
      pie->SetHoverValue(pie->GetSerie()[3]);
      beignet->SetHoverValue(beignet->GetSerie()[0]);
      angulaire->Repaint();
      EXPECT_EQ(pie->GetOthersValue().ValPerCent, 3);
      EXPECT_GT(legende->GetSizes().cy, 0);
      // The size is read from the form, since the scaled form no longer measures 1300 by 540. The
      // call that saves the image needs its leading colons because the member of the same name
      // hides the free function.
      TBitmap image;
      image.SetSize(fiche->GetWidth(), fiche->GetHeight());
      fiche->PaintTo(image.GetCanvas(), 0, 0);
      ::Capturer(image,
                 "camembert-" + std::to_string(ADpi) + (sombre ? "-sombre" : "-clair") + ".png");
      Detruire(fiche);
    }
  }
};

TEST_F(KzPieGraphCaptures, PiesDonutAndLegendAt96Dpi) { Capturer(20, 96); }

// The left edge of 1940 puts the form on the second screen. The density is part of the picture's
// name, so the two tests do not overwrite each other's files.
TEST_F(KzPieGraphCaptures, PiesDonutAndLegendAt144Dpi) { Capturer(1940, 144); }

}  // namespace
