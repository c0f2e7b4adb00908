#pragma once

// The stand-in main server's import and close services: each call is recorded in the journal.
// Thread: the application's.

#include "CommunProduits/Communication/Services/ServiceInvocable.h"
#include "relay/utilisateurs/InterfacesServeurPrincipal.h"
#include "tools/serveur-principal/ServicesServeurPrincipal.h"

// Records the file's size and the options' byte; answers no error unless Refuser is set, then an
// error result "Import refusé".
class TServiceImportBaseUtilisateurs
    : public TImplemente<TServiceInvocable, IServiceImportBaseUtilisateurs> {
 public:
  KZ_CLASSE(TServiceImportBaseUtilisateurs, TServiceInvocable)
  TServiceImportBaseUtilisateurs(TListeProxiesServicesInvocables& AListe,
                                 TJournalServeurPrincipal& AJournal)
      : TImplemente(AListe), FJournal(AJournal) {}

  IPtr<IResultat> FusionnerDonnees(const TBytes& ABaseUtilisateurs,
                                   TypeGenresClientMetier AGenresClientMetierSupportes,
                                   TypeOptionsRecuperation AOptionsRecuperation,
                                   uint32_t& ANbGroupesUtilisateursCrees,
                                   uint32_t& ANbGroupesUtilisateursModifies,
                                   uint32_t& ANbUtilisateursCrees,
                                   uint32_t& ANbUtilisateursModifies) override;

  bool Refuser = false;

 protected:
  void DeclarerProxy() override;

 private:
  TJournalServeurPrincipal& FJournal;
};

class TServiceSignalementNetBaseDistante
    : public TImplemente<TServiceInvocable, IServiceSignalementNetBaseDistante> {
 public:
  KZ_CLASSE(TServiceSignalementNetBaseDistante, TServiceInvocable)
  TServiceSignalementNetBaseDistante(TListeProxiesServicesInvocables& AListe,
                                     TJournalServeurPrincipal& AJournal)
      : TImplemente(AListe), FJournal(AJournal) {}

  void SignalerFermeture() override { FJournal.Noter("SignalerFermeture"); }

 protected:
  void DeclarerProxy() override;

 private:
  TJournalServeurPrincipal& FJournal;
};
