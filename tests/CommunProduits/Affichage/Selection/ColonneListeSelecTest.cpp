/*
 * Tests how a selection list paints its cells, titles, check boxes and bottom rows, then saves
 * whole frames as PNG captures. The main fixture puts a frame on a shown form and gives its grid
 * recording paint procedures; Peindre then draws one cell directly, on a bitmap or into a CSV
 * capture, so that a test can read back the recorded calls or the exported text. The frame works
 * on a content that the test owns, and that content is detached before it is released. The capture
 * fixture at the end uses neither the recorder nor Peindre: it shows real frames and lets the
 * message loop run.
 */
#include "CommunProduits/Affichage/Selection/ColonneListeSelec.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "CommunProduits/Affichage/Controles/BoiteCombinee.h"
#include "CommunProduits/Affichage/Controles/Libelle.h"
#include "CommunProduits/Affichage/Controles/ZoneClicTransparente.h"
#include "CommunProduits/Affichage/Listes/CaptureOuverte.h"
#include "CommunProduits/Affichage/Listes/GrilleListe.h"
#include "CommunProduits/Affichage/Listes/HoteSkinListe.h"
#include "CommunProduits/Affichage/Plateforme/Application.h"
#include "CommunProduits/Affichage/Plateforme/Fiches.h"
#include "CommunProduits/Affichage/Widgets/PanneauSkin.h"
#include "CommunProduits/Affichage/Selection/KzListeSelec.h"
#include "tests/CommunProduits/Affichage/Dessin/ThemeEssai.h"
#include "tests/CommunProduits/Affichage/Selection/PeintureSelecEssai.h"
#include "tests/Support/Affichage/BoucleFichesEssai.h"
#include "tests/Support/Affichage/EnvironnementAffichage.h"
#include "tests/Support/Affichage/Listes/CacheRessourcesEssai.h"

namespace {

using E = TQovDrawState;

// Both colours are left at clNone, so the glyph brings none of its own. The hint set here belongs
// to the glyph; the click zone test sets the one in the glyph options instead.
TypeInfoChar GlypheEssai(StringView AHint = u"") {
  TypeInfoChar glyphe;
  glyphe.FCodeChar = 0xF040;
  glyphe.FontColor = clNone;
  glyphe.BkgColor = clNone;
  glyphe.HintPlimFont = String(AHint);
  return glyphe;
}

// What one cell's painting gave: the procedures' calls on screen, or the capture's text and font.
struct TPeinture {
  // Filled by a capture only: after a painting on screen these fields keep their defaults and the
  // result is in FProcedures.
  String Capture;
  TFontStyles StyleCapture = 0;
  TColor CouleurCapture = clNone;
};

// A check-mode frame of three columns and ten lines under two title rows, on a shown form, its
// grid painting through recording procedures.
class ColonneListeSelec : public TBoucleFichesEssai {
 protected:
  void SetUp() override {
    // As large as the form, because cells are painted on it at their own grid coordinates.
    FBitmap.SetSize(640, 480);
    FFiche = CreerComposant<TForm>(nullptr);
    FFiche->SetBounds(20, 100, 640, 480);
    FFiche->Show();
    FCadre = CreerComposant<TListeSelec>(FFiche, nullptr);
    FCadre->SetParent(FFiche);
    FCadre->SetAlign(alClient);
    FCadre->DefinirColonnes({0, 1, 2}, {100, 100, 100});
    FCadre->SetNombreLignesFixes(2);
    auto procedures = std::make_unique<TProceduresEnregistrees>();
    // The grid takes ownership on the next line, so the raw pointer is taken first; it serves only
    // as long as the grid keeps these procedures.
    FProcedures = procedures.get();
    Grille().SetProceduresPeinture(std::move(procedures));
    Lier({cSelecAvecCheck});
  }
  void TearDown() override {
    // The content is a member of the fixture and outlives this method, so the frame lets go of it
    // before being destroyed with its form.
    FCadre->DetacherContenu();
    Detruire(FFiche);
  }

