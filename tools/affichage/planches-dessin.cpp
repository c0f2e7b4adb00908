/*
 * Draws sample sheets for the drawing library: colour sets, texts, marks, shapes and glyphs. Each
 * sheet has a function giving its size and one painting it, which fills that same size with a
 * background before drawing, so the caller should provide a canvas at least that large. Layout is
 * written in unscaled units and converted for the requested DPI. The painters move a running x or
 * y as they go, so an added sample shifts what follows and may call for a larger size. They change
 * the canvas's pen, brush and font and do not put them back at the end.
 */
#include "tools/affichage/planches-dessin.h"

#include <vector>

#include "CommunProduits/Affichage/Dessin/DessinPicto.h"
#include "CommunProduits/Affichage/Dessin/EchelleDPI.h"
#include "CommunProduits/Affichage/Dessin/FormesLissees.h"
#include "CommunProduits/Affichage/Dessin/JeuxCouleurs.h"
#include "CommunProduits/Affichage/Dessin/Marques.h"
#include "CommunProduits/Affichage/Dessin/Textes.h"
#include "CommunProduits/Objets/Options/OptionsLibrairies.h"

namespace {

// Cell width, row height and width of the name column, all before scaling. The sheet's size and
// the cell rectangles both derive from them, so they cannot drift apart.
constexpr int32_t kCellule = 40;
constexpr int32_t kLigne = 22;
constexpr int32_t kColonneNom = 110;

// The canvas font "Arial" at ADpi, in points.
void PoliceAuDPI(TCanvas& ACanvas, int32_t ADpi, int32_t APoints) {
  // The resolution goes in before the size, because a size in points becomes a height in pixels
  // through it: 8 points at 96 DPI are about 11 pixels.
  TFont& police = *ACanvas.GetFont();
  police.SetName(u"Arial");
  police.SetPixelsPerInch(ADpi);
  police.SetSize(APoints);
}

// Leaves the brush solid and in ACouleur; a caller that then draws text without a background has
// to clear the style itself.
void Fond(TCanvas& ACanvas, TSize ATaille, TColor ACouleur) {
  ACanvas.GetBrush()->SetStyle(bsSolid);
  ACanvas.GetBrush()->SetColor(ACouleur);
  ACanvas.FillRect({0, 0, ATaille.cx, ATaille.cy});
}

}  // namespace

TSize TaillePlancheJeuxCouleurs(int32_t ADpi) {
  // Before scaling the width is 110 + 4 * 40 + 4 = 274. The height counts rows by
  // kNombreJeuxCouleurs while the painter loops over the predefined sets, so the two counts must
  // agree for the last rows to fit.
  return {ValeurSelonDPI(kColonneNom + 4 * kCellule + 4, ADpi),
          ValeurSelonDPI(static_cast<int32_t>(kNombreJeuxCouleurs) * kLigne + 4, ADpi)};
}

// Rectangle of one shade of one colour set, with a gap of 2 to its right and below. Set 1, shade 2
// gives left 110 + 80 = 190, top 24, right 228 and bottom 44 before scaling. Each edge is scaled
// from its full sum, so rounding errors do not add up across the cells.
TRect CelluleNuance(size_t AJeu, int ANuance, int32_t ADpi) {
  return {ValeurSelonDPI(kColonneNom + ANuance * kCellule, ADpi),
          ValeurSelonDPI(2 + static_cast<int32_t>(AJeu) * kLigne, ADpi),
          ValeurSelonDPI(kColonneNom + (ANuance + 1) * kCellule - 2, ADpi),
          ValeurSelonDPI(2 + static_cast<int32_t>(AJeu + 1) * kLigne - 2, ADpi)};
}

