/*
 * Points the client connector at the main server, from a text address and a port to its
 * activation. Connecter reads a numeric address directly and otherwise goes through the given
 * resolver or ResoudreEnAttendant, which runs the lookup on a TThreadResolution and waits on a
 * TConditionThreadFini. GetAdresseIpServeur and EstServeurLocal work from the address the
 * connector holds, not from the text that was given.
 */
#include "relay/connexions/ConnecteurServeurPrincipal.h"

#include <string>

#include "CommunProduits/Execution/KzThread.h"
#include "CommunProduits/Transports/ListesAdressesIp.h"
#include "CommunProduits/Transports/UtilitairesWinsock.h"

namespace {

constexpr int32_t kTypeSocketFlux = 1;  // SOCK_STREAM in the Windows numbers

// Looks up one name on a worker thread, with its own copies of the texts. Adresses takes no lock:
// the worker writes it, and the caller reads it only after AttendreFin.
class TThreadResolution final : public TKzThread {
 public:
  KZ_CLASSE(TThreadResolution, TKzThread)
  TThreadResolution(const IPtr<IReveilThread>& AReveil, StringView ANoeud, StringView AService)
      : TKzThread(AReveil, false), FNoeud(ANoeud), FService(AService) {}

  std::vector<TAdresseSocket> Adresses;

 protected:
  void Execute() override {
    Adresses = ResoudreNom(FNoeud, FService, 0, kFamilleNonSpecifiee, kTypeSocketFlux, 0);
    ReveillerThreadPrincipal();
  }

 private:
  const String FNoeud;
  const String FService;
};

// Satisfied by the end of the thread alone, whatever the two flags say. It keeps a plain
// reference, so the thread must outlive it.
class TConditionThreadFini final : public TImplemente<TObjetInterfacable, IConditionFinDAttente> {
 public:
  explicit TConditionThreadFini(const TKzThread& AThread) : TImplemente(true), FThread(AThread) {}
  bool EstAtteinte(bool, bool) override { return FThread.GetFini(); }

 private:
  const TKzThread& FThread;
};

}  // namespace

TModuleClientVclComm::TModuleClientVclComm(const IPtr<IConnecteurSockets>& AConnecteur,
                                           const IPtr<IAttente>& AAttente, TResolveurNom AResolveur)
    : TImplemente(true),
      FConnecteur(AConnecteur),
      FAttente(AAttente),
      FResolveur(std::move(AResolveur)) {}

TBytes TModuleClientVclComm::GetAdresseIpServeur() {
  const TAdresseSocket adresse = FConnecteur->GetAdresse();
  if (adresse.Famille == kFamilleIPv4)
    return TBytes(adresse.OctetsIPv4(), adresse.OctetsIPv4() + 4);
  if (adresse.Famille == kFamilleIPv6)
    return TBytes(adresse.OctetsIPv6(), adresse.OctetsIPv6() + 16);
  return {};
}

void TModuleClientVclComm::Connecter(StringView AAdresse, uint16_t APort) {
  FAdresseServeur = String(AAdresse);
  FPortServeur = APort;
  // The connector is left as it was here: neither its address nor its activity changes.
  if (AAdresse.empty() || APort == 0) return;
  TAdresseSocket adresse;
  if (!EssayerTexteEnAdresseSocket(kFamilleIPv4, AAdresse, adresse) &&
      !EssayerTexteEnAdresseSocket(kFamilleIPv6, AAdresse, adresse)) {
    const String service = DepuisUtf8(std::to_string(APort));
    adresse = PremiereAdresseIPv4(FResolveur ? FResolveur(AAdresse, service)
                                             : ResoudreEnAttendant(AAdresse, service));
  }
  // Applied to numeric and resolved addresses alike, and before SetAdresse, which receives the
  // complete address ahead of the activation.
  adresse.DefinirPort(APort);
  FConnecteur->SetAdresse(adresse);
  FConnecteur->Activer(true);
}

bool TModuleClientVclComm::EstServeurLocal() {
  const TBytes adresse = GetAdresseIpServeur();
  return EstAdresseIpPrivee(adresse) || EstAdresseIpBouclage(adresse);
}

std::vector<TAdresseSocket> TModuleClientVclComm::ResoudreEnAttendant(StringView ANoeud,
                                                                      StringView AService) {
  // A slow or failing DNS lookup must not stop the main thread from routing the clients.
  auto* thread = new TThreadResolution(IPtr<IReveilThread>(FAttente.get()), ANoeud, AService);
  // An error is kept rather than left to propagate, so that the thread object is destroyed on both
  // paths before the caller sees it.
  std::exception_ptr erreur;
  std::vector<TAdresseSocket> adresses;
  try {
    thread->Demarrer();
    FAttente->Attendre(CreerReference<IConditionFinDAttente, TConditionThreadFini>(*thread), 100);
    // Joins the worker even if the wait above returned early; its error and its result are read
    // only after this.
    thread->AttendreFin();
    erreur = thread->PrendreExceptionFin();
    adresses = std::move(thread->Adresses);
  } catch (...) {
    erreur = std::current_exception();
  }
  Detruire(thread);
  if (erreur) std::rethrow_exception(erreur);
  return adresses;
}
