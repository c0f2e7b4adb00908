#pragma once

#include <cstdint>

#include "CommunProduits/Base/String.h"
#include "CommunProduits/Plateforme/CanauxLocaux.h"
#include "CommunProduits/Transports/DroitsWindows.h"
#include "CommunProduits/Transports/PointDAttacheCanauxCommunication.h"

// Named pipes on local channels. The pipe settings (open and pipe modes, instance count, buffer
// sizes, time-out) are kept as the callers give them; only the message mode means something here:
// PIPE_TYPE_MESSAGE (4) in a server's pipe mode, PIPE_READMODE_MESSAGE (2) in a client's. A
// message-mode channel refuses messages longer than the option Interlocuteur.TailleMaxMessage as
// it stands when the name is bound (server) or the connection made (client).

inline constexpr uint32_t FILE_FLAG_FIRST_PIPE_INSTANCE = 0x00080000;
inline constexpr uint32_t PIPE_TYPE_MESSAGE = 4;
inline constexpr uint32_t PIPE_READMODE_MESSAGE = 2;

// Listens on a pipe name and accepts any number of clients. The first PreparerCanal binds the
// name (5 when another listener holds it); each call starts one accept into a new handle. Fermer
// frees the name. A peer is accepted only when it runs as the same user, as root or as a member of
// the administrators' group; any other is refused by FinaliserOuvertureCanal.
class TPointDAttacheServeurTubesNommes : public TPointDAttacheVerrouillable {
 public:
  // A malformed SDDL raises the exception of CreerDroitsWindows; the text is only kept.
  TPointDAttacheServeurTubesNommes(StringView ANom, uint32_t AModeOuverture, uint32_t AModeDonnees,
                                   uint32_t ANbInstancesMax, uint32_t ATailleTamponSortie,
                                   uint32_t ATailleTamponEntree, uint32_t ATimeoutParDefaut,
                                   StringView ASddl);

  // Who may reach the name, and the mode of the folders made for it. Read at the next binding.
  void SetAcces(const TAccesCanalLocal& AAcces) { FAcces = AAcces; }
  // Also accept a peer run by the service user (a console's declaration socket). Read at each
  // peer.
  void SetClientServiceAutorise(bool AAutorise) { FClientService = AAutorise; }
  uint32_t ModeOuverture() const { return FModeOuverture; }
  uint32_t ModeDonnees() const { return FModeDonnees; }
  uint32_t NbInstancesMax() const { return FNbInstancesMax; }
  uint32_t TailleTamponSortie() const { return FTailleTamponSortie; }
  uint32_t TailleTamponEntree() const { return FTailleTamponEntree; }
  uint32_t TimeoutParDefaut() const { return FTimeoutParDefaut; }
  IDroitsWindows* Droits() const { return FDroits.get(); }

  bool EstSocket() override { return false; }
  uint32_t Ouvrir(IPortTerminaison& APort) override;
  uint32_t Fermer() override;
  uint32_t PreparerCanal(IPortTerminaison& APort, TOverlapped* AOverlapped,
                         std::span<uint8_t> ATampon, THandle& AHandle) override;
  bool FinaliserOuvertureCanal(uint64_t ACanal, THandle AHandle, String& ADescription) override;
  uint32_t FermerCanal(THandle AHandle) override;
  bool EstModeMessage() override { return FModeDonnees & PIPE_TYPE_MESSAGE; }
  bool EstErreurSignificative(uint32_t) override { return true; }

 private:
  uint32_t Ecouter(IPortTerminaison& APort);

  String FNom;
  uint32_t FModeOuverture;
  uint32_t FModeDonnees;
  uint32_t FNbInstancesMax;
  uint32_t FTailleTamponSortie;
  uint32_t FTailleTamponEntree;
  uint32_t FTimeoutParDefaut;
  IPtr<IDroitsWindows> FDroits;
  TAccesCanalLocal FAcces;
  bool FClientService = false;
  TEcouteCanalLocal FEcoute;
  IPortTerminaison* FPortEcoute = nullptr;  // the port the listener is attached to
};

// Opens one connection to a served pipe name per Ouvrir, at once: 2 when nobody serves it, 231
// when its backlog is full, 5 when the server runs as another user than this one, root or the
// service user (or, once allowed, a member of the administrators' group). AAccesDesire is kept
// without meaning.
class TPointDAttacheClientTubeNomme : public TPointDAttacheVerrouillable {
 public:
  TPointDAttacheClientTubeNomme(StringView ANom, uint32_t AAccesDesire, uint32_t AMode);

  uint32_t AccesDesire() const { return FAccesDesire; }
  // Read at the next connection.
  void SetServeurAdministrateurAutorise(bool AAutorise) { FServeurAdministrateur = AAutorise; }

  bool EstSocket() override { return false; }
  uint32_t Ouvrir(IPortTerminaison& APort) override;
  uint32_t Fermer() override { return 0; }
  uint32_t PreparerCanal(IPortTerminaison& APort, TOverlapped* AOverlapped,
                         std::span<uint8_t> ATampon, THandle& AHandle) override;
  bool FinaliserOuvertureCanal(uint64_t ACanal, THandle AHandle, String& ADescription) override;
  uint32_t FermerCanal(THandle AHandle) override;
  bool EstModeMessage() override { return FMode & PIPE_READMODE_MESSAGE; }
  bool EstErreurSignificative(uint32_t) override { return true; }

 private:
  String FNom;
  uint32_t FAccesDesire;
  uint32_t FMode;
  bool FCanalOuvert = false;
  bool FServeurAdministrateur = false;
};
