/*
 * Checks simple traces, which append lines to a file according to a level and can also be reached
 * by name through class-level calls. The fixture creates them all on one path, so a test reads the
 * output of several traces in a single file. It keeps their pointers and destroys them at the end.
 */
#include "CommunProduits/Application/Diagnostics/TraceSimple.h"

#include <thread>

#include "CommunProduits/Objets/Modele/ClasseFinalisable.h"
#include "CommunProduits/Plateforme/Fichiers.h"
#include "tests/CommunProduits/Application/Diagnostics/EssaiDiagnostics.h"

namespace {

class TraceSimpleTest : public TEssaiDiagnostics {
 protected:
  // Runs before the base destructor, so the traces are destroyed while their folder still exists.
  ~TraceSimpleTest() override {
    for (TTraceSimple* trace : FTraces) TTraceSimple::Detruire(trace);
  }
  TTraceSimple* Creer(const char16_t* ANom, bool ADatee, bool AControle) {
    FTraces.push_back(TTraceSimple::Creer(ANom, Chemin("a/b/t.traces"), ADatee, 1, AControle));
    return FTraces.back();
  }

  std::vector<TTraceSimple*> FTraces;
};

// A line is written when its level is at most the trace's: level 0 passes even before Activer,
// while level 2 is dropped at level 1.
TEST_F(TraceSimpleTest, LevelsGateTheLinesAndMissingFoldersAreCreated) {
  TTraceSimple* trace = Creer(u"Etats", false, false);
  trace->Tracer(u"inactive", 1);
  EXPECT_FALSE(std::filesystem::exists(FDossier / "a"));
  trace->Tracer(u"niveau 0", 0);
  trace->Activer(1);
  trace->Tracer(u"niveau 1", 1);
  trace->Tracer(u"niveau 2", 2);
  trace->TracerSi(u"si faux", false, 0);
  trace->FormatterEtTracer(u"%s=%d", std::initializer_list<ArgFormat>{u"n", 3}, 1);
  EXPECT_EQ(Contenu("a/b/t.traces"), "niveau 0\r\nniveau 1\r\nn=3\r\n");
}

TEST_F(TraceSimpleTest, ControlLinesAreWrittenOnChangesOnly) {
  TTraceSimple* trace = Creer(u"Etats", true, true);
  trace->Activer(3);
  trace->Activer(3);
  // Level 0 is the inactive state, so this writes the closing line and the Desactiver that follows
  // changes nothing.
  trace->Activer(0);
  trace->Desactiver();
  trace->Activer(2);
  trace->Desactiver();
  EXPECT_EQ(Contenu("a/b/t.traces"),
            "13/12/2026 04:45:36:123 : Trace activée (3).\r\n"
            "13/12/2026 04:45:36:123 : Trace désactivée.\r\n"
            "13/12/2026 04:45:36:123 : Trace activée (2).\r\n"
            "13/12/2026 04:45:36:123 : Trace désactivée.\r\n");
  TTraceSimple* muette = Creer(u"Muette", false, false);
  // The first trace created this folder; it is removed so that its absence proves muette wrote
  // nothing.
  std::filesystem::remove_all(FDossier / "a");
  muette->Activer(3);
  muette->Activer(0);
  EXPECT_FALSE(std::filesystem::exists(FDossier / "a"));
}

TEST_F(TraceSimpleTest, ClassLevelCallsFindTheFirstTraceOfTheExactName) {
  Creer(u"Etats", false, false);
  Creer(u"Etats", false, false);
  // Names are case-sensitive, so neither etats nor ETATS reaches a trace, and an unknown name is
  // ignored.
  TTraceSimple::Activer(u"etats", 1);
  TTraceSimple::Tracer(u"ETATS", u"casse", 0);
  TTraceSimple::Tracer(u"Inconnue", u"absente", 0);
  EXPECT_EQ(Contenu("a/b/t.traces"), "");
  TTraceSimple::Activer(u"Etats", 1);
  EXPECT_EQ(FTraces[0]->Niveau(), 1);
  EXPECT_EQ(FTraces[1]->Niveau(), 0);
  TTraceSimple::FormatterEtTracer(u"Etats", u"%d", {5}, 1);
  EXPECT_EQ(Contenu("a/b/t.traces"), "5\r\n");
}

TEST_F(TraceSimpleTest, LockedFileLosesTheLineWithoutRaising) {
  TTraceSimple* trace = Creer(u"Etats", false, false);
  trace->Tracer(u"un", 0);
  uint32_t erreur = 0;
  auto verrou = TFichier::Ouvrir(Chemin("a/b/t.traces"), TypeOuvertureFichier::Ecriture,
                                 TypePartageFichier::RefuserEcriture, erreur);
  ASSERT_TRUE(verrou);
  // The handle refuses other writers until it is reset. The line traced meanwhile is dropped, not
  // kept for later.
  EXPECT_NO_THROW(trace->Tracer(u"perdue", 0));
  verrou.reset();
  trace->Tracer(u"deux", 0);
  EXPECT_EQ(Contenu("a/b/t.traces"), "un\r\ndeux\r\n");
}

// Finalisation must write the closing line of the trace still active and remove it from the list,
// so the later call by name finds nothing. The child compares the file itself and reports through
// its exit code.
TEST_F(TraceSimpleTest, LateFinalisationDestroysTheTracesLeft) {
  // In a child: the late finalisation ends the process's class holders.
  EXPECT_EXIT(
      {
        TTraceSimple::Creer(u"Restante", Chemin("a/b/t.traces"), false, 1, true)->Activer(1);
        TClasseFinalisable::FinaliserTout(cfFinalisationTardive);
        TTraceSimple::Tracer(u"Restante", u"après", 0);
        std::exit(Contenu("a/b/t.traces") == "Trace activée (1).\r\nTrace désactivée.\r\n" ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

// Writers by name on two threads while the main thread creates and destroys traces: under
// ThreadSanitizer, a list or level left unguarded shows as a race.
TEST_F(TraceSimpleTest, WritersByNameRaceWithCreations) {
  Creer(u"Etats", false, false)->Activer(1);
  const auto ecrire = [] {
    for (int i = 0; i < 200; ++i) TTraceSimple::Tracer(u"Etats", u"ligne", 1);
  };
  std::thread a(ecrire), b(ecrire);
  for (int i = 0; i < 50; ++i) TTraceSimple::Detruire(Creer(u"Autre", false, false));
  a.join();
  b.join();
  // Creer also stored the 50 traces destroyed in the loop. Their pointers are dropped here, or the
  // fixture's destructor would destroy them a second time.
  FTraces.resize(1);
  const std::string contenu = Contenu("a/b/t.traces");
  // "ligne" with its CR LF takes 7 bytes, so a torn line would normally break the multiple.
  EXPECT_EQ(contenu.size() % 7, 0u);  // whole lines only
}

}  // namespace
