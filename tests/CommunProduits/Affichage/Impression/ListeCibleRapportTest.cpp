/*
 * Checks who owns the targets of a report's list and when they are freed. A witness target raises
 * a flag in its destructor, which lets each test see the release caused by a replacement, by Vider
 * or by the list's own end.
 */
#include "CommunProduits/Affichage/Impression/ListeCibleRapport.h"

#include <gtest/gtest.h>

#include "tests/Support/Impression/CibleEssai.h"

namespace {

// A target that tells when it is freed.
class TCibleTemoin : public TCibleEssai {
 public:
  TCibleTemoin(TRapport& ARapport, bool& ALiberee) : TCibleEssai(ARapport), FLiberee(ALiberee) {}
  ~TCibleTemoin() override { FLiberee = true; }

 private:
  // Refers to the test's variable, which must outlive the target because the destructor writes to
  // it.
  bool& FLiberee;
};

TEST(ListeCibleRapport, AddingOnAnOccupiedKindFreesTheFormerTarget) {
  bool premiereLiberee = false, secondeLiberee = false;
  TRapport rapport;
  TListeCibleRapport liste;
  liste.AjouterCible(CreerPossede<TCibleTemoin>(rapport, premiereLiberee), impCiblePDF);
  TPossede<TCibleTemoin> seconde = CreerPossede<TCibleTemoin>(rapport, secondeLiberee);
  // Taken before the move, which gives the target away to the list.
  TCibleTemoin* attendue = seconde.get();
  liste.AjouterCible(std::move(seconde), impCiblePDF);
  EXPECT_TRUE(premiereLiberee);
  EXPECT_FALSE(secondeLiberee);
  EXPECT_EQ(liste.GetCibleRapport(impCiblePDF), attendue);
  EXPECT_EQ(liste.GetCibleRapport(impCibleImprimante), nullptr);
  liste.Vider();
  EXPECT_TRUE(secondeLiberee);
  EXPECT_EQ(liste.GetCibleRapport(impCiblePDF), nullptr);
}

TEST(ListeCibleRapport, NoTargetForTheKindNoneEvenWhenOneWasStored) {
  bool liberee = false;
  TRapport rapport;
  TListeCibleRapport liste;
  liste.AjouterCible(CreerPossede<TCibleTemoin>(rapport, liberee), impCibleAucune);
  EXPECT_EQ(liste.GetCibleRapport(impCibleAucune), nullptr);
  // The list did take the target and still holds it; only the lookup refuses this kind.
  EXPECT_FALSE(liberee);
}

TEST(ListeCibleRapport, TheListFreesItsTargets) {
  TRapport rapport;
  bool liberee = false;
  {
    TListeCibleRapport liste;
    liste.AjouterCible(CreerPossede<TCibleTemoin>(rapport, liberee), impCibleSignatureElectronique);
  }
  EXPECT_TRUE(liberee);
}

}  // namespace
