#include <gtest/gtest.h>

#include <string>

#include "CommunProduits/Affichage/Listes/GrilleListe.h"
#include "CommunProduits/Affichage/Listes/HoteSkinListe.h"
#include "CommunProduits/Affichage/Plateforme/Application.h"
#include "CommunProduits/Affichage/Plateforme/Fiches.h"
#include "CommunProduits/Affichage/Selection/KzListeSelec.h"
#include "tests/CommunProduits/Affichage/Selection/PeintureSelecEssai.h"
#include "tests/Support/Affichage/BoucleFichesEssai.h"
#include "tests/Support/Affichage/EnvironnementAffichage.h"
#include "tests/Support/Affichage/Listes/CacheRessourcesEssai.h"

namespace {

class KzListeSelecHauteurs : public TBoucleFichesEssai {
 protected:
  // The check boxes' pictures, for the grab.
  TCacheRessourcesEnregistre FCache;
};

// Rows follow their cells' texts in the columns' widths: a short line keeps the default height,
// a long text wraps, three written lines take three, an HTML text is laid out as HTML, a cell
// that keeps the default height does not count.
TEST_F(KzListeSelecHauteurs, LesRangeesSuiventLesTextesDesCellules) {
  TForm* fiche = CreerComposant<TForm>(nullptr);
  fiche->SetBounds(20, 100, 520, 330);
  auto* cadre = CreerComposant<TListeSelec>(fiche, nullptr);
  cadre->SetParent(fiche);
  cadre->SetAlign(alClient);
  cadre->DefinirColonnes({0, 1, 2}, {110, 180, 120});
  TPossedeEssai<TContenuPeintureEssai> contenu = PossederEssai<TContenuPeintureEssai>();
  contenu->FEtats.assign(6, cEtatDecoche);
  for (int32_t ligne = 0; ligne < 6; ++ligne) {
    contenu->FTextes[{0, ligne}] = DepuisLatin1("Ligne " + std::to_string(ligne));
    contenu->FTextes[{1, ligne}] = u"Court";
    contenu->FTextes[{2, ligne}] = u"";
  }
  const String long_ = DepuisUtf8(
      "Un motif assez long pour tenir sur plusieurs lignes de la colonne du milieu, et même "
      "davantage.");
  contenu->FTextes[{1, 1}] = long_;
  contenu->FTextes[{2, 2}] = u"Première\nDeuxième\nTroisième";
  contenu->FTextes[{1, 3}] = DepuisUtf8(
      "<div><b>Gras</b> puis un texte <i>italique</i> qui passe à la ligne dans la colonne du "
      "milieu</div>");
  contenu->FTextes[{1, 4}] = long_;
  contenu->FOptions = [](int32_t ACol, int32_t ALigne, TypeOptionsAffichageCellule& AOptions) {
    if (ACol == 1 && ALigne == 3) AOptions.AfficherHtml(false);
    if (ALigne == 4) AOptions.AppliquerHauteurLigneDefaut = true;
  };
  // Shown first: the HTML engine lays out on a shown list's canvas.
  fiche->Show();
  ASSERT_TRUE(cadre->SetContenu(contenu.get(), {cSelecAvecCheck, cSelecAdapterHauteurLignes}));
  for (int i = 0; i < 3; ++i) Application()->ProcessMessages();
  TVeskListe& grille = *cadre->GetGrille();
  const int32_t defaut = grille.GetDefaultRowHeight();
  const auto hauteur = [&](int32_t ALigne) {
    return grille.GetRowHeights(cadre->LigneVersRangee(ALigne));
  };
  EXPECT_EQ(hauteur(0), defaut);
  EXPECT_GT(hauteur(1), defaut);
  EXPECT_GE(hauteur(2), 2 * defaut);
  EXPECT_GT(hauteur(3), defaut);
  EXPECT_EQ(hauteur(4), defaut);
  EXPECT_EQ(hauteur(5), defaut);
  EXPECT_TRUE(cadre->ListeChoix->GetVisible());
  // Another width, other heights: the long text takes fewer lines in a wider column.
  const int32_t etroite = hauteur(1);
  const String milieu = cadre->GetNomColonne(1);
  const int32_t largeur = cadre->ListeChoix->GetLargeurColonne(milieu);
  cadre->ListeChoix->SetLargeurColonne(milieu, 2 * largeur);
  cadre->AdapterHauteursLignes();
  EXPECT_LT(hauteur(1), etroite);
  cadre->ListeChoix->SetLargeurColonne(milieu, largeur);
  cadre->AdapterHauteursLignes();
  EXPECT_EQ(hauteur(1), etroite);
  EXPECT_TRUE(EnregistrerCapturePng(
      *fiche, String((DossierCaptures() / "cadre-liste-selec-hauteurs.png").u16string())));
  cadre->DetacherContenu();
  Detruire(fiche);
}

// Without the option every data row takes the content's height.
TEST_F(KzListeSelecHauteurs, SansOptionLaHauteurDuContenu) {
  struct TContenuHauteurs : TContenuSelecEssai {
    int32_t GetHauteurLigne(TListeSelec*, int32_t ALigne) override { return 20 + ALigne; }
  };
  TCadreSelecEssai cadre = CreerCadreSelecEssai(nullptr);
  TPossedeEssai<TContenuHauteurs> contenu = PossederEssai<TContenuHauteurs>();
  contenu->FEtats.assign(4, cEtatDecoche);
  ASSERT_TRUE(cadre->SetContenu(contenu.get(), {}));
  for (int32_t ligne = 0; ligne < 4; ++ligne)
    EXPECT_EQ(cadre->GetGrille()->GetRowHeights(cadre->LigneVersRangee(ligne)), 20 + ligne);
  cadre->DetacherContenu();
}

}  // namespace
