#include "CommunProduits/Communication/ControleFluxCanaux.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "CommunProduits/Communication/EnTeteFlux.h"
#include "CommunProduits/Communication/ThreadCommunication.h"
#include "CommunProduits/Plateforme/EntreesSorties.h"
#include "CommunProduits/Plateforme/ErreursSysteme.h"
#include "tests/Support/OptionsRestaurees.h"
#include "tests/Support/PointsDAttacheEssai.h"

namespace {

constexpr size_t kCapacite = 100;

// One step of the queue model: a write queued or written out, and whether a source that asks to
// wait on channel 1 then is paused.
struct TEtapeFile {
  const char* Nom;
  std::vector<int64_t> Octets;  // > 0 queued, < 0 written out, in order
  bool SatureApres;
  bool SourceSuspendueApres;
};

TEST(ControleFluxCanaux, AQueueCrossesItsCapBothWaysWithoutSplittingAMessage) {
  const TEtapeFile etapes[] = {
      {"one byte at a time up to the cap", std::vector<int64_t>(kCapacite, 1), false, false},
      {"one byte past the cap", {100, 1}, true, true},
      {"one whole message larger than the cap, alone", {250}, true, true},
      {"the large message written out", {250, -250}, false, false},
      {"down to just over half the cap", {101, -50}, false, true},
      {"down to half the cap", {101, -51}, false, false},
      {"under the cap again, then over", {101, -1, 1}, true, true},
      {"asked twice, resumed once", {101, 1, -102}, false, false},
  };
  for (const TEtapeFile& etape : etapes) {
    SCOPED_TRACE(etape.Nom);
    const auto destination = std::make_shared<TControleFluxCanaux>(kCapacite);
    const auto source = std::make_shared<TControleFluxCanaux>(kCapacite);
    bool sature = false;
    for (const int64_t octets : etape.Octets) {
      if (octets > 0)
        sature = destination->Ajouter(1, static_cast<size_t>(octets));
      else
        destination->Retirer(1, static_cast<size_t>(-octets));
      // The source asks at each step, as each routed frame does: paused once, resumed once.
      destination->SuspendreSource(1, source, 7);
    }
    EXPECT_EQ(destination->OctetsEnAttente(1) > kCapacite, etape.SatureApres);
    if (etape.Octets.back() > 0) {
      EXPECT_EQ(sature, etape.SatureApres);
    }
    EXPECT_EQ(source->LectureSuspendue(7), etape.SourceSuspendueApres);
  }
}

TEST(ControleFluxCanaux, PausesAreCountedAndTheLastResumeWakesTheThread) {
  const auto controle = std::make_shared<TControleFluxCanaux>(kCapacite);
  int reveils = 0;
  controle->SetReveil([&] { ++reveils; });

  // A resume from another thread may come before its pause: they cancel out.
  controle->Reprendre(2);
  controle->Suspendre(2);
  EXPECT_FALSE(controle->LectureSuspendue(2));

  // Two channels over their cap pause one source: it reads again after both.
  const auto autre = std::make_shared<TControleFluxCanaux>(kCapacite);
  autre->Ajouter(1, kCapacite + 1);
  autre->Ajouter(2, kCapacite + 1);
  EXPECT_TRUE(autre->SuspendreSource(1, controle, 5));
  EXPECT_TRUE(autre->SuspendreSource(1, controle, 5));
  EXPECT_TRUE(autre->SuspendreSource(2, controle, 5));
  EXPECT_TRUE(controle->LectureSuspendue(5));
  reveils = 0;
  autre->Retirer(1, kCapacite + 1);
  EXPECT_TRUE(controle->LectureSuspendue(5));
  EXPECT_EQ(reveils, 0);
  // A channel that closes lets its sources go.
  autre->Oublier(2);
  EXPECT_FALSE(controle->LectureSuspendue(5));
  EXPECT_EQ(reveils, 1);
  // Writes of the closed channel that end afterwards are ignored.
  autre->Retirer(2, kCapacite + 1);
  EXPECT_EQ(autre->OctetsEnAttente(2), 0u);
}

// The thread's wake-up takes its command lock, under which the thread's writes are counted: a
// resume that woke it while holding the counts' lock deadlocked with a write being queued.
TEST(ControleFluxCanaux, AWriteIsCountedWhileAResumeWaitsToWakeTheThread) {
  const auto controle = std::make_shared<TControleFluxCanaux>(kCapacite);
  std::mutex commandes;
  std::promise<void> reveilCommence;
  controle->SetReveil([&] {
    reveilCommence.set_value();
    std::lock_guard verrou(commandes);
  });
  controle->Suspendre(4);
  std::unique_lock verrouCommandes(commandes);
  std::thread reprise([&] { controle->Reprendre(4); });
  reveilCommence.get_future().wait();
  // A write queued under the command lock, as the thread does it.
  std::future<bool> ecriture =
      std::async(std::launch::async, [&] { return controle->Ajouter(1, kCapacite); });
  EXPECT_EQ(ecriture.wait_for(std::chrono::seconds(30)), std::future_status::ready);
  verrouCommandes.unlock();
  reprise.join();
  EXPECT_FALSE(ecriture.get());
  EXPECT_EQ(controle->OctetsEnAttente(1), kCapacite);
}

TEST(ControleFluxCanaux, AChannelOverItsCapPausingItselfResumesWhenItDrains) {
  const auto controle = std::make_shared<TControleFluxCanaux>(kCapacite);
  controle->Ajouter(3, 2 * kCapacite);
  ASSERT_TRUE(controle->SuspendreSource(3, controle, 3));
  EXPECT_TRUE(controle->LectureSuspendue(3));
  // Resuming takes the lock the drain held: it must have let it go first.
  controle->Retirer(3, 2 * kCapacite);
  EXPECT_FALSE(controle->LectureSuspendue(3));
}

TEST(ControleFluxCanaux, OnlyChannelsOverTheirCapWithoutABreakCountAsSaturated) {
  TControleFluxCanaux controle(kCapacite);
  controle.Ajouter(1, kCapacite + 1);
  controle.Ajouter(2, kCapacite + 1);
  controle.Retirer(2, 1);  // back at the cap: its saturation starts again next time
  EXPECT_EQ(controle.SaturesDepuis(INT64_MAX), std::vector<uint64_t>{1});
  EXPECT_TRUE(controle.SaturesDepuis(0).empty());
  EXPECT_FALSE(controle.AucunSature());
  controle.Oublier(1);
  EXPECT_TRUE(controle.AucunSature());
}

// The events of one communication thread, as its thread tells them, with a hook on receptions.
class TAbonneFlux final : public TImplemente<TObjetInterfacableAtomique, IAbonneCommunication> {
 public:
  KZ_CLASSE(TAbonneFlux, TObjetInterfacableAtomique)
  TAbonneFlux() : TImplemente(true) {}

