#include "CommunProduits/Plateforme/SurveillanceDossier.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>

#include "CommunProduits/Plateforme/Descripteurs.h"
#include "CommunProduits/Plateforme/ErreursSysteme.h"
#include "CommunProduits/Plateforme/Horloge.h"

uint32_t MasqueInotify(uint32_t AFiltre) {
  uint32_t masque = 0;
  if (AFiltre & FILE_NOTIFY_CHANGE_LAST_WRITE)
    masque |= IN_CLOSE_WRITE | IN_MODIFY | IN_MOVED_TO | IN_CREATE;
  if (AFiltre & FILE_NOTIFY_CHANGE_FILE_NAME)
    masque |= IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO;
  if (AFiltre & FILE_NOTIFY_CHANGE_SIZE) masque |= IN_MODIFY;
  if (AFiltre & (FILE_NOTIFY_CHANGE_ATTRIBUTES | FILE_NOTIFY_CHANGE_SECURITY)) masque |= IN_ATTRIB;
  return masque;
}

TSurveillanceDossier::TSurveillanceDossier()
    : FArret(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)),
      FCodeErreurCreation(FArret < 0 ? DerniereErreurSysteme() : CodesErreur::Succes) {}

TSurveillanceDossier::~TSurveillanceDossier() {
  FermerSurveillance();
  FermerDescripteur(FArret);
}

void TSurveillanceDossier::Arreter() {
  const uint64_t un = 1;
  // Only a full counter refuses the write, and the stop is then set anyway.
  const ssize_t ecrits = write(FArret, &un, sizeof un);
  (void)ecrits;
}

uint32_t TSurveillanceDossier::Surveiller(StringView ADossier, uint32_t AFiltre,
                                          StringView& AAppel) {
  FermerSurveillance();
  FInotify = inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
  if (FInotify < 0) {
    AAppel = u"inotify_init1";
    return DerniereErreurSysteme();
  }
  // The folder's own removal ends the watch: the worker must fail then, not wait forever.
  if (inotify_add_watch(FInotify, EnUtf8(ADossier).c_str(),
                        MasqueInotify(AFiltre) | IN_DELETE_SELF | IN_ONLYDIR) < 0) {
    AAppel = u"inotify_add_watch";
    const uint32_t erreur = DerniereErreurSysteme();
    FermerSurveillance();
    return erreur;
  }
  return 0;
}

TypeReveilSurveillance TSurveillanceDossier::Attendre(uint32_t& AErreur, StringView& AAppel) {
  return Attendre(-1, AErreur, AAppel);
}

TypeReveilSurveillance TSurveillanceDossier::Attendre(int64_t ADelaiMs, uint32_t& AErreur,
                                                      StringView& AAppel) {
  const int64_t echeance = ADelaiMs < 0 ? 0 : Horloge().Tick() + ADelaiMs;
  for (;;) {
    int64_t delai = -1;
    if (ADelaiMs >= 0) {
      delai = echeance - Horloge().Tick();
      if (delai <= 0) return TypeReveilSurveillance::Delai;
    }
    pollfd attentes[2] = {{FArret, POLLIN, 0}, {FInotify, POLLIN, 0}};
    // Through the clock, so that a test's manual clock lets the time-out pass at once.
    const int prets = Horloge().AttendreDescripteurs(attentes, 2, delai);
    if (prets == 0) continue;
    if (prets < 0) {
      if (errno == EINTR) continue;
      AAppel = u"poll";
      AErreur = DerniereErreurSysteme();
      return TypeReveilSurveillance::Echec;
    }
    if (attentes[0].revents != 0) {
      uint64_t valeur;
      const ssize_t lus = read(FArret, &valeur, sizeof valeur);
      (void)lus;
      return TypeReveilSurveillance::Arret;
    }
    if (attentes[1].revents == 0) continue;
    alignas(inotify_event) char tampon[4096];
    bool notification = false;
    for (;;) {
      const ssize_t lus = read(FInotify, tampon, sizeof tampon);
      if (lus < 0 && errno == EINTR) continue;
      if (lus < 0 && errno == EAGAIN) break;
      if (lus <= 0) {
        AAppel = u"read";
        AErreur = lus < 0 ? DerniereErreurSysteme() : CodesErreur::HandleInvalide;
        return TypeReveilSurveillance::Echec;
      }
      for (ssize_t position = 0; position < lus;) {
        const auto* evenement = reinterpret_cast<const inotify_event*>(tampon + position);
        if (evenement->mask & (IN_IGNORED | IN_DELETE_SELF)) {
          AAppel = u"read";
          AErreur = CodesErreur::FichierIntrouvable;
          return TypeReveilSurveillance::Echec;
        }
        notification = true;
        position += static_cast<ssize_t>(sizeof(inotify_event) + evenement->len);
      }
    }
    if (notification) return TypeReveilSurveillance::Notification;
  }
}

void TSurveillanceDossier::FermerSurveillance() {
  FermerDescripteur(FInotify);
  FInotify = -1;
}
