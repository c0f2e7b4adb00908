/*
 * Tests a progress gauge at two levels. The first tests call the drawing functions directly on a
 * bitmap and read back pixels, caption texts and the position that drawing has moved on. The
 * fixture's tests put a gauge on a form, where a thread produces the frames while the test pumps
 * messages until enough of them have been copied. They cover starting, stopping, changes made
 * while running, the clock and destruction in mid-animation. The last test captures still images
 * at two dpis.
 */
#include "CommunProduits/Affichage/Controles/JaugeInfinie.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "CommunProduits/Affichage/Dessin/EchelleDPI.h"
#include "CommunProduits/Affichage/Plateforme/Application.h"
#include "CommunProduits/Affichage/Plateforme/Fiches.h"
#include "CommunProduits/Affichage/Plateforme/Peinture.h"
#include "CommunProduits/Plateforme/Horloge.h"
#include "tests/CommunProduits/Affichage/Dessin/ImageEssai.h"
#include "tests/Support/Affichage/BoucleFichesEssai.h"

namespace {

constexpr TColor kSombre = 0x4B4B4B;

// Gives each role a colour of its own, so that one pixel tells which part was drawn there. Red is
// the low byte: 0x8080FF is a light red.
TCouleursJauge CouleursEssai() {
  TCouleursJauge couleurs;
  couleurs.Jeu.CouleurClaire = 0xE2E2E2;
  couleurs.Jeu.CouleurSombre = kSombre;
  couleurs.Fond = clWhite;
  couleurs.Rouge = clRed;
  couleurs.RougeClair = 0x8080FF;
  return couleurs;
}

// The 32-bit format keeps colours whole, so a pixel read back can be compared exactly with the
// colour asked for.
struct TImageJauge {
  TBitmap Bitmap;
  TImageJauge(int32_t ALargeur, int32_t AHauteur) {
    Bitmap.SetPixelFormat(pf32bit);
    Bitmap.SetSize(ALargeur, AHauteur);
  }
  TColor Pixel(int32_t AX, int32_t AY) { return Bitmap.GetCanvas()->GetPixel(AX, AY); }
};

TEST(DessinJauge, TheThreeSquaresSlideByTwoAndWrapToMinusThreeHeights) {
  // With a height of 20 the squares' side h is 16. From position 10 the first square covers x = 10
  // to 25, the gap is 26 and 27, and the second starts at 10 + 16 + 2 = 28.
  TImageJauge image(100, 20);
  TDonneesJauge donnees;
  TEtatAnimation etat{.Position = 10};
  DessinerJauge(image.Bitmap, donnees, CouleursEssai(), etat);
  EXPECT_EQ(image.Pixel(0, 0), PaletteNeutre[5]);  // the grey frame
  EXPECT_EQ(image.Pixel(10, 10), clMaroon);        // first square's outline
  EXPECT_EQ(image.Pixel(15, 12), clRed);
  EXPECT_EQ(image.Pixel(15, 3), 0x8080FF);  // light band at its top
  EXPECT_EQ(image.Pixel(26, 12), clWhite);  // the gap between squares
  EXPECT_EQ(image.Pixel(30, 12), clRed);    // second square at position + h + 2
  EXPECT_EQ(etat.Position, 12);
  // 98 + 2 = 100 reaches the bitmap's width, so the position restarts at -48, three sides left of
  // the bitmap, and the squares slide in again.
  etat.Position = 98;
  DessinerJauge(image.Bitmap, donnees, CouleursEssai(), etat);
  EXPECT_EQ(etat.Position, -3 * 16);
}

// Probes near the outer edge of a square bitmap's ring, at the angle (-90 at the top).
TColor PixelAnneau(TImageJauge& AImage, double ADegres) {
  // Since y grows downwards, angles run clockwise from the right. On a 100-pixel bitmap the centre
  // is 50 and the radius 47, so -90 degrees probes (50, 3).
  const double a = ADegres * std::numbers::pi / 180;
  const int32_t centre = AImage.Bitmap.GetWidth() / 2;
  const double rayon = centre - 3;
  return AImage.Pixel(centre + static_cast<int32_t>(std::lround(rayon * std::cos(a))),
                      centre + static_cast<int32_t>(std::lround(rayon * std::sin(a))));
}

TEST(DessinJauge, RingSegmentsFollowTheAnimationPosition) {
  struct TCas {
    TProgressCaptions Legendes;
    int32_t Position;
    double Angle;
    TColor Attendue;
    int32_t PositionApres;
  };
  // One unit of position is 3.6 degrees, counted from -90 at the top. As a percentage, 50 ends at
  // 90 degrees, so the probe at 40 is dark and the one at 100 light. When spinning, each draw adds
  // 2, and 360 goes back to 0.
  const TCas cas[] = {
      // Percentage: dark below the position's angle, the neutre light above; no move.
      {LegendeProgression(pcPerCent), 0, -80, 0xE2E2E2, 0},
      {LegendeProgression(pcPerCent), 50, -80, kSombre, 50},
      {LegendeProgression(pcPerCent), 50, 40, kSombre, 50},
      {LegendeProgression(pcPerCent), 50, 100, 0xE2E2E2, 50},
      // Spinning: two dark segments at the angle rounded down to 30 degrees, nothing else.
      {0, 0, -80, kSombre, 2},
      {0, 0, -50, kSombre, 2},
      {0, 0, -20, clWhite, 2},
      {0, 35, 40, kSombre, 37},  // angle 35 * 3.6 - 90 = 36 -> segments at 30 and 60
      {0, 35, 10, clWhite, 37},
      {0, 360, 130, kSombre, 0},  // 360 * 3.6 - 90 = 1206: segments at 120 and 150
  };
  for (const TCas& c : cas) {
    SCOPED_TRACE(testing::Message() << int(c.Legendes) << " " << c.Position << " " << c.Angle);
    TImageJauge image(100, 100);
    TDonneesJauge donnees;
    donnees.Type = atRotate;
    // The type is the same in all the cases; the captions alone choose between the percentage ring
    // and the spinning segments.
    donnees.Legendes = c.Legendes;
    TEtatAnimation etat{.Position = c.Position};
    DessinerJauge(image.Bitmap, donnees, CouleursEssai(), etat);
    EXPECT_EQ(PixelAnneau(image, c.Angle), c.Attendue);
    EXPECT_EQ(image.Pixel(50, 50), clWhite);  // the disc that makes the ring
    EXPECT_EQ(etat.Position, c.PositionApres);
  }
}

TEST(DessinJauge, MissingFramePicturesDrawTheGlyphAndTheRingKeepsTurning) {
  TImageJauge image(168, 168);
  TImagesJauge images = ChargerSequenceJauge(image.Bitmap, atComboPapillon, false, clWhite);
  // An ASSERT, because images[0] and images[9] are read next. The number of frames depends on the
  // type: 10 here, 26 for atCarreVesk and none for atRotate, which has only its ring.
  ASSERT_EQ(images.size(), 10u);
  EXPECT_EQ(images[0]->GetWidth(), CoteImageInterieure(168));
  EXPECT_FALSE(IsRectEmpty(BornesEncre(*images[9], clWhite)));
  EXPECT_EQ(ChargerSequenceJauge(image.Bitmap, atCarreVesk, false, clWhite).size(), 26u);
  EXPECT_TRUE(ChargerSequenceJauge(image.Bitmap, atRotate, false, clWhite).empty());
  TDonneesJauge donnees;
  donnees.Type = atComboPapillon;
  // Only the address is handed over, so the sequence has to outlive the drawing call.
  donnees.Images = &images;
  TEtatAnimation etat{.Position = 200, .Image = 3};
  DessinerJauge(image.Bitmap, donnees, CouleursEssai(), etat);
  // This type's ring advances by 8 for each draw, not by the 2 of the spinning segments.
  EXPECT_EQ(etat.Position, 208);
  // p = 200: the dark quarter from 20 to 110 degrees.
  EXPECT_EQ(PixelAnneau(image, 60), kSombre);
  EXPECT_EQ(PixelAnneau(image, -60), clWhite);
  EXPECT_NE(image.Pixel(84, 84), clWhite);  // the frame in the middle
  Capturer(image.Bitmap, "jauge-papillon.png");
}

TEST(DessinJauge, CaptionTexts) {
  struct TCas {
    TProgressCaptions Legendes;
    int32_t Min, Max, Valeur, PositionAnimation;
    const char16_t* Attendu;
  };
  const TProgressCaptions ecoule = LegendeProgression(pcElapsed);
  // Percentages are taken within the range and padded to two digits: 15 between 10 and 20 is 5 /
  // 10, shown as "50%", and 5 of 100 as "05%".
  const TCas cas[] = {
      {LegendeProgression(pcPerCent), 0, 100, 5, 0, u"05%"},
      {LegendeProgression(pcPerCent), 10, 20, 15, 0, u"50%"},
      {LegendeProgression(pcMinMax), 0, 100, 30, 0, u"30 / 100"},
      {LegendeProgression(pcMinMax), 0, 100, 0, 0, u""},  // value at the minimum
      {LegendeProgression(pcMinMax), 7, 7, 9, 0, u""},    // empty range
      {0, 0, 100, 30, 0, u""},
      // 4 s elapsed at half the range: 8 s in all.
      {ecoule, 0, 100, 0, 50, u"5/9 s"},
      {static_cast<TProgressCaptions>(ecoule | LegendeProgression(pcPerCent)), 0, 100, 40, 0,
       u"5/1 s\r\n40%"},
  };
  for (const TCas& c : cas) {
    TDonneesJauge donnees;
    donnees.Legendes = c.Legendes;
    donnees.Min = c.Min;
    donnees.Max = c.Max;
    donnees.Valeur = c.Valeur;
    // Times are in milliseconds, so 4 s have passed. The seconds shown are one more than the whole
    // seconds: 4 gives 5, and a total of 8 gives 9.
    donnees.Debut = 1000;
    donnees.Maintenant = 5000;
    EXPECT_EQ(TexteLegendesJauge(donnees, c.PositionAnimation), String(c.Attendu));
  }
}

TEST(DessinJauge, AngleOfAPosition) {
  // A quarter of the range is 90 degrees, and from the start at -90 that leads to 0, the
  // right-hand side.
  EXPECT_EQ(AngleDePosition(0, 100, 25), 0);
  EXPECT_EQ(AngleDePosition(0, 100, 0), -90);
  EXPECT_EQ(AngleDePosition(5, 5, 42), 42 - 90);  // empty range: the position itself
  EXPECT_EQ(CoteImageInterieure(168), 84);
  // The inner side is half the outer one but not below 1, so that a size of 0 still gives a usable
  // picture size.
  EXPECT_EQ(CoteImageInterieure(0), 1);
}

// The gauge belongs to the form and is destroyed with it, so both pointers are stale after
// Detruire(FFiche). A test that goes on using them must call NouvelleFiche first, which is why the
// constructor's work is in a method of its own.
class JaugeInfinie : public TBoucleFichesEssai {
 protected:
  JaugeInfinie() { NouvelleFiche(); }
  // A form, not shown, with a gauge.
  void NouvelleFiche() {
    FFiche = CreerComposant<TForm>(Application());
    FFiche->SetBounds(20, 20, 300, 240);
    FJauge = CreerComposant<TKzGaugeInfinie>(FFiche);
    FJauge->SetParent(FFiche);
    FJauge->SetBounds(10, 10, 200, 22);
  }
  void Montrer() {
    FFiche->Show();
    Tourner();
  }
  void Tourner() {
    // Several passes, because handling one message can post others.
    for (int i = 0; i < 10; ++i) Application()->ProcessMessages();
  }
  // Runs the loop until the condition holds; fails after a guard far above any frame period.
  void TournerJusqua(const std::function<bool()>& ACondition) {
    // Reads the system's steady clock directly, so the guard keeps running even in the test that
    // substitutes a manual clock.
    const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!ACondition()) {
      // A failure here returns from this helper only; the calling test carries on with its next
      // line.
      ASSERT_LT(std::chrono::steady_clock::now(), limite);
      Application()->ProcessMessages();
    }
  }
  // Valid only while the gauge runs, as there is no thread object once it is stopped. Tests take
  // the current count and add to it instead of expecting an absolute number.
  int64_t Images() const { return FJauge->FilAnimation()->ImagesCopiees(); }
  // A row of a window's own pixels (a child window keeps its own).
  static std::vector<TColor> Ligne(TWinControl& AFenetre, int32_t AY) {
    HDC dc = GetDC(AFenetre.GetHandle());
    std::vector<TColor> pixels;
    for (int32_t x = 0; x < AFenetre.GetWidth(); ++x) pixels.push_back(dc->GetPixel(x, AY));
    ReleaseDC(AFenetre.GetHandle(), dc);
    return pixels;
  }