  std::function<void(uint64_t, TBytes&)> SurReception;  // set before the thread starts

  void TraiterActivation() override {}
  void TraiterDesactivation() override {}
  void TraiterOuvertureCanal(uint64_t ACanal, const String&) override {
    Ecrire("ouverture " + std::to_string(ACanal));
  }
  void TraiterFermetureCanal(uint64_t ACanal) override {
    Ecrire("fermeture " + std::to_string(ACanal));
  }
  void TraiterEnvoiDonnees(uint64_t, int32_t) override {}
  void TraiterReceptionDonnees(uint64_t ACanal, TBytes& ADonnees) override {
    if (SurReception) SurReception(ACanal, ADonnees);
  }
  void TraiterErreur(uint64_t ACanal, const String& AMessage,
                     TypeGraviteErreurCommunication AGravite) override {
    Ecrire("erreur " + std::to_string(ACanal) + " " + std::to_string(AGravite) + " " +
           EnUtf8(AMessage));
  }
  void TraiterTrace(const String&) override {}

  // The first line that starts with APrefixe, waited for.
  std::string AttendreLigne(const std::string& APrefixe) {
    std::unique_lock verrou(FVerrou);
    std::string trouvee;
    EXPECT_TRUE(FCondition.wait_for(verrou, std::chrono::seconds(30), [&] {
      const auto it = std::ranges::find_if(
          FLignes, [&](const std::string& ALigne) { return ALigne.starts_with(APrefixe); });
      if (it != FLignes.end()) trouvee = *it;
      return it != FLignes.end();
    })) << APrefixe;
    return trouvee;
  }

