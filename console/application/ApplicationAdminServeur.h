#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "CommunProduits/Affichage/Controles/InterfaceMonsieurFiche.h"
#include "CommunProduits/Application/GestionInstancesApplication.h"
#include "CommunProduits/Application/ListePersistanceParametresApplicatif.h"
#include "CommunProduits/Application/TraitementDiffere.h"
#include "CommunProduits/Internet/InterfacesStockageParametresInternet.h"
#include "CommunProduits/Objets/Modele/SingletonDictionnaireExtensions.h"
#include "CommunProduits/ServicesServeur/MiseAJour/ClientSvcMaj.h"
#include "console/application/GestionServeursAdministres.h"
#include "console/application/PersonnalisationAdminServeur.h"
#include "console/coquille/ApplicationCommuneGraphique.h"
#include "console/coquille/VerrouillageAdmin.h"

class TFormePrincipaleAdminServeur;

// The classes that may arrive from a server, declared so that they can be read; once for the
// process.
void DeclarerClassesRecuesConsole();

// The product-neutral console: the composition root of everything the console does. Its start
// step registers the console's services under their GUIDs in a fixed order and decides whether
// the console administers the servers of this machine or servers at a distance (the command
// line's "AdminDistance", else the flag ACTIVE of the remote-server list); Demarrer makes the
// main window and hands it the services, unless another console of the same mode runs already;
// the stop steps take it all down in reverse order. A product's console fills in its look through
// Personnaliser. Thread: main thread.
class TApplicationAdminServeur : public TApplicationCommuneGraphique {
 public:
  // APortInterdits: the ports refused as the port of a server at a distance.
  TApplicationAdminServeur(const IPtr<IInformationApplication>& AInformationApplication,
                           const IPtr<IContexteExecution>& AContexteExecution,
                           std::span<const uint16_t> APortInterdits);
  ~TApplicationAdminServeur() override;

  const std::vector<uint16_t>& GetPortInterdits() const { return FPortInterdits; }
  // Set by the start step, unchanged afterwards.
  bool GetADistance() const { return FADistance; }
  // Between Demarrer and Arreter; null otherwise.
  TFormePrincipaleAdminServeur* GetFormePrincipale() const { return FFormePrincipale; }

  // The registered services; a missing one raises "Extension non recensée %s" unless
  // AAutoriserNil.
  IPtr<IAttente> GetAttente(bool AAutoriserNil) { return Service<IAttente>(AAutoriserNil); }
  IPtr<IGestionInstancesApplication> GetGestionInstancesApplication(bool AAutoriserNil) {
    return Service<IGestionInstancesApplication>(AAutoriserNil);
  }
  IPtr<IGestionServeursAdministres> GetGestionServeursAdministres(bool AAutoriserNil) {
    return Service<IGestionServeursAdministres>(AAutoriserNil);
  }
  using TApplicationCommuneGraphique::GetGestionSkin;
  IPtr<IGestionSkin> GetGestionSkin(bool AAutoriserNil) {
    return Service<IGestionSkin>(AAutoriserNil);
  }
  IPtr<IGestionTraitementDiffere> GetGestionTraitementDiffere(bool AAutoriserNil) {
    return Service<IGestionTraitementDiffere>(AAutoriserNil);
  }
  IPtr<IListeServeursAdministresADistance> GetListeServeursAdministresADistance(
      bool AAutoriserNil) {
    return Service<IListeServeursAdministresADistance>(AAutoriserNil);
  }
  IPtr<IMonsieurFiche> GetMonsieurFiche(bool AAutoriserNil) {
    return Service<IMonsieurFiche>(AAutoriserNil);
  }
  IPtr<ISessionsClientsHttp> GetSessionsClientsHttp(bool AAutoriserNil) {
    return Service<ISessionsClientsHttp>(AAutoriserNil);
  }
  IPtr<IStockageParametresInternet> GetStockageParametresInternet(bool AAutoriserNil) {
    return Service<IStockageParametresInternet>(AAutoriserNil);
  }
  IPtr<IVerrouillageAdministrationAuthentification> GetVerrouillageAdministrationAuthentification(
      bool AAutoriserNil) {
    return Service<IVerrouillageAdministrationAuthentification>(AAutoriserNil);
  }
  IPtr<IClientSvcMaj> GetClientSvcMaj(bool AAutoriserNil) {
    return Service<IClientSvcMaj>(AAutoriserNil);
  }
  IPtr<IClientSvcMajSecondaire> GetClientSvcMajSecondaire(bool AAutoriserNil) {
    return Service<IClientSvcMajSecondaire>(AAutoriserNil);
  }
  IPtr<IListePersistanceParametresApplicatif> GetListePersistanceParametresApplicatif(
      bool AAutoriserNil) {
    return Service<IListePersistanceParametresApplicatif>(AAutoriserNil);
  }

 protected:
  void Initialiser() override;
  void Finaliser() override;
  void Demarrer() override;
  void Arreter() override;

  // The product's look and texts, and how its managed servers are made. AModeDistant is the
  // remote-server list's flag ACTIVE.
  virtual void Personnaliser(
      const IPtr<ISessionsClientsHttp>& ASessions, const IPtr<IAttente>& AAttente,
      bool AModeDistant, const IPtr<IRefJsonObject>& AInfoProtection,
      TypePersonnalisationAffichage& AAffichage,
      TypePersonnalisationInstanciationServeursAdministres& AInstanciation) = 0;
  // The extra entity shown first in the server bar; this one clears the record.
  virtual void PersonnaliserInstanciateurServeurs(
      TypePersonnalisationInstanciateurServeurs& AResultat,
      const IPtr<ISessionsClientsHttp>& ASessions, const IPtr<IAttente>& AAttente,
      bool AModeDistant, const IPtr<IRefJsonObject>& AInfoProtection);

 private:
  template <class I>
  static IPtr<I> Service(bool AAutoriserNil) {
    return TSingletonDictionnaireExtensions::Get<I>(AAutoriserNil);
  }

  // The command line's server at a distance; empty unless "AdminDistance" is given with values
  // after "AdresseServeur" and "PortServeur". A port that is not a whole number raises.
  static TypeInfosAdministrationADistance LireInfosAdministrationADistance();
  // The client of the local update service, registered under both of its GUIDs.
  void EnregistrerClientSvcMaj(const IPtr<IInformationApplication>& AInformation,
                               const IPtr<IAttente>& AAttente,
                               const IPtr<IPersistanceParametresApplicatif>& AFichierVersionne,
                               const IPtr<ISessionsClientsHttp>& ASessions);

  TypePersonnalisationAffichage FPersonnalisationAffichage;
  TypePersonnalisationInstanciationServeursAdministres
      FPersonnalisationInstanciationServeursAdministres;
  const std::vector<uint16_t> FPortInterdits;
  TFormePrincipaleAdminServeur* FFormePrincipale = nullptr;  // owned, freed by Arreter
  bool FADistance = false;
  IPtr<IRefJsonObject> FInfoProtection;
  // Kept from the start step: the registry's entry point is the class's.
  IPtr<TGestionServeursAdministres> FGestionServeursAdministres;
};
