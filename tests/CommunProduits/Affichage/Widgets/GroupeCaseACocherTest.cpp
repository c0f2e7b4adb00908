/*
 * Tests a group box whose title is a check box, then the way a printing form sizes itself around
 * its print panel. The visible caption belongs to the check box, while the group keeps a caption
 * of blanks beneath it that grows with the box. The printing form looks among its controls for one
 * that implements the print panel interface and derives its client height from it.
 */
#include "CommunProduits/Affichage/Widgets/GroupeCaseACocher.h"

#include <gtest/gtest.h>

#include "CommunProduits/Affichage/Plateforme/Application.h"
#include "CommunProduits/Affichage/Widgets/FicheImpression.h"
#include "tests/Support/Affichage/BoucleFichesEssai.h"

namespace {

class GroupeCaseACocher : public TBoucleFichesEssai {
 public:
  void Clic(TObject*) { ++FClics; }

 protected:
  GroupeCaseACocher() {
    FFiche = CreerComposant<TForm>(Application(), CreateNew);
    FFiche->SetBounds(100, 100, 500, 300);
    FGroupe = CreerComposant<TKzCheckBoxGroupBox>(FFiche);
    FGroupe->SetParent(FFiche);
    FGroupe->SetBounds(10, 10, 400, 200);
    FFiche->Show();
  }

  TForm* FFiche = nullptr;
  TKzCheckBoxGroupBox* FGroupe = nullptr;
  int32_t FClics = 0;
};

TEST_F(GroupeCaseACocher, ALongerCaptionWidensTheCheckBoxAndTheBlankCaptionUnderIt) {
  FGroupe->SetCaption(u"Court");
  const int32_t largeur = FGroupe->GetCheckBox()->GetWidth();
  // The qualified call reads the base class's caption, the blanks, where GetCaption on the group
  // itself returns the check box's text.
  const size_t blancs = FGroupe->TKzCustomGroupBox::GetCaption().size();
  EXPECT_EQ(FGroupe->GetCaption(), u"Court");
  FGroupe->SetCaption(u"Une légende bien plus longue que la première");
  EXPECT_GT(FGroupe->GetCheckBox()->GetWidth(), largeur);
  const String& espaces = FGroupe->TKzCustomGroupBox::GetCaption();
  EXPECT_GT(espaces.size(), blancs);
  EXPECT_EQ(espaces.find_first_not_of(u' '), String::npos);
  EXPECT_EQ(FGroupe->GetCheckBox()->GetLeft(), 0);
  EXPECT_EQ(FGroupe->GetCheckBox()->GetTop(), 0);
}

TEST_F(GroupeCaseACocher, CheckingWithoutEventRunsNoClickWhileCBCheckedRunsItOnce) {
  FGroupe->SetOnCBClick(
      TNotifyEvent(static_cast<GroupeCaseACocher*>(this), &GroupeCaseACocher::Clic));
  FGroupe->SetCBCheckedSansEvenement(true);
  EXPECT_TRUE(FGroupe->GetCBChecked());
  EXPECT_EQ(FClics, 0);
  // Back to unchecked without an event, so that the next call is a real change and its single
  // click can be counted.
  FGroupe->SetCBCheckedSansEvenement(false);
  FGroupe->SetCBChecked(true);
  EXPECT_EQ(FClics, 1);
  EXPECT_EQ(FGroupe->GetCBState(), cbChecked);
  // The tag is passed on to the check box, so a handler that gets either of the two as sender
  // reads the same value.
  FGroupe->SetTag(7);
  EXPECT_EQ(FGroupe->Tag, 7);
  EXPECT_EQ(FGroupe->GetCheckBox()->Tag, 7);
}

// A print-settings panel of lists as the printing forms see it.
class TPanneauImpressionEssai : public TImplemente<TPanel, IPanneauImpressionListe> {
 public:
  KZ_CLASSE(TPanneauImpressionEssai, TPanel)
  using TImplemente::TImplemente;
  // The height the panel asks for, deliberately different from the 100 it is given by SetBounds,
  // so the result shows which one was used.
  int32_t HauteurUtile() override { return 300; }
};

TEST_F(GroupeCaseACocher, APrintingFormFitsItsClientHeightToThePrintPanel) {
  auto* fiche = CreerComposant<TKzSkinFormImpression>(Application(), u"texte", nullptr);
  fiche->SetBounds(100, 100, 400, 600);
  fiche->Show();
  const int32_t hauteur = fiche->GetClientHeight();
  fiche->DemanderAjustement();
  EXPECT_EQ(fiche->GetClientHeight(), hauteur) << "without a panel its size stays";
  EXPECT_EQ(fiche->TrouverPanneauImpression(), nullptr);

  // A plain panel created before the print panel: the search has to pass over it, since it lacks
  // the interface.
  auto* autre = CreerComposant<TPanel>(fiche);
  autre->SetParent(fiche);
  auto* panneau = CreerComposant<TPanneauImpressionEssai>(fiche);
  panneau->SetParent(fiche);
  panneau->SetAlignWithMargins(true);
  panneau->SetMargins({0, 0, 0, 5});
  panneau->SetBounds(0, 40, 300, 100);
  EXPECT_EQ(fiche->TrouverPanneauImpression(), panneau);
  fiche->DemanderAjustement();
  // 40 above the panel, 300 of useful height and 5 of bottom margin make 345; the panel then fills
  // the client area.
  EXPECT_EQ(fiche->GetClientHeight(), 345);
  EXPECT_EQ(panneau->GetAlign(), alClient);
  Detruire(fiche);
}

}  // namespace
