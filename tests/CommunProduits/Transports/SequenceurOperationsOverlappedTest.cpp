#include "CommunProduits/Transports/SequenceurOperationsOverlapped.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <thread>

#include "CommunProduits/Base/Exception.h"
#include "CommunProduits/Plateforme/EntreesSorties.h"
#include "CommunProduits/Plateforme/ErreursSysteme.h"
#include "CommunProduits/Plateforme/PortTerminaisonMemoire.h"
#include "tests/Support/Support.h"

namespace {

struct TJournal {
  std::vector<std::string> Fins;  // "<name> <code> <bytes>", in order
  std::vector<std::string> Liberations;
};

class TOperationTest : public TParamOperationOverlapped {
 public:
  using TAction = std::function<void(uint32_t ACode, uint32_t ANbOctets)>;

  TOperationTest(TJournal& AJournal, std::string ANom, TAction AAction = {})
      : FJournal(AJournal), FNom(std::move(ANom)), FAction(std::move(AAction)) {}
  ~TOperationTest() override { FJournal.Liberations.push_back(FNom); }

  void TraiterTerminaison(uint32_t ACode, uint32_t ANbOctets) override {
    FJournal.Fins.push_back(FNom + " " + std::to_string(ACode) + " " + std::to_string(ANbOctets));
    if (FAction) FAction(ACode, ANbOctets);
  }

 private:
  TJournal& FJournal;
  std::string FNom;
  TAction FAction;
};

class TSequenceurTest : public TSequenceurOperationsOverlapped {
 public:
  using TSequenceurOperationsOverlapped::TSequenceurOperationsOverlapped;
  std::vector<TOverlapped*> Inconnus;

 protected:
  void TraiterOverlappedInconnu(TOverlapped* APtrOverlapped, uint32_t, uint32_t) override {
    Inconnus.push_back(APtrOverlapped);
  }
};

// The sequencer on an in-memory port and an injected clock.
class SequenceurMemoire : public testing::Test {
 protected:
  SequenceurMemoire() : FHorloge(1000000, 0), FSubstitution(FHorloge) {
    auto port = std::make_unique<TPortTerminaisonMemoire>(FHorloge);
    FPort = port.get();
    FSequenceur = std::make_unique<TSequenceurTest>(std::move(port));
  }

  TOperationTest& Demarrer(const std::string& ANom, uint32_t ACode, uint32_t ANbOctets = 0,
                           TOperationTest::TAction AAction = {}) {
    auto& op = FSequenceur->AjouterParamOperation(
        std::make_unique<TOperationTest>(FJournal, ANom, std::move(AAction)));
    op.SetCodeDebut(ACode);
    op.SetNbOctetsDebut(ANbOctets);
    return op;
  }

  TJournal FJournal;  // outlives the operations
  THorlogeManuelle FHorloge;
  TSubstitutionHorloge FSubstitution;
  TPortTerminaisonMemoire* FPort;
  std::unique_ptr<TSequenceurTest> FSequenceur;
};

}  // namespace

TEST_F(SequenceurMemoire, NothingPendingReturnsAtOnceWithoutWaiting) {
  FSequenceur->SetParamCommandes(std::make_unique<TOperationTest>(FJournal, "commandes"));
  FSequenceur->SetAttenteMax(1000);
  FSequenceur->Boucler();
  EXPECT_TRUE(FPort->Attentes().empty());
  EXPECT_TRUE(FJournal.Fins.empty());
}

TEST_F(SequenceurMemoire, OperationsDoneAtOnceEndAfterQueuedCompletionsOnePerPass) {
  auto& p1 = Demarrer("p1", CodesErreur::EnCours);
  Demarrer("i1", 0, 12);
  auto& p2 = Demarrer("p2", CodesErreur::EnCours);
  Demarrer("i2", 87);
  FPort->Poster(p1.PtrOverlapped(), 0, 3);
  FPort->Poster(p2.PtrOverlapped(), 109, 0);
  FSequenceur->Boucler();
  EXPECT_EQ(FJournal.Fins, (std::vector<std::string>{"p1 0 3", "p2 109 0", "i1 0 12", "i2 87 0"}));
  // Drained with zero waits: two packets, then one time-out per operation done at once.
  EXPECT_EQ(FPort->Attentes(), (std::vector<uint32_t>{0, 0, 0, 0}));
  EXPECT_EQ(FJournal.Liberations.size(), 4u);
}

