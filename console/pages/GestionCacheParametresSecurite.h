#pragma once

#include <cstdint>
#include <vector>

#include "CommunProduits/Communication/Interlocuteurs/InterfacesInterlocuteur.h"
#include "CommunProduits/ServicesServeur/Administration/InterfaceServiceSecuriteServeurTCP.h"
#include "console/coquille/ServiceActualisation.h"

// One administered server's connection-security parameters as last read, with the machines
// recently connected to it and its saturation dates, so that the security pages draw without
// calling the server each time. Everything is zero or empty until a refresh reaches the server;
// a refresh that cannot reach it keeps what was read before. Refresh errors go to the caller (the
// refresh service swallows them).
//
// Thread: main thread.
class TGestionCacheParametresSecurite : public TImplemente<TObjetInterfacable, IActualisable> {
 public:
  KZ_CLASSE(TGestionCacheParametresSecurite, TObjetInterfacable)

  // The interlocutor that reaches the server; false when there is none.
  virtual bool GetInterlocuteur(IPtr<IInterlocuteur>& AInterlocuteur) = 0;

  // Null and false unless the interlocutor exists and its proxies hold the service.
  bool GetServiceSecurite(IPtr<IServiceSecuriteServeurTCP>& AService);

  // Reads the parameters, the connected machines and the saturation dates, in that order, and
  // replaces the cached values only once all three are read.
  void Actualiser() override;

  void LireParametresSecurite(int32_t& ANiveauSecurite, bool& AFiltrageDesApplications,
                              bool& AGererParInterdiction,
                              TypeParametreInterdictionApplication& AInterdictionApplication,
                              TypeBlocsIpBlacklistage& ABlocsIpBlacklistage,
                              bool& AConsistant) const;
  const TArrayIPsPosteConnecte& GetPostesConnectes() const { return FPostesConnectes; }
  // TDateTime values.
  const std::vector<double>& GetDatesSaturation() const { return FDatesSaturation; }

  // Releases every suspended address and machine of the server, then refreshes; a failure is shown
  // with its message (ErreurSimple) and the cache keeps what it had. Nothing happens when the
  // server cannot be reached.
  void EffacerListeNoire();

 protected:
  TGestionCacheParametresSecurite() : TImplemente(true) {}
  ~TGestionCacheParametresSecurite() override = default;

 private:
  struct TypeParametres {
    int32_t NiveauSecurite = 0;
    bool FiltrageDesApplications = false;
    bool GererParInterdiction = false;
    TypeParametreInterdictionApplication InterdictionApplication;
    TypeBlocsIpBlacklistage BlocsIpBlacklistage;
    bool Consistant = false;
  };

  TypeParametres FParametres;
  TArrayIPsPosteConnecte FPostesConnectes;
  std::vector<double> FDatesSaturation;
};
