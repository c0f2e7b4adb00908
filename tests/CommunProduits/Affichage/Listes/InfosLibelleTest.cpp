/*
 * Checks the two counters, selection and extraction, that a list host shows in its horizontal bar
 * panel. The fixture puts a host of five data rows on a shown form and counts the refresh
 * notifications it raises. The tests change a counter through its setters, ask the host to refresh
 * with AfficherInfos where the result depends on it, then read the label, the panel's visibility
 * or the pixels of the panel painted into a bitmap. One further test builds a second host on a
 * high-dpi form and compares its bar sizes with the system metrics.
 */
#include "CommunProduits/Affichage/Listes/InfosLibelle.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "CommunProduits/Affichage/Controles/Libelle.h"
#include "CommunProduits/Affichage/Listes/AscenseursListe.h"
#include "CommunProduits/Affichage/Listes/HoteSkinListe.h"
#include "CommunProduits/Affichage/Plateforme/Application.h"
#include "CommunProduits/Affichage/Plateforme/Images.h"
#include "CommunProduits/Affichage/Plateforme/Metriques.h"
#include "tests/Support/Affichage/BoucleFichesEssai.h"

namespace {

class InfosLibelle : public TBoucleFichesEssai {
 protected:
  InfosLibelle() {
    TForm* fiche = nullptr;
    Application()->CreateForm(fiche);
    fiche->SetBounds(100, 100, 700, 500);
    fiche->Show();
    FHote = CreerComposant<TKzSkinListe>(fiche);
    FHote->SetParent(fiche);
    FHote->SetBounds(0, 0, 600, 400);
    FHote->SetRowCount(FHote->GetFixedRows() + 5);
    // Bound last, so that nothing done while the host is set up is counted in FRafraichissements.
    FHote->SurAfficherInfos = TNotifyEvent(this, &InfosLibelle::Rafraichi);
  }
  void Rafraichi(TObject*) { ++FRafraichissements; }

