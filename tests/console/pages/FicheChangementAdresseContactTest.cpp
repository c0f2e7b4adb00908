/*
 * Exercises the dialog that edits a recipient's e-mail address, both shown on its own and through
 * Saisir, which opens it as a modal window. Steps given to Plus are queued before Saisir is called
 * and run while it waits, so they must come first; EtapesFinies then confirms that they ran. A
 * malformed address is drawn in red and makes both buttons refuse to close, while with a
 * well-formed one Cancel closes the dialog and leaves the caller's string alone.
 */
#include "console/pages/FicheChangementAdresseContact.h"

#include <gtest/gtest.h>

#include "CommunProduits/Affichage/Widgets/EditionAdressesMail.h"
#include "tests/console/coquille/FichesConsoleEssai.h"

namespace {

class FicheChangementAdresseContact : public TFichesConsoleEssai {};

}  // namespace

TEST_F(FicheChangementAdresseContact, AMalformedAddressShowsRedWithItsHintAtBothDpis) {
  for (const int32_t dpi : {96, 144}) {
    auto* fiche = CreerComposant<TFicheChangementAdresseContact>(Application());
    // The domain has no dot, and that makes the address malformed; setting it from code marks it
    // without any typing.
    fiche->SetAdresse(u"secretariat@lycee");
    EXPECT_EQ(fiche->GetCaption(), u"E-mail du destinataire :");
    EXPECT_EQ(fiche->btnOk->GetCaption(), u"Valider");
    EXPECT_EQ(fiche->btnCancel->GetCaption(), u"Annuler");
    EXPECT_TRUE(fiche->btnOk->Default);
    EXPECT_EQ(fiche->BorderIcons & biMaximize, 0);
    Capturer(*fiche, "adresse-contact", dpi);
    EXPECT_EQ(fiche->edtEmailContact->GetText(), u"secretariat@lycee");
    EXPECT_EQ(fiche->edtEmailContact->GetFont()->GetColor(), 1966300);
    EXPECT_EQ(fiche->edtEmailContact->GetHint(), u"Adresse e-mail est mal formée.");
    EXPECT_TRUE(fiche->edtEmailContact->GetShowHint());
    Detruire(fiche);
  }
}

TEST_F(FicheChangementAdresseContact, AMalformedAddressKeepsItOpenWhicheverButton) {
  String adresse = u"secretariat@lycee.fr";
  Plus([&] {
    auto* fiche = FicheOuverte<TFicheChangementAdresseContact>();
    ASSERT_NE(fiche, nullptr);
    fiche->edtEmailContact->SetText(u"secretariat@");
    EXPECT_EQ(fiche->GetAdresse(), u"secretariat@") << "follows the edit";
    Cliquer(*fiche->btnCancel);
  });
  // Each button refused in turn: the dialog is still there at the next step, the address red.
  const auto refusee = [](const char* ABouton) {
    // Uses EXPECT and a null check because ASSERT needs a void return, and this lambda hands the
    // dialog back.
    SCOPED_TRACE(ABouton);
    auto* fiche = FicheOuverte<TFicheChangementAdresseContact>();
    EXPECT_TRUE(fiche && fiche->GetVisible()) << "closed on a malformed address";
    if (fiche) EXPECT_EQ(fiche->edtEmailContact->GetFont()->GetColor(), kCouleurAdresseMalFormee);
    return fiche;
  };
  Plus([&] {
    if (auto* fiche = refusee("Annuler")) Cliquer(*fiche->btnOk);
  });
  Plus([&] {
    if (auto* fiche = refusee("Valider")) {
      fiche->edtEmailContact->SetText(u"secretariat@lycee.fr");
      Cliquer(*fiche->btnOk);
    }
  });
  // Blocks until the third step clicks Valider on the corrected address, the only one of the three
  // clicks that closes the dialog.
  EXPECT_TRUE(TFicheChangementAdresseContact::Saisir(adresse));
  EXPECT_TRUE(EtapesFinies());
  EXPECT_EQ(adresse, u"secretariat@lycee.fr");
}

TEST_F(FicheChangementAdresseContact, CancelledOnAGoodAddressLeavesItAsGiven) {
  String adresse = u"vie.scolaire@lycee.fr";
  Plus([&] {
    auto* fiche = FicheOuverte<TFicheChangementAdresseContact>();
    ASSERT_NE(fiche, nullptr);
    EXPECT_EQ(fiche->edtEmailContact->GetFont()->GetColor(), clWindowText);
    EXPECT_FALSE(fiche->edtEmailContact->GetShowHint());
    fiche->edtEmailContact->SetText(u"autre@lycee.fr");
    Cliquer(*fiche->btnCancel);
  });
  EXPECT_FALSE(TFicheChangementAdresseContact::Saisir(adresse));
  EXPECT_TRUE(EtapesFinies());
  EXPECT_EQ(adresse, u"vie.scolaire@lycee.fr");
}
