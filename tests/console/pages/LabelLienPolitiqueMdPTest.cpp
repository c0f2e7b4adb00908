/*
 * Checks the help-link label: its caption, its style, the documentation address it builds, and
 * that a click passes that address to the desktop's opener.
 */
#include "console/pages/LabelLienPolitiqueMdP.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CommunProduits/Affichage/Plateforme/Fiches.h"
#include "tests/Support/Affichage/BoucleFichesEssai.h"
#include "tests/Support/BureauEssai.h"

namespace {

class LabelLienPolitiqueMdP : public TBoucleFichesEssai {};

}  // namespace

TEST_F(LabelLienPolitiqueMdP, AClickOpensTheHelpPageThroughTheDesktopsOpener) {
  // Created before the click, whose request is then read back through ArgumentsRecus.
  const TBureauEssai bureau;
  const IPtr<IInformationApplication> information = CreerInformationApplicationConsole();
  auto* fiche = CreerComposant<TForm>(nullptr);
  auto* lien = CreerComposant<TLabelLienPolitiqueMdP>(fiche, *information);
  lien->SetParent(fiche);
  EXPECT_EQ(lien->GetCaption(), u"Comment renforcer la sécurité de mon compte ?");
  EXPECT_EQ(lien->GetLblStyle(), lHyperText);
  EXPECT_TRUE(lien->GetAutoSize());
  EXPECT_EQ(lien->Layout, tlCenter);
  // Built from the page, language and client names the label should use, so a wrong one shows as a
  // different address.
  const String attendu = ConstruireLienDocumentation(*information, u"comment-renforcer-securite",
                                                     u"fr", u"clientlourd");
  EXPECT_EQ(lien->GetLien(), attendu);
  EXPECT_TRUE(lien->Url.empty()) << "the label's own opener stays out";

  lien->Click();
  EXPECT_EQ(TBureauEssai::ArgumentsRecus(), std::vector<std::string>{EnUtf8(attendu)});
}
