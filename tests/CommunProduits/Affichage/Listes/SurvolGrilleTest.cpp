// The hover layer of a presented grid, read back from the window's own pixels: what each mouse
// path draws over the frame, and that removing it gives back the frame exactly.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <utility>

#include "CommunProduits/Affichage/Controles/CurseursPersonnalises.h"
#include "CommunProduits/Affichage/Listes/ControlesCellule.h"
#include "CommunProduits/Affichage/Dessin/Html/DocumentHtml.h"
#include "CommunProduits/Affichage/Dessin/Html/TexteHtml.h"
#include "CommunProduits/Affichage/Dessin/JeuxCouleurs.h"
#include "CommunProduits/Affichage/Listes/GrilleListe.h"
#include "CommunProduits/Affichage/Plateforme/Application.h"
#include "CommunProduits/Affichage/Plateforme/Entrees.h"
#include "CommunProduits/Affichage/Plateforme/Peinture.h"
#include "tests/CommunProduits/Affichage/Dessin/ImageEssai.h"
#include "tests/Support/Affichage/BoucleFichesEssai.h"
#include "tests/Support/Affichage/HorlogeBoucleEssai.h"
#include "tests/Support/Affichage/Listes/GrilleEssai.h"
#include "tests/Support/Affichage/Listes/HoteListeEssai.h"
#include "tests/Support/Affichage/Listes/TablePeinte.h"
#include "tests/Support/Affichage/PixelsDifferents.h"

