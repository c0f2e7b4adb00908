#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "CommunProduits/Plateforme/Horloge.h"

// What the main loop's sleep found ready.
struct TypeSourcesPretes {
  bool Reveil = false;            // Reveiller was called since the last collection
  bool Echeance = false;          // the armed deadline has passed
  std::vector<int> Signaux;       // SIGTERM, SIGINT and SIGHUP received, in order
  std::vector<int> Descripteurs;  // watched descriptors that are readable

  bool Vide() const { return !Reveil && !Echeance && Signaux.empty() && Descripteurs.empty(); }
};

// The sources of the main thread's loop: wake-ups from any thread, one deadline on the tick (the
// earliest loop timer), the stop signals and watched descriptors. Sleeping has no limit of its
// own: the deadline is one of the sources.
//
// Thread: the main thread, Reveiller apart (any thread).
class ISourcesBouclePrincipale {
 public:
  virtual ~ISourcesBouclePrincipale() = default;

  virtual void Reveiller() = 0;
  // The tick at which Echeance becomes ready; none: no deadline.
  virtual void ArmerEcheance(std::optional<int64_t> AEcheance) = 0;
  // A descriptor that stays open until NePlusSurveiller. A descriptor the system cannot watch
  // (closed, already watched, or one epoll refuses) raises EOSError, as does a deadline it
  // cannot arm or a descriptor it was not watching.
  virtual void Surveiller(int ADescripteur) = 0;
  virtual void NePlusSurveiller(int ADescripteur) = 0;
  // Collects what is ready; when ABloquer and nothing is, sleeps until something is.
  virtual TypeSourcesPretes Attendre(bool ABloquer) = 0;
  // A descriptor readable whenever a source is ready, for a loop that sleeps in another wait
  // (a GUI toolkit's); -1 when the sources have none.
  virtual int DescripteurAttente() const = 0;
};

// The Linux sources: one epoll set holding an eventfd, a timerfd on CLOCK_BOOTTIME, a signalfd
// for SIGTERM, SIGINT and SIGHUP and the watched descriptors. The three signals must be blocked
// in every thread (BloquerSignauxArret) or they keep their default action. 0, or the Windows code
// of the call the kernel refused.
uint32_t CreerSourcesBouclePrincipale(std::unique_ptr<ISourcesBouclePrincipale>& ASources);

// For main, before any thread starts: blocks SIGTERM, SIGINT and SIGHUP (threads inherit the
// mask, so the loop reads them and none kills the process or is lost), and ignores SIGPIPE.
void BloquerSignauxArret();

// For main, at start: raises the soft limit of open descriptors to the hard one (every client of a
// server is one descriptor). A hard limit without bound stands for the kernel's nr_open. 0, or the
// Windows code of the refused call; the limits stay as they were then.
uint32_t EleverLimiteDescripteurs();

// The in-memory twin on a test clock: the deadline passes when the clock is moved, and a sleep
// moves the clock to the deadline. Each sleep is recorded with its limit (0: none). A sleep that
// nothing could end calls the test's hook, which makes a source ready; without a hook it raises
// ESommeilSansFin.
class TSourcesBouclePrincipaleMemoire final : public ISourcesBouclePrincipale {
 public:
  explicit TSourcesBouclePrincipaleMemoire(THorlogeManuelle& AHorloge) : FHorloge(AHorloge) {}

  void Reveiller() override;
  void ArmerEcheance(std::optional<int64_t> AEcheance) override { FEcheance = AEcheance; }
  void Surveiller(int ADescripteur) override;
  void NePlusSurveiller(int ADescripteur) override;
  TypeSourcesPretes Attendre(bool ABloquer) override;
  int DescripteurAttente() const override { return -1; }

  void SimulerSignal(int ASignal);
  // Ignored for a descriptor that is not watched.
  void SimulerDescripteurPret(int ADescripteur);
  void SetSurSommeilSansFin(std::function<void()> ASurSommeil) {
    FSurSommeilSansFin = std::move(ASurSommeil);
  }
  std::vector<int64_t> Sommeils() const { return FSommeils; }
  std::optional<int64_t> Echeance() const { return FEcheance; }

 private:
  TypeSourcesPretes Collecter();

  THorlogeManuelle& FHorloge;
  std::optional<int64_t> FEcheance;
  std::vector<int> FSurveilles;
  std::vector<int64_t> FSommeils;
  std::function<void()> FSurSommeilSansFin;
  std::mutex FVerrou;  // guards FPrets, which Reveiller touches from any thread
  TypeSourcesPretes FPrets;
};
