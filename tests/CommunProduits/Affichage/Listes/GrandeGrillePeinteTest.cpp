// Frames of a 10,000-row grid at 800 x 600, at 96 and 144 dpi, light and dark, at the top and at
// row 5,000: titles, two sort marks, cumul lines to level 2, a merged cell, check boxes, an HTML
// cell and three rows selected with Ctrl. The frames go to the captures folder; a table of pixel
// rules is checked on each.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CommunProduits/Affichage/Dessin/EchelleDPI.h"
#include "CommunProduits/Affichage/Dessin/JeuxCouleurs.h"
#include "CommunProduits/Affichage/Listes/GrilleListe.h"
#include "CommunProduits/Affichage/Plateforme/Application.h"
#include "CommunProduits/Base/Format.h"
#include "tests/CommunProduits/Affichage/Dessin/ImageEssai.h"
#include "tests/CommunProduits/Affichage/Dessin/ThemeEssai.h"
#include "tests/Support/Affichage/BoucleFichesEssai.h"
#include "tests/Support/Affichage/Listes/CacheRessourcesEssai.h"
#include "tests/Support/Affichage/Listes/GrilleEssai.h"
#include "tests/Support/Affichage/Listes/HoteListeEssai.h"
#include "tests/Support/Affichage/Listes/JournalPeinture.h"
#include "tests/Support/Affichage/Listes/TablePeinte.h"

namespace {

constexpr int32_t kColonnes = 12;

class GrandeGrillePeinte : public TBoucleFichesEssai {
 protected:
  void SetUp() override {
    TCustomXi::ReinitialiserCompteurBases();
    FTable = Creer<TTablePeinte>();
    // Groups of ten: a line of level 1, a line of level 2, eight rows; one group in three is
    // collapsed.
    for (int32_t g = 0; g < 1'000; ++g) {
      const uint32_t groupe = FTable->Ajouter(Format(u"Groupe %d", {g + 1}), g, 0, true);
      const uint32_t sousGroupe = FTable->Ajouter(Format(u"Classe %d", {g + 1}), g, groupe, true);
      for (int32_t k = 0; k < 8; ++k)
        FTable->Ajouter(Format(u"Élève %d", {g * 8 + k + 1}), (g * 7 + k * 13) % 20, sousGroupe);
      if (g % 3 == 2) {
        TypeLignePeinte ligne = *FTable->Contenu(groupe);
        ligne.deploye = false;
        FTable->ModifierArticle(groupe, ligne);
      }
    }
    FTable->Afficher();
    FHote.ColonnesTri = {u"Nom", u"Note"};
  }
  void TearDown() override {
    Application()->DestroyComponents();
    Detruire(FTable);
  }

  TVeskListe* Grille(int32_t ADpi) {
    FGrille = GrilleSurFiche(ADpi == 96 ? 100 : 2000, &FHote);
    FGrille->SetBounds(0, 0, 800, 600);
    FGrille->SetDefaultRowHeight(ValeurSelonDPI(20, ADpi));
    const TTablePeinte& table = *FTable;
    static const char16_t* const kNoms[kColonnes] = {
        u"Nom",      u"Note",    u"Admis",  u"Appréciation", u"Rang",    u"Coef",
        u"Absences", u"Retards", u"Option", u"Groupe",       u"Moyenne", u"Remarque"};
    for (int32_t c = 0; c < kColonnes; ++c)
      FGrille->AjouterColonne(
          new TColonneFonction(kNoms[c], 70, [&table, c](uint32_t ANumero, TypeInfosCell& AInfo) {
            const TypeLignePeinte* ligne = table.Contenu(ANumero);
            if (!ligne) return false;
            switch (c) {
              case 0:
                AInfo.CreateStd(ligne->texte, taLeftJustify, u"");
                break;
              case 1:
                AInfo.CreateNombre(ligne->nombre, 0, azVide, false);
                break;
              case 2:
                AInfo.CreateCoche(
                    ligne->nombre >= 10 ? csCocheVerteAvecCadre : csCocheVideAvecCadre, false);
                break;
              case 3:
                // The fourth pupil's remark is HTML built by the program and spans two
                // columns.
                if (ligne->texte == u"Élève 4") {
                  AInfo.CreateHtmlStd(u"<b>Très</b> bien");
                  AInfo.ColSpan = 2;
                } else {
                  AInfo.CreateStd(ligne->nombre >= 10 ? u"Bien" : u"Peut mieux faire",
                                  taLeftJustify, u"");
                }
                break;
              default:
                AInfo.CreateNombre(ligne->nombre * (c + 1) % 97, 0, azDefaut, true);
                break;
            }
            return true;
          }));
    FGrille->SetFixedCols(1);
    FGrille->FusionCellules = true;
    FTable->SetColonnesTris(0, 1);
    FTable->SetSensTris(1, -1);
    FGrille->TracePeinture = &FJournal;
    LierTable(*FGrille, FTable);
    return FGrille;
  }

