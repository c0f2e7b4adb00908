/*
 * Exercises the option page over two sets, a small Alpha declared here and the sample Test, from
 * the rows it lists to the files it saves. An option has a value held by its wrapper and a program
 * variable behind it: a modal page changes only the first, and RedeclarerOptions then carries it
 * to the variable. The tests call the page's handlers directly, and queue steps beforehand when a
 * call opens a form and waits for it. Page builds the filled page, while Lignes, Rang and Entete
 * translate between displayed ranks, article numbers and names.
 */
#include "console/outils/KzFicParametrageVesk.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "CommunProduits/Affichage/Dialogues/BoiteDeDialogue.h"
#include "CommunProduits/Affichage/Listes/BoutonImageListe.h"
#include "CommunProduits/Affichage/Widgets/PlacementFiches.h"
#include "CommunProduits/Objets/Comparaisons/ComparaisonLocale.h"
#include "CommunProduits/Serialisation/Options/OptionsDeclarees.h"
#include "console/outils/FrameSaisieDiverse.h"
#include "tests/Support/Affichage/ClavierEssai.h"
#include "tests/Support/RacineTests.h"
#include "tests/console/coquille/FichesConsoleEssai.h"

namespace {

// The initialisers double as the default values: assigning {} puts a set back to them, and
// DeclarerOptions reads them from a fresh instance.
struct TypeOptionsAlpha {
  int32_t Zeta = 5;
  String alpha = u"a";
  bool Beta = false;
  String Cle = u"secret-1";
};

// One instance for the whole program, so the wrapper and the tests see the same variables.
TypeOptionsAlpha& OptionsAlpha() {
  static TypeOptionsAlpha options;
  return options;
}

// A small set beside the sample set: names whose case and order tell the sorts apart, a Boolean
// and a key.
class TOptionsAlpha final : public TOptionsWrapper {
 public:
  TOptionsAlpha() {
    FNom = u"Alpha";
    // From here on the page displays kValeurSecrete in place of this option's value.
    MarquerSecret(u"Cle");
  }
  void DeclarerOptions(bool ARedeclaration) override {
    // The live variable goes in by reference and the fresh instance supplies the default, so a
    // changed value can be told from its default even after edits.
    TypeOptionsAlpha& o = OptionsAlpha();
    const TypeOptionsAlpha d;
    DeclarerInteger(u"Zeta", o.Zeta, d.Zeta, u"un entier", ARedeclaration);
    DeclarerString(u"alpha", o.alpha, d.alpha, u"une chaîne", ARedeclaration);
    DeclarerBoolean(u"Beta", o.Beta, d.Beta, u"un booléen", ARedeclaration);
    DeclarerString(u"Cle", o.Cle, d.Cle, u"une clé", ARedeclaration);
  }
};

class TOptionsTestNomme final : public TOptionsWrapperTest {
 public:
  TOptionsTestNomme() { FNom = u"Test"; }
};

class ParametrageVesk : public TFichesConsoleEssai {
 protected:
  // The variables are static and outlive each test, so they are reset on the way in and on the way
  // out; a Zeta of 9 left behind would spoil the tests that follow.
  ParametrageVesk() {
    OptionsAlpha() = {};
    OptionsTest() = {};
  }
  ~ParametrageVesk() override {
    OptionsAlpha() = {};
    OptionsTest() = {};
  }

  // A page over Alpha then Test, filled as its showing does.
  TKzFicheParametrageVesk* Page(bool AModeSelection = false) {
    TKzFicheParametrageVesk* page = CreerFicheParametrage(u"Configuration", true, AModeSelection);
    // The page receives the address of sets owned by the fixture, so it has to be destroyed before
    // the fixture goes.
    page->AjouterOptions(&FAlpha);
    page->AjouterOptions(&FTest);
    page->RemplirListe();
    return page;
  }

