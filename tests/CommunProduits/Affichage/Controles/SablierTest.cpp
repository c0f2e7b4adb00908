/*
 * Checks the text of the remaining time, then when the hourglass redraws and what it paints. The
 * text is tested by plain calls with fixed times. The control lives on a shown form: each rebuild
 * of its buffer raises OnRecreateBuffer, which the fixture counts, and the wedge colours are read
 * straight from that buffer.
 */
#include "CommunProduits/Affichage/Controles/Sablier.h"

#include <gtest/gtest.h>

#include "CommunProduits/Affichage/Dessin/JeuxCouleurs.h"
#include "CommunProduits/Affichage/Plateforme/Application.h"
#include "tests/Support/Affichage/BoucleFichesEssai.h"
#include "tests/Support/Affichage/HorlogeBoucleEssai.h"

namespace {

TEST(TempsRestant, ExtrapolatedFromTheElapsedTimeAndTheShareDone) {
  struct TCas {
    int64_t Maintenant;
    int32_t Min, Max, Position;
    const char16_t* Attendu;
  };
  // 25 of 100 done in 10000 ms leaves 10000 * 75 / 25 = 30000 ms, shown as 31s: the text is one
  // second above the estimate, so a finished task still says 1s. In the last row the range is
  // empty and nothing is done, so the text is empty too.
  const TCas cas[] = {
      {10000, 0, 100, 25, u"31s restante(s)"},
      {10000, 0, 100, 100, u"1s restante(s)"},
      {10000, 50, 150, 75, u"31s restante(s)"},  // the remaining part is max - position
      {10000, 0, 100, 0, u""},                   // nothing done: no estimate
      {10000, 5, 5, 5, u""},
  };
  for (const TCas& c : cas)
    EXPECT_EQ(TexteTempsRestant(0, c.Maintenant, c.Min, c.Max, c.Position), String(c.Attendu));
}

class Sablier : public TBoucleFichesEssai, public THorlogeBoucleEssai {
 protected:
  Sablier() {
    FFiche = CreerComposant<TForm>(Application());
    FFiche->SetBounds(20, 20, 300, 200);
    FSablier = CreerComposant<THourglass>(FFiche);
    FSablier->SetParent(FFiche);
    FSablier->SetBounds(0, 0, 120, 120);
    FSablier->OnRecreateBuffer = TNotifyEvent(this, &Sablier::Dessine);
    FFiche->Show();
    // Lets the first paints happen now, so that they don't fall in the middle of a test's count.
    for (int i = 0; i < 10; ++i) Application()->ProcessMessages();
  }
  void Dessine(TObject*) { ++FDessins; }
  TColor Pixel(int32_t AX, int32_t AY) {
    return FSablier->GetBuffer().GetCanvas()->GetPixel(AX, AY);
  }

  TForm* FFiche = nullptr;
  THourglass* FSablier = nullptr;
  int FDessins = 0;
};

TEST_F(Sablier, RedrawsOnlyAfterMoreThanANinetiethOfTheRange) {
  // The first paints have already been counted, so the test compares with this start value and not
  // with zero.
  const int avant = FDessins;
  FSablier->SetProgression(0, 0, 90, 1);  // exactly 1/90: not more
  EXPECT_EQ(FDessins, avant);
  // The step is measured from the last position drawn, not the last one set: 2 - 0 exceeds 90 / 90
  // = 1 and redraws, 3 - 2 does not, 4 - 2 does.
  FSablier->SetProgression(0, 0, 90, 2);
  EXPECT_EQ(FDessins, avant + 1);
  FSablier->SetProgression(0, 0, 90, 3);
  EXPECT_EQ(FDessins, avant + 1);
  FSablier->SetProgression(0, 0, 90, 4);
  EXPECT_EQ(FDessins, avant + 2);
  // The reset and the call after it must add exactly one redraw between them.
  FSablier->RemettreAZero();
  FSablier->SetProgression(0, 0, 90, 2);
  EXPECT_EQ(FDessins, avant + 3);
}

TEST_F(Sablier, WedgesCoverTheShareDone) {
  // Points of the wedge ring just after 12 o'clock and just after 6 o'clock (clockwise).
  const int32_t cx = 60, haut = 12, bas = 108;
  FSablier->SetProgression(0, 0, 100, 0);
  // A progression of 0 does not pass the redraw threshold, so the painting is asked for
  // explicitly.
  FSablier->Repaint();
  EXPECT_EQ(Pixel(cx + 2, haut), PaletteNeutre[2]);
  // A quarter runs from 12 to 3 o'clock: the point right of the top changes colour while the one
  // just past 6 o'clock waits for more than half.
  FSablier->SetProgression(0, 0, 100, 25);
  EXPECT_EQ(Pixel(cx + 2, haut), PaletteNeutre[5]);
  EXPECT_EQ(Pixel(cx - 2, bas), PaletteNeutre[2]);
  FSablier->SetProgression(0, 0, 100, 100);
  EXPECT_EQ(Pixel(cx - 2, bas), PaletteNeutre[5]);
}

}  // namespace
