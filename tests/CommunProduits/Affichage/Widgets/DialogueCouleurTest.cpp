/*
 * Checks the colour picker TKzPickColorDialog and TKzColorDialog, which runs it as a modal dialog.
 * Tests of the picker alone call its click handlers with picture coordinates or set its edits,
 * then compare the chosen colour, both groups of edits and the pixels drawn. Tests of
 * TKzColorDialog queue a step before Execute, which returns only when the picker closes. Hue,
 * lightness and saturation run from 0 to 240, and a colour value holds red in its low byte.
 */
#include "CommunProduits/Affichage/Widgets/DialogueCouleur.h"

#include <gtest/gtest.h>

#include <string>

#include "CommunProduits/Affichage/Dessin/TypesDessin.h"
#include "CommunProduits/Affichage/Plateforme/Application.h"
#include "CommunProduits/Affichage/Plateforme/Curseurs.h"
#include "CommunProduits/Affichage/Plateforme/Entrees.h"
#include "CommunProduits/Base/Format.h"
#include "CommunProduits/Objets/Options/OptionsLibrairies.h"
#include "tests/Support/Affichage/EnvironnementAffichage.h"
#include "tests/Support/Affichage/EtapesModalesEssai.h"
#include "tests/Support/OptionsRestaurees.h"

namespace {

TColor Composantes(int32_t ARouge, int32_t AVert, int32_t ABleu) {
  // Composantes(0x20, 0xFF, 0x10) gives 0x10FF20. Nothing is masked, so each component must lie
  // within 0..255.
  return static_cast<TColor>(ARouge | (AVert << 8) | (ABleu << 16));
}

// The middle of a honeycomb cell.
TPoint Centre(const TPolygoneVesk& AAlveole) {
  // X is counted from point 0, on the cell's left edge, and Y from point 1, the one that also
  // gives the cell's row.
  return {AAlveole.FPoints[0].X + 12, AAlveole.FPoints[1].Y + 13};
}

class DialogueCouleurTest : public TEtapesModalesEssai {
 protected:
  DialogueCouleurTest() { OptionsLibrairies().EspionStructureVesk = true; }

  TKzPickColorDialog* Picker() {
    // Built on the first call and then shared by the helpers of the same test. Application() is
    // its owner, so the fixture does not delete it.
    if (FPicker) return FPicker;
    FPicker = CreerComposant<TKzPickColorDialog>(Application());
    // An edit tells its changes once its window exists, as on screen.
    for (TWinControl* edition : std::initializer_list<TWinControl*>{
             FPicker->EdH, FPicker->EdS, FPicker->EdL, FPicker->EdR, FPicker->EdG, FPicker->EdB,
             FPicker->EdHexColor})
      edition->HandleNeeded();
    return FPicker;
  }
  TColor RGBDesEditions() {
    TKzPickColorDialog& p = *Picker();
    return Composantes(static_cast<int32_t>(p.EdR->GetValue()),
                       static_cast<int32_t>(p.EdG->GetValue()),
                       static_cast<int32_t>(p.EdB->GetValue()));
  }
  TypeCouleurHLS HLSDesEditions() {
    TKzPickColorDialog& p = *Picker();
    // The structure takes hue, lightness, saturation, in that order; swapping the last two would
    // compile without a word.
    return {static_cast<uint16_t>(p.EdH->GetValue()), static_cast<uint16_t>(p.EdL->GetValue()),
            static_cast<uint16_t>(p.EdS->GetValue())};
  }
  // The picker on screen, from a step.
  static TKzPickColorDialog* PickerModal() {
    // Showing() is tested because a picker that was built but never shown must not be taken for
    // the modal one.
    for (int32_t i = 0; i < Screen()->GetFormCount(); ++i)
      if (auto* p = dynamic_cast<TKzPickColorDialog*>(Screen()->GetForms(i)); p && p->Showing())
        return p;
    return nullptr;
  }
  static std::vector<std::string> Lignes(TStrings& ALignes) {
    std::vector<std::string> lignes;
    for (int32_t i = 0; i < ALignes.GetCount(); ++i) lignes.push_back(EnUtf8(ALignes.Get(i)));
    return lignes;
  }

