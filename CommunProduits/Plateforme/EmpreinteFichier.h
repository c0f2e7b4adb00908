#pragma once

#include <cstdint>

#include "CommunProduits/Base/String.h"

// What tells that a file was rewritten, where the system compares last-write times: the
// modification time in nanoseconds, the inode and the size. Linux stamps files from a clock
// coarser than a millisecond, and every atomic replacement makes a new inode, so two writes within
// one step of that clock still give two stamps. A missing file has the null stamp.
struct TEmpreinteFichier {
  int64_t ModificationNs = 0;
  uint64_t Inode = 0;
  uint64_t Taille = 0;

  bool operator==(const TEmpreinteFichier&) const = default;
};

// The null stamp when the file or its folder does not exist; the Windows code when its state
// cannot be read otherwise (0 on success).
uint32_t LireEmpreinteFichier(StringView AChemin, TEmpreinteFichier& AEmpreinte);
// The stamp of an open file.
uint32_t LireEmpreinteDescripteur(int ADescripteur, TEmpreinteFichier& AEmpreinte);
