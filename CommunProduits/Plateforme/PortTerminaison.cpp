#include "CommunProduits/Plateforme/PortTerminaison.h"

#include "CommunProduits/Plateforme/CoeurPortTerminaison.h"
#include "CommunProduits/Plateforme/ErreursSysteme.h"

uint32_t IPortTerminaison::RecevoirDe(THandle, void*, uint32_t, TAdresseSocket&, TOverlapped*,
                                      uint32_t& ANbOctets) {
  ANbOctets = 0;
  return CodesErreur::NonSupporte;
}

uint32_t IPortTerminaison::EnvoyerA(THandle, const void*, uint32_t, const TAdresseSocket&,
                                    TOverlapped*, uint32_t& ANbOctets) {
  ANbOctets = 0;
  return CodesErreur::NonSupporte;
}

void IPortTerminaison::Annuler(THandle) {}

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
  uint32_t RecevoirDe(THandle AHandle, void* ATampon, uint32_t ATaille, TAdresseSocket& ASource,
                      TOverlapped* AOverlapped, uint32_t& ANbOctets) override {
    ANbOctets = 0;
    std::shared_ptr<TObjetHandle> objet;
    if (const uint32_t code = SocketUdp(AHandle, objet)) return code;
    return FCoeur->RecevoirDe(*objet, ATampon, ATaille, ASource, AOverlapped, ANbOctets);
  }
  uint32_t EnvoyerA(THandle AHandle, const void* ADonnees, uint32_t ATaille,
                    const TAdresseSocket& ADestination, TOverlapped* AOverlapped,
                    uint32_t& ANbOctets) override {
    ANbOctets = 0;
    std::shared_ptr<TObjetHandle> objet;
    if (const uint32_t code = SocketUdp(AHandle, objet)) return code;
    return FCoeur->EnvoyerA(*objet, ADonnees, ATaille, ADestination, AOverlapped, ANbOctets);
  }
  void Annuler(THandle AHandle) override { FCoeur->Annuler(AHandle); }

 private:
  // An open UDP socket attached to this port.
  uint32_t SocketUdp(THandle AHandle, std::shared_ptr<TObjetHandle>& AObjet) const {
    AObjet = TrouverHandle(AHandle);
    if (!AObjet || AObjet->Genre() != TypeGenreHandle::SocketUdp)
      return CodesErreur::HandleInvalide;
    return AObjet->Port() == FCoeur.get() ? 0 : CodesErreur::ParametreIncorrect;
  }

  std::shared_ptr<TCoeurPortTerminaison> FCoeur;
};

}  // namespace

uint32_t CreerPortTerminaison(std::unique_ptr<IPortTerminaison>& APort) {
  std::shared_ptr<TCoeurPortTerminaison> coeur;
  const uint32_t code = TCoeurPortTerminaison::Creer(coeur);
  if (code == 0) APort = std::make_unique<TPortTerminaisonLinux>(std::move(coeur));
  return code;
}