void DessinerPlancheJeuxCouleurs(TCanvas& ACanvas, int32_t ADpi) {
  Fond(ACanvas, TaillePlancheJeuxCouleurs(ADpi), GetCouleurFond());
  InitialiserPoliceDefaut(ACanvas.GetFont());
  PoliceAuDPI(ACanvas, ADpi, 8);
  const std::vector<TJeuxCouleurs> jeux = JeuxCouleursPredefinis();
  for (size_t i = 0; i < jeux.size(); ++i) {
    const TColor nuances[4] = {jeux[i].CouleurClaire, jeux[i].CouleurMoyen, jeux[i].CouleurFoncee,
                               jeux[i].CouleurSombre};
    // Needed on each turn: the name drawn at the end of the previous row left the brush clear.
    ACanvas.GetBrush()->SetStyle(bsSolid);
    for (int n = 0; n < 4; ++n) {
      ACanvas.GetBrush()->SetColor(nuances[n]);
      ACanvas.FillRect(CelluleNuance(i, n, ADpi));
    }
    const TRect cellule = CelluleNuance(i, 0, ADpi);
    ACanvas.GetBrush()->SetStyle(bsClear);
    // The name takes the room from the left margin to just before the first shade, on the same top
    // and bottom as the cells.
    DessinerTexteDansRect(ACanvas,
                          {ValeurSelonDPI(4, ADpi), cellule.Top, cellule.Left - 4, cellule.Bottom},
                          jeux[i].Nom, txaLeft, 0, dtoSingleLine, clNone);
  }
}

TSize TaillePlancheTextes(int32_t ADpi) {
  return {ValeurSelonDPI(260, ADpi), ValeurSelonDPI(190, ADpi)};
}

void DessinerPlancheTextes(TCanvas& ACanvas, int32_t ADpi) {
  const auto v = [ADpi](int32_t AValeur) { return ValeurSelonDPI(AValeur, ADpi); };
  Fond(ACanvas, TaillePlancheTextes(ADpi), 0xC0C0C0);
  PoliceAuDPI(ACanvas, ADpi, 8);
  ACanvas.GetFont()->SetStyle(0);
  ACanvas.GetBrush()->SetStyle(bsClear);
  // Running top of the next sample, moved down by what each one took.
  int32_t y = v(4);
  // Draws one sample and starts the next v(4) below the bottom of the rectangle returned, so a
  // text wrapped over several lines pushes the rest down by its real height.
  const auto ligne = [&](StringView ATexte, TypeDrawTextOptions AOptions, int32_t ALargeur) {
    ACanvas.GetFont()->SetColor(clBlack);
    y = DessinerTexteXY(ACanvas, v(4), y, ALargeur, 0, ATexte, txaLeft, 0, AOptions, clNone)
            .Bottom +
        v(4);
  };
  ligne(u"Texte avec halo", dtoSingleLine | dtoHalo, 0);
  ligne(u"Une ellipse à la fin d'un texte trop long", dtoSingleLine, v(150));
  ligne(u"Ellipse_de_mot_trop_long et la suite", dtoSingleLine, v(150));
  // The same string here and on the next line, with dtoKeepPrefix as the only difference, so that
  // the treatment of '&' can be compared.
  ligne(u"Sans préfixe : a&&b &Fichier", dtoSingleLine, 0);
  ligne(u"Avec préfixe : a&&b &Fichier", dtoSingleLine | dtoKeepPrefix, 0);
  ligne(u"Un texte sur plusieurs lignes coupé aux mots", 0, v(120));

  // FrameRect paints with the brush, so it is made solid for the frame, then cleared again so that
  // the next text is drawn without a filled background.
  const auto cadre = [&](const TRect& ARect, TColor ACouleur) {
    ACanvas.GetBrush()->SetStyle(bsSolid);
    ACanvas.GetBrush()->SetColor(ACouleur);
    ACanvas.FrameRect(ARect);
    ACanvas.GetBrush()->SetStyle(bsClear);
  };
  // The frame keeps the requested width v(80) but takes its height from taille as it stands after
  // the call, as does the step to the next sample. A text running past the red frame shows that
  // the font was not reduced enough.
  TSize taille{v(80), v(24)};
  AjusterPoliceALargeur(ACanvas, taille, u"Réduit à 80 pixels");
  ACanvas.TextOut(v(4), y, u"Réduit à 80 pixels");
  cadre(Bounds(v(4), y, v(80), taille.cy), clRed);
  y += taille.cy + v(4);

  // Sets the font afresh, since the previous sample changed its size to fit the width.
  PoliceAuDPI(ACanvas, ADpi, 16);
  int32_t x = v(4);
  for (const char16_t* texte : {u"Ag", u"jQ", u"ÉÀ"}) {
    ACanvas.TextOut(x, y, texte);
    TSize encre;
    TPoint decalage;
    LimitesEncreTexte(ACanvas, texte, encre, decalage);
    // The measured offset is added to the point where the text was drawn: with an offset of (1, 3)
    // the frame starts one pixel right of x and three below y. The step to the next text uses its
    // advance width instead of the ink, so the blue frames need not be evenly spaced.
    cadre(Bounds(x + decalage.X, y + decalage.Y, encre.cx, encre.cy), clBlue);
    x += ACanvas.TextWidth(texte) + v(12);
  }
}