  // The rows shown, top to bottom: "[set]" for a header, the path for an option.
  static std::vector<std::string> Lignes(TTableAffOptions& ATable) {
    std::vector<std::string> lignes;
    // Ranks start at 1 and count displayed rows. Contenu wants an article number, hence the
    // conversion through GetNumeroDuRang.
    for (int32_t rang = 1; rang <= ATable.GetNombreLignesAffichees(); ++rang) {
      const TypeOption* option = ATable.Contenu(ATable.GetNumeroDuRang(rang));
      if (!option) {
        // A row without content becomes "?", so the comparison fails with a readable list and
        // nothing is dereferenced.
        lignes.push_back("?");
        continue;
      }
      lignes.push_back(option->EstEntete() ? "[" + EnUtf8(option->FInfos[colDesc]) + "]"
                                           : EnUtf8(option->FInfos[colProp]));
    }
    return lignes;
  }

  // Gives a displayed rank, or 0 when the option is not on screen, for example inside a folded
  // group.
  static int32_t Rang(TTableAffOptions& ATable, StringView AChemin) {
    for (int32_t rang = 1; rang <= ATable.GetNombreLignesAffichees(); ++rang) {
      const TypeOption* option = ATable.Contenu(ATable.GetNumeroDuRang(rang));
      if (option && !option->EstEntete() && option->FInfos[colProp] == AChemin) return rang;
    }
    return 0;
  }

  // Gives an article number, unlike Rang. It goes through the articles and not the displayed rows,
  // so it can be asked for a header while the display is flat. Root total rows are skipped.
  static uint32_t Entete(TTableAffOptions& ATable, StringView ANom) {
    for (const uint32_t numero : ATable.GetNumerosArticles()) {
      const TypeOption* option = ATable.Contenu(numero);
      if (option->EstEntete() && !option->FRootCumul && option->FInfos[colDesc] == ANom)
        return numero;
    }
    return 0;
  }

  TOptionsAlpha FAlpha;
  TOptionsTestNomme FTest;
};

// Sorted without regard to case: a comparison by character code would put "alpha" after "Zeta".
const std::vector<std::string> kAlphaParChemin = {"alpha", "Beta", "Cle", "Zeta"};
const std::vector<std::string> kTestParChemin = {"MesOptions.MaChaine",
                                                 "MesOptions.MesSemaines",
                                                 "MesOptions.MonEnum",
                                                 "MesOptions.UnCardinal",
                                                 "MesOptions.UnDouble",
                                                 "MesOptions.UnInt64",
                                                 "NotreBool",
                                                 "NotreInt",
                                                 "TesOptions.TonSetOfNonType",
                                                 "TesOptions.TonSetOfType",
                                                 "TesOptions.UneDate"};

std::vector<std::string> Concatener(std::initializer_list<std::vector<std::string>> AParties) {
  std::vector<std::string> tout;
  for (const auto& partie : AParties) tout.insert(tout.end(), partie.begin(), partie.end());
  return tout;
}

}  // namespace

