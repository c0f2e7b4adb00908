/*
 * Tests how a form's place is saved to the user's registry store, read back and applied to another
 * form. The fixture deletes the hive's file, fixes the first monitor's work area and sets up a
 * store under a test root; its destructor undoes the last two, which would otherwise outlive the
 * test. The tests then save from one form and restore on a new one, or write the stored text by
 * hand to reach malformed and off-screen values.
 */
#include "CommunProduits/Affichage/Widgets/PlacementFiches.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "CommunProduits/Affichage/Plateforme/Application.h"
#include "CommunProduits/Affichage/Plateforme/Curseurs.h"
#include "tests/Support/Affichage/BoucleFichesEssai.h"
#include "tests/Support/RacineTests.h"

namespace {

// The fixture's two screens: 1920 x 1080 at the origin, 1280 x 800 at its right; a panel of 40
// pixels at the bottom of the first.
class PlacementFiches : public TBoucleFichesEssai {
 protected:
  PlacementFiches() {
    std::filesystem::remove(EnUtf8(TMagasinCles::CheminRuche(TypeRucheCles::HKCU)));
    DefinirZoneTravailMoniteur(0, &kZonePrincipale);
    ConfigurerPlacementFiches(std::make_unique<TRegistre>(), kRacine);
  }
  ~PlacementFiches() override {
    AnnulerPlacementFiches();
    DefinirZoneTravailMoniteur(0, nullptr);
  }

  TKzSkinForm* Fiche(const TRect& ARect) {
    auto* fiche = CreerComposant<TKzSkinForm>(Application(), CreateNew);
    fiche->SetBoundsRect(ARect);
    return fiche;
  }
  // The value's name is the form's class followed by the suffix given to the save, so TKzSkinForm
  // with "A" gives TKzSkinFormA.
  static String Valeur() {
    TRegistre registre;
    return registre.LireUserClef(String(kRacine) + u"Windows\\Parametres", u"TKzSkinFormA");
  }
  static void Ecrire(StringView AValeur) {
    TRegistre().EcrireUserClef(String(kRacine) + u"Windows\\Parametres", u"TKzSkinFormA",
                               AValeur);
  }