  // A fresh content, the previous one detached first.
  void NouveauContenu(TypeOptionsListeSelec AOptions) {
    // The assignment below gives up the former content, so the frame must no longer refer to it by
    // then.
    FCadre->DetacherContenu();
    FContenu = PossederEssai<TContenuPeintureEssai>();
    Lier(AOptions);
  }
  void Lier(TypeOptionsListeSelec AOptions) {
    // Each binding starts again from ten unchecked lines: states given to the content before this
    // call are lost, so a test sets them afterwards.
    FContenu->FEtats.assign(10, cEtatDecoche);
    ASSERT_TRUE(FCadre->SetContenu(FContenu.get(), AOptions));
  }
  TVeskListe& Grille() { return *FCadre->GetGrille(); }
  int32_t ColonneGrille(int32_t AColonne) {
    // A negative column stands for the check column, which is the grid's column 0.
    return AColonne < 0 ? 0 : FCadre->GetColonneGrille(AColonne);
  }
  TInfoColonneListeSelec& Colonne(int32_t AColonne) {
    // The check column has no content index, so it is found by its fixed name. The cast below is
    // unchecked and relies on the frame's columns being of this type.
    const String nom = AColonne < 0 ? String(u"Check") : FCadre->GetNomColonne(AColonne);
    return *static_cast<TInfoColonneListeSelec*>(FCadre->ListeChoix->GetInfoColonneParNom(nom));
  }
  // Paints the cell of a content column (-1: the check column) on a line (negative: a title
  // row) on a bitmap, or into a capture.
  TPeinture Peindre(int32_t AColonne, int32_t ALigne, bool ACapture) {
    // Earlier calls are dropped, so what a test reads afterwards comes from this one painting.
    FProcedures->Appels.clear();
    TVeskListe& grille = Grille();
    const int32_t col = ColonneGrille(AColonne);
    // Title rows count upwards from -1: with two of them, -2 is the grid's row 0 and -1 its row 1.
    const int32_t row = FCadre->LigneVersRangee(ALigne);
    TRect rect = grille.CellRect(col, row, false);
    // Everything is captured by reference, so the drawing uses rect as it stands at the call,
    // after PreparerCelluleCapture has received it in the capture branch.
    const auto peindre = [&] {
      if (ALigne < 0)
        Colonne(AColonne).DessinerCelluleTitre(col, row, rect, {E::gdFixed});
      else
        Colonne(AColonne).DessinerCellule(col, row, rect, {});
    };
    TPeinture resultat;
    if (ACapture) {
      TCaptureOuverte capture(grille, meCSV);
      grille.PreparerCelluleCapture(rect);
      peindre();
      // Text and font are read here because the capture ends with this block.
      resultat.Capture = capture.Canvas().GetTexte();
      resultat.StyleCapture = capture.Canvas().GetFont()->GetStyle();
      resultat.CouleurCapture = capture.Canvas().GetFont()->GetColor();
    } else {
      // The bitmap's canvas is lent to the grid for this one drawing and withdrawn right after it.
      grille.SetCanvasDessin(FBitmap.GetCanvas());
      peindre();
      grille.SetCanvasDessin(nullptr);
    }
    return resultat;
  }