// Follows one table through its display states, each step starting from the state the previous one
// left. The 15 options are 4 from Alpha and 11 from Test, and that count must hold whether rows
// are folded, flat or grouped.
TEST_F(ParametrageVesk, DisplayModesDeployStatesAndSortsGiveTheRowsInOrder) {
  TKzFicheParametrageVesk* page = Page();
  TTableAffOptions& table = page->GetTable();
  // Case ignored.
  const std::vector<std::string> tousParChemin =
      Concatener({{"alpha", "Beta", "Cle"}, kTestParChemin, {"Zeta"}});
  const auto inverse = [](std::vector<std::string> A) {
    std::reverse(A.begin(), A.end());
    return A;
  };

  // Grouped, every group deployed, by path: headers by name, each set's options under it.
  EXPECT_EQ(Lignes(table), Concatener({{"[Alpha]"}, kAlphaParChemin, {"[Test]"}, kTestParChemin}));
  EXPECT_EQ(table.GetNombreOptions(), 15);
  // Descending: the options turn round under headers that keep their order.
  table.SetSensTris(-1, 1);
  // Changing the direction is followed by an explicit sort before the rows are read.
  table.Retrier();
  EXPECT_EQ(
      Lignes(table),
      Concatener({{"[Alpha]"}, inverse(kAlphaParChemin), {"[Test]"}, inverse(kTestParChemin)}));
  table.SetSensTris(1, 1);
  table.Retrier();
  // Test folded.
  EXPECT_TRUE(table.BasculerDeploiement(Entete(table, u"Test")));
  EXPECT_FALSE(table.EstToutDeploye());
  EXPECT_EQ(Lignes(table), Concatener({{"[Alpha]"}, kAlphaParChemin, {"[Test]"}}));
  // Rank 2 is "alpha", just under its header; only a header can be folded, so the call reports
  // false.
  EXPECT_FALSE(table.BasculerDeploiement(table.GetNumeroDuRang(2))) << "an option row";
  // Flat: no header, every option in one sort; the deploy state given is ignored.
  table.SetModeArborescence(false, false);
  EXPECT_EQ(Lignes(table), tousParChemin);
  EXPECT_EQ(table.GetNombreOptions(), 15);
  TypeInfoCumul cumul;
  EXPECT_FALSE(table.GetInfosCumul(Entete(table, u"Alpha"), cumul)) << "no cumul line when flat";
  // Back to grouped with the deploy button up: every group folded, each option under its set.
  table.SetModeArborescence(true, false);
  EXPECT_EQ(Lignes(table), (std::vector<std::string>{"[Alpha]", "[Test]"}));
  // No option row is displayed at this point, yet all 15 are still counted.
  EXPECT_EQ(table.GetNombreOptions(), 15);
  // DeployerTout needs these two arguments, but their content is not examined here.
  bool selection = false;
  std::vector<uint32_t> rangs;
  EXPECT_TRUE(table.DeployerTout(true, selection, rangs));
  EXPECT_TRUE(table.EstToutDeploye());
  EXPECT_EQ(Lignes(table), Concatener({{"[Alpha]"}, kAlphaParChemin, {"[Test]"}, kTestParChemin}));
  ASSERT_TRUE(table.GetInfosCumul(Entete(table, u"Test"), cumul));
  EXPECT_EQ(cumul.Texte, u"Test");

  // By type in flat display: "Boolean" first (NotreBool, Beta in the set's order beyond that).
  table.SetModeArborescence(false, true);
  table.SetColonneTri(colType);
  const std::vector<std::string> lignes = Lignes(table);
  ASSERT_EQ(lignes.size(), 15u);
  EXPECT_EQ(table.Contenu(table.GetNumeroDuRang(1))->FInfos[colType], u"Boolean");
  // Compares each row with the one before it. The comparison gives 1 for less, 2 for equal and 3
  // for greater, so at most 2 means that the types never go backwards.
  for (int32_t rang = 2; rang <= 15; ++rang)
    EXPECT_LE(ComparerChainesLocale(LOCALE_USER_DEFAULT, NORM_IGNORECASE,
                                    table.Contenu(table.GetNumeroDuRang(rang - 1))->FInfos[colType],
                                    table.Contenu(table.GetNumeroDuRang(rang))->FInfos[colType]),
              2)
        << rang;
  Detruire(page);
}

TEST_F(ParametrageVesk, CellsShowDefaultsAsATickAndOtherValuesInBold) {
  // Set before the page is built, so that Zeta, whose default is 5, is listed with a changed
  // value.
  OptionsAlpha().Zeta = 9;
  TKzFicheParametrageVesk* page = Page();
  TTableAffOptions& table = page->GetTable();
  // Goes from path to rank to article number, so the option has to be displayed when this is
  // called.
  const auto cellule = [&](StringView AChemin, TypeColonneListe AColonne) {
    TInfoColonneOption colonne(AColonne, table, *page);
    TListQovDrawState etat;
    TypeInfosCell infos;
    EXPECT_TRUE(colonne.GetInfosCell(table.GetNumeroDuRang(Rang(table, AChemin)), etat, infos));
    return infos;
  };
  EXPECT_EQ(cellule(u"Zeta", colVal).FTexte, u"9");
  EXPECT_TRUE(cellule(u"Zeta", colVal).FFontStyle & fsBold);
  EXPECT_TRUE(cellule(u"Zeta", colDefault).FNomRes.empty());
  EXPECT_FALSE(cellule(u"alpha", colProp).FFontStyle & fsBold);
  EXPECT_EQ(cellule(u"alpha", colDefault).FNomRes, u"CocheVerte");
  // The id column shows the option's index in its set, counted from 1. The index is looked up by
  // path, which must exist in the set for the loop to end.
  int32_t indice = 0;
  while (FAlpha.CheminOption(indice) != u"alpha") ++indice;
  EXPECT_EQ(cellule(u"alpha", colId).FTexte, DepuisUtf8(std::to_string(indice + 1)));
  // The key never shows, whatever the column that would copy it.
  EXPECT_EQ(cellule(u"Cle", colVal).FTexte, kValeurSecrete);
  Detruire(page);
}