TSize TaillePlancheMarques(int32_t ADpi) {
  return {ValeurSelonDPI(280, ADpi), ValeurSelonDPI(200, ADpi)};
}

// Stacks the samples from y = 4: four rows of 26 bring it to 108, the stripes to 138, the boxes to
// 162 and the arrows to 182. Ticks of 10 then end at 192, inside the 200 of the sheet before
// scaling.
void DessinerPlancheMarques(TCanvas& ACanvas, int32_t ADpi) {
  const auto v = [ADpi](int32_t AValeur) { return ValeurSelonDPI(AValeur, ADpi); };
  Fond(ACanvas, TaillePlancheMarques(ADpi), clSilver);
  ACanvas.GetPen()->SetWidth(1);
  int32_t y = v(4);
  // A reference to the library's own option, not a copy: writing it switches the dark mode for the
  // whole program while the frames are drawn. The saved value is put back right after the loop.
  bool& sombre = OptionsLibrairies().GestionThemesVCL.ModeSombre;
  const bool sombreAvant = sombre;
  for (const bool theme : {false, true}) {
    sombre = theme;
    for (const bool avecCadre : {true, false}) {
      // The state's value gives its column, 44 apart for frames 40 wide; the loop relies on the
      // states being consecutive.
      for (int etat = FBITI_Normal; etat <= FBITI_DownMouseOn; ++etat)
        DessinerCadreEtat(ACanvas, Bounds(v(4) + etat * v(44), y, v(40), v(22)),
                          static_cast<EnumFBITypeImage>(etat), avecCadre, false, clNone, clNone,
                          clNone, clNone);
      y += v(26);
    }
  }
  sombre = sombreAvant;

  // Fills over stripes, away from the origin.
  ACanvas.GetBrush()->SetStyle(bsSolid);
  // x advances by scaled pixels, so x / v(10) is the stripe's number: even ones are dark, odd ones
  // white, as x = 30 at scale one gives 3 and white. v(10) is both step and divisor and must not
  // come to zero.
  for (int32_t x = 0; x < v(270); x += v(10)) {
    ACanvas.GetBrush()->SetColor(x / v(10) % 2 ? clWhite : 0x404040);
    ACanvas.FillRect(Bounds(v(4) + x, y, v(10), v(24)));
  }
  // The three fills are 20 high inside stripes of 24, which leaves 2 uncovered above and below to
  // compare with.
  RemplirTranslucideSelonEtat(ACanvas, Bounds(v(10), y + v(2), v(70), v(20)), 0);
  RemplirTranslucideSelonEtat(ACanvas, Bounds(v(96), y + v(2), v(70), v(20)), 1);
  RemplirTranslucide(ACanvas, 160, Bounds(v(182), y + v(2), v(70), v(20)), clBlack, 0xE47501);
  y += v(30);

  const TypeEtatControle etats[] = {
      TypeEtatControle::Creer(false, true),      TypeEtatControle::Creer(true, true),
      TypeEtatControle::Creer(true, true, true), TypeEtatControle::Creer(true, true, false, true),
      TypeEtatControle::Creer(true, false),      TypeEtatControle::Creer(false, false)};
  int32_t x = v(4);
  for (const TypeEtatControle& etat : etats) {
    DessinerCaseSimple(ACanvas, x, y, v(13), etat);
    DessinerRadioSimple(ACanvas, x + v(18), y, v(13), etat);
    x += v(40);
  }
  ACanvas.GetPen()->SetWidth(2);
  // The loop has left x just after the sixth pair, so this larger box, drawn with a pen of 2,
  // continues the same row.
  DessinerCaseSimple(ACanvas, x, y, v(16), TypeEtatControle::Creer(true, true));
  y += v(24);

  x = v(4);
  // Each call returns the rectangle it drew, and its right edge plus v(8) is where the next one
  // starts. The last direction, kDirectionCoin, has a triangle but no arrow. The constants from
  // first to last must follow one another.
  for (int32_t direction = kDirectionGauche; direction <= kDirectionCoin; ++direction) {
    x = DessinerTriangle(ACanvas, x, y, v(8), direction, 0x4B4B4B, 0x776E6B).Right + v(8);
    if (direction != kDirectionCoin)
      x = DessinerFleche(ACanvas, x, y, v(11), direction, clNone, 0xE47501).Right + v(8);
  }
  y += v(20);

  x = v(4);
  for (int genre = tkSquare; genre <= tkArrow; ++genre)
    x = DrawTick(ACanvas, x, y, v(10), static_cast<TypeTick>(genre), 0x0D5C7A, 0x279FD3).Right +
        v(10);
}