  TForm* FFiche = nullptr;
  TKzGaugeInfinie* FJauge = nullptr;
};

TEST_F(JaugeInfinie, SetProgressionOrdersTheBoundsAndClampsOnlyInARange) {
  struct TCas {
    int32_t Min, Max, Valeur, MinAttendu, MaxAttendu, PositionAttendue;
  };
  // Reversed bounds are swapped before clamping: 100, 0, 150 becomes the range 0 to 100 with
  // position 100. Equal bounds form no range, so 42 stays as given.
  const TCas cas[] = {
      {100, 0, 150, 0, 100, 100}, {0, 100, -5, 0, 100, 0}, {10, 10, 42, 10, 10, 42}};
  for (const TCas& c : cas) {
    FJauge->SetProgression(c.Min, c.Max, c.Valeur);
    EXPECT_EQ(FJauge->GetMin(), c.MinAttendu);
    EXPECT_EQ(FJauge->GetMax(), c.MaxAttendu);
    EXPECT_EQ(FJauge->GetPosition(), c.PositionAttendue);
  }
  EXPECT_EQ(FJauge->HauteurPreferee(), 22);
  FJauge->SetAnimationType(atSpeedVariation);
  EXPECT_EQ(FJauge->HauteurPreferee(), 168);
}

TEST_F(JaugeInfinie, FramesReachTheWindowOnlyInsideTheGauge) {
  Montrer();
  FJauge->SetStartAuto(true);
  // The automatic start happens when the gauge is shown, and it is already visible here. Hiding
  // and showing it again brings that moment about.
  FJauge->Hide();
  FJauge->Show();
  ASSERT_TRUE(FJauge->EnMarche());
  for (const TProgressionAnimation type : {at3CarresAdmin, atSpeedVariation}) {
    SCOPED_TRACE(int(type));
    FJauge->SetAnimationType(type);
    FJauge->SetProgressCaptions(type == atSpeedVariation ? LegendeProgression(pcPerCent) : 0);
    // The preferred height depends on the type, 22 or 168, so the bounds are set after the type.
    FJauge->SetBounds(10, 10, 200, FJauge->HauteurPreferee());
    // Waits for two more frames before the reference rows are taken, so that they come after the
    // change of type and size.
    int64_t cible = Images() + 2;
    TournerJusqua([&] { return Images() >= cible; });
    // Row 190 of the form is below the gauge even at its tallest, which ends at 10 + 168 = 178. It
    // must stay the same while the gauge's own row 5 changes.
    const std::vector<TColor> fiche = Ligne(*FFiche, 190);
    const std::vector<TColor> avant = Ligne(*FJauge, 5);
    cible = Images() + 10;
    TournerJusqua([&] { return Images() >= cible; });
    EXPECT_NE(Ligne(*FJauge, 5), avant);
    EXPECT_EQ(Ligne(*FFiche, 190), fiche);
  }
}

