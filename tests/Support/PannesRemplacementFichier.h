#pragma once

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "CommunProduits/Plateforme/RemplacementFichier.h"

// Makes the chosen system call of file replacements fail; writes pass at most 64 bytes a call.
class TPannesRemplacement final : public IAppelsRemplacementFichier {
 public:
  enum class Genre { Ecriture, Synchronisation, Renommage };
  explicit TPannesRemplacement(Genre AGenre) : FGenre(AGenre) {}

  ssize_t Ecrire(int ADescripteur, const void* ATampon, size_t ATaille) override {
    if (FGenre == Genre::Ecriture && ++FEcritures == 3) return Echec(ENOSPC);
    return write(ADescripteur, ATampon, std::min<size_t>(ATaille, 64));
  }
  int Synchroniser(int ADescripteur) override {
    return FGenre == Genre::Synchronisation ? static_cast<int>(Echec(EIO)) : fsync(ADescripteur);
  }
  int Renommer(const char* AAncien, const char* ANouveau) override {
    return FGenre == Genre::Renommage ? static_cast<int>(Echec(EXDEV)) : rename(AAncien, ANouveau);
  }

 private:
  static ssize_t Echec(int AErrno) {
    errno = AErrno;
    return -1;
  }
  Genre FGenre;
  int FEcritures = 0;
};
