/*
 * Drives the editing side of the selection frame: the pencil, single cells, creation, deletion,
 * arrows and dragging. The test content and container write what the frame asks of them into one
 * shared journal, and most tests compare that journal with the exact expected sequence. A test
 * binds the content with its options, sets the selection and the answers the content will give,
 * clears the journal, then calls the handler a button or the grid would call. The order of entries
 * is thus part of what is checked, above all that an opened edit is closed and that lines reload
 * after a change.
 */
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "CommunProduits/Affichage/Controles/ObjetGlisse.h"
#include "CommunProduits/Affichage/Listes/GrilleListe.h"
#include "CommunProduits/Affichage/Listes/HoteSkinListe.h"
#include "CommunProduits/Affichage/Plateforme/Fiches.h"
#include "CommunProduits/Affichage/Selection/ColonneListeSelec.h"
#include "CommunProduits/Affichage/Selection/KzListeSelec.h"
#include "tests/CommunProduits/Affichage/Selection/EditionSelecEssai.h"
#include "tests/Support/Affichage/BoucleFichesEssai.h"

namespace {

using TLignes = std::vector<int32_t>;

// Four lines of three columns, 0 and 1 editable, all three filled by a creation, in a shown form:
// the pencil goes on only while the frame shows.
class KzListeSelecEditionTest : public TBoucleFichesEssai {
 protected:
  // The container is handed over when the frame is built, while the content comes later through
  // Lier, so that each case can bind it again with other options.
  KzListeSelecEditionTest() {
    FFiche = CreerComposant<TForm>(Application());
    FFiche->SetBounds(10, 10, 600, 400);
    FListe = CreerComposant<TListeSelec>(FFiche, FConteneur.get());
    FListe->SetParent(FFiche);
    FFiche->Show();
  }
  // The form is destroyed in the destructor's body, before the members go, so the content, the
  // container and the journal are still there while the frame is taken down.
  ~KzListeSelecEditionTest() override { Detruire(FFiche); }

  // Columns are defined before the content is bound. The journal is cleared last, so that the
  // entries made by the binding don't mix with those of the action under test.
  void Lier(TypeOptionsListeSelec AOptions) {
    FListe->DefinirColonnes({0, 1, 2}, {-60, -60, -60});
    FListe->DefinirColonnesEditables({0, 1}, {0, 1, 2});
    FContenu->FEtats.assign(4, cEtatDecoche);
    ASSERT_TRUE(FListe->SetContenu(FContenu.get(), AOptions));
    FJournal.clear();
  }
  // Outside check mode the selected lines are the checked ones.
  void Selectionner(const TLignes& ALignes) { FListe->SetCoches(ALignes, {}); }
  void SelectionnerRangee(int32_t ALigne) {
    FListe->GetGrille()->SetLignesSelectionnees({static_cast<uint32_t>(ALigne + 1)});
    FJournal.clear();
  }

