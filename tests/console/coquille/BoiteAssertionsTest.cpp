#include "console/coquille/BoiteAssertions.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "CommunProduits/Affichage/Widgets/Dialogues/BoitesCasesACocher.h"
#include "CommunProduits/Execution/ServicesApplication.h"
#include "tests/CommunProduits/Affichage/Dessin/ImageEssai.h"
#include "tests/Support/Affichage/EtapesModalesEssai.h"
#include "tests/Support/OptionsRestaurees.h"

namespace {

struct TVueAssertion {
  String Legende;
  String Texte;
  std::vector<String> Boutons;  // left to right
};

// An assertion site; its line.
int32_t Site(StringView AMessage) {
  KZ_ASSERTION(false, AMessage);
  return __LINE__ - 1;
}

// The handler installed with the skinned box, as the GUI start step does; dialog mode on both
// threads.
class BoiteAssertions : public TEtapesModalesEssai {
 protected:
  BoiteAssertions() {
    Application()->Initialiser(
        [](bool& ADone) { ADone = TServicesApplication::Invoquer(dsiIdle) && ADone; }, nullptr,
        [] {});
    InstallerGestionAssertions();
    DefinirBoiteMessageAssertions(&BoiteMessageSkinnee);
    OptionsLibrairies().assertions.OptionAssertThreadPrincipal = TypeOptionAssert::cAssertDialogue;
    OptionsLibrairies().assertions.OptionAssertAutreThread = TypeOptionAssert::cAssertDialogue;
  }
  ~BoiteAssertions() override {
    DefinirBoiteMessageAssertions(nullptr);
    RetirerGestionAssertions();
    Application()->Finaliser();
  }

  // At the next turn: the box on screen seen (grabbed as AGrab when given), then closed by its
  // button.
  void Repondre(TKzBDBouton ABouton, const char* AGrab = nullptr) {
    Plus([this, ABouton, AGrab] {
      TKzCustomBoiteDeDialogue* boite = nullptr;
      for (int32_t i = 0; i < Screen()->GetFormCount() && !boite; ++i)
        if (Screen()->GetForms(i)->GetVisible())
          boite = dynamic_cast<TKzCustomBoiteDeDialogue*>(Screen()->GetForms(i));
      ASSERT_TRUE(boite);
      TVueAssertion vue{
          boite->GetCaption(), Supports<INCheckBoxable>(boite)->GetTexteMessage(), {}};
      for (int32_t b = KzBYes; b <= KzBInfo; ++b)
        if (TKzButton* bouton = boite->GetBouton(static_cast<TKzBDBouton>(b)))
          vue.Boutons.push_back(bouton->GetCaption());
      FVues.push_back(vue);
      if (AGrab) {
        TBitmap image;
        image.SetSize(boite->GetWidth(), boite->GetHeight());
        boite->PaintTo(image.GetCanvas(), 0, 0);
        Capturer(image, AGrab);
      }
      Cliquer(*boite->GetBouton(ABouton));
    });
  }

  TOptionsRestaurees FOptions;
  std::vector<TVueAssertion> FVues;
};

TEST_F(BoiteAssertions, TheBoxOffersToBreakContinueOrIgnoreAlways) {
  Repondre(KzBNo, "boite-assertion.png");
  const int32_t ligne = Site(u"valeur négative");
  ASSERT_EQ(FVues.size(), 1u);
  EXPECT_EQ(FVues[0].Legende, u"Assertion non valide : valeur négative");
  EXPECT_EQ(FVues[0].Texte, u"BoiteAssertionsTest.cpp (ligne " + DepuisUtf8(std::to_string(ligne)) +
                                u")\r\n\r\nvaleur négative");
  EXPECT_EQ(FVues[0].Boutons,
            (std::vector<String>{u"Arrêter (INT3)", u"Continuer", u"Tjs ignorer"}));

  // "Tjs ignorer", confirmed with the standard captions: that site stays silent from then on.
  Repondre(KzBCancel);
  Repondre(KzBYes);
  Site(u"à ignorer");
  ASSERT_EQ(FVues.size(), 3u);
  EXPECT_EQ(FVues[2].Legende, u"Confirmation");
  EXPECT_EQ(FVues[2].Boutons, (std::vector<String>{u"&Oui", u"&Non"}));
  Site(u"à ignorer");
  EXPECT_EQ(FVues.size(), 3u);
  EXPECT_TRUE(EtapesFinies());
}

// Windows belong to the main thread: another thread's assertion raises, unseen.
TEST_F(BoiteAssertions, AnotherThreadsAssertionRaisesWithoutABox) {
  bool levee = false;
  std::thread([&levee] {
    try {
      Site(u"dans un fil");
    } catch (const EAssertionFailed&) {
      levee = true;
    }
  }).join();
  EXPECT_TRUE(levee);
  EXPECT_TRUE(FVues.empty());
}

}  // namespace
