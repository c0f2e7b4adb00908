#include "CommunProduits/Plateforme/Evenement.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <ctime>

#include "CommunProduits/Plateforme/ErreursSysteme.h"

namespace {

timespec Ecart(const timespec& A, const timespec& B) {
  timespec difference{A.tv_sec - B.tv_sec, A.tv_nsec - B.tv_nsec};
  if (difference.tv_nsec < 0) {
    --difference.tv_sec;
    difference.tv_nsec += 1000000000;
  }
  return difference;
}

}  // namespace

TEvenement::TEvenement()
    : FDescripteur(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)),
      FCodeErreurCreation(FDescripteur < 0 ? DerniereErreurSysteme() : CodesErreur::Succes) {}

TEvenement::~TEvenement() {
  if (FDescripteur >= 0) close(FDescripteur);
}

void TEvenement::Signaler() {
  if (FEtat.exchange(kSignale) != kEndormi) return;
  const uint64_t un = 1;
  // Only a full counter refuses the write, and the descriptor is then readable anyway.
  const ssize_t ecrits = write(FDescripteur, &un, sizeof un);
  (void)ecrits;
}

bool TEvenement::Consommer() {
  int signale = kSignale;
  return FEtat.compare_exchange_strong(signale, kLibre);
}

bool TEvenement::AnnoncerSommeil() {
  int libre = kLibre;
  if (FEtat.compare_exchange_strong(libre, kEndormi)) return true;
  // Set since the last check: reset it instead of sleeping.
  FEtat.store(kLibre);
  return false;
}

bool TEvenement::Reveiller() { return FEtat.exchange(kLibre) == kSignale; }

void TEvenement::Vider() {
  uint64_t valeur;
  const ssize_t lus = read(FDescripteur, &valeur, sizeof valeur);
  (void)lus;
}

bool TEvenement::Attendre(int64_t ADelaiMs) {
  if (Consommer()) return true;
  timespec echeance{};
  if (ADelaiMs > 0) {
    clock_gettime(CLOCK_MONOTONIC, &echeance);
    echeance.tv_sec += static_cast<time_t>(ADelaiMs / 1000);
    echeance.tv_nsec += static_cast<long>(ADelaiMs % 1000) * 1000000;
    if (echeance.tv_nsec >= 1000000000) {
      ++echeance.tv_sec;
      echeance.tv_nsec -= 1000000000;
    }
  }
  for (;;) {
    if (!AnnoncerSommeil()) return true;
    timespec delai{};
    if (ADelaiMs > 0) {
      timespec maintenant;
      clock_gettime(CLOCK_MONOTONIC, &maintenant);
      delai = Ecart(echeance, maintenant);
      if (delai.tv_sec < 0) delai = {};
    }
    pollfd attente{FDescripteur, POLLIN, 0};
    const int pret = ppoll(&attente, 1, ADelaiMs > 0 ? &delai : nullptr, nullptr);
    if (pret > 0) Vider();
    if (Reveiller()) return true;
    // A time-out or a signal; else the write of a set already taken, which ends nothing.
    if (pret <= 0) return false;
  }
}

bool TEvenement::AttendreCeluiCiOu(TEvenement& AAutre) {
  for (;;) {
    if (Consommer()) return true;
    if (AAutre.Consommer()) return false;
    if (!AnnoncerSommeil()) return true;
    if (!AAutre.AnnoncerSommeil()) {
      if (Reveiller()) {
        // Both set: this one is taken, the other stays set.
        AAutre.Signaler();
        return true;
      }
      return false;
    }
    pollfd attentes[2] = {{FDescripteur, POLLIN, 0}, {AAutre.FDescripteur, POLLIN, 0}};
    const int pret = ppoll(attentes, 2, nullptr, nullptr);
    if (pret > 0) {
      if (attentes[0].revents) Vider();
      if (attentes[1].revents) AAutre.Vider();
    }
    const bool celuiCi = Reveiller();
    // The other set meanwhile stays set when this one is taken.
    const bool autre = AAutre.Reveiller();
    if (celuiCi) {
      if (autre) AAutre.Signaler();
      return true;
    }
    if (autre) return false;
  }
}
