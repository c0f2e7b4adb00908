#include "CommunProduits/Plateforme/PortTerminaison.h"

#include "CommunProduits/Plateforme/CoeurPortTerminaison.h"

namespace {

class TPortTerminaisonLinux final : public IPortTerminaison {
 public:
  explicit TPortTerminaisonLinux(std::shared_ptr<TCoeurPortTerminaison> ACoeur)
      : FCoeur(std::move(ACoeur)) {}
  // Handles still open keep the core alive, but closed: nothing reaches it any more.
  ~TPortTerminaisonLinux() override { FCoeur->Clore(); }

  uint32_t Attacher(THandle AHandle) override {
    std::shared_ptr<TObjetHandle> objet = TrouverHandle(AHandle);
    if (!objet) return CodesErreur::HandleInvalide;
    return FCoeur->Attacher(objet);
  }
  void Signaler(TOverlapped* AOverlapped) override { FCoeur->Poster({AOverlapped, 0, 0}); }
  void Attendre(uint32_t AAttenteMs, TPaquetTerminaison& APaquet) override {
    FCoeur->Attendre(AAttenteMs, APaquet);
  }

 private:
  std::shared_ptr<TCoeurPortTerminaison> FCoeur;
};

}  // namespace

uint32_t CreerPortTerminaison(std::unique_ptr<IPortTerminaison>& APort) {
  std::shared_ptr<TCoeurPortTerminaison> coeur;
  const uint32_t code = TCoeurPortTerminaison::Creer(coeur);
  if (code == 0) APort = std::make_unique<TPortTerminaisonLinux>(std::move(coeur));
  return code;
}