namespace {

constexpr int32_t kLignesSurvol = 12, kLargeurSurvol = 80, kHauteurSurvol = 20;

// AObtenu is AFond under ACouleur at 30 of 255, give or take the rounding.
bool FonduA30(TColor AObtenu, TColor AFond, TColor ACouleur) {
  for (int decalage : {0, 8, 16}) {
    const int fond = (AFond >> decalage) & 0xFF, couleur = (ACouleur >> decalage) & 0xFF;
    const int attendu = (couleur * 30 + fond * 225) / 255;
    if (std::abs(static_cast<int>((AObtenu >> decalage) & 0xFF) - attendu) > 2) return false;
  }
  return true;
}

class THoteSurvol final : public THoteListeEssai {
 public:
  // How many rectangles of the stage VideeEtape the host empties, -1 every one.
  int32_t Vides = 0;
  TypeSelectRectDrawing EtapeVidee = srdLeftColFixedDraw;
  bool Toutes = false;
  void RectSelectionPersonnalise(int32_t, int32_t, TypeCellSelectKind, TypeSelectRectDrawing AEtape,
                                 TRect& ARect) override {
    if (AEtape != EtapeVidee || Vides == 0) return;
    ARect = {};
    if (Vides > 0) --Vides;
  }
  bool ToutesLignesSelectionnables() const override { return Toutes; }
};

// Twelve rows under a title row; C0 fixed, C1 and C2 texts, C3 an HTML cell with a link.
class SurvolGrille : public TBoucleFichesEssai, public THorlogeBoucleEssai {
 protected:
  void SetUp() override {
    FTable = Creer<TTablePeinte>();
    for (int32_t i = 0; i < kLignesSurvol; ++i)
      FTable->Ajouter(u"ligne " + String(1, static_cast<char16_t>(u'a' + i)), i);
    FTable->Afficher();
    FDocument = std::make_unique<THtmlDocument>();
    FDocument->SetHTMLString(u"voir <a href=\"https://exemple.org\">le lien</a>");
    FGrille = GrilleSurFiche(100, &FHote);
    FGrille->SetDefaultRowHeight(kHauteurSurvol);
    for (int32_t c = 0; c < 3; ++c)
      FGrille->AjouterColonne(new TColonneFonction(
          u"C" + String(1, static_cast<char16_t>(u'0' + c)), kLargeurSurvol,
          [this](uint32_t ANumero, TypeInfosCell& AInfo) {
            AInfo.CreateStd(FTable->Contenu(ANumero)->texte, taLeftJustify, u"");
            return true;
          }));
    FGrille->AjouterColonne(new TColonneFonction(u"C3", 200, [this](uint32_t, TypeInfosCell& I) {
      if (FHtmlEnTexte)
        I.CreateHtmlStd(FDocument->GetHTMLString());
      else
        I.CreateHtmlCache(FDocument.get());
      return true;
    }));
    LierTable(*FGrille, FTable);
    FGrille->SetQovOptions({});
    Peindre();
  }
  void TearDown() override {
    Application()->DestroyComponents();
    Detruire(FTable);
  }
  // The frame painted and presented; no repaint left pending to cover the layer later.
  void Peindre() {
    FGrille->StockerAgencement();
    FGrille->PeindreListe();
    FGrille->Presenter();
    ValidateRect(FGrille->GetHandle(), nullptr);
  }
  void Options(TListOptions AOptions, TQovOptions AQov) {
    FGrille->SetOptions(AOptions);
    FGrille->SetQovOptions(AQov);
    Peindre();
  }
  TPoint Centre(int32_t ACol, int32_t ARow) {
    const TRect rect = FGrille->CellRect(ACol, ARow);
    return {(rect.Left + rect.Right) / 2, (rect.Top + rect.Bottom) / 2};
  }
  TPoint Lien() {
    for (THtmlContent* noeud : FDocument->FlatChildNodes())
      if (!noeud->Rects().empty() && noeud->GetParent() && !noeud->GetParent()->GetURL().empty()) {
        const TRect r = noeud->Rects().front();
        return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
      }
    ADD_FAILURE() << "no link laid out";
    return {-1, -1};
  }
  void Bouger(TPoint APoint, WPARAM AEtat = 0) {
    FGrille->Perform(WM_MOUSEMOVE, AEtat, MAKELPARAM(APoint.X, APoint.Y));
  }
  // The window's own pixels, the size of the frame.
  void LireFenetre(TBitmap& AImage) {
    TBitmap& trame = FGrille->GetTrame();
    PreparerBitmap(AImage, trame.GetWidth(), trame.GetHeight(), clWhite);
    HDC dc = GetDC(FGrille->GetHandle());
    AImage.GetCanvas()->CopyRect({0, 0, trame.GetWidth(), trame.GetHeight()}, dc,
                                 {0, 0, trame.GetWidth(), trame.GetHeight()});
    ReleaseDC(FGrille->GetHandle(), dc);
  }
  TColor Fenetre(TPoint APoint) {
    HDC dc = GetDC(FGrille->GetHandle());
    const TColor couleur = dc->GetPixel(APoint.X, APoint.Y);
    ReleaseDC(FGrille->GetHandle(), dc);
    return couleur;
  }
  TColor Trame(TPoint APoint) { return FGrille->GetTrame().GetCanvas()->GetPixel(APoint.X, APoint.Y); }
  // Pixels where the window differs from the presented frame.
  int DifferencesAvecTrame() {
    TBitmap fenetre;
    LireFenetre(fenetre);
    return PixelsDifferents(fenetre, FGrille->GetTrame(), 0, 0);
  }
  void Grab(const std::string& ANom) {
    TBitmap fenetre;
    LireFenetre(fenetre);
    EXPECT_FALSE(Capturer(fenetre, ANom).empty());
  }
  // A point of the fixed column, left of the text, on ARow.
  TPoint Fixe(int32_t ARow) { return {2, Centre(0, ARow).Y}; }