  // As a member it is built before the constructor body changes an option, and destroyed after
  // that body's effects are no longer needed.
  TOptionsRestaurees FOptions;
  TKzPickColorDialog* FPicker = nullptr;
};

// Every cell shows its colour at its centre, is found there, and picking it gives its exact
// components (not a round trip through the 0..240 scale) with the HLS values of that colour.
TEST_F(DialogueCouleurTest, ChaqueAlveoleDonneSaCouleurExacte) {
  const std::vector<TPolygoneVesk> alveoles = AlveolesCouleurs();
  ASSERT_EQ(alveoles.size(), 61u);
  std::vector<int> parRangee(9, 0);
  // Rows are 21 pixels apart, so a whole division gives the row, 0 to 8. The nine expected counts
  // add up to the 61 cells.
  for (const TPolygoneVesk& a : alveoles) ++parRangee[a.FPoints[1].Y / 21];
  EXPECT_EQ(parRangee, (std::vector<int>{5, 6, 7, 8, 9, 8, 7, 6, 5}));

  TKzPickColorDialog& p = *Picker();
  // Reaching the canvas needs a non-const bitmap; the test only reads pixels from it.
  TBitmap& bitmap = const_cast<TBitmap&>(p.BitmapAlveoles());
  for (const TPolygoneVesk& a : alveoles) {
    const TPoint centre = Centre(a);
    SCOPED_TRACE(EnUtf8(Format(u"%.6x", {a.FColor})));
    EXPECT_EQ(bitmap.GetCanvas()->GetPixel(centre.X, centre.Y), a.FColor);
    p.SurClicImage(p.ImgPolygon, centre);
    EXPECT_EQ(p.CouleurChoisie(), a.FColor);
    EXPECT_EQ(RGBDesEditions(), a.FColor);
    EXPECT_EQ(HLSDesEditions(), CouleurRGBVersHLS(a.FColor));
    // The marker: an outline on the cell's left edge, black for white, white otherwise.
    EXPECT_EQ(p.ImgPolygon->GetPicture()->GetBitmap()->GetCanvas()->GetPixel(a.FPoints[0].X,
                                                                             a.FPoints[0].Y + 6),
              a.FColor == clWhite ? clBlack : clWhite);
  }
  // Between cells: nothing changes.
  const TColor avant = p.CouleurChoisie();
  p.SurClicImage(p.ImgPolygon, {1, 1});
  EXPECT_EQ(p.CouleurChoisie(), avant);
}

TEST_F(DialogueCouleurTest, MireEtFlecheSelonLaResolution) {
  struct Cas {
    int32_t Dpi;
    std::array<TRect, 4> Barres;
  };
  // The bars come in the order left, right, above, below the point (100, 140). At 96 dpi they are
  // 7 long and 3 thick; at 144 dpi 10.5 and 4.5 are cut to 10 and 4.
  const Cas cas[] = {
      {96, {{{90, 139, 97, 142}, {103, 139, 110, 142}, {99, 130, 102, 137}, {99, 143, 102, 150}}}},
      {144, {{{86, 139, 96, 143}, {104, 139, 114, 143}, {99, 126, 103, 136}, {99, 144, 103, 154}}}},
  };
  for (const Cas& c : cas) EXPECT_EQ(BarresMire(100, 140, c.Dpi), c.Barres) << c.Dpi;

  // L 240 at the top, 0 at the bottom, kept inside the arrow's panel.
  EXPECT_EQ(HautFlecheLuminance(240, 240, 253, 11), 0);
  EXPECT_EQ(HautFlecheLuminance(120, 240, 253, 11), 120);
  EXPECT_EQ(HautFlecheLuminance(0, 240, 253, 11), 240);
  // With a gradient 360 high, lightness 0 falls at its full height, and the panel of 379 still has
  // room for an arrow of 16.
  EXPECT_EQ(HautFlecheLuminance(0, 360, 379, 16), 360);
  // The limit is the panel less the arrow less 2: 200 - 11 - 2 = 187, so the 240 that lightness 0
  // would give is cut.
  EXPECT_EQ(HautFlecheLuminance(0, 240, 200, 11), 187);

  // A click at (H, 240 - S) moves the cross-hair there and takes the square's colour.
  TKzPickColorDialog& p = *Picker();
  p.SurClicImage(p.ImgMireHSL, {100, 140});
  EXPECT_EQ(p.CouleurHLS().Teinte, 100);
  EXPECT_EQ(p.CouleurHLS().Saturation, 100);
  TCanvas& mire = *p.ImgMireHSL->GetPicture()->GetBitmap()->GetCanvas();
  // With the 96 dpi bars above, x 93 is inside the left bar and x 90 on its border. The centre
  // lies in the gap between the bars, where the square must show through.
  EXPECT_EQ(mire.GetPixel(93, 140), clWhite);
  EXPECT_EQ(mire.GetPixel(90, 140), clBlack);
  EXPECT_EQ(mire.GetPixel(100, 140),
            const_cast<TBitmap&>(p.BitmapMire()).GetCanvas()->GetPixel(100, 140));
  // At lightness 120 the square's own colour; at another, that lightness kept.
  EXPECT_EQ(p.CouleurChoisie(),
            const_cast<TBitmap&>(p.BitmapMire()).GetCanvas()->GetPixel(100, 140));
  // Set before the second click, to show that a click changes hue and saturation but leaves the
  // lightness at 60.
  p.EdL->SetValue(60);
  p.SurClicImage(p.ImgMireHSL, {100, 140});
  EXPECT_EQ(p.CouleurChoisie(), CouleurHLSVersRGB({100, 60, 100}));
  EXPECT_EQ(RGBDesEditions(), p.CouleurChoisie());
  // Beyond the square: 240 on the right, 0 saturation below.
  p.SurClicImage(p.ImgMireHSL, {300, 400});
  EXPECT_EQ(p.CouleurHLS().Teinte, 240);
  EXPECT_EQ(p.CouleurHLS().Saturation, 0);
}

// Each edit group follows the other without coming back on the edit typed in.
TEST_F(DialogueCouleurTest, LesEditionsSeSuiventSansBoucle) {
  TKzPickColorDialog& p = *Picker();
  // The picker starts on red: the text is the colour value in hexadecimal, and its last two digits
  // are the red component.
  EXPECT_EQ(p.EdHexColor->GetText(), u"0000FF");
  struct Cas {
    // A pointer to member lets the table name an edit without a picker, and lets the loop test
    // which group the edit belongs to.
    TKzNumericEdit* TKzPickColorDialog::*Edition;
    double Valeur;
  };
  const Cas cas[] = {
      {&TKzPickColorDialog::EdS, 101}, {&TKzPickColorDialog::EdH, 37},
      {&TKzPickColorDialog::EdL, 199}, {&TKzPickColorDialog::EdR, 13},
      {&TKzPickColorDialog::EdG, 250}, {&TKzPickColorDialog::EdB, 7},
  };
  for (const Cas& c : cas) {
    TKzNumericEdit& edition = *(p.*c.Edition);
    edition.SetValue(c.Valeur);
    // The typed value must survive: converting to the other group and back rounds, and would
    // change it if the other edits wrote back.
    EXPECT_EQ(edition.GetValue(), c.Valeur);
    // The group typed in is the source, and the other is computed from it; the expected colour
    // therefore depends on which group was used.
    const bool hls = c.Edition == &TKzPickColorDialog::EdH ||
                     c.Edition == &TKzPickColorDialog::EdS || c.Edition == &TKzPickColorDialog::EdL;
    if (hls) {
      EXPECT_EQ(RGBDesEditions(), CouleurHLSVersRGB(HLSDesEditions()));
    } else {
      EXPECT_EQ(HLSDesEditions(), CouleurRGBVersHLS(RGBDesEditions()));
    }
    EXPECT_EQ(p.CouleurChoisie(), hls ? CouleurHLSVersRGB(HLSDesEditions()) : RGBDesEditions());
    EXPECT_EQ(p.EdHexColor->GetText(), Format(u"%.6x", {p.CouleurChoisie()}));
  }
  // The hexadecimal edit reads blue, green, red.
  p.EdHexColor->SetText(u"10FF20");
  EXPECT_EQ(RGBDesEditions(), Composantes(0x20, 0xFF, 0x10));
  // G is not a hexadecimal digit, so the components keep their former values.
  p.EdHexColor->SetText(u"1G");
  EXPECT_EQ(RGBDesEditions(), Composantes(0x20, 0xFF, 0x10));

  // The wheel over the gradient steps the lightness by one.
  const double l = p.EdL->GetValue();
  // The wheel movement sits in the high word. Going through uint16_t turns -120 into 0xFF88 before
  // the shift, without sign bits spilling above it.
  p.PanelDegradeL->Perform(WM_MOUSEWHEEL, static_cast<WPARAM>(static_cast<uint16_t>(-120)) << 16);
  EXPECT_EQ(p.EdL->GetValue(), l - 1);
  p.PanelArrow->Perform(WM_MOUSEWHEEL, static_cast<WPARAM>(120) << 16);
  EXPECT_EQ(p.EdL->GetValue(), l);
  // The arrow's position counts from the top, so 60 gives a lightness of 240 - 60 = 180.
  p.SurDeplacementFleche(60);
  EXPECT_EQ(p.EdL->GetValue(), 180);
}

TEST_F(DialogueCouleurTest, LignesPersonnaliseesEnEntreeEtEnSortie) {
  TKzColorDialog& dialogue = *CreerComposant<TKzColorDialog>(Application());
  // The same colour as line C, so the third panel must appear raised.
  dialogue.Color = 3;
  TStringList lignes;
  // Has no value after the name, and so counts as white.
  lignes.Add(u"ColorA");
  // Twenty lines in all, more than the sixteen panels: the values 16 to 19 must not appear.
  for (int i = 1; i < 20; ++i) lignes.Add(Format(u"Color%d=%.8x", {i, i}));
  lignes.Put(5, u"ColorF=00000002");  // the colour of line C again
  dialogue.SetCustomColors(lignes);
  std::vector<TColor> panneaux;
  bool marque3 = false;
  // Capturing by reference works because Execute runs the step before this test returns. The
  // panels are copied here, while the picker is on screen.
  Plus([&] {
    TKzPickColorDialog* p = PickerModal();
    ASSERT_NE(p, nullptr);
    for (TPanel* panneau : p->PnlClr) panneaux.push_back(panneau->GetColor());
    marque3 = p->PnlClr[2]->BevelOuter == bvRaised && p->PnlClr[0]->BevelOuter == bvNone;
    p->BtnOK->Click();
  });
  ASSERT_TRUE(dialogue.Execute());
  // Lines 1 to 15 read; the white line and the duplicate skipped, the others moved up.
  std::vector<TColor> attendus{1, 2, 3, 4, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
  // Fourteen colours remain after the skips; white fills the last two places.
  attendus.resize(16, 0xFFFFFF);
  EXPECT_EQ(panneaux, attendus);
  EXPECT_TRUE(marque3);
  EXPECT_EQ(dialogue.Color, 3);
  const std::vector<std::string> sortie = Lignes(dialogue.GetCustomColors());
  ASSERT_EQ(sortie.size(), 16u);
  EXPECT_EQ(sortie.front(), "ColorA=00000001");
  // The letters are given anew by position: with the duplicate gone, the fifth line holds 6.
  EXPECT_EQ(sortie[4], "ColorE=00000006");
  EXPECT_EQ(sortie.back(), "ColorP=00FFFFFF");
}

TEST_F(DialogueCouleurTest, UnDixSeptiemeAjoutRemplaceLeSeizieme) {
  TKzPickColorDialog& p = *Picker();
  // Fills the sixteen panels with the values 1 to 16, so the next colour finds no free place.
  for (TColor c = 1; c <= 16; ++c) p.AjouterCouleurPerso(c, clNone);
  // Gives a colour that none of the panels holds; a colour already shown would not be added.
  p.EdR->SetValue(200);
  p.BtnAddPerso->Click();
  EXPECT_EQ(p.PnlClr[15]->GetColor(), p.CouleurChoisie());
  EXPECT_EQ(p.PnlClr[15]->BevelOuter, bvRaised);
  // Only the last panel is replaced; the others are not shifted.
  EXPECT_EQ(p.PnlClr[14]->GetColor(), 15);
  // A colour shown already is not added twice; a click on a custom colour takes it.
  p.BtnAddPerso->Click();
  EXPECT_EQ(p.PnlClr[14]->GetColor(), 15);
  p.SurClicPerso(p.PnlClr[3]);
  EXPECT_EQ(p.CouleurChoisie(), 4);
  EXPECT_EQ(RGBDesEditions(), 4);
  EXPECT_EQ(HLSDesEditions(), CouleurRGBVersHLS(4));
}

TEST_F(DialogueCouleurTest, DoubleClicSurLAlveoleBlancheConfirmeLeBlanc) {
  TKzColorDialog& dialogue = *CreerComposant<TKzColorDialog>(Application());
  Plus([] {
    TKzPickColorDialog* p = PickerModal();
    ASSERT_NE(p, nullptr);
    for (const TPolygoneVesk& a : p->Alveoles())
      if (a.FColor == clWhite) {
        const TPoint c = Centre(a);
        // The release comes first, as in a real double-click: it picks the cell, and the
        // double-click then confirms the choice.
        p->ImgPolygon->Perform(WM_LBUTTONUP, 0, MAKELPARAM(c.X, c.Y));
        p->ImgPolygon->Perform(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(c.X, c.Y));
      }
  });
  ASSERT_TRUE(dialogue.Execute());
  EXPECT_EQ(dialogue.Color, 0xFFFFFF);
  // The list comes back with all sixteen lines although the caller gave none.
  EXPECT_EQ(dialogue.GetCustomColors().GetCount(), 16);

  // Cancelled: nothing changes.
  Plus([] { PickerModal()->BtnCancel->Click(); });
  dialogue.Color = clRed;
  EXPECT_FALSE(dialogue.Execute());
  EXPECT_EQ(dialogue.Color, clRed);
}

TEST_F(DialogueCouleurTest, ReplieEtDeplie) {
  TKzPickColorDialog& p = *Picker();
  p.DefinirCouleurInitiale(0x2BC6A2);
  const int32_t replie = p.GetClientWidth();
  // Folded, the window ends at the right edge of PanelPerso.
  EXPECT_EQ(replie, p.PanelPerso->GetLeft() + p.PanelPerso->GetWidth());
  p.Show();
  // Lets pending messages run, so the window can be painted before it is captured.
  for (int i = 0; i < 3; ++i) Application()->ProcessMessages();
  // Only the writing of the picture is checked; its content is not compared.
  EXPECT_TRUE(EnregistrerCapturePng(
      p, String((DossierCaptures() / "dialogue-couleur-replie-96.png").u16string())));
  p.BtnOpenPerso->Click();
  // Once unfolded, the button is disabled and the window reaches the right edge of PanelArrow.
  EXPECT_FALSE(p.BtnOpenPerso->GetEnabled());
  EXPECT_EQ(p.GetClientWidth(), p.PanelArrow->GetLeft() + p.PanelArrow->GetWidth());
  p.SurClicImage(p.ImgMireHSL, {150, 60});
  for (int i = 0; i < 3; ++i) Application()->ProcessMessages();
  EXPECT_TRUE(EnregistrerCapturePng(
      p, String((DossierCaptures() / "dialogue-couleur-deplie-96.png").u16string())));
}

}  // namespace
