/*
 * Checks two jobs of a report's print target: its non-printable margins when the postal frame is
 * switched on, and the filing of pages into documents during a preview. Both tests plug a test
 * target into a report with InstallerCibleEssai, then watch the target's own state through
 * references. Those references stay live, so what a later call changes can be read without
 * fetching them again.
 */
#include "CommunProduits/Affichage/Impression/CibleRapport.h"

#include <gtest/gtest.h>

#include "CommunProduits/Affichage/Impression/Documents.h"
#include "tests/Support/Affichage/EnvironnementAffichage.h"
#include "tests/Support/Impression/CibleEssai.h"
#include "tests/Support/Impression/ImprimablesEssai.h"

namespace {

// Gives a margin other than the base report's 1.3, which shows that the target asks the report for
// the value instead of using a constant.
class TRapportMargeMaileva : public TRapport {
 public:
  double GetMargeMailevaEnCm() override { return 2.5; }
};

TEST(CibleRapport, PostalFrameMakesTheFourNonPrintableMarginsTheReportsMargin) {
  TRapport rapport;
  TCibleEssai& cible = InstallerCibleEssai(rapport);
  TMarges& marges = cible.Options().MargesNonImprimable;
  marges.Unite = impPixel;
  marges.Vals = {5, 6, 7, 8};
  // Passing false must leave both the unit and the values alone; the margins are overwritten when
  // the argument is true.
  cible.SetAvecCadreMaileva(false);
  EXPECT_FALSE(cible.AvecCadreMaileva());
  EXPECT_EQ(marges.Unite, impPixel);
  EXPECT_EQ(marges.Vals, (std::array<double, 4>{5, 6, 7, 8}));
  cible.SetAvecCadreMaileva(true);
  EXPECT_TRUE(cible.AvecCadreMaileva());
  EXPECT_EQ(marges.Unite, impCentimetre);
  EXPECT_EQ(marges.Vals, (std::array<double, 4>{1.3, 1.3, 1.3, 1.3}));

  TRapportMargeMaileva autre;
  TCibleEssai& cibleAutre = InstallerCibleEssai(autre);
  cibleAutre.SetAvecCadreMaileva(true);
  EXPECT_EQ(cibleAutre.Options().MargesNonImprimable.Vals,
            (std::array<double, 4>{2.5, 2.5, 2.5, 2.5}));
}

TEST(CibleRapport, PagesAreFiledUnderTheSourcesRecipientAndIdentity) {
  TRapport rapport;
  OptionsPageNue(rapport.Options());
  TCibleEssai& cible = InstallerCibleEssai(rapport);
  // Four lines of half a page: two pages per source.
  CreerImprimableEssai(rapport, {.NombreLignes = 4, .HauteurLigne = 3000});
  IPtr<TSourceImprimable> alice = CreerSourceEssai(u"Alice");
  IPtr<TSourceImprimable> bruno = CreerSourceEssai(u"Bruno");
  rapport.AjouterSourceImprimable(alice);
  rapport.AjouterSourceImprimable(bruno);
  rapport.LancerApercu();

  const TListeDocuments& documents = cible.Documents();
  ASSERT_EQ(documents.Count(), 2);
  // Page numbers run on from one source to the next: Alice takes pages 1 and 2, so Bruno starts at
  // 3.
  const struct {
    const char16_t* Nom;
    TSourceImprimable* Source;
    int32_t PremierePage;
  } attendus[] = {{u"Alice", alice.get(), 1}, {u"Bruno", bruno.get(), 3}};
  for (int32_t d = 0; d < 2; ++d) {
    const TDocument& document = *documents.GetValeur(d);
    EXPECT_EQ(document.GetNom(), attendus[d].Nom);
    ASSERT_EQ(document.GetPages().Nombre, 2) << d;
    EXPECT_EQ(document.GetPages().GetItem(0).FNumeroPage, attendus[d].PremierePage);
    EXPECT_TRUE(document.GetIdsSource().Contient(attendus[d].Source->IdSource()));
    ASSERT_EQ(document.GetDestinataires().Nombre, 1);
    EXPECT_EQ(document.GetDestinataires().begin()->FNom, attendus[d].Nom);
  }
  // The last page filed again is ignored.
  cible.EnregistrerPage(4);
  EXPECT_EQ(documents.NombrePagesTotal(), 4);
  // The list is held by reference, so releasing the preview must show here as an emptied list.
  rapport.LibererApercu();
  EXPECT_EQ(documents.Count(), 0);
}

}  // namespace