  // Must stay declared before the container and the content: members are initialised in
  // declaration order and both are built on this journal. They are also destroyed before it.
  TJournalEssai FJournal;
  IPtr<TConteneurJournalEssai> FConteneur = CreerReference<TConteneurJournalEssai>(FJournal);
  TPossedeEssai<TContenuEditionEssai> FContenu = PossederEssai<TContenuEditionEssai>(FJournal);
  TForm* FFiche = nullptr;
  TListeSelec* FListe = nullptr;
};

// The pencil over the selected lines: every cell's answer, the end of each line's edit, the
// reload after it, and the notifications in between.
TEST_F(KzListeSelecEditionTest, LePinceauEditeChaqueLigneEntreDeuxNotificationsEquilibrees) {
  const struct {
    const char* Cas;
    TLignes Selection;
    std::vector<TReponseEditionEssai> Editions;
    std::vector<int32_t> LignesFin;
    TJournalEssai Attendu;
  } cas[] = {
      {"deux lignes",
       {1, 2},
       {},
       {},
       {"SurEditionLigne 0 l1", "Edition debut", "EditerCellule 1 c0 l1", "Modification 1 1",
        "EditerCellule 1 c1 l1", "Modification 1 1", "SurEditionLigne 3 l1", "Modification 1 1",
        "Edition fin", "Charger", "Selection", "SurEditionLigne 0 l2", "Edition debut",
        "EditerCellule 1 c0 l2", "Modification 1 2", "EditerCellule 1 c1 l2", "Modification 1 2",
        "SurEditionLigne 3 l2", "Modification 1 2", "Edition fin", "Charger", "Selection"}},
      {"abandon à la deuxième colonne",
       {1},
       {{.Fait = true}, {.Fait = false}},
       {},
       {"SurEditionLigne 0 l1", "Edition debut", "EditerCellule 1 c0 l1", "Modification 1 1",
        "EditerCellule 1 c1 l1", "SurEditionLigne 2 l1", "Edition fin", "Charger", "Selection"}},
      {"la ligne déplacée est éditée de nouveau",
       {1},
       {},
       {3, 3},
       {"SurEditionLigne 0 l1", "Edition debut", "EditerCellule 1 c0 l1", "Modification 1 1",
        "EditerCellule 1 c1 l1", "Modification 1 1", "SurEditionLigne 3 l1", "Modification 1 1",
        "Edition fin", "Charger", "Selection", "SurEditionLigne 0 l3", "Edition debut",
        "EditerCellule 1 c0 l3", "Modification 1 3", "EditerCellule 1 c1 l3", "Modification 1 3",
        "SurEditionLigne 3 l3", "Modification 1 3", "Edition fin", "Charger", "Selection"}},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.Cas);
    Lier({cSelecEditableCrayon});
    Selectionner(c.Selection);
    // Both queues are replaced for each case, so that an answer left over from the case before
    // can't be taken by this one.
    FContenu->FEditions.assign(c.Editions.begin(), c.Editions.end());
    FContenu->FLignesFin.assign(c.LignesFin.begin(), c.LignesFin.end());
    FJournal.clear();
    FListe->BoutonCrayonClick(nullptr);
    EXPECT_EQ(FJournal, c.Attendu);
  }
  // Refused at its start: nothing else happens.
  Lier({cSelecEditableCrayon});
  Selectionner({1});
  // The refusal comes before "Edition debut" is sent, so no "Edition fin" is due either.
  FContenu->FDebutAccepte = false;
  FJournal.clear();
  FListe->BoutonCrayonClick(nullptr);
  EXPECT_EQ(FJournal, TJournalEssai{"SurEditionLigne 0 l1"});
}

TEST_F(KzListeSelecEditionTest, UneExceptionDuPinceauPasseApresLaFinDeLigneEtLaFinDEdition) {
  Lier({cSelecEditableCrayon});
  Selectionner({1});
  // The single queued answer raises in the first cell. The second cell is never asked, the line is
  // closed with 2 and no reload follows. The answer is then used up, so the cells in the loop
  // below succeed.
  FContenu->FEditions = {{.Lever = true}};
  FJournal.clear();
  EXPECT_THROW(FListe->BoutonCrayonClick(nullptr), Exception);
  EXPECT_EQ(FJournal, (TJournalEssai{"SurEditionLigne 0 l1", "Edition debut",
                                     "EditerCellule 1 c0 l1", "SurEditionLigne 2 l1",
                                     "Edition fin"}));
  // At the end of the line: GererException 1 decides.
  for (const bool avaler : {false, true}) {
    SCOPED_TRACE(avaler);
    // Now both cells succeed and the end of the line raises. The journal is the same whether the
    // exception is swallowed or not; only its leaving the click differs.
    FContenu->FLeverFin = true;
    FContenu->FAvaler = avaler;
    FJournal.clear();
    if (avaler)
      EXPECT_NO_THROW(FListe->BoutonCrayonClick(nullptr));
    else
      EXPECT_THROW(FListe->BoutonCrayonClick(nullptr), Exception);
    EXPECT_EQ(FJournal,
              (TJournalEssai{"SurEditionLigne 0 l1", "Edition debut", "EditerCellule 1 c0 l1",
                             "Modification 1 1", "EditerCellule 1 c1 l1", "Modification 1 1",
                             "SurEditionLigne 3 l1", "GererException 1", "Edition fin"}));
  }
}

