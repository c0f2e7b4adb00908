#include "CommunProduits/Execution/SurveillantModificationFichier.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "CommunProduits/Execution/ReveilThreadPrincipal.h"
#include "CommunProduits/Objets/Modele/Possede.h"
#include "tests/Support/EnvironnementApplication.h"
#include "tests/Support/RacineTests.h"

namespace {

namespace fs = std::filesystem;

// Counts the worker's wake-ups of the main thread, and keeps what the watched file held at each
// (read on the worker's thread, right after the worker saw the file's stamp change).
class TReveilCompteur : public TImplemente<TObjetInterfacable, IReveilThread> {
 public:
  KZ_CLASSE(TReveilCompteur, TObjetInterfacable)
  explicit TReveilCompteur(fs::path AFichier) : TImplemente(false), FFichier(std::move(AFichier)) {}
  void Reveiller(TObject*) override {
    std::ostringstream contenu;
    contenu << std::ifstream(FFichier, std::ios::binary).rdbuf();
    std::lock_guard verrou(FVerrou);
    FContenus.push_back(contenu.str());
    FCondition.notify_all();
  }
  void ActiverReveilSurInactiviteLongue() override {}
  void DesactiverReveilSurInactiviteLongue() override {}

  // Once ANombre wake-ups have come (at most ADelai), then a moment for any extra one.
  int Attendre(int ANombre, std::chrono::milliseconds ADelai = std::chrono::seconds(10)) {
    std::unique_lock verrou(FVerrou);
    FCondition.wait_for(verrou, ADelai, [&] { return Nombre() >= ANombre; });
    FCondition.wait_for(verrou, std::chrono::milliseconds(50), [&] { return Nombre() > ANombre; });
    return Nombre();
  }

  // What the wake-ups from the ADepuis-th on saw, once one of them saw AContenu (at most 10 s).
  // The worker takes the folder's events in order and wakes only when the file's stamp changed:
  // once a wake-up has seen the file's last rewrite, no other comes until the next.
  std::vector<std::string> VusJusquA(size_t ADepuis, const std::string& AContenu) {
    std::unique_lock verrou(FVerrou);
    FCondition.wait_for(verrou, std::chrono::seconds(10), [&] {
      return std::find(FContenus.begin() + std::min(ADepuis, FContenus.size()), FContenus.end(),
                       AContenu) != FContenus.end();
    });
    return {FContenus.begin() + std::min(ADepuis, FContenus.size()), FContenus.end()};
  }

 private:
  int Nombre() const { return static_cast<int>(FContenus.size()); }

  const fs::path FFichier;
  std::mutex FVerrou;
  std::condition_variable FCondition;
  std::vector<std::string> FContenus;
};

class TGestionnaireEssai
    : public TImplemente<TObjetInterfacable, ITraitementSurModificationFichier> {
 public:
  KZ_CLASSE(TGestionnaireEssai, TObjetInterfacable)
  TGestionnaireEssai() : TImplemente(true) {}
  void SurModificationFichier(StringView ANomFichier) override {
    Modifications.emplace_back(ANomFichier);
  }
  void SurEchecSurveillance(StringView ANomFichier, const Exception& AException) override {
    Echecs.push_back(String(ANomFichier) + u" | " + AException.Message());
  }
  std::vector<String> Modifications;
  std::vector<String> Echecs;
};

class SurveillantModificationFichier : public TEnvironnementApplication {
 protected:
  void SetUp() override {
    FDossier = RacineTests() / ("surveillance-" + std::to_string(++FNumero));
    fs::create_directories(FDossier);
    FFichier = FDossier / "config.xcfg";
    FReveil = CreerPossede<TReveilCompteur>(FFichier);
    InstallerReveilThreadPrincipal(FReveil.get());
  }
  void TearDown() override {
    FSurveillant.Vider();
    InstallerReveilThreadPrincipal(nullptr);
    FReveil.Vider();
  }
  void Surveiller(const fs::path& AFichier) {
    FSurveillant = CreerReference<TSurveillantModificationFichier>(
        DepuisUtf8(AFichier.string()), FGestionnaire, FILE_NOTIFY_CHANGE_LAST_WRITE);
  }
  static void Ecrire(const fs::path& AChemin, const std::string& AContenu) {
    std::ofstream(AChemin, std::ios::binary) << AContenu;
  }
  // As the settings files are saved: written aside, then renamed over the file, so that the
  // file's stamp changes once.
  void Remplacer(const std::string& AContenu) {
    const fs::path provisoire = FDossier / "config.xcfg.tmp";
    Ecrire(provisoire, AContenu);
    fs::rename(provisoire, FFichier);
  }
  // A new worker has no start signal: writes until it has seen one, so that it is watching.
  int EcrireJusquAuReveil(const fs::path& AChemin, int ANombre) {
    for (int i = 0; i < 100; ++i) {
      Ecrire(AChemin, std::to_string(i));
      if (FReveil->Attendre(ANombre, std::chrono::milliseconds(100)) >= ANombre) break;
    }
    return FReveil->Attendre(ANombre);
  }
  // Idle passes until the handler hears of a failure (the worker ends on its own).
  void AttendreEchec(size_t ANombre) {
    for (int i = 0; i < 1000 && FGestionnaire->Echecs.size() < ANombre; ++i) {
      EXPECT_TRUE(FSurveillant->Executer());
      if (FGestionnaire->Echecs.size() < ANombre) usleep(10000);
    }
    ASSERT_EQ(FGestionnaire->Echecs.size(), ANombre);
  }

