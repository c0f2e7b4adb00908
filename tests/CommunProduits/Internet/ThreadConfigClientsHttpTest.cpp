/*
 * Exercises the thread that owns the HTTP client configuration, keeps it in a settings file and
 * watches that file and the system's proxy. Tests hold their own copies of the configuration: a
 * call on the thread takes a copy, changes the shared state if the copy is current, and refreshes
 * the copy. Changes reach the disk at the latest when the thread stops, so many tests destroy the
 * thread before they look at the file. Other tests hand it treatments, which it runs in its
 * passes, and wait for their end through a condition tied to both thread and treatment.
 */
#include "CommunProduits/Internet/ThreadConfigClientsHttp.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>

#include "CommunProduits/Execution/AttenteBloquante.h"
#include "CommunProduits/Http/ExceptionWinhttp.h"
#include "CommunProduits/Internet/AttenteThreadSecondaire.h"
#include "CommunProduits/Internet/ThreadTraitementConfigClientsHttp.h"
#include "CommunProduits/Plateforme/EmpreinteFichier.h"
#include "tests/Support/HorlogeAttentesInstantanees.h"
#include "tests/Support/RacineTests.h"

namespace {

using Tab = std::vector<String>;

// The default proxy as the test sets it, refusing writes on demand.
class TSourceProxyRefusable final : public TImplemente<TObjetInterfacable, ISourceProxyParDefaut> {
 public:
  KZ_CLASSE(TSourceProxyRefusable, TObjetInterfacable)
  TSourceProxyRefusable() : TImplemente(true) {}

  TypeInfoProxyHttp Lire() override { return Info; }
  void Ecrire(const TypeInfoProxyHttp& AInfo) override {
    // Throws before Info is touched, so a refused write leaves the proxy as it was.
    if (Refuser) throw EExceptionWinhttp(5, u"WinHttpSetDefaultProxyConfiguration");
    Info = AInfo;
  }

  TypeInfoProxyHttp Info{GenresConfigProxyHttp::Aucun, {}, {}};
  bool Refuser = false;
};

// A treatment the test ends, or that fails the watcher at its first pass.
class TTraitementEssai final : public TTraitementConfigClientsHttp {
 public:
  TTraitementEssai(IPtr<IReveilThread> AReveil, bool APanne)
      : TTraitementConfigClientsHttp(std::move(AReveil)), FPanne(APanne) {}

  // Called by the watcher at its passes. Without a failure asked for, the treatment stays pending
  // until a pass finds the flag set; only then does Achever end it.
  void Traiter(TypeConfigClientsHttp&) override {
    if (FPanne) throw Exception(u"Panne du traitement");
    if (FTerminer.load()) Achever();
  }
  // Sets the flag and wakes nobody: the caller has to signal the watcher afterwards, or the
  // treatment waits for the next pass.
  void Terminer() { FTerminer.store(true); }

 private:
  const bool FPanne;
  // Atomic because the test's thread sets it while the watcher's thread reads it.
  std::atomic<bool> FTerminer{false};
};

// Ties a wait to one treatment and to the thread that runs it, so the wait can end with the
// treatment or with the thread's death.
IPtr<IConditionFinDAttente> Condition(TThreadConfigClientsHttp& AThread,
                                      IPtr<ITraitementConfigClientsHttp> ATraitement) {
  return CreerReference<IConditionFinDAttente, TConditionFinDAttenteTraitementConfigClientsHttp>(
      AThread, std::move(ATraitement));
}

// Stops, joins, then destroys, in that order, so the object outlives its running thread. As the
// stop writes pending changes, a reset or the end of a scope also flushes the file. Some tests
// have already stopped and joined the thread by then, so DemanderArret and AttendreFin must accept
// being called again.
struct TDetruireThread {
  void operator()(TThreadConfigClientsHttp* AThread) const {
    AThread->DemanderArret();
    AThread->AttendreFin();
    Detruire(AThread);
  }
};
using TThreadPtr = std::unique_ptr<TThreadConfigClientsHttp, TDetruireThread>;

class ThreadConfigClientsHttp : public ::testing::Test {
 protected:
  void SetUp() override {
    // Static because the fixture is built anew for each test: the count goes on, giving commun-1,
    // commun-2 and so on, and no two tests of a run share a settings file.
    static int numero = 0;
    FDossier = RacineTests() / ("commun-" + std::to_string(++numero));
    std::filesystem::create_directories(FDossier);
    FSource = CreerReference<TSourceProxyRefusable>();
  }