TEST_F(KzListeSelecEditionTest, EditionDUneCellule) {
  const struct {
    const char* Cas;
    int32_t Ligne, Colonne;
    std::vector<TReponseEditionEssai> Editions;
    bool Avaler;
    bool Resultat, Leve;
    TJournalEssai Attendu;
    TLignes Cochees;
  } cas[] = {
      {"faite, la ligne descend",
       1, 0, {{.Ligne = 3}}, false, true, false,
       {"Edition debut", "EditerCellule 0 c0 l1", "Modification 1 1", "Charger", "Selection",
        "Edition fin"},
       {3}},
      {"faite sur place", 1, 1, {{}}, false, true, false,
       {"Edition debut", "EditerCellule 0 c1 l1", "Modification 1 1", "Charger", "Selection",
        "Edition fin"},
       {0}},
      {"abandonnée", 1, 0, {{.Fait = false}}, false, false, false,
       {"Edition debut", "EditerCellule 0 c0 l1", "Edition fin"}, {0}},
      {"exception avalée", 1, 0, {{.Lever = true}}, true, false, false,
       {"Edition debut", "EditerCellule 0 c0 l1", "GererException 0", "Edition fin"}, {0}},
      {"exception rendue", 1, 0, {{.Lever = true}}, false, false, true,
       {"Edition debut", "EditerCellule 0 c0 l1", "GererException 0", "Edition fin"}, {0}},
      {"ligne de création", -1, 0, {}, false, false, false, {}, {0}},
      {"colonne non éditable", 1, 2, {}, false, false, false, {}, {0}},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.Cas);
    Lier({cSelecEditableDoubleClic, cSelecAvecLigneNouveau});
    Selectionner({0});
    FContenu->FEditions.assign(c.Editions.begin(), c.Editions.end());
    FContenu->FAvaler = c.Avaler;
    FJournal.clear();
    int32_t ligne = c.Ligne;
    // Starts as the opposite of the expected result, so that the check can pass only on a value
    // the call returned.
    bool resultat = !c.Resultat;
    if (c.Leve)
      EXPECT_THROW(FListe->EditerCellule(ligne, c.Colonne, {}, true), Exception);
    else
      resultat = FListe->EditerCellule(ligne, c.Colonne, {}, true);
    if (!c.Leve) EXPECT_EQ(resultat, c.Resultat);
    // Whatever the outcome of an edit that began, "Edition fin" comes last, after the reload or
    // after GererException.
    EXPECT_EQ(FJournal, c.Attendu);
    EXPECT_EQ(FListe->GetEnsembleCochees(), c.Cochees);
  }
}