 private:
  void Ecrire(std::string ALigne) {
    std::lock_guard verrou(FVerrou);
    FLignes.push_back(std::move(ALigne));
    FCondition.notify_all();
  }

  std::mutex FVerrou;
  std::condition_variable FCondition;
  std::vector<std::string> FLignes;
};

struct TDetruireThread {
  void operator()(TThreadCommunication* AThread) const { Detruire(AThread); }
};
using PtrThread = std::unique_ptr<TThreadCommunication, TDetruireThread>;

// One channel on its own communication thread: the end Handle of a local pair, the peer Pair;
// or a given handle, which it closes.
struct TCanalEssai {
  explicit TCanalEssai(THandle AHandle = INVALID_HANDLE_VALUE) : Handle(AHandle) {
    if (Handle == INVALID_HANDLE_VALUE) {
      EXPECT_EQ(CreerPaireCanauxLocaux(false, 1 << 20, Handle, Pair), 0u);
    }
    Thread.reset(new TThreadCommunication(nullptr, CreerReference<TPointDAttacheHandle>(Handle),
                                          IPtr<IAbonneCommunication>(Abonne.get()), true));
  }
  ~TCanalEssai() {
    if (Thread) {
      Thread->ProxySequenceur().DemanderArret(true);
      Thread->AttendreFin();
      Thread.reset();
    }
    FermerHandle(Handle);
    if (Pair != INVALID_HANDLE_VALUE) FermerHandle(Pair);
  }
  void Demarrer() {
    Thread->Demarrer();
    Abonne->AttendreLigne("ouverture 1");
  }

  THandle Handle = INVALID_HANDLE_VALUE;
  THandle Pair = INVALID_HANDLE_VALUE;
  IPtr<TAbonneFlux> Abonne{CreerReference<TAbonneFlux>()};
  PtrThread Thread;
};

// Reads AOctets bytes from AHandle, however they come.
void LireOctets(THandle AHandle, size_t AOctets) {
  std::unique_ptr<IPortTerminaison> port;
  ASSERT_EQ(CreerPortTerminaison(port), 0u);
  ASSERT_EQ(port->Attacher(AHandle), 0u);
  std::vector<uint8_t> tampon(1 << 16);
  while (AOctets > 0) {
    TOverlapped o;
    uint32_t n = 0;
    uint32_t code =
        LireFichier(AHandle, tampon.data(), static_cast<uint32_t>(tampon.size()), &o, n);
    if (code == CodesErreur::EnCours) {
      TPaquetTerminaison paquet;
      port->Attendre(30000, paquet);
      code = paquet.Code;
      n = paquet.NbOctets;
    }
    ASSERT_EQ(code, 0u);
    ASSERT_GT(n, 0u);
    AOctets -= std::min<size_t>(n, AOctets);
  }
}

// Bounded: the event is a pause seen by another thread.
bool AttendreVrai(const std::function<bool()>& ACondition) {
  const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!ACondition()) {
    if (std::chrono::steady_clock::now() > limite) return false;
    std::this_thread::yield();
  }
  return true;
}

constexpr uint32_t kTailleMessage = 20000;
constexpr uint32_t kNbMessages = 400;  // 8 MB, forty times the cap