  // Starts a watcher on the test's folder. Called again after the first has stopped, it shows what
  // a restart reads back; called while the first still runs, it plays a second program sharing the
  // same file. It returns once the initialisation is over, so the configuration can be queried at
  // once.
  TThreadPtr Demarrer() {
    const Tab urls{u"https://public.test/"};
    TThreadPtr thread(
        new TThreadConfigClientsHttp(DepuisUtf8(FDossier.string() + "/"), u"UA/1", urls, FSource));
    thread->Demarrer();
    thread->AttendreFinInitialisation();
    return thread;
  }

  std::filesystem::path Fichier() const { return FDossier / "ConfigClientsHttp.xcfg"; }
  // Returns the raw bytes, or an empty string when the file cannot be opened.
  std::string LireFichier() const {
    std::ifstream flux(Fichier(), std::ios::binary);
    std::stringstream texte;
    texte << flux.rdbuf();
    return texte.str();
  }

  std::filesystem::path FDossier;
  IPtr<TSourceProxyRefusable> FSource;
};

TEST_F(ThreadConfigClientsHttp, ChangementsGardesParRevision) {
  TThreadPtr thread = Demarrer();
  TypeConfigClientsHttp a, b;
  // The return value tells whether the copy was replaced. A fresh copy is out of date and gets
  // filled; the same question again finds nothing new.
  EXPECT_TRUE(thread->VerifierChangementConfig(a, false));
  EXPECT_EQ(a.UserAgent(), u"UA/1");
  EXPECT_TRUE(a.UrlTestPresente(u"https://public.test/"));
  EXPECT_FALSE(thread->VerifierChangementConfig(a, false));
  // Brings b to the same revision as a. The next change goes through a alone, which leaves b one
  // change behind.
  thread->VerifierChangementConfig(b, false);

  EXPECT_TRUE(thread->SetProxyHttpVesk(u"p:1", a));
  EXPECT_EQ(a.ProxyHttpVesk(), u"p:1");
  // A stale copy: the change is not applied, the copy gets the newer configuration.
  EXPECT_TRUE(thread->SetProxyHttpsVesk(u"s:2", b));
  EXPECT_EQ(b.ProxyHttpVesk(), u"p:1");
  EXPECT_EQ(b.ProxyHttpsVesk(), u"");
  EXPECT_FALSE(thread->VerifierChangementConfig(a, false));
  // A change that changes nothing keeps the copy.
  EXPECT_FALSE(thread->SetProxyHttpVesk(u"p:1", a));

  // Kept to show that the two rejected names below move neither the shared configuration nor the
  // copy.
  const int32_t revision = a.Revision();
  try {
    thread->AjouterProxyConnu(u"a/b", a);
    ADD_FAILURE();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), u"Un nom de serveur ne doit pas contenir le caractère \"/\"");
  }
  EXPECT_THROW(thread->RenommerExceptionProxiesConnue(u"x", u"y/z", a), Exception);
  EXPECT_FALSE(thread->VerifierChangementConfig(a, false));
  EXPECT_EQ(a.Revision(), revision);
  // The ban on "/" covers server names, not the addresses of proxy configurations.
  EXPECT_TRUE(thread->AjouterUrlConfigProxiesConnue(u"/", a));
  EXPECT_TRUE(a.TabUrlConfigProxiesConnues().Contient(u"/"));
}

