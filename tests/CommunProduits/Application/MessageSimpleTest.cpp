/*
 * Checks who answers a simple message and with which number. The free functions look up a stack
 * registered as a process-wide extension and pass the message to the service on top of it. With no
 * stack registered, on an empty stack or from a worker thread, they return a fixed answer instead.
 * Each test service returns its own number, so the result tells which one was reached.
 */
#include "CommunProduits/Application/MessageSimple.h"

#include <gtest/gtest.h>

#include <thread>

#include "CommunProduits/Objets/Modele/SingletonDictionnaireExtensions.h"
#include "tests/Support/EnvironnementApplication.h"

namespace {

// Answers its own number and records what it was asked.
class TServiceMessageEssai final : public TImplemente<TObjetInterfacable, IGestionMessageSimple> {
 public:
  explicit TServiceMessageEssai(int32_t AReponse) : TImplemente(true), FReponse(AReponse) {}
  int32_t AfficherMessage(bool, StringView AMessage, StringView, uint8_t AGenre, uint16_t ABoutons,
                          void*, bool, bool, uint8_t, uint8_t) override {
    Dernier = EnUtf8(AMessage);
    Genre = AGenre;
    Boutons = ABoutons;
    return FReponse;
  }
  // The added 100 sets a timed answer apart from a plain one.
  int32_t AfficherMessageAvecDelai(StringView, StringView, int32_t, uint8_t, uint16_t, uint8_t,
                                   uint8_t, uint8_t) override {
    return FReponse + 100;
  }
  bool GetOption() override { return true; }

  std::string Dernier;
  uint8_t Genre = 0xFF;
  uint16_t Boutons = 0;

 private:
  int32_t FReponse;
};

class MessageSimpleTest : public TEnvironnementApplication {
 protected:
  // The registration outlives the fixture, and the test without a stack would fail if an earlier
  // one remained.
  ~MessageSimpleTest() override {
    TSingletonDictionnaireExtensions::SupprimerExtension(IPileGestionMessageSimple::IID);
  }
  // AService becomes the first entry of the stack; callers keep the returned stack when they need
  // to push or pop.
  IPtr<IPileGestionMessageSimple> Enregistrer(const IPtr<IGestionMessageSimple>& AService) {
    auto pile = CreerReference<IPileGestionMessageSimple, TPileGestionMessageSimple>(AService);
    TSingletonDictionnaireExtensions::AjouterExtension(IPileGestionMessageSimple::IID, pile);
    return pile;
  }
};

TEST_F(MessageSimpleTest, WithoutStackEverythingAnswersYes) {
  EXPECT_EQ(ConfirmationSimple(u"Continuer ?", u""), 6);
  EXPECT_EQ(ErreurSimple(u"x"), 6);
  EXPECT_EQ(AfficherMessageSimpleAvecDelai(u"x", u"", 1000, 0, 8, 0, 0, 0), 6);
}

TEST_F(MessageSimpleTest, WorkerThreadGetsYesWithoutReachingTheService) {
  IPtr<TServiceMessageEssai> service = CreerReference<TServiceMessageEssai>(7);
  Enregistrer(IPtr<IGestionMessageSimple>(service));
  int32_t reponse = 0;
  // The join comes before the checks, so reponse is written by then. Getting 6 rather than the
  // service's 7, with Dernier still empty, shows that the service was bypassed.
  std::thread([&] { reponse = ConfirmationSimple(u"Continuer ?", u""); }).join();
  EXPECT_EQ(reponse, 6);
  EXPECT_EQ(service->Dernier, "");
  EXPECT_EQ(ConfirmationSimple(u"Continuer ?", u""), 7);
  EXPECT_EQ(service->Genre, kGenreMessageConfirmation);
  EXPECT_EQ(service->Boutons, kBoutonsOuiNon);
}

TEST_F(MessageSimpleTest, TopOfStackDisplaysAndEmptyStackGivesSixAndZero) {
  IPtr<TServiceMessageEssai> premier = CreerReference<TServiceMessageEssai>(1);
  IPtr<TServiceMessageEssai> second = CreerReference<TServiceMessageEssai>(2);
  const IPtr<IPileGestionMessageSimple> pile = Enregistrer(IPtr<IGestionMessageSimple>(premier));
  pile->Empiler(IPtr<IGestionMessageSimple>(second));
  EXPECT_EQ(InformationSimple(u"haut", u""), 2);
  EXPECT_EQ(second->Genre, kGenreMessageInformation);
  // Removing the second service brings the first one back to the top, so the next answer is 1.
  pile->Depiler();
  EXPECT_EQ(ErreurSimple(u"bas"), 1);
  EXPECT_EQ(premier->Dernier, "bas");
  // The stack is now empty but still registered. A plain message still gets 6, but a timed one
  // gets 0, unlike the 6 it gets when no stack is registered.
  pile->Depiler();
  EXPECT_EQ(ErreurSimple(u"vide"), 6);
  EXPECT_EQ(AfficherMessageSimpleAvecDelai(u"vide", u"", 1000, 0, 8, 0, 0, 0), 0);
  EXPECT_FALSE(pile->GetOption());
}

}  // namespace
