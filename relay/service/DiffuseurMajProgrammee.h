#pragma once

// Makes every client connected to the relay a subscriber of the update client: the scheduled
// update's notices reach them through a notification proxy on the client-facing interlocutor, and
// a client that connects while an update is near hears of it at once. Application thread.

#include "CommunProduits/Communication/Interlocuteurs/AbonneInterlocuteur.h"
#include "CommunProduits/Communication/Interlocuteurs/GestionnaireInvocateursMultiples.h"
#include "CommunProduits/Communication/Interlocuteurs/InterfacesInterlocuteur.h"
#include "CommunProduits/ServicesServeur/MiseAJour/ClientSvcMaj.h"

// The notification proxy of the update notices (IAbonneClientSvcMaj), in AGestionnaire.
void DeclarerNotificationsMiseAJour(TGestionnaireInvocateursMultiplesCS& AGestionnaire,
                                    IPtr<IInvocateurService> AInvocateur);

class TDiffuseurMajProgrammee {
 public:
  // Both outlive the broadcaster.
  TDiffuseurMajProgrammee(IPtr<IClientSvcMaj> AClientSvcMaj,
                          IPtr<IInterlocuteur> AInterlocuteurDiffusion);
  ~TDiffuseurMajProgrammee();
  TDiffuseurMajProgrammee(const TDiffuseurMajProgrammee&) = delete;
  TDiffuseurMajProgrammee& operator=(const TDiffuseurMajProgrammee&) = delete;

  // A new client image: the scheduled update, when near, is told to it alone.
  void SurNouveauClient(const TGUID& AIdentifiant);

 private:
  IPtr<IAbonneClientSvcMaj> Diffusion();

  const IPtr<IClientSvcMaj> FClientSvcMaj;
  const IPtr<IInterlocuteur> FInterlocuteurDiffusion;
  IPtr<IAbonneInterlocuteur> FAbonneInterlocuteur;
};