  fs::path FDossier;
  fs::path FFichier;
  TPossede<TReveilCompteur> FReveil;
  IPtr<TGestionnaireEssai> FGestionnaire{CreerReference<TGestionnaireEssai>()};
  IPtr<TSurveillantModificationFichier> FSurveillant;
  static inline int FNumero = 0;
};

TEST_F(SurveillantModificationFichier, OneNoticePerPassAndNoneForAnotherFileAfterTheFirst) {
  Surveiller(FFichier);
  const String nom = DepuisUtf8(FFichier.string());
  ASSERT_EQ(EcrireJusquAuReveil(FDossier / "autre.txt", 1), 1);
  EXPECT_TRUE(FSurveillant->Executer());
  EXPECT_EQ(FGestionnaire->Modifications, std::vector<String>{nom})
      << "the first notification of a worker always counts";

  // The worker takes the folder's events in order: a wake-up for the other file (or for the
  // rewrite's file written aside) would come before the rewrite's, having seen the file missing.
  Ecrire(FDossier / "autre.txt", "b");
  Ecrire(FDossier / "autre.txt", "c");
  Remplacer("un");
  EXPECT_EQ(FReveil->VusJusquA(1, "un"), std::vector<std::string>{"un"})
      << "the other file woke nobody";
  EXPECT_TRUE(FSurveillant->Executer());
  EXPECT_TRUE(FSurveillant->Executer());
  EXPECT_EQ(FGestionnaire->Modifications, (std::vector<String>{nom, nom}));

  // Each rewrite waits for its wake-up, so that each wake-up sees its own rewrite.
  Remplacer("deux");
  EXPECT_EQ(FReveil->VusJusquA(2, "deux"), std::vector<std::string>{"deux"});
  Remplacer("trois");
  EXPECT_EQ(FReveil->VusJusquA(3, "trois"), std::vector<std::string>{"trois"});
  EXPECT_TRUE(FSurveillant->Executer());
  EXPECT_TRUE(FSurveillant->Executer());
  EXPECT_EQ(FGestionnaire->Modifications, (std::vector<String>{nom, nom, nom}))
      << "two rewrites before a pass give one notice";

  FSurveillant->OublierGestionnaire();
  Remplacer("quatre");
  EXPECT_EQ(FReveil->VusJusquA(4, "quatre"), std::vector<std::string>{"quatre"})
      << "the worker still runs";
  EXPECT_TRUE(FSurveillant->Executer());
  EXPECT_EQ(FGestionnaire->Modifications.size(), 3u);
  EXPECT_TRUE(FGestionnaire->Echecs.empty());
}

TEST_F(SurveillantModificationFichier, AFailedWorkerIsToldThenRestartedAMinuteAfterTheNextPass) {
  const fs::path dossier = FDossier / "absent";
  const fs::path fichier = dossier / "config.xcfg";
  Surveiller(fichier);
  AttendreEchec(1);
  EXPECT_EQ(FGestionnaire->Echecs[0],
            DepuisUtf8(fichier.string()) +
                u" | Erreur interne (inotify_add_watch, 0x00000002) : No such file or directory");
  EXPECT_EQ(FReveil->Attendre(1), 1) << "the failed worker's end woke the main thread";

  FHorloge.Avancer(5000);
  EXPECT_TRUE(FSurveillant->Executer()) << "the minute starts at this pass";
  fs::create_directories(dossier);
  FHorloge.Avancer(59999);
  EXPECT_TRUE(FSurveillant->Executer());
  Ecrire(dossier / "autre.txt", "a");
  EXPECT_EQ(FReveil->Attendre(2, std::chrono::milliseconds(100)), 1) << "no worker yet";
  FHorloge.Avancer(1);
  EXPECT_TRUE(FSurveillant->Executer());
  ASSERT_EQ(EcrireJusquAuReveil(dossier / "autre.txt", 2), 2) << "the new worker watches";
  EXPECT_TRUE(FSurveillant->Executer());
  EXPECT_EQ(FGestionnaire->Modifications, std::vector<String>{DepuisUtf8(fichier.string())})
      << "a restarted worker's first notification counts";

  fs::remove_all(dossier);
  AttendreEchec(2);
  EXPECT_EQ(FGestionnaire->Echecs[1],
            DepuisUtf8(fichier.string()) +
                u" | Erreur interne (read, 0x00000002) : No such file or directory")
      << "the folder's removal ends the worker";
}

TEST_F(SurveillantModificationFichier, DestructionStopsAWaitingWorker) {
  const auto threads = [] {
    return std::distance(fs::directory_iterator("/proc/self/task"), fs::directory_iterator());
  };
  const auto avant = threads();
  Surveiller(FFichier);
  // One write may wake it more than once.
  ASSERT_GE(EcrireJusquAuReveil(FFichier, 1), 1) << "the worker is in its wait";
  EXPECT_EQ(threads(), avant + 1);
  // The watcher belongs to this thread, so it is freed here; a watchdog ends the run if that hangs.
  std::promise<void> detruit;
  std::future<void> chien = std::async(std::launch::async, [fin = detruit.get_future()] {
    if (fin.wait_for(std::chrono::seconds(10)) == std::future_status::ready) return;
    std::fputs("the worker asleep in its wait was not woken\n", stderr);
    std::abort();
  });
  FSurveillant.Vider();
  detruit.set_value();
  chien.get();
  // The helper thread of the destruction leaves the task list on its own time.
  for (int i = 0; i < 1000 && threads() > avant; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(threads(), avant) << "the worker was joined";
}

}  // namespace