TEST_F(KzListeSelecEditionTest, CreationSurTroisColonnes) {
  Lier({cSelecAvecLigneNouveau});
  // The three creation columns are entered in order, one call each. Between two calls the state
  // stays at cValidationEnAttente. Only the last column reports 3, reloads the lines and sends the
  // modification, after which the state is back at cValidationDebut.
  EXPECT_TRUE(FListe->CreerLigne(0, true));
  EXPECT_EQ(FListe->GetEtatCreation(), cValidationEnAttente);
  EXPECT_TRUE(FListe->CreerLigne(1, true));
  FJournal.clear();
  EXPECT_TRUE(FListe->CreerLigne(2, true));
  EXPECT_EQ(FJournal, (TJournalEssai{"Edition debut", "SurEtatCreation 1",
                                     "EditerCellule 2 c2 l-1", "SurEtatCreation 3", "Charger",
                                     "Selection", "Modification 0 -1", "Edition fin"}));
  EXPECT_EQ(FListe->GetEtatCreation(), cValidationDebut);

  // A refused column ends the creation; the next one starts afresh.
  FContenu->FEditions = {{}, {.Fait = false}};
  EXPECT_TRUE(FListe->CreerLigne(0, true));
  FJournal.clear();
  EXPECT_FALSE(FListe->CreerLigne(1, true));
  EXPECT_EQ(FJournal, (TJournalEssai{"Edition debut", "SurEtatCreation 1",
                                     "EditerCellule 2 c1 l-1", "SurEtatCreation 2",
                                     "Edition fin"}));
  EXPECT_EQ(FListe->GetEtatCreation(), cValidationAbort);
  FJournal.clear();
  EXPECT_TRUE(FListe->CreerLigne(0, true));
  // Entry 0 is "Edition debut", so entry 1 is the state on entering the step: 0 for a fresh start,
  // where a step that continues a creation reports 1.
  EXPECT_EQ(FJournal.at(1), "SurEtatCreation 0");
  EXPECT_TRUE(FListe->CreerLigne(1, true));
  EXPECT_TRUE(FListe->CreerLigne(2, true));
  EXPECT_EQ(FListe->GetEtatCreation(), cValidationDebut);

  // A column outside the creation columns, and a cell edit that raises: reported, then raised.
  Lier({cSelecAvecLigneNouveau});
  // Leaves column 2 out of the creation columns. The step fails without asking the content for a
  // cell: the states go from 0 straight to 2.
  FListe->DefinirColonnesEditables({0, 1}, {0, 1});
  EXPECT_FALSE(FListe->CreerLigne(2, true));
  EXPECT_EQ(FJournal, (TJournalEssai{"Edition debut", "SurEtatCreation 0", "SurEtatCreation 2",
                                     "Edition fin"}));
  FContenu->FEditions = {{.Lever = true}};
  FJournal.clear();
  // State 2 and "Edition fin" are both sent before the exception reaches the caller, so the
  // container isn't left with an open edit.
  EXPECT_THROW(FListe->CreerLigne(0, true), Exception);
  EXPECT_EQ(FJournal, (TJournalEssai{"Edition debut", "SurEtatCreation 0",
                                     "EditerCellule 2 c0 l-1", "SurEtatCreation 2",
                                     "Edition fin"}));
}

TEST_F(KzListeSelecEditionTest, Suppression) {
  // The content is first asked for permission, with the whole set of lines. A refusal is reported
  // back to it and Supprimer is not called. Only a deletion that went through leads to
  // ApresSuppression, the modification and the reload; an exception goes to GererException 3
  // instead.
  const struct {
    const char* Cas;
    bool Autorisee, Leve, Avaler;
    TJournalEssai Attendu;
  } cas[] = {
      {"refusée", false, false, false,
       {"AutoriserSuppression {1,2}", "SurSuppressionRefusee {1,2}", "Edition fin"}},
      {"faite", true, false, false,
       {"AutoriserSuppression {1,2}", "Supprimer {1,2}", "ApresSuppression", "Modification 2 min",
        "Charger", "Selection", "Edition fin"}},
      {"exception avalée", true, true, true,
       {"AutoriserSuppression {1,2}", "Supprimer {1,2}", "GererException 3", "Edition fin"}},
      {"exception rendue", true, true, false,
       {"AutoriserSuppression {1,2}", "Supprimer {1,2}", "GererException 3"}},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.Cas);
    Lier({cSelecSupprPoubelle});
    Selectionner({1, 2});
    // The content is shared by all the cases, so the three answers are set again for each one.
    FContenu->FSuppressionAutorisee = c.Autorisee;
    FContenu->FLeverSuppression = c.Leve;
    FContenu->FAvaler = c.Avaler;
    FJournal.clear();
    if (c.Leve && !c.Avaler)
      EXPECT_THROW(FListe->BoutonPoubelleClick(nullptr), Exception);
    else
      FListe->BoutonPoubelleClick(nullptr);
    EXPECT_EQ(FJournal, c.Attendu);
  }
  // Read-only wins over the bin option: the click doesn't even ask the content for permission, so
  // the journal stays as Lier emptied it.
  Lier({cSelecSupprPoubelle, cSelecLectureSeule});
  FListe->BoutonPoubelleClick(nullptr);
  EXPECT_TRUE(FJournal.empty()) << "read-only deletes nothing";
}

