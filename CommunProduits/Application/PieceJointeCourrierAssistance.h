#pragma once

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