TEST_F(ParametrageVesk, ResetsLeaveFoldedGroupsAloneAndEditsFollowTheModality) {
  OptionsAlpha().Zeta = 9;
  OptionsTest().NotreInt = 77;
  TKzFicheParametrageVesk* page = Page();
  TTableAffOptions& table = page->GetTable();
  // Test is folded before the reset, which makes its 77 the value that has to survive.
  table.BasculerDeploiement(Entete(table, u"Test"));
  page->BtnValeursParDefautClick(nullptr);
  // Reads the value held by the wrapper, not the variable: after the reset the wrapper says 5 for
  // Zeta while the variable still holds 9.
  const auto valeur = [&](TOptionsWrapper& AWrapper, StringView AChemin) {
    for (int32_t i = 0; i < AWrapper.NbOptions(); ++i)
      if (AWrapper.CheminOption(i) == AChemin) return AWrapper.ValeurOptionEnTexte(i);
    return String(u"?");
  };
  EXPECT_EQ(valeur(FAlpha, u"Zeta"), u"5");
  EXPECT_EQ(valeur(FTest, u"NotreInt"), u"77") << "the folded group keeps its values";
  EXPECT_EQ(OptionsAlpha().Zeta, 9) << "a modal page leaves the variables to its caller";

  // A Boolean flips without any dialog; on a modal page the variable waits for the caller.
  page->EditerOption(colVal, table.GetNumeroDuRang(Rang(table, u"Beta")));
  EXPECT_EQ(valeur(FAlpha, u"Beta"), u"TRUE");
  EXPECT_FALSE(OptionsAlpha().Beta);
  // Does what the caller of a modal page would do, carrying the wrapper's values to the variables.
  FAlpha.RedeclarerOptions();
  EXPECT_TRUE(OptionsAlpha().Beta);
  // The tick column puts a changed value back, and does nothing on a default one.
  page->EditerOption(colDefault, table.GetNumeroDuRang(Rang(table, u"Beta")));
  EXPECT_EQ(valeur(FAlpha, u"Beta"), u"FALSE");
  // Beta is at its default now, so a second call must change nothing; it must not flip the Boolean
  // as the value column does.
  page->EditerOption(colDefault, table.GetNumeroDuRang(Rang(table, u"Beta")));
  EXPECT_EQ(valeur(FAlpha, u"Beta"), u"FALSE");

  // Non-modal: the variable changes at once.
  page->SetNonModal(true);
  page->EditerOption(colVal, table.GetNumeroDuRang(Rang(table, u"Beta")));
  EXPECT_TRUE(OptionsAlpha().Beta);
  page->SetNonModal(false);
  Detruire(page);
}

TEST_F(ParametrageVesk, SaveAndDeleteWriteFilesOrOnlyMarkNamesInSelectionMode) {
  namespace fs = std::filesystem;
  const fs::path fichier(EnUtf8(FAlpha.NomFichier()));
  // Files left by an earlier run are removed first, otherwise the existence checks below could
  // pass or fail because of them.
  FAlpha.SupprimerFichier();
  FTest.SupprimerFichier();
  TKzFicheParametrageVesk* selection = Page(true);
  selection->BtnSaveClick(nullptr);
  EXPECT_EQ(selection->GetASauvegarder(), (std::set<String>{u"Alpha", u"Test"}));
  // A name is marked for one operation at a time: asking for deletion takes it out of the names to
  // save.
  selection->BtnDeleteClick(nullptr);
  EXPECT_TRUE(selection->GetASauvegarder().empty());
  EXPECT_EQ(selection->GetASupprimer(), (std::set<String>{u"Alpha", u"Test"}));
  EXPECT_FALSE(fs::exists(fichier)) << "selection mode writes nothing";
  Detruire(selection);

  // The same two buttons outside selection mode act on the files at once and leave no name marked.
  TKzFicheParametrageVesk* page = Page();
  page->BtnSaveClick(nullptr);
  EXPECT_TRUE(fs::exists(fichier));
  EXPECT_TRUE(fs::exists(fs::path(EnUtf8(FTest.NomFichier()))));
  page->BtnDeleteClick(nullptr);
  EXPECT_FALSE(fs::exists(fichier));
  EXPECT_TRUE(page->GetASupprimer().empty());
  Detruire(page);
}