TEST_F(KzListeSelecEditionTest, FlechesSelonLesBornesEtEchangeDesCoches) {
  Lier({cSelecAvecCheck, cSelecAvecBoutonsFleches});
  const struct {
    int32_t Ligne;
    bool Bas, Haut;
  } etats[] = {{0, true, false}, {1, true, true}, {3, false, true}};
  for (const auto& e : etats) {
    SelectionnerRangee(e.Ligne);
    bool bas = false;
    bool haut = false;
    FListe->ListeChoixEtatBoutonsFleches(nullptr, bas, haut);
    EXPECT_EQ(bas, e.Bas) << e.Ligne;
    EXPECT_EQ(haut, e.Haut) << e.Ligne;
  }
  // Line 1 checked, line 2 unchecked by the user: moved down, they change places.
  FListe->SetCoches({1}, {2});
  SelectionnerRangee(1);
  FContenu->FDeplacement = 2;
  FListe->BoutonFlecheClick(nullptr, 1);
  EXPECT_EQ(FJournal,
            (TJournalEssai{"Deplacer 1>2", "Charger", "Selection", "Modification 3 min"}));
  EXPECT_EQ(FListe->GetEnsembleCochees(), TLignes{2});
  EXPECT_EQ(FListe->GetEnsembleDecochees(), TLignes{1});
  EXPECT_EQ(FListe->GetGrille()->GetLignesSelectionnees(), std::vector<uint32_t>{3});
  // Refused: the sets and the selection stay, the lines still reload.
  FContenu->FDeplacement = -1;
  FJournal.clear();
  FListe->BoutonFlecheClick(nullptr, -1);
  EXPECT_EQ(FJournal,
            (TJournalEssai{"Deplacer 2>1", "Charger", "Selection", "Modification 3 min"}));
  EXPECT_EQ(FListe->GetEnsembleCochees(), TLignes{2});
  EXPECT_EQ(FListe->GetGrille()->GetLignesSelectionnees(), std::vector<uint32_t>{3});
}

TEST_F(KzListeSelecEditionTest, GlisserUneLigneMarqueSaPlaceEtFermeSonEdition) {
  Lier({cSelecAvecCheck, cSelecAvecBoutonsFleches, cSelecDropAvecInfoFantome});
  TVeskListe* grille = FListe->GetGrille();
  TDragControlVesk objet(grille, dlaChangerPosition);
  // Grid rows include the fixed ones at the top, so line n of the content sits at row fixes + n.
  const int32_t fixes = grille->GetFixedRows();
  bool accepte = false;
  FListe->ListeChoixDragCreate(nullptr, {1, fixes + 2}, &objet, accepte);
  EXPECT_TRUE(accepte);
  EXPECT_EQ(FJournal, TJournalEssai{"Edition debut"});
  const struct {
    int32_t Destination;
    TDragControlVesk::TDropLinePosition Marque;
  } marques[] = {{0, TDragControlVesk::dlpTop},
                 {2, TDragControlVesk::dlpBottom},
                 {3, TDragControlVesk::dlpBottom}};
  for (const auto& m : marques) {
    FListe->ListeChoixDragInfos(nullptr, &objet, dsDragMove, {1, fixes + 2},
                                {1, fixes + m.Destination});
    EXPECT_EQ(objet.OverlayLine, m.Marque) << m.Destination;
    EXPECT_TRUE(objet.GetAcceptDrag());
    EXPECT_EQ(objet.GetLookDragAction(), dlaChangerPosition);
  }
  FListe->SetCoches({2}, {});
  FContenu->FDeplacement = 0;
  FJournal.clear();
  FListe->ListeChoixOnDropInfos(nullptr, &objet, dtiExchangePos, {1, fixes + 2}, {1, fixes});
  FListe->ListeChoixFinGlisser(nullptr, nullptr, 0, 0);
  EXPECT_EQ(FJournal, (TJournalEssai{"Deplacer 2>0", "Edition fin", "Charger", "Selection",
                                     "Modification 3 min"}));
  EXPECT_EQ(FListe->GetEnsembleCochees(), TLignes{0});
  // A cancelled drag still closes what its start opened.
  FJournal.clear();
  FListe->ListeChoixDragCreate(nullptr, {1, fixes + 2}, &objet, accepte);
  // With no drop in between, the end of the drag has to close the edit by itself; nothing is moved
  // or reloaded.
  FListe->ListeChoixFinGlisser(nullptr, nullptr, 0, 0);
  EXPECT_EQ(FJournal, (TJournalEssai{"Edition debut", "Edition fin"}));
}

