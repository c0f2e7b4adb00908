#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "CommunProduits/Base/String.h"
#include "CommunProduits/Serialisation/Flux.h"
#include "CommunProduits/Serialisation/Json/RefJsonObject.h"

// A message to the maker's support-contact service and its attachments, each uploaded on its own
// before the message refers to it by the identifier the service gave. Main thread.

class TPieceJointeAssistance {
 public:
  // Named by the file name of the path; the file is opened on first use.
  static std::unique_ptr<TPieceJointeAssistance> CreerPieceJointeAvecChemin(
      StringView ACheminFichier);
  static std::unique_ptr<TPieceJointeAssistance> CreerPieceJointeAvecFlux(
      StringView ANom, std::unique_ptr<TFlux> AFlux);

  // Rewound. A file is opened for reading, denying writers; raises EFOpenError when it cannot be.
  TFlux& GetFluxFichier();
  // The open stream's size, else the file's (0 when it cannot be read).
  uint64_t GetTaille() const;
  void LibererFlux() { FFluxFichier.reset(); }

  const String& GetNomFichier() const { return FNomFichier; }
  // The service may rename what it stored.
  void SetNomFichier(StringView AValeur) { FNomFichier = String(AValeur); }
  const String& GetIdentifiant() const { return FIdentifiant; }
  void SetIdentifiant(StringView AValeur) { FIdentifiant = String(AValeur); }
  // {"Nom", "Identifiant"}; nothing before the upload gave an identifier.
  std::optional<TJson> GetJSONValue() const;

 private:
  TPieceJointeAssistance() = default;

  String FNomFichier;
  String FIdentifiant;
  String FCheminFichier;
  std::unique_ptr<TFlux> FFluxFichier;
};

class TMailAssistance {
 public:
  using TypeListePJ = std::vector<std::unique_ptr<TPieceJointeAssistance>>;

  // A name already there keeps its first attachment; the new one is dropped and not counted.
  void AjouterFichier(StringView ACheminFichier);
  // Copies the whole of AFlux, from its start, into the attachment's own memory.
  void AjouterFlux(StringView ANom, TFlux& AFlux);

  // In the order they were added.
  const TypeListePJ& GetListePJ() const { return FListePJ; }
  int64_t GetTailleTotale() const { return FTailleTotale; }
  // The message as "Mail" takes it; "PiecesJointes" lists the uploaded attachments, left out
  // when there is none.
  TJson GetJSONValue() const;

  String Sujet;
  String Produit;
  String ClientId;
  String Expediteur;
  String Destinataire;
  String Description;

 private:
  void Ajouter(std::unique_ptr<TPieceJointeAssistance> APieceJointe);

  int64_t FTailleTotale = 0;
  TypeListePJ FListePJ;
};
