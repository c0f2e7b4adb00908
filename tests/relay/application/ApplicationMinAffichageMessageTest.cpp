/*
 * Runs the message application once per title and compares its captured standard error and exit
 * code with the expected ones; the empty title is expected to give a default heading.
 */
#include "relay/application/ApplicationMinAffichageMessage.h"

#include <gtest/gtest.h>

#include "CommunProduits/Plateforme/CodesSortie.h"

namespace {

TEST(ApplicationMinAffichageMessage, TheMessageGoesToStandardErrorAndTheProgramEndsWith64) {
  struct TCas {
    const char16_t* Titre;
    const char* Attendu;
  } cas[] = {
      {u"", "Lancement impossible\nligne un\nligne deux\rfin\n"},
      {u"Titre", "Titre\nligne un\nligne deux\rfin\n"},
  };
  for (const TCas& c : cas) {
    DefinirCodeSortieProcessus(0);
    testing::internal::CaptureStderr();
    {
      // The CRLF must come out as one LF, the lone CR unchanged.
      TApplicationMinAffichageMessage application(u"ligne un\r\nligne deux\rfin", c.Titre);
      application.Execute();
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.Attendu);
    EXPECT_EQ(CodeSortieProcessus(), kCodeSortieLancementImpossible);
  }
  DefinirCodeSortieProcessus(0);
}

}  // namespace
