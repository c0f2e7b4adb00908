#include "CommunProduits/Plateforme/SourcesBouclePrincipale.h"

#include <signal.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/resource.h>
#include <sys/signalfd.h>
#include <sys/timerfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <fstream>

#include "CommunProduits/Base/Exception.h"
#include "CommunProduits/Base/Format.h"
#include "CommunProduits/Plateforme/Descripteurs.h"
#include "CommunProduits/Plateforme/ErreursSysteme.h"

namespace {

// The refusal of a call of the loop's sources, raised at the caller that asked for it.
[[noreturn]] void LeverErreurAppel(const char16_t* AAppel) {
  const uint32_t code = DerniereErreurSysteme();
  throw EOSError(Format(u"%s : erreur système %d, %s", {AAppel, code, MessageErreurSysteme(code)}));
}

sigset_t SignauxArret() {
  sigset_t signaux;
  sigemptyset(&signaux);
  sigaddset(&signaux, SIGTERM);
  sigaddset(&signaux, SIGINT);
  sigaddset(&signaux, SIGHUP);
  return signaux;
}

class TSourcesBouclePrincipaleLinux final : public ISourcesBouclePrincipale {
 public:
  ~TSourcesBouclePrincipaleLinux() override {
    FermerDescripteur(FSignaux);
    FermerDescripteur(FTimer);
    FermerDescripteur(FReveil);
    FermerDescripteur(FEpoll);
  }

  uint32_t Ouvrir() {
    const sigset_t signaux = SignauxArret();
    FEpoll = epoll_create1(EPOLL_CLOEXEC);
    if (FEpoll < 0) return DerniereErreurSysteme();
    FReveil = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (FReveil < 0) return DerniereErreurSysteme();
    FTimer = timerfd_create(CLOCK_BOOTTIME, TFD_CLOEXEC | TFD_NONBLOCK);
    if (FTimer < 0) return DerniereErreurSysteme();
    FSignaux = signalfd(-1, &signaux, SFD_CLOEXEC | SFD_NONBLOCK);
    if (FSignaux < 0) return DerniereErreurSysteme();
    for (const int descripteur : {FReveil, FTimer, FSignaux})
      if (!Ajouter(descripteur)) return DerniereErreurSysteme();
    return CodesErreur::Succes;
  }

  void Reveiller() override {
    const uint64_t un = 1;
    // A full counter (EAGAIN) is still a pending wake-up.
    (void)!write(FReveil, &un, sizeof un);
  }

  void ArmerEcheance(std::optional<int64_t> AEcheance) override {
    itimerspec valeur{};
    if (AEcheance) {
      // Relative to the injectable tick, so that the deadline means what the loop timers mean.
      const int64_t delai = std::max<int64_t>(*AEcheance - Horloge().Tick(), 0);
      valeur.it_value.tv_sec = delai / 1000;
      valeur.it_value.tv_nsec = (delai % 1000) * 1000000;
      if (delai == 0) valeur.it_value.tv_nsec = 1;  // 0 would disarm it
    }
    if (timerfd_settime(FTimer, 0, &valeur, nullptr) != 0) LeverErreurAppel(u"timerfd_settime");
  }

  void Surveiller(int ADescripteur) override {
    if (!Ajouter(ADescripteur)) LeverErreurAppel(u"epoll_ctl(EPOLL_CTL_ADD)");
  }

  void NePlusSurveiller(int ADescripteur) override {
    if (epoll_ctl(FEpoll, EPOLL_CTL_DEL, ADescripteur, nullptr) != 0)
      LeverErreurAppel(u"epoll_ctl(EPOLL_CTL_DEL)");
  }

  TypeSourcesPretes Attendre(bool ABloquer) override {
    TypeSourcesPretes prets;
    epoll_event evenements[16];
    int nombre;
    do {
      nombre = epoll_wait(FEpoll, evenements, std::size(evenements), ABloquer ? -1 : 0);
    } while (nombre < 0 && errno == EINTR);
    for (int i = 0; i < nombre; ++i) {
      const int descripteur = static_cast<int>(evenements[i].data.u64);
      if (descripteur == FReveil) {
        uint64_t compte;
        (void)!read(FReveil, &compte, sizeof compte);
        prets.Reveil = true;
      } else if (descripteur == FTimer) {
        uint64_t expirations;
        prets.Echeance = read(FTimer, &expirations, sizeof expirations) > 0;
      } else if (descripteur == FSignaux) {
        signalfd_siginfo info;
        while (read(FSignaux, &info, sizeof info) == sizeof info)
          prets.Signaux.push_back(static_cast<int>(info.ssi_signo));
      } else {
        prets.Descripteurs.push_back(descripteur);
      }
    }
    return prets;
  }