TEST_F(JaugeInfinie, HidingStopsTheThreadShowingWithStartAutoStartsANewOne) {
  Montrer();
  EXPECT_FALSE(FJauge->EnMarche());
  FJauge->SetStartAuto(true);
  FJauge->Hide();
  FJauge->Show();
  const TAnimationThread* premier = FJauge->FilAnimation();
  ASSERT_NE(premier, nullptr);
  // Changes while it runs go to the thread under the lock.
  FJauge->SetProgression(0, 100, 40);
  FJauge->SetAnimationType(atAlternate);
  FJauge->SetBounds(10, 10, 180, 60);
  // Lets messages and frames run with the new settings before the gauge is hidden.
  Tourner();
  FJauge->Hide();
  EXPECT_EQ(FJauge->FilAnimation(), nullptr);
  FJauge->Show();
  EXPECT_TRUE(FJauge->EnMarche());
  // Destroyed running: the thread is joined with it (sanitizers catch anything left).
  Detruire(FFiche);
}

TEST_F(JaugeInfinie, StopEndsTheFirstFrameDelayAtOnce) {
  Montrer();
  FJauge->SetDelaiAffichage(60000);
  FJauge->Demarrer();
  ASSERT_TRUE(FJauge->EnMarche());
  // The stop has to interrupt the wait: the delay is 60 s and the bound 30 s, so a stop that sat
  // the delay out would fail, while a slow machine still passes.
  const auto debut = std::chrono::steady_clock::now();
  FJauge->Arreter();
  EXPECT_LT(std::chrono::steady_clock::now() - debut, std::chrono::seconds(30));
  EXPECT_FALSE(FJauge->EnMarche());
}

