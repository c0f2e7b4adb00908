// The statistics window as the list in its spreadsheet mode opens it, on the fixture list of 200
// rows, driven by mouse selections: the title, the busy notice while selecting, the pages' figures
// after the release, the sheet it opens on, closing it leaving the mode; and the grab of the list
// in the mode with the window beside it.
#include "CommunProduits/Affichage/Statistiques/FicheCP_SkinListeStats.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "CommunProduits/Affichage/Controles/ConteneursSkinnes.h"
#include "CommunProduits/Affichage/Plateforme/Images.h"
#include "CommunProduits/Affichage/Statistiques/InstanciateurStatistiquesListe.h"
#include "CommunProduits/Affichage/Widgets/PanneauTitre.h"
#include "tests/Support/Affichage/BoucleFichesEssai.h"
#include "tests/Support/Affichage/EnvironnementAffichage.h"
#include "tests/Support/Affichage/Listes/ListeTableurEssai.h"

namespace {

// Counts the removals of the components it watches.
class TTemoinFenetreStatistiques final : public TComponent {
 public:
  KZ_CLASSE(TTemoinFenetreStatistiques, TComponent)
  using TComponent::TComponent;
  void Observer(TComponent* AComposant) { AComposant->FreeNotification(this); }
  std::vector<TComponent*> Liberes;

 protected:
  void Notification(TComponent* AComponent, TOperation AOperation) override {
    TComponent::Notification(AComponent, AOperation);
    if (AOperation == opRemove) Liberes.push_back(AComponent);
  }
};

class FenetreStatistiquesSouris : public TBoucleFichesEssai {
 protected:
  void SetUp() override {
    FListe = std::make_unique<TListeTableurEssai>();
    FServices = CreerReference<TServicesStatistiquesEssai>();
    FServices->Statistiques = CreerReference<IInstanciateurStatistiquesListe,
                                             TInstanciateurStatistiquesListe>();
    DefinirInstanciateursServicesListe(
        IPtr<IInstanciateursServicesListe>(static_cast<IInstanciateursServicesListe*>(
            FServices.get())));
    FTemoin = CreerComposant<TTemoinFenetreStatistiques>(nullptr);
  }
  void TearDown() override {
    FListe.reset();
    DefinirInstanciateursServicesListe(nullptr);
    Detruire(FTemoin);
  }
  TFormSkinListeStats* Ouvrir() {
    FListe->Hote().BasculerModeTableur();
    return dynamic_cast<TFormSkinListeStats*>(FListe->Hote().GetFicheStatistiques());
  }
  // A press on grid cell ADe, the button held over the cells a third and two thirds of the way,
  // then over AVers; not yet released.
  void Presser(TPoint ADe, TPoint AVers) {
    TVeskListe& grille = FListe->Grille();
    TListeTableurEssai::Souris(grille, WM_LBUTTONDOWN, FListe->CentreCellule(ADe.X, ADe.Y),
                               MK_LBUTTON);
    for (int32_t k = 1; k <= 3; ++k) {
      const TPoint cellule{ADe.X + (AVers.X - ADe.X) * k / 3, ADe.Y + (AVers.Y - ADe.Y) * k / 3};
      TListeTableurEssai::Souris(grille, WM_MOUSEMOVE, FListe->CentreCellule(cellule.X, cellule.Y),
                                 MK_LBUTTON);
    }
  }
  void Relacher(TPoint AVers) {
    TListeTableurEssai::Souris(FListe->Grille(), WM_LBUTTONUP,
                               FListe->CentreCellule(AVers.X, AVers.Y), 0);
  }
  static std::string Titre(const TFormSkinListeStats& AFiche) {
    return EnUtf8(AFiche.PanelTitre->GetCaption());
  }

