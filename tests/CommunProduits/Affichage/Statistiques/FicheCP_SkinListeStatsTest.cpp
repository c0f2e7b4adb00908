// The statistics window over the demo's list of 200 pupils: its factory's owner, its sheets and
// pages refreshed in sheet order, its title through the source's cell names, its busy notice, the
// sheet it opens on, the demo page's statistics button, and the window and its pages freed once
// with their owner.
#include "CommunProduits/Affichage/Statistiques/FicheCP_SkinListeStats.h"

#include <gtest/gtest.h>

#include <array>
#include <span>
#include <string>
#include <vector>

#include "CommunProduits/Affichage/Controles/ConteneursSkinnes.h"
#include "CommunProduits/Affichage/Listes/AscenseursListe.h"
#include "CommunProduits/Affichage/Listes/BoutonImageListe.h"
#include "CommunProduits/Affichage/Listes/GenStatsObjectListe.h"
#include "CommunProduits/Affichage/Listes/HoteSkinListe.h"
#include "CommunProduits/Affichage/Statistiques/FicheCP_FonctionsStats.h"
#include "CommunProduits/Affichage/Statistiques/FicheCP_GenerationGraphiquePointHisto.h"
#include "CommunProduits/Affichage/Statistiques/FicheCP_GenerationStatistiquesListe.h"
#include "CommunProduits/Affichage/Statistiques/InstanciateurStatistiquesListe.h"
#include "CommunProduits/Affichage/Widgets/PanneauTitre.h"
#include "tests/Support/Affichage/BoucleFichesEssai.h"
#include "tools/affichage/page-statistiques.h"

namespace {

// Counts the removals of the components it watches.
class TTemoinLiberations final : public TComponent {
 public:
  KZ_CLASSE(TTemoinLiberations, TComponent)
  using TComponent::TComponent;
  // The watched component keeps no tie of ownership with the witness; FreeNotification only asks
  // it to call Notification here when it is destroyed.
  void Observer(TComponent* AComposant) { AComposant->FreeNotification(this); }
  // Addresses of components already destroyed when a test reads them: compare them, never
  // dereference them.
  std::vector<TComponent*> Liberes;

 protected:
  void Notification(TComponent* AComponent, TOperation AOperation) override {
    TComponent::Notification(AComponent, AOperation);
    // Nothing is filtered out, so a component announced twice stands twice in the list and the
    // comparison with the expected list fails. That is how the tests prove a single release.
    if (AOperation == opRemove) Liberes.push_back(AComponent);
  }
};

// A source that names cells but offers no statistics data.
class TSourceSansDonnees final : public TImplemente<TObjetInterfacable, IDataSourceListe> {
 public:
  TSourceSansDonnees() : TImplemente(true) {}
  bool ChargerCellulesColonne(TAbstractInfoColonneBase*) override { return false; }
  std::vector<TAbstractInfoColonneBase*> GetColonnes(String&, String&) override { return {}; }
  // The same name for every cell: if a refresh ever named a cell of this source, "A1" would show
  // up in the title.
  String GetNomCellule(TPoint) override { return u"A1"; }
  TAbstractInfoColonneBase* GetColonne(int32_t) override { return nullptr; }
  std::array<String, 9> GetNomsNiveaux() override { return {}; }
  void RestaurerListe(TAbstractInfoColonneBase*, TAbstractInfoColonneBase*) override {}
  void SurlignerCellules(std::span<const TListCoord>) override {}
  void SetCellules(int32_t, const std::vector<TypeInfosCell>*) override {}
  void Vider() override {}

 protected:
  ~TSourceSansDonnees() override = default;
};

// A list-less source telling which page asks it: the grouped calculations read the level names
// first when they compute, the distribution and then the point and histogram page highlight the
// list's columns when they refresh.
class TSourceJournalEssai final : public TGenStatsObject {
 public:
  // Calls in the order they arrive, one entry per call; tests clear it before the step they
  // measure.
  std::vector<std::string> Journal;

  bool ChargerCellulesColonne(TAbstractInfoColonneBase*) override { return false; }
  std::vector<TAbstractInfoColonneBase*> GetColonnes(String&, String&) override { return {}; }
  String GetNomCellule(TPoint) override { return u"A1"; }
  TAbstractInfoColonneBase* GetColonne(int32_t) override { return nullptr; }
  std::array<String, 9> GetNomsNiveaux() override {
    Journal.push_back("fonctions");
    return {};
  }
  void RestaurerListe(TAbstractInfoColonneBase*, TAbstractInfoColonneBase*) override {
    Journal.push_back("colonnes");
  }
  void SurlignerCellules(std::span<const TListCoord>) override {}

