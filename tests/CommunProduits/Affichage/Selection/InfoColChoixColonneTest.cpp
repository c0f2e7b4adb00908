/*
 * Checks how the column chooser's two lists draw their rows, by recording the paint procedures a
 * column calls and by reading back the pixels it left. A test opens a chooser on column
 * descriptors with Ouvrir, then Peindre puts a recorder into the list's grid, draws one cell and
 * returns the outermost calls with their arguments. FBitmap keeps the drawing of the latest
 * Peindre only, so a pixel check has to come before the next call. The last test shows the whole
 * form and saves a capture of it instead.
 */
#include "CommunProduits/Affichage/Selection/InfoColChoixColonne.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CommunProduits/Affichage/Dessin/ImagesRessources.h"
#include "CommunProduits/Affichage/Listes/ProceduresPeinture.h"
#include "CommunProduits/Affichage/Plateforme/Application.h"
#include "CommunProduits/Affichage/Plateforme/Images.h"
#include "tests/CommunProduits/Affichage/Selection/ChoixColonneEssai.h"
#include "tests/Support/Affichage/EnvironnementAffichage.h"

namespace {

// The paint procedures a column called itself (not those they call in turn), with what they were
// given.
class TProceduresEnregistrees final : public TProceduresPeinture {
 public:
  // Noter's callers fill this by position, so a field inserted in the middle would shift the
  // values passed by the three overrides below.
  struct TAppel {
    std::string Procedure;
    std::string Texte;
    TFontStyles Style = 0;
    TColor Police = clNone;
    const TKzPngImage* Image = nullptr;
    TAlignment Alignement = taLeftJustify;
    TRect Rect;
  };
  std::vector<TAppel> Appels;

  TRect DrawStdCell(TVeskListe& AGrille, const TRect& ARect, StringView ATexte,
                    TListQovDrawState AState, TAlignment AAlignement, TFontStyles AStyle,
                    TColor APolice, TBrushStyle ABrosse, TVerticalAlignment AVertical,
                    int32_t AMarge) override {
    // Noted before the guard on the next line is built: with the guard first, the depth would
    // already be 1 and Noter would drop the call.
    Noter({"DrawStdCell", EnUtf8(ATexte), AStyle, APolice, nullptr, AAlignement, ARect});
    // Lives until the inherited procedure has returned, so whatever that procedure calls on this
    // same object finds a depth of at least 1 and is not recorded.
    const TProfondeur appel(*this);
    return TProceduresPeinture::DrawStdCell(AGrille, ARect, ATexte, AState, AAlignement, AStyle,
                                            APolice, ABrosse, AVertical, AMarge);
  }
  TRect DrawTotalCell(TVeskListe& AGrille, const TRect& ARect, StringView ATexte,
                      TListQovDrawState AState, TAlignment AAlignement, TypeTotalStyle ATotal,
                      TFontStyles AStyle, TColor APolice, TVerticalAlignment AVertical) override {
    Noter({"DrawTotalCell", EnUtf8(ATexte), AStyle, APolice, nullptr, AAlignement, ARect});
    const TProfondeur appel(*this);
    return TProceduresPeinture::DrawTotalCell(AGrille, ARect, ATexte, AState, AAlignement, ATotal,
                                              AStyle, APolice, AVertical);
  }
  TRect DrawPicCell(TVeskListe& AGrille, const TRect& ARect, TKzPngImage* AImage,
                    TListQovDrawState AState, TAlignment AElement, TVerticalAlignment AVertical,
                    StringView ATexte, TAlignment ATexteAlign, TFontStyles AStyle, TColor APolice,
                    TBrushStyle ABrosse) override {
    // Alignement takes the picture's alignment, AElement, and not ATexteAlign; the check on the
    // level's picture relies on this.
    Noter({"DrawPicCell", EnUtf8(ATexte), AStyle, APolice, AImage, AElement, ARect});
    const TProfondeur appel(*this);
    return TProceduresPeinture::DrawPicCell(AGrille, ARect, AImage, AState, AElement, AVertical,
                                            ATexte, ATexteAlign, AStyle, APolice, ABrosse);
  }