TEST_F(ThreadConfigClientsHttp, ProxyParDefautDuSysteme) {
  // Set before the start, so the watcher's first read already finds it.
  FSource->Info = {GenresConfigProxyHttp::Nomme, u"sys:8080", u""};
  TThreadPtr thread = Demarrer();
  TypeConfigClientsHttp copie;
  thread->VerifierChangementConfig(copie, false);
  EXPECT_EQ(copie.ProxyHttpSysteme(), u"sys:8080");

  FSource->Info = {GenresConfigProxyHttp::Nomme, u"autre:3128", u""};
  // With false, the watcher answers from what it last read, still sys:8080. With true, it asks the
  // system again and finds autre:3128.
  EXPECT_FALSE(thread->VerifierChangementConfig(copie, false));
  EXPECT_TRUE(thread->VerifierChangementConfig(copie, true));
  EXPECT_EQ(copie.ProxyHttpSysteme(), u"autre:3128");

  // The system's own proxy cannot be removed: renaming it only adds the new name.
  EXPECT_TRUE(thread->RenommerProxyConnu(u"autre:3128", u"neuf:1", copie));
  EXPECT_TRUE(copie.TabProxiesConnus().Contient(u"autre:3128"));
  EXPECT_TRUE(copie.TabProxiesConnus().Contient(u"neuf:1"));

  thread->SetProxyHttpVesk(u"moi:1", copie);
  // The copy to the system takes the values set here. Its success also switches the configuration
  // to the system's settings, which the refusal below must not do.
  thread->SetGenreConfigProxy(gcpConfigVesk, copie);
  FSource->Refuser = true;
  EXPECT_THROW(thread->CopierConfigVeskVersConfigSysteme(copie), EExceptionWinhttp);
  // Refreshes the copy after the exception, so the next check sees the watcher's own state and not
  // just an untouched copy.
  thread->VerifierChangementConfig(copie, false);
  EXPECT_EQ(copie.GenreConfigProxy(), gcpConfigVesk);
  FSource->Refuser = false;
  EXPECT_TRUE(thread->CopierConfigVeskVersConfigSysteme(copie));
  EXPECT_EQ(copie.GenreConfigProxy(), gcpConfigSysteme);
  EXPECT_EQ(copie.ProxyHttpSysteme(), u"moi:1");
}

TEST_F(ThreadConfigClientsHttp, FichierEcritSansNomsAvecBarreNiSecretsEnClair) {
  {
    TThreadPtr thread = Demarrer();
    TypeConfigClientsHttp copie;
    thread->VerifierChangementConfig(copie, false);
    thread->SetProxyHttpVesk(u"ok:1", copie);
    // Filed under the same proxy name as above; the restart below must find it again for ok:1.
    thread->SetInfoAuthProxy(u"ok:1", {SchemasAuthHttp::Basic, TypeLoginOffusque::Create(u"jean"),
                                       TypeMotDePasseOffusque::Create(u"MotSecret")});
  }  // the stop writes what is pending
  std::string texte = LireFichier();
  EXPECT_EQ(texte.find("MotSecret"), std::string::npos);
  const std::string proxy = "<Proxy>ok:1</Proxy>";
  const size_t position = texte.find(proxy);
  ASSERT_NE(position, std::string::npos);
  // Puts the bad name just before the good one, giving <Proxy>a/b</Proxy><Proxy>ok:1</Proxy>, so
  // the reader has to skip an entry and still take the following one.
  texte.insert(position, "<Proxy>a/b</Proxy>");
  std::ofstream(Fichier(), std::ios::binary | std::ios::trunc) << texte;

  {
    TThreadPtr thread = Demarrer();
    TypeConfigClientsHttp copie;
    thread->VerifierChangementConfig(copie, false);
    // The name with a slash is dropped on reading, while ok:1 keeps its place and its
    // authentication.
    EXPECT_EQ(copie.TabProxiesConnus().Elements(), Tab{u"ok:1"});
    EXPECT_EQ(thread->GetTabProxiesAvecInfoAuth(), Tab{u"ok:1"});
  }
  // Dropping the name counts as a change to save: the stop at the end of the scope has rewritten
  // the file without it.
  EXPECT_EQ(LireFichier().find("a/b"), std::string::npos);
}

