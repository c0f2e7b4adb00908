/*
 * Checks how notifications about parameter sets travel through a tree of path nodes to the
 * callbacks subscribed there. A path runs from the root through PARAMBASE, the class name of the
 * set, the operation and the parameter name, and each callback gets the segments below its own
 * node. The recorders write every call into one journal owned by the fixture, which the tests
 * empty at each check. The tests also cover nested silencing, one-shot callbacks, the removal of
 * nodes no longer needed, and callbacks that alter the tree while it is being notified.
 */
#include "relay/base/Tables/Publisher.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

class TPublisherEssai : public TPublisherParametresBase {
 public:
  bool NotificationsSuspendues() override { return false; }
};

class TParametresEssaiA : public TObject {
 public:
  KZ_CLASSE(TParametresEssaiA, TObject)
};

class TParametresEssaiB : public TObject {
 public:
  KZ_CLASSE(TParametresEssaiB, TObject)
};

// Records the calls it receives, each as its name and the suffix joined with "/".
class TEnregistreur {
 public:
  explicit TEnregistreur(std::string ANom) : FNom(std::move(ANom)) {}

  // AArg is cast without a check, so a test that passes an argument must pass the address of a
  // std::string. The line is logged before Action runs, which keeps the journal in call order even
  // if Action works on the publisher.
  void Recevoir(TPublisher*, std::span<const String> ASuffixe, void* AArg) {
    std::string texte = FNom + ":";
    for (size_t i = 0; i < ASuffixe.size(); ++i) texte += (i ? "/" : "") + EnUtf8(ASuffixe[i]);
    if (AArg) texte += " " + *static_cast<std::string*>(AArg);
    Journal->push_back(texte);
    if (Action) Action();
  }
  // Each call builds a new value from the same object and method. Desabonner finds the
  // subscription from such a rebuilt value, so the caller need not keep the first one.
  TypeCallbackNotification Callback() { return {this, &TEnregistreur::Recevoir}; }

  std::vector<std::string>* Journal = nullptr;
  std::function<void()> Action;

 private:
  std::string FNom;
};

std::vector<String> Chemin(std::initializer_list<const char16_t*> ASegments) {
  return {ASegments.begin(), ASegments.end()};
}

class Publisher : public ::testing::Test {
 protected:
  // Each recorder is held by pointer because the returned reference, and the callbacks made from
  // it, must stay valid when the vector grows.
  TEnregistreur& Enregistreur(std::string ANom) {
    FEnregistreurs.push_back(std::make_unique<TEnregistreur>(std::move(ANom)));
    FEnregistreurs.back()->Journal = &FJournal;
    return *FEnregistreurs.back();
  }
  void NotifierA(TypeOperation AOperation, StringView ANom = u"x") {
    FPublisher.NotifierParametreBase(FA, AOperation, ANom, nullptr);
  }
  // Hands over the journal and leaves it empty, so each check sees only the calls made since the
  // previous one. Reading it twice in a row would give nothing the second time.
  std::vector<std::string> Journal() { return std::exchange(FJournal, {}); }

  TPublisherEssai FPublisher;
  TParametresEssaiA FA;
  TParametresEssaiB FB;
  std::vector<std::string> FJournal;
  std::vector<std::unique_ptr<TEnregistreur>> FEnregistreurs;
};

// The length sits in the top byte and the last three units below it. "AvantModification" has 17
// units, hence 0x11, and ends in "ion", hence 69 6F 6E. The 200 units of the second case give
// 0xC8, which sets the top bit, so the values are compared as unsigned.
TEST(PublisherHash, TheHashHoldsTheLengthAndTheLastThreeUnits) {
  EXPECT_EQ(static_cast<uint32_t>(TPublisher::HashContenu(u"AvantModification")), 0x11696F6Eu);
  EXPECT_EQ(static_cast<uint32_t>(TPublisher::HashContenu(String(200, u'x'))), 0xC8787878u);
  EXPECT_EQ(TPublisher::HashContenu(u""), 0);
  EXPECT_EQ(static_cast<uint32_t>(TPublisher::HashContenu(u"A")), 0x01000041u);
}

TEST_F(Publisher, CallbacksReceiveThePathBelowTheirNodeDeepestFirst) {
  FPublisher.Abonner({}, Enregistreur("racine").Callback());
  FPublisher.Abonner(Chemin({u"PARAMBASE"}), Enregistreur("param").Callback());
  FPublisher.Abonner(Chemin({u"PARAMBASE", u"TParametresEssaiA", u"AvantModification", u"x"}),
                     Enregistreur("x").Callback());
  std::string argument = "arg";
  FPublisher.NotifierParametreBase(FA, TypeOperation::cNotifAvantModification, u"x", &argument);
  EXPECT_EQ(Journal(), (std::vector<std::string>{
                           "x: arg", "param:TParametresEssaiA/AvantModification/x arg",
                           "racine:PARAMBASE/TParametresEssaiA/AvantModification/x arg"}));
  // A generic notification names the set only.
  NotifierA(TypeOperation::cNotifGenerique);
  EXPECT_EQ(Journal(), (std::vector<std::string>{"param:TParametresEssaiA",
                                                 "racine:PARAMBASE/TParametresEssaiA"}));
  // An empty name adds no segment, so the path ends at the operation.
  NotifierA(TypeOperation::cNotifApresSuppression, u"");
  EXPECT_EQ(Journal(),
            (std::vector<std::string>{"param:TParametresEssaiA/ApresSuppression",
                                      "racine:PARAMBASE/TParametresEssaiA/ApresSuppression"}));
}

