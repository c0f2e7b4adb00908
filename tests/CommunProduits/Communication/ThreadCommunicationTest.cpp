#include "CommunProduits/Communication/ThreadCommunication.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <set>
#include <string>
#include <thread>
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

  std::vector<std::string> LignesBloquantes;  // set before the thread may see them

  void TraiterActivation() override { Ecrire("activation"); }
  void TraiterDesactivation() override { Ecrire("désactivation"); }
  void TraiterOuvertureCanal(uint64_t ACanal, const String&) override {
    Ecrire("ouverture " + std::to_string(ACanal));
  }
  void TraiterFermetureCanal(uint64_t ACanal) override {
    Ecrire("fermeture " + std::to_string(ACanal));
  }
  void TraiterEnvoiDonnees(uint64_t ACanal, int32_t AIdEchange) override {
    {
      std::lock_guard verrou(FVerrou);
      FThreadsEnvoi.insert(std::this_thread::get_id());
    }
    Ecrire("envoi " + std::to_string(ACanal) + " " + std::to_string(AIdEchange));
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
  // Waits for ANombre sent events; the threads that told them.
  std::set<std::thread::id> AttendreEnvois(size_t ANombre) {
    std::unique_lock verrou(FVerrou);
    EXPECT_TRUE(FCondition.wait_for(verrou, std::chrono::seconds(60), [&] {
      return std::count_if(FJournal.begin(), FJournal.end(), [](const std::string& ALigne) {
               return ALigne.starts_with("envoi ");
             }) >= static_cast<std::ptrdiff_t>(ANombre);
    }));
    return FThreadsEnvoi;
  }
  void AttendreBlocage() {
    std::unique_lock verrou(FVerrou);
    ASSERT_TRUE(FCondition.wait_for(verrou, std::chrono::seconds(10),
                                    [this] { return FNbBlocages > FNbLiberations; }));
  }
  void Liberer() {
    std::lock_guard verrou(FVerrou);
    ++FNbLiberations;
    FCondition.notify_all();
  }

 private:
  // Holds the calling thread on each of LignesBloquantes until released.
  void Ecrire(std::string ALigne) {
    std::unique_lock verrou(FVerrou);
    const bool bloquer = std::find(LignesBloquantes.begin(), LignesBloquantes.end(), ALigne) !=
                         LignesBloquantes.end();
    FJournal.push_back(std::move(ALigne));
    FCondition.notify_all();
    if (!bloquer) return;
    const int rang = ++FNbBlocages;
    FCondition.wait(verrou, [&] { return FNbLiberations >= rang; });
  }

  std::mutex FVerrou;
  std::condition_variable FCondition;
  Journal FJournal;
  std::set<std::thread::id> FThreadsEnvoi;
  int FNbBlocages = 0;
  int FNbLiberations = 0;
};