TEST_F(KzListeSelecEditionTest, TitreDuGlisserPuisMessageDeSuppressionPuisSelection) {
  Lier({cSelecSupprAvecInfoFantome});
  String titre;
  // The same title request is made twice, before and after a deletion request. The second answer
  // differs because the frame remembers that request, so the order of these calls matters.
  FListe->ListeChoixDragTitle(nullptr, 0, 1, titre);
  EXPECT_EQ(titre, u"Sélection");
  bool autorise = false;
  FListe->ListeChoixSurRequeteSuppression(nullptr, {0, 1}, autorise);
  EXPECT_TRUE(autorise);
  FListe->ListeChoixDragTitle(nullptr, 0, 1, titre);
  EXPECT_EQ(titre, u"interdit");
}

TEST_F(KzListeSelecEditionTest, CellulesEditablesEtRequetes) {
  Lier({cSelecEditableDoubleClic});
  const int32_t fixes = FListe->GetGrille()->GetFixedRows();
  // Without a check column, grid columns 0 to 2 are the content's own. Column 2 is refused because
  // Lier leaves it out of the editable ones. Column 5 matches none of the three and is not
  // refused.
  const struct {
    int32_t Col;
    bool Editable;
  } cas[] = {{0, true}, {1, true}, {2, false}, {5, true}};
  for (const auto& c : cas) {
    bool resultat = !c.Editable;
    FListe->ListeChoixSurRequeteModification(nullptr, {c.Col, fixes + 1}, resultat);
    EXPECT_EQ(resultat, c.Editable) << c.Col;
  }
  FListe->SetEnabled(false);
  EXPECT_FALSE(FListe->EstCelluleEditable(0, 1));
  Lier({cSelecEditableDoubleClic, cSelecLectureSeule});
  // The frame is enabled again so that the read-only option alone accounts for the refusal below.
  FListe->SetEnabled(true);
  EXPECT_FALSE(FListe->EstCelluleEditable(0, 1));
  // Starts true, so the handler has to write the refusal itself.
  bool creation = true;
  FListe->ListeChoixSurRequeteCreation(nullptr, {0, 0}, creation);
  EXPECT_FALSE(creation);
}