  TCacheRessourcesEnregistre FCache;
  TForm* FFiche = nullptr;
  TListeSelec* FCadre = nullptr;
  TProceduresEnregistrees* FProcedures = nullptr;
  // Owned by the fixture; the frame only receives a plain pointer to it.
  TPossedeEssai<TContenuPeintureEssai> FContenu = PossederEssai<TContenuPeintureEssai>();
  TBitmap FBitmap;
};

// Each look of a cell goes to its own paint procedure with the content's text and style, and the
// export gets the text the rules give it.
TEST_F(ColonneListeSelec, ChaqueAspectPrendSaProcedureEtLExportSonTexte) {
  using C = TContenuPeintureEssai;
  using O = TypeOptionsAffichageCellule;
  // Any picture would do for the cases below, but a null one would not make a picture cell, hence
  // the assertion.
  TKzPngImage* image = TProceduresPeinture::GetImageCoche(csCocheVerteAvecCadre, false);
  ASSERT_NE(image, nullptr);
  // Turns a change of options into a preparation step. The change applies to whatever cell asks,
  // with no look at column or line, which is enough as a case paints a single cell.
  const auto options = [](std::function<void(O&)> AModifier) {
    return [AModifier](C& AContenu) {
      AContenu.FOptions = [AModifier](int32_t, int32_t, O& AOptions) { AModifier(AOptions); };
    };
  };
  const struct {
    const char* nom;
    int32_t colonne, ligne;
    std::function<void(C&)> preparer;
    const char* procedure;
    const char* absente;   // nullptr: none
    const char* texte;     // the procedure's text; nullptr: not looked at
    TFontStyles style;
    TColor couleur;
    const char* capture;  // the exported text; nullptr: not looked at
  } cas[] = {
      {"texte en gras rouge", 0, 0, options([](O& AO) {
         AO.FontStyles = fsBold;
         AO.FontColor = clRed;
       }),
       "DrawStdCell", nullptr, "c0l0", fsBold, clRed, "c0l0"},
      {"total", 1, 1, options([](O& AO) { AO.FTypeCellule = caa_Total; }), "DrawTotalCell",
       nullptr, "c1l1", 0, clBlack, "c1l1"},
      {"un total avec image montre son texte", 1, 2,
       [&](C& AC) {
         // The cell has a picture and the total type at once; the type wins, so DrawPicCell must
         // stay uncalled.
         AC.FImages[{1, 2}] = image;
         options([](O& AO) { AO.FTypeCellule = caa_Total; })(AC);
       },
       "DrawTotalCell", "DrawPicCell", "c1l2", 0, clBlack, "c1l2"},
      {"image seule à l'écran, texte à l'export", 0, 3,
       [&](C& AC) {
         // The text is reserved for the export: the picture procedure receives an empty one while
         // the capture gets c0l3.
         AC.FImages[{0, 3}] = image;
         AC.FOptionsImage.TextePourExportCSVUniquement = true;
       },
       "DrawPicCell", "DrawStdCell", "", 0, clBlack, "c0l3"},
      {"glyphe centré sans texte", 1, 4,
       [](C& AC) {
         // A centred glyph takes the cell for itself on screen, yet the export still carries the
         // text.
         AC.FGlyphes[{1, 4}] = GlypheEssai();
         AC.FOptionsGlyphe.HAlign = taCenter;
       },
       "DrawPlimFontType", "DrawStdCell", nullptr, 0, clNone, "c1l4"},
      {"glyphe à gauche puis le texte", 2, 4,
       [](C& AC) {
         // Unlike the centred glyph, one on the left leaves room for the text, so DrawStdCell is
         // expected as well.
         AC.FGlyphes[{2, 4}] = GlypheEssai();
         AC.FOptionsGlyphe.HAlign = taLeftJustify;
       },
       "DrawStdCell", nullptr, "c2l4", 0, clBlack, "c2l4"},
      {"html marqué par le contenu", 0, 5, options([](O& AO) { AO.AfficherHtml(false); }),
       "DrawStdHTML", "DrawStdCell", "c0l5", 0, clNone, nullptr},
      {"marqueur html dans une cellule non marquée", 1, 5,
       [](C& AC) { AC.FTextes[{1, 5}] = u"<veskohtml!><b>x</b>"; }, "DrawStdCell", "DrawStdHTML",
       "<veskohtml!><b>x</b>", 0, clBlack, "<veskohtml!><b>x</b>"},
      {"couleur sans texte", 2, 5,
       options([](O& AO) {
         // The cell paints a colour and no text. Its expected export is an empty string, which is
         // compared, whereas a null pointer would skip the check.
         AO.FTypeCellule = caa_Couleur;
         AO.FCouleur = clLime;
       }),
       "FillStdCell", "DrawStdCell", nullptr, 0, clNone, ""},
      {"fusion: la colonne propriétaire", 0, 6,
       options([](O& AO) { AO.ColsContenuAFusionner = {0, 1}; }), "DrawStdCell", nullptr, "c0l6",
       0, clBlack, "c0l6"},
      {"fusion: l'autre colonne peint le propriétaire, l'export ne le reprend pas", 1, 6,
       options([](O& AO) { AO.ColsContenuAFusionner = {0, 1}; }), "DrawStdCell", nullptr, "c0l6",
       0, clBlack, ""},
      {"ligne entière", 2, 7, options([](O& AO) { AO.FusionLigneEntiere = true; }), "DrawStdCell",
       nullptr, "c0l7", 0, clBlack, ""},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    // A fresh content for each case keeps the options, pictures and texts of one from reaching the
    // next.
    NouveauContenu({cSelecAvecCheck});
    c.preparer(*FContenu);
    Peindre(c.colonne, c.ligne, false);
    const TAppelPeinture appel = FProcedures->Premier(c.procedure);
    // Fatal, because the fields compared below mean something only if the expected procedure was
    // really called.
    ASSERT_EQ(appel.Nom, c.procedure);
    if (c.absente) EXPECT_FALSE(FProcedures->Appelee(c.absente));
    if (c.texte) {
      EXPECT_EQ(EnUtf8(appel.Texte), c.texte);
      EXPECT_EQ(appel.Style, c.style);
      EXPECT_EQ(appel.Couleur, c.couleur);
    }
    if (c.capture) {
      // This second painting clears the recorded calls; appel is a copy and stays valid.
      const TPeinture capture = Peindre(c.colonne, c.ligne, true);
      EXPECT_EQ(EnUtf8(capture.Capture), c.capture);
      // The style is compared only where some text was exported and the case states a style.
      if (*c.capture && c.texte) EXPECT_EQ(capture.StyleCapture, c.style);
    }
  }
}

// The glyph of each state, small on plain lines, full size on cumul lines and where the content
// asks for it, inactive in a read-only or disabled frame.
TEST_F(ColonneListeSelec, LaCocheSelonLEtatLaLigneEtLeCadre) {
  // The pseudo states expect the same glyph as the real ones. Only a read-only or disabled frame
  // changes the glyph, and only cumul lines or an explicit request change its size.
  const struct {
    const char* nom;
    TypeEtatCoche etat;
    std::function<void(TContenuPeintureEssai&)> preparer;
    TypeOptionsListeSelec options;
    bool actif;
    TypeCocheSelec coche;
    bool petite;
  } cas[] = {
      {"cochée", cEtatCoche, nullptr, {cSelecAvecCheck}, true, csCocheVerteAvecCadre, true},
      {"décochée", cEtatDecoche, nullptr, {cSelecAvecCheck}, true, csCocheVideAvecCadre, true},
      {"mixte", cEtatMixte, nullptr, {cSelecAvecCheck}, true, csCocheGriseAvecCadre, true},
      {"pseudo-cochée", cEtatPseudoCoche, nullptr, {cSelecAvecCheck}, true,
       csCocheVerteAvecCadre, true},
      {"pseudo-mixte", cEtatPseudoMixte, nullptr, {cSelecAvecCheck}, true, csCocheGriseAvecCadre,
       true},
      {"grande coche demandée", cEtatCoche,
       [](TContenuPeintureEssai& AC) { AC.FGrandesCoches = {3}; }, {cSelecAvecCheck}, true,
       csCocheVerteAvecCadre, false},
      {"ligne de cumul", cEtatCoche, [](TContenuPeintureEssai& AC) { AC.FLignesCumul = {3}; },
       {cSelecAvecCheck}, true, csCocheVerteAvecCadre, false},
      {"aspect de cumul", cEtatCoche,
       [](TContenuPeintureEssai& AC) {
         // Here the cumul comes from the cell's options and not from the content's list of cumul
         // lines; both must give the full-size box.
         AC.FOptions = [](int32_t, int32_t, TypeOptionsAffichageCellule& AO) {
           AO.InitCumul(1, false);
         };
       },
       {cSelecAvecCheck}, true, csCocheVerteAvecCadre, false},
      {"lecture seule", cEtatCoche, nullptr, {cSelecAvecCheck, cSelecLectureSeule}, true,
       csCocheVerteInactiveAvecCadre, true},
      {"cadre désactivé", cEtatMixte, nullptr, {cSelecAvecCheck}, false,
       csCocheGriseInactiveAvecCadre, true},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    NouveauContenu(c.options);
    FContenu->FEtats[3] = c.etat;
    if (c.preparer) c.preparer(*FContenu);
    FCadre->SetEnabled(c.actif);
    Peindre(-1, 3, false);
    // Enabled again at once, so a disabled case does not carry over to the next one.
    FCadre->SetEnabled(true);
    const TAppelPeinture appel = FProcedures->Premier("DrawStdCoche");
    ASSERT_EQ(appel.Nom, "DrawStdCoche");
    EXPECT_EQ(appel.Coche, c.coche);
    EXPECT_EQ(appel.Petite, c.petite);
  }
}

// With two title rows the title box is in the lower one only, drawn over both.
TEST_F(ColonneListeSelec, LaCaseDuTitreCouvreLesDeuxLignesDeTitre) {
  // -2 is the upper title row, where no box may be drawn.
  Peindre(-1, -2, false);
  EXPECT_FALSE(FProcedures->Appelee("DrawStdCocheTitle"));
  Peindre(-1, -1, false);
  const TAppelPeinture appel = FProcedures->Premier("DrawStdCocheTitle");
  ASSERT_EQ(appel.Nom, "DrawStdCocheTitle");
  // The ten lines are all unchecked, hence the empty box.
  EXPECT_EQ(appel.Coche, csCocheVideAvecCadre);
  // The painted cell is in the lower row, yet the box's rectangle starts at the top of the grid:
  // it spans both rows.
  EXPECT_EQ(appel.Rect.Top, 0);
  // The same content bound again, this time with the option that removes the title's box.
  Lier({cSelecAvecCheck, cSelecSansCocheGenerale});
  Peindre(-1, -1, false);
  EXPECT_FALSE(FProcedures->Appelee("DrawStdCocheTitle"));
}

// A merged title is painted over its group and exported once, from its top row.
TEST_F(ColonneListeSelec, UnTitreFusionneSExporteDepuisSaLigneDuHaut) {
  FContenu->FOptionsTitre = [](TypeLigneTitre, int32_t ACol, TypeOptionsAffichageTitre& AO) {
    // Column 2 keeps the options it was given and so stays outside the merge.
    if (ACol == 2) return true;
    AO.FCelluleFusionnee = true;
    // Columns 0 and 1 over rows -2 to -1 make one block of four cells.
    AO.FColsContenuFusion = {0, 1};
    AO.FTopRowFusion = -2;
    AO.FBottomRowFusion = -1;
    return true;
  };
  // All four cells carry the text, so an empty export further down comes from the merge and not
  // from a missing title.
  FContenu->FTitres[{0, -2}] = FContenu->FTitres[{1, -2}] = u"Identité";
  FContenu->FTitres[{0, -1}] = FContenu->FTitres[{1, -1}] = u"Identité";
  // The block's top left cell exports the title; its bottom right cell exports nothing, and column
  // 2, outside the block, gives its own text.
  EXPECT_EQ(Peindre(0, -2, true).Capture, u"Identité");
  EXPECT_EQ(Peindre(1, -1, true).Capture, u"");
  EXPECT_EQ(Peindre(2, -1, true).Capture, u"Titre 2/-1");
  // Emptied so that the single rectangle counted below comes from the next painting alone.
  FContenu->FRectsTitrePerso.clear();
  Peindre(1, -1, false);
  ASSERT_EQ(FContenu->FRectsTitrePerso.size(), 1u);
  TVeskListe& grille = Grille();
  const TRect haut = grille.CellRect(ColonneGrille(0), 0, false);
  const TRect bas = grille.CellRect(ColonneGrille(1), 1, false);
  // Painting the bottom right cell must still cover the whole block, from the top left of its
  // first cell to the bottom right of its last.
  EXPECT_EQ(FContenu->FRectsTitrePerso[0], (TRect{haut.Left, haut.Top, bas.Right, bas.Bottom}));
}

// The swatch fills the cell's inside, framed in black 2 pixels in, whatever the text.
TEST_F(ColonneListeSelec, LaCouleurEstUnCarreEncadreDeNoirEnRetraitDeDeuxPixels) {
  FContenu->FOptions = [](int32_t, int32_t, TypeOptionsAffichageCellule& AO) {
    AO.FTypeCellule = caa_Couleur;
    AO.FCouleur = clLime;
  };
  Peindre(1, 0, false);
  const TRect cellule = Grille().CellRect(ColonneGrille(1), FCadre->LigneVersRangee(0), false);
  TCanvas& canvas = *FBitmap.GetCanvas();
  // Halfway down, the scan crosses only the vertical sides of the black frame.
  const int32_t y = (cellule.Top + cellule.Bottom) / 2;
  EXPECT_NE(canvas.GetPixel(cellule.Left + 1, y), clBlack);
  EXPECT_EQ(canvas.GetPixel(cellule.Left + 2, y), clBlack);
  EXPECT_EQ(canvas.GetPixel(cellule.Left + 3, y), clLime);
  // Right lies just outside the cell, so Right - 1 and Right - 2 are the margin and Right - 3 is
  // the frame.
  EXPECT_EQ(canvas.GetPixel(cellule.Right - 3, y), clBlack);
}

// A glyph with a hint gets one click zone however often it is painted; one without, none.
TEST_F(ColonneListeSelec, UneZoneDeClicParGlypheAvecIndication) {
  const auto zones = [this] {
    int32_t nombre = 0;
    // Only click zones and classes derived from them count; the grid may hold other controls.
    for (const auto& controle : Grille().GetControlesDessin(0))
      nombre += controle->ClasseType().HeriteDe(TTransparentZoneClick::Classe());
    return nombre;
  };
  FContenu->FGlyphes[{0, 0}] = GlypheEssai();
  FContenu->FOptionsGlyphe.HAlign = taCenter;
  Peindre(0, 0, false);
  EXPECT_EQ(zones(), 0);
  FContenu->FOptionsGlyphe.Hint = u"Modifier";
  // Painted twice on purpose: the second painting must find the first one's zone and not add
  // another.
  Peindre(0, 0, false);
  Peindre(0, 0, false);
  EXPECT_EQ(zones(), 1);
  // A new content starts without the previous one's zones.
  TPossedeEssai<TContenuPeintureEssai> autre = PossederEssai<TContenuPeintureEssai>();
  autre->FEtats.assign(2, cEtatDecoche);
  ASSERT_TRUE(FCadre->SetContenu(autre.get(), {cSelecAvecCheck}));
  EXPECT_EQ(zones(), 0);
  // autre is local and released at the end of this test, before TearDown, so it has to be detached
  // here.
  FCadre->DetacherContenu();
}

// The bottom rows: as many as asked under a shown total column, right-aligned totals; their
// title part, for an export, from the column left of the first total column.
TEST_F(ColonneListeSelec, LesLignesDuBasSontDesTotauxAlignesADroite) {
  // Columns 1 and 2 carry totals, on two bottom rows.
  FCadre->DefinirColonnesTotaux({1, 2}, 2);
  EXPECT_EQ(FCadre->ListeChoix->GetFixedBottomRows().size(), 2u);
  EXPECT_EQ(FCadre->GetColonneTotaux(), 2);
  // Peindre does not handle bottom rows, so clearing the calls and lending the canvas are done by
  // hand here.
  FProcedures->Appels.clear();
  const TRect rect{0, 0, 100, 22};
  FCadre->GetGrille()->SetCanvasDessin(FBitmap.GetCanvas());
  Colonne(2).DessinerFixedBottomRow(ColonneGrille(2), 1, rect, {});
  FCadre->GetGrille()->SetCanvasDessin(nullptr);
  const TAppelPeinture total = FProcedures->Premier("DrawTotalCell");
  // Texts read as column/row: column 2, bottom row 1.
  EXPECT_EQ(total.Texte, u"Total 2/1");
  EXPECT_EQ(total.Alignement, taRightJustify);
  EXPECT_EQ(total.Style, fsBold);
  TListQovDrawState etat;
  TypeInfosCell titre;
  titre.FCellPos = {1, 0};
  ASSERT_TRUE(Colonne(1).GetFixedBottomTitleInfosCell(0, etat, titre));
  // Asked through column 1, the first with totals, for bottom row 0, the title comes from the
  // column on its left, hence 0/0.
  EXPECT_EQ(titre.FTexte, u"Total 0/0");
  EXPECT_EQ(titre.FTxtHAlign, taRightJustify);
  // With no total column the bottom rows disappear, even though two are still asked for.
  FCadre->DefinirColonnesTotaux({}, 2);
  EXPECT_EQ(FCadre->ListeChoix->GetFixedBottomRows().size(), 0u);
}

// The frame as the console shows it, on both screens in both themes: two title rows, lines in
// the five states, a cumul line, a colour swatch, a lone glyph, an HTML cell, a cell button, two
// total rows, the grouping strip and the counters; beside it a read-only frame.
class CadreListeSelecCapture : public TBoucleFichesEssai {
 protected:
  TCacheRessourcesEnregistre FCache;
};

// Fills a content with one example of each look. The loop gives every line plain values first; the
// lines after it then overwrite chosen cells, so they have to stay below it.
void PreparerContenuCapture(TContenuPeintureEssai& AContenu) {
  static constexpr TypeEtatCoche kEtats[] = {cEtatDecoche, cEtatCoche, cEtatMixte,
                                             cEtatPseudoCoche, cEtatPseudoMixte};
  for (int32_t ligne = 0; ligne < 40; ++ligne) {
    // The five states repeat every five lines, which makes eight lines of each over the forty.
    AContenu.FEtats.push_back(kEtats[ligne % 5]);
    AContenu.FTextes[{0, ligne}] = DepuisUtf8("Élève " + std::to_string(ligne));
    AContenu.FTextes[{1, ligne}] = DepuisUtf8(ligne % 2 ? "Externe" : "Demi-pensionnaire");
    AContenu.FTextes[{2, ligne}] = DepuisLatin1(std::to_string(ligne * 37 % 101));
  }
  AContenu.FLignesCumul = {2};
  AContenu.FTextes[{0, 2}] = u"Groupe A";
  AContenu.FGrandesCoches = {4};
  AContenu.FGlyphes[{1, 6}] = GlypheEssai(u"Modifier");
  AContenu.FOptionsGlyphe.HAlign = taCenter;
  AContenu.FTextes[{1, 7}] = u"<b>Gras</b> et <i>italique</i>";
  AContenu.FOptions = [](int32_t ACol, int32_t ALigne, TypeOptionsAffichageCellule& AO) {
    if (ALigne == 2) AO.InitCumul(1, false);
    // The figures go to the right, except on the cumul line, which keeps the alignment from
    // InitCumul.
    if (ACol == 2 && ALigne != 2) AO.HAlign = taRightJustify;
    if (ACol == 1 && ALigne == 5) {
      AO.FTypeCellule = caa_Couleur;
      AO.FCouleur = TColor{0x30A050};
    }
    if (ACol == 1 && ALigne == 7) AO.AfficherHtml(true);
    if (ACol == 2 && ALigne == 8) {
      TypeBoutonCellule bouton;
      bouton.Nom = u"Details";
      bouton.GenreBouton = GB_Autre;
      bouton.Btn3Pts = true;
      bouton.Pos = ptpLeftPicCenterTxt;
      AO.FBoutonsCellule = {bouton};
    }
  };
  AContenu.FOptionsTitre = [](TypeLigneTitre ALigne, int32_t ACol, TypeOptionsAffichageTitre& AO) {
    // Column 2 has a title in the lower row only.
    if (ACol == 2) return ALigne == -1;
    if (ALigne == -2) {
      AO.FCelluleFusionnee = true;
      AO.FColsContenuFusion = {0, 1};
      // The merge stays within the upper row: one title spans columns 0 and 1, above their own
      // titles in the lower row.
      AO.FTopRowFusion = AO.FBottomRowFusion = -2;
    }
    return true;
  };
  AContenu.FTitres = {{{0, -2}, u"Identité"}, {{1, -2}, u"Identité"}, {{0, -1}, u"Nom"},
                      {{1, -1}, u"Régime"},   {{2, -1}, u"Points"}};
  // Keys are column then bottom row: column 1 holds the captions and column 2 their figures.
  AContenu.FTotaux = {{{0, 0}, u""},      {{0, 1}, u""},     {{1, 0}, u"Total"},
                      {{1, 1}, u"Moyenne"}, {{2, 0}, u"1 234"}, {{2, 1}, u"30,9"}};
}

TEST_F(CadreListeSelecCapture, CadreCaptureA96Et144DpiDansLesDeuxThemes) {
  // Two resolutions and two themes give four captures, each from a form built anew.
  for (const int32_t dpi : {96, 144})
    for (const bool sombre : {false, true}) {
      const TThemeEssai theme(sombre);
      // Built and shown at 96 dpi, then moved to its screen, which scales it.
      TForm* fiche = CreerComposant<TForm>(nullptr);
      fiche->SetBounds(20, 100, 560, 460);
      auto* cadre = CreerComposant<TListeSelec>(fiche, nullptr);
      cadre->SetParent(fiche);
      cadre->SetAlign(alClient);
      cadre->DefinirColonnes({0, 1, 2}, {160, 130, 60});
      cadre->SetNombreLignesFixes(2);
      cadre->DefinirColonnesTotaux({2}, 2);
      TPossedeEssai<TContenuPeintureEssai> contenu = PossederEssai<TContenuPeintureEssai>();
      PreparerContenuCapture(*contenu);
      ASSERT_TRUE(cadre->SetContenu(contenu.get(), {cSelecAvecCheck}));
      cadre->DefinirRegroupements({u"Classe", u"Salle", u"Professeur"}, 0, nullptr);
      auto* lecture = CreerComposant<TListeSelec>(fiche, nullptr);
      lecture->SetParent(fiche);
      lecture->SetAlign(alRight);
      lecture->SetWidth(130);
      lecture->DefinirColonnes({0}, {90});
      TPossedeEssai<TContenuPeintureEssai> seul = PossederEssai<TContenuPeintureEssai>();
      seul->FEtats = {cEtatCoche, cEtatDecoche, cEtatMixte, cEtatCoche};
      ASSERT_TRUE(lecture->SetContenu(seul.get(), {cSelecAvecCheck, cSelecLectureSeule}));
      fiche->Show();
      // The 144 dpi screen is reached by moving the form; the assertion below confirms that it
      // changed resolution.
      if (dpi == 144) fiche->SetLeft(2000);
      ASSERT_EQ(fiche->GetCurrentPPI(), dpi);
      cadre->ListeChoix->AfficherInfos();
      // Lets the pending messages be handled before anything is measured or captured.
      for (int i = 0; i < 3; ++i) Application()->ProcessMessages();
      // Of the 40 lines, 8 are unchecked; 32 matches the lines in the four other states, cumul
      // line included.
      EXPECT_EQ(cadre->ListeChoix->GetLibelleSelection()->GetLabel().GetCaption(), u"32");
      // The strip follows the screen: the combo right of its label, whole in the strip.
      EXPECT_GT(cadre->ComboBoxTri->GetLeft(),
                cadre->LabelPar->GetLeft() + cadre->LabelPar->GetWidth());
      EXPECT_LE(cadre->ComboBoxTri->GetTop() + cadre->ComboBoxTri->GetHeight(),
                cadre->PanelTri->GetHeight());
      // For instance cadre-liste-selec-144-sombre.png; resolution and theme in the name keep the
      // four captures apart.
      const std::string nom = "cadre-liste-selec-" + std::to_string(dpi) +
                              (sombre ? "-sombre" : "-clair") + ".png";
      EXPECT_TRUE(EnregistrerCapturePng(*fiche, String((DossierCaptures() / nom).u16string())));
      // Both contents are local to this turn of the loop, so the frames let go of them before the
      // form is destroyed.
      cadre->DetacherContenu();
      lecture->DetacherContenu();
      Detruire(fiche);
    }
}

}  // namespace