 protected:
  ~TSourceJournalEssai() override = default;
};

// The position is {column, row}, both counted with the header at 0: {1, 2} is the cell named B2.
// It matters as much as the value, since the window's title is made from the positions.
TypeInfosCell Nombre(double AValeur, TPoint APosition) {
  TypeInfosCell cellule;
  cellule.CreateNombre(AValeur, 1, azDefaut, false);
  cellule.FCellPos = APosition;
  return cellule;
}

// A form holding the demo's list page, a statistics source bound to that list, and a witness for
// releases. The tests create the window themselves through Creer, so that they can give it another
// source or another control.
class FicheSkinListeStats : public TBoucleFichesEssai {
 protected:
  void SetUp() override {
    Application()->CreateForm(FFiche);
    FFiche->SetBounds(100, 100, 420, 500);
    FListe = CreerPageStatistiques(*FFiche);
    FFiche->Show();
    FSource = CreerReference<TGenStatsObjectListe>(*FListe->GetListe());
    // No owner: the witness has to outlive the form and the windows whose removal it records, and
    // TearDown frees it by hand.
    FTemoin = CreerComposant<TTemoinLiberations>(nullptr);
  }
  // The order counts. The forms go first, taking the windows they own while the source and the
  // witness still exist; the services factory is global and is put back to null so that the next
  // test starts without one; the witness goes last, as removals are still reported to it until
  // then.
  void TearDown() override {
    Application()->DestroyComponents();
    DefinirInstanciateursServicesListe(nullptr);
    FSource = nullptr;
    Detruire(FTemoin);
  }
  // The interface reference ends with this function, yet the window lives on through its owner, so
  // the raw pointer holds until that owner is destroyed. Without AControle the list itself is
  // given, which makes its form the owner. The result is null if the factory builds another class.
  TFormSkinListeStats* Creer(IPtr<IDataSourceListe> ASource, TControl* AControle = nullptr) {
    const IPtr<IFicheStats> fiche =
        CreerReference<IInstanciateurStatistiquesListe, TInstanciateurStatistiquesListe>()
            ->CreerFicheStatistiques(AControle ? AControle : FListe, std::move(ASource));
    return dynamic_cast<TFormSkinListeStats*>(fiche.get());
  }
  static std::string Titre(const TFormSkinListeStats& AFiche) {
    return EnUtf8(AFiche.PanelTitre->GetCaption());
  }

  TForm* FFiche = nullptr;
  TKzSkinListe* FListe = nullptr;
  IPtr<TGenStatsObjectListe> FSource;
  TTemoinLiberations* FTemoin = nullptr;
};

TEST_F(FicheSkinListeStats, TheWindowBelongsToTheListsFormElseToTheMainForm) {
  TFormSkinListeStats* fiche = Creer(FSource);
  ASSERT_NE(fiche, nullptr);
  EXPECT_EQ(fiche->GetOwner(), FFiche);
  EXPECT_FALSE(fiche->GetVisible()) << "its caller places and shows it";
  EXPECT_EQ(EnUtf8(fiche->GetCaption()), "Graphique");
  EXPECT_EQ(fiche->GetClientWidth(), 699);
  EXPECT_EQ(fiche->GetClientHeight(), 376);
  EXPECT_TRUE(fiche->GetResizeable());

  // A control with neither owner nor parent leads to no form, which forces the fallback on the
  // main form. Nothing else frees it, hence the Detruire at the end of the test.
  TKzPanelTitre* seul = CreerComposant<TKzPanelTitre>(nullptr);
  TFormSkinListeStats* orpheline = Creer(FSource, seul);
  EXPECT_EQ(orpheline->GetOwner(), Application()->GetMainForm());
  Detruire(seul);
}

TEST_F(FicheSkinListeStats, ThreeSheetsEachHoldingItsPageOverTheWholeSheet) {
  TFormSkinListeStats* fiche = Creer(FSource);
  TKzPageControl& pages = *fiche->PageCtrlStats;
  ASSERT_EQ(pages.GetPageCount(), 3);
  const char* titres[] = {"Statistiques numériques", "Statistiques Camembert",
                          "Statistique point / histogramme"};
  for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(EnUtf8(pages.GetPages(i)->GetCaption()), titres[i]);
  // The sheet before any Show. The choice according to the data is made when the window is shown:
  // the test of the source without data starts from this same sheet and ends on TSPie.
  EXPECT_EQ(pages.GetActivePage(), fiche->TSHistoBase);
  EXPECT_EQ(Titre(*fiche), "Sélectionner des cellules");
  // GetPages follows this order, and the other tests rely on it when they read page 0 as the
  // grouped calculations and page 2 as the points and histogram.
  const std::vector<TTabSheet*> feuilles{fiche->TSFunc, fiche->TSPie, fiche->TSHistoBase};
  ASSERT_EQ(fiche->GetPages().size(), feuilles.size());
  EXPECT_NE(dynamic_cast<TFormFonctionsStats*>(fiche->GetPages()[0]), nullptr);
  EXPECT_NE(dynamic_cast<TFormGenerationStatistiquesListe*>(fiche->GetPages()[1]), nullptr);
  EXPECT_NE(dynamic_cast<TFormGenerationGraphiquePointHisto*>(fiche->GetPages()[2]), nullptr);
  for (size_t i = 0; i < feuilles.size(); ++i) {
    auto* page = dynamic_cast<TControl*>(fiche->GetPages()[i]);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->GetParent(), feuilles[i]) << i;
    EXPECT_EQ(page->GetAlign(), alClient) << i;
    EXPECT_TRUE(page->GetVisible()) << i;
    // The window owns its pages, so destroying it is enough to free them.
    EXPECT_EQ(page->GetOwner(), fiche) << i;
  }
}

