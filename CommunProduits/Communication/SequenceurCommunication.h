#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <span>
#include <thread>
#include <unordered_map>

#include "CommunProduits/Communication/AbonneCommunication.h"
#include "CommunProduits/Communication/ControleFluxCanaux.h"
#include "CommunProduits/Communication/DecoupeurFlux.h"
#include "CommunProduits/Communication/EnTeteFlux.h"
#include "CommunProduits/Plateforme/EntreesSorties.h"
#include "CommunProduits/Transports/PointDAttacheCanauxCommunication.h"
#include "CommunProduits/Transports/SequenceurOperationsOverlapped.h"

class TSequenceurCommunication;

// A pending operation of one channel.
class TParamCommunication : public TParamOperationOverlapped {
 public:
  KZ_CLASSE(TParamCommunication, TParamOperationOverlapped)
  TParamCommunication(TSequenceurCommunication& ASequenceur, uint64_t ACanal, THandle AHandle)
      : FSequenceur(ASequenceur), FCanal(ACanal), FHandle(AHandle) {}

  uint64_t Canal() const { return FCanal; }
  THandle Handle() const { return FHandle; }
  // True while the operation must keep its channel open against a stop that is not forced.
  virtual bool EmpecheFermetureCanal() const { return false; }

 protected:
  TSequenceurCommunication& FSequenceur;
  const uint64_t FCanal;
  THandle FHandle;

 private:
  friend class TSequenceurCommunication;
  // The channel's other pending operations: a channel may have thousands of writes waiting.
  TParamCommunication* FPrecedente = nullptr;
  TParamCommunication* FSuivante = nullptr;
};

// Opening one channel: the attach point fills the handle.
class TParamOuvertureCanal final : public TParamCommunication {
 public:
  KZ_CLASSE(TParamOuvertureCanal, TParamCommunication)
  static constexpr size_t kTailleTampon = 16384;

  TParamOuvertureCanal(TSequenceurCommunication& ASequenceur, uint64_t ACanal);

  std::span<uint8_t> Tampon() { return {FTampon.get(), kTailleTampon}; }
  THandle& HandleAOuvrir() { return FHandle; }
  void TraiterTerminaison(uint32_t ACode, uint32_t ANbOctets) override;

 private:
  std::unique_ptr<uint8_t[]> FTampon;
};

// What a channel has received and not yet delivered: a framed channel's cutter, or the bytes of
// an unframed read (the pieces of one message on a message-mode channel).
struct TReceptionCanal {
  std::unique_ptr<TDecoupeurFlux> Decoupeur;  // null when unframed
  TBytes DonneesDejaRecues;
};

// One read; it owns the channel's reception while it is pending. A framed channel with nothing
// under way only waits for its next bytes: its zone is empty.
class TParamReadFile final : public TParamCommunication {
 public:
  KZ_CLASSE(TParamReadFile, TParamCommunication)
  TParamReadFile(TSequenceurCommunication& ASequenceur, uint64_t ACanal, THandle AHandle,
                 TReceptionCanal AReception, uint32_t ATailleTamponReception);

  // Where the read goes.
  std::span<uint8_t> Zone() const { return FZone; }
  void TraiterTerminaison(uint32_t ACode, uint32_t ANbOctets) override;

 private:
  TReceptionCanal FReception;
  std::span<uint8_t> FZone;
};

// The pieces of one message on the wire: the stream header on a framed channel, then the
// message, less the first bytes already sent. Points into itself and into the message.
class TMorceauxMessage {
 public:
  TMorceauxMessage(std::span<const uint8_t> AMessage, bool AEncapsuler, size_t ADejaEcrits);
  TMorceauxMessage(const TMorceauxMessage&) = delete;
  TMorceauxMessage& operator=(const TMorceauxMessage&) = delete;

  std::span<const TTamponEcriture> Tampons() const {
    return {FTampons + FPremier, FNbTampons - FPremier};
  }
  // The bytes left to send.
  size_t Taille() const;

 private:
  uint8_t FEnTete[EnTeteFlux::kTaille];
  TTamponEcriture FTampons[2];
  size_t FNbTampons = 0;
  size_t FPremier = 0;  // the pieces before it went out whole
};

// One write of a message, with its header on a framed channel; the first ADejaEcrits bytes of
// both went out before.
class TParamWriteFile final : public TParamCommunication {
 public:
  KZ_CLASSE(TParamWriteFile, TParamCommunication)
  // Counted in the channel's write queue from here to its destruction, as the memory it holds.
  TParamWriteFile(TSequenceurCommunication& ASequenceur, uint64_t ACanal, THandle AHandle,
                  TBytes ADonnees, int32_t AIdEchange, bool AEncapsuler, size_t ADejaEcrits);
  ~TParamWriteFile() override;