TEST_F(ThreadConfigClientsHttp, ModificationParUnAutreProgrammeRelueSansReecriture) {
  TThreadPtr lecteur = Demarrer();
  TThreadPtr auteur = Demarrer();
  TypeConfigClientsHttp copieAuteur, copieLecteur;
  auteur->VerifierChangementConfig(copieAuteur, false);
  // Brings the reader's copy up to date before the change, so the new proxy can only come from the
  // file written by the other watcher.
  lecteur->VerifierChangementConfig(copieLecteur, false);
  auteur->SetProxyHttpVesk(u"partage:1", copieAuteur);
  auteur.reset();  // written by the stop
  TEmpreinteFichier ecrite;
  // Stamp of the file as the author left it, taken while the reader still runs.
  ASSERT_EQ(LireEmpreinteFichier(DepuisUtf8(Fichier().string()), ecrite), 0u);

  while (copieLecteur.ProxyHttpVesk() != u"partage:1") {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    lecteur->VerifierChangementConfig(copieLecteur, false);
  }
  // The stop would write anything pending. An unchanged stamp afterwards shows that settings taken
  // from the file are not treated as changes to save.
  lecteur.reset();
  TEmpreinteFichier finale;
  ASSERT_EQ(LireEmpreinteFichier(DepuisUtf8(Fichier().string()), finale), 0u);
  EXPECT_EQ(finale, ecrite);
}

// Tells when a reader has opened and closed the file that the path names now: the watcher looked
// at it.
class TLecturesFichier {
 public:
  // The watch is tied to the file itself, not to its path: it follows a rename and does not see a
  // file put in its place later. IN_CLOSE_NOWRITE reports the close of a read-only opening, so
  // closing a descriptor opened for writing does not count as a look by the watcher.
  explicit TLecturesFichier(const std::filesystem::path& AFichier)
      : FFd(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
    EXPECT_GE(inotify_add_watch(FFd, AFichier.c_str(), IN_CLOSE_NOWRITE), 0);
  }
  ~TLecturesFichier() { close(FFd); }
  TLecturesFichier(const TLecturesFichier&) = delete;
  TLecturesFichier& operator=(const TLecturesFichier&) = delete;

  // False when nobody read it within 10 s.
  bool Attendre() const {
    pollfd attente{FFd, POLLIN, 0};
    if (poll(&attente, 1, 10000) != 1) return false;
    char evenements[4096];
    // Empties the queue of events, so a later call waits for a new read. The descriptor does not
    // block, and read returns -1 once nothing is left, which ends the loop.
    while (read(FFd, evenements, sizeof evenements) > 0) {
    }
    return true;
  }

 private:
  const int FFd;
};

