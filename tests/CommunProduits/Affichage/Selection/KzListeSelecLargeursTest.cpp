#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "CommunProduits/Affichage/Listes/GrilleListe.h"
#include "CommunProduits/Affichage/Listes/HoteSkinListe.h"
#include "CommunProduits/Affichage/Selection/KzListeSelec.h"
#include "tests/CommunProduits/Affichage/Selection/ContenuSelecEssai.h"

namespace {

// The widths of a frame's columns: the list's and the frame's own (signed like the reference).
struct TLargeursEssai {
  std::vector<int32_t> Liste;
  std::vector<int32_t> Courantes;
  bool operator==(const TLargeursEssai&) const = default;
};

std::ostream& operator<<(std::ostream& AFlux, const TLargeursEssai& ALargeurs) {
  AFlux << "liste";
  for (int32_t largeur : ALargeurs.Liste) AFlux << ' ' << largeur;
  AFlux << " / courantes";
  for (int32_t largeur : ALargeurs.Courantes) AFlux << ' ' << largeur;
  return AFlux;
}

// The spreading rule worked in integers at 96 dpi: each proportional column's share of the room
// rounded half to even, a share below 10 stopping everything, the last treated column's own
// width taking what rounding left. Once a width is given, the list shows every displayed column
// at least at its least width AMinListe.
TLargeursEssai OracleRepartition(std::vector<int32_t> AReferences, TLargeursEssai AAvant,
                                 bool AManuelles, int32_t AMarges, int32_t AMinWidth,
                                 int32_t ALargeurMin, int32_t ALargeur, bool ATotale,
                                 int32_t AMinListe) {
  for (int32_t& reference : AReferences) {
    if (reference != 0 && std::abs(reference) < 10) reference = reference > 0 ? 10 : -10;
  }
  const size_t nombre = AReferences.size();
  int64_t total = 0;
  int32_t fixe = 0;
  std::vector<int32_t> poids(nombre);
  for (size_t i = 0; i < nombre; ++i) {
    poids[i] = AManuelles ? AAvant.Courantes[i] : AReferences[i];
    if (poids[i] > 0)
      total += poids[i];
    else
      fixe += std::abs(AManuelles ? AAvant.Courantes[i] : AReferences[i]);
  }
  int32_t place = ATotale ? ALargeur : ALargeur - AMarges;
  place = std::max(place, std::max(ALargeurMin, AMinWidth) - AMarges);
  place = std::max(place, fixe) - fixe;
  TLargeursEssai apres = AAvant;
  int32_t somme = 0;
  size_t derniere = nombre;
  bool arretee = false;
  for (size_t i = 0; i < nombre && !arretee; ++i) {
    if (poids[i] <= 0) continue;
    const int64_t produit = int64_t{place} * poids[i];
    int64_t part = produit / total;
    const int64_t reste = produit % total;
    if (2 * reste > total || (2 * reste == total && part % 2 != 0)) ++part;
    arretee = part < 10;
    if (arretee) continue;
    if (somme + part > place) part = place - somme;
    apres.Liste[i] = apres.Courantes[i] = static_cast<int32_t>(part);
    somme += static_cast<int32_t>(part);
    derniere = i;
  }
  if (derniere == nombre) return apres;
  for (int32_t& largeur : apres.Liste) largeur = std::max(largeur, AMinListe);
  if (!arretee) apres.Courantes[derniere] += place - somme;
  return apres;
}

class KzListeSelecLargeurs : public ::testing::Test {
 protected:
  IPtr<TConteneurListeSelecEssai> Conteneur = CreerReference<TConteneurListeSelecEssai>();
  TPossedeEssai<TContenuCochesEssai> Contenu = PossederEssai<TContenuCochesEssai>();
  TCadreSelecEssai Liste = CreerCadreSelecEssai(Conteneur.get());

  ~KzListeSelecLargeurs() override { Liste->DetacherContenu(); }