// A clock set for a while, a test's here, freed while the gauge still runs: the thread neither
// moves it nor reads it. A window freed while its thread draws takes the thread with it.
TEST_F(JaugeInfinie, TheThreadKeepsAClockOfItsOwnAndEndsWithItsWindow) {
  constexpr int64_t kDebut = 1000;
  // Repeated so that the window's destruction meets the thread at different moments of its
  // drawing.
  for (int tour = 0; tour < 20; ++tour) {
    SCOPED_TRACE(tour);
    Montrer();
    // Created outside the inner block, so the substitution is undone before the clock it refers to
    // is freed.
    auto horloge = std::make_unique<THorlogeManuelle>(kDebut, 0);
    {
      const TSubstitutionHorloge substitution{*horloge};
      FJauge->Demarrer();
      ASSERT_TRUE(FJauge->EnMarche());
      const int64_t cible = Images() + 2;
      TournerJusqua([&] { return Images() >= cible; });
    }
    // Neither a moved tick nor a recorded sleep: the frames counted above were paced without this
    // clock.
    EXPECT_EQ(horloge->Tick(), kDebut);
    EXPECT_TRUE(horloge->Sommeils().empty());
    horloge.reset();
    // Two further frames after the clock is gone show that the thread holds no reference to it.
    const int64_t cible = Images() + 2;
    TournerJusqua([&] { return Images() >= cible; });
    Detruire(FFiche);
    // Replaces the destroyed form and gauge, so the next round starts from valid pointers.
    NouvelleFiche();
  }
}

