/*
 * Answers discovery requests on one UDP socket through overlapped operations. Initialiser opens
 * the socket and posts the receives; from then on each completion calls back into the sequencer,
 * which posts the next receive, filters the datagram and sends the prepared answer. Failed starts
 * become pause operations, which no I/O completes: the loop's maximum wait is kept on the earliest
 * of them. The operations, the socket and the last pause length are shared without a lock, so the
 * handlers must stay on the loop's thread.
 */
#include "relay/signalement/SequenceurSignalementUdp.h"

#include <algorithm>
#include <vector>

#include "CommunProduits/Base/ChainesRessources.h"
#include "CommunProduits/Base/Exception.h"
#include "CommunProduits/Base/Format.h"
#include "CommunProduits/Objets/Erreurs/ErreursWindows.h"
#include "CommunProduits/Plateforme/ErreursSysteme.h"
#include "CommunProduits/Plateforme/ProprietairesPorts.h"

// The indexes refer to the list in LeverEchec: 0 is the code, 1 the system's message, 2 the name
// of the call.
KZ_CHAINE_RESSOURCE(SequenceurSignalementUdp, Echec,
                    u"Échec du signalement sur le réseau en UDP (%2:s, %0:d) : %1:s");
KZ_CHAINE_RESSOURCE(SequenceurSignalementUdp, PortUtilise,
                    u"Échec du signalement sur le réseau en UDP sur le port %0:d car "
                    u"l'application %1:s utilise ce port.");

namespace {

// Takes over the given port or creates one; a creation error is raised before the sequencer
// exists.
std::unique_ptr<IPortTerminaison> PortOuNouveau(std::unique_ptr<IPortTerminaison> APort) {
  if (APort) return APort;
  const uint32_t code = CreerPortTerminaison(APort);
  if (code != 0) RaiserErreurSysteme(u"CreateIoCompletionPort", code);
  return APort;
}

}  // namespace

void TParamWSARecvFrom::TraiterTerminaison(uint32_t ACode, uint32_t ANbOctets) {
  FSequenceur.SurReceptionTerminee(*this, ACode, ANbOctets);
}

TParamPauseReception::TParamPauseReception(TSequenceurSignalementUdp& ASequenceur,
                                           int64_t AEcheance)
    : Echeance(AEcheance), FSequenceur(ASequenceur) {
  // Marked as pending because no system call starts a pause: it ends through TraiterAttenteEcoulee
  // or DemanderArret.
  SetCodeDebut(CodesErreur::EnCours);
}

void TParamPauseReception::TraiterTerminaison(uint32_t, uint32_t) { FSequenceur.LancerReception(); }

void TParamCommandeDemanderArret::TraiterTerminaison(uint32_t ACode, uint32_t) {
  // The loop's expiries come here with 258; only a post is the stop.
  if (ACode == 0) FSequenceur.DemanderArret();
}

TSequenceurSignalementUdp::TSequenceurSignalementUdp(const TParamSignalementUdp& AParam, bool AIPv6,
                                                     TBytes AMessage,
                                                     IAdmissionSignalementUdp* AAdmission,
                                                     IHorloge& AHorloge,
                                                     std::unique_ptr<IPortTerminaison> APort)
    : TSequenceurOperationsOverlapped(PortOuNouveau(std::move(APort))),
      FParam(AParam),
      FIPv6(AIPv6),
      FMessage(std::move(AMessage)),
      FAdmission(AAdmission),
      FHorloge(AHorloge) {
  SetParamCommandes(std::make_unique<TParamCommandeDemanderArret>(*this));
}

TSequenceurSignalementUdp::~TSequenceurSignalementUdp() { Finaliser(); }

void TSequenceurSignalementUdp::LeverEchec(StringView AAppel, uint32_t ACode) {
  throw Exception(Format(ChargerChaine(SequenceurSignalementUdp_RS_Echec),
                         {ACode, MessageErreurSysteme(ACode), AAppel}));
}

