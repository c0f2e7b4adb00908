#pragma once

#include <cstdint>

#include "CommunProduits/Application/DossierSpecial.h"
#include "CommunProduits/Application/InformationApplication.h"
#include "CommunProduits/Application/TraitementDiffere.h"
#include "CommunProduits/Execution/Attente.h"
#include "CommunProduits/Serialisation/Json/RefJsonObject.h"
#include "console/application/GestionSignalementServeursAdministrables.h"
#include "console/application/InstanciateurGestionServeurAdministre.h"
#include "console/application/ListeServeursAdministresADistance.h"
#include "console/coquille/ServeursAdministres.h"

// The server the command line gives to administer at a distance ("AdminDistance" with
// "AdresseServeur" and "PortServeur"); empty without it.
struct TypeInfosAdministrationADistance {
  bool Active_MonoServeur = false;
  String AdresseServeur;
  uint16_t PortServeur = 0;
};

// What the console hands its managed-servers registry at start.
struct TypeCreationGestionServeursAdministres {
  // The console's own pipe, where the relays of this machine signal their start.
  String NomTube;
  // 0: no server may be added.
  int32_t NombreMaximumServeurs = 0;
  String TitreMenuAjoutServeur;
  // Empty: adding a server asks no confirmation.
  String MessageConfirmationAjoutServeur;
  String MessageConfirmationSuppressionServeurSansSWin;
  String MessageConfirmationSuppressionServeurAvecSWin;
  TypeInfosAdministrationADistance InfosADistance;
  IPtr<IInstanciateurGestionServeurAdministre> Instanciateur;
  IPtr<IListeServeursAdministresADistance> ListeServeursADistance;
  IPtr<IGestionTraitementDiffere> TraitementDiffere;
  IPtr<IInformationApplication> Information;
  IPtr<IAttente> Attente;
  IPtr<IDossierSpecial> DossierSpecial;
  // The client identity sent when connecting to a server.
  IPtr<IRefJsonObject> InfoProtection;
};

// The console's registry of managed servers. It holds no entity yet: Initialiser and Vider do
// nothing, and its subscribers hear of none. Main thread.
class TGestionServeursAdministres final
    : public TImplemente<TObjetInterfacable, IGestionServeursAdministres> {
 public:
  KZ_CLASSE(TGestionServeursAdministres, TObjetInterfacable)
  explicit TGestionServeursAdministres(TypeCreationGestionServeursAdministres ACreation);

  IPtr<IInvocateurMultipleInterface> GetInvocateurAbonnes() override { return FAbonnes; }
  std::vector<IPtr<IInterface>> GetServeurs() override { return {}; }
  IPtr<IInterface> GetServeurADistanceLigneDeCommande() override { return nullptr; }

  // Creates the managed servers, with AEntiteInstanciateurServeurs (null: none) shown first.
  void Initialiser(const IPtr<IInterface>& AEntiteInstanciateurServeurs);
  // Frees every managed server.
  void Vider();
  // Reads this machine's relays from the managed-servers file again (local mode); with
  // AAvecNotification the subscribers hear of the entities added and removed.
  void ChargerServeursLocaux(bool AAvecNotification);

  const TypeCreationGestionServeursAdministres& GetCreation() const { return FCreation; }

 private:
  const TypeCreationGestionServeursAdministres FCreation;
  const IPtr<IInvocateurMultipleInterface> FAbonnes;
  // The start-signal receiver, in local mode only.
  std::vector<IPtr<TGestionSignalementServeursAdministrables>> FGestionsSignalement;
};