  THoteSurvol FHote;
  TTablePeinte* FTable = nullptr;
  TVeskListe* FGrille = nullptr;
  std::unique_ptr<THtmlDocument> FDocument;
  // C3 gives its HTML as a text, laid out in the list's shared document, not its own document.
  bool FHtmlEnTexte = false;
};

TEST_F(SurvolGrille, ALinkIsFilledAndFramedWithTheClickCursorAndLeavingItRestoresEveryPixel) {
  const TPoint lien = Lien();
  ASSERT_GE(lien.X, 0);
  Bouger(lien);
  EXPECT_EQ(FGrille->Cursor, crCurseurClic);
  EXPECT_TRUE(FGrille->SurvolDessine());
  EXPECT_NE(Fenetre(lien), Trame(lien));
  Grab("survol-lien.png");
  // Along the link nothing more is drawn.
  const uint64_t dessins = FGrille->GetDessinsSurvol();
  Bouger({lien.X + 1, lien.Y});
  EXPECT_EQ(FGrille->GetDessinsSurvol(), dessins);
  // Off the link, onto a title without sort: the frame comes back whole, by one copy.
  Bouger(Centre(1, 0));
  EXPECT_FALSE(FGrille->SurvolDessine());
  EXPECT_NE(FGrille->Cursor, crCurseurClic);
  EXPECT_EQ(DifferencesAvecTrame(), 0);
}

// Each row lays the same text out again in one shared document; the link of the row under the
// mouse is still hit, where the cell's own document lays it out.
TEST_F(SurvolGrille, ALinkOfAnHtmlTextCellIsFilledWithTheClickCursorAndLeavingItRestoresTheFrame) {
  const TPoint lien = Lien();
  ASSERT_GE(lien.X, 0);
  FHtmlEnTexte = true;
  Peindre();
  Bouger(lien);
  EXPECT_EQ(FGrille->Cursor, crCurseurClic);
  EXPECT_NE(FGrille->GetEtatSurvol(), TVeskListe::kSurvolBande);
  EXPECT_NE(Fenetre(lien), Trame(lien));
  Grab("survol-lien-texte.png");
  const uint64_t dessins = FGrille->GetDessinsSurvol();
  Bouger({lien.X + 1, lien.Y});
  EXPECT_EQ(FGrille->GetDessinsSurvol(), dessins);
  // The next frame lays the rows out again: the link is still found after it.
  Bouger(Centre(1, 0));
  EXPECT_EQ(DifferencesAvecTrame(), 0);
  Peindre();
  Bouger(lien);
  EXPECT_EQ(FGrille->Cursor, crCurseurClic);
  Bouger(Centre(1, 0));
  EXPECT_NE(FGrille->Cursor, crCurseurClic);
  EXPECT_EQ(DifferencesAvecTrame(), 0);
}

TEST_F(SurvolGrille, MovingInsideOneCellDrawsNothingAndAnotherCellMovesTheBand) {
  Bouger(Centre(1, 3));
  const uint64_t dessins = FGrille->GetDessinsSurvol();
  EXPECT_EQ(FGrille->GetEtatSurvol(), TVeskListe::kSurvolBande);
  Bouger({Centre(1, 3).X + 5, Centre(1, 3).Y + 2});
  EXPECT_EQ(FGrille->GetDessinsSurvol(), dessins);
  Bouger(Centre(1, 5));
  EXPECT_GT(FGrille->GetDessinsSurvol(), dessins);
  EXPECT_EQ(Fenetre(Centre(1, 3)), Trame(Centre(1, 3)));
  EXPECT_NE(Fenetre(Centre(1, 5)), Trame(Centre(1, 5)));
}

TEST_F(SurvolGrille, TheBandCoversTheCellOrTheRowWithItsMarkOverTheFixedColumns) {
  const TListOptions base = FGrille->GetOptions();
  TListOptions cellules = base;
  cellules.Inclure(goCellSelect);
  const struct {
    const char* Nom;
    TListOptions Options;
    TQovOptions Qov;
    bool Voisine, Fixe;
    TColor Couleur;
  } cas[] = {
      {"row", base, {}, true, true, GetCouleurSelection()},
      {"cell", cellules, {}, false, false, GetCouleurSelection()},
      // Without selection, only a host that lets every row be selected shows the band.
      {"without selection", base, {SansSelection}, true, true, EchelleGrisTheme(7)},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.Nom);
    FHote.Toutes = c.Qov.Contient(SansSelection);
    Options(c.Options, c.Qov);
    const TPoint cellule = Centre(2, 4);
    Bouger(cellule);
    const TPoint fond{FGrille->CellRect(2, 4).Right - 3, cellule.Y};
    EXPECT_TRUE(FonduA30(Fenetre(fond), Trame(fond), c.Couleur));
    EXPECT_EQ(Fenetre(Centre(1, 4)) != Trame(Centre(1, 4)), c.Voisine);
    EXPECT_EQ(Fenetre(Fixe(4)) != Trame(Fixe(4)), c.Fixe);
    EXPECT_EQ(Fenetre(Centre(2, 6)), Trame(Centre(2, 6)));
    Grab(std::string("survol-bande-") + (c.Fixe ? "ligne" : "cellule") +
         (c.Qov.Contient(SansSelection) ? "-grise" : "") + ".png");
    Bouger(Centre(1, 0));
  }
}

