#pragma once

// The writer thread of a journal and the purge of its old files. Callers queue finished lines per
// file and purge steps; the thread collects for 1000 ms after the signal that starts a batch (at
// once when the batch passes kOctetsPassageImmediat), so that a crash loses at most the last
// second, then deletes the files of the pending purge step and appends every queued line, each
// file's lines in one write, whole or not at all, and writes everything still queued when it is
// stopped. A file found ending inside a line gets its line ended first, so that every line reads.
// Lines that could not be written are tried again a batch later (within half the memory bound),
// and the failure is told (SignalementEcritures.h). Its waits go through Horloge().

#include <cstdint>
#include <map>
#include <mutex>
#include <vector>

#include "CommunProduits/Application/Diagnostics/CustomJournal.h"
#include "CommunProduits/Execution/KzThread.h"
#include "CommunProduits/Plateforme/Evenement.h"
#include "relay/journaux/Journal.h"

// A purge rule: which files of a folder may go.
class IPurgateur : public IInterface {
 public:
  static constexpr TGUID IID{"{CE11A63E-129F-4269-8088-AC1DC42613D8}"};
  using Parent = IInterface;

  // AFichiers oldest first; the files that the rule would delete.
  virtual std::vector<TypeInfosFichier> DonnerFichiersAPurger(
      StringView ARepertoire, const std::vector<TypeInfosFichier>& AFichiers) = 0;
  // An independent copy, handed to the writer thread.
  virtual IPtr<IPurgateur> Cloner() = 0;
};

// Keeps the newest files whose sizes add up to at most FTailleMaxKo KiB; negative: keeps all. The
// copies live on the writer thread: their count is atomic.
class TPurgateurTailleTotale final : public TImplemente<TObjetInterfacableAtomique, IPurgateur> {
 public:
  KZ_CLASSE(TPurgateurTailleTotale, TObjetInterfacableAtomique)
  explicit TPurgateurTailleTotale(int32_t ATailleMaxKo)
      : TImplemente(true), FTailleMaxKo(ATailleMaxKo) {}

  std::vector<TypeInfosFichier> DonnerFichiersAPurger(
      StringView ARepertoire, const std::vector<TypeInfosFichier>& AFichiers) override;
  IPtr<IPurgateur> Cloner() override;

 private:
  int32_t FTailleMaxKo;
};

// A pending purge step; an empty Repertoire means none.
struct TypeEtatJournal {
  String Repertoire;
  String Extension;
  String NomFichier;
  TypePeriodicite Periodicite = pAucune;
  int32_t NombreFichiersPrecedentsMin = 0;
  std::vector<IPtr<IPurgateur>> Purgateurs;
};

// The full paths that the step would delete, in the rules' order: the candidates of its rules less
// the current files of the journal (at the current UTC date) and the NombreFichiersPrecedentsMin
// newest main files, "tolmar-" files and "siem-" files, each family counted apart.
std::vector<String> ListerFichiersAPurger(const TypeEtatJournal& AEtape);

class TThreadJournalAsync final : public TKzThread {
 public:
  KZ_CLASSE(TThreadJournalAsync, TKzThread)

  // Above this many bytes queued, the batch is written at once: memory stays bounded.
  static constexpr size_t kOctetsPassageImmediat = 8u << 20;
  static constexpr int64_t kDelaiLotMs = 1000;
  static constexpr size_t kTailleBloc = 64u << 10;

  TThreadJournalAsync();

  // Any thread. AActiverTraceNouveauFichier counts for the first line of a file in a batch. Only
  // the line that starts a batch, or passes the memory bound, wakes the writer.
  void AjouterTrace(StringView AChaine, const String& AFichier, bool AActiverTraceNouveauFichier);
  // Replaces the pending purge step.
  void AjouterEtapePurge(TypeEtatJournal AEtape);
  void SetTracePremiereLigne(StringView ATrace);

 protected:
  // Stops the thread after its last pass.
  void AvantDestruction() override;
  void Execute() override;

 private:
  struct TypeWrapperTraces {
    // UTF-8, each line followed by CR LF, in blocks of at most kTailleBloc bytes (a longer line
    // fills one alone): a line joins the last block and never moves the others.
    std::vector<std::string> Blocs;
    bool ActiverTraceNouveauFichier = false;
  };

  void Passe();
  // 0, or the Windows code of the failure, nothing then being written.
  uint32_t EcrireFichier(const String& AFichier, const TypeWrapperTraces& ATraces,
                         const std::string& APremiereLigne);
  // Lines of a failed write back in front of their file's queue.
  void Reprendre(const String& AFichier, TypeWrapperTraces ATraces);

  TEvenement FEvenement;
  std::mutex FSectCritique;
  std::map<String, TypeWrapperTraces> FChainesParFichier;  // guarded by FSectCritique
  TypeEtatJournal FEtatJournal;                            // guarded likewise
  std::string FChaineNouveauFichierLog;                    // guarded likewise, UTF-8
  size_t FOctetsEnAttente = 0;                             // guarded likewise
};