  static constexpr const char16_t* kRacine = u"Software\\Morvane\\Essai\\";
  static constexpr TRect kZonePrincipale{0, 0, 1920, 1040};
  const String FSousCles[1] = {u"Parametres"};
};

TEST_F(PlacementFiches, AFormClosedMaximisedKeepsItsNormalRectangleAndReopensMaximised) {
  TKzSkinForm* fiche = Fiche({0, 0, 600, 400});
  fiche->Show();
  fiche->SetBoundsRect({100, 50, 700, 450});
  fiche->SetWindowState(wsMaximized);
  SauverPositionFiche(*fiche, FSousCles, u"A");
  // The fields are the maximised flag, then top, left, bottom and right: {100, 50, 700, 450} is
  // kept as 50;100;450;700.
  EXPECT_EQ(Valeur(), u"1;50;100;450;700");
  Detruire(fiche);

  TKzSkinForm* autre = Fiche({0, 0, 300, 200});
  RestaurerPositionFiche(*autre, FSousCles, u"A", 1);
  EXPECT_EQ(autre->GetWindowState(), wsMaximized);
  const TWindowPlacement placement = autre->GetWindowPlacement();
  EXPECT_EQ(placement.NormalPosition, (TRect{100, 50, 700, 450}));
  autre->SetWindowState(wsNormal);
  EXPECT_EQ(autre->GetBoundsRect(), (TRect{100, 50, 700, 450}));
  Detruire(autre);
}

// A kept rectangle on the second screen comes back there; one beyond the desktop moves to the
// primary work area, centred when it does not fit; nothing valid centres.
TEST_F(PlacementFiches, RestoredRectanglesStayOnAVisibleMonitor) {
  // The second case is 600 x 400 and fits, so it keeps its size; the third is 2000 x 1100 and does
  // not. Mode 1 then centres the form's own 600 x 400: (1920 - 600) / 2 = 660 and (1040 - 400) / 2
  // = 320. Mode 2 centres 80% of the work area, 1536 x 832, at 192, 104.
  const struct {
    const char16_t* Valeur;
    uint8_t Mode;
    TRect Attendu;
  } cas[] = {
      {u"0;100;2000;500;2600", 1, {2000, 100, 2600, 500}},
      {u"0;100;5000;500;5600", 1, {0, 0, 600, 400}},
      {u"0;100;5000;1200;7000", 1, {660, 320, 1260, 720}},
      {u"0;100;5000;1200;7000", 2, {192, 104, 1728, 936}},
      {u"1;10;20;30", 1, {660, 320, 1260, 720}},
      {u"1;10;20;30;x", 1, {660, 320, 1260, 720}},
      {u"1;10;20;30;40;50", 1, {660, 320, 1260, 720}},
      {u"1; 10;20;30;40", 1, {660, 320, 1260, 720}},
      {u"", 2, {192, 104, 1728, 936}},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(EnUtf8(c.Valeur));
    Ecrire(c.Valeur);
    TKzSkinForm* fiche = Fiche({30, 30, 630, 430});
    RestaurerPositionFiche(*fiche, FSousCles, u"A", c.Mode);
    EXPECT_EQ(fiche->GetWindowPlacement().NormalPosition, c.Attendu);
    // A rejected text that starts with 1 must not maximise the form either.
    EXPECT_EQ(fiche->GetWindowState(), wsNormal);
    Detruire(fiche);
  }
}

TEST_F(PlacementFiches, ReadingIsStrictAndGivesTheMonitorOfTheCorner) {
  TKzSkinForm* fiche = Fiche({0, 0, 100, 100});
  TPlacementFiche lu;
  Ecrire(u"0;100;2000;500;2600");
  ASSERT_TRUE(LirePositionFiche(*fiche, FSousCles, u"A", lu));
  EXPECT_EQ(lu.Moniteur, Screen()->GetMonitors(1));
  Ecrire(u"True;1;2;3;4");
  ASSERT_TRUE(LirePositionFiche(*fiche, FSousCles, u"A", lu));
  EXPECT_TRUE(lu.Maximise);
  EXPECT_EQ(lu.Moniteur, Screen()->GetMonitors(0));
  Ecrire(u"0;-10;-10;-5;-5");
  ASSERT_TRUE(LirePositionFiche(*fiche, FSousCles, u"A", lu));
  // A corner outside both screens is still a valid reading; only the monitor is null.
  EXPECT_EQ(lu.Moniteur, nullptr);
  for (const char16_t* valeur : {u"0;1;2;3;4 ", u"oui;1;2;3;4", u"0;1;2;3;99999999999", u";;;;"}) {
    Ecrire(valeur);
    EXPECT_FALSE(LirePositionFiche(*fiche, FSousCles, u"A", lu)) << EnUtf8(valeur);
    // The successful reading above left a rectangle in lu, so a failure has to clear it.
    EXPECT_EQ(lu.Rect, TRect{});
  }
  EXPECT_FALSE(LirePositionFiche(*fiche, FSousCles, u"Absente", lu));
  Detruire(fiche);
}

TEST_F(PlacementFiches, WithoutStoreNothingIsWrittenNorMoved) {
  // The destructor calls this again, so it has to bear a second call.
  AnnulerPlacementFiches();
  TKzSkinForm* fiche = Fiche({0, 0, 600, 400});
  fiche->Show();
  fiche->SetBoundsRect({30, 30, 630, 430});
  RestaurerPositionFiche(*fiche, FSousCles, u"A", 2);
  EXPECT_EQ(fiche->GetBoundsRect(), (TRect{30, 30, 630, 430}));
  SauverPositionFiche(*fiche, FSousCles, u"A");
  TPlacementFiche lu;
  EXPECT_FALSE(LirePositionFiche(*fiche, FSousCles, u"A", lu));
  // The constructor deleted this file, so its absence shows that the save wrote nothing.
  EXPECT_FALSE(std::filesystem::exists(EnUtf8(TMagasinCles::CheminRuche(TypeRucheCles::HKCU))));
  Detruire(fiche);
}

}  // namespace
