#pragma once

// Socket calls on top of the system's that fail as the test says, for the fault table of the
// channels: short reads and writes, ECONNRESET at the Nth read, errors on accept; the EAGAIN the
// system answers are counted, and the moments it refuses an accept for lack of descriptors.
// Faults are counted in calls of their kind from when they are set. Any thread.

#include <algorithm>
#include <cerrno>
#include <deque>
#include <mutex>
#include <utility>
#include <vector>

#include "CommunProduits/Plateforme/Horloge.h"
#include "tests/Support/SubstitutionAppelsSockets.h"

class TAppelsSocketsPannes final : public TSubstitutionAppelsSockets {
 public:
  // The most each of the next reads takes, in order.
  void LecturesCourtes(std::vector<size_t> ATailles) {
    std::lock_guard verrou(FVerrou);
    FLecturesCourtes.assign(ATailles.begin(), ATailles.end());
  }
  // The most every write takes from now (0: no limit).
  void EcrituresCourtes(size_t ATaille) {
    std::lock_guard verrou(FVerrou);
    FEcritureMax = ATaille;
  }
  // The ANieme read from now answers ECONNRESET.
  void ResetALaLecture(int ANieme) {
    std::lock_guard verrou(FVerrou);
    FLectureReset = FLectures + ANieme;
  }
  // The next accept answers EMFILE.
  void EMFileALAcceptation() { ErreursALAcceptation({EMFILE}); }
  // The next accepts answer these errors, in order.
  void ErreursALAcceptation(const std::vector<int>& AErreurs) {
    std::lock_guard verrou(FVerrou);
    FErreursAcceptation.insert(FErreursAcceptation.end(), AErreurs.begin(), AErreurs.end());
  }
  int Lectures() const {
    std::lock_guard verrou(FVerrou);
    return FLectures;
  }
  // The system clock's tick of each accept the system answered with EMFILE, in order.
  std::vector<int64_t> TicksEMFileSysteme() const {
    std::lock_guard verrou(FVerrou);
    return FTicksEMFileSysteme;
  }
  // The reads and the writes the system answered with EAGAIN.
  int EAgain() const {
    std::lock_guard verrou(FVerrou);
    return FEAgain;
  }

  ssize_t Recevoir(int ADescripteur, void* ATampon, size_t ATaille, int AFlags) override {
    {
      std::lock_guard verrou(FVerrou);
      ++FLectures;
      if (FLectures == FLectureReset) return Echec(ECONNRESET);
      if (!FLecturesCourtes.empty() && ATaille > 0) {
        ATaille = std::min(ATaille, FLecturesCourtes.front());
        FLecturesCourtes.pop_front();
      }
    }
    return Compter(AppelsSocketsSysteme().Recevoir(ADescripteur, ATampon, ATaille, AFlags));
  }

  ssize_t EnvoyerMessage(int ADescripteur, const msghdr* AMessage, int AFlags) override {
    size_t reste;
    {
      std::lock_guard verrou(FVerrou);
      reste = FEcritureMax;
    }
    if (reste == 0)
      return Compter(AppelsSocketsSysteme().EnvoyerMessage(ADescripteur, AMessage, AFlags));
    // The same message cut after reste bytes.
    std::vector<iovec> morceaux;
    for (size_t i = 0; i < AMessage->msg_iovlen && reste > 0; ++i) {
      iovec morceau = AMessage->msg_iov[i];
      morceau.iov_len = std::min(morceau.iov_len, reste);
      reste -= morceau.iov_len;
      morceaux.push_back(morceau);
    }
    msghdr court = *AMessage;
    court.msg_iov = morceaux.data();
    court.msg_iovlen = morceaux.size();
    return Compter(AppelsSocketsSysteme().EnvoyerMessage(ADescripteur, &court, AFlags));
  }

  int Accepter(int ADescripteur, int AFlags) override {
    {
      std::lock_guard verrou(FVerrou);
      if (!FErreursAcceptation.empty()) {
        const int erreur = FErreursAcceptation.front();
        FErreursAcceptation.pop_front();
        return static_cast<int>(Echec(erreur));
      }
    }
    const int resultat = AppelsSocketsSysteme().Accepter(ADescripteur, AFlags);
    if (resultat < 0 && errno == EMFILE) {
      std::lock_guard verrou(FVerrou);
      FTicksEMFileSysteme.push_back(THorlogeSysteme().Tick());
      errno = EMFILE;
    }
    return resultat;
  }

 private:
  ssize_t Compter(ssize_t AResultat) {
    if (AResultat < 0 && errno == EAGAIN) {
      const int erreur = errno;
      {
        std::lock_guard verrou(FVerrou);
        ++FEAgain;
      }
      errno = erreur;
    }
    return AResultat;
  }
  static ssize_t Echec(int AErrno) {
    errno = AErrno;
    return -1;
  }

  mutable std::mutex FVerrou;
  std::deque<size_t> FLecturesCourtes;
  size_t FEcritureMax = 0;
  int FEAgain = 0;
  int FLectureReset = 0;
  int FLectures = 0;
  std::deque<int> FErreursAcceptation;
  std::vector<int64_t> FTicksEMFileSysteme;
};