 private:
  // Raises the depth for the length of its scope. The destructor lowers it again even if the
  // drawing throws, so later calls are still recorded.
  struct TProfondeur {
    explicit TProfondeur(TProceduresEnregistrees& AProcedures) : F(AProcedures) { ++F.FProfondeur; }
    ~TProfondeur() { --F.FProfondeur; }
    TProceduresEnregistrees& F;
  };
  void Noter(TAppel AAppel) {
    // If DrawTotalCell calls DrawStdCell in turn, only DrawTotalCell is kept, because the second
    // call arrives at depth 1.
    if (FProfondeur == 0) Appels.push_back(std::move(AAppel));
  }
  int FProfondeur = 0;
};

class InfoColChoixColonneTest : public TChoixColonneEssai {
 protected:
  // The procedures one cell of a displayed column ran, drawn on a bitmap of the cell's size.
  std::vector<TProceduresEnregistrees::TAppel> Peindre(StringView AColonne, int32_t ALigne,
                                                       bool AAffichees = true) {
    TKzSkinListe& liste = AAffichees ? ListeAffichees() : ListeCachees();
    TVeskListe& grille = *liste.GetListe();
    auto enregistrees = std::make_unique<TProceduresEnregistrees>();
    // Taken before the move: the grid receives the recorder on the next line, and this pointer is
    // then the only way to reach its calls.
    TProceduresEnregistrees* procedures = enregistrees.get();
    grille.SetProceduresPeinture(std::move(enregistrees));
    FBitmap = std::make_unique<TBitmap>();
    FBitmap->SetSize(kCellule.Right, kCellule.Bottom);
    grille.SetCanvasDessin(FBitmap->GetCanvas());
    TRect rect = kCellule;
    liste.GetInfoColonneParNom(AColonne)->DessinerCellule(0, ALigne, rect, {});
    // Only the canvas is detached from the grid; the bitmap itself stays in FBitmap for the
    // GetPixel checks.
    grille.SetCanvasDessin(nullptr);
    // Copied while the recorder is still installed, since the next line takes it out of the grid
    // that received it and the pointer must not be used afterwards.
    std::vector<TProceduresEnregistrees::TAppel> appels = procedures->Appels;
    grille.SetProceduresPeinture(nullptr);
    return appels;
  }
  // The tests compare pictures by address, so a column has to draw the very object held by the
  // cache. An image that is not a TKzPngImage gives null.
  static const TKzPngImage* Cache(StringView ANom) {
    return dynamic_cast<const TKzPngImage*>(GetImageDepuisCache(ANom));
  }

