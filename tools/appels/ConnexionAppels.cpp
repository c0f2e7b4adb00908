/*
 * Opens a ready-to-call connection in the constructor: it activates a pipe client, polls until the
 * server's image is among the client's routes, loads that image's proxies, takes the two services
 * from them and installs a session key. The steps after activation run under a catch that closes
 * what was opened, and the destructor closes through the same method.
 */
#include "tools/appels/ConnexionAppels.h"

#include "CommunProduits/Communication/Connecteurs/ConnecteurClientTubeNomme.h"
#include "CommunProduits/Communication/Interlocuteurs/FabriqueInvocateursInterlocuteurs.h"
#include "CommunProduits/Plateforme/Horloge.h"
#include "tools/appels/BoucleAppels.h"

namespace {

constexpr int64_t kDelaiConnexionMs = 10000;

}  // namespace

TConnexionAppels::TConnexionAppels(const String& ATube, IPtr<IAttente> AAttente,
                                   IPtr<IGestionAttenteMaxInterlocuteur> AGestionAttente) {
  EnregistrerServicesAppels();
  const auto fabrique =
      CreerReference<IFabriqueInvocateursInterlocuteurs, TFabriqueInvocateursInterlocuteurs>(
          kTypeClientTous, AAttente, std::move(AGestionAttente));
  FConnecteur = CreerReference<IConnecteurServiceCommunication, TConnecteurClientTubeNomme>(
      AAttente, ATube, fabrique, 17, 0xC0000000, 0);
  FClient = CreerReference<TInterlocuteurServiceCommunication>(3, FConnecteur, nullptr, false,
                                                               nullptr, nullptr);
  FClient->ActiverConnecteur(true);
  try {
    const int64_t limite = Horloge().Tick() + kDelaiConnexionMs;
    // The predicate stores the image it finds, so a null FImage afterwards means that the limit
    // passed.
    AttendreQue(
        AAttente,
        [&] { return (FImage = ImageServeurAppels(*FClient)) || Horloge().Tick() > limite; }, 100);
    if (!FImage) throw Exception(u"aucun serveur n'a déclaré son image");
    FImage->ChargerProxies(&FParent);
    FService = FImage->GetListeProxies().TryGetService<IServiceAppels>();
    FAppelLent = FImage->GetListeProxies().TryGetService<IServiceAppelLent>();
    if (!FService || !FAppelLent) throw Exception(u"le serveur n'offre pas ses services d'essai");
    InstallerCleSessionAppels(*FService, FImage);
  } catch (...) {
    // A constructor that throws does not get its destructor run, so the closing is done here;
    // FConnecteur and FClient are already set, which Fermer relies on.
    Fermer();
    throw;
  }
}

TConnexionAppels::~TConnexionAppels() { Fermer(); }

void TConnexionAppels::Fermer() {
  FService = nullptr;
  FAppelLent = nullptr;
  // Unloads for the same parent that ChargerProxies was given; FImage is null when the wait ran
  // out.
  if (FImage) FImage->DechargerProxies(&FParent);
  FImage = nullptr;
  FClient->Fermer();
  FConnecteur->Detacher();
}
