/*
 * Exercises the dialog that chooses a page range and a number of copies, and checks what ends up
 * in the TDocumentImprime it holds. The page count, current page and copies are written into that
 * document before the dialog is shown, because its captions and edits are filled from them. Most
 * tests show the dialog without blocking and call its handlers directly. The last one runs it
 * modally, with the user's actions queued beforehand through Plus.
 */
#include "CommunProduits/Affichage/Impression/FicheApercuImpConfiguration.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/Support/Affichage/EnvironnementAffichage.h"
#include "tests/Support/Affichage/EtapesModalesEssai.h"

namespace {

class FicheApercuImpConfiguration : public TEtapesModalesEssai {
 protected:
  // The dialog has no owner.
  ~FicheApercuImpConfiguration() override {
    // This destructor runs before the base fixture's, so the dialogs go while the base's part is
    // still whole.
    for (TFicheApercuImpConfiguration* dialogue : FDialogues) Detruire(dialogue);
  }

  // The dialog filled as the preview fills it, then shown.
  TFicheApercuImpConfiguration* Dialogue(int32_t ANombrePages, int32_t APageCourante,
                                         int32_t ACopies) {
    auto* dialogue = CreerComposant<TFicheApercuImpConfiguration>(nullptr);
    // Recorded before anything else can fail, so the dialog is destroyed even when the test stops
    // at an assertion.
    FDialogues.push_back(dialogue);
    // A reference and not a copy: the values must land in the dialog's own document.
    TDocumentImprime& document = dialogue->Document();
    document.FNombrePage = ANombrePages;
    document.FPageCourante = APageCourante;
    document.FNombreCopie = ACopies;
    dialogue->Show();
    Application()->ProcessMessages();
    return dialogue;
  }

  // The text typed into the edit, then the edit left.
  static void Saisir(TKzEdit& AEdit, StringView ATexte) {
    AEdit.SetText(ATexte);
    // The exit handler is what reads the text back into the document. It is called directly, so no
    // focus has to move.
    AEdit.OnExit(&AEdit);
  }

