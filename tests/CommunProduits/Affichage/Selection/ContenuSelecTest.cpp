/*
 * Pins down what a selection content answers when a derived class overrides little more than
 * validation, loading and cell texts, then the defaults and changes of the display options that
 * describe a cell. The fixture holds one minimal content and one frame without container; Lier
 * sizes the content and attaches it, and a test whose answers depend on the frame's options alone
 * skips that step. Tests that attach a content of their own detach it before leaving, because the
 * fixture's frame outlives such a local. Tables run their cases through one frame, so a case sets
 * the options or checks it depends on before it looks at the answers.
 */
#include "CommunProduits/Affichage/Selection/ContenuSelec.h"

#include <gtest/gtest.h>

#include "CommunProduits/Affichage/Selection/KzListeSelec.h"
#include "tests/CommunProduits/Affichage/Controles/MessagesSimplesEssai.h"
#include "tests/CommunProduits/Affichage/Selection/ContenuSelecEssai.h"

namespace {

class ContenuSelecTest : public ::testing::Test {
 protected:
  // Declared before the frame, so destroyed after it: an attached frame still has a live content
  // while it is torn down.
  TPossedeEssai<TContenuSelecEssai> Contenu = PossederEssai<TContenuSelecEssai>();
  TCadreSelecEssai Liste = CreerCadreSelecEssai(nullptr);