TEST_F(SurvolGrille, SelectionMarksFollowTheSelectedRowsUnlessTheHostOrTheOptionsRefuse) {
  FGrille->SetLignesSelectionnees({2, 5});
  // The fixed column's pixel of grid rows 2 and 5 with the host emptying AVides marks.
  const auto marques = [this](TQovOptions AQov, int32_t AVides) {
    FHote.Vides = AVides;
    Options(FGrille->GetOptions(), AQov);
    return std::pair{Trame(Fixe(2)), Trame(Fixe(5))};
  };
  const auto sans = marques({}, -1);
  const auto avec = marques({}, 0);
  EXPECT_TRUE(FonduA30(avec.first, sans.first, FGrille->GetCouleurSelectionTrame()));
  EXPECT_TRUE(FonduA30(avec.second, sans.second, FGrille->GetCouleurSelectionTrame()));
  Capturer(FGrille->GetTrame(), "survol-marques-selection.png");
  // The host's empty answer for the first row stops the marks of every row.
  EXPECT_EQ(marques({}, 1), sans);
  EXPECT_EQ(marques({SansSelection}, 0), marques({SansSelection}, -1));
}

TEST_F(SurvolGrille, CtrlFramesTheRowAndColumnAndItsReleaseRemovesThem) {
  Bouger(Centre(2, 4), MK_CONTROL);
  EXPECT_EQ(FGrille->GetEtatSurvol(), TVeskListe::kSurvolReperes);
  const TRect colonne = FGrille->CellRect(2, 4);
  EXPECT_NE(Fenetre({colonne.Left, Centre(2, 8).Y}), Trame({colonne.Left, Centre(2, 8).Y}));
  EXPECT_NE(Fenetre({Centre(1, 4).X, colonne.Top}), Trame({Centre(1, 4).X, colonne.Top}));
  Grab("survol-reperes.png");
  FGrille->Perform(WM_KEYUP, VK_CONTROL, 0);
  EXPECT_EQ(FGrille->GetEtatSurvol(), 0);
  EXPECT_EQ(DifferencesAvecTrame(), 0);
  // Ctrl pressed over a cell shows the locator under the mouse.
  const TPoint ecran = FGrille->ClientToScreen(Centre(1, 6));
  SetCursorPos(ecran.X, ecran.Y);
  FGrille->Perform(WM_KEYDOWN, VK_CONTROL, 0);
  EXPECT_EQ(FGrille->GetEtatSurvol(), TVeskListe::kSurvolReperes);
  EXPECT_EQ(FGrille->GetCelluleSurvol(), (TListCoord{1, 6}));
}

TEST_F(SurvolGrille, SizingAColumnDrawsNoBand) {
  TListOptions options = FGrille->GetOptions();
  options.Inclure(goColSizing);
  Options(options, {});
  const TPoint bord{FGrille->CellRect(1, 0).Right, kHauteurSurvol / 2};
  FGrille->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(bord.X, bord.Y));
  ASSERT_EQ(FGrille->GetEtatGrille(), 2);
  const uint64_t dessins = FGrille->GetDessinsSurvol();
  for (int32_t ligne = 2; ligne < 6; ++ligne) Bouger({bord.X + 10, Centre(1, ligne).Y}, MK_LBUTTON);
  EXPECT_EQ(FGrille->GetDessinsSurvol(), dessins);
  EXPECT_FALSE(FGrille->SurvolDessine());
}