  std::unique_ptr<TListeTableurEssai> FListe;
  IPtr<TServicesStatistiquesEssai> FServices;
  TTemoinFenetreStatistiques* FTemoin = nullptr;
};

TEST_F(FenetreStatistiquesSouris, TheWindowFollowsTheMouseSelectionsUntilItIsClosed) {
  const TQovOptions avant = FListe->Hote().GetQovOptions();
  TFormSkinListeStats* fiche = Ouvrir();
  ASSERT_NE(fiche, nullptr);
  FTemoin->Observer(fiche);
  std::vector<TComponent*> attendus{fiche};
  for (IFicheStats* page : fiche->GetPages()) {
    attendus.push_back(dynamic_cast<TComponent*>(page));
    FTemoin->Observer(attendus.back());
  }
  EXPECT_TRUE(fiche->GetVisible());
  EXPECT_EQ(fiche->GetLeft(), FListe->Hote().ClientToScreen({FListe->Hote().GetWidth(), 0}).X)
      << "beside the list";
  EXPECT_EQ(Titre(*fiche), "Sélectionner des cellules");
  EXPECT_EQ(fiche->PageCtrlStats->GetActivePage(), fiche->TSPie) << "no page has data";

  // B2 to C7: the data rows are the grid's rows, columns from A.
  Presser({1, 2}, {2, 7});
  EXPECT_TRUE(fiche->NoticeAffichee());
  EXPECT_EQ(EnUtf8(fiche->GetNotice()->GetCaption()), "En cours de sélection");
  EXPECT_TRUE(EnregistrerCapturePng(
      *fiche, String((DossierCaptures() / "fenetre-statistiques-selection.png").u16string())));
  Relacher({2, 7});
  EXPECT_FALSE(fiche->NoticeAffichee());
  EXPECT_EQ(Titre(*fiche), "Plage de sélection de B2 à C7");
  // Whole numbers and decimals: the grouped calculations have data.
  ASSERT_EQ(fiche->GetPages().size(), 3u);
  EXPECT_TRUE(fiche->GetPages()[0]->AvecDonnees());
  EXPECT_TRUE(fiche->AvecDonnees());

  // Another range, dragged backwards: the names follow the selection's order.
  Presser({3, 9}, {3, 4});
  Relacher({3, 4});
  EXPECT_EQ(Titre(*fiche), "Plage de sélection de D9 à D4");

  FListe->Grille().SetCellulesSelectionnees({});
  FListe->Hote().SelectionChangee();
  EXPECT_EQ(Titre(*fiche), "Sélectionner des cellules");

  // The title's close button: the mode ends, the options come back, the window and its pages go
  // once, at the loop's next turn.
  fiche->PanelTitre->BoutonStandard(TKzPanelTitre::BoutonQuitter)->Click();
  EXPECT_FALSE(FListe->Hote().GetModeTableur());
  EXPECT_EQ(FListe->Hote().GetFicheStatistiques(), nullptr);
  EXPECT_EQ(FListe->Hote().GetQovOptions(), avant);
  Application()->ProcessMessages();
  std::sort(attendus.begin(), attendus.end());
  std::sort(FTemoin->Liberes.begin(), FTemoin->Liberes.end());
  EXPECT_EQ(FTemoin->Liberes, attendus);
}

TEST_F(FenetreStatistiquesSouris, GrabOfTheListInTheModeWithTheWindowBeside) {
  TFormSkinListeStats* fiche = Ouvrir();
  ASSERT_NE(fiche, nullptr);
  // The towns of E2 to E15: five slices.
  Presser({4, 2}, {4, 15});
  Relacher({4, 15});
  fiche->PageCtrlStats->SetActivePage(fiche->TSPie);
  Application()->ProcessMessages();

  TForm& principale = FListe->Fiche();
  const TRect gauche = principale.GetBoundsRect();
  const TRect droite = fiche->GetBoundsRect();
  TBitmap planche;
  planche.SetSize(droite.Right - gauche.Left, std::max(gauche.Height(), droite.Height()));
  planche.GetCanvas()->GetBrush()->SetColor(clWhite);
  planche.GetCanvas()->FillRect({0, 0, planche.GetWidth(), planche.GetHeight()});
  principale.PaintTo(planche.GetCanvas(), 0, 0);
  fiche->PaintTo(planche.GetCanvas(), droite.Left - gauche.Left, droite.Top - gauche.Top);
  TPngImage png;
  png.Assign(planche);
  png.SaveToFile(String((DossierCaptures() / "fenetre-statistiques.png").u16string()));
}

}  // namespace
