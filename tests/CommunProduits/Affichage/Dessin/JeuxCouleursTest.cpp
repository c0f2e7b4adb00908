/*
 * Pins down, value by value, the colours and fonts that the interface code asks for: getters that
 * depend on the theme, predefined sets, the label found from a colour, the colour of a grid cell
 * and the font initialisers. Theme and zoom are global settings read at the time of the call, so
 * the tests set them explicitly before comparing and put the zoom back to 0. Colours are written
 * as 0xBBGGRR, with red in the low byte.
 */
#include "CommunProduits/Affichage/Dessin/JeuxCouleurs.h"

#include <gtest/gtest.h>

#include <functional>

#include "CommunProduits/Objets/Options/OptionsLibrairies.h"
#include "tests/CommunProduits/Affichage/Dessin/ThemeEssai.h"

namespace {

TEST(JeuxCouleurs, EveryGetterInBothThemesFollowsTheFlagAtEachCall) {
  // One row per getter and argument value. The lambdas hide the argument, so getters with and
  // without a bool share one signature and one loop.
  struct TCas {
    const char* Nom;
    std::function<TColor()> Getter;
    TColor Clair;
    TColor Sombre;
  };
  const TCas cas[] = {
      {"Fond", [] { return GetCouleurFond(); }, 0xF8F8F8, clBlack},
      {"FondSaisie(true)", [] { return GetCouleurFondSaisie(true); }, 0xEDEDED, 0x776E6B},
      {"FondSaisie(false)", [] { return GetCouleurFondSaisie(false); }, clWhite, clBlack},
      {"Texte(true)", [] { return GetCouleurTexte(true); }, clWindowText, clWhite},
      {"Texte(false)", [] { return GetCouleurTexte(false); }, 0x776E6B, 0x808080},
      {"Icone(true)", [] { return GetCouleurIcone(true); }, 0x4B4B4B, clWhite},
      {"Icone(false)", [] { return GetCouleurIcone(false); }, 0xC5C5C5, 0x776E6B},
      {"Lien", [] { return GetCouleurLien(); }, 0xD25214, 0xEF8958},
      {"BordureSaisie", [] { return GetCouleurBordureSaisie(); }, 0x776E6B, 0xF6F6F6},
      {"Trait", [] { return GetCouleurTrait(); }, 0xC5C5C5, clWhite},
      {"Cadre", [] { return GetCouleurCadre(); }, 0xE2E2E2, 0x4B4B4B},
      {"FondMessage", [] { return GetCouleurFondMessage(); }, clWhite, 0x776E6B},
      {"Blanche", [] { return GetCouleurBlanche(); }, clWhite, clBlack},
      {"Noire", [] { return GetCouleurNoire(); }, clBlack, clWhite},
      {"Selection", [] { return GetCouleurSelection(); }, 0xE47501, 0xE47501},
      {"TexteSelection", [] { return GetCouleurTexteSelection(); }, clHighlightText,
       clHighlightText},
      {"FondMenu", [] { return GetCouleurFondMenu(); }, 0xF9F9F9, 0xF9F9F9},
      {"Grise(true)", [] { return GetCouleurGrise(true); }, 0xDCDBD9, 0xDCDBD9},
      {"Grise(false)", [] { return GetCouleurGrise(false); }, 0x776E6B, 0xDCDBD9},
      {"Orange(true)", [] { return GetCouleurOrange(true); }, 0x507FFF, 0x507FFF},
      {"Orange(false)", [] { return GetCouleurOrange(false); }, 0x00A5FF, 0x507FFF},
      {"Rouge(true)", [] { return GetCouleurRouge(true); }, 0x918BF5, 0x918BF5},
      {"Rouge(false)", [] { return GetCouleurRouge(false); }, 0x1E00DC, 0x918BF5},
      {"Verte(true)", [] { return GetCouleurVerte(true); }, 0xC0DCC0, 0xC0DCC0},
      {"Verte(false)", [] { return GetCouleurVerte(false); }, 0x008000, 0xC0DCC0},
      {"Bleue(true)", [] { return GetCouleurBleue(true); }, 0xFACE87, 0xFACE87},
      {"Bleue(false)", [] { return GetCouleurBleue(false); }, 0xFF0000, 0xFACE87},
      {"BleuClair(true)", [] { return GetCouleurBleuClair(true); }, 0xE6D8AD, 0xE6D8AD},
      {"BleuClair(false)", [] { return GetCouleurBleuClair(false); }, 0xD5780E, 0xE6D8AD},
  };
  const TThemeEssai theme(false);
  // A reference to the live option: an assignment is seen by the next getter without any reload.
  // Switching light and dark within each row would expose a getter that kept its first answer.
  bool& sombre = OptionsLibrairies().GestionThemesVCL.ModeSombre;
  for (const TCas& c : cas) {
    sombre = false;
    EXPECT_FALSE(EstModeSombre());
    EXPECT_EQ(c.Getter(), c.Clair) << c.Nom << " light";
    sombre = true;
    EXPECT_TRUE(EstModeSombre());
    EXPECT_EQ(c.Getter(), c.Sombre) << c.Nom << " dark";
  }
  sombre = false;
  // Ties the palette to the table above: in light mode this getter gives 0x776E6B, so entry 7 must
  // hold the same value.
  EXPECT_EQ(GetCouleurTexte(false), PaletteNeutre[7]);
}

TEST(JeuxCouleurs, PredefinedSetsAndTheirNames) {
  const std::vector<TJeuxCouleurs> jeux = JeuxCouleursPredefinis();
  // An assertion rather than an expectation, because the lines below index the vector and must not
  // run on a shorter one.
  ASSERT_EQ(jeux.size(), kNombreJeuxCouleurs);
  // Positions matter as much as names here: inserting a set in the middle shifts the later ones
  // and breaks these checks.
  EXPECT_EQ(jeux[0].Nom, u"GRIS");
  EXPECT_EQ(jeux[1].Nom, u"NEUTRE");
  EXPECT_EQ(jeux[6].Nom, u"Mûre");
  EXPECT_EQ(jeux[10].Nom, u"Bleu océan");
  EXPECT_EQ(jeux[16].Nom, u"QOV");
  EXPECT_EQ(jeux[2].CouleurFoncee, 0x5F33B9);
  EXPECT_EQ(jeux[16].CouleurSombre, 0x0D5C7A);
  // GetCouleur picks a shade by its constant; for fcFoncee it must agree with the CouleurFoncee
  // field checked above, 0x5F33B9.
  EXPECT_EQ(jeux[2].GetCouleur(fcClaire), 0xDBD5ED);
  EXPECT_EQ(jeux[2].GetCouleur(fcMoyen), 0xCDC2F8);
  EXPECT_EQ(jeux[2].GetCouleur(fcFoncee), 0x5F33B9);

  const std::vector<TJeuxCouleurs> secondaires = JeuxCouleursSecondaires();
  ASSERT_EQ(secondaires.size(), kNombreJeuxCouleursSecondaires);
  EXPECT_EQ(secondaires.front().Nom, u"Thème VORNET Orlef");
  EXPECT_EQ(secondaires.front().CouleurMoyen, 0x645CFF);
  EXPECT_EQ(secondaires.back().Nom, u"Violet");
  EXPECT_EQ(secondaires.back().CouleurSombre, 0x5D1337);
}

TEST(JeuxCouleurs, ColourLabels) {
  // The search runs backwards, from colour to set: 0x5F33B9 is the dark shade of set 2. The label
  // is a dollar sign with eight hexadecimal digits, the set in brackets, then the shade.
  EXPECT_EQ(LibelleCouleur(0x5F33B9), u"$005F33B9 [JCFramboise] Fonce");
  EXPECT_EQ(LibelleCouleur(0xF6F6F6), u"$00F6F6F6 [JCNeutre] Legere");
  // Sets 9 and 10 share their light shade: the first set wins.
  EXPECT_EQ(LibelleCouleur(0xF2E5DA), u"$00F2E5DA [JCBleu] Claire");
  // The spelling differs from the JCNeutre label above, and the comparison is case-sensitive, so
  // both forms have to be kept.
  EXPECT_EQ(LibelleCouleur(0xE2E2E2), u"$00E2E2E2 [JCNEUTRE] Claire");
  // With no matching set the label stops after the colour's name or digits, but the separating
  // space remains.
  EXPECT_EQ(LibelleCouleur(clWhite), u"clWhite ");
  EXPECT_EQ(LibelleCouleur(0x123456), u"$00123456 ");
}

TEST(JeuxCouleurs, GridCellColourByState) {
  // Each value is 10 plus its index, so a wrong result names the entry that was picked.
  const std::array<TColor, 9> couleurs = {10, 11, 12, 13, 14, 15, 16, 17, 18};
  // States combine, and the rows fix which one wins. Pressed beats hot and fixed and gives entry
  // 8, hence 18; hot with fixed gives entry 0 even when focus is set; row selection beats focus,
  // with hot (11 against 12) or without (15 against 16).
  const struct {
    TGridDrawState Etat;
    TColor Attendue;
  } cas[] = {
      {gdPressed | gdHotTrack | gdFixed, 18},
      {gdHotTrack | gdFixed | gdFocused, 10},
      {gdHotTrack | gdRowSelected, 11},
      {gdHotTrack | gdFocused, 12},
      {gdHotTrack, 13},
      {gdFixed | gdRowSelected, 14},
      {gdRowSelected | gdFocused, 15},
      {gdFocused, 16},
      {gdSelected, 17},
  };
  for (const auto& [etat, attendue] : cas)
    EXPECT_EQ(CouleurSelonEtatGrille(etat, couleurs), attendue) << int(etat);
}

TEST(JeuxCouleurs, FontsAndZoom) {
  EXPECT_EQ(NiveauZoomSelonTaille(9, fontDefault), 1);
  // A size outside the zoom steps, such as 20, falls back to level 0.
  EXPECT_EQ(NiveauZoomSelonTaille(20, fontDefault), 0);
  EXPECT_EQ(NiveauZoomSelonTaille(10, fontSmall), 3);
  EXPECT_EQ(TaillePoliceSelonZoom(2, fontChasseFixe), 10);

  TFont police;
  // A size in points is worked out from the font's dpi, so fixing it at 96 keeps the expected
  // sizes independent of the screen.
  police.SetPixelsPerInch(96);
  {
    // The dark theme is confined to this block. Under it clWindowText is replaced by white,
    // whereas an explicit colour such as clRed goes through unchanged.
    const TThemeEssai theme(true);
    InitialiserPoliceGras(&police, clWindowText);
    EXPECT_EQ(police.GetName(), u"Arial");
    EXPECT_EQ(police.GetStyle(), fsBold);
    EXPECT_EQ(police.GetSize(), 8);
    EXPECT_EQ(police.GetColor(), clWhite);
    EXPECT_EQ(police.GetCharset(), DEFAULT_CHARSET);
    InitialiserPoliceGras(&police, clRed);
    EXPECT_EQ(police.GetColor(), clRed);
    // The system colour, which the dark theme's table makes light.
    InitialiserPoliceMessage(&police);
    EXPECT_EQ(police.GetColor(), clWindowText);
    EXPECT_EQ(police.GetSize(), 9);
  }
  // The zoom level is shared by the whole program: level 2 gives size 10 here, and it goes back to
  // 0 before the default font is checked at 8.
  SetNiveauZoomPolice(2);
  InitialiserPoliceZoom(&police);
  EXPECT_EQ(police.GetSize(), 10);
  EXPECT_EQ(police.GetColor(), clWindowText);
  SetNiveauZoomPolice(0);
  InitialiserPoliceDefaut(&police);
  EXPECT_EQ(police.GetSize(), 8);
  EXPECT_EQ(police.GetStyle(), 0);
  // A null font must be accepted; there is nothing to compare, the call just has to return.
  InitialiserPolice(nullptr, fsBold, 8, clRed);
}

}  // namespace
