#pragma once

// The hop between an interlocutor's messages and the bytes of one channel of a connector: it
// wraps each message in a clear block, deflates and ciphers it, batches it into version 17
// frames (or speaks legacy version 3), and reads the channel's frames back into messages for its
// interlocutor. It keeps a silent channel alive, and closes one that never received anything.
// Formats: FormatTrames.h.
//
// Lifetime: from its channel's opening until its first received bytes, the owner's list of
// unconfirmed intermediaries holds it; afterwards the routes through it do. The connector's events
// reach it through its owner's dispatcher, which holds only its delegates, and they reach it
// through its indirect reference.
// Fermer breaks every path to it; its destruction closes the channel.
//
// Thread: the application's, every operation (the connector's events come on it).

#include <optional>
#include <vector>

#include "CommunProduits/Communication/Connecteurs/InterfacesConnecteurs.h"
#include "CommunProduits/Communication/Intermediaires/AiguillageIntermediaires.h"
#include "CommunProduits/Communication/Intermediaires/CodageTrames.h"
#include "CommunProduits/Communication/Intermediaires/FormatTrames.h"
#include "CommunProduits/Communication/Intermediaires/ReferenceIndirecte.h"
#include "CommunProduits/Securite/Crypto/InterfaceChiffreur.h"

// The owner's intermediaries that have not received anything yet.
using TListeIntermediaires = std::vector<IPtr<IIntermediaire>>;

// A message kept to be handed on later: a bounced answer waiting to go back to its own
// interlocutor, or a message waiting for the key its peer does not hold yet.
struct TypeParamEchangeARenvoyer {
  TGUID IdSource;
  TGUID IdCible;
  int32_t IdEchange = 0;
  int32_t Autorisations = 0;
  TBytes Donnees;
};

