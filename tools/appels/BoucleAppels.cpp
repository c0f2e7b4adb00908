#include "tools/appels/BoucleAppels.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

#include "CommunProduits/Objets/Modele/ObjetInterfacable.h"

namespace {

class TConditionFonction final : public TImplemente<TObjetInterfacable, IConditionFinDAttente> {
 public:
  KZ_CLASSE(TConditionFonction, TObjetInterfacable)
  explicit TConditionFonction(std::function<bool()> AAtteinte)
      : TImplemente(true), FAtteinte(std::move(AAtteinte)) {}

  bool EstAtteinte(bool AArretDemande, bool) override { return AArretDemande || FAtteinte(); }

 private:
  std::function<bool()> FAtteinte;
};

}  // namespace

void AttendreQue(const IPtr<IAttente>& AAttente, std::function<bool()> AAtteinte,
                 int64_t ADelaiMaxMs) {
  AAttente->Attendre(
      CreerReference<IConditionFinDAttente, TConditionFonction>(std::move(AAtteinte)), ADelaiMaxMs);
}

bool EntreeStandardFermee() {
  pollfd entree{STDIN_FILENO, POLLIN, 0};
  if (poll(&entree, 1, 0) <= 0) return false;
  char tampon[256];
  const ssize_t lus = read(STDIN_FILENO, tampon, sizeof tampon);
  return lus == 0 || (lus < 0 && errno != EINTR && errno != EAGAIN);
}
