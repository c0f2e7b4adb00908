#include "CommunProduits/Communication/ThreadCommunication.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "CommunProduits/Plateforme/EntreesSorties.h"
#include "CommunProduits/Plateforme/ErreursSysteme.h"
#include "tests/Support/FluxEncadre.h"
#include "tests/Support/PointsDAttacheEssai.h"

namespace {

using Journal = std::vector<std::string>;

// The Linux port, counting the packets posted to it.
class TPortCompte final : public IPortTerminaison {
 public:
  explicit TPortCompte(std::unique_ptr<IPortTerminaison> AReel) : FReel(std::move(AReel)) {}
  std::atomic<int> NbSignalements = 0;

  uint32_t Attacher(THandle AHandle) override { return FReel->Attacher(AHandle); }
  void Signaler(TOverlapped* AOverlapped) override {
    ++NbSignalements;
    FReel->Signaler(AOverlapped);
  }
  void Attendre(uint32_t AAttenteMs, TPaquetTerminaison& APaquet) override {
    FReel->Attendre(AAttenteMs, APaquet);
  }

 private:
  std::unique_ptr<IPortTerminaison> FReel;
};

// The sequencer's subscriber itself, called on the communication thread: writes the events down
// under a lock, and can hold the thread in the event of one exchange until released.
class TAbonneThread final : public TImplemente<TObjetInterfacableAtomique, IAbonneCommunication> {
 public:
  KZ_CLASSE(TAbonneThread, TObjetInterfacableAtomique)
  TAbonneThread() : TImplemente(true) {}

  int32_t EchangeBloquant = -1;  // set before the thread may see it

  void TraiterActivation() override { Ecrire("activation"); }
  void TraiterDesactivation() override { Ecrire("désactivation"); }
  void TraiterOuvertureCanal(uint64_t ACanal, const String&) override {
    Ecrire("ouverture " + std::to_string(ACanal));
  }
  void TraiterFermetureCanal(uint64_t ACanal) override {
    Ecrire("fermeture " + std::to_string(ACanal));
  }
  void TraiterEnvoiDonnees(uint64_t ACanal, int32_t AIdEchange) override {
    Ecrire("envoi " + std::to_string(ACanal) + " " + std::to_string(AIdEchange));
    if (AIdEchange != EchangeBloquant) return;
    std::unique_lock verrou(FVerrou);
    FBloque = true;
    FCondition.notify_all();
    FCondition.wait(verrou, [this] { return FLibere; });
  }
  void TraiterReceptionDonnees(uint64_t, TBytes&) override {}
  void TraiterErreur(uint64_t ACanal, const String& AMessage,
                     TypeGraviteErreurCommunication AGravite) override {
    Ecrire("erreur " + std::to_string(ACanal) + " " + std::to_string(AGravite) + " " +
           EnUtf8(AMessage));
  }
  void TraiterTrace(const String&) override {}

  Journal Lignes() {
    std::lock_guard verrou(FVerrou);
    return FJournal;
  }
  void AttendreLigne(const std::string& ALigne) {
    std::unique_lock verrou(FVerrou);
    ASSERT_TRUE(FCondition.wait_for(verrou, std::chrono::seconds(10), [&] {
      return std::find(FJournal.begin(), FJournal.end(), ALigne) != FJournal.end();
    })) << ALigne;
  }
  void AttendreBlocage() {
    std::unique_lock verrou(FVerrou);
    ASSERT_TRUE(FCondition.wait_for(verrou, std::chrono::seconds(10), [this] { return FBloque; }));
  }
  void Liberer() {
    std::lock_guard verrou(FVerrou);
    FLibere = true;
    FCondition.notify_all();
  }

 private:
  void Ecrire(std::string ALigne) {
    std::lock_guard verrou(FVerrou);
    FJournal.push_back(std::move(ALigne));
    FCondition.notify_all();
  }

  std::mutex FVerrou;
  std::condition_variable FCondition;
  Journal FJournal;
  bool FBloque = false;
  bool FLibere = false;
};

struct TDetruireThread {
  void operator()(TThreadCommunication* AThread) const { Detruire(AThread); }
};
using PtrThread = std::unique_ptr<TThreadCommunication, TDetruireThread>;

class ThreadCommunication : public testing::Test {
 protected:
  ThreadCommunication() {
    EXPECT_EQ(CreerPaireCanauxLocaux(false, 1 << 20, FHandle, FPair), 0u);
    FPoint = CreerReference<TPointDAttacheHandle>(FHandle);
  }
  ~ThreadCommunication() override {
    FermerHandle(FHandle);
    FermerHandle(FPair);
  }

