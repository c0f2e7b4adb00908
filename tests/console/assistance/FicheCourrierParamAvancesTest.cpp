/*
 * Drives the advanced-settings form that picks the sending method, 0 for HTTP and 1 for SMTP: once
 * built directly with a preset method and captured, then through the modal Choisir, whose result
 * and in-out argument tell OK from Cancel.
 */
#include "console/assistance/FicheCourrierParamAvances.h"

#include <gtest/gtest.h>

#include "tests/console/coquille/FichesConsoleEssai.h"

namespace {

class FicheCourrierParamAvances : public TFichesConsoleEssai {};

TEST_F(FicheCourrierParamAvances, OpensOnTheGivenMethodAndGrabs) {
  for (const int32_t dpi : {96, 144}) {
    auto* fiche = CreerComposant<TFicheCourrierParamAvances>(nullptr);
    fiche->SetMethode(1);
    Capturer(*fiche, "courrier-param-avances", dpi);
    EXPECT_EQ(fiche->GetCaption(), u"Paramètres avancés");
    EXPECT_FALSE(fiche->rbMethodeHttp->GetChecked());
    EXPECT_TRUE(fiche->rbMethodeSmtp->GetChecked());
    Detruire(fiche);
  }
}

// The user's click on the other button is the method OK hands back; Cancel leaves it.
TEST_F(FicheCourrierParamAvances, OkReturnsTheCheckedTagAndCancelKeepsTheMethod) {
  // Start, OK or Cancel, expected method. From 0 with OK, the SMTP click gives 1; from 1, the HTTP
  // click gives 0; from 0 with Cancel, the form already reads 1 but the caller's value must stay
  // 0.
  const struct {
    int32_t Depart;
    bool Valider;
    int32_t Attendue;
  } cas[] = {{0, true, 1}, {1, true, 0}, {0, false, 0}};
  for (const auto& c : cas) {
    Plus([] {});
    Plus([&] {
      auto* fiche = FicheOuverte<TFicheCourrierParamAvances>();
      ASSERT_NE(fiche, nullptr);
      EXPECT_EQ(fiche->GetMethode(), c.Depart);
      Cliquer(c.Depart == 0 ? *fiche->rbMethodeSmtp : *fiche->rbMethodeHttp);
      EXPECT_EQ(fiche->GetMethode(), 1 - c.Depart);
      (c.Valider ? fiche->btnValider : fiche->btnAnnuler)->Click();
    });
    int32_t methode = c.Depart;
    EXPECT_EQ(TFicheCourrierParamAvances::Choisir(methode), c.Valider);
    EXPECT_TRUE(EtapesFinies());
    EXPECT_EQ(methode, c.Attendue) << c.Depart << " " << c.Valider;
  }
}

}  // namespace
