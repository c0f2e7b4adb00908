/*
 * Checks how skin data travel through nested controls: down from the one that receives them, and
 * up when a control without data looks for some. The four levels alternate skinnable and plain
 * panels, so each test also shows that a plain container does not stop the search or the descent.
 * Recues counts the deliveries to a panel and FInitialisations those announced by the top's event.
 */
#include "CommunProduits/Affichage/Controles/Skinnable.h"

#include <gtest/gtest.h>

#include "CommunProduits/Affichage/Plateforme/ControlesStandard.h"

namespace {

// A panel that takes skin data through its holder and counts what it receives.
class TPanneauSkinnable final : public TAvecSkin<TPanel> {
 public:
  KZ_CLASSE(TPanneauSkinnable, TPanel)
  using TAvecSkin::TAvecSkin;

  // Counts before passing on, so a null skin or a repeated one counts as a delivery too.
  void SetKzSkinData(TKzSkinData* ASkinData) override {
    ++Recues;
    TAvecSkin::SetKzSkinData(ASkinData);
  }
  // Gives the tests direct access to the holder, so that they can set or clear data without going
  // through the counting SetKzSkinData.
  TKzCustomSkinnable& Holder() { return KzSkinInformations(); }

  int Recues = 0;
};

// A skinnable top, a plain panel in it holding a skinnable panel, and a skinnable panel in that
// one.
class SkinnableTest : public ::testing::Test {
 protected:
  SkinnableTest() {
    FHaut = CreerComposant<TPanneauSkinnable>(FProprietaire);
    FSimple = Enfant<TPanel>(FHaut);
    FMilieu = Enfant<TPanneauSkinnable>(FSimple);
    FBas = Enfant<TPanneauSkinnable>(FMilieu);
    FSkin = CreerComposant<TKzSkinData>(FProprietaire);
    FAutre = CreerComposant<TKzSkinData>(FProprietaire);
    FHaut->SetOnInitialiseSkinData(TEventInitSkinData(this, &SkinnableTest::Initialise));
  }
  // The panels and the skins share one owner, so destroying it frees them all.
  ~SkinnableTest() override { Detruire(FProprietaire); }

  template <class T>
  T* Enfant(TWinControl* AParent) {
    T* enfant = CreerComposant<T>(FProprietaire);
    enfant->SetParent(AParent);
    return enfant;
  }
  // The event must come after the data are in place: a handler can already read them from the
  // control.
  void Initialise(TKzSkinData* ASkin) {
    ++FInitialisations;
    EXPECT_EQ(ASkin, FHaut->GetKzSkinData());
  }

  TComponent* FProprietaire = CreerComposant<TComponent>(nullptr);
  TPanneauSkinnable* FHaut = nullptr;
  TPanel* FSimple = nullptr;
  TPanneauSkinnable* FMilieu = nullptr;
  TPanneauSkinnable* FBas = nullptr;
  TKzSkinData* FSkin = nullptr;
  TKzSkinData* FAutre = nullptr;
  int FInitialisations = 0;
};

TEST_F(SkinnableTest, LesDonneesDescendentEnTraversantLesConteneursSimples) {
  EXPECT_EQ(FSkin->JeuCouleurs.Nom, u"NEUTRE");
  EXPECT_EQ(FSkin->JeuCouleurs.CouleurClaire, 0xE2E2E2);
  EXPECT_EQ(FSkin->AnimationJauge, atComboPapillon);
  FHaut->SetKzSkinData(FSkin);
  // Setting the same skin again does nothing: no second initialisation, and the middle panel has
  // still received its data only once.
  FHaut->SetKzSkinData(FSkin);
  EXPECT_EQ(FInitialisations, 1);
  EXPECT_EQ(FMilieu->Recues, 1);
  EXPECT_EQ(FMilieu->GetKzSkinData(), FSkin);
  EXPECT_EQ(FBas->GetKzSkinData(), FSkin);

  // Null goes down to the bottom as well, but raises no initialisation event.
  FHaut->SetKzSkinData(nullptr);
  EXPECT_EQ(FInitialisations, 1);
  EXPECT_EQ(FBas->GetKzSkinData(), nullptr);
  EXPECT_FALSE(FBas->IsInitialized());
}

TEST_F(SkinnableTest, UnSkinnableSansDonneesEstSauteDansLaRecherche) {
  FHaut->Holder().SetKzSkinData(FSkin);
  // Both lower panels lose their data without touching their children, leaving the top as the only
  // one with a skin.
  FMilieu->Holder().ResetSkinData(false);
  FBas->Holder().ResetSkinData(false);
  EXPECT_FALSE(FBas->IsInitialized());
  // The search climbs from the bottom past the middle panel, which has no data, and finds the skin
  // of the top. The panel it skipped is not filled on the way.
  FBas->Holder().InitSiNecessaire();
  EXPECT_EQ(FBas->GetKzSkinData(), FSkin);
  EXPECT_FALSE(FMilieu->IsInitialized());

  // Starts from a non-null pointer to show that a failed search resets it. The search looks above
  // its control, so the top finds nothing although it holds a skin itself.
  TKzSkinData* trouvee = FAutre;
  EXPECT_FALSE(TOutilSkinnable::ChercherSkinData(FHaut, trouvee));
  EXPECT_EQ(trouvee, nullptr);
}

TEST_F(SkinnableTest, OublierSansLesFilsLeurLaisseLeursDonnees) {
  FHaut->SetKzSkinData(FSkin);
  // With false only the top forgets; with true, further down, its descendants forget as well.
  FHaut->ResetSkinData(false);
  EXPECT_FALSE(FHaut->IsInitialized());
  EXPECT_EQ(FMilieu->GetKzSkinData(), FSkin);
  // New data replace those the lower panels had kept, so keeping them does not cut a panel off
  // from later changes.
  FHaut->SetKzSkinData(FAutre);
  EXPECT_EQ(FBas->GetKzSkinData(), FAutre);
  FHaut->ResetSkinData(true);
  EXPECT_EQ(FBas->GetKzSkinData(), nullptr);

  TJeuxCouleurs jeu = JeuxCouleursPredefinis().at(9);
  FSkin->SetJeuCouleurs(jeu);
  EXPECT_EQ(FSkin->JeuCouleurs.Nom, jeu.Nom);
  EXPECT_EQ(FSkin->JeuCouleurs.CouleurSombre, jeu.CouleurSombre);
}

}  // namespace
