#include "CommunProduits/Plateforme/Evenement.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <ctime>

#include "CommunProduits/Plateforme/ErreursSysteme.h"

TEvenement::TEvenement()
    : FDescripteur(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)),
      FCodeErreurCreation(FDescripteur < 0 ? DerniereErreurSysteme() : CodesErreur::Succes) {}

TEvenement::~TEvenement() {
  if (FDescripteur >= 0) close(FDescripteur);
}

void TEvenement::Signaler() {
  const uint64_t un = 1;
  // Only a full counter refuses the write, and the event is then set anyway.
  const ssize_t ecrits = write(FDescripteur, &un, sizeof un);
  (void)ecrits;
}

bool TEvenement::Consommer() {
  uint64_t valeur;
  return read(FDescripteur, &valeur, sizeof valeur) == sizeof valeur;
}

bool TEvenement::Attendre(int64_t ADelaiMs) {
  pollfd attente{FDescripteur, POLLIN, 0};
  timespec delai{static_cast<time_t>(ADelaiMs / 1000),
                 static_cast<long>(ADelaiMs % 1000) * 1000000};
  if (ppoll(&attente, 1, ADelaiMs > 0 ? &delai : nullptr, nullptr) <= 0) return false;
  return Consommer();
}

bool TEvenement::AttendreCeluiCiOu(TEvenement& AAutre) {
  for (;;) {
    pollfd attentes[2] = {{FDescripteur, POLLIN, 0}, {AAutre.FDescripteur, POLLIN, 0}};
    if (ppoll(attentes, 2, nullptr, nullptr) <= 0) continue;
    if (Consommer()) return true;
    if (AAutre.Consommer()) return false;
  }
}