// The order matters: the socket is attached to the completion port before any receive is posted,
// and bound before the group is joined. A failure raises with the socket still open; Finaliser
// closes it.
void TSequenceurSignalementUdp::Initialiser() {
  TAdresseSocket adresse;
  adresse.Famille = FIPv6 ? kFamilleIPv6 : kFamilleIPv4;
  adresse.DefinirPort(FParam.Port());
  if (const uint32_t code = CreerSocketUdp(adresse.Famille, FSocket)) LeverEchec(u"socket", code);
  AttacherAPortTerminaison(FSocket);
  if (const uint32_t code = LierSocket(FSocket, adresse)) {
    if (code == CodesErreur::WsaAdresseUtilisee) {
      const String proprietaire =
          FIPv6 ? ProprietairePortUdpIPv6(FParam.Port()) : ProprietairePortUdpIPv4(FParam.Port());
      // Without a known owner, the busy port is reported by the general bind error below.
      if (!proprietaire.empty())
        throw Exception(Format(ChargerChaine(SequenceurSignalementUdp_RS_PortUtilise),
                               {FParam.Port(), proprietaire}));
    }
    LeverEchec(u"bind", code);
  }
  // Read back after the bind, because the joins below take the IPv6 scope or the local IPv4
  // address from it.
  if (const uint32_t code = AdresseLocaleSocket(FSocket, FAdresseLocale))
    LeverEchec(u"getsockname", code);
  uint32_t code = 0;
  // IPv6 joins its group in every case; the setting governs IPv4 alone. With no join, the code
  // stays 0.
  if (FIPv6)
    code = JoindreGroupeMulticastIPv6(FSocket, FParam.AdresseMulticastIPv6().data(),
                                      FAdresseLocale.Portee());
  else if (FParam.JoindreGroupeMulticastIPv4())
    code = JoindreGroupeMulticastIPv4(FSocket, FParam.AdresseMulticastIPv4().data(),
                                      FAdresseLocale.OctetsIPv4());
  if (code != 0) LeverEchec(u"setsockopt", code);
  LancerReception();
  LancerReception();
}

// May be called twice, by the thread's end and by the destructor: the reset handle makes the
// second call do nothing.
void TSequenceurSignalementUdp::Finaliser() {
  if (FSocket == INVALID_HANDLE_VALUE) return;
  FermerHandle(FSocket);
  FSocket = INVALID_HANDLE_VALUE;
}

void TSequenceurSignalementUdp::LancerReception() {
  // The sequencer holds the operation before the call starts, so that the buffer, the sender's
  // address and the overlapped block exist until the completion.
  TParamWSARecvFrom& reception = AjouterParamOperation(std::make_unique<TParamWSARecvFrom>(*this));
  uint32_t nbOctets = 0;
  // The start code is kept because SurReceptionTerminee needs it to tell a receive that could not
  // start from one that failed later.
  reception.SetCodeDebut(PortTerminaison().RecevoirDe(
      FSocket, reception.FTampon.data(), TParamWSARecvFrom::kTailleTampon,
      reception.FAdresseDistante, reception.PtrOverlapped(), nbOctets));
  reception.SetNbOctetsDebut(nbOctets);
}

void TSequenceurSignalementUdp::SurReceptionTerminee(const TParamWSARecvFrom& AReception,
                                                     uint32_t ACode, uint32_t ANbOctets) {
  const uint32_t debut = AReception.CodeDebut();
  // A datagram larger than the 2048-byte buffer still counts as received: the header test needs
  // its first bytes only.
  const bool recu = ACode == 0 || ACode == CodesErreur::WsaMessageTropLong;
  if (!recu && debut != 0 && debut != CodesErreur::EnCours &&
      debut != CodesErreur::WsaMessageTropLong) {
    // The receive could not even start: posting it again at once would spin.
    PlanifierReception();
    return;
  }
  // Posted before the datagram is handled, so that the number of receives does not drop meanwhile.
  // A receive that started and failed later also comes here, and is replaced without a pause.
  LancerReception();
  if (!recu) return;
  FPause = 0;
  const std::span<const uint8_t> datagramme(AReception.FTampon.data(), ANbOctets);
  // The header test comes first, so other datagrams do not reach the admission limits.
  if (EstDemandeSignalement(datagramme) &&
      (!FAdmission || FAdmission->Admettre(datagramme, AReception.FAdresseDistante)))
    EnvoyerMessageSignalement(AReception.FAdresseDistante);
  // The other receive may still be in a pause, and time has passed: its remaining wait is computed
  // again.
  AjusterAttente();
}

