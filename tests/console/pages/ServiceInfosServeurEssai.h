#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "CommunProduits/Base/Exception.h"
#include "CommunProduits/Objets/Modele/ObjetInterfacable.h"
#include "CommunProduits/ServicesServeur/InterfaceServiceInfosServeur.h"

// A main server's account of its clients held in the test: it answers the sessions set, or
// raises, and records the disconnections and the information requests it receives. PendantAppel
// runs once inside the next reading of the sessions, as what a remote call's wait lets through.
class TServiceInfosServeurEssai final
    : public TImplemente<TObjetInterfacable, IServiceInfosServeur> {
 public:
  TServiceInfosServeurEssai() : TImplemente(true) {}

  void GetInfosClientsConnectes(TypeFiltresAffSession, bool& AServeurModeExclusif,
                                TAffUtilisateurConnecteDynArray& ATableau) override {
    if (PendantAppel) std::exchange(PendantAppel, nullptr)();
    if (Echec) throw Exception(u"serveur injoignable");
    AServeurModeExclusif = ModeExclusif;
    ATableau = Sessions;
  }
  void DeconnecterClientConnecte(const TGUID& AIdSession,
                                 TypeModeDeconnexionApplicatif AMode) override {
    Deconnexions.push_back({AIdSession, AMode});
  }
  void DemanderInfosClients(const TypeSessionsClients& AClients) override {
    DemandesInfos.push_back(AClients);
  }
  void NombreClientsConnectes(int32_t& ANbClients, int32_t& ANbVevezo) override {
    ANbClients = static_cast<int32_t>(Sessions.size());
    ANbVevezo = 0;
  }
  void GetModeExclusifServeur(bool& AServeurModeExclusif) override {
    AServeurModeExclusif = ModeExclusif;
  }
  void SetNotifInfosClients(const IPtr<INotifInfosClients>&) override {}
  uint32_t GetIdentServeurDonnees() override { return 0; }

  struct TypeDeconnexion {
    TGUID IdSession;
    TypeModeDeconnexionApplicatif Mode;
  };
  TAffUtilisateurConnecteDynArray Sessions;
  bool ModeExclusif = false;
  bool Echec = false;
  std::function<void()> PendantAppel;
  std::vector<TypeDeconnexion> Deconnexions;
  std::vector<TypeSessionsClients> DemandesInfos;
};