TSize TaillePlancheFormes(int32_t ADpi) {
  return {ValeurSelonDPI(420, ADpi), ValeurSelonDPI(330, ADpi)};
}

// AImage is used by two of the chips only; the others pass nullptr in its place. Before scaling, y
// goes from 4 to 160 after six rows of shapes, then 204, 232, 258 and 286; the last row is 30 high
// and ends at 316 out of 330.
void DessinerPlancheFormes(TCanvas& ACanvas, int32_t ADpi, TKzPngImage* AImage) {
  const auto v = [ADpi](int32_t AValeur) { return ValeurSelonDPI(AValeur, ADpi); };
  Fond(ACanvas, TaillePlancheFormes(ADpi), GetCouleurFond());
  PoliceAuDPI(ACanvas, ADpi, 8);
  ACanvas.GetPen()->SetWidth(1);
  ACanvas.GetPen()->SetStyle(psSolid);
  int32_t y = v(4);
  const TCtrlColors couleurs = TCtrlColors::CreateMulti(clWhite, 0xB5762B, 0x5A3A12, clNone);
  // Six rows: the three perimeters without smoothing, then the same three with it. The column is
  // the shape's value less one, and odd shapes hold two characters, even ones a single letter.
  for (const bool lisse : {false, true})
    for (const TypePerimetre perimetre : {pFin, pEpais, pSans}) {
      for (int forme = csRect; forme <= csOctogon; ++forme)
        DessinerFormeCaractere(ACanvas, static_cast<TypeCharShape>(forme),
                               Bounds(v(4) + (forme - 1) * v(32), y, v(22), v(22)), couleurs,
                               forme % 2 ? u"12" : u"A", perimetre, false, lisse);
      y += v(26);
    }

  // Created once and passed to the smoothed drawings beside the canvas, on which the pen, brush
  // and font are still set.
  const auto graphics = CreerGraphicsAntiAlias(ACanvas);
  const TypeEtatControle etats[] = {
      TypeEtatControle::Creer(false, true),      TypeEtatControle::Creer(true, true),
      TypeEtatControle::Creer(true, true, true), TypeEtatControle::Creer(true, true, false, true),
      TypeEtatControle::Creer(true, false),      TypeEtatControle::Creer(false, false)};
  for (const bool indetermine : {false, true}) {
    int32_t x = v(4);
    // Taken by value on purpose of the next line: setting Indetermine changes the copy, and the
    // array keeps its states for the second row.
    for (TypeEtatControle etat : etats) {
      etat.Indetermine = indetermine;
      DessinerCaseACocher(*graphics, ACanvas, Bounds(x, y, v(16), v(16)), etat);
      DessinerBoutonRadio(*graphics, ACanvas, Bounds(x + v(20), y, v(16), v(16)), etat);
      ACanvas.GetPen()->SetWidth(1);
      DessinerInterrupteur(*graphics, ACanvas, Bounds(x + v(40), y, v(24), v(14)), etat, 1);
      x += v(70);
    }
    y += v(22);
  }

  ACanvas.GetPen()->SetColor(0x776E6B);
  ACanvas.GetBrush()->SetColor(0xF0E0D0);
  ACanvas.GetFont()->SetColor(clBlack);
  DessinerChip(*graphics, ACanvas, Bounds(v(4), y, v(90), v(22)), u"Sans image", nullptr, 0);
  DessinerChip(*graphics, ACanvas, Bounds(v(100), y, v(90), v(22)), u"Image", AImage, 0);
  DessinerChip(*graphics, ACanvas, Bounds(v(196), y, v(90), v(22)), u"Image", AImage, 1);
  // The last chip is drawn with no outline; the solid style is put back at once, because the
  // samples below need the pen.
  ACanvas.GetPen()->SetStyle(psClear);
  DessinerChip(*graphics, ACanvas, Bounds(v(292), y, v(44), v(22)), u"Nu", nullptr, 0);
  ACanvas.GetPen()->SetStyle(psSolid);
  y += v(28);

  DessinerEtiquetteFleche(*graphics, ACanvas, {v(4), y + v(10)}, 0, u"À gauche", 0, 0xC0F0FF,
                          0x2060A0);
  // Same call as the one before with the other side and a width of v(80) in place of 0, given a
  // text meant to be cut.
  DessinerEtiquetteFleche(*graphics, ACanvas, {v(200), y + v(10)}, v(80), u"À droite, coupée", 1,
                          0xD0FFD0, 0x208020);
  y += v(26);

  ACanvas.GetBrush()->SetStyle(bsSolid);
  DessinerTroisPoints(ACanvas, Bounds(v(4), y, v(30), v(16)), v(4), clNone);
  DessinerTroisPoints(ACanvas, Bounds(v(40), y, v(30), v(16)), v(3), clRed);
  DessinerCerclePlus(*graphics, ACanvas, 0x208020, Bounds(v(80), y, v(16), v(16)));
  ACanvas.GetBrush()->SetColor(0xE47501);
  ACanvas.GetPen()->SetColor(clNavy);
  DessinerPilule(ACanvas, Bounds(v(104), y, v(50), v(16)), 0);
  // One rectangle for each corner number from 0 to 3, 30 apart from 160, so the last ends at 250 +
  // 26 = 276.
  for (int cote = 0; cote < 4; ++cote)
    DessinerCoinsArrondis(ACanvas, Bounds(v(160) + cote * v(30), y, v(26), v(22)), cote, 8, 160);
  y += v(28);
  ACanvas.GetPen()->SetWidth(3);
  DessinerRectangleArrondi(ACanvas, Bounds(v(4), y, v(60), v(30)), 0, 10);
  ACanvas.GetPen()->SetWidth(1);
  ACanvas.GetBrush()->SetColor(0x40C040);
  // The fill and the outline after it share the rectangle and the angles, so that the line should
  // follow the edge of the filled sector exactly.
  GPRemplirSecteur(*graphics, ACanvas, Bounds(v(70), y, v(30), v(30)), -90, 120, 0, kSansHachure);
  GPSecteur(*graphics, ACanvas, Bounds(v(70), y, v(30), v(30)), -90, 120);
  GPArc(*graphics, ACanvas, Bounds(v(110), y, v(30), v(30)), 0, 270);
  GPRectangle(*graphics, ACanvas, Bounds(v(150), y, v(30), v(30)), 0, 5);
  GPLigne(*graphics, ACanvas, {v(190), y}, {v(230), y + v(30)});
  ACanvas.GetBrush()->SetColor(clRed);
  GPRemplirEllipse(*graphics, ACanvas, Bounds(v(240), y, v(40), v(30)), 128, kSansHachure);
}

