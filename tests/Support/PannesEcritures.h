#pragma once

// A file system that fills up or fails, through the write seam of file replacements and whole
// appends (RemplacementFichier.h), and the reports of failed writes read back from the system
// journal's writer (SignalementEcritures.h). Both are installed for the object's lifetime.

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

#include "CommunProduits/Plateforme/JournalSysteme.h"
#include "CommunProduits/Plateforme/RemplacementFichier.h"

// Writes pass at most FOctetsParAppel bytes a call (short writes); from the FEchec-th write on
// (counted from 1; 0: never), each fails with FErrno until Retablir.
class TPannesEcritures final : public IAppelsRemplacementFichier {
 public:
  TPannesEcritures(int AEchec, int AErrno, size_t AOctetsParAppel)
      : FEchec(AEchec), FErrno(AErrno), FOctetsParAppel(AOctetsParAppel),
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