  // Every rule on the frame just painted; AContexte names the frame in the messages.
  void VerifierRegles(const std::string& AContexte) {
    TCanvas& trame = *FGrille->GetTrame().GetCanvas();
    const TypeStructPaint& P = FGrille->GetStructPaint();
    const int32_t debut = P.FCadranMatrice.GetLimite(cmVertNormal, lDebut);
    const int32_t fin = P.FCadranMatrice.GetLimite(cmVertNormal, lFin);
    ASSERT_GE(debut, 0) << AContexte;
    const TColor selection = FGrille->GetCouleurSelectionTrame();
    const TColor bandeTitre = ColorToRGB(clBtnFace);
    int32_t selectionnees = 0, fleches = 0;
    for (int32_t i = 0; i < P.FNbRowsVisible; ++i) {
      const TLigneMetaInfosCells& ligne = P.FMatricesInfosCells[static_cast<size_t>(i)];
      const TMetaInfosCell& premiere = ligne.Cellules[1];
      const TRect& r = premiere.FCellRect;
      const int32_t milieu = (r.Top + r.Bottom) / 2;
      if (i < debut) {
        // The title band's colour over every title cell.
        for (const TMetaInfosCell& m : ligne.Cellules)
          if (m.FInitialized)
            EXPECT_EQ(trame.GetPixel(m.FCellRect.Right - 2, m.FCellRect.Top + 2), bandeTitre)
                << AContexte;
        continue;
      }
      // The selection's colour on the selected rows' left edge only.
      const bool selectionnee = premiere.FState.Contient(TQovDrawState::gdSelected);
      selectionnees += selectionnee;
      EXPECT_EQ(trame.GetPixel(1, milieu) == selection, selectionnee)
          << AContexte << " row " << ligne.Row;
      if (ligne.CumulRempli) {
        // A group line: its arrow lies inside its button, filled with its brush colour.
        const TMetaInfosCell* derniere = nullptr;
        for (const TMetaInfosCell& m : ligne.Cellules)
          if (m.FInitialized) derniere = &m;
        ASSERT_NE(derniere, nullptr);
        const TRect rangee{0, r.Top, derniere->FCellRect.Right, r.Bottom};
        const TypeFlecheCumul fleche =
            FGrille->FlecheCumul(derniere->FNumeroArticle, rangee, derniere->FInfosCumul,
                                 derniere->FState, false, false);
        ASSERT_TRUE(fleche.Visible) << AContexte << " row " << ligne.Row;
        const TSize taille = TailleTriangle(fleche.Taille, fleche.Direction);
        const TRect triangle{fleche.X, fleche.Y, fleche.X + taille.cx, fleche.Y + taille.cy};
        EXPECT_TRUE(triangle.Left >= fleche.Rect.Left && triangle.Right <= fleche.Rect.Right &&
                    triangle.Top >= fleche.Rect.Top && triangle.Bottom <= fleche.Rect.Bottom)
            << AContexte << " row " << ligne.Row;
        bool encre = false;
        for (int32_t y = triangle.Top; y < triangle.Bottom; ++y)
          for (int32_t x = triangle.Left; x < triangle.Right; ++x)
            encre |= trame.GetPixel(x, y) == FGrille->CouleurListe(fleche.CouleurStylo);
        EXPECT_TRUE(encre) << AContexte << " row " << ligne.Row;
        ++fleches;
        continue;
      }
      // The title band's colour over the title rows only.
      EXPECT_NE(trame.GetPixel(r.Right - 2, r.Top + 2), bandeTitre)
          << AContexte << " row " << ligne.Row;
      if (selectionnee) continue;
      // Grid lines at the edges of the scrolling columns.
      for (int32_t j = FGrille->GetFixedCols(); j + 1 < P.FNBColsVisible; ++j) {
        const TMetaInfosCell& m = ligne.Cellules[static_cast<size_t>(j)];
        if (!m.FInitialized || m.FWidthVert == 0) continue;
        EXPECT_EQ(trame.GetPixel(m.FTabRightVertPoints[0].X, milieu), FGrille->FCouleurLignes)
            << AContexte << " row " << ligne.Row << " column " << j;
      }
    }
    EXPECT_GT(fleches, 0) << AContexte;
    EXPECT_GE(fin, debut) << AContexte;
    FSelectionnees = selectionnees;
  }

  THoteListeEssai FHote;
  TJournalPeinture FJournal;
  TTablePeinte* FTable = nullptr;
  TVeskListe* FGrille = nullptr;
  int32_t FSelectionnees = 0;
  // The check-box cells read their pictures from the image cache.
  TCacheRessourcesEnregistre FCacheImages;
};

TEST_F(GrandeGrillePeinte, FramesAtBothDpisAndThemesFollowThePixelRules) {
  for (const bool sombre : {false, true}) {
    const TThemeEssai theme(sombre);
    for (const int32_t dpi : {96, 144}) {
      Grille(dpi);
      // Three rows picked with Ctrl near the top, three near row 5,000.
      for (const int32_t ligne : {4, 7, 8, 5'003, 5'006, 5'007})
        FGrille->SelectionnerParClic({1, ligne}, ssCtrl);
      for (const int32_t haut : {1, 5'000}) {
        FGrille->MoveTopLeft(1, haut);
        FGrille->StockerAgencement();
        FJournal.Entrees.clear();
        FGrille->PeindreListe();
        const std::string nom = std::string("grande-grille-") + (sombre ? "sombre-" : "clair-") +
                                std::to_string(dpi) + "-" + std::to_string(haut) + ".png";
        Capturer(FGrille->GetTrame(), nom);
        VerifierRegles(nom);
        EXPECT_EQ(FSelectionnees, 3) << nom;
        EXPECT_TRUE(FJournal.Contient("DessinerMarqueTri")) << nom;
        EXPECT_TRUE(FJournal.Contient("DrawStdCoche")) << nom;
        if (haut == 1) EXPECT_TRUE(FJournal.Contient("DrawStdHTML")) << nom;
      }
      Application()->DestroyComponents();
    }
  }
}

}  // namespace
