#pragma once

#include <cstdint>
#include <memory>

#include "CommunProduits/Base/String.h"

// A lock shared by the processes that use one file: an flock on a lock file beside it. The lock
// file is created when missing, with the mode given, and never deleted, so that every process
// locks the same inode; its descriptor is closed on exec, so that a child never keeps the lock.
// Two locks on one lock file block each other also within one process: never nest them.
class TVerrouFichierPartage {
 public:
  // Blocks until held. A process that may not write in the folder opens an existing lock file
  // read-only, which flock accepts. Null when the file can be neither created nor opened, with
  // the Windows code.
  static std::unique_ptr<TVerrouFichierPartage> Prendre(StringView ACheminVerrou, uint32_t AMode,
                                                        uint32_t& AErreur);
  ~TVerrouFichierPartage();
  TVerrouFichierPartage(const TVerrouFichierPartage&) = delete;
  TVerrouFichierPartage& operator=(const TVerrouFichierPartage&) = delete;

 private:
  explicit TVerrouFichierPartage(int ADescripteur) : FDescripteur(ADescripteur) {}

  int FDescripteur;
};
