// The spreadsheet mode of the host on a list of 200 rows over an Xi table: the options saved and
// given back, the menu item, the window's life beside the list, and the header gestures through
// the host's own mouse messages.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "CommunProduits/Affichage/Controles/FicheBase.h"
#include "CommunProduits/Affichage/Listes/AscenseursListe.h"
#include "CommunProduits/Affichage/Listes/BoutonImageListe.h"
#include "CommunProduits/Objets/Options/OptionsLibrairies.h"
#include "tests/Support/Affichage/BoucleFichesEssai.h"
#include "tests/Support/Affichage/Listes/ListeTableurEssai.h"

namespace {

// A statistics window that notes what the list asks of it.
class TFicheStatsEssai final : public TImplemente<TKzCustomForm, IFicheStats> {
 public:
  KZ_CLASSE(TFicheStatsEssai, TKzCustomForm)
  using TImplemente::TImplemente;
  // Not owned. The factory sets it right after creating the window, and it must be set before the
  // list sends a notification, since the methods below use it without a test.
  std::vector<std::string>* Journal = nullptr;
  void Actualiser() override { Journal->push_back("actualiser"); }
  void Reinitialiser() override { Journal->push_back("reinitialiser"); }
  void SignalerSelectionEnCours() override { Journal->push_back("en cours"); }
  bool AvecDonnees() override { return false; }
};

// Only the side effect of the initializer matters: it registers the window class during static
// initialization, before a test asks the factory to create one.
[[maybe_unused]] const bool kDescriptionFicheStats = [] {
  EnregistrerDescription<TFicheStatsEssai>([](TFicheStatsEssai&) {});
  return true;
}();

class TInstanciateurStatsEssai final
    : public TImplemente<TObjetInterfacable, IInstanciateurStatistiquesListe> {
 public:
  TInstanciateurStatsEssai() : TImplemente(true) {}
  // Kept in the factory rather than in the window, so the notes can still be read after a window
  // is closed or freed.
  std::vector<std::string> Journal;
  // The last window created, owned by the form and not by this object. It is not reset when the
  // window goes, so after that it must not be dereferenced.
  TFicheStatsEssai* Fiche = nullptr;
  IDataSourceListe* Source = nullptr;
  IPtr<IFicheStats> CreerFicheStatistiques(TControl* AControl,
                                           IPtr<IDataSourceListe> ASource) override {
    // The form holding the control becomes the owner of the window, which is why the tests can
    // follow its life through the form's component count.
    Fiche = CreerComposant<TFicheStatsEssai>(GetParentForm(AControl));
    Fiche->Journal = &Journal;
    Fiche->SetBounds(0, 0, 300, 200);
    // Kept as a bare address for comparison; it does not hold a reference to the source.
    Source = ASource.get();
    return IPtr<IFicheStats>(static_cast<IFicheStats*>(Fiche));
  }
};

class TableurHoteListe : public TBoucleFichesEssai {
 protected:
  void SetUp() override {
    FServices->Statistiques = IPtr<IInstanciateurStatistiquesListe>(FInstanciateur.get());
    DefinirInstanciateursServicesListe(IPtr<IInstanciateursServicesListe>(FServices.get()));
  }
  // The factories are installed globally, so they are withdrawn here to keep the next test from
  // using those of this fixture.
  void TearDown() override { DefinirInstanciateursServicesListe(nullptr); }

  TKzSkinListe& Hote() { return FListe.Hote(); }
  TVeskListe& Grille() { return FListe.Grille(); }
  // The selected cells as (column, data row), sorted.
  std::set<std::pair<int32_t, int32_t>> Selection() {
    std::set<std::pair<int32_t, int32_t>> cellules;
    // Converts a grid row to a data row counted from 1, the inverse of Ligne. With two fixed rows,
    // grid row 2 gives 2 - 2 + 1 = 1. The set also makes the comparison independent of the order
    // in which the grid lists its cells.
    for (const TListCoord& c : Grille().GetCellulesSelectionnees())
      cellules.insert({c.X, c.Y - Grille().GetFixedRows() + 1});
    return cellules;
  }
  // Both bounds are inclusive on each axis, so Rectangle(0, 4, 3, 3) is the five cells of data row
  // 3.
  static std::set<std::pair<int32_t, int32_t>> Rectangle(int32_t AColDe, int32_t AColA,
                                                         int32_t ALigneDe, int32_t ALigneA) {
    std::set<std::pair<int32_t, int32_t>> cellules;
    for (int32_t c = AColDe; c <= AColA; ++c)
      for (int32_t r = ALigneDe; r <= ALigneA; ++r) cellules.insert({c, r});
    return cellules;
  }
  void Souris(UINT AMessage, TPoint APoint, WPARAM AEtat = 0) {
    TListeTableurEssai::Souris(Hote(), AMessage, APoint, AEtat);
  }
  void Cliquer(TPoint APoint, WPARAM AModificateurs = 0) {
    // A click is a drag without any intermediate point.
    TListeTableurEssai::Glisser(Hote(), APoint, {}, AModificateurs);
  }
  // The grid row of data row ARow.
  int32_t Ligne(int32_t ARow) { return Grille().GetFixedRows() + ARow - 1; }