TEST_F(JaugeInfinie, OwnBackgroundWhileRunningSavedOneWhenStopped) {
  Montrer();
  // The parent's colour is switched off first, so that the gauge's own background is the one in
  // effect.
  FJauge->SetParentColor(false);
  FJauge->SetCouleurFond(clYellow);
  EXPECT_EQ(FJauge->CouleurFondEffective(), clYellow);
  FJauge->Demarrer();
  EXPECT_EQ(FJauge->GetColor(), clYellow);
  FJauge->Arreter();
  EXPECT_EQ(FJauge->GetColor(), FJauge->GetCouleurFondSauvee());
}

// Each type's still image (no thread) without and with captions, grabbed at both dpis.
TEST_F(JaugeInfinie, StillImagesOfEachType) {
  Detruire(FFiche);
  for (const int32_t dpi : {96, 144}) {
    TForm* fiche = nullptr;
    Application()->CreateForm(fiche);
    fiche->SetBounds(dpi == 96 ? 0 : 1920, 0, 100, 100);
    fiche->Show();
    ASSERT_EQ(fiche->GetCurrentPPI(), dpi);
    const auto taille = [dpi](int32_t AValeur) { return ValeurSelonDPI(AValeur, dpi); };
    int32_t x = 0;
    int32_t hauteur = 0;
    // Walks the enumeration by value between these two types, so a type declared outside that span
    // gets no image.
    for (int type = at3CarresAdmin; type <= atCarreVesk; ++type) {
      for (const bool legendes : {false, true}) {
        auto* jauge = CreerComposant<TKzGaugeInfinie>(fiche);
        jauge->SetParent(fiche);
        jauge->SetAnimationType(static_cast<TProgressionAnimation>(type));
        const int32_t h = taille(jauge->HauteurPreferee());
        // The three squares need a bar wider than it is tall; the other types are drawn in a
        // square as wide as their height.
        const int32_t l = type == at3CarresAdmin ? taille(168) : h;
        jauge->SetBounds(x, 0, l, h);
        if (legendes) {
          jauge->SetTitre(u"Chargement");
          jauge->SetCaption(u"Veuillez patienter");
          jauge->SetProgressCaptions(LegendeProgression(pcPerCent));
        }
        x += l + taille(4);
        hauteur = std::max(hauteur, h);
      }
    }
    // The form takes its final size only now, since the total width and greatest height are known
    // once all the gauges are placed.
    fiche->SetBounds(fiche->GetLeft(), 0, x, hauteur);
    for (int i = 0; i < 10; ++i) Application()->ProcessMessages();
    TBitmap image;
    image.SetSize(x, hauteur);
    fiche->PaintTo(image.GetCanvas(), 0, 0);
    Capturer(image, "jauges-" + std::to_string(dpi) + ".png");
    Detruire(fiche);
  }
}

}  // namespace
