/*
 * Exercises a list host control, which wraps an inner grid and adds scroll bars, buttons, counters
 * and relayed events, on a real form shown for each test. The fixture builds the form and the
 * host. Tests then set state through the host, act on the grid or on its host interface, and read
 * the result back from either side. The relay tests use Hote(), the host as the grid sees it, so
 * they can fire a notification without simulating user input. Small recorder structs hold what the
 * handlers received, and they must outlive the calls that fire them.
 */
#include "CommunProduits/Affichage/Listes/HoteSkinListe.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "CommunProduits/Affichage/Controles/ControlesStd.h"
#include "CommunProduits/Affichage/Controles/MenuSurgissantDessine.h"
#include "CommunProduits/Affichage/Listes/AscenseursListe.h"
#include "CommunProduits/Affichage/Listes/BoutonImageListe.h"
#include "CommunProduits/Affichage/Listes/ColonnesListe.h"
#include "CommunProduits/Affichage/Plateforme/Application.h"
#include "tests/Support/Affichage/BoucleFichesEssai.h"

namespace {

// Counts the layouts that really ran.
class THoteCompteur final : public TKzSkinListe {
 public:
  using TKzSkinListe::TKzSkinListe;
  // Tests set it back to 0 once the host is built, so layouts run during construction do not
  // count.
  int32_t Agencements = 0;