TEST_F(Publisher, WithoutCallbacksNothingIsCalledAndNoNodeIsMade) {
  NotifierA(TypeOperation::cNotifAvantCreation);
  EXPECT_TRUE(FPublisher.Racine().Suffixes().empty());
}

TEST_F(Publisher, InhibitionsNestAndTheirNodesGoWhenReleased) {
  FPublisher.Abonner({}, Enregistreur("racine").Callback());
  FPublisher.InhiberEvenementsBase();
  FPublisher.InhiberEvenementsBase();
  FPublisher.DesinhiberEvenementsBase();
  // Two inhibitions and one release leave the count at one, so the root callback stays silent
  // until the second release.
  NotifierA(TypeOperation::cNotifAvantCreation);
  EXPECT_TRUE(Journal().empty());
  FPublisher.DesinhiberEvenementsBase();
  NotifierA(TypeOperation::cNotifAvantCreation);
  EXPECT_EQ(Journal().size(), 1u);
  // The root callback needs no child node, so the nodes made for the inhibition are gone once it
  // is fully released.
  EXPECT_TRUE(FPublisher.Racine().Suffixes().empty());
}

TEST_F(Publisher, DeactivatingOneSetSilencesThatSetOnly) {
  FPublisher.Abonner({}, Enregistreur("racine").Callback());
  FPublisher.Abonner(Chemin({u"PARAMBASE"}), Enregistreur("param").Callback());
  // Silencing a node stops every notification whose path crosses it, even for callbacks subscribed
  // higher up, at PARAMBASE and at the root.
  FPublisher.ActivationEvenement(Chemin({u"PARAMBASE", u"TParametresEssaiA"}), false);
  NotifierA(TypeOperation::cNotifAvantCreation);
  EXPECT_TRUE(Journal().empty());
  FPublisher.NotifierParametreBase(FB, TypeOperation::cNotifGenerique, u"", nullptr);
  EXPECT_EQ(Journal().size(), 2u);
  FPublisher.ActivationEvenement(Chemin({u"PARAMBASE", u"TParametresEssaiA"}), true);
  NotifierA(TypeOperation::cNotifAvantCreation);
  EXPECT_EQ(Journal().size(), 2u);
  // PARAMBASE stays because it still has a callback, while the node of the set, which held only
  // the deactivation, is removed.
  ASSERT_EQ(FPublisher.Racine().Suffixes().size(), 1u);
  EXPECT_TRUE(FPublisher.Racine().Suffixes()[0]->Suffixes().empty());
}

TEST_F(Publisher, AOneShotCallbackFiresOnceAndAReleaseBelowZeroKeepsItsNode) {
  FPublisher.Abonner(Chemin({u"PARAMBASE"}), Enregistreur("une fois").Callback(), true);
  NotifierA(TypeOperation::cNotifAvantCreation);
  NotifierA(TypeOperation::cNotifAvantCreation);
  EXPECT_EQ(Journal().size(), 1u);

  // A release with no earlier deactivation takes the count to -1. As that is not zero the API node
  // is kept, next to the PARAMBASE node of the spent callback.
  FPublisher.ActivationEvenement(Chemin({u"API"}), true);
  ASSERT_EQ(FPublisher.Racine().Suffixes().size(), 2u);
  EXPECT_EQ(FPublisher.Racine().Suffixes()[1]->NbDesactivations(), -1);
}

TEST_F(Publisher, ACallbackMayEmptyOrSilenceTheNodesBeingNotified) {
  const auto chemin = Chemin({u"PARAMBASE", u"TParametresEssaiA"});
  TEnregistreur& seul = Enregistreur("seul");
  // It unsubscribes itself, leaving its node empty while that node is being notified, then
  // silences and releases the node below.
  seul.Action = [&] {
    // The action holds references to chemin and to the recorder, so it must not run after the test
    // body ends. Removing the current callback must neither skip the next one on the same node nor
    // change the path that one receives.
    EXPECT_TRUE(FPublisher.Desabonner(chemin, seul.Callback()));
    const auto dessous = Chemin({u"PARAMBASE", u"TParametresEssaiA", u"AvantCreation"});
    FPublisher.ActivationEvenement(dessous, false);
    FPublisher.ActivationEvenement(dessous, true);
  };
  FPublisher.Abonner(chemin, seul.Callback());
  FPublisher.Abonner(chemin, Enregistreur("une fois").Callback(), true);
  NotifierA(TypeOperation::cNotifAvantCreation);
  EXPECT_EQ(Journal(),
            (std::vector<std::string>{"seul:AvantCreation/x", "une fois:AvantCreation/x"}));
  // Emptied during the call, the nodes went once it returned.
  NotifierA(TypeOperation::cNotifAvantCreation);
  EXPECT_TRUE(Journal().empty());
  EXPECT_TRUE(FPublisher.Racine().Suffixes().empty());
  EXPECT_FALSE(FPublisher.Desabonner(chemin, seul.Callback()));
}

}  // namespace
