/*
 * Exercises TListeSelec, a frame that shows a content's lines with check boxes, using contents
 * whose states, refusals and incompatible pairs are set by hand. A test fills a content, attaches
 * it with SetContenu, acts on the frame, then reads back states, labels or what the container
 * recorded. The frame holds two sets, the lines checked and the lines unchecked relative to the
 * initial states. The content is only lent, so one that would die before the frame has to be
 * detached first. Later tests compare random toggles with a small model and follow the lifetime of
 * content and adapter.
 */
#include "CommunProduits/Affichage/Selection/KzListeSelec.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>
#include <vector>

#include "CommunProduits/Affichage/Controles/BoiteCombinee.h"
#include "CommunProduits/Affichage/Controles/Libelle.h"
#include "CommunProduits/Affichage/Dessin/JeuxCouleurs.h"
#include "CommunProduits/Affichage/Listes/HoteSkinListe.h"
#include "CommunProduits/Affichage/Widgets/PanneauSkin.h"
#include "tests/CommunProduits/Affichage/Selection/ContenuSelecEssai.h"
#include "tests/Support/Affichage/Listes/InterfaceurMemoire.h"

namespace {

// Members are destroyed in reverse order, so the frame goes before the content and the container
// it refers to. Keep Liste declared last.
class KzListeSelecTest : public ::testing::Test {
 protected:
  IPtr<TConteneurListeSelecEssai> Conteneur = CreerReference<TConteneurListeSelecEssai>();
  TPossedeEssai<TContenuCochesEssai> Contenu = PossederEssai<TContenuCochesEssai>();
  TCadreSelecEssai Liste = CreerCadreSelecEssai(Conteneur.get());