class FileEcritureBornee : public testing::Test {
 protected:
  FileEcritureBornee() {
    OptionsLibrairies().Interlocuteur.TailleMaxMessage = 100000;
    OptionsLibrairies().Interlocuteur.TailleMaxFileEcriture = 200000;
  }

  TOptionsRestaurees FOptions;
};

// A source channel whose frames go to a destination whose peer does not read, on two threads:
// the destination's queue stays near its cap while the source's peer writes forty times that,
// and everything arrives once the destination's peer reads.
TEST_F(FileEcritureBornee, ASourceRoutedToAStalledChannelStopsBeingReadUntilItDrains) {
  // Before the channels: the source's thread uses them until it stops.
  std::atomic<uint32_t> recus = 0;
  std::atomic<size_t> fileMax = 0;
  TCanalEssai destination;
  TCanalEssai source;
  const std::shared_ptr<TControleFluxCanaux> controleSource = source.Thread->ControleFlux();
  const std::shared_ptr<TControleFluxCanaux> controleDestination =
      destination.Thread->ControleFlux();
  ASSERT_EQ(controleDestination->Capacite(), 200000u);

  // What the relay does on its application thread, here on the source's thread: forward the
  // frame, then pause the source while the destination is over its cap. The lambda holds its
  // own references to the controllers.
  source.Abonne->SurReception = [&, controleSource, controleDestination](uint64_t,
                                                                         TBytes& ADonnees) {
    ++recus;
    destination.Thread->DemanderEnvoiDonnees(1, std::move(ADonnees), 0);
    controleDestination->SuspendreSource(1, controleSource, 1);
    fileMax = std::max<size_t>(fileMax, controleDestination->OctetsEnAttente(1));
  };
  source.Demarrer();
  destination.Demarrer();
  // The source's peer, writing through a thread of its own.
  TCanalEssai emetteur(std::exchange(source.Pair, INVALID_HANDLE_VALUE));
  emetteur.Demarrer();
  for (uint32_t i = 0; i < kNbMessages; ++i)
    emetteur.Thread->DemanderEnvoiDonnees(1, TBytes(kTailleMessage, static_cast<uint8_t>(i)), 0);

  ASSERT_TRUE(AttendreVrai([&] { return controleSource->LectureSuspendue(1); }))
      << recus << " " << fileMax << " " << controleDestination->OctetsEnAttente(1);
  EXPECT_LT(recus.load(), kNbMessages);
  LireOctets(destination.Pair, size_t{kNbMessages} * (kTailleMessage + EnTeteFlux::kTaille));
  EXPECT_EQ(recus.load(), kNbMessages);
  // The cap, plus what was under way when the pause reached the source: what it had read. The
  // writes still in the destination thread's commands count: a slow thread bounds nothing.
  // Unbounded, it reaches megabytes.
  EXPECT_LE(fileMax.load(), 2 * 200000u);
  EXPECT_FALSE(controleSource->LectureSuspendue(1));
}

TEST_F(FileEcritureBornee, AChannelOverItsCapLongerThanTheLongestWaitIsClosedWithItsReason) {
  OptionsLibrairies().Interlocuteur.DelaiAttenteMax = 50;
  TCanalEssai canal;
  canal.Demarrer();
  for (uint32_t i = 0; i < 100; ++i)
    canal.Thread->DemanderEnvoiDonnees(1, TBytes(kTailleMessage, 1), 0);
  const std::string ligne = canal.Abonne->AttendreLigne("erreur 1 ");
  EXPECT_TRUE(ligne.starts_with("erreur 1 1 Canal 1 saturé, fermé : ")) << ligne;
  EXPECT_NE(ligne.find("depuis plus de 50 ms (le pair ne lit plus)"), std::string::npos) << ligne;
  canal.Abonne->AttendreLigne("fermeture 1");
  EXPECT_EQ(canal.Thread->ControleFlux()->OctetsEnAttente(1), 0u);
}

}  // namespace
