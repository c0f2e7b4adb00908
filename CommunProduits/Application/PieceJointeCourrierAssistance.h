#pragma once

#include <cstdint>

#include "CommunProduits/Base/String.h"
#include "CommunProduits/Objets/Modele/Interfaces.h"
#include "CommunProduits/Serialisation/Flux.h"

// One attachment the support-assistance wizard may join to its message, in its documented slot
// order: the wizard ticks it (or not), then writes the enabled and selected ones into fresh
// streams and sends each under its file name.
class IPieceJointeCourrierAssistance : public IInterface {
 public:
  static constexpr TGUID IID{"{2AF403BE-2F89-454F-AB1D-51F029C3070D}"};
  using Parent = IInterface;

  virtual bool GetSelectionnee() = 0;
  virtual void SetSelectionnee(bool AValeur) = 0;
  // The wizard's check box for it is enabled.
  virtual bool EstActivee() = 0;
  // Shown with a check box of its own; the user's own files are listed apart.
  virtual bool AvecCaseACocher() = 0;
  virtual String GetLibelle() = 0;
  virtual String GetNomFichier() = 0;
  // False on any failure; never raises.
  virtual bool EcrireContenu(TFlux& AFlux) = 0;
};

// An attachment that carries the grants of access to the establishment's data: the wizard hands it
// the request's text and the number of days the access lasts, and grants or withdraws the access
// as the connected user and as the other persons the attachment lists. No program of the system
// supplies one; a caller of the wizard may.
class IPieceJointeInfosAccesBaseClient : public IPieceJointeCourrierAssistance {
 public:
  static constexpr TGUID IID{"{D5989AFA-46E3-423B-B792-E21B27A1CCE7}"};
  using Parent = IPieceJointeCourrierAssistance;

  virtual void SetNom(StringView ANom) = 0;
  virtual void SetDescription(StringView ADescription) = 0;
  virtual void SetNumTicket(StringView ANumTicket) = 0;
  // Days before the access is revoked.
  virtual void SetNbJours(int32_t ANbJours) = 0;
  virtual void AutoriserEnTantQueMoiMeme() = 0;
  virtual void RetirerEnTantQueMoiMeme() = 0;
  virtual void AutoriserAutresPersonnes() = 0;
  virtual void RetirerAutresPersonnes() = 0;
  // The user must attest that the persons chosen agreed.
  virtual bool AttestationRequise() = 0;
};