  IPtr<TServicesStatistiquesEssai> FServices = CreerReference<TServicesStatistiquesEssai>();
  IPtr<TInstanciateurStatsEssai> FInstanciateur = CreerReference<TInstanciateurStatsEssai>();
  // Declared last and therefore destroyed first, while the services and the factory above still
  // exist.
  TListeTableurEssai FListe;
};

TEST_F(TableurHoteListe, EnteringSavesTheOptionsAndLeavingGivesThemBack) {
  OptionsLibrairies().debug = true;
  Hote().GetAscenseurV()->ConstruireMenuExport();
  // The option is global, so it is on only while the menu is built and does not leak into the
  // other tests.
  OptionsLibrairies().debug = false;
  Hote().SetAvecBoutonsFleches(true);
  // A selected row makes the up arrow enabled, as asserted next. Without that starting state,
  // finding the arrow disabled in the mode would prove nothing.
  Grille().SetLignesSelectionnees({4});
  ASSERT_TRUE(Hote().GetBoutonInterne(bFlecheHaut)->GetEnabled());
  // Starts from options that exclude cell selection, so that both the flags added on entry and
  // their removal on exit can be seen.
  Hote().SetQovOptions({SansSelection});
  const TListOptions avant = Hote().GetOptions();
  ASSERT_FALSE(avant.Contient(goCellSelect));
  const int32_t largeurAvant = Hote().GetLargeurHorsColonnes();

  Hote().BasculerModeTableur();
  ASSERT_TRUE(Hote().GetModeTableur());
  EXPECT_EQ(Hote().GetQovOptions(), (TQovOptions{AvecMultiSelec, AvecSelectionFixedCol}));
  // The grid keeps the options it had and gains two, whereas the host's own options are replaced
  // as a whole.
  EXPECT_EQ(Hote().GetOptions(), (avant + TListOptions{goRangeSelect, goCellSelect}));
  EXPECT_EQ(EnUtf8(Hote().GetAscenseurV()->GetItemTableur()->Caption),
            "Quitter le mode \"Tableur et statistiques\"");
  // The window beside the list, at its top-right corner, over the host's statistics.
  TFicheStatsEssai* fiche = FInstanciateur->Fiche;
  ASSERT_NE(fiche, nullptr);
  EXPECT_EQ(fiche->GetOwner(), &FListe.Fiche());
  EXPECT_TRUE(fiche->GetVisible());
  EXPECT_EQ(FInstanciateur->Source, static_cast<IDataSourceListe*>(Hote().GetStatistiques()));
  EXPECT_TRUE(Hote().StatistiquesOuvertes());
  // The bands: two blanks and the row count (201 with the title row) on the grid's font, 1.2
  // lines high; the grid moves past them.
  TCanvas& canvas = *Grille().GetCanvasDessin();
  // The expected sizes are measured on the grid's own canvas with the grid's font assigned,
  // because text extents depend on the font of the canvas.
  canvas.GetFont()->Assign(*Grille().GetFont());
  Grille().SetPoliceStandard();
  EXPECT_EQ(Hote().GetLargeurBandeTableur(), canvas.TextWidth(u"  201"));
  // The cast truncates, so a text height of 13 gives 15.6 and then a band of 15.
  EXPECT_EQ(Hote().GetHauteurBandeTableur(), static_cast<int32_t>(canvas.TextHeight(u"0") * 1.2));
  EXPECT_EQ(Grille().GetLeft(), Hote().GetLargeurBandeTableur());
  EXPECT_EQ(Grille().GetTop(), Hote().GetHauteurBandeTableur());
  // The grid normally starts at 1, as checked after the exit. In the mode it starts at the band's
  // width instead, so that 1 is taken off and the band added: 20 outside the columns and a band of
  // 30 would give 49.
  EXPECT_EQ(Hote().GetLargeurHorsColonnes(), largeurAvant - 1 + Hote().GetLargeurBandeTableur());
  // The arrows are disabled while in the mode.
  EXPECT_FALSE(Hote().GetBoutonInterne(bFlecheHaut)->GetEnabled());
  EXPECT_FALSE(Hote().GetBoutonInterne(bFlecheBas)->GetEnabled());

  // Options changed in the mode are lost; the mode cannot end under its open window.
  Hote().SetQovOptions({AvecMultiSelec, AvecModification});
  Hote().DesactiverModeTableur();
  EXPECT_TRUE(Hote().GetModeTableur());
  // A second toggle opens no second window.
  Hote().BasculerModeTableur();
  // The factory overwrites Fiche at each creation, so an unchanged pointer shows that it was not
  // called again.
  EXPECT_EQ(FInstanciateur->Fiche, fiche);

  // The window's own closing leaves the mode.
  fiche->Close();
  EXPECT_FALSE(Hote().GetModeTableur());
  EXPECT_FALSE(Hote().StatistiquesOuvertes());
  EXPECT_EQ(Hote().GetStatistiques(), nullptr);
  // The options saved on entry come back, not the pair set while the mode was active.
  EXPECT_EQ(Hote().GetQovOptions(), TQovOptions{SansSelection});
  EXPECT_EQ(Hote().GetOptions(), avant);
  EXPECT_EQ(Grille().GetLeft(), 1);
  EXPECT_EQ(Hote().GetLargeurHorsColonnes(), largeurAvant);
  EXPECT_EQ(EnUtf8(Hote().GetAscenseurV()->GetItemTableur()->Caption),
            "Activer le mode \"Tableur et statistiques\"");
  // The released window goes at the next turn of the loop.
  const int32_t composants = FListe.Fiche().GetComponentCount();
  Application()->ProcessMessages();
  EXPECT_EQ(FListe.Fiche().GetComponentCount(), composants - 1);
}

TEST_F(TableurHoteListe, WithoutTheStatisticsFactoryTheToggleDoesNothing) {
  // Covers both ways of having no statistics factory: no services installed at all, then services
  // whose Statistiques is null.
  for (const bool avecServices : {false, true}) {
    DefinirInstanciateursServicesListe(
        avecServices ? IPtr<IInstanciateursServicesListe>(FServices.get()) : nullptr);
    // Cleared after the services are installed. The host still sees the change because the
    // installed pointer designates this same object.
    FServices->Statistiques = nullptr;
    Hote().BasculerModeTableur();
    EXPECT_FALSE(Hote().GetModeTableur()) << avecServices;
    EXPECT_EQ(Grille().GetLeft(), 1);
  }
}

TEST_F(TableurHoteListe, TheStatisticsButtonOpensThenClosesTheWindow) {
  TKzSkinListeBoutonImage* bouton = Hote().GetBoutonInterne(bStat);
  bouton->Click();
  ASSERT_TRUE(Hote().StatistiquesOuvertes());
  // The same button closes the window, and the mode ends with it, as it does when the window
  // closes by itself.
  bouton->Click();
  EXPECT_FALSE(Hote().StatistiquesOuvertes());
  EXPECT_FALSE(Hote().GetModeTableur());
}

TEST_F(TableurHoteListe, HeaderGesturesSelectColumnsAndRows) {
  Hote().BasculerModeTableur();
  const int32_t n = TListeTableurEssai::kLignes;
  // One gesture, the cells it must leave selected, and the text shown if the check fails.
  struct TGeste {
    std::function<void()> Faire;
    std::set<std::pair<int32_t, int32_t>> Attendu;
    const char* Nom;
  };
  // Returns an action to run later, so the header's position is looked up when the gesture is
  // played and not when the table is built. The column and modifiers are captured by value because
  // the parameters are gone by then.
  const auto colonne = [this](int32_t C, WPARAM M = 0) {
    return [this, C, M] { Cliquer(FListe.EnteteColonne(C), M); };
  };
  const auto ligne = [this](int32_t R, WPARAM M = 0) {
    return [this, R, M] { Cliquer(FListe.EnteteLigne(Ligne(R)), M); };
  };
  const auto puis = [](std::function<void()> A, std::function<void()> B) {
    return [A, B] {
      A();
      B();
    };
  };
  // Union of two cell sets, used for columns as well as rows. A is taken by value, so the
  // insertion changes only a copy.
  auto lignes = [](std::set<std::pair<int32_t, int32_t>> A, std::set<std::pair<int32_t, int32_t>> B) {
    A.insert(B.begin(), B.end());
    return A;
  };
  // Columns count from 0, so column 1 is the one called B, and a full row spans columns 0 to 4.
  // Shift selects from the first header to the second in either direction, while Ctrl toggles one
  // header and leaves the other selections alone.
  const std::vector<TGeste> gestes = {
      {colonne(1), Rectangle(1, 1, 1, n), "click on B"},
      {puis(colonne(1), colonne(4, MK_SHIFT)), Rectangle(1, 4, 1, n), "B then Shift E"},
      {puis(colonne(4), colonne(1, MK_SHIFT)), Rectangle(1, 4, 1, n), "E then Shift B"},
      {puis(colonne(1), colonne(3, MK_CONTROL)), lignes(Rectangle(1, 1, 1, n), Rectangle(3, 3, 1, n)),
       "B then Ctrl D"},
      {puis(puis(colonne(1), colonne(3, MK_CONTROL)), colonne(1, MK_CONTROL)),
       Rectangle(3, 3, 1, n), "Ctrl on a selected column unselects it"},
      {ligne(3), Rectangle(0, 4, 3, 3), "click on row 3"},
      {puis(ligne(2), ligne(6, MK_SHIFT)), Rectangle(0, 4, 2, 6), "row 2 then Shift row 6"},
      {puis(ligne(3), ligne(5, MK_CONTROL)), lignes(Rectangle(0, 4, 3, 3), Rectangle(0, 4, 5, 5)),
       "row 3 then Ctrl row 5"},
      {puis(puis(ligne(3), ligne(5, MK_CONTROL)), ligne(3, MK_CONTROL)), Rectangle(0, 4, 5, 5),
       "Ctrl on a selected row unselects that row only"},
      {puis(colonne(2), ligne(4, MK_CONTROL)), lignes(Rectangle(2, 2, 1, n), Rectangle(0, 4, 4, 4)),
       "a column, then Ctrl on a row"},
      {[this] {
         // The drag passes through row 5, and the result must hold the whole range from the
         // pressed row to the last one, not just the rows the pointer visited.
         TListeTableurEssai::Glisser(Hote(), FListe.EnteteLigne(Ligne(3)),
                                     {FListe.EnteteLigne(Ligne(5)), FListe.EnteteLigne(Ligne(7))});
       },
       Rectangle(0, 4, 3, 7), "drag from row 3 to row 7"},
      {[this] {
         // Dragging backwards must give the same kind of range, with the pressed column D
         // included.
         TListeTableurEssai::Glisser(Hote(), FListe.EnteteColonne(3),
                                     {FListe.EnteteColonne(2), FListe.EnteteColonne(1)});
       },
       Rectangle(1, 3, 1, n), "drag from D back to B"},
      {[this] { Cliquer({2, 2}); }, Rectangle(0, 4, 1, n), "the corner"},
  };
  for (const TGeste& geste : gestes) {
    // Cells and column flags are both cleared so that each gesture starts from nothing. A leftover
    // selected column could turn a Ctrl click into an unselection.
    Grille().SetCellulesSelectionnees({});
    for (TAbstractInfoColonne* c : Grille().GetColonnesAffichees()) c->Selected = false;
    geste.Faire();
    EXPECT_EQ(Selection(), geste.Attendu) << geste.Nom;
    // The grid must be back at rest after the release; during a row drag, the next test reads 5
    // here.
    EXPECT_EQ(Grille().GetEtatGrille(), 0) << geste.Nom;
  }
}

TEST_F(TableurHoteListe, ADragIsComputedOnceAtItsRelease) {
  Hote().BasculerModeTableur();
  std::vector<std::string>& journal = FInstanciateur->Journal;
  // Entering the mode may already have notified the window, so the notes are cleared to leave only
  // those of the press.
  journal.clear();
  Souris(WM_LBUTTONDOWN, FListe.EnteteLigne(Ligne(3)), MK_LBUTTON);
  EXPECT_EQ(journal, (std::vector<std::string>{"reinitialiser", "en cours", "actualiser"}))
      << "a press computes at once";
  // The anchor holds a grid row, not a data row, hence the conversion through Ligne. Column 0
  // marks a row header.
  EXPECT_EQ(Hote().GetAncreEntete(), (TListCoord{0, Ligne(3)}));
  journal.clear();
  Souris(WM_MOUSEMOVE, FListe.EnteteLigne(Ligne(5)), MK_LBUTTON);
  Souris(WM_MOUSEMOVE, FListe.EnteteLigne(Ligne(6)), MK_LBUTTON);
  EXPECT_EQ(Grille().GetEtatGrille(), 5);
  // Each of the two moves resets the window and reports a selection in progress, but none asks for
  // the computation, which would otherwise be repeated at every mouse message.
  EXPECT_EQ(journal, (std::vector<std::string>{"reinitialiser", "en cours", "reinitialiser",
                                               "en cours"}));
  journal.clear();
  Souris(WM_LBUTTONUP, FListe.EnteteLigne(Ligne(6)));
  // The release adds exactly one entry: the computation put off during the moves.
  EXPECT_EQ(journal, std::vector<std::string>{"actualiser"});
  // The statistics hold the selected cells: five columns of four rows.
  EXPECT_EQ(Hote().GetStatistiques()->GetCellules().size(), 20u);

  // Hovering a header marks it; leaving the host forgets anchor and hover.
  Souris(WM_MOUSEMOVE, FListe.EnteteColonne(2));
  EXPECT_EQ(Hote().GetEnteteSurvole(), (TListCoord{2, 0}));
  Souris(WM_MOUSEMOVE, {2, 2});
  // The corner has its own value, distinct from the {-1, -1} that means no header is hovered.
  EXPECT_EQ(Hote().GetEnteteSurvole(), (TListCoord{-2, -2}));
  Hote().Perform(CM_MOUSELEAVE, 0, 0);
  EXPECT_EQ(Hote().GetEnteteSurvole(), (TListCoord{-1, -1}));
  EXPECT_EQ(Hote().GetAncreEntete(), (TListCoord{-1, -1}));
}

TEST_F(TableurHoteListe, ARectangleDraggedInTheGridCountsRowsByColumns) {
  Hote().BasculerModeTableur();
  std::vector<std::string>& journal = FInstanciateur->Journal;
  journal.clear();
  // The drag goes to the grid itself here, not to the host's header bands, and starts at the
  // centre of a cell.
  TListeTableurEssai::Glisser(Grille(), FListe.CentreCellule(1, Ligne(2)),
                              {FListe.CentreCellule(2, Ligne(4)), FListe.CentreCellule(2, Ligne(7))});
  EXPECT_EQ(Selection(), Rectangle(1, 2, 2, 7));
  // Data rows 2 to 7 make six and columns 1 to 2 make two, hence 6x2 with rows first, and the 12
  // cells expected in the statistics.
  EXPECT_EQ(EnUtf8(Hote().GetLibelleSelection()->GetCaption()), "6x2");
  // Only the last note is checked: whatever the moves produced before it, the gesture has to end
  // with a computation.
  EXPECT_EQ(journal.back(), "actualiser");
  EXPECT_EQ(Hote().GetStatistiques()->GetCellules().size(), 12u);
  // Ctrl+A selects every cell.
  uint16_t touche = u'A';
  Hote().TraiterRaccourcis(touche, ssCtrl);
  // Five columns of 200 rows, so 1000 cells.
  EXPECT_EQ(Selection().size(), size_t{5 * TListeTableurEssai::kLignes});
}

TEST_F(TableurHoteListe, ReplacingTheAdapterOrFreeingTheWindowLeavesTheMode) {
  Hote().BasculerModeTableur();
  // Frees the window directly, without Close. The host must notice this too, rather than keep a
  // pointer to a destroyed window.
  Detruire(FInstanciateur->Fiche);
  EXPECT_FALSE(Hote().StatistiquesOuvertes());
  EXPECT_FALSE(Hote().GetModeTableur());
  Hote().BasculerModeTableur();
  // Shows that the mode can be entered again after such a loss, and makes sure the next check
  // starts from an active mode.
  ASSERT_TRUE(Hote().GetModeTableur());
  // Assigning the adapter already in place counts as a replacement and ends the mode as well.
  Hote().SetInterfaceur(Hote().GetInterfaceur());
  EXPECT_FALSE(Hote().GetModeTableur());
  // A host freed in the mode closes its window first.
  Hote().BasculerModeTableur();
  // No expectation follows: the test passes if freeing the host with its window open, then running
  // the loop for the pending messages, goes through without a failure.
  Detruire(&Hote());
  Application()->ProcessMessages();
}

}  // namespace