  // Gives the content ANombre unchecked lines, which its Charger reports as the line count. A
  // failed ASSERT_TRUE leaves this helper only; the calling test goes on.
  void Lier(TypeOptionsListeSelec AOptions, int32_t ANombre = 3) {
    Contenu->FEtats.assign(static_cast<size_t>(ANombre), cEtatDecoche);
    ASSERT_TRUE(Liste->SetContenu(Contenu.get(), AOptions));
  }
};

TEST_F(ContenuSelecTest, ContenuMinimalRepondLesDefauts) {
  Lier({cSelecAvecCheck});
  TListeSelec* l = Liste.get();
  TContenuSelec& c = *Contenu;
  // Row -1 is the title row, 0 and 2 the ends of the three lines: the default answers do not
  // depend on the row.
  for (int32_t ligne : {-1, 0, 2}) {
    EXPECT_TRUE(c.AvecCoche(ligne)) << ligne;
    EXPECT_TRUE(c.EstCocheModifiable(ligne)) << ligne;
    EXPECT_FALSE(c.AvecGrandeCoche(ligne)) << ligne;
  }
  EXPECT_EQ(c.GetEtatCocheInitial(l, 1), cEtatDecoche);
  EXPECT_TRUE(c.AutoriserSelection(l, 1, 0));
  EXPECT_TRUE(c.AutoriserSelection(l, 1, -1));
  EXPECT_TRUE(c.AutoriserTri(l, 0, {}));
  EXPECT_TRUE(c.AutoriserCreation(l));
  EXPECT_TRUE(c.SontCompatibles(l, 0, 1));
  EXPECT_EQ(c.Deplacer(l, {0, 0}, {0, 2}), -1);
  // The cells of column 0 read "c0l0", "c0l1" and "c0l2", so the text does occur; the default
  // still answers -2 instead of a line.
  EXPECT_EQ(c.RechercherTexte(l, u"c0"), -2);
  EXPECT_EQ(c.GetTexteRecherche(l, 1, 2), u"c1l2");
  EXPECT_EQ(c.GetLignesLiees(2), TypeLignesSelec{2});
  EXPECT_EQ(c.GetNombreLignes(l), 3);
  EXPECT_EQ(c.GetHauteurLigne(l, 0), Liste->GetHauteurLigneDefaut());
  EXPECT_FALSE(c.EstNonEditable(l, 0, 0));
  EXPECT_FALSE(c.EstLigneCumul(l, 0));
  EXPECT_TRUE(c.EstLigneCandidateRecherche(l, 0));
  EXPECT_TRUE(c.AutoriserCalculLargeur(0));
  EXPECT_EQ(c.GetInterfaceurListe(), nullptr);
  // Starts on another kind, so that ctkRow can only come from the call.
  TypeCellSelectKind genre = ctkNoSelection;
  c.GetGenreSelection(l, 0, 0, genre);
  EXPECT_EQ(genre, ctkRow);
  // Starts at 5 to show that both number conversions write 0 even when they return false; a caller
  // cannot count on its old value surviving.
  int32_t valeur = 5;
  EXPECT_FALSE(c.GetLigneDeNumero(9, valeur));
  EXPECT_EQ(valeur, 0);
  valeur = 5;
  EXPECT_FALSE(c.GetNumeroDeLigne(1, valeur));
  EXPECT_EQ(valeur, 0);
  int32_t ligne = -1;
  EXPECT_FALSE(c.EditerCellule(l, cEditSelecNouveau, 0, ligne));
  EXPECT_FALSE(c.SurEditionLigne(l, cValidationDebut, ligne));
  EXPECT_FALSE(c.GererException(0, Exception(u"x")));
  EXPECT_FALSE(c.Supprimer(l, {0}));
  TypeOptionsAffichageCellule options = TypeOptionsAffichageCellule::Create(nullptr, 0, false);
  EXPECT_TRUE(c.GetOptionsAffichageCellule(l, 0, 0, options));
  TypeOptionsAffichageImageCellule image = TypeOptionsAffichageImageCellule::Create();
  EXPECT_EQ(c.GetImageCellule(l, 0, 0, image), nullptr);
  EXPECT_EQ(c.GetCaractereCellule(l, 0, 0, image).FCodeChar, 0);
}

TEST_F(ContenuSelecTest, IndicationsRepetentLesTextes) {
  // Titles get a text of their own, so the hint shows which of the two texts was read. Column 1 of
  // title row -2 gives "t1-2", the minus sign being part of the row number.
  struct TContenuTitre : TContenuSelecEssai {
    String GetTexteTitre(TListeSelec*, int32_t ACol, TypeLigneTitre ALigne) override {
      return DepuisLatin1("t" + std::to_string(ACol) + std::to_string(ALigne));
    }
  };
  TPossedeEssai<TContenuTitre> titre = PossederEssai<TContenuTitre>();
  bool forcer = true;
  EXPECT_EQ(titre->GetHintCellule(Liste.get(), 1, 2, forcer), u"c1l2");
  EXPECT_FALSE(forcer);
  // Column -1 has no hint, although GetTexteCellule itself would answer "c-1l2" for it.
  EXPECT_EQ(titre->GetHintCellule(Liste.get(), -1, 2, forcer), u"");
  EXPECT_EQ(titre->GetHintCellule(Liste.get(), 1, -2, forcer), u"t1-2");
}

TEST_F(ContenuSelecTest, BornesDeDeplacement) {
  Lier({}, 4);
  int32_t precedente = 0;
  int32_t suivante = 0;
  Contenu->GetBornesDeplacement(Liste.get(), 0, precedente, suivante);
  EXPECT_EQ(precedente, -1);
  EXPECT_EQ(suivante, 1);
  Contenu->GetBornesDeplacement(Liste.get(), 3, precedente, suivante);
  EXPECT_EQ(precedente, 2);
  EXPECT_EQ(suivante, 4);
}

TEST_F(ContenuSelecTest, SuppressionEtGlisserSuiventLesOptions) {
  // Both answers follow the options of the frame passed as argument, so the content is not
  // attached here. Only the option with drag information allows both deletion and dragging.
  const struct {
    TypeOptionsListeSelec options;
    bool suppression;
    bool glisser;
  } cas[] = {
      {{}, false, false},
      {{cSelecSupprPoubelle}, true, false},
      {{cSelecSupprAvecInfoFantome}, true, true},
      {{cSelecSupprSansInfoFantome}, true, false},
  };
  for (const auto& c : cas) {
    Liste->SetOptions(c.options);
    // Starts filled to show that the message is emptied in every case, the refused deletion
    // included.
    String message = u"avant";
    EXPECT_EQ(Contenu->AutoriserSuppression(Liste.get(), {0}, message), c.suppression);
    EXPECT_TRUE(message.empty());
    EXPECT_EQ(Contenu->AutoriserGlisser(Liste.get(), nullptr, {0, 0}), c.glisser);
  }
}

TEST_F(ContenuSelecTest, ValidationEtDoubleClicSelonLesChoixDeLUtilisateur) {
  // Validation needs at least one choice, a checked or an unchecked line. The double click is
  // stricter: exactly one checked line and nothing unchecked, so {1} with {0} may be validated but
  // not by double click.
  const struct {
    TypeLignesSelec cochees;
    TypeLignesSelec decochees;
    bool validation;
    bool doubleClic;
  } cas[] = {
      {{}, {}, false, false},  {{1}, {}, true, true},  {{1, 2}, {}, true, false},
      {{1}, {0}, true, false}, {{}, {0}, true, false},
  };
  Lier({cSelecAvecCheck});
  for (const auto& c : cas) {
    // ValiderSurDoubleClic receives no lines and reads them from the frame, so the checks must be
    // set there first.
    Liste->SetCoches(c.cochees, c.decochees);
    EXPECT_EQ(Contenu->AutoriserValidation(Liste.get(), c.cochees, c.decochees), c.validation);
    EXPECT_EQ(Contenu->ValiderSurDoubleClic(Liste.get()), c.doubleClic);
  }
}

TEST_F(ContenuSelecTest, SuppressionRefuseeAnnonceeParUnMessage) {
  TEnregistrementMessagesEssai messages;
  Contenu->SurSuppressionRefusee(Liste.get(), {1});
  ASSERT_EQ(messages.Messages().size(), 1u);
  EXPECT_EQ(messages.Messages()[0],
            "Suppression impossible !|La sélection ne peut pas être supprimée.");
}

TEST_F(ContenuSelecTest, ContenuSimpleGardeSesLignesEtNeSEditePas) {
  TPossedeEssai<TContenuSelecSimple> simple = PossederEssai<TContenuSelecSimple>(false);
  Liste->SetContenu(simple.get(), {cSelecAvecCheck});
  Liste->SetCoches({1}, {});
  EXPECT_FALSE(Liste->Recharger(false, {2}, {}));
  EXPECT_EQ(Liste->GetEnsembleCochees(), TypeLignesSelec{1});
  EXPECT_EQ(Liste->GetNombreLignes(), 0);
  EXPECT_TRUE(simple->EstNonEditable(Liste.get(), 0, 0));
  EXPECT_TRUE(simple->Valider(Liste.get(), {}, {}));
  // The local content dies at the end of this body, before the fixture's frame, which must let go
  // of it first.
  Liste->DetacherContenu();
}

TEST_F(ContenuSelecTest, LignesDeLaCocheDeTitre) {
  struct TContenuTitre : TContenuCochesEssai {
    std::vector<int32_t> FBloquees;
    bool EstCocheBloquee(int32_t ALigne) override {
      return std::find(FBloquees.begin(), FBloquees.end(), ALigne) != FBloquees.end();
    }
  };
  TPossedeEssai<TContenuTitre> contenu = PossederEssai<TContenuTitre>();
  contenu->FEtats = {cEtatCoche, cEtatDecoche, cEtatCoche, cEtatMixte};
  contenu->FBloquees = {2};
  Liste->SetContenu(contenu.get(), {cSelecAvecCheck});
  const struct {
    TypeEtatCoche titre;
    TypeLignesSelec attendues;
  } cas[] = {
      {cEtatDecoche, {0, 2}},
      {cEtatCoche, {2}},
      {cEtatMixte, {0, 1, 3, 2}},
      {cEtatPseudoCoche, {9}},
  };
  for (const auto& c : cas) {
    // 9 is no line of this content: finding it again, as for cEtatPseudoCoche, means that the list
    // was left untouched.
    TypeLignesSelec lignes{9};
    EXPECT_TRUE(contenu->GetLignesCocheTitre(Liste.get(), c.titre, lignes));
    EXPECT_EQ(lignes, c.attendues) << c.titre;
  }
  contenu->FEtats = {cEtatDecoche, cEtatDecoche, cEtatCoche, cEtatDecoche};
  Liste->SetContenu(contenu.get(), {cSelecAvecCheck});
  TypeLignesSelec lignes;
  EXPECT_TRUE(contenu->GetLignesCocheTitre(Liste.get(), cEtatDecoche, lignes));
  EXPECT_EQ(lignes, (TypeLignesSelec{2}));
  // Without the general check box the method returns false, so its lines are not looked at.
  Liste->SetContenu(contenu.get(), {cSelecAvecCheck, cSelecSansCocheGenerale});
  EXPECT_FALSE(contenu->GetLignesCocheTitre(Liste.get(), cEtatDecoche, lignes));
  Liste->DetacherContenu();
}

TEST(OptionsAffichageSelecTest, CreationSelonLaCellule) {
  const TypeOptionsAffichageCellule donnee = TypeOptionsAffichageCellule::Create(nullptr, 4, false);
  EXPECT_EQ(donnee.FontColor, clBlack);
  EXPECT_FALSE(donnee.FFixedCell);
  EXPECT_EQ(donnee.FRang, 4);
  // First and last row are both the cell's own row 4: nothing is merged by default.
  EXPECT_EQ(donnee.RowsViewAFusionner, std::make_pair(4, 4));
  EXPECT_EQ(donnee.DecalageDroiteTexte, -1);
  EXPECT_TRUE(donnee.FConserverFondCelluleHtml);
  EXPECT_EQ(donnee.GetState(), TListQovDrawState{TQovDrawState::gdNotEditable});
  const TypeOptionsAffichageCellule fixe = TypeOptionsAffichageCellule::Create(nullptr, -1, true);
  EXPECT_EQ(fixe.FontColor, clNone);
  EXPECT_TRUE(fixe.GetState().Contient(TQovDrawState::gdFixed));

  const TypeOptionsAffichageImageCellule image = TypeOptionsAffichageImageCellule::Create();
  EXPECT_EQ(image.HAlign, taCenter);
  EXPECT_EQ(image.VAlign, taVerticalCenter);
  EXPECT_FALSE(image.TextePourExportCSVUniquement);
}

TEST(OptionsAffichageSelecTest, CumulNeReconstruitSaDescriptionQuAuChangementDeNiveau) {
  TypeOptionsAffichageCellule options = TypeOptionsAffichageCellule::Create(nullptr, 0, true);
  options.EstEditable = true;
  options.InfosCumul = TypeInfoCumul::CreateLevel(true, 2, 3, dcTitre);
  options.InfosCumul.NumeroArticle = 7;
  // Same level 2 as the description already there, so article 7 and dcTitre survive. The second
  // argument governs EstEditable, not the unfolded state.
  options.InitCumul(2, true);
  EXPECT_EQ(options.InfosCumul.NumeroArticle, 7u);
  EXPECT_EQ(options.InfosCumul.DessinCumul, dcTitre);
  EXPECT_EQ(options.FTypeCellule, caa_Cumul);
  EXPECT_TRUE(options.EstEditable);
  EXPECT_TRUE(options.FusionLigneEntiere);
  EXPECT_FALSE(options.FFixedCell);
  EXPECT_EQ(options.FontStyles, fsBold);

  // Level 1 differs from 2, so the description is built anew: maximum 2, unfolded, dcLigne,
  // article back to 0.
  options.InitCumul(1, false);
  EXPECT_EQ(options.InfosCumul.FLevel, 1);
  EXPECT_EQ(options.InfosCumul.FLevelMax, 2);
  EXPECT_TRUE(options.InfosCumul.FEstDeploye);
  EXPECT_EQ(options.InfosCumul.DessinCumul, dcLigne);
  EXPECT_EQ(options.InfosCumul.NumeroArticle, 0u);
  EXPECT_FALSE(options.EstEditable);
}

TEST(OptionsAffichageSelecTest, TotalEtHtml) {
  TypeOptionsAffichageCellule options = TypeOptionsAffichageCellule::Create(nullptr, 0, false);
  EXPECT_TRUE(options.InitTotal(tsLightTotal));
  EXPECT_EQ(options.FTypeCellule, caa_Total);
  EXPECT_EQ(options.HAlign, taRightJustify);
  EXPECT_EQ(options.FontColor, clNone);
  // The argument does not switch HTML on or off, it chooses the background: false fills it, true
  // leaves it clear, and FAfficherEnHtml is set even by false.
  options.AfficherHtml(false);
  EXPECT_TRUE(options.FAfficherEnHtml);
  EXPECT_EQ(options.BrushStyle, bsSolid);
  options.AfficherHtml(true);
  EXPECT_EQ(options.BrushStyle, bsClear);
}

}  // namespace
