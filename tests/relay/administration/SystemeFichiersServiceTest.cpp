/*
 * Calls the service object directly in the process and checks what reaches the callbacks and the
 * disk. The fixture builds the service on a parameters file and a small tree, and opens a session
 * whose rights one test then lowers. Appeler makes a call, runs idle passes until the callbacks
 * have finished and returns their journal. The tests go from the rights check and the choice of a
 * target's worker to the stored shares, the server infos, and the long requests with their limit
 * on threads.
 */
#include "relay/administration/SystemeFichiersService.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "CommunProduits/Plateforme/ErreursSysteme.h"
#include "CommunProduits/Securite/Systeme/Utilisateur.h"
#include "CommunProduits/Serialisation/Xml/XMLUtils.h"
#include "relay/administration/SystemeFichiersRequetes.h"
#include "relay/administration/SystemeFichiersTravailleur.h"
#include "tests/Support/RacineTests.h"
#include "tests/relay/administration/SessionAdministrationEssai.h"
#include "tests/relay/administration/SystemeFichiersEssai.h"

namespace {

namespace fs = std::filesystem;

using Journal = std::vector<std::string>;

// A peer's worker: it only says it was asked.
class TWorkerEssai
    : public TImplemente<TObjetInterfacable, ICallbackWorkerServiceSystemeFichiersADistance> {
 public:
  KZ_CLASSE(TWorkerEssai, TObjetInterfacable)
  explicit TWorkerEssai(Journal& AJournal, std::string ANom)
      : TImplemente(true), FJournal(AJournal), FNom(std::move(ANom)) {}

  void GetInfosServeur(const IPtr<ICallbackInfoServeur>&,
                       const IPtr<ICallbackStatutOperation>&) override {
    // Records the call and leaves the callbacks alone, so a test can pass null ones and no result
    // or status ever comes from this worker.
    FJournal.push_back(FNom + " GetInfosServeur");
  }
  void GetPartageMemorises(const IPtr<ICallbackPartageMemorises>&,
                           const IPtr<ICallbackStatutOperation>&) override {}
  void TestAccesChemin(const String&, bool, bool, const IPtr<ICallbackAccesChemin>&,
                       const IPtr<ICallbackStatutOperation>&) override {}
  void GetRepertoiresFils(const String&, bool, const IPtr<ICallbackListeRepertoire>&,
                          const IPtr<ICallbackStatutOperation>&) override {}
  void GetRepertoiresEtFichiers(const String&, const std::vector<String>&, bool,
                                const IPtr<ICallbackListeRepertoiresEtFichiers>&,
                                const IPtr<ICallbackStatutOperation>&) override {}
  void CreerDossier(const String&, const String&, const IPtr<ICallbackStatutOperation>&) override {}
  void RenommerDossier(const String&, const String&, const String&,
                       const IPtr<ICallbackStatutOperation>&) override {}
  void EditerPartage(const String& ANomPartage, bool,
                     const IPtr<ICallbackStatutOperation>&) override {
    FJournal.push_back(FNom + " EditerPartage " + EnUtf8(ANomPartage));
  }
  void RecupererContenuFichier(const String&, const IPtr<ICallbackContenuFichier>&,
                               const IPtr<ICallbackStatutOperation>&) override {}
  void EnregistrerContenuFichier(const String&, const TBytes&,
                                 const IPtr<ICallbackStatutOperation>&) override {}

 private:
  // Borrowed from the test: the journal must still exist whenever the service calls this worker.
  Journal& FJournal;
  std::string FNom;
};

class ServiceSystemeFichiers : public TSessionAdministrationEssai {
 protected:
  // The members declared below are initialised before this body runs, so the service and its
  // persistence object already exist when the tree and the parameters file are written. No request
  // is made before the file is in place.
  ServiceSystemeFichiers() {
    fs::remove_all(FDossier);
    fs::create_directories(FDossier / "arbre" / "sous");
    std::ofstream(FDossier / "arbre" / "a.xml") << "<a/>";
    std::ofstream(FFichierParametres) << "<?xml version=\"1.0\"?><ROOT VERSION=\"1\"></ROOT>";
    OuvrirSession(15);
  }
  ~ServiceSystemeFichiers() override { fs::remove_all(FDossier); }