// Each send keeps its own copy of the address, while all share FMessage, which is constant and
// lives as long as the sequencer.
void TSequenceurSignalementUdp::EnvoyerMessageSignalement(const TAdresseSocket& AAdresse) {
  TParamWSASendTo& envoi = AjouterParamOperation(std::make_unique<TParamWSASendTo>(AAdresse));
  uint32_t nbOctets = 0;
  envoi.SetCodeDebut(PortTerminaison().EnvoyerA(FSocket, FMessage.data(),
                                                static_cast<uint32_t>(FMessage.size()),
                                                envoi.FAdresse, envoi.PtrOverlapped(), nbOctets));
  envoi.SetNbOctetsDebut(nbOctets);
}

void TSequenceurSignalementUdp::PlanifierReception() {
  // From 0 the pauses run 10, 20, 40, 80, 160, 320, 640, then 1000, since 1280 is cut to the
  // maximum.
  FPause = std::clamp(FPause * 2, kPauseMin, kPauseMax);
  AjouterParamOperation(std::make_unique<TParamPauseReception>(*this, FHorloge.Tick() + FPause));
  AjusterAttente();
}

// Sets the loop's wait to the earliest pause: with deadlines 1010 and 1040 at tick 1000, it is 10.
// An overdue pause gives 1, because 0 is the value set when no pause is pending.
void TSequenceurSignalementUdp::AjusterAttente() {
  int64_t prochaine = 0;
  PourChaqueOperation([&prochaine](TParamOperationOverlapped& AOperation) {
    if (const auto* pause = dynamic_cast<const TParamPauseReception*>(&AOperation))
      if (prochaine == 0 || pause->Echeance < prochaine) prochaine = pause->Echeance;
  });
  SetAttenteMax(prochaine == 0 ? 0 : std::max<int64_t>(1, prochaine - FHorloge.Tick()));
}

void TSequenceurSignalementUdp::TraiterAttenteEcoulee() {
  const int64_t maintenant = FHorloge.Tick();
  // Collected first and ended afterwards: ending a pause frees it and posts a receive, which would
  // change the operations while they are being walked.
  std::vector<TParamOperationOverlapped*> echues;
  PourChaqueOperation([&](TParamOperationOverlapped& AOperation) {
    if (const auto* pause = dynamic_cast<const TParamPauseReception*>(&AOperation))
      if (pause->Echeance <= maintenant) echues.push_back(&AOperation);
  });
  for (TParamOperationOverlapped* pause : echues) TerminerOperation(*pause, 0, 0);
  AjusterAttente();
}

void TSequenceurSignalementUdp::DemanderArret() {
  // With the pauses about to go, the loop has no deadline left to wait for.
  SetAttenteMax(0);
  PortTerminaison().Annuler(FSocket);
  std::vector<TParamOperationOverlapped*> pauses;
  PourChaqueOperation([&pauses](TParamOperationOverlapped& AOperation) {
    AOperation.SetOperationAnnulee(true);
    if (dynamic_cast<const TParamPauseReception*>(&AOperation)) pauses.push_back(&AOperation);
  });
  // No I/O ends a pause: it is freed here, unrun.
  for (TParamOperationOverlapped* pause : pauses)
    TerminerOperation(*pause, CodesErreur::OperationAnnulee, 0);
}