// A click on the "Nouveau" line enters the creation columns alone, in their order: neither the
// check column nor an editable column left out of them, also once the columns are defined anew;
// a refused step ends the entry at once.
TEST_F(KzListeSelecEditionTest, LaLigneNouveauSaisitLesColonnesDeCreationSeules) {
  FListe->DefinirColonnes({0, 1, 2}, {-60, -60, -60});
  // Lier isn't used because the creation order differs here: column 2 comes before 0, and column 1
  // is editable but not part of a creation.
  FListe->DefinirColonnesEditables({0, 1}, {2, 0});
  FContenu->FEtats.assign(4, cEtatDecoche);
  ASSERT_TRUE(FListe->SetContenu(FContenu.get(), {cSelecAvecCheck, cSelecAvecLigneNouveau}));
  // Two steps in a row: the first enters with 0, edits column 2 and leaves with 1; the second
  // enters with 1, edits column 0 and ends with 3.
  const TJournalEssai entiere{"SurEtatCreation 0", "EditerCellule 2 c2 l-1", "SurEtatCreation 1",
                              "SurEtatCreation 1", "EditerCellule 2 c0 l-1", "SurEtatCreation 3"};
  const struct {
    const char* Cas;
    bool Redefinir;
    std::deque<TReponseEditionEssai> Editions;
    TJournalEssai Attendu;
  } cas[] = {
      {"à l'ouverture", false, {}, entiere},
      {"colonnes redéfinies", true, {}, entiere},
      {"refusée",
       false,
       {{.Fait = false}},
       {"SurEtatCreation 0", "EditerCellule 2 c2 l-1", "SurEtatCreation 2"}},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.Cas);
    // The width of column 1 goes from 60 to 80, so the new definition is not the same as the old
    // one.
    if (c.Redefinir) FListe->DefinirColonnes({0, 1, 2}, {-60, -80, -60});
    FContenu->FEditions = c.Editions;
    // Pending messages, the layout and a paint come first, so that the rectangle of the "Nouveau"
    // line is read from an up-to-date grid.
    Application()->ProcessMessages();
    TVeskListe& grille = *FListe->GetGrille();
    grille.StockerAgencement();
    grille.PeindreListe();
    const TRect nouveau = grille.GetRectClicCreation();
    ASSERT_GT(nouveau.Height(), 0);
    FJournal.clear();
    // Clicks three line heights in from the left edge and halfway down: for a rectangle from 0 to
    // 20 in height starting at left 0, that is (60, 10).
    const int32_t x = nouveau.Left + 3 * nouveau.Height();
    const int32_t y = (nouveau.Top + nouveau.Bottom) / 2;
    grille.MouseDown(mbLeft, ssLeft, x, y);
    grille.MouseUp(mbLeft, 0, x, y);
    // Keeps only the cell edits and the creation states; other entries made by the click, such as
    // reloads, are outside this test.
    TJournalEssai editions;
    for (const std::string& ligne : FJournal)
      if (ligne.starts_with("EditerCellule") || ligne.starts_with("SurEtatCreation"))
        editions.push_back(ligne);
    EXPECT_EQ(editions, c.Attendu);
    // Finished or refused, the entry is over once the click returns, and the grid must not stay in
    // an interaction mode.
    EXPECT_EQ(grille.GetModeInteraction(), 0);
  }
}

// The grid hands its own "continue" to the column: a creation step gives it back true, with
// Return, only when done and followed by another creation column.
TEST_F(KzListeSelecEditionTest, UneEtapeDeCreationNeContinueQueFaiteEtSuivie) {
  Lier({cSelecAvecLigneNouveau});
  const struct {
    const char* Cas;
    int32_t Colonne;
    std::deque<TReponseEditionEssai> Editions;
    bool Continuer;
  } cas[] = {
      {"faite, une colonne suit", 0, {}, true},
      {"refusée", 1, {{.Fait = false}}, false},
      {"faite, la dernière", 2, {}, false},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.Cas);
    FContenu->FEditions = c.Editions;
    auto& colonne = *static_cast<TInfoColonneListeSelec*>(
        FListe->ListeChoix->GetInfoColonneParNom(FListe->GetNomColonne(c.Colonne)));
    // Both start at the values a stopped step must not leave alike: continuer has to be turned to
    // false by a refusal or by the last column, while fin has to become tvRetour only when another
    // column follows.
    TypeToucheDeValidation fin = tvAucune;
    bool continuer = true;
    // The column is called as the grid calls it, in grid coordinates, so the content's column and
    // the creation line, -1, are converted first.
    colonne.AppliquerProcedureEdition(FListe->GetColonneGrille(c.Colonne),
                                      FListe->LigneVersRangee(-1), fin, continuer);
    EXPECT_EQ(continuer, c.Continuer);
    EXPECT_EQ(fin, c.Continuer ? tvRetour : tvAucune);
  }
}

}  // namespace