TEST_F(SequenceurMemoire, CancelledOperationIsFreedWithoutItsHandler) {
  auto& pendante = Demarrer("pendante", CodesErreur::EnCours);
  auto& immediate = Demarrer("immediate", 0, 5);
  pendante.SetOperationAnnulee(true);
  immediate.SetOperationAnnulee(true);
  FPort->Poster(pendante.PtrOverlapped(), CodesErreur::OperationAnnulee, 0);
  FSequenceur->Boucler();
  EXPECT_TRUE(FJournal.Fins.empty());
  EXPECT_EQ(FJournal.Liberations, (std::vector<std::string>{"pendante", "immediate"}));
}

TEST_F(SequenceurMemoire, WaitLimitRunsTheCommandsHandlerOncePerExpiryWith258) {
  auto& pendante = Demarrer("pendante", CodesErreur::EnCours);
  std::vector<int64_t> instants;
  FSequenceur->SetParamCommandes(
      std::make_unique<TOperationTest>(FJournal, "commandes", [&](uint32_t, uint32_t) {
        instants.push_back(FHorloge.Tick());
        if (instants.size() == 3) FSequenceur->SignalerParamOperation(pendante);
      }));
  FSequenceur->SetAttenteMax(1000);
  FSequenceur->Boucler();
  EXPECT_EQ(instants, (std::vector<int64_t>{1001000, 1002000, 1003000}));
  EXPECT_EQ(FJournal.Fins, (std::vector<std::string>{"commandes 258 0", "commandes 258 0",
                                                     "commandes 258 0", "pendante 0 0"}));
  EXPECT_EQ(FPort->Attentes(), (std::vector<uint32_t>{1000, 1000, 1000, 1000}));
}

TEST_F(SequenceurMemoire, WaitLimitBeyond32BitsOrNegativeMeansNoLimit) {
  for (int64_t attenteMax : {int64_t{0}, int64_t{-5}, int64_t{0x100000000}}) {
    auto& pendante = Demarrer("pendante", CodesErreur::EnCours);
    FPort->PosterA(FHorloge.Tick() + 10, pendante.PtrOverlapped(), 0, 1);
    FSequenceur->SetAttenteMax(attenteMax);
    FSequenceur->Boucler();
    EXPECT_EQ(FPort->Attentes().back(), INFINITE) << attenteMax;
  }
}

TEST_F(SequenceurMemoire, CommandsPostedFromAnotherThreadRunTheirHandlerAndStay) {
  auto& pendante = Demarrer("pendante", CodesErreur::EnCours);
  int commandes = 0;
  FSequenceur->SetParamCommandes(
      std::make_unique<TOperationTest>(FJournal, "commandes", [&](uint32_t, uint32_t) {
        if (++commandes == 2) FSequenceur->SignalerParamOperation(pendante);
      }));
  std::thread([&] {
    FSequenceur->SignalerCommandes();
    FSequenceur->SignalerCommandes();
  }).join();
  FSequenceur->Boucler();
  EXPECT_EQ(FJournal.Fins,
            (std::vector<std::string>{"commandes 0 0", "commandes 0 0", "pendante 0 0"}));
  EXPECT_NE(FSequenceur->ParamCommandes(), nullptr);
  FSequenceur->DetruireParamCommandes();
  EXPECT_EQ(FSequenceur->ParamCommandes(), nullptr);
}

