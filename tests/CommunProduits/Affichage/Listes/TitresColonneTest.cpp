// Title cells of columns drawn on a bitmap, against golden images, and the layout of their buttons;
// the columns of cumul rows drawn in cells.
#include <gtest/gtest.h>

#include <string>

#include "CommunProduits/Affichage/Dessin/CodesGlyphes.h"
#include "CommunProduits/Affichage/Dessin/EchelleDPI.h"
#include "CommunProduits/Affichage/Listes/ColonnesListe.h"
#include "CommunProduits/Affichage/Listes/GrilleListe.h"
#include "tests/CommunProduits/Affichage/Dessin/ImageEssai.h"
#include "tests/Support/Affichage/BoucleFichesEssai.h"
#include "tests/Support/Affichage/Listes/GrilleEssai.h"

namespace {

constexpr int32_t kLargeurTitre = 180;
constexpr int32_t kHauteurTitre = 28;

class TitresColonne : public TBoucleFichesEssai {
 protected:
  // A grid at ADpi drawing on FBitmap, one title cell per row.
  TVeskListe* Grille(int32_t ADpi, int32_t ALignes) {
    TVeskListe* grille = GrilleSurFiche(ADpi == 96 ? 100 : 2000, nullptr);
    EXPECT_EQ(PPIControle(grille), ADpi);
    FBitmap.SetSize(ValeurSelonDPI(kLargeurTitre, ADpi) + 8,
                    ALignes * ValeurSelonDPI(kHauteurTitre, ADpi) + 8);
    FBitmap.GetCanvas()->GetBrush()->SetColor(clWhite);
    FBitmap.GetCanvas()->FillRect({0, 0, FBitmap.GetWidth(), FBitmap.GetHeight()});
    grille->SetCanvasDessin(FBitmap.GetCanvas());
    return grille;
  }
  static TRect Cellule(int32_t ADpi, int32_t ALigne) {
    const int32_t hauteur = ValeurSelonDPI(kHauteurTitre, ADpi);
    return {4, 4 + ALigne * hauteur, 4 + ValeurSelonDPI(kLargeurTitre, ADpi),
            4 + (ALigne + 1) * hauteur - 2};
  }

