// A 200-row list whose HTML cells take the row heights their texts measure: each row painted at
// its measured height, every text fitting, and a grab of the top of the list.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "CommunProduits/Affichage/Dessin/EchelleDPI.h"
#include "CommunProduits/Affichage/Dessin/Html/TexteHtml.h"
#include "CommunProduits/Affichage/Listes/GrilleListe.h"
#include "CommunProduits/Affichage/Plateforme/Application.h"
#include "CommunProduits/Base/Format.h"
#include "tests/CommunProduits/Affichage/Dessin/ImageEssai.h"
#include "tests/Support/Affichage/BoucleFichesEssai.h"
#include "tests/Support/Affichage/Listes/GrilleEssai.h"
#include "tests/Support/Affichage/Listes/HoteListeEssai.h"
#include "tests/Support/Affichage/Listes/TablePeinte.h"

namespace {

constexpr int32_t kLignesTable = 200;
constexpr int32_t kLargeurHtml = 260;

// One, two or three lines, some words bold, some long enough to wrap.
String TexteHtml(int32_t ARang) {
  String texte = Format(u"<b>Élève %d</b> : ", {ARang});
  switch (ARang % 3) {
    case 0:
      texte += u"présent";
      break;
    case 1:
      texte += u"absent le matin<br />retard l'après-midi";
      break;
    default:
      texte +=
          u"dispensé de sport pour la semaine entière, certificat médical reçu par le "
          u"secrétariat<br /><i>à revoir</i>";
  }
  return MarquerTexteHtml(texte, 0);
}

class ListeHtml : public TBoucleFichesEssai {
 protected:
  void SetUp() override { FTable = Creer<TTablePeinte>(); }
  void TearDown() override {
    Application()->DestroyComponents();
    Detruire(FTable);
  }

  THoteListeEssai FHote;
  TTablePeinte* FTable = nullptr;
};

TEST_F(ListeHtml, EachRowTakesTheHeightItsHtmlMeasures) {
  std::vector<uint32_t> articles;
  for (int32_t i = 1; i <= kLignesTable; ++i) articles.push_back(FTable->Ajouter(u"r", i));
  FTable->Afficher();
  for (const int32_t dpi : {96, 144}) {
    SCOPED_TRACE(dpi);
    TVeskListe* grille = GrilleSurFiche(dpi == 96 ? 100 : 2000, &FHote);
    const int32_t largeurHtml = ValeurSelonDPI(kLargeurHtml, dpi);
    grille->SetDefaultRowHeight(ValeurSelonDPI(20, dpi));
    const auto rang = [&](uint32_t ANumero) {
      return static_cast<int32_t>(std::find(articles.begin(), articles.end(), ANumero) -
                                  articles.begin()) +
             1;
    };
    grille->AjouterColonne(new TColonneFonction(
        u"N", ValeurSelonDPI(40, dpi), [&](uint32_t ANumero, TypeInfosCell& AInfo) {
          AInfo.CreateStd(Format(u"%d", {rang(ANumero)}), taRightJustify, u"");
          return true;
        }));
    grille->AjouterColonne(
        new TColonneFonction(u"Html", largeurHtml, [&](uint32_t ANumero, TypeInfosCell& AInfo) {
          int32_t taille = 0;
          AInfo.CreateHtmlStd(ExtraireTexteHtml(TexteHtml(rang(ANumero)), taille, 0));
          return true;
        }));
    grille->SetFixedRows(1);
    LierTable(*grille, FTable);
    grille->SetBounds(0, 0, ValeurSelonDPI(44, dpi) + largeurHtml, ValeurSelonDPI(600, dpi));

    TProceduresPeinture& p = grille->GetProceduresPeinture();
    std::vector<int32_t> hauteurs;
    int32_t taille = 0;
    for (int32_t i = 1; i <= kLignesTable; ++i) {
      const String html = ExtraireTexteHtml(TexteHtml(i), taille, 0);
      int32_t hauteur = 0;
      EXPECT_TRUE(p.MesurerHauteurHtml(*grille, largeurHtml, html, hauteur)) << i;
      hauteurs.push_back(hauteur);
      grille->SetRowHeights(i, hauteur);
    }
    // Three kinds of texts, three heights, the longer ones higher.
    EXPECT_LT(hauteurs[2], hauteurs[0]);
    EXPECT_LT(hauteurs[0], hauteurs[1]);
    grille->StockerAgencement();
    grille->PeindreListe();
    // Each row at its height, and the painted text as high as measured: a text laid out in a
    // width other than the measured one would leave a blank band or be cut.
    for (int32_t i = 1; i <= 10; ++i) {
      EXPECT_EQ(grille->GetHauteurLigne(i), hauteurs[i - 1]) << i;
      const TRect cellule = grille->CellRect(1, i);
      const TRect ecrit =
          p.DrawStdHTML(*grille, cellule, ExtraireTexteHtml(TexteHtml(i), taille, 0), {}, false);
      EXPECT_EQ(
          std::max(p.AjouterMargesHauteur(*grille, ecrit.Height()), grille->GetDefaultRowHeight()),
          hauteurs[i - 1])
          << i;
    }
    EXPECT_FALSE(Capturer(grille->GetTrame(), "liste-html-hauteurs-" + std::to_string(dpi) + ".png")
                     .empty());
  }
}

}  // namespace
