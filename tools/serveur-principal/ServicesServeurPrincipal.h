#pragma once

// The services of the stand-in main server over its one user database. Thread: the application's.

#include <functional>
#include <string>
#include <vector>

#include "CommunProduits/Communication/Services/ServiceInvocable.h"
#include "relay/utilisateurs/InterfacesServeurPrincipal.h"
#include "tools/serveur-principal/BaseServeurPrincipal.h"

// What the stand-in was asked, one line per call, also appended to Fichier when it is named.
struct TJournalServeurPrincipal {
  std::vector<std::string> Appels;
  std::string Fichier;
  void Noter(std::string ALigne);
};

class TServiceRecupBaseUtilisateurs
    : public TImplemente<TServiceInvocable, IServiceRecupBaseUtilisateurs> {
 public:
  KZ_CLASSE(TServiceRecupBaseUtilisateurs, TServiceInvocable)
  TServiceRecupBaseUtilisateurs(TListeProxiesServicesInvocables& AListe,
                                TBaseServeurPrincipal& ABase, TJournalServeurPrincipal& AJournal)
      : TImplemente(AListe), FBase(ABase), FJournal(AJournal) {}

  // The image, after telling the callback that it is built.
  TBytes RecupererBaseUtilisateurs(
      const TGUID& AIdCibleCommandesModification,
      const IPtr<ICallbackFinFabricationFlux>& ACallbackFinFabricationFlux) override;

  // The replica's endpoint named by the last call; null before.
  const TGUID& Cible() const { return FCible; }
  // Runs while the image is being built, before the answer: what the caller does meanwhile.
  std::function<void()> PendantFabrication;
  // The image is refused with "Image refusée".
  bool Refuser = false;

 protected:
  void DeclarerProxy() override;

 private:
  TBaseServeurPrincipal& FBase;
  TJournalServeurPrincipal& FJournal;
  TGUID FCible;
};

class TServiceImportBaseUtilisateurs;
class TServiceSignalementNetBaseDistante;
class TServiceChiffrementServeurPrincipal;

// The stand-in's services on one endpoint, published on its list while they live.
struct TServicesServeurPrincipal {
  TServicesServeurPrincipal(TListeProxiesServicesInvocables& AListe, TBaseServeurPrincipal& ABase,
                            TJournalServeurPrincipal& AJournal);
  ~TServicesServeurPrincipal();

  IPtr<TServiceRecupBaseUtilisateurs> RecupBaseUtilisateurs;
  IPtr<TServiceImportBaseUtilisateurs> ImportBaseUtilisateurs;
  IPtr<TServiceSignalementNetBaseDistante> SignalementNetBaseDistante;
  IPtr<TServiceChiffrementServeurPrincipal> Chiffrement;
};