TEST_F(FicheSkinListeStats, ASourceWithoutDataGivesEmptySheetsAndOpensOnThePie) {
  TFormSkinListeStats* fiche = Creer(CreerReference<IDataSourceListe, TSourceSansDonnees>());
  // The source implements only IDataSourceListe, not the statistics object the pages work on, so
  // the sheets are built but stay empty. Refreshing and asking for data must still work with no
  // page at all.
  EXPECT_TRUE(fiche->GetPages().empty());
  for (TTabSheet* feuille : {fiche->TSFunc, fiche->TSPie, fiche->TSHistoBase})
    EXPECT_EQ(feuille->GetControlCount(), 0);
  EXPECT_EQ(Titre(*fiche), "Sélectionner des cellules");
  fiche->Actualiser();
  EXPECT_EQ(Titre(*fiche), "Sélectionner des cellules") << "no cell to name";
  EXPECT_FALSE(fiche->AvecDonnees());
  fiche->Show();
  EXPECT_EQ(fiche->PageCtrlStats->GetActivePage(), fiche->TSPie);
}

TEST_F(FicheSkinListeStats, TheTitleNamesTheFirstCellOffTheCornerAndTheLast) {
  TFormSkinListeStats* fiche = Creer(FSource);
  // The corner cell comes first on purpose: the title has to skip it. Thirteen cells in all, this
  // one and six rows of two; the first off the corner is {1, 2}, so B2, and the last is {2, 7}, so
  // C7. Rows form the outer loop, which is what puts C7 at the end.
  std::vector<TypeInfosCell> cellules{Nombre(1, {0, 0})};
  for (int32_t ligne = 2; ligne <= 7; ++ligne)
    for (int32_t colonne = 1; colonne <= 2; ++colonne)
      cellules.push_back(Nombre(ligne, {colonne, ligne}));
  FSource->SetCellules(-1, &cellules);
  fiche->Actualiser();
  EXPECT_EQ(Titre(*fiche), "Plage de sélection de B2 à C7");

  // Only the corner cell: the title stays.
  const std::vector<TypeInfosCell> coin{Nombre(1, {0, 0})};
  FSource->SetCellules(-1, &coin);
  fiche->Actualiser();
  EXPECT_EQ(Titre(*fiche), "Plage de sélection de B2 à C7");
  // Going back to the prompt takes an explicit reset; a refresh that finds no cell to name keeps
  // the former range, as just checked.
  fiche->Reinitialiser();
  EXPECT_EQ(Titre(*fiche), "Sélectionner des cellules");
}

TEST_F(FicheSkinListeStats, ThePagesAreRefreshedInSheetOrder) {
  const IPtr<TSourceJournalEssai> source = CreerReference<TSourceJournalEssai>();
  TFormSkinListeStats* fiche = Creer(IPtr<IDataSourceListe>(source.get()));
  const std::vector<TypeInfosCell> cellules{Nombre(1, {1, 1}), Nombre(2, {1, 2})};
  source->SetCellules(0, &cellules);
  // Creating the window and giving it cells may already have questioned the source; only the calls
  // of the refresh below are to be compared.
  source->Journal.clear();
  fiche->Actualiser();
  // "fonctions" comes from page 0, the first "colonnes" from page 1 and the second from page 2.
  // The last two entries are alike, so the journal proves that the calculations come first, not
  // which of the other two pages precedes the other.
  EXPECT_EQ(source->Journal, (std::vector<std::string>{"fonctions", "colonnes", "colonnes"}));
  // Both ends read A1 because this source gives that name to any position, here {1, 1} and {1, 2}.
  EXPECT_EQ(Titre(*fiche), "Plage de sélection de A1 à A1");
}

