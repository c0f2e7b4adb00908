#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "CommunProduits/Affichage/Listes/GrilleListe.h"
#include "CommunProduits/Affichage/Listes/HoteSkinListe.h"
#include "CommunProduits/Affichage/Selection/KzListeSelec.h"
#include "tests/CommunProduits/Affichage/Selection/ContenuSelecEssai.h"
#include "tests/Support/Affichage/Listes/PersistanceMemoire.h"

namespace {

// Records the sort criteria the frame gives the content.
class TContenuTriEssai : public TContenuCochesEssai {
 public:
  std::pair<int32_t, int32_t> FTri{-1, -1};
  void SurChangementTri(TObject*, int32_t AColonne1, int32_t AColonne2) override {
    FTri = {AColonne1, AColonne2};
  }
};

// What of a frame's columns its settings keep.
struct TEtatColonnesEssai {
  std::vector<int32_t> Colonnes;
  std::vector<int32_t> Affichees;
  std::vector<std::pair<std::string, int32_t>> Largeurs;
  std::string Tri1;
  int32_t PremiereDeplacable = 0;
  int32_t NombreNiveaux = 0;
  bool operator==(const TEtatColonnesEssai&) const = default;
};

void PrintTo(const TEtatColonnesEssai& AEtat, std::ostream* AFlux) {
  *AFlux << "colonnes";
  for (int32_t colonne : AEtat.Colonnes) *AFlux << ' ' << colonne;
  *AFlux << " affichees";
  for (int32_t colonne : AEtat.Affichees) *AFlux << ' ' << colonne;
  for (const auto& [nom, largeur] : AEtat.Largeurs) *AFlux << ' ' << nom << '=' << largeur;
  *AFlux << " tri " << AEtat.Tri1 << " premiere " << AEtat.PremiereDeplacable << " niveaux "
         << AEtat.NombreNiveaux;
}

class KzListeSelecParametres : public ::testing::Test {
 protected:
  IPtr<TPersistanceMemoire> Parametres = CreerReference<TPersistanceMemoire>();
  TPossedeEssai<TContenuTriEssai> Contenu = PossederEssai<TContenuTriEssai>();

  // A frame of four named columns whose settings go to Parametres: manual widths, the key
  // button (order and visibility), a sort, and level column 0.
  TCadreSelecEssai NouveauCadre() {
    TCadreSelecEssai cadre = CreerCadreSelecEssai(nullptr);
    cadre->DefinirColonnes({0, 1, 2, 3}, {100, 100, -60, 100}, {},
                           {u"Nom", u"Classe", u"Age", u"Ville"});
    cadre->SetParametresColonnes(Parametres);
    cadre->SetColonnesNiveaux({0});
    cadre->SetColonnesTri(0, -1);
    cadre->ListeChoix->SetAvecBouton(bCle, true);
    Contenu->FEtats.assign(4, cEtatDecoche);
    EXPECT_TRUE(cadre->SetContenu(Contenu.get(), {cSelecAvecColonnesManuelles}));
    return cadre;
  }
  static TEtatColonnesEssai Etat(TListeSelec& ACadre) {
    TEtatColonnesEssai etat;
    etat.Colonnes = ACadre.GetColonnes();
    etat.Affichees = ACadre.GetColonnesAffichees();
    for (int32_t colonne : ACadre.GetColonnesAffichees()) {
      const String nom = ACadre.GetNomColonne(colonne);
      etat.Largeurs.emplace_back(EnUtf8(nom), ACadre.ListeChoix->GetLargeurColonne(nom));
    }
    etat.Tri1 = EnUtf8(ACadre.ListeChoix->GetNomColonneTri(1));
    etat.PremiereDeplacable = ACadre.ListeChoix->GetPremiereColonneDeplacable();
    etat.NombreNiveaux = ACadre.ListeChoix->GetNombreNiveaux();
    return etat;
  }
};

// One frame's user moves a column, sizes another, sorts by a third and hides a fourth; a new
// frame on the same settings reads each back by column name. Catches a setting lost between
// the frame's column lists and the list's own.
TEST_F(KzListeSelecParametres, UnNouveauCadreRelitCeQueLePremierASauve) {
  TEtatColonnesEssai sauve;
  {
    TCadreSelecEssai cadre = NouveauCadre();
    TKzSkinListe& liste = *cadre->ListeChoix;
    liste.SetPremiereColonneDeplacable(2);
    // "Ville" dragged before "Classe", as the grid reports a user's move.
    liste.DeplacerColonne(u"Ville", 2);
    liste.OnColumnMoved(&liste, 3, 1);
    EXPECT_EQ(cadre->GetColonnes(), (std::vector<int32_t>{0, 3, 1, 2}));
    TVeskListe& grille = *cadre->GetGrille();
    grille.SetRedimensionnement(2, 2, 0);
    liste.SetLargeurColonne(u"Classe", 140);
    grille.SetRedimensionnement(0, -1, 0);
    liste.TrierParTitre(u"Age", 0, 0);
    EXPECT_EQ(Contenu->FTri, std::make_pair(2, -1));
    liste.SetColonneVisible(u"Nom", false);
    cadre->SauverColonnes();
    cadre->RelireColonnes(true);
    sauve = Etat(*cadre);
    cadre->DetacherContenu();
  }
  EXPECT_EQ(sauve.Colonnes, (std::vector<int32_t>{0, 3, 1, 2}));
  EXPECT_EQ(sauve.Affichees, (std::vector<int32_t>{3, 1, 2}));
  EXPECT_EQ(sauve.Tri1, "Age");
  EXPECT_EQ(sauve.PremiereDeplacable, 2);
  Contenu->FTri = {-1, -1};
  TCadreSelecEssai relu = NouveauCadre();
  EXPECT_EQ(Etat(*relu), sauve);
  EXPECT_EQ(Contenu->FTri, std::make_pair(2, -1));
  relu->DetacherContenu();
}

// Without settings nothing is written or read; the flags follow the list's options.
TEST_F(KzListeSelecParametres, OptionsDePersistanceSelonLaListe) {
  TCadreSelecEssai cadre = NouveauCadre();
  EXPECT_EQ(cadre->GetOptionsPersistance(), 1 | 2 | 4 | 0x20 | 0x40 | 0x80);
  cadre->SetParametresColonnes(nullptr);
  Parametres->Ecritures.clear();
  cadre->SauverColonnes();
  EXPECT_FALSE(cadre->ChargerColonnes());
  EXPECT_TRUE(Parametres->Ecritures.empty());
  cadre->DetacherContenu();
}

}  // namespace
