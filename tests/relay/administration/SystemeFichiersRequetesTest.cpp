/*
 * Checks the limits of the request queue: how many requests run, how many wait, and what happens
 * to those refused, abandoned or unable to start. The requests block on a shared latch, which
 * holds the queue full while it is inspected. Traiter does the work, and SignalerResultat later
 * reports it during an idle pass.
 */
#include "relay/administration/SystemeFichiersRequetes.h"

#include <gtest/gtest.h>

#include <atomic>
#include <latch>

#include "CommunProduits/Execution/ArretApplication.h"
#include "tests/Support/EnvironnementApplication.h"
#include "tests/relay/administration/SystemeFichiersEssai.h"

namespace {

// Requests whose operation waits for the test's latch, counting the threads inside at once.
struct TBarriere {
  // A single count_down releases the waiting threads and those that arrive later, since a latch
  // never closes again.
  std::latch Liberation{1};
  std::atomic<int> Dedans{0};
  std::atomic<int> MaxDedans{0};
};

class TRequeteBloquee final : public TServiceSystemeFichiers {
 public:
  KZ_CLASSE(TRequeteBloquee, TServiceSystemeFichiers)
  TRequeteBloquee(IPtr<TRappelsFichiersEssai> ARappels, TBarriere& ABarriere, int ANumero)
      : TServiceSystemeFichiers(IPtr<ICallbackStatutOperation>(ARappels.get())),
        FRappels(std::move(ARappels)),
        FBarriere(ABarriere),
        FNumero(ANumero) {}

 protected:
  void Traiter() override {
    const int dedans = ++FBarriere.Dedans;
    // Raises the maximum without a lock. A failed exchange reloads max: with dedans at 5, if
    // another thread has just stored 6, max becomes 6 and the loop stops.
    for (int max = FBarriere.MaxDedans; max < dedans;)
      FBarriere.MaxDedans.compare_exchange_weak(max, dedans);
    FBarriere.Liberation.wait();
    FResultat = FNumero;
    --FBarriere.Dedans;
  }
  void SignalerResultat() override {
    FRappels->Invoke(std::vector<String>{DepuisUtf8(std::to_string(FResultat))});
    SignalerSucces();
  }

 private:
  const IPtr<TRappelsFichiersEssai> FRappels;
  TBarriere& FBarriere;
  const int FNumero;
  int FResultat = -1;
};

class FileRequetesFichiers : public TEnvironnementApplication {
 protected:
  // The requests 0 to ANombre - 1, submitted in order.
  std::vector<IPtr<TRappelsFichiersEssai>> Soumettre(TFileRequetesFichiers& AFile, int ANombre) {
    std::vector<IPtr<TRappelsFichiersEssai>> rappels;
    for (int i = 0; i < ANombre; ++i) {
      rappels.push_back(CreerReference<TRappelsFichiersEssai>());
      AFile.Soumettre(CreerReference<TRequeteBloquee>(rappels.back(), FBarriere, i));
    }
    return rappels;
  }

  // Requests hold a reference to it, so it must outlive the queue, which is local to each test.
  TBarriere FBarriere;
};

TEST_F(FileRequetesFichiers, EightRunTwoHundredFiftySixWaitTheNextIsRefusedAndAllQueuedComplete) {
  TFileRequetesFichiers file;
  // 265 is 8 running, 256 waiting and one too many: number 264 is refused at once, before any idle
  // pass.
  const auto rappels = Soumettre(file, 265);
  EXPECT_EQ(file.NombreEnCours(), 8u);
  EXPECT_EQ(file.NombreEnAttente(), 256u);
  EXPECT_EQ(rappels[264]->Journal,
            std::vector<std::string>{"Echec Trop de requêtes en cours, veuillez réessayer."});
  TServicesApplication::Invoquer(dsiIdle);
  EXPECT_TRUE(rappels[0]->Journal.empty()) << "nothing answers before its thread ended";

  FBarriere.Liberation.count_down();
  PasserInactiviteJusqua([&] { return file.NombreEnCours() == 0; });
  EXPECT_LE(FBarriere.MaxDedans.load(), 8);
  for (int i = 0; i < 264; ++i)
    EXPECT_EQ(rappels[i]->Journal,
              (std::vector<std::string>{"Repertoires " + std::to_string(i), "Succes"}));
}

TEST_F(FileRequetesFichiers, TheQueueEndsWaitingForItsThreadsAndCallsNothingBack) {
  std::vector<IPtr<TRappelsFichiersEssai>> rappels;
  {
    TFileRequetesFichiers file(2, 1);
    rappels = Soumettre(file, 3);
    // Must come before the queue is destroyed, because its destructor waits for threads that would
    // otherwise stay blocked on the latch.
    FBarriere.Liberation.count_down();
  }
  EXPECT_EQ(FBarriere.Dedans.load(), 0);
  TServicesApplication::Invoquer(dsiIdle);
  for (const auto& r : rappels) EXPECT_TRUE(r->Journal.empty());
}

TEST_F(FileRequetesFichiers, ARequestThatCannotStartFailsAndFreesItsSlot) {
  TServicesApplication::Arreter(dsiIdle);
  // With one slot and no waiting place, the second request would be refused as one too many if the
  // first had kept its slot. Both journals show the stop message instead.
  TFileRequetesFichiers file(1, 0);
  const auto rappels = Soumettre(file, 2);
  EXPECT_EQ(file.NombreEnCours(), 0u);
  for (const auto& r : rappels)
    EXPECT_EQ(r->Journal, std::vector<std::string>{"Echec " + EnUtf8(TexteArretApplication())});
  FBarriere.Liberation.count_down();
}

}  // namespace