  // Columns 0, 1, ... with these reference widths.
  void Definir(const std::vector<int32_t>& AReferences) {
    std::vector<int32_t> colonnes;
    for (size_t i = 0; i < AReferences.size(); ++i) colonnes.push_back(static_cast<int32_t>(i));
    Liste->DefinirColonnes(colonnes, AReferences);
  }
  TLargeursEssai Largeurs() {
    TLargeursEssai largeurs;
    for (int32_t colonne : Liste->GetColonnes()) {
      largeurs.Liste.push_back(Liste->ListeChoix->GetLargeurColonne(Liste->GetNomColonne(colonne)));
      largeurs.Courantes.push_back(Liste->GetLargeurColonne(colonne));
    }
    return largeurs;
  }
};

// Random frames against the rule: reference widths of both signs (some 0, some below 10), the
// user's manual widths, separators or none, least widths, the frame's width or the columns'
// room. Catches rounding that drifts from half-to-even, a room that forgets the margins or the
// fixed columns, and a last column pushed below 0.
TEST_F(KzListeSelecLargeurs, RepartitionSelonLaRegleSurDesCadresAuHasard) {
  std::mt19937 alea(104);
  const auto entre = [&](int32_t ABas, int32_t AHaut) {
    return std::uniform_int_distribution<int32_t>(ABas, AHaut)(alea);
  };
  for (int32_t essai = 0; essai < 400; ++essai) {
    std::vector<int32_t> references;
    const int32_t nombre = entre(1, 6);
    for (int32_t i = 0; i < nombre; ++i)
      references.push_back(entre(0, 4) == 0 ? 0 : entre(-90, 150));
    Definir(references);
    TypeOptionsListeSelec options;
    if (entre(0, 1)) options.Inclure(cSelecSansSeparateurColonne);
    Liste->SetOptions(options);
    TSizeConstraints contraintes = Liste->GetConstraints();
    contraintes.MinWidth = entre(0, 2) == 0 ? entre(0, 600) : 0;
    Liste->SetConstraints(contraintes);
    const bool manuelles = entre(0, 1) == 1;
    if (manuelles) {
      // The user's widths: a first spreading, then the widths as they are.
      Liste->RepartirLargeurColonnes(entre(50, 900), false, 0);
      options.Inclure(cSelecAvecColonnesManuelles);
      Liste->SetOptions(options);
    }
    const int32_t largeur = entre(0, 1000);
    const bool totale = entre(0, 1) == 1;
    const int32_t largeurMin = entre(0, 3) == 0 ? entre(0, 700) : 0;
    const TLargeursEssai avant = Largeurs();
    const TLargeursEssai attendues = OracleRepartition(
        references, avant, manuelles, Liste->GetLargeurMarges(), contraintes.MinWidth, largeurMin,
        largeur, totale, Liste->GetGrille()->GetDefaultMinColWidth());
    Liste->RepartirLargeurColonnes(largeur, totale, largeurMin);
    const TLargeursEssai obtenues = Largeurs();
    ASSERT_EQ(obtenues, attendues) << "essai " << essai << " avant " << avant;
    for (size_t i = 0; i < references.size(); ++i) {
      if (references[i] > 0) EXPECT_GE(obtenues.Courantes[i], 0) << "essai " << essai;
    }
  }
}

TEST_F(KzListeSelecLargeurs, CasDeLaRepartition) {
  const int32_t minimum = Liste->GetGrille()->GetDefaultMinColWidth();
  ASSERT_LE(minimum, 33);
  const struct {
    std::vector<int32_t> references;
    int32_t place;  // the columns' room, margins excluded
    TLargeursEssai attendues;
  } cas[] = {
      // The fixed column keeps its 60; the rest shared 2:1.
      {{20, -60, 10}, 400, {{227, 60, 113}, {227, -60, 113}}},
      // Three thirds of 100: the list shows 33 each, the last's own width takes the one left.
      {{1, 1, 1}, 100, {{33, 33, 33}, {33, 33, 34}}},
      // The second share is below 10: it and the third keep the widths they had.
      {{300, 10, 100}, 200, {{146, std::max(10, minimum), 100}, {146, 10, 100}}},
  };
  for (const auto& c : cas) {
    Definir(c.references);
    Liste->SetOptions({});
    Liste->RepartirLargeurColonnes(c.place, true, 0);
    EXPECT_EQ(Largeurs(), c.attendues);
  }
}

// The user widens a middle column: the last takes what is left of the columns' former total,
// and never less than min(20, its width), the frame then laid out again.
TEST_F(KzListeSelecLargeurs, ApresElargissementLaDerniereColonnePrendLeReste) {
  Definir({100, 100, 100});
  Contenu->FEtats.assign(3, cEtatDecoche);
  ASSERT_TRUE(Liste->SetContenu(Contenu.get(), {cSelecAvecColonnesManuelles}));
  int32_t modifications = 0;
  Liste->FSurColonnesModifiees = [&](TListeSelec*) { ++modifications; };
  // A room of 300 pixels, which the layout after a too narrow last column spreads again.
  Liste->SetWidth(300 + Liste->GetLargeurMarges());
  Liste->RepartirLargeurColonnes(300, true, 0);
  ASSERT_EQ(Largeurs().Liste, (std::vector<int32_t>{100, 100, 100}));
  TVeskListe& grille = *Liste->GetGrille();
  const auto elargir = [&](int32_t AColonne, int32_t ALargeur) {
    grille.SetRedimensionnement(2, AColonne, 0);
    Liste->ListeChoix->SetLargeurColonne(Liste->GetNomColonne(AColonne), ALargeur);
    grille.SetRedimensionnement(0, -1, 0);
  };
  elargir(1, 150);
  EXPECT_EQ(Largeurs().Liste, (std::vector<int32_t>{100, 150, 50}));
  EXPECT_EQ(Liste->GetLargeurColonne(2), 50);
  EXPECT_EQ(modifications, 1);
  // 5 pixels would be left: the last gets 20, then the room is shared by 100:195:20.
  elargir(1, 195);
  EXPECT_EQ(Largeurs().Liste, (std::vector<int32_t>{95, 186, 19}));
  EXPECT_EQ(modifications, 2);
}

// Without a container the frame sizes itself, except under alClient, which keeps its size.
TEST_F(KzListeSelecLargeurs, SansConteneurAlClientGardeSaTaille) {
  for (const TAlign alignement : {alClient, alNone}) {
    TCadreSelecEssai cadre = CreerCadreSelecEssai(nullptr);
    cadre->DefinirColonnes({0, 1}, {200, 200});
    cadre->SetAlign(alignement);
    cadre->SetBounds(0, 0, 333, 222);
    Contenu->FEtats.assign(3, cEtatDecoche);
    ASSERT_TRUE(cadre->SetContenu(Contenu.get(), {cSelecAvecCheck}));
    if (alignement == alClient) {
      EXPECT_EQ(cadre->GetWidth(), 333);
      EXPECT_EQ(cadre->GetHeight(), 222);
    } else {
      EXPECT_EQ(cadre->GetWidth(), cadre->GetLargeurIdeale());
    }
    cadre->DetacherContenu();
  }
}

// With level columns {0} and the first movable column 2, a column outside the levels cannot go
// before 2; a level column may leave the levels only for another level column's place.
TEST_F(KzListeSelecLargeurs, UneColonneHorsNiveauxNeVaPasAvantLaPremiereDeplacable) {
  Liste->DefinirColonnes({0, 1, 2, 3}, {50, 50, 50, 50});
  Liste->SetColonnesNiveaux({0});
  Liste->ListeChoix->SetAvecBouton(bCle, true);
  Contenu->FEtats.assign(3, cEtatDecoche);
  ASSERT_TRUE(Liste->SetContenu(Contenu.get(), {cSelecAvecColonnesManuelles}));
  Liste->ListeChoix->SetPremiereColonneDeplacable(2);
  const auto autorise = [this](int32_t ADe, int32_t AVers) {
    bool resultat = true;
    Liste->ListeChoix->SurAutoriserDeplacementColonne(Liste->ListeChoix, ADe, AVers, resultat);
    return resultat;
  };
  EXPECT_FALSE(autorise(3, 1));
  EXPECT_FALSE(autorise(3, 0));
  EXPECT_TRUE(autorise(3, 2));
  EXPECT_TRUE(autorise(0, 1));
  // Column 2 at position 2 is not a level column.
  EXPECT_FALSE(autorise(0, 2));
}

}  // namespace
