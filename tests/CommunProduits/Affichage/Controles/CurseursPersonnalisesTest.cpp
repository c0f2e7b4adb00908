/*
 * Checks the loading of custom cursors into Screen by the deferred initialisation, and the
 * numbering of their table. Installed procedures form a chain: the loader calls the one installed
 * before it, then loads the cursors. The globals record what that earlier procedure saw.
 */
#include "CommunProduits/Affichage/Controles/CurseursPersonnalises.h"

#include <gtest/gtest.h>

#include "CommunProduits/Objets/Modele/CycleDeVie.h"

namespace {

int GAppelsPrecedente = 0;
bool GClicChargeAvantPrecedente = false;

void ProcedurePrecedente() {
  ++GAppelsPrecedente;
  GClicChargeAvantPrecedente = Screen()->GetCursors(crCurseurClic) != nullptr;
}

TEST(CurseursPersonnalises, LeDemarrageChargeLesCurseursDessinesEtLaisseLesAutresAuCurseurParDefaut) {
  for (const TCursor dessine : {crCurseurClic, TCursor(12), TCursor(38), TCursor(42)})
    EXPECT_NE(Screen()->GetCursors(dessine), nullptr) << dessine;
  EXPECT_EQ(Screen()->GetCursors(1), nullptr);
  EXPECT_EQ(Screen()->GetCursors(41), nullptr);
}

TEST(CurseursPersonnalises, LaProcedureInstalleeAvantPasseDAbordEtUneSeuleFois) {
  // Emptied first, so that finding the cursor afterwards proves a new load; the earlier procedure
  // must be installed before the loader to be chained.
  Screen()->SetCursors(crCurseurClic, nullptr);
  InstallerInitialisationDifferee(&ProcedurePrecedente);
  InstallerChargementCurseurs();
  ExecuterInitialisationDifferee();
  ExecuterInitialisationDifferee();
  EXPECT_EQ(GAppelsPrecedente, 1);
  EXPECT_FALSE(GClicChargeAvantPrecedente);
  EXPECT_NE(Screen()->GetCursors(crCurseurClic), nullptr);
}

TEST(CurseursPersonnalises, LaTableNumeroteDeUnAQuaranteDeuxSansTrou) {
  for (size_t i = 0; i < kCurseursPersonnalises.size(); ++i)
    EXPECT_EQ(kCurseursPersonnalises[i].Numero, static_cast<TCursor>(i + 1));
  // Numbers start at 1 and indexes at 0, hence the - 1.
  EXPECT_EQ(String(kCurseursPersonnalises[crCurseurClic - 1].Nom), u"CurseurClic");
}

}  // namespace