// Follows the watcher's configuration until its HTTP proxy is AProxy, for at most 10 s.
bool AttendreProxy(TThreadConfigClientsHttp& AThread, TypeConfigClientsHttp& ACopie,
                   StringView AProxy) {
  // 2000 rounds with a 5 ms pause make the 10 s; the calls themselves come on top.
  for (int i = 0; i < 2000; ++i) {
    AThread.VerifierChangementConfig(ACopie, false);
    if (ACopie.ProxyHttpVesk() == AProxy) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return false;
}

// A program writing the file in place empties it first: the watcher that looks at it in between
// leaves it alone, then takes the settings that the write brings.
TEST_F(ThreadConfigClientsHttp, FichierEcritSurPlaceReluAvecSonContenu) {
  {
    TThreadPtr thread = Demarrer();
    TypeConfigClientsHttp copie;
    thread->VerifierChangementConfig(copie, false);
    thread->SetProxyHttpVesk(u"avant:1", copie);
  }
  std::string texte = LireFichier();
  const size_t position = texte.find("avant:1");
  ASSERT_NE(position, std::string::npos);
  // Both values are 7 characters long, so the text keeps its length and the rest of the file stays
  // as it was.
  texte.replace(position, 7, "apres:2");

  TThreadPtr thread = Demarrer();
  TypeConfigClientsHttp copie;
  // The old settings must be in memory first; otherwise the emptied file could be met by a watcher
  // that has nothing to keep.
  ASSERT_TRUE(AttendreProxy(*thread, copie, u"avant:1"));
  // Watches before the file is emptied, so the watcher's look cannot slip by between the two
  // steps.
  const TLecturesFichier lectures(Fichier());
  // O_TRUNC empties the file at the opening, without replacing it, so the watch above stays on the
  // right file. The descriptor is kept open and the text held back until the watcher has read the
  // empty state.
  const int fd = open(Fichier().c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  ASSERT_TRUE(lectures.Attendre()) << "the watcher looked at the emptied file";
  ASSERT_EQ(write(fd, texte.data(), texte.size()), static_cast<ssize_t>(texte.size()));
  close(fd);

  EXPECT_TRUE(AttendreProxy(*thread, copie, u"apres:2"));
  // The stop must find nothing to write: the settings came from the file, so its bytes stay equal
  // to texte.
  thread.reset();
  EXPECT_EQ(LireFichier(), texte) << "the file stays as it was written";
  EXPECT_FALSE(std::filesystem::exists(FDossier / "ConfigClientsHttp.corrompu.xcfg"));
}

// A file that stays unreadable keeps the settings in memory, and is set aside as damaged when
// the watcher writes them again.
TEST_F(ThreadConfigClientsHttp, FichierRestantIllisibleMisDeCoteALEcritureSuivante) {
  {
    TThreadPtr thread = Demarrer();
    TypeConfigClientsHttp copie;
    thread->VerifierChangementConfig(copie, false);
    thread->SetProxyHttpVesk(u"avant:1", copie);
  }
  TThreadPtr thread = Demarrer();
  TypeConfigClientsHttp copie;
  ASSERT_TRUE(AttendreProxy(*thread, copie, u"avant:1"));
  // The broken text is written under another name and then renamed over the settings file, so the
  // watcher meets it whole and not half written.
  const std::filesystem::path temporaire = FDossier / "illisible";
  const std::string illisible = "<ROOT><ConfigClientsHttp>";
  std::ofstream(temporaire, std::ios::binary) << illisible;
  {
    // Placed on the temporary file before the rename. The watch follows the file to its new name,
    // so it reports a read made right after the rename.
    const TLecturesFichier lectures(temporaire);
    std::filesystem::rename(temporaire, Fichier());
    ASSERT_TRUE(lectures.Attendre()) << "the watcher looked at the unreadable file";
  }
  // False means that the copy is still current: the failed read changed no setting. The file is
  // not touched yet either.
  EXPECT_FALSE(thread->VerifierChangementConfig(copie, false)) << "the settings stay";
  EXPECT_EQ(LireFichier(), illisible);

  // Gives the watcher something to save, and it is this write that moves the damaged file aside.
  thread->SetProxyHttpVesk(u"mien:3", copie);
  thread.reset();  // written by the stop
  const std::filesystem::path corrompu = FDossier / "ConfigClientsHttp.corrompu.xcfg";
  std::ifstream flux(corrompu, std::ios::binary);
  // The damaged bytes are kept exactly, with a text file beside them, while the settings file is
  // written anew from memory.
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(flux), {}), illisible);
  EXPECT_TRUE(std::filesystem::exists(corrompu.string() + ".txt"));
  EXPECT_NE(LireFichier().find("mien:3"), std::string::npos);
}

TEST_F(ThreadConfigClientsHttp, ArretApresLesTraitementsEnCours) {
  TThreadPtr thread = Demarrer();
  // The treatment is given this wait as its waker, and the test sleeps on the same object below.
  const auto attente = CreerReference<IAttente, TAttenteBloquante>();
  const auto traitement = CreerReference<TTraitementEssai>(attente, false);
  thread->AjouterTraitement(traitement);
  // Asks for the stop while the treatment is still pending; the signal gives the watcher a pass in
  // which it could end too early.
  thread->DemanderArret();
  thread->SignalerEvenement();
  EXPECT_FALSE(thread->GetFini());
  traitement->Terminer();
  // Needed after Terminer, which only sets a flag: this signal brings the pass that sees it and
  // ends the treatment, and with it the wait below.
  thread->SignalerEvenement();
  attente->Attendre(Condition(*thread, traitement), 0);
  thread->AttendreFin();
  EXPECT_TRUE(thread->GetFini());
  // A null pointer means that the thread ended by the requested stop and not by an exception.
  EXPECT_EQ(thread->PrendreExceptionFin(), nullptr);
}

class TOuvrierEssai final : public TThreadTraitementConfigClientsHttp {
 public:
  using TThreadTraitementConfigClientsHttp::TThreadTraitementConfigClientsHttp;
  // Written by the worker's thread and read by the watcher's pass only once GetTermine is true, so
  // the two do not touch it at the same time.
  String Resultat;

 protected:
  void Travailler() override { Resultat = u"trouvé"; }
};