class TIntermediaireServiceCommunication
    : public TImplemente<TObjetInterfacable, IIntermediaire, IIntermediaireCommunication> {
 public:
  KZ_CLASSE(TIntermediaireServiceCommunication, TObjetInterfacable)

  static constexpr int64_t DelaiInactivite = 30000;
  // What may wait for the peer's key: a peer that never uses it must not grow memory.
  static constexpr size_t kOctetsMaxAttenteCle = 1 << 20;

  // Joins the end of AListe, which must outlive every use the intermediary makes of it (it does
  // so until its first received bytes or its close, both of which leave the list), and
  // AAiguillage, the dispatcher of AConnecteur's events.
  TIntermediaireServiceCommunication(const IPtr<IInterlocuteur>& AInterlocuteur,
                                     TListeIntermediaires& AListe,
                                     const IPtr<IConnecteurServiceCommunication>& AConnecteur,
                                     const IPtr<TAiguillageIntermediaires>& AAiguillage,
                                     uint64_t ACanal, const String& ANomCanal);

  IPtr<IRefJsonObject> GetInfoProtection() override { return FInfoProtection; }
  // Sending. "Le canal de communication a été fermé." once closed (a withdrawal is dropped);
  // "Clé de chiffrement non définie." for a message without 0x100 and no session key.
  void TraiterMessage(const IPtr<IIntermediaire>& AIntermediaire, const TGUID& AIdSource,
                      const TGUID& AIdCible, int32_t ANumeroEchange, int32_t AAutorisations,
                      std::span<const uint8_t> AOctets) override;
  // An empty key removes the session cipher. A key set while answering the peer's request travels
  // in that answer, and the peer installs it only once it has read it: it deciphers at once, but
  // what this end sends under it waits until the peer's first message under it came.
  void SetCle(const TBytes& ACle) override;
  void Deconnecter() override;

  // Once; later calls do nothing.
  void Fermer();
  // Closes it if open, then opens it again on ACanal of the same connector for AInterlocuteur,
  // as newly made with its channel name: nothing of the last peer is left, not even the session
  // key. Keeps the built-in cipher and the parsed name, so that a caller that hands one peer's
  // bytes after another's (the fuzz targets) does not build them again.
  void Rouvrir(const IPtr<IInterlocuteur>& AInterlocuteur, uint64_t ACanal);

  // The connector's events, for every channel: each acts on its own channel only.
  void TraiterFermetureCanal(uint64_t ACanal);
  void TraiterEnvoiDonnees(uint64_t ACanal, int32_t AIdEchange);
  // Takes the bytes: no later subscriber sees them.
  void TraiterReceptionDonnees(uint64_t ACanal, TBytes& ADonnees);

  void ExecuterDemandesDifferees(TypeOptionExecutionDemandeDiffereeService AOption);
  void VerifierInactivite();

  uint64_t GetCanal() const { return FCanal; }

 protected:
  ~TIntermediaireServiceCommunication() override;

 private:
  // Joins the dispatcher and the list of unconfirmed intermediaries; on failure, stays closed.
  void Ouvrir();
  // Appends to ASortie the pieces as one block, deflated with 0x400, then ciphered.
  void CompresserChiffrer(std::span<const std::span<const uint8_t>> AMorceaux,
                          int32_t AAutorisations, TBytes& ASortie);
  // The cipher of a message with those flags; null without session key.
  IChiffreur* Chiffreur(int32_t AAutorisations) const;
  // The same for a received message; without session key, raises unless it is a notification
  // (skipped).
  IChiffreur* ChiffreurDeReception(int32_t AAutorisations) const;
  // When AOctets are the payload of the received frame offered to the hop that forwards it
  // (TrameCedable.h), that frame with AEnTete in place of its block's head, ciphered in place, into
  // ASousMessage; false otherwise, nothing taken.
  bool ReprendreTrameRecue(std::span<const uint8_t, kTailleEnTeteBlocClair> AEnTete,
                           std::span<const uint8_t> AOctets, TypeSousMessage& ASousMessage);
  TBytes MessageVersion17(const TGUID& AIdSource, const TGUID& AIdCible, int32_t ANumeroEchange,
                          int32_t AAutorisations, std::span<const uint8_t> AOctets,
                          bool& AEnAttente);
  // Empty when nothing is to be written.
  std::optional<TBytes> MessageVersion3(const TGUID& AIdSource, const TGUID& AIdCible,
                                        int32_t ANumeroEchange, int32_t AAutorisations,
                                        std::span<const uint8_t> AOctets);
  // Deciphers the frame's sub-messages where they lie.
  void RecevoirVersion17(TBytes& ATrame);
  void RecevoirVersion3(std::span<const uint8_t> AMessage);
  void Dispatcher(const TGUID& AIdSource, const TGUID& AIdCible, int32_t AIdEchange,
                  int32_t AAutorisations, std::span<const uint8_t> AOctets);
  // Keeps a message until the peer holds the session key; beyond kOctetsMaxAttenteCle raises
  // "Clé de chiffrement non définie.".
  void AttendreCle(const TGUID& AIdSource, const TGUID& AIdCible, int32_t ANumeroEchange,
                   int32_t AAutorisations, std::span<const uint8_t> AOctets);
  // The peer holds the key: the kept messages leave under it, in their order.
  void LibererMessagesAttenteCle();
  // While this channel is over its write cap, pauses the reads that feed it.
  void FreinerEmetteur(int32_t AAutorisations);
  void NoterActivite();
  // Also tells the dispatcher when the next inactivity check is due.
  void DefinirDerniereActivite(int64_t ATick);
  // Sends the batch (the keep-alive when empty) with exchange 0; failures are swallowed.
  void EnvoyerLot();
  void QuitterListeNonConfirmes();
  IPtr<IIntermediaire> CommeIntermediaire() { return ReferenceVers<IIntermediaire>(this); }

  const int32_t FVersionProtocole;
  IPtr<IInterlocuteur> FInterlocuteur;
  TListeIntermediaires* FListeNonConfirmes;
  bool FNonConfirme = true;
  IPtr<IConnecteurServiceCommunication> FConnecteur;
  std::shared_ptr<TControleFluxCanaux> FControleFlux;  // null when the connector has no thread
  IPtr<TAiguillageIntermediaires> FAiguillage;
  uint64_t FCanal;
  IPtr<IRefJsonObject> FInfoProtection;
  IPtr<IAbonneCommunication> FAbonneCommunication;
  IPtr<IAbonneServiceAvecDemandesDifferees> FAbonneDemandesDifferees;
  IPtr<IReferenceIndirecte<TIntermediaireServiceCommunication>> FReference;
  IPtr<IChiffreur> FChiffreurSession;
  IPtr<IChiffreur> FChiffreurInterne;
  TGUID FIdInterlocuteur;
  TGUID FIdSourceDerniereRequete;
  TGUID FIdPairAncien;
  std::vector<TypeSousMessage> FSousMessagesEnAttente;
  std::vector<TypeParamEchangeARenvoyer> FEchangesARenvoyer;
  // Set while a received request that awaits its answer is dispatched.
  bool FRequeteEnReception = false;
  bool FCleEnAttentePair = false;
  std::vector<TypeParamEchangeARenvoyer> FMessagesAttenteCle;
  size_t FOctetsAttenteCle = 0;
  int64_t FDerniereActivite = 0;
};