  // The bytes to write, in order: the header (framed channels), then the message.
  std::span<const TTamponEcriture> Tampons() const { return FMorceaux.Tampons(); }
  bool EmpecheFermetureCanal() const override { return true; }
  void TraiterTerminaison(uint32_t ACode, uint32_t ANbOctets) override;
  // The channel was over its cap once this write was counted.
  bool CanalSature() const { return FCanalSature; }

 private:
  const TBytes FDonnees;
  const int32_t FIdEchange;
  const TMorceauxMessage FMorceaux;
  // Its own hold: the sequencer's base frees pending writes after the sequencer's members.
  const std::shared_ptr<TControleFluxCanaux> FControleFlux;
  const size_t FOctetsComptes;
  bool FCanalSature = false;
};

// The input and output of one attach point, on the communication thread: a pool of channels being
// opened, one read pending on every open channel, the writes asked for, and every outcome told to
// one subscriber as events. On byte streams (framing on) messages travel with the stream header.
//
// Each channel's queue of writes has a cap (ControleFlux): a channel whose reads are paused there
// reads no more once its pending read ends, and a channel over its cap for longer than the
// interlocutor's longest wait is closed as a peer that stopped reading.
//
// Thread: created and freed on the application thread while the communication thread does not
// run; EcrireSansAttente and ControleFlux from any thread; everything else on the communication
// thread (debug builds check it). The attach point's lock keeps a second sequencer off its channels.
class TSequenceurCommunication : public TSequenceurOperationsOverlapped {
 public:
  KZ_CLASSE(TSequenceurCommunication, TSequenceurOperationsOverlapped)

  // Framing is on when asked for and the attach point does not keep message boundaries. Raises
  // "Impossible d'accéder aux mêmes canaux de communication depuis plusieurs threads." when the
  // attach point is locked. Without APort, a new Linux completion port.
  TSequenceurCommunication(const IPtr<IPointDAttacheCanauxCommunication>& APointDAttache,
                           const IPtr<IAbonneCommunication>& AAbonne,
                           bool AEncapsulerMessagesEnModeFlux,
                           std::unique_ptr<IPortTerminaison> APort = nullptr);
  ~TSequenceurCommunication() override;

  // Before the loop: opens the attach point, provisions ten channels, tells the activation.
  void Initialiser();
  // After the loop, also when it raised: closes every channel and the attach point, tells the
  // deactivation.
  void Finaliser();

  // The first ADejaEcrits bytes (header included) went out by EcrireSansAttente.
  void DemanderEnvoiDonnees(uint64_t ACanal, TBytes&& ADonnees, int32_t AIdEchange,
                            size_t ADejaEcrits = 0);
  // Any thread, while no command waits or runs: sends at once what the open channel's socket
  // takes of AMessage (with its header on a framed channel) when no write of it waits. True when
  // everything went; else AEnvoyes bytes did, and DemanderEnvoiDonnees must send the rest before
  // any other write of the channel. Nothing is reported: the rest's write meets any failure.
  bool EcrireSansAttente(uint64_t ACanal, std::span<const uint8_t> AMessage, size_t& AEnvoyes);
  // Reports ARaison (unless empty) on the channel, then closes it; unknown channels are ignored.
  void DemanderFermetureCanal(uint64_t ACanal, const String& ARaison,
                              TypeGraviteErreurCommunication AGravite);
  // Closes every channel; unless forced, those with a write pending stay open.
  void DemanderArret(bool AForcerFermeture);
  // Reads again the channels whose pause ended.
  void RelancerLecturesSuspendues();

  const std::shared_ptr<TControleFluxCanaux>& ControleFlux() const { return FControleFlux; }

 protected:
  void TraiterOverlappedInconnu(TOverlapped* APtrOverlapped, uint32_t ACode,
                                uint32_t ANbOctets) override;
  void TraiterAttenteEcoulee() override;
  void SurOperationAjoutee(TParamOperationOverlapped& AOperation) override;
  void SurOperationEnlevee(TParamOperationOverlapped& AOperation) override;

 private:
  friend class TParamOuvertureCanal;
  friend class TParamReadFile;
  friend class TParamWriteFile;