// Collected by the watcher's pass that the end of its worker starts.
class TTraitementAvecOuvrier final : public TTraitementConfigClientsHttp {
 public:
  TTraitementAvecOuvrier(IPtr<IReveilThread> AReveil, TThreadConfigClientsHttp& AThreadConfig)
      : TTraitementConfigClientsHttp(std::move(AReveil)),
        FOuvrier(new TOuvrierEssai(AThreadConfig)) {}
  ~TTraitementAvecOuvrier() override {
    // The treatment owns its worker through a plain pointer and has to join it before destroying
    // it.
    FOuvrier->AttendreFin();
    Detruire(FOuvrier);
  }
  void Demarrer() { FOuvrier->Demarrer(); }

  void Traiter(TypeConfigClientsHttp& AConfig) override {
    // A pass may come for another reason while the worker is still busy; the treatment then stays
    // pending until a later pass.
    if (!FOuvrier->GetTermine()) return;
    // Changes the watcher's configuration in place. The test's copy gets the new address through
    // VerifierChangementConfig.
    AConfig.AjouterUrlTest(u"https://" + FOuvrier->Resultat + u"/");
    Achever();
  }

 private:
  TOuvrierEssai* const FOuvrier;
};

TEST_F(ThreadConfigClientsHttp, TraitementAvecOuvrier) {
  TThreadPtr thread = Demarrer();
  const auto attente = CreerReference<IAttente, TAttenteBloquante>();
  const auto traitement = CreerReference<TTraitementAvecOuvrier>(attente, *thread);
  // Added before the worker starts, so the pass brought on by the worker's end finds the treatment
  // in place.
  thread->AjouterTraitement(traitement);
  traitement->Demarrer();
  attente->Attendre(Condition(*thread, traitement), 0);
  TypeConfigClientsHttp copie;
  thread->VerifierChangementConfig(copie, false);
  EXPECT_TRUE(copie.UrlTestPresente(u"https://trouvé/"));
}

// The watcher's death wakes every waiter, on any thread, with one and the same error.
TEST_F(ThreadConfigClientsHttp, MortDuThreadReveilleChaqueAttente) {
  TThreadPtr thread = Demarrer();
  const auto attenteOuvrier = CreerReference<IAttente, TAttenteThreadSecondaire>();
  // Nothing ends this treatment, so only the watcher's death can release the worker that waits on
  // it.
  const auto enAttente = CreerReference<TTraitementEssai>(attenteOuvrier, false);
  thread->AjouterTraitement(enAttente);
  String messageOuvrier;
  // Waits on a second thread, so two waits on two different treatments are there for the same
  // death. The exception is caught inside, because one that left the thread's function would end
  // the process.
  std::thread ouvrier([&] {
    try {
      attenteOuvrier->Attendre(Condition(*thread, enAttente), 0);
    } catch (const Exception& e) {
      messageOuvrier = e.Message();
    }
  });

  const auto attente = CreerReference<IAttente, TAttenteBloquante>();
  const auto enPanne = CreerReference<TTraitementEssai>(attente, true);
  thread->AjouterTraitement(enPanne);
  String message;
  try {
    attente->Attendre(Condition(*thread, enPanne), 0);
  } catch (const Exception& e) {
    message = e.Message();
  }
  // messageOuvrier may be read only after the join, which also shows that the second waiter was
  // released.
  ouvrier.join();
  EXPECT_EQ(message, u"Panne du traitement");
  EXPECT_EQ(messageOuvrier, message);
}

// The system's proxy as the watcher reads it: "sys:1", then "sys:2" from the
// second read on. Each read notes the tick and the settings file's stamp; the third asks the
// watcher to stop.
class TSourceProxyChronometree final
    : public TImplemente<TObjetInterfacable, ISourceProxyParDefaut> {
 public:
  KZ_CLASSE(TSourceProxyChronometree, TObjetInterfacable)
  explicit TSourceProxyChronometree(std::filesystem::path AFichier)
      : TImplemente(true), FFichier(std::move(AFichier)) {}

  TypeInfoProxyHttp Lire() override {
    TEmpreinteFichier empreinte;
    // The stamp is taken before the answer is returned, so a write caused by one read shows up in
    // the stamp of the next.
    LireEmpreinteFichier(DepuisUtf8(FFichier.string()), empreinte);
    std::lock_guard verrou(Verrou);
    Ticks.push_back(Horloge().Tick());
    Empreintes.push_back(empreinte);
    // The call comes from the watcher's own thread, so it asks for the stop and does not wait for
    // it, as a thread cannot join itself.
    if (Ticks.size() >= 3)
      if (TThreadConfigClientsHttp* thread = Thread.load()) thread->DemanderArret();
    return {GenresConfigProxyHttp::Nomme, Ticks.size() == 1 ? u"sys:1" : u"sys:2", u""};
  }
  void Ecrire(const TypeInfoProxyHttp&) override {}

  std::atomic<TThreadConfigClientsHttp*> Thread{nullptr};
  // Public so that the test can copy the two lists under the same lock as Lire.
  std::mutex Verrou;
  std::vector<int64_t> Ticks;
  std::vector<TEmpreinteFichier> Empreintes;

 private:
  const std::filesystem::path FFichier;
};