  IPtr<TRappelsFichiersEssai> Rappels() { return CreerReference<TRappelsFichiersEssai>(); }
  // The rights check's refusal, else the callbacks' journal once the request completed.
  template <class F>
  Journal Appeler(F AAppel) {
    // The same object receives the result and the status, so the journal shows their order. A call
    // that answers at once satisfies the wait without any idle pass.
    const auto rappels = Rappels();
    AAppel(*FService, rappels);
    PasserInactiviteJusqua([&] { return rappels->Fini(); });
    return rappels->Journal;
  }
  String Chemin(const fs::path& ARelatif) { return DepuisUtf8((FDossier / ARelatif).string()); }

  // The declaration order of these members matters: the file path uses the folder, the persistence
  // object uses the file path, and the service uses the persistence object. Moving one up would
  // make its initialiser read a member not yet built.
  const fs::path FDossier = RacineTests() / "systeme-fichiers";
  const fs::path FFichierParametres = FDossier / "VevezoQov.xcfg";
  const IPtr<IPersistanceParametresApplicatif> FParametres =
      CreerReference<IPersistanceParametresApplicatif, TPersistanceParametresApplicatif>(
          TypeNiveauDossierSpecial::NDS_Application, DepuisUtf8(FFichierParametres.string()),
          nullptr, u"1");
  const IPtr<TServiceSystemeFichiersADistance> FService =
      CreerServiceInvocable<TServiceSystemeFichiersADistance>(FListe, FAccesseur, FParametres);
};

using TypeRappels = IPtr<TRappelsFichiersEssai>;
using S = TServiceSystemeFichiersADistance;

TEST_F(ServiceSystemeFichiers, EveryMethodNeedsTheApplicationRightBeforeAnyCallback) {
  // Replaces the session opened by the constructor with one that lacks the right.
  OuvrirSession(4);
  const TypeRappels r = Rappels();
  const IPtr<ICallbackStatutOperation> statut(r.get());
  // The arguments are mostly ones that would otherwise work, so the refusal comes from the rights.
  // The target "x" is not registered, yet a refusal is expected there too, which places the rights
  // check before the search for the target.
  AttendreRefus({
      {"EnregistrementCible", [&] { FService->EnregistrementCible(u"PC2", nullptr); }},
      {"GetInfosServeur", [&] { FService->GetInfosServeur(u"", r, statut); }},
      {"GetPartageMemorises", [&] { FService->GetPartageMemorises(u"", r, statut); }},
      {"TestAccesChemin", [&] { FService->TestAccesChemin(u"", u"/", false, false, r, statut); }},
      {"GetRepertoiresFils", [&] { FService->GetRepertoiresFils(u"", u"/", false, r, statut); }},
      {"GetRepertoiresEtFichiers",
       [&] { FService->GetRepertoiresEtFichiers(u"", u"/", {}, false, r, statut); }},
      {"CreerDossier", [&] { FService->CreerDossier(u"", Chemin(""), u"x", statut); }},
      {"RenommerDossier",
       [&] { FService->RenommerDossier(u"", Chemin(""), u"arbre", u"y", statut); }},
      {"EditerPartage", [&] { FService->EditerPartage(u"", u"\\\\p", true, statut); }},
      {"RecupererContenuFichier",
       [&] { FService->RecupererContenuFichier(u"x", u"/", r, statut); }},
      {"EnregistrerContenuFichier",
       [&] { FService->EnregistrerContenuFichier(u"", Chemin("z"), {}, statut); }},
  });
  PasserInactiviteJusqua([] { return true; });
  EXPECT_TRUE(r->Journal.empty());
  // With the right granted, the calls above would have renamed "arbre" to "y" and created "x", so
  // both checks show that nothing ran.
  EXPECT_TRUE(fs::exists(FDossier / "arbre"));
  EXPECT_FALSE(fs::exists(FDossier / "x"));
}

TEST_F(ServiceSystemeFichiers, AnUnknownTargetFailsThroughTheLastCallbackOnly) {
  // The callback object serves for the result and for the status: a listing sent before the
  // failure would appear as a first entry in the journal.
  EXPECT_EQ(Appeler([](S& AService, const TypeRappels& ARappels) {
              AService.GetRepertoiresEtFichiers(u"PC9", u"/", {}, false, ARappels, ARappels);
            }),
            Journal{"Echec Cible manquante"});
  EXPECT_EQ(Appeler([&](S& AService, const TypeRappels& ARappels) {
              AService.CreerDossier(u"PC9", Chemin(""), u"x", ARappels);
            }),
            Journal{"Echec Cible manquante"});
  // The parent folder exists, so the same call on the relay's own target would have created "x".
  // Its absence shows that an unknown target does not fall back to the relay.
  EXPECT_FALSE(fs::exists(FDossier / "x"));
}

TEST_F(ServiceSystemeFichiers, ThePeersWorkersAreReplacedByNameButTheRelaysOwnIsNever) {
  Journal journal;
  // Both workers register under one name, and the journal below holds only lines from "second".
  // The first is no longer called once replaced.
  FService->EnregistrementCible(u"PC2", CreerReference<TWorkerEssai>(journal, "premier"));
  FService->EnregistrementCible(u"PC2", CreerReference<TWorkerEssai>(journal, "second"));
  FService->GetInfosServeur(u"PC2", nullptr, nullptr);
  FService->EditerPartage(u"PC2", u"\\\\srv\\p", true, nullptr);
  EXPECT_EQ(journal, (Journal{"second GetInfosServeur", "second EditerPartage \\\\srv\\p"}));

  // The empty name designates the relay itself. Registering under it is refused even with a
  // session that has the rights, and the next call shows that the relay's own worker still
  // answers.
  AttendreRefus({{"EnregistrementCible(\"\")", [&] {
                    FService->EnregistrementCible(u"", CreerReference<TWorkerEssai>(journal, "x"));
                  }}});
  EXPECT_EQ(Appeler([](S& AService, const TypeRappels& ARappels) {
              AService.GetPartageMemorises(u"", ARappels, ARappels);
            }),
            (Journal{"Partages", "Succes"}));

  // Registering null removes the target: PC2 then fails exactly as a name that was never
  // registered.
  FService->EnregistrementCible(u"PC2", nullptr);
  EXPECT_EQ(Appeler([](S& AService, const TypeRappels& ARappels) {
              AService.GetInfosServeur(u"PC2", ARappels, ARappels);
            }),
            Journal{"Echec Cible manquante"});
}

TEST_F(ServiceSystemeFichiers, SharesAreStoredAndRemovedLiterallyUnderAVersionedNode) {
  // True stores the share and false removes it; the returned journal holds the status alone, as
  // this method has no result callback.
  const auto editer = [&](const String& ANom, bool APartage) {
    return Appeler([&](S& AService, const TypeRappels& ARappels) {
      AService.EditerPartage(u"", ANom, APartage, ARappels);
    });
  };
  // The quote, bracket, bar and slashes have a meaning in an XPath expression. Pasted into one,
  // this name would close the string and select other nodes, so it must be handled as plain text
  // when stored, found and removed.
  const String injecte = u"a\"]|//x";
  EXPECT_EQ(editer(u"\\\\srv\\commun", true), Journal{"Succes"});
  EXPECT_EQ(editer(injecte, true), Journal{"Succes"});
  // Storing the same name again succeeds and adds nothing: the list read below holds it once.
  EXPECT_EQ(editer(injecte, true), Journal{"Succes"});
  const auto partages = [&] {
    return Appeler([](S& AService, const TypeRappels& ARappels) {
      AService.GetPartageMemorises(u"", ARappels, ARappels);
    });
  };
  EXPECT_EQ(partages(), (Journal{"Partages \\\\srv\\commun a\"]|//x", "Succes"}));

  // What the file holds, read again from disk.
  const auto relu =
      CreerReference<IPersistanceParametresApplicatif, TPersistanceParametresApplicatif>(
          TypeNiveauDossierSpecial::NDS_Application, DepuisUtf8(FFichierParametres.string()),
          nullptr, u"1");
  TNoeudXml noeud;
  // These start with the opposite of the expected values, so the checks pass only if
  // AtteindreNoeud really sets them.
  bool modele = true;
  int32_t version = 0;
  ASSERT_TRUE(relu->AtteindreNoeud(u"PARTAGESRESEAUX", noeud, modele, version));
  EXPECT_FALSE(modele);
  EXPECT_EQ(version, 1);
  // A second persistence object reads the file, so the shares are known to be on disk and not just
  // in the service's memory. The first field of a share stays empty.
  EXPECT_EQ(PartagesMemorises(*relu),
            (TypeDisquesOuPartages{{u"", u"\\\\srv\\commun"}, {u"", injecte}}));

  EXPECT_EQ(editer(injecte, false), Journal{"Succes"});
  // "a" was never stored, only a longer name that begins with it. Removing an absent name succeeds
  // and leaves the other share in place.
  EXPECT_EQ(editer(u"a", false), Journal{"Succes"});
  EXPECT_EQ(partages(), (Journal{"Partages \\\\srv\\commun", "Succes"}));
}

TEST_F(ServiceSystemeFichiers, TheServerInfosNameTheMachineTheDisksRootFirstAndTheShares) {
  // A null status callback is accepted, and the share is stored all the same, as the last check of
  // this test shows.
  FService->EditerPartage(u"", u"\\\\srv\\p", true, nullptr);
  const auto rappels = Rappels();
  // Called without Appeler on purpose of the next check: no idle pass comes between the call and
  // the journal, so the answer must already be there on return.
  FService->GetInfosServeur(u"", rappels, rappels);
  EXPECT_EQ(rappels->Journal, (Journal{"Infos", "Succes"})) << "on the calling thread";
  const TypeInfosServeur& infos = rappels->Infos;
  EXPECT_EQ(infos.NomUtilisateur, NomUtilisateur(0));
  EXPECT_EQ(infos.NomMachineServeur, NomCompletMachine());
  // Stops the test here when the list is empty, since the next line reads its first element.
  ASSERT_FALSE(infos.DisquesLocaux.empty());
  EXPECT_EQ(infos.DisquesLocaux[0], (TypeDisqueOuPartage{u"/", u"/"}));
  // A local disk has its path as its name, and that path ends with a slash; shares differ, with an
  // empty first field.
  for (const TypeDisqueOuPartage& disque : infos.DisquesLocaux) {
    EXPECT_EQ(disque.Nom, disque.Chemin);
    EXPECT_TRUE(disque.Chemin.ends_with(u'/'));
  }
  EXPECT_EQ(infos.PartagesMemorises, (TypeDisquesOuPartages{{u"", u"\\\\srv\\p"}}));
}

TEST_F(ServiceSystemeFichiers, LongRequestsAnswerFromTheMainThreadResultThenStatus) {
  // The rows run in order on one tree and some depend on earlier ones: the rename collides with
  // the "p1" made by the row before it. Appeler waits for each request to end, so the order on
  // disk is that of the table.
  const struct {
    const char* Cas;
    std::function<void(S&, const TypeRappels&)> Appel;
    Journal Attendu;
  } cas[] = {
      {"listing",
       [&](S& AService, const TypeRappels& ARappels) {
         // The extension is given in capitals and the file is a.xml: the comparison ignores case
         // through the service as well.
         AService.GetRepertoiresEtFichiers(u"", Chemin("arbre"), {u".XML"}, false, ARappels,
                                           ARappels);
       },
       {"Entrees a.xml sous", "Succes"}},
      {"sub-folders",
       [&](S& AService, const TypeRappels& ARappels) {
         AService.GetRepertoiresFils(u"", Chemin("arbre"), false, ARappels, ARappels);
       },
       {"Repertoires " + (FDossier / "arbre" / "sous").string(), "Succes"}},
      {"sub-folders of a missing folder",
       [&](S& AService, const TypeRappels& ARappels) {
         // A missing folder is a failure here, while a missing file, further down, is a success
         // with empty content.
         AService.GetRepertoiresFils(u"", Chemin("absent"), false, ARappels, ARappels);
       },
       {"Echec " + EnUtf8(MessageErreurSysteme(CodesErreur::FichierIntrouvable))}},
      {"empty path",
       [](S& AService, const TypeRappels& ARappels) {
         // An empty path is an ordinary negative answer: the result says "Inaccessible" and the
         // status is still a success.
         AService.TestAccesChemin(u"", u"", true, false, ARappels, ARappels);
       },
       {"Inaccessible", "Succes"}},
      {"folder write test",
       [&](S& AService, const TypeRappels& ARappels) {
         AService.TestAccesChemin(u"", Chemin("arbre/sous"), false, true, ARappels, ARappels);
       },
       {"Accessible", "Succes"}},
      {"read",
       [&](S& AService, const TypeRappels& ARappels) {
         AService.RecupererContenuFichier(u"", Chemin("arbre/a.xml"), ARappels, ARappels);
       },
       {"Contenu <a/>", "Succes"}},
      {"missing file",
       [&](S& AService, const TypeRappels& ARappels) {
         AService.RecupererContenuFichier(u"", Chemin("arbre/absent.xml"), ARappels, ARappels);
       },
       {"Contenu ", "Succes"}},
      {"folder read as a file",
       [&](S& AService, const TypeRappels& ARappels) {
         AService.RecupererContenuFichier(u"", Chemin("arbre"), ARappels, ARappels);
       },
       {"Echec " + std::generic_category().message(EISDIR)}},
      {"write",
       [&](S& AService, const TypeRappels& ARappels) {
         // The folder "neuf" does not exist yet, so the write has to create it first.
         AService.EnregistrerContenuFichier(u"", Chemin("neuf/n.txt"), {'o', 'k'}, ARappels);
       },
       {"Succes"}},
      {"write under a file",
       [&](S& AService, const TypeRappels& ARappels) {
         // a.xml is a file, so the folder cannot be made. The failure reaches the caller as a
         // fixed message, without the system's reason.
         AService.EnregistrerContenuFichier(u"", Chemin("arbre/a.xml/n.txt"), {'o', 'k'}, ARappels);
       },
       {"Echec Le fichier n'a pas pu être enregistré"}},
      {"new folder with its parents",
       [&](S& AService, const TypeRappels& ARappels) {
         // Neither the parent "p1" nor the levels in the name exist, so one call creates p1, p1/p2
         // and p1/p2/p3.
         AService.CreerDossier(u"", Chemin("p1"), u"p2/p3", ARappels);
       },
       {"Succes"}},
      {"rename onto an existing folder",
       [&](S& AService, const TypeRappels& ARappels) {
         // The target already exists and contains p2, so the rename must fail with the text for
         // EEXIST and leave both folders as they were.
         AService.RenommerDossier(u"", Chemin(""), u"arbre", u"p1", ARappels);
       },
       {"Echec " + EnUtf8(MessageErreurSysteme(CodeErreurDepuisErrno(EEXIST)))}},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.Cas);
    EXPECT_EQ(Appeler(c.Appel), c.Attendu);
  }
  EXPECT_TRUE(fs::is_directory(FDossier / "p1" / "p2" / "p3"));
  EXPECT_TRUE(fs::exists(FDossier / "arbre" / "a.xml")) << "the rename changed nothing";
  // The folder write test ran on this folder and must have left no file in it.
  EXPECT_TRUE(fs::is_empty(FDossier / "arbre" / "sous"));
  std::ifstream neuf(FDossier / "neuf" / "n.txt");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(neuf), {}), "ok");
}

