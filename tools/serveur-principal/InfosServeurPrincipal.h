#pragma once

// The stand-in main server's account of its connected clients, as a console reaches it through a
// relay: it lists none and journals what it is asked to do to them. Thread: the application's.

#include "CommunProduits/Communication/Services/ServiceInvocable.h"
#include "CommunProduits/ServicesServeur/InterfaceServiceInfosServeur.h"
#include "tools/serveur-principal/ServicesServeurPrincipal.h"

class TServiceInfosServeurPrincipal final
    : public TImplemente<TServiceInvocable, IServiceInfosServeur> {
 public:
  KZ_CLASSE(TServiceInfosServeurPrincipal, TServiceInvocable)
  TServiceInfosServeurPrincipal(TListeProxiesServicesInvocables& AListe,
                                TJournalServeurPrincipal& AJournal)
      : TImplemente(AListe), FJournal(AJournal) {}

  void GetInfosClientsConnectes(TypeFiltresAffSession AFiltres, bool& AServeurModeExclusif,
                                TAffUtilisateurConnecteDynArray& ATableau) override;
  // Journalled as "DeconnecterClientConnecte <session> <mode>".
  void DeconnecterClientConnecte(const TGUID& AIdSessionUtilisateur,
                                 TypeModeDeconnexionApplicatif AMode) override;
  // Journalled as "DemanderInfosClients <session> <workstation> ...".
  void DemanderInfosClients(const TypeSessionsClients& AClientsSuspects) override;
  void NombreClientsConnectes(int32_t& ANbClients, int32_t& ANbVevezo) override;
  void GetModeExclusifServeur(bool& AServeurModeExclusif) override;
  void SetNotifInfosClients(const IPtr<INotifInfosClients>& ANotifInfosClients) override;
  uint32_t GetIdentServeurDonnees() override { return 0; }

 protected:
  void DeclarerProxy() override;

 private:
  TJournalServeurPrincipal& FJournal;
  IPtr<INotifInfosClients> FNotifInfosClients;
};