TEST_F(SurvolGrille, ATitleWithTheOnlyCriterionWithoutAdapterShowsNoPreviewAnotherAnUpArrow) {
  FHote.ColonnesTri = {u"C2"};
  FGrille->LibererInterfaceur();
  FGrille->SetRowCount(kLignesSurvol + 1);
  Peindre();
  Bouger(Centre(2, 0));
  EXPECT_EQ(FGrille->GetEtatSurvol(), 0);
  EXPECT_EQ(DifferencesAvecTrame(), 0);
  Bouger(Centre(1, 0));
  EXPECT_EQ(FGrille->GetEtatSurvol(), TVeskListe::kSurvolTri);
  TBitmap fenetre;
  LireFenetre(fenetre);
  const TRect titre = FGrille->CellRect(1, 0);
  // The arrow's white inside, centred in the title.
  int32_t y = 0;
  const int32_t taille = FGrille->GetTailleFlecheTri(titre, y);
  bool blanc = false;
  for (int32_t dy = 0; dy < taille && !blanc; ++dy)
    blanc = fenetre.GetCanvas()->GetPixel((titre.Left + titre.Right) / 2, y + dy) == clWhite;
  EXPECT_TRUE(blanc);
  Grab("survol-apercu-tri.png");
}

TEST_F(SurvolGrille, TheTypeAheadOverlaySurvivesEveryRemovalOfTheLayer) {
  FHote.ColonnesTri = {u"C1"};
  Peindre();
  FGrille->Perform(WM_CHAR, u'l', 0);
  ASSERT_FALSE(FGrille->GetTexteRecherche().empty());
  // The frame with the overlay over it, as a repaint presents it.
  const auto attendu = [this](TBitmap& AImage) {
    TBitmap& trame = FGrille->GetTrame();
    PreparerBitmap(AImage, trame.GetWidth(), trame.GetHeight(), clWhite);
    AImage.GetCanvas()->CopyRect({0, 0, trame.GetWidth(), trame.GetHeight()}, trame.GetCanvas(),
                                 {0, 0, trame.GetWidth(), trame.GetHeight()});
    FGrille->DessinerSurcoucheRecherche(*AImage.GetCanvas());
  };
  FGrille->PeindreListe();
  FGrille->RafraichirSurvol();
  TBitmap image, fenetre;
  attendu(image);
  EXPECT_GT(PixelsDifferents(image, FGrille->GetTrame(), 0, 0), 0);
  // A band, then the Ctrl locator removed by the key's release.
  Bouger(Centre(2, 5));
  Bouger(Centre(2, 7), MK_CONTROL);
  FGrille->Perform(WM_KEYUP, VK_CONTROL, 0);
  LireFenetre(fenetre);
  EXPECT_EQ(PixelsDifferents(fenetre, image, 0, 0), 0);
  // A link, then the mouse leaving on the timer.
  Bouger(Lien());
  ASSERT_TRUE(FGrille->SurvolDessine());
  const TPoint dehors = FGrille->ClientToScreen({-20, -20});
  SetCursorPos(dehors.X, dehors.Y);
  Attendre(150);
  EXPECT_FALSE(FGrille->SurvolDessine());
  attendu(image);
  LireFenetre(fenetre);
  EXPECT_EQ(PixelsDifferents(fenetre, image, 0, 0), 0);
  Capturer(fenetre, "survol-recherche.png");
}