  // Attaching the same content again makes the frame reload it and start with empty sets, which
  // lets the table tests call this once per row. The assertion leaves only this helper when it
  // fails, not the calling test.
  void Lier(std::vector<TypeEtatCoche> AEtats, TypeOptionsListeSelec AOptions = {cSelecAvecCheck}) {
    Contenu->FEtats = std::move(AEtats);
    ASSERT_TRUE(Liste->SetContenu(Contenu.get(), AOptions));
  }
  // Reads the states through the frame, so the result combines the content's initial states with
  // the toggles made since.
  std::vector<TypeEtatCoche> Etats() {
    std::vector<TypeEtatCoche> etats;
    for (int32_t ligne = 0; ligne < Liste->GetNombreLignes(); ++ligne) {
      etats.push_back(Liste->GetEtatCoche(ligne));
    }
    return etats;
  }
};

// The sets record differences from the initial state, not a history. A mixed line toggled twice
// goes mixed, checked, unchecked and ends with 0 in the unchecked set; a third toggle brings it
// back to mixed and both sets are empty again. Only a line that began mixed can return to mixed,
// and the two pseudo states ignore toggles.
TEST_F(KzListeSelecTest, BasculesDepuisChaqueEtatInitial) {
  const struct {
    TypeEtatCoche initial;
    std::vector<TypeEtatCoche> apresChaqueBascule;
    std::vector<int32_t> cocheesALaFin;
    std::vector<int32_t> decocheesALaFin;
  } cas[] = {
      {cEtatCoche, {cEtatDecoche, cEtatCoche}, {}, {}},
      {cEtatDecoche, {cEtatCoche, cEtatDecoche}, {}, {}},
      {cEtatMixte, {cEtatCoche, cEtatDecoche}, {}, {0}},
      {cEtatMixte, {cEtatCoche, cEtatDecoche, cEtatMixte}, {}, {}},
      {cEtatPseudoCoche, {cEtatPseudoCoche, cEtatPseudoCoche}, {}, {}},
      {cEtatPseudoMixte, {cEtatPseudoMixte}, {}, {}},
  };
  for (const auto& c : cas) {
    Lier({c.initial});
    for (TypeEtatCoche attendu : c.apresChaqueBascule) {
      Liste->BasculerCoche(0, 0);
      EXPECT_EQ(Liste->GetEtatCoche(0), attendu) << c.initial;
    }
    EXPECT_EQ(Liste->GetEnsembleCochees(), c.cocheesALaFin) << c.initial;
    EXPECT_EQ(Liste->GetEnsembleDecochees(), c.decocheesALaFin) << c.initial;
  }
}

TEST_F(KzListeSelecTest, UneBasculeDeDecocheEntreDansLesCocheesSeulement) {
  Lier({cEtatDecoche});
  Liste->BasculerCoche(0, 0);
  EXPECT_EQ(Liste->GetEnsembleCochees(), std::vector<int32_t>{0});
  Liste->BasculerCoche(0, 0);
  EXPECT_TRUE(Liste->SansModificationCoches());
}

TEST_F(KzListeSelecTest, CocherDecocheLesIncompatiblesApresLesAvoirAnnonces) {
  Contenu->FIncompatibles = {{0, 1}, {0, 3}};
  Lier({cEtatDecoche, cEtatCoche, cEtatCoche, cEtatMixte});
  Liste->BasculerCoche(0, 0);
  EXPECT_EQ(Contenu->FDecochagesAnnonces, (std::vector<int32_t>{1, 3}));
  EXPECT_EQ(Etats(),
            (std::vector<TypeEtatCoche>{cEtatCoche, cEtatDecoche, cEtatCoche, cEtatDecoche}));
}

TEST_F(KzListeSelecTest, CocheDeTitreSelonLesLignesAvecCoche) {
  struct TContenuSansCoche : TContenuCochesEssai {
    bool AvecCoche(int32_t ALigne) override { return ALigne != 2; }
  };
  TPossedeEssai<TContenuSansCoche> contenu = PossederEssai<TContenuSansCoche>();
  contenu->FEtats.assign(4, cEtatDecoche);
  Liste->SetContenu(contenu.get(), {cSelecAvecCheck});
  EXPECT_EQ(Liste->GetEtatCocheGenerale(), cEtatDecoche);
  Liste->SetCoches({0, 1}, {});
  EXPECT_EQ(Liste->GetEtatCocheGenerale(), cEtatMixte);
  Liste->SetCoches({0, 1, 3}, {});
  EXPECT_EQ(Liste->GetEtatCocheGenerale(), cEtatCoche);
  // Line -1 stands for the title row and gives the general state.
  EXPECT_EQ(Liste->GetEtatCoche(-1), cEtatCoche);
  // The title box: a full box unchecks every editable line.
  Liste->CliquerCocheTitre();
  EXPECT_TRUE(Liste->GetLignesCochees().empty());
  Liste->CliquerCocheTitre();
  EXPECT_EQ(Liste->GetLignesCochees(), (std::vector<int32_t>{0, 1, 3}));
  // The local content is destroyed when the test body ends, before the fixture's frame, so the
  // frame has to let go of it here.
  Liste->DetacherContenu();
}

TEST_F(KzListeSelecTest, ValidationAnnonceeAuConteneur) {
  const struct {
    bool valider;
    bool abandonner;
    TypeEtatValidation attendu;
    int32_t chargements;
  } cas[] = {
      {true, false, cValidationOk, 0},
      {false, true, cValidationAbort, 1},
      {false, false, cValidationDebut, 1},
  };
  for (const auto& c : cas) {
    Lier({cEtatDecoche, cEtatDecoche});
    Liste->BasculerCoche(1, 0);
    Contenu->FValider = c.valider;
    Contenu->FAbandonner = c.abandonner;
    // Attaching the content loads it too, so the counter is cleared here to count only the loads
    // made by Valider.
    Contenu->FChargements = 0;
    Conteneur->FValidations.clear();
    Liste->Valider();
    EXPECT_EQ(Conteneur->FValidations, std::vector<TypeEtatValidation>{c.attendu});
    EXPECT_EQ(Contenu->FChargements, c.chargements);
    EXPECT_EQ(Liste->GetLignesCochees(), std::vector<int32_t>{1});
    // Lier loads the content again on the next row, and an abandon still armed would make that
    // load fail.
    Contenu->FAbandonner = false;
  }
}

// The exception reaches the caller, yet the container has already been told, or is told on the way
// out, with cValidationOk. Code that listens for the end of a validation must not take Ok as proof
// that the content accepted it.
TEST_F(KzListeSelecTest, ValidationAnnonceeMemeQuandLeContenuLeve) {
  struct TContenuQuiLeve : TContenuCochesEssai {
    bool Valider(TListeSelec*, const TypeLignesSelec&, const TypeLignesSelec&) override {
      throw Exception(u"refus");
    }
  };
  TPossedeEssai<TContenuQuiLeve> contenu = PossederEssai<TContenuQuiLeve>();
  contenu->FEtats = {cEtatDecoche};
  Liste->SetContenu(contenu.get(), {cSelecAvecCheck});
  EXPECT_THROW(Liste->Valider(), Exception);
  EXPECT_EQ(Conteneur->FValidations, std::vector<TypeEtatValidation>{cValidationOk});
  Liste->DetacherContenu();
}

// With cSelecEditionPure neither the toggle nor the validation reaches the container, whose change
// count stays at 0.
TEST_F(KzListeSelecTest, EditionPureNeDitRienAuConteneur) {
  Lier({cEtatDecoche}, {cSelecAvecCheck, cSelecEditionPure});
  Liste->BasculerCoche(0, 0);
  Liste->Valider();
  EXPECT_EQ(Conteneur->FChangements, 0);
  EXPECT_TRUE(Conteneur->FValidations.empty());
}

TEST_F(KzListeSelecTest, RechargementAbandonneNeChangeRien) {
  Lier({cEtatDecoche, cEtatCoche, cEtatDecoche});
  Liste->BasculerCoche(0, 0);
  Liste->BasculerCoche(1, 0);
  Contenu->FAbandonner = true;
  // The content now offers five lines while the frame still shows three, so a reload that took
  // effect before being abandoned would show in the line count.
  Contenu->FEtats.assign(5, cEtatCoche);
  EXPECT_FALSE(Liste->Recharger(false, {2}, {}));
  EXPECT_EQ(Liste->GetNombreLignes(), 3);
  EXPECT_EQ(Liste->GetEnsembleCochees(), std::vector<int32_t>{0});
  EXPECT_EQ(Liste->GetEnsembleDecochees(), std::vector<int32_t>{1});
}

// By default a frame can be validated once something has changed. cSelecToujoursValidable lifts
// that condition, but read-only mode and the refusal of an empty selection both win over it, as
// the last two rows show.
TEST_F(KzListeSelecTest, Validable) {
  const struct {
    TypeOptionsListeSelec options;
    bool bascule;
    bool attendu;
  } cas[] = {
      {{cSelecAvecCheck}, false, false},
      {{cSelecAvecCheck}, true, true},
      {{cSelecAvecCheck, cSelecToujoursValidable}, false, true},
      {{cSelecAvecCheck, cSelecToujoursValidable, cSelecLectureSeule}, true, false},
      {{cSelecAvecCheck, cSelecToujoursValidable, cSelecSelectionVideNonValidable}, false, false},
  };
  for (const auto& c : cas) {
    Lier({cEtatDecoche}, c.options);
    // Empties both sets, so that the toggle is the only modification a row can have.
    Liste->SetCoches({}, {});
    if (c.bascule) Liste->BasculerCoche(0, 0);
    EXPECT_EQ(Liste->EstValidable(), c.attendu);
  }
}

// SetOptions may store something other than what it is given. Check mode drops multiple selection
// and adds cSelecSansColorierSelection, unless cSelecSupprPoubelle is present: then multiple
// selection is kept and selection goes by line. Check mode in read-only also selects by line.
TEST_F(KzListeSelecTest, OptionsAppliquees) {
  const struct {
    TypeOptionsListeSelec donnees;
    TypeOptionsListeSelec appliquees;
    bool parLigne;
  } cas[] = {
      {{cSelecAvecMultiSelection}, {cSelecAvecMultiSelection}, false},
      {{cSelecAvecCheck, cSelecAvecMultiSelection},
       {cSelecAvecCheck, cSelecSansColorierSelection},
       false},
      {{cSelecAvecCheck, cSelecAvecMultiSelection, cSelecSupprPoubelle},
       {cSelecAvecCheck, cSelecAvecMultiSelection, cSelecSupprPoubelle},
       true},
      {{cSelecAvecCheck, cSelecLectureSeule}, {cSelecAvecCheck, cSelecLectureSeule}, true},
      {{cSelecEditableCrayon}, {cSelecEditableCrayon}, false},
  };
  for (const auto& c : cas) {
    Liste->SetOptions(c.donnees);
    EXPECT_EQ(Liste->GetOptions(), c.appliquees);
    EXPECT_EQ(Liste->GetSelectionParLigne(), c.parLigne);
  }
}

// Each row gives the frame's options and what the inner list must show for them: its own option
// set, its buttons, its column lines and its number of fixed rows. The search button and the
// column lines are on by default and are removed by options; the pencil and the bin have to be
// asked for.
TEST_F(KzListeSelecTest, LesOptionsPassentALaListe) {
  const struct {
    TypeOptionsListeSelec options;
    TQovOptions qov;
    bool recherche, crayon, poubelle, colonnes;
    int32_t lignesFixes;
  } cas[] = {
      {{}, {}, true, false, false, true, 0},
      {{cSelecAvecMultiSelection, cSelecSansBoutonRecherche, cSelecSansSeparateurColonne},
       {AvecMultiSelec},
       false,
       false,
       false,
       false,
       0},
      {{cSelecEditableDoubleClic, cSelecSupprAvecInfoFantome, cSelecDropAvecInfoFantome,
        cSelecAvecLigneNouveau, cSelecEditableCrayon, cSelecSupprPoubelle},
       {AvecModification, AvecSuppression, AvecDragDrop, AvecCreation},
       true,
       true,
       true,
       true,
       1},
      // Check mode edits no cell by a double click.
      {{cSelecAvecCheck, cSelecEditableDoubleClic}, {}, true, false, false, true, 0},
  };
  for (size_t i = 0; i < std::size(cas); ++i) {
    const auto& c = cas[i];
    SCOPED_TRACE(i);
    // A new frame for each row, so that no button or option set by the previous row can make this
    // one pass.
    TCadreSelecEssai liste = CreerCadreSelecEssai(nullptr);
    Contenu->FEtats = {cEtatDecoche, cEtatCoche};
    ASSERT_TRUE(liste->SetContenu(Contenu.get(), c.options));
    TKzSkinListe* hote = liste->ListeChoix;
    EXPECT_EQ(hote->GetQovOptions(), c.qov);
    EXPECT_EQ(hote->GetAvecBouton(bRecherche), c.recherche);
    EXPECT_EQ(hote->GetAvecBouton(bCrayon), c.crayon);
    EXPECT_EQ(hote->GetAvecBouton(bPoubelle), c.poubelle);
    EXPECT_EQ(hote->GetOptions().Contient(goVertLine), c.colonnes);
    EXPECT_EQ(hote->GetFixedRows(), c.lignesFixes);
    EXPECT_TRUE(hote->GetShowHintTitre());
    // The fixture's content is shared by the rows, and is released before this frame is destroyed
    // so the next frame can take it.
    liste->DetacherContenu();
  }
}

TEST_F(KzListeSelecTest, ChangerDeContenuOublieLesFournisseurs) {
  Lier({cEtatDecoche});
  Liste->FTexteSelection = [] { return String(u"x"); };
  // Attaching the same content again keeps the text provider set on the frame. Only the change to
  // another content, below, clears it, since a provider may refer to the content it was written
  // for.
  Lier({cEtatDecoche});
  EXPECT_TRUE(Liste->FTexteSelection);
  TPossedeEssai<TContenuCochesEssai> autre = PossederEssai<TContenuCochesEssai>();
  autre->FEtats = {cEtatCoche};
  EXPECT_TRUE(Liste->SetContenu(autre.get(), {cSelecAvecCheck}));
  EXPECT_FALSE(Liste->FTexteSelection);
  EXPECT_EQ(Liste->DetacherContenu(), autre.get());
  // Detaching hands back the content that was attached; a second call finds none and returns null.
  EXPECT_EQ(Liste->DetacherContenu(), nullptr);
}

// Without providers the selection counter shows the number of checked lines, grey at 0 and in the
// selection colour from 1 on. A content's own texts replace both the selection and the extraction
// counters.
TEST_F(KzListeSelecTest, LesCompteursPrennentLesFournisseursDuContenuSinonLeNombreDeCochees) {
  Lier({cEtatDecoche, cEtatDecoche, cEtatDecoche});
  TInfosLibelle* selection = Liste->ListeChoix->GetLibelleSelection();
  Liste->ListeChoix->AfficherInfos();
  EXPECT_EQ(selection->GetLabel().GetCaption(), u"0");
  EXPECT_EQ(selection->GetCustomColor(), clGray);
  Liste->BasculerCoche(1, 0);
  Liste->ListeChoix->AfficherInfos();
  EXPECT_EQ(selection->GetLabel().GetCaption(), u"1");
  EXPECT_EQ(selection->GetCustomColor(), GetCouleurSelection());

  TPossedeEssai<TContenuCochesEssai> autre = PossederEssai<TContenuCochesEssai>();
  autre->FEtats = {cEtatCoche};
  autre->FTexteCompteurSelection = [] { return String(u"choix"); };
  autre->FTexteCompteurExtraction = [] { return String(u"tout"); };
  ASSERT_TRUE(Liste->SetContenu(autre.get(), {cSelecAvecCheck}));
  // The same label object is read before and after the change of content, so its new caption shows
  // that the attached content's provider is consulted.
  Liste->ListeChoix->AfficherInfos();
  EXPECT_EQ(selection->GetLabel().GetCaption(), u"choix");
  EXPECT_EQ(Liste->ListeChoix->GetLibelleExtraction()->GetLabel().GetCaption(), u"tout");
  Liste->DetacherContenu();
}

// A check changes no selection of the grid: the frame itself brings the counter up to date.
TEST_F(KzListeSelecTest, LeCompteurDeSelectionSuitChaqueCoche) {
  Lier({cEtatCoche, cEtatDecoche, cEtatDecoche});
  TInfosLibelle* selection = Liste->ListeChoix->GetLibelleSelection();
  // The only explicit refresh in this test. The captions checked below have to change by the
  // frame's own doing after each call.
  Liste->ListeChoix->AfficherInfos();
  ASSERT_EQ(selection->GetLabel().GetCaption(), u"1");
  // The initially checked line counts beside the one checked by hand.
  Liste->BasculerCoche(1, 0);
  EXPECT_EQ(selection->GetLabel().GetCaption(), u"2");
  Liste->SetLignesCochees({});
  EXPECT_EQ(selection->GetLabel().GetCaption(), u"0");
  EXPECT_EQ(selection->GetCustomColor(), clGray);
  Liste->SetEtatCoche(2, cEtatCoche, 0, false);
  EXPECT_EQ(selection->GetLabel().GetCaption(), u"1");
  EXPECT_EQ(selection->GetLabel().GetColor(), GetCouleurSelection());
  Liste->DetacherContenu();
}

// The journal must end up with exactly three entries, in order: the content's warning, the
// caller's callback, the content's second notice. It also shows that defining the groupings with
// position 1 selected calls none of the three.
TEST_F(KzListeSelecTest, LeRegroupementPrevientLeContenuAvantEtApres) {
  struct TContenuRegroupe final : TContenuCochesEssai {
    std::vector<std::string>* FJournal = nullptr;
    void AvantChangementRegroupement(TListeSelec*) override { FJournal->push_back("avant"); }
    void ApresChangementRegroupement(TListeSelec*) override { FJournal->push_back("après"); }
  };
  std::vector<std::string> journal;
  TPossedeEssai<TContenuRegroupe> contenu = PossederEssai<TContenuRegroupe>();
  // The content writes through this plain pointer, so it has to be set before a grouping changes.
  // The journal is declared before the content and therefore outlives it.
  contenu->FJournal = &journal;
  contenu->FEtats = {cEtatDecoche};
  ASSERT_TRUE(Liste->SetContenu(contenu.get(), {cSelecAvecCheck}));
  EXPECT_EQ(Liste->LabelPar->GetCaption(), u"Regrouper par :");
  EXPECT_FALSE(Liste->AvecRegroupement());
  EXPECT_FALSE(Liste->PanelTri->GetVisible());
  // The combo box must begin to the right of the end of the label, so the caption is not covered.
  EXPECT_GT(Liste->ComboBoxTri->GetLeft(), Liste->LabelPar->GetLeft() + Liste->LabelPar->GetWidth());

  Liste->DefinirRegroupements({u"Classe", u"Salle", u"Professeur"}, 1,
                              [&](TListeSelec* ACadre, int32_t APosition) {
                                EXPECT_EQ(ACadre, Liste.get());
                                journal.push_back("position " + std::to_string(APosition));
                              });
  EXPECT_TRUE(Liste->AvecRegroupement());
  EXPECT_TRUE(Liste->PanelTri->GetVisible());
  EXPECT_EQ(Liste->ComboBoxTri->GetItemIndex(), 1);
  Liste->ComboBoxTri->SetItemIndex(2);
  // The handler is called by hand to play the user's choice; the new index alone is not what the
  // test relies on.
  Liste->ComboBoxTri->OnChange(Liste->ComboBoxTri);
  EXPECT_EQ(journal, (std::vector<std::string>{"avant", "position 2", "après"}));
  Liste->DetacherContenu();
}

// A frame made for a panel gets the export button, only a vertical scroll bar and no minimum
// width. The default kind has no export button and scrolls both ways.
TEST(KzListeSelecCadre, SeulLeCadreDUnPanneauMontreLExportCSV) {
  TCadreSelecEssai fiche = CreerCadreSelecEssai(nullptr);
  TCadreSelecEssai panneau = CreerCadreSelecEssai(nullptr, DansPanneau);
  EXPECT_FALSE(fiche->ListeChoix->GetAvecBouton(bExport));
  EXPECT_EQ(fiche->ListeChoix->GetScrollBars(), ssBoth);
  EXPECT_TRUE(panneau->ListeChoix->GetAvecBouton(bExport));
  EXPECT_EQ(panneau->ListeChoix->GetScrollBars(), ssVertical);
  EXPECT_EQ(panneau->GetConstraints().MinWidth, 0);
}

TEST_F(KzListeSelecTest, LibelleDeSelectionCompteLesLignesApparemmentCochees) {
  Lier({cEtatDecoche, cEtatCoche, cEtatMixte, cEtatPseudoCoche, cEtatDecoche});
  EXPECT_EQ(Liste->GetLibelleSelectionAvecCheck(), u"3");
  Liste->BasculerCoche(0, 0);
  Liste->BasculerCoche(1, 0);
  EXPECT_EQ(Liste->GetLibelleSelectionAvecCheck(), u"3");
  EXPECT_TRUE(Liste->AuMoinsUneCoche());
}

// The displayed state of each line as the user sees it change, against the frame's two sets.
struct TOracleCoches {
  // Fixed once the content is bound. It decides whether a line can move at all and whether it may
  // return to mixed.
  std::vector<TypeEtatCoche> FInitiaux;
  std::vector<TypeEtatCoche> FAffiches;
  std::set<std::pair<int32_t, int32_t>> FIncompatibles;

