#pragma once

#include <cstdint>

#include "CommunProduits/Base/String.h"

// Change notifications of one folder (not of its sub-folders) on inotify, for one worker thread,
// with a stop that any thread may set. The system's filter values stay the interface.

inline constexpr uint32_t FILE_NOTIFY_CHANGE_FILE_NAME = 0x1;
inline constexpr uint32_t FILE_NOTIFY_CHANGE_ATTRIBUTES = 0x4;
inline constexpr uint32_t FILE_NOTIFY_CHANGE_SIZE = 0x8;
inline constexpr uint32_t FILE_NOTIFY_CHANGE_LAST_WRITE = 0x10;
inline constexpr uint32_t FILE_NOTIFY_CHANGE_SECURITY = 0x100;

// The inotify events of a filter.
uint32_t MasqueInotify(uint32_t AFiltre);

enum class TypeReveilSurveillance : uint8_t { Notification, Arret, Echec, Delai };

// Failures give the Windows code and the Linux call that failed ("eventfd", "inotify_init1",
// "inotify_add_watch", "poll", "read").
class TSurveillanceDossier {
 public:
  // Creates the stop; a failure leaves CodeErreurCreation set.
  TSurveillanceDossier();
  ~TSurveillanceDossier();
  TSurveillanceDossier(const TSurveillanceDossier&) = delete;
  TSurveillanceDossier& operator=(const TSurveillanceDossier&) = delete;

  uint32_t CodeErreurCreation() const { return FCodeErreurCreation; }

  // Any thread. A stop set before the wait ends it at once.
  void Arreter();

  // Worker: starts watching ADossier. 0, or the code with AAppel.
  uint32_t Surveiller(StringView ADossier, uint32_t AFiltre, StringView& AAppel);
  // Worker: waits without limit. The stop comes first; a notification consumes every event
  // queued (an overflow of the queue counts as one); the folder's removal is a failure.
  TypeReveilSurveillance Attendre(uint32_t& AErreur, StringView& AAppel);
  // The same for at most ADelaiMs of Horloge().Tick() (negative: no limit), then Delai.
  TypeReveilSurveillance Attendre(int64_t ADelaiMs, uint32_t& AErreur, StringView& AAppel);
  // Worker: stops watching; the stop stays usable.
  void FermerSurveillance();

 private:
  int FArret;
  int FInotify = -1;
  uint32_t FCodeErreurCreation;
};