TSize TaillePlancheGlyphes(int32_t ADpi) {
  // Twenty columns and seventeen rows of 26 with a margin of 4: 524 by 446 before scaling. The 20
  // must match the column count at which the painter's cells wrap.
  return {ValeurSelonDPI(4 + 20 * 26, ADpi), ValeurSelonDPI(4 + 17 * 26, ADpi)};
}

void DessinerPlancheGlyphes(TCanvas& ACanvas, int32_t ADpi) {
  const auto v = [ADpi](int32_t AValeur) { return ValeurSelonDPI(AValeur, ADpi); };
  Fond(ACanvas, TaillePlancheGlyphes(ADpi), GetCouleurFond());
  PoliceAuDPI(ACanvas, ADpi, 8);
  ACanvas.GetFont()->SetColor(GetCouleurTexte(true));
  int32_t ligne = 0, colonne = 0;
  // Returns the present cell, then moves on, wrapping after the twentieth. Cell 19 of row 0 starts
  // at 4 + 19 * 26 = 498 and leaves the position at column 0 of row 1.
  const auto suivante = [&]() {
    const TRect cadre = Bounds(v(4 + colonne * 26), v(4 + ligne * 26), v(20), v(20));
    if (++colonne == 20) {
      colonne = 0;
      ++ligne;
    }
    return cadre;
  };
  const auto dessiner = [&](const TypeInfoChar& AInfo) {
    DessinerPicto(ACanvas, suivante(), AInfo, taCenter, taVerticalCenter, clNone);
  };
  // Does nothing at column 0, so a group that has just filled its row is not followed by an empty
  // one. The first group shows it: 18 glyphs, one string and one star make 20 cells, and the wrap
  // has already happened.
  const auto aLaLigne = [&] {
    if (colonne) {
      colonne = 0;
      ++ligne;
    }
  };

  // Plain glyphs of both blocks, drawn pictograms and numbered ones, then a string of two.
  for (const TypeCodeChar code :
       {C_icon_observation_attention_parents, C_icon_vs, C_icon_eleve, C_icon_entreprise,
        C_icon_sens_interdit, C_icon_ne_pas_deranger, C_icon_cle, C_icon_alternance,
        C_icon_fiche_T, C_icon_comment_vide, C_icon_chaise_ergo, C_icon_ok, C_icon_lock,
        C_icon_bug, C_icon_user, C_icon_folder_close, C_icon_cog, C_icon_uniF2D4})
    dessiner(TypeInfoChar::CreateBasic(code, clNone, efsNormal, rNormal));
  dessiner(TypeInfoChar::CreateBaseString(String{C_icon_ok, C_icon_remove}, clNone, efsNormal));
  dessiner(TypeInfoChar::CreateBasic(C_icon_star, 0x00A5FF, efsNormal, rNormal));
  aLaLigne();

  // Each superposition kind on a folder, in each state; the third row of kinds in a colour.
  for (const TypePlimFontState etat : {efsNormal, efsDisabled, efsDown}) {
    // Walks the enumeration by value, so a kind added between the two ends appears by itself. Odd
    // kinds go to the bottom and even ones to the top; those above 40 are blue.
    for (int genre = fsCheckNone; genre <= fsFood; ++genre)
      dessiner(TypeInfoChar::CreateFull(C_icon_folder_close,
                                        static_cast<TypePlimFontSuperposition>(genre),
                                        genre % 2 ? taAlignBottom : taAlignTop,
                                        genre > 40 ? fcBlue : fcNone, etat));
    dessiner(TypeInfoChar::CreateFull(C_icon_folder_close, fsCheckNone, taAlignBottom,
                                      fcBaseColor, etat));
    aLaLigne();
  }

  // Superposed texts at each place against the glyph's edge.
  for (const TypePlimFontHorsCadre horsCadre : {hcNone, hcMoins1_3, hcMoins1_4, hcACote})
    for (const StringView texte : {u"1", u"12", u"A", u"Ab"}) {
      TypeInfoChar info = TypeInfoChar::CreateFullSupText(C_icon_calendar, texte, taAlignBottom,
                                                          fcRed, efsNormal);
      info.InfoSuperposition.SuperposHorsCadre = horsCadre;
      DessinerPicto(ACanvas, suivante(), info, taLeftJustify, taVerticalCenter, clNone);
    }
  aLaLigne();

  // Overlays of each ratio, glyph and text, with and without outline.
  for (const bool detoure : {false, true})
    for (const TypePlimFontRatio ratio : {rGrand, rNormal, rMoyen, rPetit})
      for (const bool texte : {false, true}) {
        // Built anew for each cell, so the overlay pushed below is the only one it carries.
        TypeInfoChar info = TypeInfoChar::CreateBasic(C_icon_user, clNone, efsNormal, rNormal);
        TypeFullFrameSuperpositionInfoChar surcouche =
            TypeFullFrameSuperpositionInfoChar::CreateFFBasic(C_icon_remove, ratio, fcRed);
        if (texte) surcouche.FFFPlimString = u"5";
        surcouche.Detoure = detoure;
        info.FullFrameSuperpositionInfo.push_back(surcouche);
        info.BkgColor = detoure ? 0xC0FFFF : clNone;
        dessiner(info);
      }
  aLaLigne();

  // Outlines, the white disc, fills and sizes.
  for (const TColor contour : {clYellow, clBlack}) {
    TypeInfoChar info = TypeInfoChar::CreateBasic(C_icon_bell, 0x2060A0, efsNormal, rNormal);
    info.DetourageForce = true;
    info.DetourageColor = contour;
    info.BkgColor = 0x808080;
    dessiner(info);
  }
  for (const TypeCodeChar code : {C_icon_ok, C_icon_remove, C_icon_eleve}) {
    TypeInfoChar info = TypeInfoChar::CreateFull(code, fsLock, taAlignBottom, fcNone, efsNormal);
    info.AvecRondBlancDessous = true;
    info.FontColor = 0x008000;
    info.BkgColor = 0x703010;
    dessiner(info);
  }
  dessiner(TypeInfoChar::CreateBaseString(u"Ab", clNone, efsNormal));
  aLaLigne();
  // The sizes up to 48 do not fit the cells of 26, so this row advances its own x and comes last,
  // with nothing below to overlap. Before scaling, the glyphs start at 4, 22, 44, 74 and 112.
  int32_t x = v(4);
  for (const int32_t taille : {12, 16, 24, 32, 48}) {
    DessinerPicto(ACanvas, Bounds(x, v(4 + ligne * 26), v(taille), v(taille)),
                  TypeInfoChar::CreateFull(C_icon_envelope, fsCheckAll, taAlignBottom, fcNone,
                                           efsNormal),
                  taCenter, taVerticalCenter, clNone);
    x += v(taille + 6);
  }
}
