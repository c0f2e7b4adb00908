#include "CommunProduits/Transports/PointDAttacheServeurSockets.h"

#include "CommunProduits/Base/ChainesRessources.h"
#include "CommunProduits/Base/Format.h"
#include "CommunProduits/Plateforme/ErreursSysteme.h"
#include "CommunProduits/Plateforme/ProprietairesPorts.h"
#include "CommunProduits/Transports/DescriptionsCanaux.h"
#include "CommunProduits/Transports/PointDAttacheSockets.h"
#include "CommunProduits/Transports/UtilitairesWinsock.h"

namespace {

KZ_CHAINE_RESSOURCE(PointDAttacheServeurSockets, PortUtilisePar,
                    u"L'application %0:s utilise déjà le port TCP %1:d.");
KZ_CHAINE_RESSOURCE(PointDAttacheServeurSockets, VerifierPort,
                    u"Vérifiez que le port TCP %d n'est pas utilisé par une autre application.");

}  // namespace

TPointDAttacheServeurSockets::TPointDAttacheServeurSockets(const TAdresseSocket& AAdresse,
                                                           const IPtr<IFiltreSockets>& AFiltre,
                                                           int32_t ANbMaxConnexionsEnAttente)
    : FAdresse(AAdresse), FFiltre(AFiltre), FNbMaxConnexionsEnAttente(ANbMaxConnexionsEnAttente) {
  InitialiserWinsock();
}

TPointDAttacheServeurSockets::~TPointDAttacheServeurSockets() { Fermer(); }

uint32_t TPointDAttacheServeurSockets::Ouvrir(IPortTerminaison& APort) {
  Fermer();
  if (const uint32_t code =
          CreerSocketEcouteTcp(FAdresse, FNbMaxConnexionsEnAttente, FSocketServeur))
    return code;
  return APort.Attacher(FSocketServeur);
}

uint32_t TPointDAttacheServeurSockets::Fermer() {
  if (FSocketServeur == INVALID_HANDLE_VALUE) return 0;
  const uint32_t code = FermerHandle(FSocketServeur);
  FSocketServeur = INVALID_HANDLE_VALUE;
  return code;
}

uint32_t TPointDAttacheServeurSockets::PreparerCanal(IPortTerminaison& APort,
                                                     TOverlapped* AOverlapped, std::span<uint8_t>,
                                                     THandle& AHandle) {
  if (FSocketServeur == INVALID_HANDLE_VALUE) return CodesErreur::HandleInvalide;
  if (const uint32_t code = CreerSocketAttenteTcp(AHandle)) return code;
  if (const uint32_t code = APort.Attacher(AHandle)) return code;
  return AccepterSocketTcp(FSocketServeur, AHandle, AOverlapped);
}

bool TPointDAttacheServeurSockets::FinaliserOuvertureCanal(uint64_t ACanal, THandle AHandle,
                                                           String& ADescription) {
  ADescription.clear();
  TAdresseSocket distante;
  if (AdresseDistanteSocket(AHandle, distante) != 0) return false;
  if (FFiltre && !FFiltre->AccepterAdresse(distante)) return false;
  String texteLocal, texteDistant;
  if (!AdressesSocketEnTexte(AHandle, texteLocal, texteDistant)) return false;
  ADescription = DescriptionSocketServeur(texteLocal, texteDistant, ACanal, AHandle);
  return true;
}

uint32_t TPointDAttacheServeurSockets::FermerCanal(THandle AHandle) {
  return AHandle == INVALID_HANDLE_VALUE ? 0 : FermerHandle(AHandle);
}

void TPointDAttacheServeurSockets::CompleterMessageErreur(String& AMessage, uint32_t ACode) {
  if (ACode != CodesErreur::WsaAdresseUtilisee) return;
  const uint16_t port = FAdresse.Port();
  String proprietaire;
  if (FAdresse.Famille == kFamilleIPv4)
    proprietaire = ProprietairePortTcpIPv4(port);
  else if (FAdresse.Famille == kFamilleIPv6)
    proprietaire = ProprietairePortTcpIPv6(port);
  else
    return;
  AMessage += u"\r\n";
  AMessage += proprietaire.empty()
                  ? Format(ChargerChaine(PointDAttacheServeurSockets_RS_VerifierPort), {port})
                  : Format(ChargerChaine(PointDAttacheServeurSockets_RS_PortUtilisePar),
                           {proprietaire, port});
}

bool TPointDAttacheServeurSockets::EstErreurSignificative(uint32_t ACode) {
  return EstErreurSocketSignificative(ACode);
}
