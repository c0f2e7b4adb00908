#pragma once

// A file system that fills up or fails, through the write seam of file replacements and whole
// appends (RemplacementFichier.h), and the reports of failed writes read back from the system
// journal's writer (SignalementEcritures.h). Both are installed for the object's lifetime.

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

#include "CommunProduits/Plateforme/JournalSysteme.h"
#include "CommunProduits/Plateforme/RemplacementFichier.h"

// A fault: from the Echec-th write on (counted from 1; 0: never), each fails with Errno; writes
// pass at most OctetsParAppel bytes a call (short writes).
struct TypePanneEcriture {
  int Echec;
  int Errno;
  size_t OctetsParAppel;
};

// A full disk at the first write, one filling up after a short write, a failing device later.
inline constexpr TypePanneEcriture kPannesEcriture[] = {
    {1, ENOSPC, SIZE_MAX}, {2, ENOSPC, 7}, {4, EIO, 5}};

// The fault until Retablir.
class TPannesEcritures final : public IAppelsRemplacementFichier {
 public:
  explicit TPannesEcritures(const TypePanneEcriture& APanne)
      : FEchec(APanne.Echec),
        FErrno(APanne.Errno),
        FOctetsParAppel(APanne.OctetsParAppel),
        FPrecedents(DefinirAppelsRemplacementFichier(this)) {}
  ~TPannesEcritures() override { DefinirAppelsRemplacementFichier(FPrecedents); }
  TPannesEcritures(const TPannesEcritures&) = delete;
  TPannesEcritures& operator=(const TPannesEcritures&) = delete;

  void Retablir() { FRetablie = true; }

  ssize_t Ecrire(int ADescripteur, const void* ATampon, size_t ATaille) override {
    if (!FRetablie && FEchec > 0 && ++FEcritures >= FEchec) {
      errno = FErrno;
      return -1;
    }
    return write(ADescripteur, ATampon, std::min(ATaille, FOctetsParAppel));
  }
  int Synchroniser(int ADescripteur) override { return fsync(ADescripteur); }
  int Renommer(const char* AAncien, const char* ANouveau) override {
    return rename(AAncien, ANouveau);
  }

 private:
  const int FEchec;
  const int FErrno;
  const size_t FOctetsParAppel;
  std::atomic<int> FEcritures{0};
  std::atomic<bool> FRetablie{false};
  IAppelsRemplacementFichier* const FPrecedents;
};

// The texts written to the system journal, from any thread.
class TSignalementsRecus final : public IEcrivainJournalSysteme {
 public:
  TSignalementsRecus() : FPrecedent(DefinirEcrivainJournalSysteme(this)) {}
  ~TSignalementsRecus() override { DefinirEcrivainJournalSysteme(FPrecedent); }
  TSignalementsRecus(const TSignalementsRecus&) = delete;
  TSignalementsRecus& operator=(const TSignalementsRecus&) = delete;

  void Ecrire(StringView, uint32_t, StringView ATexte) override {
    std::lock_guard verrou(FVerrou);
    FTextes.push_back(EnUtf8(ATexte));
  }
  std::vector<std::string> Textes() const {
    std::lock_guard verrou(FVerrou);
    return FTextes;
  }

 private:
  mutable std::mutex FVerrou;
  std::vector<std::string> FTextes;
  IEcrivainJournalSysteme* const FPrecedent;
};