TEST_F(ParametrageVesk, AKeyOpensAnEmptyEntryAndAnEmptyAnswerKeepsIt) {
  TKzFicheParametrageVesk* page = Page();
  TTableAffOptions& table = page->GetTable();
  // Plays one edit of the key through the dialog, with the steps queued before EditerOption
  // because that call waits for the dialog to close.
  const auto saisir = [&](const char* ATexte) {
    Plus([] {});
    Plus([] {});
    Plus([&] {
      auto* boite = FicheOuverte<TKzBoiteDeDialogueGenerale>();
      ASSERT_NE(boite, nullptr);
      EXPECT_EQ(boite->GetCaption(), u"Modification de Cle (STRING)");
      auto* frame = dynamic_cast<TFrameDeSaisieDiverse*>(boite->GetControle());
      ASSERT_NE(frame, nullptr);
      // The entry starts empty although the key has a value, so the current key is not revealed.
      EXPECT_EQ(frame->EditChaine->GetText(), u"");
      Taper(*frame->EditChaine, ATexte);
      boite->GetBouton(KzBOK)->Click();
    });
    page->EditerOption(colVal, table.GetNumeroDuRang(Rang(table, u"Cle")));
    EXPECT_TRUE(EtapesFinies());
  };
  saisir("");
  // The page is modal, so the variable shows the outcome of the edit only after this call. Without
  // it, "secret-1" would be read whatever the dialog had done.
  FAlpha.RedeclarerOptions();
  EXPECT_EQ(OptionsAlpha().Cle, u"secret-1");
  saisir("nouvelle");
  FAlpha.RedeclarerOptions();
  EXPECT_EQ(OptionsAlpha().Cle, u"nouvelle");
  // The mask must remain after a change as well, when the row has just been given its new value.
  EXPECT_EQ(table.Contenu(table.GetNumeroDuRang(Rang(table, u"Cle")))->FInfos[colVal],
            kValeurSecrete);
  Detruire(page);
}

TEST_F(ParametrageVesk, CountersAndTheSampleSet) {
  TKzFicheParametrageVesk* vide = CreerFicheParametrage(u"Vide", false, false);
  vide->RemplirListe();
  // The handler is called by hand to bring the counter up to date before its caption is read.
  vide->ListeParam->SurAfficherInfos(nullptr);
  EXPECT_EQ(vide->ListeParam->GetLibelleSelection()->GetCaption(), u"0 / 0");
  EXPECT_FALSE(vide->BtnDemo->GetVisible());
  Detruire(vide);

  OptionsAlpha().Zeta = 9;
  OptionsAlpha().alpha = u"b";
  TKzFicheParametrageVesk* page = Page();
  page->ListeParam->SelectionnerLigne(static_cast<uint32_t>(Rang(page->GetTable(), u"Zeta")));
  page->ListeParam->SurAfficherInfos(nullptr);
  // The total counts options only: 17 rows are displayed, two of them headers.
  EXPECT_EQ(page->ListeParam->GetLibelleSelection()->GetCaption(), u"1 / 15");
  // The pop-up's reset reaches the selected row's option, and it only.
  page->CmdValeurParDefautClick(nullptr);
  TTableAffOptions& table = page->GetTable();
  EXPECT_EQ(table.Contenu(table.GetNumeroDuRang(Rang(table, u"Zeta")))->FInfos[colVal], u"5");
  EXPECT_EQ(table.Contenu(table.GetNumeroDuRang(Rang(table, u"alpha")))->FInfos[colVal], u"b");

  Plus([] {});
  Plus([] {});
  Plus([&] {
    auto* exemple = FicheOuverte<TKzFicheParametrageVesk>();
    // Two pages of the same class are open at this moment, and FicheOuverte may return the one
    // under test. The loop keeps the page that is not ours.
    for (int32_t i = 0; i < Screen()->GetFormCount(); ++i)
      if (auto* fiche = dynamic_cast<TKzFicheParametrageVesk*>(Screen()->GetForms(i));
          fiche && fiche != page)
        exemple = fiche;
    ASSERT_NE(exemple, page);
    EXPECT_EQ(exemple->GetCaption(), u"Jeux de tests");
    EXPECT_FALSE(exemple->BtnDemo->GetVisible());
    ASSERT_EQ(exemple->GetListeOptions().size(), 1u);
    EXPECT_EQ(exemple->GetListeOptions()[0]->Nom(), u"Test");
    // Closes the sample page, which lets the BtnDemoClick call below return.
    exemple->BtnAnnuler->Click();
  });
  page->BtnDemoClick(nullptr);
  EXPECT_TRUE(EtapesFinies());
  Detruire(page);
}

