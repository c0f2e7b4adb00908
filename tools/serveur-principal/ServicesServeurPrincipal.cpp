/*
 * Keeps the journal, serves the image of the user database and creates the services of one
 * endpoint. An image request also fixes the target that the row services later send their batches
 * to.
 */
#include "tools/serveur-principal/ServicesServeurPrincipal.h"

#include <cstdio>
#include <fstream>

#include "CommunProduits/Communication/Services/ProxyGeneriqueServiceInvocable.h"
#include "tools/serveur-principal/ServiceChiffrementServeurPrincipal.h"
#include "tools/serveur-principal/ServicesImportServeurPrincipal.h"

void TJournalServeurPrincipal::Noter(std::string ALigne) {
  std::fprintf(stderr, "serveur-principal: %s\n", ALigne.c_str());
  if (!Fichier.empty()) std::ofstream(Fichier, std::ios::app) << ALigne << '\n';
  // Moved last, because the two outputs above still read the text.
  Appels.push_back(std::move(ALigne));
}

TBytes TServiceRecupBaseUtilisateurs::RecupererBaseUtilisateurs(
    const TGUID& AIdCibleCommandesModification,
    const IPtr<ICallbackFinFabricationFlux>& ACallbackFinFabricationFlux) {
  FJournal.Noter("RecupererBaseUtilisateurs " + AIdCibleCommandesModification.TexteUtf8());
  // Stored before the refusal test, so even a refused request changes the target. It is also set
  // before PendantFabrication runs, so rows made in that hook are notified to the new endpoint.
  FCible = AIdCibleCommandesModification;
  if (Refuser) throw Exception(u"Image refusée");
  if (PendantFabrication) PendantFabrication();
  TBytes image = FBase.Image();
  // Called once the image exists but before it is returned; a null callback is skipped.
  if (ACallbackFinFabricationFlux) ACallbackFinFabricationFlux->SurFinTraitementServeur();
  return image;
}

void TServiceRecupBaseUtilisateurs::DeclarerProxy() {
  Publier(TProxyGeneriqueServiceInvocable::CreerPour<IServiceRecupBaseUtilisateurs>(
      DecrireService<IServiceRecupBaseUtilisateurs>(0), kTypeClientTous, false));
}

// ABase must already have its Echangeur, which is dereferenced here.
TServicesServeurPrincipal::TServicesServeurPrincipal(TListeProxiesServicesInvocables& AListe,
                                                     TBaseServeurPrincipal& ABase,
                                                     TJournalServeurPrincipal& AJournal)
    : RecupBaseUtilisateurs(
          CreerServiceInvocable<TServiceRecupBaseUtilisateurs>(AListe, ABase, AJournal)),
      ImportBaseUtilisateurs(
          CreerServiceInvocable<TServiceImportBaseUtilisateurs>(AListe, AJournal)),
      SignalementNetBaseDistante(
          CreerServiceInvocable<TServiceSignalementNetBaseDistante>(AListe, AJournal)),
      Chiffrement(CreerServiceInvocable<TServiceChiffrementServeurPrincipal>(
          AListe, *ABase.Echangeur(), AJournal)) {}

// Defined here, where the service classes that the header only declares are complete for releasing
// the pointers.
TServicesServeurPrincipal::~TServicesServeurPrincipal() = default;