TEST_F(SequenceurMemoire, UnknownAddressGoesToTraiterOverlappedInconnu) {
  auto& pendante = Demarrer("pendante", CodesErreur::EnCours);
  TOverlapped etranger;
  FSequenceur->SignalerPtrOverlapped(&etranger);
  FPort->Poster(pendante.PtrOverlapped(), 0, 0);
  FSequenceur->Boucler();
  EXPECT_EQ(FSequenceur->Inconnus, (std::vector<TOverlapped*>{&etranger}));
  EXPECT_EQ(FJournal.Fins, (std::vector<std::string>{"pendante 0 0"}));
}

TEST_F(SequenceurMemoire, HandlerExceptionLeavesTheLoopAfterItsOperationWasFreed) {
  auto& fautive = Demarrer("fautive", CodesErreur::EnCours, 0,
                           [](uint32_t, uint32_t) { throw EAbort(u"arrêt"); });
  Demarrer("autre", CodesErreur::EnCours);
  FPort->Poster(fautive.PtrOverlapped(), 0, 0);
  EXPECT_RAISES_MESSAGE(FSequenceur->Boucler(), EAbort, u"arrêt");
  EXPECT_EQ(FJournal.Liberations, (std::vector<std::string>{"fautive"}));
}

TEST_F(SequenceurMemoire, DestroyFreesPendingOperationsWithoutTheirHandlers) {
  Demarrer("a", CodesErreur::EnCours);
  Demarrer("b", 0, 1);
  FSequenceur.reset();
  EXPECT_EQ(FJournal.Liberations.size(), 2u);
  EXPECT_TRUE(FJournal.Fins.empty());
}

TEST_F(SequenceurMemoire, WaitLimitWithoutCommandsOperationIgnoresExpiries) {
  auto& pendante = Demarrer("pendante", CodesErreur::EnCours);
  FPort->PosterA(FHorloge.Tick() + 2500, pendante.PtrOverlapped(), 0, 7);
  FSequenceur->SetAttenteMax(1000);
  FSequenceur->SignalerCommandes();
  FSequenceur->Boucler();
  EXPECT_EQ(FJournal.Fins, (std::vector<std::string>{"pendante 0 7"}));
  EXPECT_EQ(FPort->Attentes().size(), 3u);
}

TEST_F(SequenceurMemoire, SecondRegistrationUnderOneAddressRaises) {
  auto& op = Demarrer("a", CodesErreur::EnCours);
  auto liberee = FSequenceur->EnleverParamOperation(op);
  ASSERT_EQ(liberee.get(), &op);
  EXPECT_EQ(FSequenceur->EnleverParamOperation(op), nullptr);
  auto& remise = FSequenceur->AjouterParamOperation(std::move(liberee));
  std::unique_ptr<TParamOperationOverlapped> doublon(&remise);
  EXPECT_RAISES_MESSAGE(FSequenceur->AjouterParamOperation(std::move(doublon)), EListError,
                        u"Duplicates not allowed");
}

TEST_F(SequenceurMemoire, FailedWaitRaisesTheGetQueuedCompletionStatusError) {
  Demarrer("pendante", CodesErreur::EnCours);
  // Nothing can ever end this wait: the in-memory port refuses it.
  EXPECT_RAISES_MESSAGE(
      FSequenceur->Boucler(), Exception,
      u"Erreur interne (GetQueuedCompletionStatus, 0x20000023) : Resource deadlock avoided");
}

TEST_F(SequenceurMemoire, RegistrationAtAFreedAddressIsNotTakenForTheOldOne) {
  // i1 ends at once and frees; a pending operation registered from its handler may reuse its
  // address, and must not be ended as if it had finished at once.
  TOperationTest* suivante = nullptr;
  Demarrer("i1", 0, 1, [&](uint32_t, uint32_t) {
    suivante = &Demarrer("suivante", CodesErreur::EnCours);
    FPort->PosterA(FHorloge.Tick() + 50, suivante->PtrOverlapped(), 0, 2);
  });
  FSequenceur->Boucler();
  EXPECT_EQ(FJournal.Fins, (std::vector<std::string>{"i1 0 1", "suivante 0 2"}));
}