TEST_F(SurvolGrille, AGroupLinesArrowIsDrawnHotOnceAndGivesWayToTheBand) {
  TTablePeinte* groupes = Creer<TTablePeinte>();
  const uint32_t groupe = groupes->Ajouter(u"groupe", 0, 0, true);
  for (int32_t i = 0; i < 3; ++i) groupes->Ajouter(u"fils", i, groupe);
  groupes->Afficher();
  LierTable(*FGrille, groupes);
  Peindre();
  TypeInfoCumul cumul;
  TypeInfosCell info;
  ASSERT_TRUE(FGrille->GetInfosCellEtCumul(1, 1, cumul, info));
  const TRect cellule = FGrille->CellRect(1, 1);
  const int32_t origine = FGrille->OrigineBoutonsCumul(cumul, cellule);
  int32_t x = cellule.Left;
  while (x < cellule.Right && !FGrille->EstSurFlecheCumul(cumul, x - origine)) ++x;
  ASSERT_LT(x, cellule.Right);
  const TPoint fleche{x + 1, Centre(1, 1).Y};
  Bouger(fleche);
  EXPECT_EQ(FGrille->GetEtatSurvol(), TVeskListe::kSurvolBoutonCumul);
  EXPECT_EQ(FGrille->Cursor, crCurseurClic);
  EXPECT_GT(DifferencesAvecTrame(), 0);
  Grab("survol-fleche-groupe.png");
  const uint64_t dessins = FGrille->GetDessinsSurvol();
  Bouger({fleche.X + 1, fleche.Y});
  EXPECT_EQ(FGrille->GetDessinsSurvol(), dessins);
  // Onto a line of the group: the arrow gives way to that line's band.
  Bouger(Centre(1, 2));
  EXPECT_EQ(FGrille->GetEtatSurvol(), TVeskListe::kSurvolBande);
  TBitmap fenetre;
  LireFenetre(fenetre);
  EXPECT_EQ(fenetre.GetCanvas()->GetPixel(fleche.X, fleche.Y), Trame(fleche));
  LierTable(*FGrille, FTable);
  Detruire(groupes);
}

// A group line painted across the row is banded from its text on, without the mark over the
// fixed columns; its lines keep both.
TEST_F(SurvolGrille, AGroupLinesBandStartsAtItsText) {
  TTablePeinte* groupes = Creer<TTablePeinte>();
  const uint32_t groupe = groupes->Ajouter(u"groupe", 0, 0, true);
  for (int32_t i = 0; i < 3; ++i) groupes->Ajouter(u"fils", i, groupe);
  groupes->Afficher();
  LierTable(*FGrille, groupes);
  // The group line takes the band like any row.
  FHote.Toutes = true;
  Peindre();
  TypeInfoCumul cumul;
  TypeInfosCell info;
  ASSERT_TRUE(FGrille->GetInfosCellEtCumul(1, 1, cumul, info));
  const int32_t origine = FGrille->OrigineBoutonsCumul(cumul, FGrille->CellRect(1, 1));
  int32_t finFleche = 0;
  for (int32_t x = 0; x < FGrille->CellRect(1, 1).Right; ++x)
    if (FGrille->EstSurFlecheCumul(cumul, x - origine)) finFleche = x;
  ASSERT_GT(finFleche, 0);
  const TPoint texte = Centre(2, 1);
  Bouger(texte);
  ASSERT_EQ(FGrille->GetEtatSurvol(), TVeskListe::kSurvolBande);
  TBitmap fenetre;
  LireFenetre(fenetre);
  const TPoint fleche{finFleche - 1, texte.Y};
  EXPECT_EQ(fenetre.GetCanvas()->GetPixel(fleche.X, fleche.Y), Trame(fleche));
  EXPECT_EQ(fenetre.GetCanvas()->GetPixel(Fixe(1).X, Fixe(1).Y), Trame(Fixe(1)));
  EXPECT_TRUE(FonduA30(fenetre.GetCanvas()->GetPixel(texte.X, texte.Y), Trame(texte),
                       GetCouleurSelection()));
  Grab("survol-ligne-groupe.png");
  Bouger(Centre(2, 2));
  LireFenetre(fenetre);
  EXPECT_NE(fenetre.GetCanvas()->GetPixel(Fixe(2).X, Fixe(2).Y), Trame(Fixe(2)));
  LierTable(*FGrille, FTable);
  Detruire(groupes);
}