  static bool EstPseudo(TypeEtatCoche AEtat) {
    return AEtat == cEtatPseudoCoche || AEtat == cEtatPseudoMixte;
  }
  // A pair is stored in one order only, so both orders are looked up and the relation is
  // symmetric.
  bool Incompatibles(int32_t A, int32_t B) const {
    return FIncompatibles.contains({A, B}) || FIncompatibles.contains({B, A});
  }
  // Models one toggle. Checked goes to unchecked; mixed goes to checked; unchecked goes to mixed
  // if the line began mixed, otherwise to checked. AExclusif also unchecks the incompatible lines,
  // as a click does; a bulk change passes false.
  void Basculer(int32_t ALigne, bool AExclusif) {
    const TypeEtatCoche avant = FAffiches[ALigne];
    if (EstPseudo(FInitiaux[ALigne])) return;
    if (avant == cEtatCoche) {
      FAffiches[ALigne] = cEtatDecoche;
      return;
    }
    FAffiches[ALigne] =
        avant == cEtatDecoche && FInitiaux[ALigne] == cEtatMixte ? cEtatMixte : cEtatCoche;
    // Reached only when the line has just become checked or mixed, since unchecking returned
    // earlier. A line that returns to mixed thus excludes others too.
    if (!AExclusif) return;
    for (int32_t autre = 0; autre < static_cast<int32_t>(FAffiches.size()); ++autre) {
      // Pseudo lines are skipped even when they look checked, because nothing moves them. Mixed
      // lines are unchecked like checked ones.
      if (autre != ALigne && Incompatibles(autre, ALigne) && !EstPseudo(FInitiaux[autre]) &&
          kEtatsCochesApparents.Contient(FAffiches[autre])) {
        FAffiches[autre] = cEtatDecoche;
      }
    }
  }
};

TEST_F(KzListeSelecTest, BasculesAuHasardContreLOracle) {
  // A fixed seed replays the same sequence, so the round and step printed on failure can be
  // reproduced.
  std::mt19937 alea(103);
  for (int32_t tour = 0; tour < 20; ++tour) {
    TOracleCoches oracle;
    std::uniform_int_distribution<int32_t> ligneAuHasard(0, 29);
    for (int32_t i = 0; i < 30; ++i) {
      // The cast relies on the five states being numbered 0 to 4.
      oracle.FInitiaux.push_back(static_cast<TypeEtatCoche>(alea() % 5));
    }
    oracle.FAffiches = oracle.FInitiaux;
    // The content lives through the twenty rounds while the oracle is new in each, so the previous
    // round's pairs must go.
    Contenu->FIncompatibles.clear();
    for (int32_t i = 0; i < 8; ++i) {
      const int32_t a = ligneAuHasard(alea);
      const int32_t b = ligneAuHasard(alea);
      // A line cannot exclude itself.
      if (a == b) continue;
      oracle.FIncompatibles.insert({a, b});
      Contenu->FIncompatibles.emplace_back(a, b);
    }
    Lier(oracle.FInitiaux);
    for (int32_t pas = 0; pas < 200; ++pas) {
      // About nine steps in ten toggle one line with exclusion; the rest replace the whole set of
      // checked lines, without it.
      if (alea() % 10 != 0) {
        const int32_t ligne = ligneAuHasard(alea);
        Liste->BasculerCoche(ligne, 0);
        oracle.Basculer(ligne, true);
      } else {
        std::vector<int32_t> voulues;
        for (int32_t ligne = 0; ligne < 30; ++ligne) {
          if (alea() % 2 == 0) voulues.push_back(ligne);
        }
        for (int32_t ligne = 0; ligne < 30; ++ligne) {
          const bool voulue = std::find(voulues.begin(), voulues.end(), ligne) != voulues.end();
          // Only lines whose checked state differs from the wish are toggled, once. A mixed line
          // that is not wanted therefore stays mixed, and a wanted line that is unchecked but
          // began mixed becomes mixed, not checked.
          if ((oracle.FAffiches[ligne] == cEtatCoche) != voulue) oracle.Basculer(ligne, false);
        }
        Liste->SetLignesCochees(voulues);
      }
      // Stops at the first difference, as the later steps would only repeat it.
      ASSERT_EQ(Etats(), oracle.FAffiches) << "tour " << tour << ", pas " << pas;
    }
  }
}

TEST(KzListeSelecVie, LeCadreNeLibereJamaisLeContenuPrete) {
  TPossedeEssai<TContenuCochesEssai> contenu = PossederEssai<TContenuCochesEssai>();
  contenu->FEtats = {cEtatCoche, cEtatDecoche};
  {
    TCadreSelecEssai liste = CreerCadreSelecEssai(nullptr);
    ASSERT_TRUE(liste->SetContenu(contenu.get(), {cSelecAvecCheck}));
    liste->BasculerCoche(1, 0);
    // A null content is refused with false, but it still detaches the current one, so the next
    // detach returns null.
    EXPECT_FALSE(liste->SetContenu(nullptr, {cSelecAvecCheck}));
    EXPECT_EQ(liste->DetacherContenu(), nullptr);
    ASSERT_TRUE(liste->SetContenu(contenu.get(), {cSelecAvecCheck}));
  }
  // The frame went first, with the content still attached: the content lives on.
  EXPECT_EQ(contenu->GetTexteCellule(nullptr, 0, 1), u"c0l1");
  TCadreSelecEssai autre = CreerCadreSelecEssai(nullptr);
  ASSERT_TRUE(autre->SetContenu(contenu.get(), {cSelecAvecCheck}));
  EXPECT_EQ(autre->GetLignesCochees(), std::vector<int32_t>{0});
  EXPECT_EQ(autre->DetacherContenu(), contenu.get());
}

// A content whose lines come through a data adapter it owns.
class TContenuAvecInterfaceur final : public TContenuCochesEssai {
 public:
  IPtr<TInterfaceurMemoire> FInterfaceur = CreerReference<TInterfaceurMemoire>();
  IInterfaceurListe* GetInterfaceurListe() override { return FInterfaceur.get(); }
  // Checks the link from both ends: the list refers to this adapter, and the adapter has received
  // a draw manager.
  bool EstLieeA(TListeSelec& ACadre) const {
    return ACadre.ListeChoix->GetInterfaceur().get() == FInterfaceur.get() &&
           FInterfaceur->GetDrawControlManager() != nullptr;
  }
};

// The list holds the content's adapter only while the content is attached: swapping, detaching
// and destroying the frame each let it go, so that a content freed afterwards leaves nothing
// dangling in the list nor the list in its adapter.
TEST(KzListeSelecVie, LAdaptateurDuContenuSuitLeContenuAttache) {
  TPossedeEssai<TContenuAvecInterfaceur> premier = PossederEssai<TContenuAvecInterfaceur>();
  TPossedeEssai<TContenuAvecInterfaceur> second = PossederEssai<TContenuAvecInterfaceur>();
  premier->FEtats = second->FEtats = {cEtatDecoche, cEtatCoche};
  IPtr<TInterfaceurMemoire> adaptateurPremier = premier->FInterfaceur;
  {
    TCadreSelecEssai liste = CreerCadreSelecEssai(nullptr);
    ASSERT_TRUE(liste->SetContenu(premier.get(), {cSelecAvecCheck}));
    EXPECT_TRUE(premier->EstLieeA(*liste));
    // Attaching the same content again must not leave the adapter unlinked, as releasing the old
    // link after making the new one would.
    ASSERT_TRUE(liste->SetContenu(premier.get(), {cSelecAvecCheck}));
    EXPECT_TRUE(premier->EstLieeA(*liste));
    ASSERT_TRUE(liste->SetContenu(second.get(), {cSelecAvecCheck}));
    EXPECT_TRUE(second->EstLieeA(*liste));
    EXPECT_EQ(adaptateurPremier->GetDrawControlManager(), nullptr);
    // The first content and its adapter go while the frame lives on.
    premier.reset();
    // The content's own reference went with it. With this one dropped too, the test keeps nothing
    // of the first adapter alive while the frame goes on working.
    adaptateurPremier = nullptr;
    EXPECT_FALSE(liste->SetContenu(nullptr, {cSelecAvecCheck}));
    EXPECT_EQ(liste->ListeChoix->GetInterfaceur(), nullptr);
    EXPECT_EQ(second->FInterfaceur->GetDrawControlManager(), nullptr);
    ASSERT_TRUE(liste->SetContenu(second.get(), {cSelecAvecCheck}));
    EXPECT_EQ(liste->DetacherContenu(), second.get());
    EXPECT_EQ(liste->ListeChoix->GetInterfaceur(), nullptr);
    // Attached again on purpose, so that the end of the block destroys the frame with a content
    // still in place.
    ASSERT_TRUE(liste->SetContenu(second.get(), {cSelecAvecCheck}));
    EXPECT_TRUE(second->EstLieeA(*liste));
  }
  // The frame went first, its content attached: the adapter no longer knows the list.
  EXPECT_EQ(second->FInterfaceur->GetDrawControlManager(), nullptr);
  EXPECT_EQ(second->FInterfaceur->GetSelectionManager(), nullptr);
}

}  // namespace