  TBitmap FBitmap;
};

TEST_F(TitresColonne, TitleCellsMatchTheirGoldenImages) {
  for (const int32_t dpi : {96, 144}) {
    TVeskListe* grille = Grille(dpi, 6);
    const auto ajouter = [grille](const char16_t* ANom, const char16_t* ACourt,
                                  const char16_t* ALong) {
      auto* colonne = new TInfoColonne;
      colonne->Create(ANom, ACourt, ALong, 60, u"", false, nullptr);
      grille->AjouterColonne(colonne);
      return colonne;
    };
    ajouter(u"Texte", u"Nom", u"Nom de l'élève");
    TInfoColonne* perso = ajouter(u"Perso", u"Ville", u"Ville de naissance");
    perso->TitrePersonnalise = true;
    perso->StylePolice = fsBold;
    perso->ParametresCouleursTitre = TCtrlColors::CreateMulti(clWhite, clNone, clNavy, 0x8B4513);
    TInfoColonne* glyphe = ajouter(u"Glyphe", u"Note", u"Note");
    glyphe->ParametrerPlimFontTitre(
        TypeInfoChar::CreateBasic(C_icon_user, clNone, efsNormal, rNormal), ptpLeftPicCenterTxt);
    glyphe->DeclarerBtnTitreAction(TypeInfoChar::CreateBasic(C_icon_ok, clNone, efsNormal, rNormal),
                                   u"Trier", {}, u"");
    TInfoColonne* boutons = ajouter(u"Boutons", u"Court", u"Un titre bien trop long pour tenir");
    boutons->DeclarerBtnTitreAction(
        TypeInfoChar::CreateBasic(C_icon_ok, clNone, efsNormal, rNormal), u"", {}, u"");
    boutons->DeclarerBtnTitrePopup(nullptr, u"Menu", {});
    boutons->DeclarerBtnTitreParametre(u"Réglages", {});
    TInfoColonne* forme = ajouter(u"Forme", u"Rang", u"Rang");
    forme->SetShapeInfosTitre(TShapeInfos::CreateFull(
        csCircle, u"R", TCtrlColors::CreateMulti(clWhite, clGreen, clGreen, clNone), u"", pFin));
    TInfoColonne* etroite = ajouter(u"Etroite", u"É", u"Étroite");
    etroite->DeclarerBtnTitrePopup(nullptr, u"", {});

    int32_t ligne = 0;
    for (TAbstractInfoColonne* colonne : grille->GetColonnesCreation()) {
      TRect rect = Cellule(dpi, ligne++);
      if (colonne == etroite) rect.Right = rect.Left + ValeurSelonDPI(20, dpi);
      colonne->DessinerCelluleTitre(0, 0, rect, {});
    }
    const std::string nom = "titres-colonnes-" + std::to_string(dpi) + ".png";
    EXPECT_EQ(ComparerImageReference(Capturer(FBitmap, nom), nom, 40), "") << nom;
  }
}

TEST_F(TitresColonne, ButtonsMoveUpToTheDrawnTitle) {
  for (const int32_t dpi : {96, 144}) {
    TVeskListe* grille = Grille(dpi, 1);
    auto* colonne = new TInfoColonne;
    colonne->Create(u"A", u"Note", u"Note", 60, u"", false, nullptr);
    grille->AjouterColonne(colonne);
    colonne->ParametrerPlimFontTitre(
        TypeInfoChar::CreateBasic(C_icon_user, clNone, efsNormal, rNormal), ptpLeftPicCenterTxt);
    colonne->DeclarerBtnTitreAction(
        TypeInfoChar::CreateBasic(C_icon_ok, clNone, efsNormal, rNormal), u"", {}, u"");
    colonne->DeclarerBtnTitrePopup(nullptr, u"", {});
    const TRect rect = Cellule(dpi, 0);
    colonne->DessinerTitre(rect, colonne->TitreLong, colonne->TitreCourt);

    // Drawn as a centred picture with the text on its right: the action button ends a margin
    // left of the picture, the pop-up button starts a margin right of the text.
    TDrawButton* action = colonne->GetBtnTitleAction();
    TDrawButton* popup = colonne->GetBtnTitlePopupMenu();
    ASSERT_TRUE(action->GetVisible());
    ASSERT_TRUE(popup->GetVisible());
    const int32_t marge = ValeurSelonDPI(4, dpi);
    const int32_t cote = ValeurSelonDPI(16, dpi);
    const int32_t bandeGauche = rect.Left + action->GetWidth();
    const int32_t bandeDroite = rect.Right - popup->GetWidth();
    const int32_t image = bandeGauche + (bandeDroite - bandeGauche - cote) / 2;
    EXPECT_EQ(action->GetPosition().X, image - action->GetWidth() - marge) << dpi;
    TCanvas& canvas = *FBitmap.GetCanvas();
    canvas.GetFont()->Assign(*grille->GetFont());
    const int32_t finTexte = image + cote + marge + canvas.TextWidth(u"Note");
    EXPECT_EQ(popup->GetPosition().X, finTexte + marge) << dpi;
    EXPECT_EQ(action->GetPosition().Y, rect.Top + (rect.Height() - action->GetHeight()) / 2);
  }
}

TEST_F(TitresColonne, TitleButtonsAreReplacedAndHandedBack) {
  TVeskListe* grille = Grille(96, 1);
  auto* colonne = new TInfoColonne(u"A", 60, u"");
  grille->AjouterColonne(colonne);
  colonne->DeclarerBtnTitreParametre(u"Un", {});
  colonne->DeclarerBtnTitreParametre(u"Deux", {});
  ASSERT_NE(colonne->GetBtnTitleParametre(), nullptr);
  EXPECT_EQ(colonne->GetBtnTitleParametre()->GetHint(), u"Deux");
  colonne->FStatInfosCell.resize(3);
  colonne->LibererObjetsColonne();
  EXPECT_EQ(colonne->GetBtnTitleParametre(), nullptr);
  EXPECT_TRUE(colonne->FStatInfosCell.empty());

  TInfoColonne libre(u"Libre", 60, u"");
  libre.DeclarerBtnTitrePopup(nullptr, u"", {});
  EXPECT_EQ(libre.GetBtnTitlePopupMenu(), nullptr);
}

struct CasCumul {
  TypeDessinCumul Dessin;
  bool NiveauxEnColonnes;
  int32_t CustomColIndex;
  int32_t Niveau;
  int32_t NiveauMax;
  const char* Indentation;  // per grid column 0..4: 1 indentation only
  const char* Niveau_;      // per grid column 0..4: 1 shows the level
};

TEST_F(TitresColonne, CumulColumnsByLevelAndLayout) {
  TVeskListe* grille = Grille(96, 1);
  auto* colonne = new TInfoColonne(u"A", 60, u"");
  grille->AjouterColonne(colonne);
  const CasCumul cas[] = {
      {dcCellule, false, -1, 3, 5, "11000", "00100"}, {dcCustom, false, -1, 1, 5, "00000", "10000"},
      {dcCellule, false, -1, 5, 5, "11110", "00000"}, {dcCellule, false, 2, 3, 5, "11000", "00000"},
      {dcCellule, false, 0, 3, 5, "00000", "00000"},  {dcCellule, true, -1, 3, 5, "01100", "00010"},
      {dcCellule, true, -1, 1, 5, "00000", "01000"},  {dcCellule, true, 2, 0, 5, "00000", "00000"},
      {dcLigne, false, -1, 3, 5, "00000", "00000"},   {dcTitre, true, -1, 3, 5, "00000", "00000"},
  };
  for (const CasCumul& c : cas) {
    grille->NiveauxEnColonnes = c.NiveauxEnColonnes;
    TypeInfoCumul cumul;
    cumul.DessinCumul = c.Dessin;
    cumul.CustomColIndex = c.CustomColIndex;
    cumul.FLevel = c.Niveau;
    cumul.FLevelMax = c.NiveauMax;
    std::string indentation, niveau;
    for (int32_t col = 0; col < 5; ++col) {
      indentation += colonne->EstDansIndentationCumul(col, cumul) ? '1' : '0';
      niveau += colonne->EstColonneFlecheCumul(col, cumul) ? '1' : '0';
    }
    EXPECT_EQ(indentation, c.Indentation) << c.Dessin << " " << c.CustomColIndex << " " << c.Niveau;
    EXPECT_EQ(niveau, c.Niveau_) << c.Dessin << " " << c.CustomColIndex << " " << c.Niveau;
  }
}

}  // namespace