 protected:
  // Counts first, then lets the base class place the parts, so the counted host still behaves like
  // an ordinary one.
  void AgencerParties() override {
    ++Agencements;
    TKzSkinListe::AgencerParties();
  }
};

// Keeps the sender of the last event it received, whatever the event's signature.
struct TEmetteur {
  // Null means that no event has arrived since the last reset.
  TObject* Sender = nullptr;
  // The event type that the member's address is converted to decides S and A, so one function fits
  // every signature used below. S must derive from TObject for the assignment to compile, and the
  // trailing arguments are ignored.
  template <class S, class... A>
  void Capter(S* ASender, A...) {
    Sender = ASender;
  }
};

class HoteSkinListe : public TBoucleFichesEssai {
 protected:
  // Builds a form, shows it, then puts a 600x400 host inside its 700x500 area. T lets a test
  // substitute a derived host, such as the one counting layouts. Each call creates a new form.
  template <class T = TKzSkinListe>
  T* Hote() {
    TForm* fiche = nullptr;
    Application()->CreateForm(fiche);
    fiche->SetBounds(100, 100, 700, 500);
    fiche->Show();
    auto* hote = CreerComposant<T>(fiche);
    hote->SetParent(fiche);
    hote->SetBounds(0, 0, 600, 400);
    return hote;
  }
};

// Joins the first two bytes of the option set into one number, low byte first. With bytes 0x0F and
// 0x10 this gives 15 + 16 * 256 = 4111, the value expected of a fresh host. The shift binds
// tighter than the |, so only the second byte moves.
uint16_t Stocke(TListOptions AOptions) {
  return static_cast<uint16_t>(AOptions.Octets()[0] | AOptions.Octets()[1] << 8);
}

TEST_F(HoteSkinListe, AFreshHostShowsBothBarsTheExportButtonAndTheGridsDefaults) {
  TKzSkinListe* hote = Hote();
  TVeskListe* grille = hote->GetListe();
  EXPECT_EQ(grille->GetName(), u"Liste");
  EXPECT_EQ(grille->GetParent(), hote);
  // The cast turns the host into its THoteListe part before comparing addresses, since a base
  // subobject need not start where the whole object does.
  EXPECT_EQ(&grille->Hote(), static_cast<THoteListe*>(hote));
  EXPECT_TRUE(hote->GetAscenseurV()->GetVisible());
  EXPECT_TRUE(hote->GetAscenseurH()->GetVisible());
  EXPECT_EQ(hote->GetScrollBars(), ssBoth);
  // Compares each button kind with the test b == bExport, so the loop proves both that the export
  // button is there and that no other one is. The streamed b names the failing kind.
  for (int32_t b = 0; b < kNombreBoutonsInternes; ++b)
    EXPECT_EQ(hote->GetAvecBouton(static_cast<TypeBoutonInterne>(b)), b == bExport) << b;
  EXPECT_EQ(hote->GetBoutonInterne(bExport)->GetName(), u"_bExport");
  EXPECT_EQ(Stocke(hote->GetOptions()), 4111);
  EXPECT_EQ(hote->GetQovOptions().Octets()[0], 1);
  EXPECT_EQ(hote->GetColCount(), 5);
  EXPECT_EQ(hote->GetRowCount(), 5);
  EXPECT_EQ(hote->GetFixedCols(), 1);
  EXPECT_EQ(hote->GetFixedRows(), 1);
  EXPECT_EQ(hote->GetDefaultColWidth(), 64);
  EXPECT_EQ(hote->GetDefaultRowHeight(), 22);
  EXPECT_EQ(hote->GetDefaultMinColWidth(), 16);
  EXPECT_EQ(hote->GetNombreNiveaux(), 0);
  EXPECT_EQ(hote->GetNiveauCourant(), 0);
  EXPECT_FALSE(hote->GetMiseAJourEnCours());
  // The bars' sizes: the system's bar thickness plus 2.
  EXPECT_EQ(hote->GetAscenseurV()->GetWidth(), hote->GetLargeurAscenseurV());
  // As the width is the system thickness plus 2, a value above 2 shows that a real thickness was
  // read.
  EXPECT_GT(hote->GetLargeurAscenseurV(), 2);
}

TEST_F(HoteSkinListe, LevelsAcceptOnlyTheirRangeAndTheLevelWithoutCumulNeedsItsButton) {
  TKzSkinListe* hote = Hote();
  // Values outside the range are ignored, not clamped: after 10 or -1 the count is still 0.
  for (int32_t refuse : {10, -1}) {
    hote->SetNombreNiveaux(refuse);
    EXPECT_EQ(hote->GetNombreNiveaux(), 0) << refuse;
  }
  // Going from no levels to three also moves the current level from 0 to 1.
  hote->SetNombreNiveaux(3);
  EXPECT_EQ(hote->GetNiveauCourant(), 1);
  TKzAscenseurVListe* barre = hote->GetAscenseurV();
  // The buttons run from the highest level down: with three levels, index 0 is level 3 and index 2
  // is level 1.
  EXPECT_EQ(barre->GetBoutonNiveau(0)->GetName(), u"_3Cumul");
  EXPECT_EQ(barre->GetBoutonNiveau(2)->GetName(), u"_1Cumul");
  // Level 0 exists only while the button without cumul is shown, so this request leaves the level
  // at 1.
  hote->SetNiveauCourant(0);
  EXPECT_EQ(hote->GetNiveauCourant(), 1) << "0 without the button without cumul";
  hote->SetNiveauCourant(4);
  EXPECT_EQ(hote->GetNiveauCourant(), 1) << "beyond NombreNiveaux";
  hote->SetNiveauCourant(3);
  EXPECT_EQ(hote->GetNiveauCourant(), 3);
  // Showing this button is what makes level 0 selectable; the same call that was refused above now
  // succeeds.
  hote->SetAvecBoutonSansCumul(true);
  EXPECT_TRUE(hote->GetAvecBoutonSansCumul());
  hote->SetNiveauCourant(0);
  EXPECT_EQ(hote->GetNiveauCourant(), 0);
  // Removing the levels also takes back the button without cumul, resets the current level to 0
  // and leaves no level button, so a lookup by index then returns null.
  hote->SetNombreNiveaux(0);
  EXPECT_FALSE(hote->GetAvecBoutonSansCumul());
  EXPECT_EQ(hote->GetNiveauCourant(), 0);
  EXPECT_EQ(barre->GetBoutonNiveau(0), nullptr);
  // Without levels, the button without cumul cannot be shown.
  hote->SetAvecBoutonSansCumul(true);
  EXPECT_FALSE(hote->GetAvecBoutonSansCumul());
}

TEST_F(HoteSkinListe, TheSelectionCounterCountsRowsCellsOrRowsByColumns) {
  TKzSkinListe* hote = Hote();
  hote->SetColCount(6);
  hote->SetRowCount(8);
  TVeskListe* grille = hote->GetListe();
  TInfosLibelle* compteur = hote->GetLibelleSelection();
  // Row 1 is selected first, then 3 and 1 are added. The repeated 1 is not stored twice, which
  // leaves {1, 3} and a counter of 2.
  grille->SetLignesSelectionnees({1});
  hote->AjouterLignesSelectionnees({3, 1});
  EXPECT_EQ(hote->GetLignesSelectionnees(), (std::vector<uint32_t>{1, 3}));
  EXPECT_EQ(compteur->GetCaption(), u"2");
  // Eight rows less the one fixed row make 7 data rows; the selection plays no part in this
  // figure.
  EXPECT_EQ(hote->GetLibelleExtraction()->GetCaption(), u"7");
  // With goCellSelect on, the counter switches from counting rows to describing the selected block
  // of cells.
  hote->SetOptions(hote->GetOptions() + TListOptions{goCellSelect});
  struct Cas {
    TListCoord De, A;
    const char16_t* Attendu;
  };
  // Coordinates are column then row, but the caption puts rows first. Columns 1 to 2 by rows 1 to
  // 3 give 3x2. When one side is a single line the product is dropped: three columns on one row
  // give 3, four rows in one column give 4.
  for (const Cas& cas :
       {Cas{{1, 2}, {3, 2}, u"3"}, Cas{{1, 1}, {2, 3}, u"3x2"}, Cas{{2, 1}, {2, 4}, u"4"}}) {
    // Starts each case from an empty selection, so the caption can only describe the range just
    // picked.
    grille->ViderSelection();
    grille->SelectionnerPlageCellules(cas.De, cas.A);
    EXPECT_EQ(compteur->GetCaption(), cas.Attendu);
  }
  // A page writing its own caption keeps it.
  compteur->Automatique = false;
  compteur->SetCaption(u"moi");
  // The selection changes after the caption was written, which is the moment an automatic counter
  // would replace the text.
  grille->SelectionnerPlageCellules({1, 1}, {1, 1});
  EXPECT_EQ(compteur->GetCaption(), u"moi");
}

TEST_F(HoteSkinListe, TheUpArrowOfTheTopRowNeedsTheCreationRow) {
  TKzSkinListe* hote = Hote();
  // One setting turns on both arrows; they are still read back as two separate inner buttons.
  hote->SetAvecBoutonsFleches(true);
  EXPECT_TRUE(hote->GetAvecBouton(bFlecheHaut));
  EXPECT_TRUE(hote->GetAvecBouton(bFlecheBas));
  TKzSkinListeBoutonImage* haut = hote->GetBoutonInterne(bFlecheHaut);
  TKzSkinListeBoutonImage* bas = hote->GetBoutonInterne(bFlecheBas);
  // Row 0 is the fixed row, so row 1 is the first data row and has nothing above it to swap with.
  hote->GetListe()->SetLignesSelectionnees({1});
  EXPECT_FALSE(haut->GetEnabled());
  EXPECT_TRUE(bas->GetEnabled());
  // AvecCreation lets the first data row go up. The buttons are then refreshed by hand, so that
  // their state is read under the new options.
  hote->SetQovOptions(hote->GetQovOptions() + TQovOptions{AvecCreation});
  hote->MettreAJourBoutons();
  EXPECT_TRUE(haut->GetEnabled());
  // The last data row cannot go down; two selected rows move neither way.
  hote->GetListe()->SetLignesSelectionnees({4});
  EXPECT_FALSE(bas->GetEnabled());
  hote->GetListe()->SetLignesSelectionnees({2, 3});
  EXPECT_FALSE(haut->GetEnabled());
  EXPECT_FALSE(bas->GetEnabled());
  // A page's handler decides instead.
  struct TFleches {
    // Sets both answers to true whatever the selection is.
    void Etat(TObject*, bool& ABas, bool& AHaut) { ABas = AHaut = true; }
  } fleches;
  // Rows 2 and 3 are still selected, a state that has just disabled both arrows, so finding them
  // enabled can only come from the handler.
  hote->SurUpdateEtatBoutonsFleches = TFlechesEvent(&fleches, &TFleches::Etat);
  hote->MettreAJourBoutons();
  EXPECT_TRUE(haut->GetEnabled());
  EXPECT_TRUE(bas->GetEnabled());
}

TEST_F(HoteSkinListe, ScrollBarsShowsOnlyTheInnerBarsAsked) {
  TKzSkinListe* hote = Hote();
  struct Cas {
    TScrollStyle Style;
    bool Verticale, Horizontale;
  };
  // ssBoth comes last, after ssNone, so the run also proves that hidden bars come back.
  for (const Cas& cas : {Cas{ssHorizontal, false, true}, Cas{ssVertical, true, false},
                         Cas{ssNone, false, false}, Cas{ssBoth, true, true}}) {
    hote->SetScrollBars(cas.Style);
    // Looks at the bar inside the panel, not at the panel: the style acts on the former, while the
    // latter may have to stay visible.
    EXPECT_EQ(hote->GetAscenseurV()->GetAscenseur()->GetVisible(), cas.Verticale) << cas.Style;
    EXPECT_EQ(hote->GetAscenseurH()->GetAscenseur()->GetVisible(), cas.Horizontale) << cas.Style;
    EXPECT_EQ(hote->GetScrollBars(), cas.Style);
    // The vertical panel stays for its export button.
    EXPECT_TRUE(hote->GetAscenseurV()->GetVisible());
  }
}

TEST_F(HoteSkinListe, OnlyTheOuterBracketAnswersTrueAndLaysOutOnceAtItsEnd) {
  auto* hote = Hote<THoteCompteur>();
  // Building, parenting and sizing the host may already have caused layouts; only those from here
  // on matter.
  hote->Agencements = 0;
  ASSERT_TRUE(hote->BeginUpdate());
  // A nested call answers false and adds no depth: the single EndUpdate below closes the bracket.
  // A caller should therefore end the update only if its own BeginUpdate answered true.
  EXPECT_FALSE(hote->BeginUpdate());
  // The host's bracket also opens the grid's own column bracket, and the end must close both.
  EXPECT_TRUE(hote->GetListe()->EnModifColonnes());
  // Position requests made inside the bracket are only remembered. The two here, with a change of
  // fixed columns between them, lead to one layout at EndUpdate, not one each.
  hote->AjusterPositions();
  hote->SetFixedCols(2);
  hote->AjusterPositions();
  EXPECT_EQ(hote->Agencements, 0);
  hote->EndUpdate();
  EXPECT_EQ(hote->Agencements, 1);
  EXPECT_FALSE(hote->GetMiseAJourEnCours());
  EXPECT_FALSE(hote->GetListe()->EnModifColonnes());
  // Nothing was left deferred.
  ASSERT_TRUE(hote->BeginUpdate());
  // An empty bracket runs no layout: the count stays at 1, which shows that the earlier request
  // was used up and not kept.
  hote->EndUpdate();
  EXPECT_EQ(hote->Agencements, 1);
  // Outside a bracket the request takes effect at once, bringing the count to 2.
  hote->AjusterPositions();
  EXPECT_EQ(hote->Agencements, 2);
}

TEST_F(HoteSkinListe, RelayedEventsComeFromTheHostUnlessTheGridIsTheirSender) {
  TKzSkinListe* hote = Hote();
  TVeskListe* grille = hote->GetListe();
  // The host seen through the interface the grid calls; firing through it follows the grid's path
  // without needing a real mouse or keyboard action.
  THoteListe& relais = grille->Hote();
  // The recorder and the variables after it are captured by reference in the cases and used later
  // in the loop, so they must stay alive until the end of the test.
  TEmetteur e;
  TListCoord cellule{1, 1};
  TRect rect;
  bool b = true;
  int32_t n = 0;
  TPoint point;
  String texte;
  TypeIndexation indexation = idxAjouter;
  TypeCellSelectKind genre = ctkRow;
  uint16_t touche = 0;
  // Prepares what several cases depend on: goColMoving, without which column moves are refused,
  // the arrow buttons, and two levels so that level button 0 is not null.
  hote->SetOptions(hote->GetOptions() + TListOptions{goColMoving});
  hote->SetAvecBoutonsFleches(true);
  hote->SetNombreNiveaux(2);
  struct Cas {
    const char* Nom;
    std::function<void()> Declencher;
    // True when handlers must receive the grid as sender, false when they must receive the host.
    bool Grille;
  };
  // Each case assigns the event to the recorder, then makes the grid (or a button) fire it.
  const std::vector<Cas> cas = {
      {"OnColumnMoved",
       [&] {
         hote->OnColumnMoved = TMovedEvent(&e, &TEmetteur::Capter);
         relais.ColonneDeplacee(1, 2);
       },
       false},
      {"OnColWidthsChanged",
       [&] {
         hote->OnColWidthsChanged = TNotifyEvent(&e, &TEmetteur::Capter);
         relais.ColWidthsChanged();
       },
       false},
      {"SurTailleColonneChangee",
       [&] {
         hote->SurTailleColonneChangee = TSizeEvent(&e, &TEmetteur::Capter);
         relais.TailleColonneChangee(1);
       },
       false},
      {"OnDrawCell",
       [&] {
         hote->OnDrawCell = TQovDrawCellEvent(&e, &TEmetteur::Capter);
         relais.SurDessinerCellule(1, 1, rect, {});
       },
       false},
      {"OnPreTopLeftChanged",
       [&] {
         hote->OnPreTopLeftChanged = TTopLeftEvent(&e, &TEmetteur::Capter);
         relais.AvantTopLeftChanged(cellule, cellule);
       },
       false},
      {"OnTopLeftChanged",
       [&] {
         hote->OnTopLeftChanged = TNotifyEvent(&e, &TEmetteur::Capter);
         relais.TopLeftChanged(cellule, cellule);
       },
       false},
      {"OnRowCountChanged",
       [&] {
         hote->OnRowCountChanged = TCountEvent(&e, &TEmetteur::Capter);
         relais.ApresChangementNombreLignes();
       },
       false},
      {"OnRowHeightsChanged",
       [&] {
         hote->OnRowHeightsChanged = TNotifyEvent(&e, &TEmetteur::Capter);
         relais.RowHeightsChanged();
       },
       false},
      {"OnRowMoved",
       [&] {
         hote->OnRowMoved = TMovedEvent(&e, &TEmetteur::Capter);
         relais.LigneDeplacee(1, 2);
       },
       false},
      {"OnSelectKind",
       [&] {
         hote->OnSelectKind = TKzCustomSkinListe::TOnSelectKind(&e, &TEmetteur::Capter);
         relais.SurGenreSelection(cellule, genre);
       },
       false},
      {"OnSelectCustomRect",
       [&] {
         hote->OnSelectCustomRect = TKzCustomSkinListe::TOnSelectCustomRect(&e, &TEmetteur::Capter);
         relais.RectSelectionPersonnalise(1, 1, ctkRow, srdCellOverlay, rect);
       },
       false},
      {"OnEditCustomRect",
       [&] {
         hote->OnEditCustomRect = TKzCustomSkinListe::TOnEditCustomRect(&e, &TEmetteur::Capter);
         relais.RectEditionPersonnalise(1, 1, rect);
       },
       false},
      {"SurRequeteCreation",
       [&] {
         hote->SurRequeteCreation = TRequeteEvent(&e, &TEmetteur::Capter);
         relais.SurRequeteCreation(cellule);
       },
       false},
      {"SurRequeteModification",
       [&] {
         hote->SurRequeteModification = TRequeteEvent(&e, &TEmetteur::Capter);
         relais.SurRequeteModification(cellule);
       },
       false},
      {"SurRequeteSuppression",
       [&] {
         hote->SurRequeteSuppression = TRequeteEvent(&e, &TEmetteur::Capter);
         relais.SurRequeteSuppression(cellule);
       },
       false},
      {"SurRequeteDeplacement",
       [&] {
         hote->SurRequeteDeplacement = TRequeteEvent(&e, &TEmetteur::Capter);
         relais.SurRequeteDeplacement(cellule);
       },
       false},
      {"SurRequeteSelection",
       [&] {
         hote->SurRequeteSelection = TRequeteEvent(&e, &TEmetteur::Capter);
         relais.SurRequeteSelection(cellule);
       },
       false},
      {"SurRequeteSelectionBloc",
       [&] {
         hote->SurRequeteSelectionBloc = TNotifyEvent(&e, &TEmetteur::Capter);
         relais.SelectionBlocChangee();
       },
       false},
      {"SurSelection",
       [&] {
         hote->SurSelection = TNotifyEvent(&e, &TEmetteur::Capter);
         // Fired by a true selection change on the grid, not by a direct call. The next case
         // selects row 1 instead of 2, so it too is a change.
         grille->SetLignesSelectionnees({2});
       },
       false},
      {"SurAfficherInfos",
       [&] {
         hote->SurAfficherInfos = TNotifyEvent(&e, &TEmetteur::Capter);
         grille->SetLignesSelectionnees({1});
       },
       false},
      {"SurDeploiement",
       [&] {
         hote->SurDeploiement = TDeploiementEvent(&e, &TEmetteur::Capter);
         relais.SurDeploiement(true, 0);
       },
       false},
      {"SurSuppression",
       [&] {
         hote->SurSuppression = TNotifyEvent(&e, &TEmetteur::Capter);
         relais.DoSuppression();
       },
       false},
      {"SurModification",
       [&] {
         hote->SurModification = TNotifyEvent(&e, &TEmetteur::Capter);
         relais.DoModification();
       },
       false},
      {"SurCreation",
       [&] {
         hote->SurCreation = TCreationEvent(&e, &TEmetteur::Capter);
         relais.DoCreation();
       },
       false},
      {"SurSauverPointeurs",
       [&] {
         hote->SurSauverPointeurs = TNotifyEvent(&e, &TEmetteur::Capter);
         relais.SurSauverPointeurs();
       },
       false},
      {"SurAccederAuPremier",
       [&] {
         hote->SurAccederAuPremier = TRequeteEvent(&e, &TEmetteur::Capter);
         relais.SurAccederAuPremier(cellule);
       },
       false},
      {"SurAvancer",
       [&] {
         hote->SurAvancer = TRequeteEvent(&e, &TEmetteur::Capter);
         relais.SurAvancer(cellule);
       },
       false},
      {"SurRestaurerPointeurs",
       [&] {
         hote->SurRestaurerPointeurs = TNotifyEvent(&e, &TEmetteur::Capter);
         relais.SurRestaurerPointeurs();
       },
       false},
      {"SurAutoriserDeplacementColonne",
       [&] {
         hote->SurAutoriserDeplacementColonne = TAutoriserMoveEvent(&e, &TEmetteur::Capter);
         relais.SurAutoriserDeplacementColonne(1, 2, b);
       },
       false},
      {"SurAutoriserChangerTailleColonne",
       [&] {
         hote->SurAutoriserChangerTailleColonne = TAutoriserSizeEvent(&e, &TEmetteur::Capter);
         relais.SurAutoriserChangerTailleColonne(1, b);
       },
       false},
      {"OnDragTitle",
       [&] {
         hote->OnDragTitle = TChaineEvent(&e, &TEmetteur::Capter);
         relais.TitreGlisser(1, 1, u"titre");
       },
       false},
      {"OnDragCreate",
       [&] {
         hote->OnDragCreate = TDragCreateEvent(&e, &TEmetteur::Capter);
         relais.CreationGlisser(cellule, nullptr);
       },
       false},
      {"OnDropInfos",
       [&] {
         hote->OnDropInfos = TDropInfosEvent(&e, &TEmetteur::Capter);
         relais.SurDepot(nullptr, 0, cellule, cellule);
       },
       false},
      {"OnDragInfos",
       [&] {
         hote->OnDragInfos = TDragInfosEvent(&e, &TEmetteur::Capter);
         relais.SurInfosGlisser(nullptr, 0, cellule, cellule);
       },
       false},
      {"SurParseur",
       [&] {
         hote->SurParseur = TParseurEvent(&e, &TEmetteur::Capter);
         relais.SurParseur(u"x", n);
       },
       false},
      {"OnHintTitre",
       [&] {
         hote->OnHintTitre = THintTitreEvent(&e, &TEmetteur::Capter);
         relais.HintTitre(1, 0);
       },
       false},
      {"OnKeyDown",
       [&] {
         hote->OnKeyDown = TKeyDownEvent(&e, &TEmetteur::Capter);
         relais.SurToucheEnfoncee(touche, {});
       },
       false},
      {"OnMouseEnter",
       [&] {
         hote->OnMouseEnter = TNotifyEvent(&e, &TEmetteur::Capter);
         relais.NotifierMouseEnter();
       },
       false},
      {"OnMouseLeave",
       [&] {
         hote->OnMouseLeave = TNotifyEvent(&e, &TEmetteur::Capter);
         relais.NotifierMouseLeave();
       },
       false},
      {"OnBeforeMouseDown",
       [&] {
         hote->OnBeforeMouseDown = TMouseEvent(&e, &TEmetteur::Capter);
         relais.AvantMouseDown(mbLeft, {}, 5, 5);
       },
       false},
      {"OnMouseDown",
       [&] {
         hote->OnMouseDown = TEvenementSourisPanneau(&e, &TEmetteur::Capter);
         relais.NotifierMouseDown(mbRight, {}, 5, 5);
       },
       false},
      {"OnMouseMove",
       [&] {
         hote->OnMouseMove = TMouseMoveEvent(&e, &TEmetteur::Capter);
         relais.NotifierMouseMove({}, 5, 5);
       },
       false},
      {"OnMouseUp",
       [&] {
         hote->OnMouseUp = TMouseEvent(&e, &TEmetteur::Capter);
         relais.NotifierMouseUp(mbLeft, {}, 5, 5);
       },
       false},
      {"SurSelectionSouris",
       [&] {
         hote->SurSelectionSouris = TNotifyEvent(&e, &TEmetteur::Capter);
         relais.NotifierSelectionSouris();
       },
       false},
      {"OnClick",
       [&] {
         hote->OnClick = TNotifyEvent(&e, &TEmetteur::Capter);
         relais.Click();
       },
       false},
      {"OnDblClick",
       [&] {
         hote->OnDblClick = TNotifyEvent(&e, &TEmetteur::Capter);
         relais.DblClick();
       },
       false},
      {"OnBoutonFlecheClick",
       [&] {
         hote->OnBoutonFlecheClick = TNotifyEventTag(&e, &TEmetteur::Capter);
         // The button is the control clicked, yet the handler must be given the host, not the
         // button.
         hote->GetBoutonInterne(bFlecheBas)->Click();
       },
       false},
      {"OnBoutonCleClick",
       [&] {
         hote->OnBoutonCleClick = TNotifyEvent(&e, &TEmetteur::Capter);
         // Nothing in this test asks for the bCle button to be shown; its object can be fetched
         // and clicked all the same.
         hote->GetBoutonInterne(bCle)->Click();
       },
       false},
      {"OnBoutonCSVClick",
       [&] {
         hote->OnBoutonCSVClick = TNotifyEvent(&e, &TEmetteur::Capter);
         // Through the export menu's whole-copy item.
         hote->GetAscenseurV()->GetItemCopier()->Click();
       },
       false},
      {"OnBoutonNiveauClick",
       [&] {
         hote->OnBoutonNiveauClick = TNotifyEvent(&e, &TEmetteur::Capter);
         // Index 0 is the highest level's button, level 2 here.
         hote->GetAscenseurV()->GetBoutonNiveau(0)->Click();
       },
       false},
      {"OnCalcColWidth",
       [&] {
         // From this case on the grid is the expected sender, except for the final one, which goes
         // back to the host.
         hote->OnCalcColWidth = TOnCalcColWidth(&e, &TEmetteur::Capter);
         relais.CalculerLargeurColonne(1, n, b);
       },
       true},
      {"SurContinuerEdition",
       [&] {
         hote->SurContinuerEdition = TQovContinuerEditionProc(&e, &TEmetteur::Capter);
         relais.SurContinuerEdition(rect, tvRetour, point);
       },
       true},
      {"SurTerminerEdition",
       [&] {
         hote->SurTerminerEdition = TQovTerminerEditionProc(&e, &TEmetteur::Capter);
         relais.SurTerminerEdition();
       },
       true},
      {"SurTerminerCreation",
       [&] {
         hote->SurTerminerCreation = TQovTerminerCreationProc(&e, &TEmetteur::Capter);
         relais.SurTerminerCreation();
       },
       true},
      {"OnHtmlNodeMouseUp",
       [&] {
         hote->OnHtmlNodeMouseUp = TListeHitTestEvent(&e, &TEmetteur::Capter);
         // One relay method serves two events: true as first argument means the mouse-up event,
         // and false, in the next case, the mouse-move one.
         relais.NoeudHtmlSouris(true, 1, 1, nullptr, {}, {});
       },
       true},
      {"OnHtmlNodeMouseMove",
       [&] {
         hote->OnHtmlNodeMouseMove = TListeHitTestEvent(&e, &TEmetteur::Capter);
         relais.NoeudHtmlSouris(false, 1, 1, nullptr, {}, {});
       },
       true},
      {"OnHtmlBeforeBrowse",
       [&] {
         hote->OnHtmlBeforeBrowse = TListeBeforeBrowse(&e, &TEmetteur::Capter);
         relais.AvantNavigationHtml(1, 1, nullptr, b);
       },
       true},
      {"OnIndexationLigne",
       [&] {
         hote->OnIndexationLigne = TOnIndexationLigne(&e, &TEmetteur::Capter);
         relais.IndexationLigne(1, 1, indexation, texte);
       },
       true},
      {"OnBoutonCumulClick",
       [&] {
         hote->OnBoutonCumulClick = TProcBoutonClick(&e, &TEmetteur::Capter);
         relais.SurClicBoutonCumul(1, bcPlus, rect);
       },
       true},
      // Last: the buttons' refresh after other events asks it too.
      {"SurUpdateEtatBoutonsFleches",
       [&] {
         hote->SurUpdateEtatBoutonsFleches = TFlechesEvent(&e, &TEmetteur::Capter);
         hote->MettreAJourBoutons();
       },
       false},
  };
  // Runs the cases in the order of the vector. Handlers stay assigned once their case is over, so
  // an earlier event can fire again during a later case; Sender keeps whichever came last.
  for (const Cas& c : cas) {
    // Without this reset, the pointer left by the previous case would let a silent event pass.
    e.Sender = nullptr;
    c.Declencher();
    // Both branches are cast to TObject* to give the conditional one type, the same one the
    // recorder stores.
    TObject* attendu = c.Grille ? static_cast<TObject*>(grille) : static_cast<TObject*>(hote);
    EXPECT_EQ(e.Sender, attendu) << c.Nom;
  }
}

// Answers OnSelectKind with Reponse and keeps what it was asked.
struct TGenreSelection {
  // Set by the test before each press; it is what the handler writes back to the host.
  TypeCellSelectKind Reponse = ctkCell;
  // Starts outside the grid, so a handler that was not called cannot be mistaken for one asked
  // about a real cell.
  TListCoord Demandee{-1, -1};
  // The kind offered at each call, in order, which reveals the mode the host was in before the
  // answer.
  std::vector<TypeCellSelectKind> Proposees;
  // The offered kind is stored before AKind is overwritten; the other way round, the list would
  // hold the handler's own answers.
  void Repondre(TKzCustomSkinListe*, int32_t ACol, int32_t ARow, TypeCellSelectKind& AKind) {
    Proposees.push_back(AKind);
    Demandee = {ACol, ARow};
    AKind = Reponse;
  }
};

TEST_F(HoteSkinListe, OnSelectKindBeforeAPressSwitchesCellSelectionOnlyForRowOrCell) {
  TKzSkinListe* hote = Hote();
  THoteListe& relais = hote->GetListe()->Hote();
  TGenreSelection g;
  hote->OnSelectKind = TKzCustomSkinListe::TOnSelectKind(&g, &TGenreSelection::Repondre);
  // The press needs pixel positions. The centre of this rectangle falls inside column 1, row 1, so
  // the host must find that same cell when it asks.
  const TRect rect = hote->CellRect(1, 1);
  // Sends one press with the given answer and returns whether cell selection is on afterwards. The
  // option persists between calls, so the order of the expectations matters.
  const auto presser = [&](TypeCellSelectKind AReponse) {
    g.Reponse = AReponse;
    relais.AvantMouseDown(mbLeft, {}, (rect.Left + rect.Right) / 2, (rect.Top + rect.Bottom) / 2);
    return hote->GetOptions().Contient(goCellSelect);
  };
  EXPECT_TRUE(presser(ctkCell));
  EXPECT_EQ(g.Demandee, (TListCoord{1, 1}));
  // ctkCol changes nothing: cell selection stays on from the previous press. Likewise,
  // ctkNoSelection below leaves it off after ctkRow.
  EXPECT_TRUE(presser(ctkCol));
  EXPECT_FALSE(presser(ctkRow));
  EXPECT_FALSE(presser(ctkNoSelection));
  // Each offer reflects the mode left by the press before: rows at first, cells after ctkCell,
  // still cells after ctkCol, then rows after ctkRow.
  EXPECT_EQ(g.Proposees, (std::vector<TypeCellSelectKind>{ctkRow, ctkCell, ctkCell, ctkRow}));
}

TEST_F(HoteSkinListe, TheGridsOwnWidthAndScrollChangesReachTheHostsEvents) {
  TKzSkinListe* hote = Hote();
  struct TJournal {
    std::vector<std::string> Appels;
    void Largeurs(TObject*) { Appels.push_back("largeurs"); }
    // Keeps only the columns, as the test scrolls sideways; a scroll from column 1 to 3 is logged
    // as "avant 1>3".
    void AvantDefilement(TObject*, TListCoord AAncien, TListCoord ANouveau) {
      Appels.push_back("avant " + std::to_string(AAncien.X) + ">" + std::to_string(ANouveau.X));
    }
    void Defilement(TObject*) { Appels.push_back("defilement"); }
  } journal;
  hote->OnColWidthsChanged = TNotifyEvent(&journal, &TJournal::Largeurs);
  hote->OnPreTopLeftChanged = TTopLeftEvent(&journal, &TJournal::AvantDefilement);
  hote->OnTopLeftChanged = TNotifyEvent(&journal, &TJournal::Defilement);
  // Twenty columns of 64 pixels exceed the 600-pixel host, which gives the grid room to scroll.
  hote->SetColCount(20);
  // Adding columns may itself fire the handlers assigned above, so the log is emptied before the
  // two changes under test.
  journal.Appels.clear();
  hote->GetListe()->SetColWidths(2, 90);
  hote->GetListe()->SetLeftCol(3);
  // The fixed column 0 makes 1 the first scrolled column. The notice before scrolling must come
  // ahead of the one after it.
  EXPECT_EQ(journal.Appels, (std::vector<std::string>{"largeurs", "avant 1>3", "defilement"}));
}

TEST_F(HoteSkinListe, UnassignedRequestsAnswerForThemselves) {
  TKzSkinListe* hote = Hote();
  THoteListe& relais = hote->GetListe()->Hote();
  const TListCoord cellule{1, 1};
  // With no handler, requests are granted; a page only needs one to refuse.
  EXPECT_TRUE(relais.SurRequeteCreation(cellule));
  EXPECT_TRUE(relais.SurRequeteModification(cellule));
  EXPECT_TRUE(relais.SurRequeteSuppression(cellule));
  EXPECT_TRUE(relais.SurTerminerCreation());
  EXPECT_TRUE(relais.CreationGlisser(cellule, nullptr));
  EXPECT_EQ(relais.TitreGlisser(1, 1, u"titre"), u"titre");
  int32_t ligne = 5;
  // Without a parser the answer is false and the number passed in is left alone, so it is still 5.
  EXPECT_FALSE(relais.SurParseur(u"x", ligne));
  EXPECT_EQ(ligne, 5);
  // The grid's own move to the next cell stays without handler; a handler may change it.
  TPoint deplacement{0, 1};
  relais.SurContinuerEdition(hote->CellRect(1, 1), tvRetour, deplacement);
  EXPECT_EQ(deplacement, (TPoint{0, 1}));
  struct TSuite {
    TListCoord Cellule;
    // The handler is given a cell, whereas the grid passes a rectangle: the host has to find the
    // cell from it. Its offset is then copied back into the grid's move.
    void Continuer(TVeskListe*, TListCoord ACellule, TypeToucheDeValidation, TListCoord& AOffset) {
      Cellule = ACellule;
      AOffset = {1, 0};
    }
  } suite;
  hote->SurContinuerEdition = TQovContinuerEditionProc(&suite, &TSuite::Continuer);
  // The rectangle of column 2, row 3 must come back as cell {2, 3}, and the move changes from {0,
  // 1} to {1, 0}.
  relais.SurContinuerEdition(hote->CellRect(2, 3), tvTabulationAvant, deplacement);
  EXPECT_EQ(suite.Cellule, (TListCoord{2, 3}));
  EXPECT_EQ(deplacement, (TPoint{1, 0}));
  String texte = u"cellule";
  TypeIndexation indexation = idxAjouter;
  // With no handler the text to index is emptied, so the cell's own content is not kept by
  // default.
  relais.IndexationLigne(1, 1, indexation, texte);
  EXPECT_TRUE(texte.empty());
  hote->SetLibelleCreationCourt(u"Nouveau");
  hote->SetLibelleCreationLong(u"Nouvel utilisateur");
  EXPECT_EQ(relais.LibelleCreation(false), u"Nouveau");
  EXPECT_EQ(relais.LibelleCreation(true), u"Nouvel utilisateur");
  // Columns move only with goColMoving, and never onto or from the levels' column.
  const auto deplacable = [&](int32_t ADe, int32_t AVers) {
    // Starts from an accepted move, so a false result can only be a refusal by the host.
    bool accepte = true;
    relais.SurAutoriserDeplacementColonne(ADe, AVers, accepte);
    return accepte;
  };
  EXPECT_FALSE(deplacable(1, 2));
  hote->SetOptions(hote->GetOptions() + TListOptions{goColMoving});
  EXPECT_TRUE(deplacable(1, 2));
  // Levels shown as columns take column 0, which may then be neither the source nor the target of
  // a move; 1 to 2 remains allowed.
  hote->SetNiveauxEnColonnes(true);
  EXPECT_FALSE(deplacable(0, 2));
  EXPECT_FALSE(deplacable(2, 0));
  EXPECT_TRUE(deplacable(1, 2));
}

TEST_F(HoteSkinListe, ColumnLookupsFollowTheGridsThreeOrders) {
  TKzSkinListe* hote = Hote();
  // Column numbers follow the order of addition and start at 1: A is 1, B is 2, C is 3 and D is 4.
  // Moving or hiding a column does not change them.
  for (const char16_t* nom : {u"A", u"B", u"C", u"D"})
    hote->AjouterColonne(new TInfoColonne(nom, 40, u""));
  // Must come before the attempt to hide C, which then has no effect.
  hote->GetInfoColonneParNom(u"C")->ToujoursVisible = true;
  // Withdrawing permission does not hide a column already shown: D stays on display until it is
  // hidden explicitly.
  hote->GetInfoColonneParNom(u"D")->Autorisee = false;
  hote->SetColonneVisible(u"B", false);
  hote->SetColonneVisible(u"C", false);
  // Moves A to third place in the order, turning A B C D into B C A D.
  hote->DeplacerColonne(u"A", 3);
  // Order B C A D, displayed C A D: B hidden; C always visible; D shown before it was refused.
  EXPECT_EQ(hote->GetNombreColonnes(), 4);
  EXPECT_EQ(hote->GetNumeroColonne(u"C"), 3);
  // Lookups that find nothing answer with a marker: -1 for a number or a rank, an empty text for a
  // name.
  EXPECT_EQ(hote->GetNumeroColonne(u"Z"), -1);
  EXPECT_EQ(hote->GetNomColonne(2), u"B");
  EXPECT_EQ(hote->GetNomColonne(9), u"");
  EXPECT_EQ(hote->GetNomColonneAffichee(1), u"C");
  // Second on display is A, whose number is 1. Only three columns are displayed, so asking for the
  // fourth gives -1.
  EXPECT_EQ(hote->GetNumeroColonneAffichee(2), 1);
  EXPECT_EQ(hote->GetNumeroColonneAffichee(4), -1);
  // First in the order is B, number 2, even though it is hidden; the order counts hidden columns,
  // while the display rank of B is -1.
  EXPECT_EQ(hote->GetNumeroColonneOrdre(1), 2);
  EXPECT_EQ(hote->GetRangOrdreColonne(1), 3);
  EXPECT_EQ(hote->GetRangOrdreColonneParNom(u"D"), 4);
  EXPECT_EQ(hote->GetRangAffichageColonne(2), -1);
  EXPECT_FALSE(hote->EstColonneVisible(u"B"));
  EXPECT_TRUE(hote->EstColonneNumeroVisible(3));
  // Once hidden, D cannot return, as showing a column checks its permission.
  hote->SetColonneVisible(u"D", false);
  hote->SetColonneVisible(u"D", true);
  EXPECT_FALSE(hote->EstColonneVisible(u"D")) << "a column not allowed is not shown again";
  hote->SetLargeurColonne(u"A", 77);
  EXPECT_EQ(hote->GetLargeurColonneNumero(1), 77);
  // Display ranks start at 1 and grid columns at 0, hence the subtraction. With C and A displayed,
  // A has rank 2 and is grid column 1.
  EXPECT_EQ(hote->GetListe()->GetColWidths(hote->GetRangAffichageColonne(1) - 1), 77);
  // An unknown name falls back to the width of grid column 0.
  EXPECT_EQ(hote->GetLargeurColonne(u"Z"), hote->GetListe()->GetColWidths(0));
  // A number with no column behind it is read as a grid position: 40 becomes grid column 39.
  EXPECT_EQ(hote->GetLargeurColonneNumero(40), hote->GetListe()->GetColWidths(39));
  hote->ViderColonnes();
  EXPECT_EQ(hote->GetNombreColonnes(), 0);
}

TEST_F(HoteSkinListe, TheDefaultPopupMenuIsMadeOnceAndBecomesTheHosts) {
  TKzSkinListe* hote = Hote();
  EXPECT_EQ(hote->PopupMenu, nullptr);
  // The first call creates the menu and stores it in PopupMenu; the second returns the same
  // object, so items or handlers added to it are kept.
  TKzPopupMenu* menu = hote->GetPopupMenu();
  EXPECT_EQ(hote->PopupMenu, menu);
  EXPECT_EQ(hote->GetPopupMenu(), menu);
}

TEST_F(HoteSkinListe, TheDebugReportCountsFooterRowsAndSortCriteria) {
  TKzSkinListe* hote = Hote();
  EXPECT_EQ(hote->GetInfosDebug(kTousGenresDebug)->at(dgInfos), u"NombreTris: 0");
  hote->SetNombreFixedBottomRows(2);
  hote->SetNombreTris(3);
  // At most two sort criteria are held: asking for 3 gives 2, and -1 further down gives 0. Unlike
  // the number of levels, out-of-range values are clamped, not ignored.
  EXPECT_EQ(hote->GetNombreTris(), 2);
  // Copied into a String so that the text does not depend on the lifetime of what the call
  // returned.
  const String infos = hote->GetInfosDebug(kTousGenresDebug)->at(dgInfos);
  EXPECT_NE(infos.find(u"<div>2 FixedBottomRows</div>"), String::npos) << EnUtf8(infos);
  // The report has one entry per criterion, here without a column name as no sort has been chosen.
  EXPECT_NE(infos.find(u"NombreTris: 2<br>- Tri1 : <br>- Tri2 : "), String::npos) << EnUtf8(infos);
  hote->SetNombreTris(-1);
  EXPECT_EQ(hote->GetNombreTris(), 0);
  // Menus asked: the default menu, made for it, brought up to date first.
  struct TRemplissage {
    void Remplir(TObject* AMenu) {
      // The cast holds because this handler is assigned to the OnPopup of a TKzPopupMenu, which is
      // the sender it receives.
      static_cast<TKzPopupMenu*>(AMenu)->AjouterItem(u"Copier la liste", TNotifyEvent());
    }
  } remplissage;
  // Asking for a single kind must leave the menu entry out of the result altogether, not return it
  // empty.
  EXPECT_EQ(hote->GetInfosDebug(BitDebug(dgInfos))->count(dgInfosMenu), 0u);
  // The item is added only when OnPopup runs, so finding it in the report proves that the report
  // fires the event before listing the menu.
  hote->GetPopupMenu()->OnPopup = TNotifyEvent(&remplissage, &TRemplissage::Remplir);
  const String menu = hote->GetInfosDebug(kTousGenresDebug)->at(dgInfosMenu);
  EXPECT_NE(menu.find(u"Copier la liste"), String::npos) << EnUtf8(menu);
}

TEST_F(HoteSkinListe, AFreedHostTakesItsGridAndButtonsWithIt) {
  TKzSkinListe* hote = Hote();
  hote->SetAvecBoutonsFleches(true);
  hote->SetNombreNiveaux(2);
  hote->SetNombreFixedBottomRows(2);
  // Frees the host with arrows, level buttons, footer rows and a selection in place, so that its
  // teardown meets more than the default parts.
  hote->GetListe()->SetLignesSelectionnees({1});
  // There is no expectation after this: the check is that destruction completes. The pointer must
  // not be used again.
  Detruire(hote);
}

}  // namespace