  bool SurThreadBoucle() const { return std::this_thread::get_id() == FThreadBoucle; }
  String FormaterErreur(StringView APattern, uint32_t ACode);
  TypeGraviteErreurCommunication GraviteErreur(uint32_t ACode);
  void SignalerErreur(uint64_t ACanal, THandle AHandle, const String& ATexte,
                      TypeGraviteErreurCommunication AGravite, bool AFermer);
  void TracerCanauxAlloues();
  void ProvisionnerCanal();
  void TraiterFinOuvertureCanal(uint64_t ACanal, THandle AHandle, uint32_t ACode);
  // An opening that failed for want of descriptors or memory is replaced after a pause, during
  // which no opening of it is pending: retried at once, it would fail again in a loop.
  void DiffererRemplacement();
  void AnnulerPause();
  void TerminerPauseSiEchue(bool AAttenteEcoulee);
  void LancerLecture(uint64_t ACanal, THandle AHandle, TReceptionCanal AReception,
                     uint32_t ATaille);
  // The next read, or none while the channel's reads are paused.
  void PoursuivreLecture(uint64_t ACanal, THandle AHandle, TReceptionCanal AReception,
                         uint32_t ATaille);
  // Once no read waits for its pause to end, the loop may end.
  void LibererGardeLecturesSuspendues();
  // While a channel is over its cap, the loop wakes up at least once a period to close those
  // over it for too long.
  void SurveillerSaturation();
  void FermerCanauxSatures();
  void ActualiserAttenteMax();
  void TraiterFinLecture(uint64_t ACanal, THandle AHandle, TReceptionCanal& AReception,
                         std::span<uint8_t> AZone, uint32_t ACode, uint32_t ANbOctets);
  // Delivers what a read took (into AZone, the loop's buffer when AAilleurs); false when the
  // channel reads no more.
  bool TraiterLecture(uint64_t ACanal, THandle AHandle, TReceptionCanal& AReception,
                      std::span<uint8_t> AZone, uint32_t ACode, uint32_t ANbOctets, bool AAilleurs);
  // Delivers every whole message; false when the channel was refused and closed.
  bool ExtraireMessages(uint64_t ACanal, THandle AHandle, TDecoupeurFlux& ADecoupeur);
  void LancerEcriture(uint64_t ACanal, THandle AHandle, TBytes&& ADonnees, int32_t AIdEchange,
                      size_t ADejaEcrits);
  void PublierCanal(uint64_t ACanal, THandle AHandle);
  void TraiterFinEcriture(uint64_t ACanal, THandle AHandle, uint32_t ACode, int32_t AIdEchange);
  void FermerCanal(uint64_t ACanal, THandle AHandle, bool AForcer);
  void FermerCanaux(bool AForcer);

  const IPtr<IAbonneCommunication> FAbonne;
  const IPtr<IPointDAttacheCanauxCommunication> FPointDAttache;
  const bool FEncapsulerMessages;
  const uint32_t FTailleMaxMessage;
  // Every channel being opened or open: identifier → handle.
  std::map<uint64_t, THandle> FCanaux;
  // The first of each channel's pending operations, linked through them: closing a channel looks
  // at its own, not at every channel's.
  std::unordered_map<uint64_t, TParamCommunication*> FOperationsParCanal;
  uint64_t FCompteurIdCanaux = 0;
  // While replacements wait: the operation that keeps the loop running (never started), the tick
  // at which they are armed, and how many.
  TParamOperationOverlapped* FPause = nullptr;
  int64_t FFinPause = 0;
  uint32_t FRemplacementsEnAttente = 0;
  bool FArretDemande = false;
  std::thread::id FThreadBoucle;
  // Where a framed channel with nothing under way reads its next bytes; made at the first.
  std::unique_ptr<uint8_t[]> FTamponLecture;
  // The open channels that other threads may write to (INVALID_HANDLE_VALUE removes one).
  std::mutex FVerrouCanauxOuverts;
  std::unordered_map<uint64_t, THandle> FCanauxOuverts;
  const std::shared_ptr<TControleFluxCanaux> FControleFlux;
  // The channels whose reads are paused, with what their next read needs.
  struct TLectureSuspendue {
    THandle Handle;
    TReceptionCanal Reception;
    uint32_t Taille;
  };
  std::unordered_map<uint64_t, TLectureSuspendue> FLecturesSuspendues;
  // Keeps the loop waiting while reads are paused (never started).
  TParamOperationOverlapped* FGardeLecturesSuspendues = nullptr;
  // The tick of the next look for saturated channels; 0 while none is over its cap.
  int64_t FProchainControleSaturation = 0;
};