  // Holds what Dialogue() made. A test that destroys its own dialog must not put it here, or it
  // would be destroyed twice.
  std::vector<TFicheApercuImpConfiguration*> FDialogues;
};

TEST_F(FicheApercuImpConfiguration, TextsAndTheWholeReportAtFirst) {
  for (const int32_t dpi : {96, 144}) {
    TFicheApercuImpConfiguration* dialogue = Dialogue(12, 3, 2);
    // The horizontal position picks the screen: 100 gives 96 dpi and 2100 gives 144, which the
    // assertion on the PPI confirms before the capture is named after it.
    dialogue->SetLeft(dpi == 96 ? 100 : 2100);
    for (int i = 0; i < 3; ++i) Application()->ProcessMessages();
    ASSERT_EQ(dialogue->GetCurrentPPI(), dpi);
    const std::string nom = "apercu-configuration-" + std::to_string(dpi) + ".png";
    EXPECT_TRUE(EnregistrerCapturePng(*dialogue, String((DossierCaptures() / nom).u16string())));
    EXPECT_EQ(dialogue->GetCaption(), u"Pages à imprimer");
    EXPECT_EQ(dialogue->GroupBoxSelectionPage->GetCaption(), u" Sélection de pages ");
    EXPECT_EQ(dialogue->RadioBoutonToutesLesPages->GetCaption(), u"Toutes");
    EXPECT_EQ(dialogue->RadioBoutonPageEnCours->GetCaption(), u"Page courante (n°3)");
    EXPECT_EQ(dialogue->RadioBoutonPagesChoisies->GetCaption(), u"Pages de");
    EXPECT_EQ(dialogue->LabelA->GetCaption(), u"à");
    EXPECT_EQ(dialogue->LabelNombreCopies->GetCaption(), u"Nb. de copies");
    EXPECT_EQ(dialogue->BoutonFermer->GetCaption(), u"Fermer");
    EXPECT_EQ(dialogue->BoutonImprimer->GetCaption(), u"Imprimer");
    EXPECT_TRUE(dialogue->RadioBoutonToutesLesPages->GetChecked());
    EXPECT_EQ(dialogue->EditPremierePageImp->GetText(), u"1");
    EXPECT_EQ(dialogue->EditDernierePageImp->GetText(), u"12");
    EXPECT_EQ(dialogue->EditNombreCopies->GetText(), u"2");
    EXPECT_TRUE(dialogue->RadioBoutonPagesChoisies->GetEnabled());
    dialogue->Hide();
  }
}

TEST_F(FicheApercuImpConfiguration, OnePageOffersOnlyAllAndTheCopies) {
  TFicheApercuImpConfiguration* dialogue = Dialogue(1, 1, 1);
  EXPECT_EQ(dialogue->Document().FPremierePage, 1);
  EXPECT_EQ(dialogue->Document().FDernierePage, 1);
  EXPECT_TRUE(dialogue->RadioBoutonToutesLesPages->GetEnabled());
  EXPECT_TRUE(dialogue->EditNombreCopies->GetEnabled());
  // The list's type is spelled out because radio buttons, edits and a label share only a base
  // class, so it could not be deduced.
  for (TControl* controle : std::initializer_list<TControl*>{
           dialogue->RadioBoutonPageEnCours, dialogue->RadioBoutonPagesChoisies,
           dialogue->EditPremierePageImp, dialogue->EditDernierePageImp, dialogue->LabelA})
    EXPECT_FALSE(controle->GetEnabled());
}

// The last page can be lowered, never raised past it; the first stays within 1 and the last.
TEST_F(FicheApercuImpConfiguration, LimitsComeBackWhenOutOfRange) {
  TFicheApercuImpConfiguration* dialogue = Dialogue(12, 4, 1);
  TDocumentImprime& document = dialogue->Document();
  // Affiche is the text the edit shows once left; Premiere and Derniere are the range then held by
  // the document.
  struct TCas {
    TKzEdit* Edit;
    const char16_t* Saisi;
    const char16_t* Affiche;
    int32_t Premiere;
    int32_t Derniere;
  };
  // The cases share one dialog and each starts from the range the one before left, so their order
  // matters. 15 is beyond the 12 pages and gives 12 back; 5 lowers the end; 8 is then refused
  // although the report has 12 pages, because the limit is now 5. Once the first page is 3, a last
  // page of 2 would fall before it, so 5 returns.
  for (const TCas& c : {TCas{dialogue->EditDernierePageImp, u"15", u"12", 1, 12},
                        TCas{dialogue->EditDernierePageImp, u"5", u"5", 1, 5},
                        TCas{dialogue->EditDernierePageImp, u"8", u"5", 1, 5},
                        TCas{dialogue->EditPremierePageImp, u"0", u"1", 1, 5},
                        TCas{dialogue->EditPremierePageImp, u"6", u"1", 1, 5},
                        TCas{dialogue->EditPremierePageImp, u"3", u"3", 3, 5},
                        TCas{dialogue->EditDernierePageImp, u"2", u"5", 3, 5}}) {
    SCOPED_TRACE(EnUtf8(c.Saisi));
    Saisir(*c.Edit, c.Saisi);
    EXPECT_EQ(c.Edit->GetText(), c.Affiche);
    EXPECT_EQ(document.FPremierePage, c.Premiere);
    EXPECT_EQ(document.FDernierePage, c.Derniere);
  }
  // The current page sets both ends to 4 without losing the typed range: going back to the chosen
  // pages restores 3 to 5 from the edits.
  dialogue->RadioBoutonPageEnCours->Click();
  EXPECT_EQ(document.FPremierePage, 4);
  EXPECT_EQ(document.FDernierePage, 4);
  dialogue->RadioBoutonPagesChoisies->Click();
  EXPECT_EQ(document.FPremierePage, 3);
  EXPECT_EQ(document.FDernierePage, 5);
  // Only "Toutes" raises the last page again.
  dialogue->RadioBoutonToutesLesPages->Click();
  EXPECT_EQ(document.FDernierePage, 12);
}

TEST_F(FicheApercuImpConfiguration, NoCopiesOrAnEmptyEditGiveOneCopy) {
  TFicheApercuImpConfiguration* dialogue = Dialogue(3, 1, 4);
  // Starting from 4 copies, a result of 1 for "0" and for the empty text shows a fallback to one
  // copy, not a return to the previous value.
  for (const auto& [saisi, copies] : {std::pair{u"0", 1}, std::pair{u"", 1}, std::pair{u"7", 7}}) {
    Saisir(*dialogue->EditNombreCopies, saisi);
    EXPECT_EQ(dialogue->Document().FNombreCopie, copies);
    EXPECT_EQ(dialogue->EditNombreCopies->GetText(), copies == 1 ? u"1" : u"7");
  }
}

// Kept as the platform had it: a text that is not a number raises its conversion error, and the
// value in force stays.
TEST_F(FicheApercuImpConfiguration, TextThatIsNotANumberRaisesAndKeepsTheValue) {
  TFicheApercuImpConfiguration* dialogue = Dialogue(12, 1, 2);
  // The text is set outside EXPECT_THROW, so that only leaving the edit may raise.
  dialogue->EditDernierePageImp->SetText(u"dix");
  EXPECT_THROW(dialogue->EditDernierePageImp->OnExit(dialogue->EditDernierePageImp), EConvertError);
  EXPECT_EQ(dialogue->Document().FDernierePage, 12);
  dialogue->EditNombreCopies->SetText(u"x");
  EXPECT_THROW(dialogue->EditNombreCopies->OnExit(dialogue->EditNombreCopies), EConvertError);
  EXPECT_EQ(dialogue->Document().FNombreCopie, 2);
}

TEST_F(FicheApercuImpConfiguration, EitherButtonHandsTheChoiceBack) {
  for (const bool imprimer : {false, true}) {
    // Not made by Dialogue(), which would already show it: here ShowModal does the showing.
    auto* dialogue = CreerComposant<TFicheApercuImpConfiguration>(nullptr);
    TDocumentImprime& document = dialogue->Document();
    document.FNombrePage = 12;
    document.FPageCourante = 7;
    document.FNombreCopie = 1;
    // Queued before ShowModal, which returns only once one of the two buttons has closed the
    // dialog.
    Plus([&] {
      dialogue->RadioBoutonPageEnCours->Click();
      Saisir(*dialogue->EditNombreCopies, u"3");
      Cliquer(imprimer ? *dialogue->BoutonImprimer : *dialogue->BoutonFermer);
    });
    // Both buttons leave the same range and copies in the document; only the modal result and
    // FImprimerDepuisConfig tell them apart.
    EXPECT_EQ(dialogue->ShowModal(), imprimer ? mrOk : mrCancel);
    EXPECT_EQ(document.FPremierePage, 7);
    EXPECT_EQ(document.FDernierePage, 7);
    EXPECT_EQ(document.FNombreCopie, 3);
    EXPECT_EQ(document.FImprimerDepuisConfig, imprimer);
    // Comes last because document refers to a part of the dialog.
    Detruire(dialogue);
  }
}

}  // namespace
