/*
 * Checks the XML library's self-test, first with the real library, then with one step broken at a
 * time through overridden hooks, to see that each failure reports its own code.
 */
#include "CommunProduits/Application/AutoTestXml.h"

#include <gtest/gtest.h>

#include "tests/Support/Support.h"

namespace {

// The library's own answers, except at the step the test breaks.
class TAutoTestXmlDefaillant final : public TAutoTestXml {
 public:
  explicit TAutoTestXmlDefaillant(int AEtape) : FEtape(AEtape) {}

 protected:
  std::string Enregistrer(const IDocumentXml& ADocument) override {
    return FEtape == 4 ? "<racine/>" : TAutoTestXml::Enregistrer(ADocument);
  }
  // The "truc:" prefix tells the two queries apart: step 6 empties the one that has it, step 7 the
  // one that doesn't.
  TNoeudXml Selectionner(const TNoeudXml& ANoeud, StringView AXPath) override {
    const bool premiere = AXPath.find(u"truc:") != StringView::npos;
    if ((FEtape == 6 && premiere) || (FEtape == 7 && !premiere)) return {};
    return TAutoTestXml::Selectionner(ANoeud, AXPath);
  }

 private:
  int FEtape;
};

TEST(AutoTestXml, Libxml2PassesTheSelfTest) { EXPECT_NO_THROW(TAutoTestXml().Verifier()); }

TEST(AutoTestXml, EachFailingStepGivesItsCode) {
  // Pairs the broken step with the code ending the message: step 4 gives 1.
  const std::pair<int, const char16_t*> table[] = {{4, u"1"}, {6, u"2"}, {7, u"3"}};
  for (const auto& [etape, code] : table) {
    TAutoTestXmlDefaillant autoTest(etape);
    EXPECT_RAISES_MESSAGE(autoTest.Verifier(), Exception,
                          String(u"La bibliothèque XML (libxml2) est introuvable ou trop "
                                 u"ancienne.\r\nCode = ") +
                              code);
  }
}

}  // namespace
