/*
 * Tests the dialog that asks for a server's name and description: its captions at two resolutions,
 * the rule that enables its confirm button, and the round trip through Saisir. Saisir takes both
 * strings by reference and returns whether the entry was confirmed, changing them only in that
 * case. The step that fills the dialog is queued with Plus beforehand, because the call does not
 * return until a button closes it.
 */
#include "console/pages/FicheSaisieLibellesServeurAdministre.h"

#include <gtest/gtest.h>

#include "tests/Support/Affichage/ClavierEssai.h"
#include "tests/console/coquille/FichesConsoleEssai.h"

namespace {

class FicheSaisieLibellesServeurAdministre : public TFichesConsoleEssai {};

}  // namespace

TEST_F(FicheSaisieLibellesServeurAdministre, CaptionsAndGrabsAt96And144Dpi) {
  for (const int32_t dpi : {96, 144}) {
    auto* fiche = CreerComposant<TFicheSaisieLibellesServeurAdministre>(Application());
    fiche->SetLibelles(u"Relais du lycée Jean Moulin", u"Salle serveur, bâtiment B");
    EXPECT_EQ(fiche->GetCaption(), u"Saisie des libellés du serveur");
    EXPECT_EQ(fiche->LabelNom->GetCaption(), u"Nom");
    EXPECT_EQ(fiche->LabelDescription->GetCaption(), u"Description");
    EXPECT_EQ(fiche->BtnAnnuler->GetCaption(), u"&Annuler");
    EXPECT_EQ(fiche->BtnValider->GetCaption(), u"&Valider");
    EXPECT_EQ(fiche->BtnAnnuler->ModalResult, mrCancel);
    EXPECT_EQ(fiche->BtnValider->ModalResult, mrOk);
    Capturer(*fiche, "libelles-serveur", dpi);
    Detruire(fiche);
  }
}

// The button depends on the name alone and is re-evaluated on three paths: a typed key, a text set
// from code, and SetLibelles.
TEST_F(FicheSaisieLibellesServeurAdministre, ValiderFollowsTheNameOnlyAndAnEmptyDescriptionPasses) {
  auto* fiche = CreerComposant<TFicheSaisieLibellesServeurAdministre>(Application());
  fiche->SetLibelles(u"", u"Salle B");
  fiche->Show();
  EXPECT_FALSE(fiche->BtnValider->GetEnabled());
  Taper(*fiche->EditNom, "R");
  EXPECT_TRUE(fiche->BtnValider->GetEnabled());
  fiche->EditNom->SetText(u"");
  EXPECT_EQ(fiche->GetNom(), u"");
  EXPECT_FALSE(fiche->BtnValider->GetEnabled());
  fiche->SetLibelles(u"Relais", u"");
  EXPECT_TRUE(fiche->BtnValider->GetEnabled());
}

TEST_F(FicheSaisieLibellesServeurAdministre, ValidatedTheTextsComeBackCancelledNothingChanges) {
  for (const bool valider : {true, false}) {
    SCOPED_TRACE(valider ? "validated" : "cancelled");
    // Declared inside the loop so that the cancelled pass starts from the original texts, not from
    // those confirmed before it.
    String nom = u"Relais";
    String description = u"Ancienne";
    Plus([&] {
      auto* fiche = FicheOuverte<TFicheSaisieLibellesServeurAdministre>();
      ASSERT_NE(fiche, nullptr);
      EXPECT_EQ(fiche->GetNom(), u"Relais");
      EXPECT_EQ(fiche->GetDescriptif(), u"Ancienne");
      fiche->EditNom->SetText(u"Relais 2");
      // An emptied description is a real value: confirming must return it empty rather than keep
      // the old text.
      fiche->EditDescription->SetText(u"");
      Cliquer(valider ? *fiche->BtnValider : *fiche->BtnAnnuler);
    });
    EXPECT_EQ(TFicheSaisieLibellesServeurAdministre::Saisir(nom, description), valider);
    EXPECT_TRUE(EtapesFinies());
    EXPECT_EQ(nom, valider ? u"Relais 2" : u"Relais");
    EXPECT_EQ(description, valider ? u"" : u"Ancienne");
    EXPECT_EQ(FicheOuverte<TFicheSaisieLibellesServeurAdministre>(), nullptr) << "freed";
  }
}