TEST_F(ParametrageVesk, SelectionModeHandsBackTheMarkedNamesOnOk) {
  Plus([] {});
  Plus([] {});
  Plus([&] {
    auto* page = FicheOuverte<TKzFicheParametrageVesk>();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->GetCaption(), u"Options dynamique du serveur");
    Capturer(*page, "parametrage-groupe", 96);
    // The same button switches from grouped to flat display and back, and the id column is hidden
    // while the display is flat.
    page->ListeParamBoutonNiveauClick(nullptr);
    EXPECT_FALSE(page->ListeParam->EstColonneVisible(u"colId"));
    Capturer(*page, "parametrage-plat", 96);
    page->ListeParamBoutonNiveauClick(nullptr);
    EXPECT_TRUE(page->ListeParam->EstColonneVisible(u"colId"));
    // Deletion is marked first and saving second, so the save has to withdraw the deletion marks.
    // That is why the list of names to delete comes back empty.
    page->BtnDeleteClick(nullptr);
    page->BtnSaveClick(nullptr);
    page->BtnFermer->Click();
  });
  TOptionsWrapper* sets[] = {&FAlpha, &FTest};
  // Both lists start with a dummy name, so a result that was appended to them, or never written,
  // would show.
  std::vector<String> sauvegarder{u"x"};
  std::vector<String> supprimer{u"y"};
  EXPECT_TRUE(
      ExecuterParametrageSelection(sets, u"Options dynamique du serveur", sauvegarder, supprimer));
  EXPECT_TRUE(EtapesFinies());
  EXPECT_EQ(sauvegarder, (std::vector<String>{u"Alpha", u"Test"}));
  EXPECT_TRUE(supprimer.empty());
  EXPECT_EQ(FicheOuverte<TKzFicheParametrageVesk>(), nullptr);
}

// Moved and resized, then closed by its button: the next modal opening comes back there.
TEST_F(ParametrageVesk, ThePlacementComesBackAtTheNextModalOpening) {
  // Removes the stored registry hive, so no placement from an earlier run can influence the first
  // opening.
  std::filesystem::remove(EnUtf8(TMagasinCles::CheminRuche(TypeRucheCles::HKCU)));
  ConfigurerPlacementFiches(std::make_unique<TRegistre>(), u"Software\\Morvane\\Essai\\");
  TForm* principale = nullptr;
  Application()->CreateForm(principale);
  principale->SetBounds(0, 0, 1200, 900);
  principale->Show();
  const TRect place{300, 200, 1000, 700};
  TRect premiere;
  TRect seconde;
  // The first round records where the page opens by itself and then moves it; the second records
  // where it opens after that.
  for (TRect* lue : {&premiere, &seconde}) {
    Plus([] {});
    // The pointer is captured by value, since it is the loop's own variable and changes from one
    // round to the next.
    Plus([&, lue] {
      auto* page = FicheOuverte<TKzFicheParametrageVesk>();
      ASSERT_NE(page, nullptr);
      *lue = page->GetBoundsRect();
      page->SetBoundsRect(place);
      page->BtnFermer->Click();
    });
    EXPECT_EQ(ExecuterParametrage(&FAlpha, u"Configuration", false), mrOk);
    EXPECT_TRUE(EtapesFinies());
  }
  // Undoes ConfigurerPlacementFiches, whose setting is not tied to the fixture and would otherwise
  // carry over to later tests.
  AnnulerPlacementFiches();
  // The first opening must be somewhere else, or finding the page at the chosen place the second
  // time would prove nothing.
  EXPECT_NE(premiere, place);
  EXPECT_EQ(seconde, place);
}
