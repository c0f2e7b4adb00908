#pragma once

#include <atomic>
#include <mutex>

#include "CommunProduits/Objets/Modele/Interfaces.h"
#include "CommunProduits/Objets/Modele/ObjetInterfacable.h"
#include "CommunProduits/Plateforme/Sockets.h"
#include "CommunProduits/Transports/AssocAdresseIpTickcount.h"

// Asked by a listening attachment point, on its communication thread, whether an accepted peer
// may stay connected.
class IFiltreSockets : public IInterface {
 public:
  static constexpr TGUID IID{"{3B0C5D3E-7A41-4D0F-9E62-5C1F8A2B7D90}"};
  using Parent = IInterface;

  virtual bool AccepterAdresse(const TAdresseSocket& AAdresse) = 0;
};

class IFiltreSocketsParAdresseIp : public IFiltreSockets {
 public:
  static constexpr TGUID IID{"{9E47A1C2-2B6D-4F38-8C15-D0E3B7F46A21}"};
  using Parent = IFiltreSockets;

  // Replaces the association of barred blocks; the caller keeps its own copy.
  virtual void SetAssoc(const TypeAssocAdresseIpTickcount& AAssoc) = 0;
};

// Refuses a peer whose address lies in a block still barred. SetAssoc runs on any thread (the
// application's); AccepterAdresse on one accepting thread, which reads its own copy without the
// lock and takes it only to pick up a new association.
class TFiltreSocketsParAdresseIp final
    : public TImplemente<TObjetInterfacableAtomique, IFiltreSocketsParAdresseIp> {
 public:
  TFiltreSocketsParAdresseIp() : TImplemente(true) {}

  bool AccepterAdresse(const TAdresseSocket& AAdresse) override;
  void SetAssoc(const TypeAssocAdresseIpTickcount& AAssoc) override;

 private:
  TypeAssocAdresseIpTickcount FAssocInterne;  // the accepting thread's alone
  std::mutex FSectionCritique;
  TypeAssocAdresseIpTickcount FAssocExterne;  // guarded by FSectionCritique
  std::atomic<bool> FAssocInterneAMettreAJour = false;
};
