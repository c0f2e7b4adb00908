#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "CommunProduits/Objets/Nombres/Octets.h"
#include "CommunProduits/Plateforme/Horloge.h"
#include "CommunProduits/Plateforme/Sockets.h"
#include "CommunProduits/Transports/SequenceurOperationsOverlapped.h"
#include "relay/signalement/AdmissionSignalementUdp.h"
#include "relay/signalement/ParamSignalementUdp.h"

class TSequenceurSignalementUdp;

// A pending receive of one datagram, with its sender.
class TParamWSARecvFrom final : public TParamOperationOverlapped {
 public:
  KZ_CLASSE(TParamWSARecvFrom, TParamOperationOverlapped)
  static constexpr uint32_t kTailleTampon = 2048;

  explicit TParamWSARecvFrom(TSequenceurSignalementUdp& ASequenceur) : FSequenceur(ASequenceur) {}
  void TraiterTerminaison(uint32_t ACode, uint32_t ANbOctets) override;

  std::array<uint8_t, kTailleTampon> FTampon{};
  TAdresseSocket FAdresseDistante;

 private:
  TSequenceurSignalementUdp& FSequenceur;
};

// A pending answer; its end does nothing.
class TParamWSASendTo final : public TParamOperationOverlapped {
 public:
  KZ_CLASSE(TParamWSASendTo, TParamOperationOverlapped)
  explicit TParamWSASendTo(const TAdresseSocket& AAdresse) : FAdresse(AAdresse) {}
  void TraiterTerminaison(uint32_t, uint32_t) override {}

  const TAdresseSocket FAdresse;
};

// A receive to post again once the tick reaches Echeance; pending until then.
class TParamPauseReception final : public TParamOperationOverlapped {
 public:
  KZ_CLASSE(TParamPauseReception, TParamOperationOverlapped)
  TParamPauseReception(TSequenceurSignalementUdp& ASequenceur, int64_t AEcheance);
  void TraiterTerminaison(uint32_t ACode, uint32_t ANbOctets) override;

  const int64_t Echeance;

 private:
  TSequenceurSignalementUdp& FSequenceur;
};

// The commands operation: a post asks the loop to stop.
class TParamCommandeDemanderArret final : public TParamOperationOverlapped {
 public:
  KZ_CLASSE(TParamCommandeDemanderArret, TParamOperationOverlapped)
  explicit TParamCommandeDemanderArret(TSequenceurSignalementUdp& ASequenceur)
      : FSequenceur(ASequenceur) {}
  void TraiterTerminaison(uint32_t ACode, uint32_t ANbOctets) override;

 private:
  TSequenceurSignalementUdp& FSequenceur;
};

// One UDP socket of one family answering discovery requests with the prepared answer, two
// receives posted at all times. A receive that fails at once (not pending) is posted again after
// a pause doubling from 10 ms to 1000 ms, reset by the next datagram: no busy loop.
//
// Thread: created on the main thread; Initialiser, Boucler, Finaliser and the handlers on the UDP
// thread; SignalerCommandes (the stop) from any thread.
class TSequenceurSignalementUdp final : public TSequenceurOperationsOverlapped {
 public:
  KZ_CLASSE(TSequenceurSignalementUdp, TSequenceurOperationsOverlapped)
  static constexpr int64_t kPauseMin = 10;
  static constexpr int64_t kPauseMax = 1000;

  // AParam and AAdmission (null: every request admitted) outlive the sequencer; the answer is the
  // sequencer's own copy. A port, when given, replaces the Linux one.
  TSequenceurSignalementUdp(const TParamSignalementUdp& AParam, bool AIPv6, TBytes AMessage,
                            IAdmissionSignalementUdp* AAdmission, IHorloge& AHorloge,
                            std::unique_ptr<IPortTerminaison> APort = nullptr);
  ~TSequenceurSignalementUdp() override;

  // Opens, binds and joins; raises "Échec du signalement sur le réseau en UDP ..." (the owner of
  // a busy port named when it can be). Posts two receives.
  void Initialiser();
  // Closes the socket when it is open.
  void Finaliser();
  // Cancels every pending operation: the loop ends without posting anything again.
  void DemanderArret();

  // The address bound, known after Initialiser.
  const TAdresseSocket& AdresseLocale() const { return FAdresseLocale; }

 private:
  friend class TParamWSARecvFrom;
  friend class TParamPauseReception;

  void LancerReception();
  void SurReceptionTerminee(const TParamWSARecvFrom& AReception, uint32_t ACode,
                            uint32_t ANbOctets);
  void EnvoyerMessageSignalement(const TAdresseSocket& AAdresse);
  void PlanifierReception();
  void TraiterAttenteEcoulee() override;
  void AjusterAttente();
  [[noreturn]] void LeverEchec(StringView AAppel, uint32_t ACode);

  const TParamSignalementUdp& FParam;
  const bool FIPv6;
  const TBytes FMessage;
  IAdmissionSignalementUdp* const FAdmission;
  IHorloge& FHorloge;
  THandle FSocket = INVALID_HANDLE_VALUE;
  TAdresseSocket FAdresseLocale;
  int64_t FPause = 0;  // the last pause, 0 after a datagram
};