  // Everything written on the pair's other end until the end of the stream.
  std::vector<uint8_t> LireJusquaLaFin() {
    std::unique_ptr<IPortTerminaison> port;
    EXPECT_EQ(CreerPortTerminaison(port), 0u);
    EXPECT_EQ(port->Attacher(FPair), 0u);
    std::vector<uint8_t> octets;
    for (;;) {
      uint8_t tampon[4096];
      TOverlapped o;
      uint32_t n = 0;
      uint32_t code = LireFichier(FPair, tampon, sizeof tampon, &o, n);
      if (code == CodesErreur::EnCours) {
        TPaquetTerminaison paquet;
        port->Attendre(10000, paquet);
        code = paquet.Code;
        n = paquet.NbOctets;
      }
      if (code != 0 || n == 0) return octets;
      octets.insert(octets.end(), tampon, tampon + n);
    }
  }

  THandle FHandle = INVALID_HANDLE_VALUE;
  THandle FPair = INVALID_HANDLE_VALUE;
  IPtr<IPointDAttacheCanauxCommunication> FPoint;
  IPtr<TAbonneThread> FAbonne{CreerReference<TAbonneThread>()};
};

TEST_F(ThreadCommunication, ABurstOfCommandsTakesOnePostAndRunsInOrder) {
  constexpr int32_t kNombre = 100;
  std::unique_ptr<IPortTerminaison> reel;
  ASSERT_EQ(CreerPortTerminaison(reel), 0u);
  auto port = std::make_unique<TPortCompte>(std::move(reel));
  TPortCompte& compte = *port;
  PtrThread thread(new TThreadCommunication(
      nullptr, FPoint, IPtr<IAbonneCommunication>(FAbonne.get()), true, std::move(port)));
  thread->Demarrer();
  FAbonne->AttendreLigne("ouverture 1");
  FAbonne->EchangeBloquant = 1;
  thread->ProxySequenceur().DemanderEnvoiDonnees(1, TBytes{1}, 1);
  // The thread is held inside the first command's event while the others are queued.
  FAbonne->AttendreBlocage();
  const int signalements = compte.NbSignalements;
  // Few enough to be written at once: the forced stop that follows cuts writes still pending.
  for (int32_t i = 2; i <= kNombre; ++i)
    thread->ProxySequenceur().DemanderEnvoiDonnees(1, TBytes{static_cast<uint8_t>(i)}, 0);
  thread->ProxySequenceur().DemanderArret(true);
  EXPECT_EQ(compte.NbSignalements - signalements, 1);
  FAbonne->Liberer();
  // The data went out before the stop closed the channel.
  const std::vector<uint8_t> flux = LireJusquaLaFin();
  const TDecoupageReference decoupage = DecouperReference(flux, 1 << 20);
  ASSERT_EQ(decoupage.Messages.size(), size_t{kNombre});
  EXPECT_EQ(decoupage.Consommes, flux.size());
  for (int32_t i = 1; i <= kNombre; ++i)
    ASSERT_EQ(decoupage.Messages[i - 1], std::vector<uint8_t>{static_cast<uint8_t>(i)}) << i;
  thread->AttendreFin();
  const Journal lignes = FAbonne->Lignes();
  EXPECT_EQ((Journal(lignes.end() - 2, lignes.end())), (Journal{"fermeture 1", "désactivation"}));
}

TEST_F(ThreadCommunication, CommandsNeverRunAreCancelledAtDestruction) {
  PtrThread thread(
      new TThreadCommunication(nullptr, FPoint, IPtr<IAbonneCommunication>(FAbonne.get()), true));
  TProxySequenceurCommunication& proxy = thread->ProxySequenceur();
  proxy.DemanderEnvoiDonnees(3, TBytes{1}, 7);
  proxy.DemanderEnvoiDonnees(3, TBytes{2}, 0);
  proxy.DemanderFermetureCanal(3, u"raison", gecFatale);
  proxy.DemanderArret(true);
  thread.reset();
  EXPECT_EQ(FAbonne->Lignes(), Journal{"erreur 3 0 La communication a dû être interrompue."});
  // The attach point is free again.
  EXPECT_FALSE(FPoint->GetVerrouille());
}

}  // namespace