  TKzSkinListe* FHote = nullptr;
  int32_t FRafraichissements = 0;
};

TEST_F(InfosLibelle, HidingBothCountersWithoutTheBarHidesTheHorizontalPanel) {
  // Only the vertical bar is asked for, so the horizontal panel stays visible for its counters
  // alone. It goes when the second counter is hidden and comes back as soon as one is shown again.
  FHote->SetScrollBars(ssVertical);
  ASSERT_TRUE(FHote->GetAscenseurH()->GetVisible());
  FHote->GetLibelleSelection()->SetVisible(false);
  EXPECT_TRUE(FHote->GetAscenseurH()->GetVisible()) << "the other counter still shows";
  FHote->GetLibelleExtraction()->SetVisible(false);
  EXPECT_FALSE(FHote->GetAscenseurH()->GetVisible());
  FHote->GetLibelleExtraction()->SetVisible(true);
  EXPECT_TRUE(FHote->GetAscenseurH()->GetVisible());
}

TEST_F(InfosLibelle, AnAutomaticCaptionIsOverwrittenAtTheNextRefreshAManualOneStays) {
  TInfosLibelle* compteur = FHote->GetLibelleExtraction();
  // Guards the first half of the test: a counter that did not start as automatic would keep the
  // caption written by hand.
  ASSERT_TRUE(compteur->Automatique);
  compteur->SetCaption(u"à moi");
  FHote->AfficherInfos();
  EXPECT_NE(compteur->GetCaption(), u"à moi");
  compteur->Automatique = false;
  compteur->SetCaption(u"à moi");
  FHote->AfficherInfos();
  EXPECT_EQ(compteur->GetCaption(), u"à moi");
}

TEST_F(InfosLibelle, AColourWrittenWithItsOwnValueRefreshesNothing) {
  TInfosLibelle* compteur = FHote->GetLibelleSelection();
  compteur->SetCustomColor(clNone);
  compteur->SetFontColor(clNone);
  // Writing clNone over the initial clNone must notify nothing. Of the three writes that follow,
  // the first red and the blue each change a value and the repeated red does not, which gives 2.
  EXPECT_EQ(FRafraichissements, 0);
  compteur->SetCustomColor(clRed);
  compteur->SetCustomColor(clRed);
  compteur->SetFontColor(clBlue);
  EXPECT_EQ(FRafraichissements, 2);
  EXPECT_EQ(compteur->GetCustomColor(), clRed);
}

TEST_F(InfosLibelle, AutosizeReadsWhatWasWrittenAndTheLabelKeepsItsCaptionWidth) {
  TInfosLibelle* compteur = FHote->GetLibelleExtraction();
  EXPECT_TRUE(compteur->GetAutosize());
  // Made manual first, so that a refresh does not replace the caption whose width is measured
  // below.
  compteur->Automatique = false;
  compteur->SetCaption(u"12 345 lignes");
  compteur->SetAutosize(false);
  EXPECT_FALSE(compteur->GetAutosize());
  TKzLabel& label = compteur->GetLabel();
  // The width still follows the caption although autosize was just set to false: the property
  // reads back what was written but does not freeze the label.
  EXPECT_EQ(label.GetWidth(), label.GetCanvas()->TextWidth(label.GetCaption()) + 10);
}

TEST_F(InfosLibelle, AlignmentAndHintGoToTheLabel) {
  TInfosLibelle* compteur = FHote->GetLibelleSelection();
  compteur->SetAlignment(taRightJustify);
  EXPECT_EQ(compteur->GetLabel().Alignment, taRightJustify);
  compteur->SetHint(u"Lignes sélectionnées");
  EXPECT_EQ(compteur->GetHint(), u"Lignes sélectionnées");
  EXPECT_TRUE(compteur->GetLabel().GetShowHint());
}

TEST_F(InfosLibelle, TheCountersPaintTheirCustomColours) {
  TInfosLibelle* compteur = FHote->GetLibelleExtraction();
  compteur->SetCustomColor(TColor{0x3070E0});
  FHote->AfficherInfos();
  TKzAscenseurHListe& panneau = *FHote->GetAscenseurH();
  TBitmap image;
  image.SetSize(panneau.GetWidth(), panneau.GetHeight());
  panneau.PaintTo(image.GetCanvas(), 0, 0);
  const TRect rect = compteur->GetLabel().GetBoundsRect();
  // The pixel one in from the corner is read because the number is centred and leaves the corner
  // to the background colour.
  EXPECT_EQ(image.GetCanvas()->GetPixel(rect.Left + 1, rect.Top + 1), TColor{0x3070E0});
}

// Each counter a box of its colour at the bar's left, as wide as its caption and 10 more, the
// number in its middle; it grows with the rows.
TEST_F(InfosLibelle, TheCountersAreBoxesSizedToTheirCaptionsWithTheNumberCentred) {
  TKzAscenseurHListe& panneau = *FHote->GetAscenseurH();
  // The same host is measured with a short number and then a long one, so the boxes have to be
  // resized by the refresh and not only when they are built.
  for (const int32_t lignes : {5, 12345}) {
    SCOPED_TRACE(lignes);
    FHote->SetRowCount(FHote->GetFixedRows() + lignes);
    FHote->AfficherInfos();
    TBitmap image;
    image.SetSize(panneau.GetWidth(), panneau.GetHeight());
    panneau.PaintTo(image.GetCanvas(), 0, 0);
    for (TInfosLibelle* compteur : {FHote->GetLibelleSelection(), FHote->GetLibelleExtraction()}) {
      TKzLabel& label = compteur->GetLabel();
      SCOPED_TRACE(EnUtf8(label.GetName()));
      const TRect boite = label.GetBoundsRect();
      EXPECT_EQ(boite.Width(), label.GetCanvas()->TextWidth(label.GetCaption()) + 10);
      // One pixel is left free above the box and one below, hence the panel's height less 2.
      EXPECT_EQ(boite.Top, 1);
      EXPECT_EQ(boite.Height(), panneau.GetHeight() - 2);
      // The ink of the number: as far from the box's left as from its right, and from its top as
      // from its bottom, within two pixels.
      const TColor fond = image.GetCanvas()->GetPixel(boite.Left + 1, boite.Top);
      // The rectangle starts inside out, with its left at the box's right and its top at the box's
      // bottom. The first ink pixel found sets all four sides and later ones widen it. If nothing
      // was drawn, Left stays greater than Right and the assertion below stops the test.
      TRect encre{boite.Right, boite.Bottom, boite.Left, boite.Top};
      for (int32_t y = boite.Top; y < boite.Bottom; ++y)
        for (int32_t x = boite.Left; x < boite.Right; ++x)
          if (image.GetCanvas()->GetPixel(x, y) != fond) {
            encre.Left = std::min(encre.Left, x);
            // Right and Bottom are exclusive, as in the box itself, so the margins on both sides
            // can be compared directly.
            encre.Right = std::max(encre.Right, x + 1);
            encre.Top = std::min(encre.Top, y);
            encre.Bottom = std::max(encre.Bottom, y + 1);
          }
      ASSERT_LT(encre.Left, encre.Right) << "no number drawn";
      EXPECT_NEAR(encre.Left - boite.Left, boite.Right - encre.Right, 2);
      EXPECT_NEAR(encre.Top - boite.Top, boite.Bottom - encre.Bottom, 2);
    }
  }
  EXPECT_EQ(FHote->GetLibelleSelection()->GetLabel().GetLeft(), 1) << "selection first";
  EXPECT_EQ(FHote->GetLibelleExtraction()->GetLabel().GetLeft(),
            FHote->GetLibelleSelection()->GetLabel().GetBoundsRect().Right);
}

// A host built before it has a parent takes its form's dpi for its bars when it gets one.
TEST_F(InfosLibelle, BarsFollowTheDpiOfTheFormTheHostJoins) {
  // Created without an owner, so the test has to destroy it itself at the end. Its left of 2000
  // puts it on the 144 dpi screen, which the assertion on GetCurrentPPI confirms before anything
  // is measured.
  auto* fiche = CreerComposant<TForm>(nullptr);
  fiche->SetBounds(2000, 100, 700, 500);
  fiche->Show();
  ASSERT_EQ(fiche->GetCurrentPPI(), 144);
  auto* hote = CreerComposant<TKzSkinListe>(fiche);
  hote->SetParent(fiche);
  hote->SetBounds(0, 0, 600, 400);
  // Lets pending messages be handled before the bar sizes are read.
  for (int i = 0; i < 3; ++i) Application()->ProcessMessages();
  EXPECT_EQ(hote->GetLargeurAscenseurV(), GetSystemMetricsForDpi(SM_CXVSCROLL, 144) + 2);
  EXPECT_EQ(hote->GetAscenseurV()->GetWidth(), hote->GetLargeurAscenseurV());
  EXPECT_EQ(hote->GetAscenseurH()->GetHeight(), GetSystemMetricsForDpi(SM_CYHSCROLL, 144) + 2);
  Detruire(fiche);
}

}  // namespace