// On a clock that lets the folder wait's time pass at once: the watcher wakes every 10 s,
// reads the system's proxy at the first wake-up 50 s after the last read, and writes the file
// only after a read that changed the configuration.
TEST_F(ThreadConfigClientsHttp, ReveilToutesLes10SEtProxySystemeToutesLes50S) {
  THorlogeManuelle manuelle(1000000, 0);
  THorlogeAttentesInstantanees horloge(manuelle);
  // In place before the watcher is built. As locals go in reverse order, the watcher is destroyed
  // before the substitution and the clocks it uses.
  TSubstitutionHorloge substitution(horloge);
  const auto source = CreerReference<TSourceProxyChronometree>(Fichier());
  const Tab urls;
  TThreadPtr thread(
      new TThreadConfigClientsHttp(DepuisUtf8(FDossier.string() + "/"), u"UA/1", urls, source));
  // Set before the start, so the third read cannot find a null pointer and miss the stop.
  source->Thread = thread.get();
  thread->Demarrer();
  thread->AttendreFinInitialisation();
  // No stop is asked for here: the thread ends by itself after the third read of the proxy.
  thread->AttendreFin();
  ASSERT_EQ(thread->PrendreExceptionFin(), nullptr);

  // Three reads leave two gaps of at least 50 s, that is 100 s passed in sleeps of 10 s, hence at
  // least ten.
  EXPECT_GE(horloge.Attentes().size(), 10u);
  for (int64_t sommeil : horloge.Attentes())
    EXPECT_EQ(sommeil, TThreadConfigClientsHttp::kDelaiAttenteMs);
  std::vector<int64_t> ticks;
  std::vector<TEmpreinteFichier> empreintes;
  {
    std::lock_guard verrou(source->Verrou);
    ticks = source->Ticks;
    empreintes = source->Empreintes;
  }
  ASSERT_EQ(ticks.size(), 3u);
  EXPECT_EQ(ticks[0], 1000000);
  for (size_t i = 1; i < 3; ++i) {
    // The read falls on the first wake-up at or after 50 s, so it can be late by one sleep, with 1
    // ms of margin: a gap lies between 50000 and 60001 ms.
    const int64_t ecart = ticks[i] - ticks[i - 1];
    EXPECT_GE(ecart, TThreadConfigClientsHttp::kPeriodeConfigSystemeMs);
    EXPECT_LE(ecart, TThreadConfigClientsHttp::kPeriodeConfigSystemeMs +
                         TThreadConfigClientsHttp::kDelaiAttenteMs + 1);
  }
  // Nothing moved during the first 50 s; "sys:2" was written; the same answer again wrote
  // nothing, up to the stop.
  EXPECT_EQ(empreintes[1], empreintes[0]);
  // The second read returned sys:2 and the write came after it, so the third stamp is the first to
  // differ.
  EXPECT_NE(empreintes[2], empreintes[1]);
  TEmpreinteFichier finale;
  ASSERT_EQ(LireEmpreinteFichier(DepuisUtf8(Fichier().string()), finale), 0u);
  EXPECT_EQ(finale, empreintes[2]);
  EXPECT_NE(LireFichier().find("sys:2"), std::string::npos);
  TypeConfigClientsHttp copie;
  // The thread has ended, but its object still holds the last configuration and can fill a fresh
  // copy.
  EXPECT_TRUE(thread->VerifierChangementConfig(copie, false));
  EXPECT_EQ(copie.ProxyHttpSysteme(), u"sys:2");
}

}  // namespace