TEST_F(SurvolGrille, ADrawControlBecomesHotUnderTheMouseAndColdWhenTheLayerGoes) {
  TCellButton* bouton = FGrille->CreerBoutonCode(u"b", 0xF00C, u"", {}, 16, 16, dckInnerCells);
  const TRect place = FGrille->PlacerControle(*bouton, FGrille->CellRect(2, 3), 2, false, 2, true);
  const TPoint centre{(place.Left + place.Right) / 2, (place.Top + place.Bottom) / 2};
  Bouger(centre);
  EXPECT_EQ(FGrille->GetControleSurvol(), bouton);
  EXPECT_TRUE(FGrille->SurvolDessine());
  EXPECT_GT(DifferencesAvecTrame(), 0);
  Grab("survol-controle.png");
  Bouger(Centre(1, 0));
  EXPECT_EQ(FGrille->GetControleSurvol(), nullptr);
  EXPECT_FALSE(bouton->GetEtat() & kEtatChaud);
  EXPECT_EQ(DifferencesAvecTrame(), 0);
}

// An overlay control is drawn on the window with the band: hot under the mouse, cold beside it in
// the same cell, and drawn again when the layer is removed under the mouse.
TEST_F(SurvolGrille, OverlayControlsFollowTheMouseAndOutliveTheRemovalOfTheLayer) {
  TCellButton* bouton =
      FGrille->CreerBoutonCode(u"s", 0xF00C, u"", {}, 16, 16, dckInnerCellsOverlay);
  const TRect cellule = FGrille->CellRect(2, 3);
  const TRect place = FGrille->PlacerControle(*bouton, cellule, 1, false, 2, true);
  const TPoint centre{(place.Left + place.Right) / 2, (place.Top + place.Bottom) / 2};
  Bouger(Centre(1, 5));
  EXPECT_EQ(FGrille->GetEtatSurvol(), TVeskListe::kSurvolBande | TVeskListe::kSurvolControles);
  EXPECT_FALSE(bouton->GetEtat() & kEtatChaud);
  Bouger(centre);
  EXPECT_TRUE(bouton->GetEtat() & kEtatChaud);
  EXPECT_EQ(FGrille->GetControleSurvol(), nullptr);
  Grab("survol-controle-superpose.png");
  Bouger({cellule.Left + 2, centre.Y});
  EXPECT_FALSE(bouton->GetEtat() & kEtatChaud);
  Bouger(centre);
  ASSERT_TRUE(bouton->GetEtat() & kEtatChaud);
  const TPoint ecran = FGrille->ClientToScreen(centre);
  SetCursorPos(ecran.X, ecran.Y);
  FGrille->RafraichirSurvol();
  EXPECT_TRUE(bouton->GetEtat() & kEtatChaud);
  TBitmap fenetre;
  LireFenetre(fenetre);
  EXPECT_GT(PixelsDifferents(fenetre, FGrille->GetTrame(), 0, 0), 0);
}

TEST_F(SurvolGrille, LeavingTheWindowRemovesTheLayerOnTheTimer) {
  Bouger(Centre(2, 4));
  ASSERT_TRUE(FGrille->SurvolDessine());
  // Still inside: the layer stays.
  const TPoint dedans = FGrille->ClientToScreen(Centre(2, 4));
  SetCursorPos(dedans.X, dedans.Y);
  Attendre(150);
  EXPECT_TRUE(FGrille->SurvolDessine());
  const TPoint dehors = FGrille->ClientToScreen({-20, -20});
  SetCursorPos(dehors.X, dehors.Y);
  Attendre(150);
  EXPECT_FALSE(FGrille->SurvolDessine());
  EXPECT_EQ(DifferencesAvecTrame(), 0);
}

}  // namespace