// Everything written on AHandle's other end until the end of the stream.
std::vector<uint8_t> LireJusquaLaFin(THandle AHandle) {
  std::unique_ptr<IPortTerminaison> port;
  EXPECT_EQ(CreerPortTerminaison(port), 0u);
  EXPECT_EQ(port->Attacher(AHandle), 0u);
  std::vector<uint8_t> octets;
  for (;;) {
    uint8_t tampon[4096];
    TOverlapped o;
    uint32_t n = 0;
    uint32_t code = LireFichier(AHandle, tampon, sizeof tampon, &o, n);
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
  FAbonne->LignesBloquantes = {"envoi 1 1"};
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
  const std::vector<uint8_t> flux = LireJusquaLaFin(FPair);
  const TDecoupageReference decoupage = DecouperReference(flux, 1 << 20);
  ASSERT_EQ(decoupage.Messages.size(), size_t{kNombre});
  EXPECT_EQ(decoupage.Consommes, flux.size());
  for (int32_t i = 1; i <= kNombre; ++i)
    ASSERT_EQ(decoupage.Messages[i - 1], std::vector<uint8_t>{static_cast<uint8_t>(i)}) << i;
  thread->AttendreFin();
  const Journal lignes = FAbonne->Lignes();
  EXPECT_EQ((Journal(lignes.end() - 2, lignes.end())), (Journal{"fermeture 1", "désactivation"}));
}

// A message of the sending test: its sender, its rank, then bytes that both determine.
TBytes MessageEmetteur(uint8_t AEmetteur, uint32_t ARang) {
  // From one byte to ~100 KiB: the socket's buffer fills after a few.
  TBytes message(5 + (ARang * 7919u + AEmetteur * 104729u) % 100000u);
  message[0] = AEmetteur;
  for (int i = 0; i < 4; ++i) message[1 + i] = static_cast<uint8_t>(ARang >> (8 * i));
  for (size_t i = 5; i < message.size(); ++i)
    message[i] = static_cast<uint8_t>(i * 31 + ARang * 7 + AEmetteur);
  return message;
}

TEST_F(ThreadCommunication, TwoSendingThreadsKeepEachMessageWholeAndInOrderThroughABacklog) {
  constexpr uint32_t kParEmetteur = 60;
  PtrThread thread(
      new TThreadCommunication(nullptr, FPoint, IPtr<IAbonneCommunication>(FAbonne.get()), true));
  thread->Demarrer();
  FAbonne->AttendreLigne("ouverture 1");
  // Nothing waits: the first message goes out from this thread.
  thread->DemanderEnvoiDonnees(1, MessageEmetteur(0, 0), 1);
  // The peer reads only once both senders are half way: until then their messages pile up in
  // front of a full socket, and the rest comes while the communication thread drains them.
  std::atomic<int> aMiChemin = 0;
  auto envoyer = [&](uint8_t AEmetteur) {
    for (uint32_t rang = 0; rang < kParEmetteur; ++rang) {
      if (rang == kParEmetteur / 2) ++aMiChemin;
      thread->DemanderEnvoiDonnees(1, MessageEmetteur(AEmetteur, rang),
                                   static_cast<int32_t>(AEmetteur * 1000 + rang + 1));
    }
  };
  std::thread emetteur1(envoyer, uint8_t{1});
  std::thread emetteur2(envoyer, uint8_t{2});
  std::vector<uint8_t> flux;
  std::thread pair([&] {
    while (aMiChemin < 2) std::this_thread::yield();
    flux = LireJusquaLaFin(FPair);
  });
  emetteur1.join();
  emetteur2.join();
  // Every message told as sent, from this thread or the senders when they wrote it themselves,
  // from the communication thread when it finished a queued one.
  const std::set<std::thread::id> threadsEnvoi = FAbonne->AttendreEnvois(1 + 2 * kParEmetteur);
  EXPECT_TRUE(threadsEnvoi.contains(std::this_thread::get_id()));
  EXPECT_GE(threadsEnvoi.size(), 2u);
  thread->ProxySequenceur().DemanderArret(true);
  pair.join();
  thread->AttendreFin();

  const TDecoupageReference decoupage = DecouperReference(flux, 1 << 20);
  EXPECT_EQ(decoupage.Consommes, flux.size());
  ASSERT_EQ(decoupage.Messages.size(), size_t{1 + 2 * kParEmetteur});
  uint32_t suivant[3] = {};
  for (const std::vector<uint8_t>& message : decoupage.Messages) {
    ASSERT_GE(message.size(), 5u);
    const uint8_t emetteur = message[0];
    ASSERT_LE(emetteur, 2);
    ASSERT_EQ(message, MessageEmetteur(emetteur, suivant[emetteur])) << int{emetteur};
    ++suivant[emetteur];
  }
  EXPECT_EQ(suivant[0], 1u);
}

// The communication thread is held inside an event while commands wait, queued or taken: a
// message sent meanwhile on the idle socket must not overtake them.
TEST_F(ThreadCommunication, AMessageSentWhileCommandsWaitGoesOutAfterThem) {
  const std::string kErreurCanal9 =
      "erreur 9 0 Impossible d'accéder à un canal de communication fermé.";
  for (const bool commandeEnCours : {false, true}) {
    SCOPED_TRACE(commandeEnCours ? "commande en cours" : "commande en file");
    THandle handle, pair;
    ASSERT_EQ(CreerPaireCanauxLocaux(false, 1 << 20, handle, pair), 0u);
    const auto abonne = CreerReference<TAbonneThread>();
    abonne->LignesBloquantes = {"envoi 1 1", kErreurCanal9};
    PtrThread thread(new TThreadCommunication(nullptr, CreerReference<TPointDAttacheHandle>(handle),
                                              IPtr<IAbonneCommunication>(abonne.get()), true));
    thread->Demarrer();
    abonne->AttendreLigne("ouverture 1");
    TProxySequenceurCommunication& proxy = thread->ProxySequenceur();
    // Held in the sent event of the first message, the second one queued behind.
    proxy.DemanderEnvoiDonnees(1, TBytes{1}, 1);
    abonne->AttendreBlocage();
    if (commandeEnCours) proxy.DemanderEnvoiDonnees(9, TBytes{9}, 0);
    proxy.DemanderEnvoiDonnees(1, TBytes{2}, 0);
    if (commandeEnCours) {
      // Held again in the error of the command for channel 9, the second message taken with it.
      abonne->Liberer();
      abonne->AttendreBlocage();
    }
    thread->DemanderEnvoiDonnees(1, TBytes{3}, 0);
    abonne->Liberer();
    // After the three writes, started at once: they are not cut.
    proxy.DemanderArret(true);
    const std::vector<uint8_t> flux = LireJusquaLaFin(pair);
    thread->AttendreFin();
    EXPECT_EQ(DecouperReference(flux, 1 << 20).Messages,
              (std::vector<std::vector<uint8_t>>{{1}, {2}, {3}}));
    thread.reset();
    FermerHandle(handle);
    FermerHandle(pair);
  }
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
