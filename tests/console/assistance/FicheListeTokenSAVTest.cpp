/*
 * Checks the form where a user ticks data accesses, to revoke them or to grant new ones under a
 * support ticket. Its rows come from the test manager, which also records the mode it was asked
 * for and the ticked numbers handed over on OK. Some tests build the form with Fiche and must
 * destroy it themselves. The others queue their steps with Plus before calling Executer, because
 * that call returns once the form has closed, and then compare what the manager and the message
 * service recorded.
 */
#include "console/assistance/FicheListeTokenSAV.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "CommunProduits/Affichage/Widgets/PlacementFiches.h"
#include "tests/Support/Affichage/SourisEssai.h"
#include "tests/Support/RacineTests.h"
#include "tests/console/assistance/GestionnaireTokenSAVEssai.h"
#include "tests/console/coquille/FichesConsoleEssai.h"
#include "tests/console/coquille/MessagesRepondusEssai.h"

namespace {

// ANumero is what the expectations below identify a row by; AVisible defaults to true, so a hidden
// row has to ask for it.
TypeTokenSAV Ligne(int32_t AChampTri, uint32_t ANumero, const char16_t* AGenre,
                   const char16_t* ANom, const char16_t* APrenom, const char16_t* ADroits,
                   double ADate, bool AVisible = true) {
  TypeTokenSAV ligne;
  ligne.Visible = AVisible;
  ligne.ChampTri = AChampTri;
  ligne.Numero = ANumero;
  ligne.GenreRessource = AGenre;
  ligne.Nom = ANom;
  ligne.Prenom = APrenom;
  ligne.Droits = ADroits;
  ligne.DateFinValidite = ADate;
  return ligne;
}

// The default order (ChampTri) differs from the table's, from the names' and from the dates'; the
// hidden row would come first by date.
const std::vector<TypeTokenSAV> kLignesEssai = {
    Ligne(3, 301, u"Professeur", u"martin", u"Léa", u"Lecture", 46010),
    Ligne(1, 102, u"Élève", u"Durand", u"Paul", u"Lecture et écriture", 46030),
    Ligne(4, 999, u"Personnel", u"Caché", u"Anne", u"Lecture", 46000, false),
    Ligne(2, 205, u"Salle", u"Bernard", u"Zoé", u"Lecture", 46020),
};

class FicheListeTokenSAV : public TFichesConsoleEssai {
 protected:
  FicheListeTokenSAV() {
    // Removes the stored hive before the placement is configured, so that a position left by an
    // earlier test or run cannot come back at a first opening.
    std::filesystem::remove(EnUtf8(TMagasinCles::CheminRuche(TypeRucheCles::HKCU)));
    ConfigurerPlacementFiches(std::make_unique<TRegistre>(), u"Software\\Morvane\\Essai\\");
    // A copy, so a test may clear or change the manager's rows without touching the shared
    // constant.
    FGestionnaire->Lignes = kLignesEssai;
  }
  ~FicheListeTokenSAV() override { AnnulerPlacementFiches(); }

  // Made without an owner: the calling test has to pass the form to Detruire.
  TFicheListeTokenSAV* Fiche(bool AModeCreation) {
    return CreerComposant<TFicheListeTokenSAV>(
        nullptr, IPtr<IGestionnaireListeTokenSAV>(FGestionnaire), AModeCreation);
  }

  // The Numero of the rows shown, top to bottom.
  static std::vector<uint32_t> NumerosAffiches(TFicheListeTokenSAV& AFiche) {
    TTableAffTokenSAV& table = AFiche.GetTable();
    std::vector<uint32_t> numeros;
    // Ranks start at 1 and follow the current sort. GetNumeroDuRang turns a rank into the table's
    // own row number, a different thing from the Numero field read through Contenu.
    for (int32_t rang = 1; rang <= table.GetNombreLignes(); ++rang)
      numeros.push_back(table.Contenu(table.GetNumeroDuRang(rang))->Numero);
    return numeros;
  }

  // Looks the column up by its identity among those displayed, so the tests do not depend on
  // column positions. It returns a reference, hence the exception when the column is not shown.
  static TInfoColonneToken& Colonne(TFicheListeTokenSAV& AFiche, TypeColonneListeTokenSAV ACol) {
    TVeskListe& grille = *AFiche.ListeTokenSAV->GetListe();
    for (int32_t col = 0; col < grille.GetColCount(); ++col)
      if (auto* colonne = dynamic_cast<TInfoColonneToken*>(grille.GetInfoColonneAffichee(col));
          colonne && colonne->GetCol() == ACol)
        return *colonne;
    throw std::logic_error("column not shown");
  }