  static constexpr TRect kCellule{0, 0, 240, 20};
  std::unique_ptr<TBitmap> FBitmap;
};

// Twelve columns, three of them the cumul levels, in two-column mode: what the grab shows.
std::vector<TypeDescriptifColonne> DouzeColonnes() {
  std::vector<TypeDescriptifColonne> colonnes = {
      ColonneEssai("Nom", "vc", "Nom de l'élève"),
      ColonneEssai("Classe", "vc", "Classe de rattachement"),
      ColonneEssai("Groupe", "vc", "Groupe > Demi-groupe > Groupe de travail"),
      ColonneEssai("Option", "vc", "Option choisie en seconde langue"),
      ColonneEssai("Regime", "vt", "Régime (toujours visible)"),
      ColonneEssai("Naissance", "vh", "Date de naissance (cachée)"),
      ColonneEssai("Remarque", "vth", "Remarque (cachée et toujours visible)"),
      ColonneEssai("Couleur", "v", "Couleur de l'étiquette"),
      ColonneEssai("Palette", "vp", "Palette personnalisée"),
      ColonneEssai("Picto", "v", "Pictogramme de la fiche"),
      ColonneEssai("Adresse", "", "Adresse postale"),
      ColonneEssai("Total", "r", "Total des heures"),
  };
  // Indexes here start at 0 while the rows given to Peindre start at 1: colonnes[7] is row 8 and
  // colonnes[9] is row 10. Adresse has no "v" and goes to the hidden list, so colonnes[11] is
  // painted as row 11, not 12.
  colonnes[7].Couleur = 0x3070E0;
  colonnes[9].InfoPlimFont = TypeInfoChar::CreateBasic(0xF0C0, clNone, efsNormal, rNormal);
  colonnes[11].LibelleCourt = u"Tot.";
  return colonnes;
}

TEST_F(InfoColChoixColonneTest, LibellesLongsSelonLesNiveauxEtLesDrapeaux) {
  // Four columns are cumulable and three levels are asked for, so the first three become levels
  // and Option, in row 4, is left cumulable without one.
  Ouvrir(DouzeColonnes(), {.NombreCumuls = 3, .NombreCumulsMax = 5, .DeuxColonnes = true});
  ASSERT_EQ(Cumulees(), (std::vector<std::string>{"Nom", "Classe", "Groupe"}));
  // Rows 1 to 3: bold, the active Sigma, the level's picture in the square at the right end.
  for (int32_t ligne = 1; ligne <= 3; ++ligne) {
    SCOPED_TRACE(ligne);
    // Column "2" holds the long label and column "1" the short one.
    const auto appels = Peindre(u"2", ligne);
    // An assertion rather than an expectation, because the lines below index both calls.
    ASSERT_EQ(appels.size(), 2u);
    EXPECT_EQ(appels[0].Procedure, "DrawPicCell");
    EXPECT_EQ(appels[0].Style, fsBold);
    EXPECT_EQ(appels[0].Image, Cache(u"Sigma"));
    EXPECT_EQ(appels[1].Procedure, "DrawPicCell");
    EXPECT_EQ(appels[1].Texte, "");
    EXPECT_EQ(appels[1].Alignement, taRightJustify);
    // With a cell of 240 by 20, the square runs from x = 220 to 240 over the full height.
    EXPECT_EQ(appels[1].Rect, (TRect{kCellule.Right - 20, 0, kCellule.Right, 20}));
    ASSERT_NE(appels[1].Image, nullptr);
    EXPECT_EQ(appels[1].Image->GetWidth(), Cache(u"Sigma")->GetWidth());
  }
  // Row 4, cumulable but after the levels: the inactive Sigma, no level.
  auto appels = Peindre(u"2", 4);
  ASSERT_EQ(appels.size(), 1u);
  EXPECT_EQ(appels[0].Style, 0);
  EXPECT_EQ(appels[0].Image, Cache(u"SigmaInactif"));
  // Not cumulable: lined up after the Sigma's width; red always visible, grey hidden, red wins
  // in the long label and grey in the short one.
  const int32_t decale = Cache(u"SigmaInactif")->GetWidth();
  // TColor keeps red in its low byte, so 0x0000FF is red. Row 7 carries both flags and is the one
  // whose two labels differ.
  const struct {
    int32_t Ligne;
    TColor Long, Court;
  } couleurs[] = {{5, 0x0000FF, 0x0000FF}, {6, 0x808080, 0x808080}, {7, 0x0000FF, 0x808080}};
  for (const auto& c : couleurs) {
    SCOPED_TRACE(c.Ligne);
    appels = Peindre(u"2", c.Ligne);
    ASSERT_EQ(appels.size(), 1u);
    EXPECT_EQ(appels[0].Procedure, "DrawStdCell");
    EXPECT_EQ(appels[0].Police, c.Long);
    EXPECT_EQ(appels[0].Rect.Left, decale);
    appels = Peindre(u"1", c.Ligne);
    ASSERT_EQ(appels.size(), 1u);
    EXPECT_EQ(appels[0].Police, c.Court);
  }
  // The colour box before the label, one row high, in its colour inside a black frame.
  const int32_t cote = ListeAffichees().GetListe()->GetDefaultRowHeight();
  appels = Peindre(u"2", 8);
  // Reads the bitmap left by the call just above: x = cote / 2 falls inside the box, x = 2 on its
  // frame, and y = 10 is half the cell's height.
  EXPECT_EQ(FBitmap->GetCanvas()->GetPixel(cote / 2, 10), TColor{0x3070E0});
  EXPECT_EQ(FBitmap->GetCanvas()->GetPixel(2, 10), clBlack);
  // The offsets add up: the box, the cell margin, then the Sigma's width, since this column is not
  // cumulable either.
  EXPECT_EQ(appels.at(0).Rect.Left, cote + ListeAffichees().GetListe()->GetMargeCellule() + decale);
  // The palette's picture stands first; the short label has nothing.
  appels = Peindre(u"2", 9);
  EXPECT_EQ(appels.at(0).Image, Cache(u"PaletteDesCouleurs"));
  EXPECT_TRUE(Peindre(u"1", 9).empty());
  // A glyph before both labels.
  appels = Peindre(u"1", 10);
  ASSERT_EQ(appels.size(), 1u);
  EXPECT_GT(appels[0].Rect.Left, 0);
  // Fixed at the right: a dark total cell, right-aligned and bold, in both columns.
  for (const StringView colonne : {u"1", u"2"}) {
    appels = Peindre(colonne, 11);
    ASSERT_EQ(appels.size(), 1u);
    EXPECT_EQ(appels[0].Procedure, "DrawTotalCell");
    EXPECT_EQ(appels[0].Alignement, taRightJustify);
    EXPECT_EQ(appels[0].Style, fsBold);
  }
  // The hidden list numbers its own rows from 1, and Adresse is its first.
  EXPECT_EQ(Peindre(u"2", 1, false).at(0).Texte, "Adresse postale");
}

TEST_F(InfoColChoixColonneTest, SansDefinitionDesCumulsNiSigmaNiDecalage) {
  Ouvrir({ColonneEssai("A", "vc"), ColonneEssai("B", "v")});
  auto appels = Peindre(u"2", 1);
  ASSERT_EQ(appels.size(), 1u);
  // Column A is cumulable, yet without a cumul definition its single call carries no picture.
  EXPECT_EQ(appels[0].Image, nullptr);
  appels = Peindre(u"2", 2);
  ASSERT_EQ(appels.size(), 1u);
  EXPECT_EQ(appels[0].Rect.Left, 0);
}

// Level 10 has the picture "CumulSans", level 11 none.
TEST_F(InfoColChoixColonneTest, NiveauxAuDelaDeNeuf) {
  std::vector<TypeDescriptifColonne> colonnes;
  // Twelve cumulable columns, A to L, for eleven levels.
  for (char c = 'A'; c <= 'L'; ++c) colonnes.push_back(ColonneEssai(std::string(1, c), "vc"));
  Ouvrir(colonnes, {.NombreCumuls = 11, .NombreCumulsMax = 11});
  ASSERT_EQ(FFiche->GetNombreCumuls(), 11);
  EXPECT_EQ(Peindre(u"2", 9).size(), 2u);
  EXPECT_EQ(Peindre(u"2", 10).size(), 2u);
  // A level normally gives two calls, the Sigma and then the level's picture; with no picture for
  // level 11 only the first remains.
  EXPECT_EQ(Peindre(u"2", 11).size(), 1u);
}

TEST_F(InfoColChoixColonneTest, CaptureAvecTroisNiveaux) {
  Ouvrir(DouzeColonnes(), {.NombreCumuls = 3, .NombreCumulsMax = 5, .DeuxColonnes = true});
  // Selects Option, the row just after the levels, so the capture also shows a selected row.
  SelectionnerAffichees({4});
  Fiche().Show();
  for (int i = 0; i < 3; ++i) Application()->ProcessMessages();
  Fiche().KzSkinFormPostResize(nullptr);
  for (int i = 0; i < 3; ++i) Application()->ProcessMessages();
  // Only the success of the saving is checked, not what the picture shows. Being an expectation, a
  // failure still lets the form be hidden below.
  EXPECT_TRUE(EnregistrerCapturePng(
      Fiche(), String((DossierCaptures() / "choix-colonnes-trois-niveaux.png").u16string())));
  Fiche().Hide();
}

}  // namespace