  int DescripteurAttente() const override { return FEpoll; }

 private:
  bool Ajouter(int ADescripteur) {
    epoll_event evenement{};
    evenement.events = EPOLLIN;
    evenement.data.u64 = static_cast<uint64_t>(ADescripteur);
    return epoll_ctl(FEpoll, EPOLL_CTL_ADD, ADescripteur, &evenement) == 0;
  }

  int FEpoll = kDescripteurInvalide;
  int FReveil = kDescripteurInvalide;
  int FTimer = kDescripteurInvalide;
  int FSignaux = kDescripteurInvalide;
};

}  // namespace

uint32_t CreerSourcesBouclePrincipale(std::unique_ptr<ISourcesBouclePrincipale>& ASources) {
  auto sources = std::make_unique<TSourcesBouclePrincipaleLinux>();
  if (const uint32_t code = sources->Ouvrir()) return code;
  ASources = std::move(sources);
  return CodesErreur::Succes;
}

void BloquerSignauxArret() {
  const sigset_t signaux = SignauxArret();
  pthread_sigmask(SIG_BLOCK, &signaux, nullptr);
  signal(SIGPIPE, SIG_IGN);
}

uint32_t EleverLimiteDescripteurs() {
  rlimit limite{};
  if (getrlimit(RLIMIT_NOFILE, &limite) != 0) return DerniereErreurSysteme();
  rlim_t cible = limite.rlim_max;
  if (cible == RLIM_INFINITY) {
    // setrlimit refuses a soft limit above nr_open.
    std::ifstream nrOpen("/proc/sys/fs/nr_open");
    if (!(nrOpen >> cible)) return CodesErreur::AccesRefuse;
  }
  if (limite.rlim_cur >= cible) return CodesErreur::Succes;
  limite.rlim_cur = cible;
  return setrlimit(RLIMIT_NOFILE, &limite) == 0 ? CodesErreur::Succes : DerniereErreurSysteme();
}

void TSourcesBouclePrincipaleMemoire::Reveiller() {
  std::lock_guard verrou(FVerrou);
  FPrets.Reveil = true;
}

void TSourcesBouclePrincipaleMemoire::Surveiller(int ADescripteur) {
  FSurveilles.push_back(ADescripteur);
}

void TSourcesBouclePrincipaleMemoire::NePlusSurveiller(int ADescripteur) {
  std::erase(FSurveilles, ADescripteur);
  std::lock_guard verrou(FVerrou);
  std::erase(FPrets.Descripteurs, ADescripteur);
}

void TSourcesBouclePrincipaleMemoire::SimulerSignal(int ASignal) {
  std::lock_guard verrou(FVerrou);
  FPrets.Signaux.push_back(ASignal);
}

void TSourcesBouclePrincipaleMemoire::SimulerDescripteurPret(int ADescripteur) {
  if (std::find(FSurveilles.begin(), FSurveilles.end(), ADescripteur) == FSurveilles.end()) return;
  std::lock_guard verrou(FVerrou);
  FPrets.Descripteurs.push_back(ADescripteur);
}

TypeSourcesPretes TSourcesBouclePrincipaleMemoire::Collecter() {
  TypeSourcesPretes prets;
  {
    std::lock_guard verrou(FVerrou);
    prets = std::move(FPrets);
    FPrets = {};
  }
  prets.Echeance = FEcheance && *FEcheance <= FHorloge.Tick();
  return prets;
}

TypeSourcesPretes TSourcesBouclePrincipaleMemoire::Attendre(bool ABloquer) {
  TypeSourcesPretes prets = Collecter();
  if (!prets.Vide() || !ABloquer) return prets;
  const int64_t limite = FEcheance ? *FEcheance - FHorloge.Tick() : 0;
  FSommeils.push_back(limite);
  if (FEcheance) {
    FHorloge.Avancer(limite);
    return Collecter();
  }
  if (!FSurSommeilSansFin) throw ESommeilSansFin{"sleep without limit and nothing to end it"};
  FSurSommeilSansFin();
  return Collecter();
}