// The file requests' threads of the process, by name: the sanitizers and other components may
// start threads of their own meanwhile.
size_t NombreThreads() {
  size_t nombre = 0;
  // Linux shows one entry here for each thread of the process, with its name in "comm". The kernel
  // keeps at most 15 characters of a name, so the constant has to fit within them to be matched.
  for (const fs::directory_entry& tache : fs::directory_iterator("/proc/self/task")) {
    std::string nom;
    // A thread may end between the listing and this read; the name then stays empty and the thread
    // is not counted.
    std::getline(std::ifstream(tache.path() / "comm"), nom);
    if (nom == kNomThreadSystemeFichiers) ++nombre;
  }
  return nombre;
}

TEST_F(ServiceSystemeFichiers, FiftyConcurrentListingsRunOnAtMostEightThreadsAndGetTheirOwnFolder) {
  // The count is taken as a difference from this starting value, in case threads of the same name
  // are already running.
  const size_t threadsAvant = NombreThreads();
  size_t threadsMax = threadsAvant;
  std::vector<TypeRappels> rappels;
  for (int i = 0; i < 50; ++i) {
    // Each request has its own folder with one file named after its number, so an answer delivered
    // to the wrong callbacks would show in the journal.
    const fs::path dossier = FDossier / "liste" / std::to_string(i);
    fs::create_directories(dossier);
    std::ofstream(dossier / (std::to_string(i) + ".xml"));
    rappels.push_back(Rappels());
    FService->GetRepertoiresEtFichiers(u"", DepuisUtf8(dossier.string()), {u".xml"}, false,
                                       rappels.back(), rappels.back());
    threadsMax = std::max(threadsMax, NombreThreads());
  }
  PasserInactiviteJusqua([&] {
    // Sampled again at each turn of the wait, as the peak may come after the last submission. The
    // samples can miss a short peak but never count too many threads.
    threadsMax = std::max(threadsMax, NombreThreads());
    return std::all_of(rappels.begin(), rappels.end(), [](const auto& R) { return R->Fini(); });
  });
  // Without this check the upper limit would hold trivially if no thread had been seen at all.
  EXPECT_GT(threadsMax, threadsAvant);
  EXPECT_LE(threadsMax - threadsAvant, 8u);
  for (int i = 0; i < 50; ++i)
    EXPECT_EQ(rappels[i]->Journal, (Journal{"Entrees " + std::to_string(i) + ".xml", "Succes"}));
}

}  // namespace