  // A click in the check cell of the row shown at ARang, through its column.
  static void CocherRang(TFicheListeTokenSAV& AFiche, int32_t ARang) {
    TypeToucheDeValidation touche{};
    // Goes in true and must come back false, which shows that the column's edit procedure has set
    // it.
    bool continuer = true;
    EXPECT_TRUE(Colonne(AFiche, colCoche)
                    .AppliquerProcedureEditionInfosCell(AFiche.GetTable().GetNumeroDuRang(ARang),
                                                        {}, touche, continuer));
    EXPECT_FALSE(continuer);
  }

  IPtr<TGestionnaireTokenSAVEssai> FGestionnaire = CreerReference<TGestionnaireTokenSAVEssai>();
  TEnregistrementMessagesRepondus FMessages;
};

TEST_F(FicheListeTokenSAV, BothModesShowTheirTextsAndTheVisibleRowsByDate) {
  for (const bool creation : {false, true}) {
    for (const int32_t dpi : {96, 144}) {
      TFicheListeTokenSAV* fiche = Fiche(creation);
      Capturer(*fiche, creation ? "liste-token-sav-creation" : "liste-token-sav-revocation", dpi);
      EXPECT_EQ(fiche->GetCaption(), creation
                                         ? u"Attribuer de nouveaux droits d'accès à mes données"
                                         : u"Révoquer l'accès à mes données");
      EXPECT_EQ(
          fiche->LabelConsignes->GetCaption(),
          creation ? u"* Champ obligatoire" : u"Cochez les accès que vous souhaitez révoquer");
      EXPECT_EQ(fiche->PanelTicketSAV->GetVisible(), creation);
      EXPECT_EQ(fiche->PanelDureeValidite->GetVisible(), creation);
      EXPECT_EQ(fiche->EditNbJours->GetValue(), 5);
      EXPECT_EQ(fiche->BtnValider->GetCaption(), u"&Valider");
      // Ascending end dates: 46010, 46020, 46030. The default order by ChampTri would give 102,
      // 205, 301 instead, and the hidden 999 must stay out.
      EXPECT_EQ(NumerosAffiches(*fiche), (std::vector<uint32_t>{301, 205, 102}));
      // The grid has to agree with the table: its title rows are taken off before counting.
      EXPECT_EQ(fiche->ListeTokenSAV->GetListe()->GetRowCount() -
                    fiche->ListeTokenSAV->GetListe()->GetFixedRows(),
                3);
      Detruire(fiche);
    }
    // The manager is told whether the mode is revocation, the opposite of the creation flag. The
    // latest entry is read because the list grows over the openings.
    EXPECT_EQ(FGestionnaire->ModesRemplissage.back(), !creation);
  }
}

TEST_F(FicheListeTokenSAV, CellsShowTheRowsFieldsAndOnlyTheCheckCellEdits) {
  TFicheListeTokenSAV* fiche = Fiche(false);
  fiche->Show();
  TTableAffTokenSAV& table = fiche->GetTable();
  const uint32_t premier = table.GetNumeroDuRang(1);
  const auto cellule = [&](TypeColonneListeTokenSAV ACol) {
    TInfoColonneToken& colonne = Colonne(*fiche, ACol);
    TListQovDrawState etat;
    TypeInfosCell infos;
    EXPECT_TRUE(colonne.GetInfosCell(premier, etat, infos));
    // Checked at each call of the lambda, so every column read below also proves whether a click
    // may edit it.
    EXPECT_EQ(colonne.GetActionEdition(premier, 0), ACol == colCoche ? aeClick : aeAucune);
    return infos;
  };
  EXPECT_EQ(cellule(colCoche).FTypeCoche, csCocheVideAvecCadre);
  EXPECT_EQ(cellule(colNom).FTexte, u"martin");
  EXPECT_EQ(cellule(colNature).FTexte, u"Lecture");
  EXPECT_EQ(cellule(colValidite).FValue, 46010);
  EXPECT_EQ(cellule(colValidite).FTxtHAlign, taCenter);
  // Rank 1 is the row already held in premier, so the same cell is read before and after the
  // toggle.
  CocherRang(*fiche, 1);
  EXPECT_EQ(cellule(colCoche).FTypeCoche, csCocheVerteAvecCadre);
  Detruire(fiche);
}

// The user's click, as the toolkit gives it: on the check cell it toggles the row, elsewhere
// nothing.
TEST_F(FicheListeTokenSAV, AClickOnTheCheckCellTogglesItsRow) {
  TFicheListeTokenSAV* fiche = Fiche(false);
  fiche->Show();
  for (int i = 0; i < 3; ++i) Application()->ProcessMessages();
  TVeskListe& grille = *fiche->ListeTokenSAV->GetListe();
  const auto cliquer = [&](TypeColonneListeTokenSAV ACol, int32_t ARang) {
    // Finds the displayed position by comparing column addresses; Colonne throws for a missing
    // column, so the search cannot run past the end.
    int32_t col = 0;
    while (grille.GetInfoColonneAffichee(col) != &Colonne(*fiche, ACol)) ++col;
    // Ranks start at 1 below the title rows: with one fixed row, rank 2 is grid row 1 + 2 - 1 = 2.
    const TRect rect = grille.CellRectEcran(col, grille.GetFixedRows() + ARang - 1);
    const TPoint centre{(rect.Left + rect.Right) / 2, (rect.Top + rect.Bottom) / 2};
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
      EnvoyerSourisBoutonGauche(*static_cast<TWinControl&>(grille).Hote(), type, centre);
    for (int i = 0; i < 3; ++i) Application()->ProcessMessages();
  };
  // By date, rank 2 is 205 and rank 3 is 102. The click on the name of 102 must leave it unticked,
  // so 205 stands alone until its second click.
  cliquer(colCoche, 2);
  cliquer(colNom, 3);
  EXPECT_EQ(fiche->GetTable().NumerosCoches(), (std::vector<uint32_t>{205}));
  cliquer(colCoche, 2);
  EXPECT_TRUE(fiche->GetTable().NumerosCoches().empty());
  Detruire(fiche);
}

// A user's sort reaches the table through the list: a second click on a title reverses it; the
// columns without an order of their own, and rows equal on the column, keep the default order.
TEST_F(FicheListeTokenSAV, SortsFollowTheListsFirstCriterionInBothDirections) {
  TFicheListeTokenSAV* fiche = Fiche(false);
  fiche->Show();
  const auto trier = [&](const char16_t* AColonne) {
    fiche->ListeTokenSAV->TrierParTitre(AColonne, 0, 0);
    return NumerosAffiches(*fiche);
  };
  using N = std::vector<uint32_t>;
  // The form opens sorted by ascending date, so this first click already counts as the second on
  // that title.
  EXPECT_EQ(trier(u"colValidite"), (N{102, 205, 301})) << "the sort column clicked: reversed";
  EXPECT_EQ(trier(u"colValidite"), (N{301, 205, 102}));
  EXPECT_EQ(trier(u"colNom"), (N{205, 102, 301})) << "case ignored";
  EXPECT_EQ(trier(u"colNom"), (N{301, 102, 205}));
  // Comparing raw character codes would put É after P and S and give 301, 205, 102.
  EXPECT_EQ(trier(u"colGenre"), (N{102, 301, 205})) << "Élève before Professeur";
  // ChampTri 1, 2, 3 gives 102, 205, 301. Sorting on the text shown would put 102 last, as
  // "Lecture" comes before "Lecture et écriture".
  EXPECT_EQ(trier(u"colNature"), (N{102, 205, 301})) << "default order";
  EXPECT_EQ(trier(u"colNature"), (N{102, 205, 301})) << "default order either way";
  EXPECT_EQ(trier(u"colCoche"), (N{102, 205, 301}));
  // The table still remembers the column clicked, even though the rows fall back on the default
  // order.
  EXPECT_EQ(fiche->GetTable().GetColonneTri(), colCoche);
  Detruire(fiche);
}

TEST_F(FicheListeTokenSAV, OkWithoutACheckedRowKeepsTheFormOpen) {
  FGestionnaire->Lignes.clear();
  Plus([] {});
  Plus([&] {
    auto* fiche = FicheOuverte<TFicheListeTokenSAV>();
    ASSERT_NE(fiche, nullptr);
    EXPECT_EQ(fiche->GetTable().GetNombreLignes(), 0);
    fiche->BtnValider->Click();
    EXPECT_TRUE(fiche->GetVisible());
    EXPECT_EQ(fiche->ModalResult, mrNone);
    // The refused OK leaves the form open, so Executer can return false only once this Cancel
    // closes it.
    fiche->BtnAnnuler->Click();
  });
  EXPECT_FALSE(
      TFicheListeTokenSAV::Executer(IPtr<IGestionnaireListeTokenSAV>(FGestionnaire), false));
  EXPECT_TRUE(EtapesFinies());
  EXPECT_EQ(FMessages.Service->Messages,
            (std::vector<std::string>{"!Vous n'avez coché aucune ligne."}));
  // The refusal happens before the manager is reached: AppliquerChoix would have recorded an
  // entry, even an empty one.
  EXPECT_TRUE(FGestionnaire->NumerosAppliques.empty());
  EXPECT_EQ(FicheOuverte<TFicheListeTokenSAV>(), nullptr);
}

// Checked after a descending sort: the numbers still come in the table's order.
TEST_F(FicheListeTokenSAV, TheCheckedNumbersReachTheManagerInTableOrder) {
  Plus([] {});
  Plus([&] {
    auto* fiche = FicheOuverte<TFicheListeTokenSAV>();
    ASSERT_NE(fiche, nullptr);
    fiche->ListeTokenSAV->TrierParTitre(u"colValidite", 0, 0);
    ASSERT_EQ(NumerosAffiches(*fiche), (std::vector<uint32_t>{102, 205, 301}));
    // Ranks 1 and 3 are 102 and 301; rank 2, which is 205, is ticked then unticked and must not be
    // handed over.
    CocherRang(*fiche, 1);
    CocherRang(*fiche, 3);
    CocherRang(*fiche, 2);
    CocherRang(*fiche, 2);
    fiche->BtnValider->Click();
  });
  EXPECT_TRUE(
      TFicheListeTokenSAV::Executer(IPtr<IGestionnaireListeTokenSAV>(FGestionnaire), false));
  EXPECT_TRUE(EtapesFinies());
  EXPECT_TRUE(FMessages.Service->Messages.empty());
  // Both the click order and the displayed order would give 102, 301; the manager added 301 first.
  EXPECT_EQ(FGestionnaire->NumerosAppliques, (std::vector<std::vector<uint32_t>>{{301, 102}}));
}

TEST_F(FicheListeTokenSAV, CreationNeedsAWellFormedTicket) {
  Plus([] {});
  Plus([&] {
    auto* fiche = FicheOuverte<TFicheListeTokenSAV>();
    ASSERT_NE(fiche, nullptr);
    // Ticks 205 first, so that the missing-row message cannot stand in for the ticket refusals.
    CocherRang(*fiche, 2);
    for (const char16_t* refuse : {u"", u"abc", u"12-B5"}) {
      fiche->EditTicket->SetText(refuse);
      fiche->BtnValider->Click();
      EXPECT_TRUE(fiche->GetVisible());
      EXPECT_EQ(fiche->ModalResult, mrNone);
    }
    fiche->EditNbJours->SetValue(3);
    // The surrounding spaces are accepted and must be gone from the ticket the manager receives.
    fiche->EditTicket->SetText(u"  1234-A564 ");
    fiche->BtnValider->Click();
  });
  EXPECT_TRUE(TFicheListeTokenSAV::Executer(IPtr<IGestionnaireListeTokenSAV>(FGestionnaire), true));
  EXPECT_TRUE(EtapesFinies());
  const std::string format =
      "!Le format du numéro de ticket est incorrect (exemple : 16335-A564 ou #12356 ou 12356).";
  EXPECT_EQ(FMessages.Service->Messages, (std::vector<std::string>{format, format, format}));
  // A single entry: the three refused attempts never reached the manager, and the tick on 205
  // survived them.
  EXPECT_EQ(FGestionnaire->NumerosAppliques, (std::vector<std::vector<uint32_t>>{{205}}));
  EXPECT_EQ(FGestionnaire->Ticket, u"1234-A564");
  EXPECT_EQ(FGestionnaire->NbJours, 3);
}

// Moved and resized, then cancelled: the next opening over the main form comes back there.
TEST_F(FicheListeTokenSAV, ThePlacementComesBackAtTheNextOpening) {
  TForm* principale = nullptr;
  Application()->CreateForm(principale);
  principale->SetBounds(0, 0, 1200, 900);
  principale->Show();
  // 700 wide and 500 high, which lies wholly within the 1200 by 900 main form.
  const TRect place{300, 200, 1000, 700};
  TRect premiere;
  TRect seconde;
  for (TRect* lue : {&premiere, &seconde}) {
    Plus([] {});
    Plus([&, lue] {
      auto* fiche = FicheOuverte<TFicheListeTokenSAV>();
      ASSERT_NE(fiche, nullptr);
      *lue = fiche->GetBoundsRect();
      // The bounds are read before this move, so the first pass records the initial placement and
      // the second the one restored.
      fiche->SetBoundsRect(place);
      fiche->BtnAnnuler->Click();
    });
    EXPECT_FALSE(
        TFicheListeTokenSAV::Executer(IPtr<IGestionnaireListeTokenSAV>(FGestionnaire), false));
    EXPECT_TRUE(EtapesFinies());
  }
  // Without this, an initial placement equal to place would let the next check pass with nothing
  // restored.
  EXPECT_NE(premiere, place);
  EXPECT_EQ(seconde, place);
  EXPECT_TRUE(FGestionnaire->NumerosAppliques.empty());
}

}  // namespace