TEST_F(FicheSkinListeStats, ShownWithNumbersSelectedItOpensOnTheirCloud) {
  TFormSkinListeStats* fiche = Creer(FSource);
  std::vector<TypeInfosCell> cellules;
  for (int32_t ligne = 1; ligne <= 4; ++ligne) cellules.push_back(Nombre(ligne, {1, ligne}));
  FSource->SetCellules(0, &cellules);
  // No call to Actualiser here: showing the window must refresh it. Column 1, rows 1 to 4, gives
  // B1 to B4.
  fiche->Show();
  EXPECT_EQ(Titre(*fiche), "Plage de sélection de B1 à B4") << "refreshed once placed";
  EXPECT_TRUE(fiche->GetPages()[0]->AvecDonnees());
  EXPECT_TRUE(fiche->GetPages()[2]->AvecDonnees());
  EXPECT_TRUE(fiche->AvecDonnees());
  // Page 0 has data too, yet the window opens on the third sheet: the points win over the grouped
  // calculations.
  EXPECT_EQ(fiche->PageCtrlStats->GetActivePage(), fiche->TSHistoBase);
}

TEST_F(FicheSkinListeStats, TheBusyNoticeShowsWhileSelectingAndGoesAtTheNextRefresh) {
  TFormSkinListeStats* fiche = Creer(FSource);
  fiche->Show();
  EXPECT_FALSE(fiche->NoticeAffichee());
  fiche->SignalerSelectionEnCours();
  // An ASSERT, since the next line dereferences the notice.
  ASSERT_TRUE(fiche->NoticeAffichee());
  EXPECT_EQ(EnUtf8(fiche->GetNotice()->GetCaption()), "En cours de sélection");
  fiche->Reinitialiser();
  EXPECT_TRUE(fiche->NoticeAffichee()) << "a reset is no refresh";
  fiche->Actualiser();
  EXPECT_FALSE(fiche->NoticeAffichee());
}

TEST_F(FicheSkinListeStats, TheWindowAndItsPagesAreFreedOnceWithTheirOwner) {
  TFormSkinListeStats* fiche = Creer(FSource);
  FTemoin->Observer(fiche);
  std::vector<TComponent*> attendus{fiche};
  for (IFicheStats* page : fiche->GetPages()) {
    auto* composant = dynamic_cast<TComponent*>(page);
    FTemoin->Observer(composant);
    attendus.push_back(composant);
  }
  // One destruction runs down the chain: the form owns the window, which owns its three pages. The
  // witness has no owner and survives to be read below.
  Detruire(FFiche);
  // Both lists are sorted because the order of destruction is not under test. Four addresses are
  // expected, once each; a missing or repeated one makes the lists differ.
  std::sort(attendus.begin(), attendus.end());
  std::sort(FTemoin->Liberes.begin(), FTemoin->Liberes.end());
  EXPECT_EQ(FTemoin->Liberes, attendus);
}

TEST_F(FicheSkinListeStats, TheDemoPagesStatisticsButtonOpensAndClosesTheWindow) {
  TKzSkinListeBoutonImage* bouton = FListe->GetAscenseurV()->GetBoutonInterne(bStat);
  ASSERT_NE(bouton, nullptr);
  bouton->Click();
  EXPECT_FALSE(FListe->GetModeTableur()) << "no list-services factory yet";
  // The factory is looked up at the click, not when the list is built, so installing it now is
  // enough for the same button to work.
  DefinirInstanciateursServicesListe(CreerServicesListeStatistiques());
  bouton->Click();
  EXPECT_TRUE(FListe->GetModeTableur());
  auto* fiche = dynamic_cast<TFormSkinListeStats*>(FListe->GetFicheStatistiques());
  ASSERT_NE(fiche, nullptr);
  EXPECT_TRUE(fiche->GetVisible());
  // The same button leaves the mode. From here on the list no longer hands out the window, and the
  // test stops using its pointer.
  bouton->Click();
  EXPECT_FALSE(FListe->GetModeTableur());
  EXPECT_EQ(FListe->GetFicheStatistiques(), nullptr);
}

}  // namespace