// The same loop on the Linux port, over a local socket pair.
class SequenceurEpoll : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(CreerPaireCanauxLocaux(false, 1 << 20, FA, FB), 0u);
    FSequenceur.AttacherAPortTerminaison(FA);
    FSequenceur.AttacherAPortTerminaison(FB);
  }
  void TearDown() override {
    FermerHandle(FA);
    FermerHandle(FB);
  }

  TOperationTest& Lire(const std::string& ANom, uint8_t* ATampon, uint32_t ATaille,
                       TOperationTest::TAction AAction = {}) {
    auto& op = FSequenceur.AjouterParamOperation(
        std::make_unique<TOperationTest>(FJournal, ANom, std::move(AAction)));
    uint32_t nb = 0;
    op.SetCodeDebut(LireFichier(FA, ATampon, ATaille, op.PtrOverlapped(), nb));
    op.SetNbOctetsDebut(nb);
    return op;
  }

  void Ecrire(const char* ATexte) {
    TOverlapped o;
    uint32_t nb = 0;
    const TTamponEcriture t{ATexte, static_cast<uint32_t>(strlen(ATexte))};
    ASSERT_EQ(EcrireFichier(FB, {&t, 1}, &o, nb), 0u);
  }

  TJournal FJournal;
  THandle FA = INVALID_HANDLE_VALUE, FB = INVALID_HANDLE_VALUE;
  TSequenceurOperationsOverlapped FSequenceur;
  uint8_t FTampon[64];
};

TEST_F(SequenceurEpoll, ImmediateThenPendingReadThenPostFromAnotherThread) {
  Ecrire("bonjour");
  std::thread auteur;
  auto& immediate = Lire("immediate", FTampon, sizeof FTampon, [&](uint32_t, uint32_t) {
    Lire("pendante", FTampon, sizeof FTampon);
    auteur = std::thread([&] { Ecrire("suite"); });
  });
  EXPECT_EQ(immediate.CodeDebut(), 0u);
  EXPECT_EQ(immediate.NbOctetsDebut(), 7u);
  FSequenceur.Boucler();
  auteur.join();
  EXPECT_EQ(FJournal.Fins, (std::vector<std::string>{"immediate 0 7", "pendante 0 5"}));
}

TEST_F(SequenceurEpoll, CommandsPostedFromAnotherThreadWakeTheLoop) {
  auto& pendante = Lire("pendante", FTampon, sizeof FTampon);
  ASSERT_EQ(pendante.CodeDebut(), CodesErreur::EnCours);
  FSequenceur.SetParamCommandes(std::make_unique<TOperationTest>(
      FJournal, "commandes", [&](uint32_t, uint32_t) { FermerHandle(FA); }));
  std::thread reveil([&] { FSequenceur.SignalerCommandes(); });
  FSequenceur.Boucler();
  reveil.join();
  EXPECT_EQ(FJournal.Fins, (std::vector<std::string>{"commandes 0 0", "pendante 995 0"}));
}

TEST_F(SequenceurEpoll, ClosingTheHandleCompletesItsPendingReadWith995) {
  auto& pendante = Lire("pendante", FTampon, sizeof FTampon);
  ASSERT_EQ(pendante.CodeDebut(), CodesErreur::EnCours);
  FermerHandle(FA);
  FSequenceur.Boucler();
  EXPECT_EQ(FJournal.Fins, (std::vector<std::string>{"pendante 995 0"}));
}

TEST_F(SequenceurEpoll, WaitLimitExpiresOnTheRealPortToo) {
  Lire("pendante", FTampon, sizeof FTampon);
  int expirations = 0;
  FSequenceur.SetParamCommandes(
      std::make_unique<TOperationTest>(FJournal, "commandes", [&](uint32_t ACode, uint32_t) {
        EXPECT_EQ(ACode, CodesErreur::DelaiDepasse);
        if (++expirations == 2) AnnulerES(FA);
      }));
  FSequenceur.SetAttenteMax(1);
  FSequenceur.Boucler();
  EXPECT_EQ(FJournal.Fins.back(), "pendante 995 0");
}
