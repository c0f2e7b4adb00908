#pragma once

// Telling a console that waits for this relay that it has started: a short-lived connection to
// the console's declaration socket, one call, then the connection is dropped from the main-loop
// queue (never inside its own event). A console that does not listen leaves the connection
// unconnected until the process ends. Main thread.

#include "CommunProduits/Application/TraitementDiffere.h"
#include "CommunProduits/Communication/Connecteurs/InterfacesConnecteurs.h"
#include "CommunProduits/Communication/Interlocuteurs/FabriqueInvocateursInterlocuteurs.h"
#include "CommunProduits/Serialisation/Descriptions/MacrosDeclaration.h"
#include "CommunProduits/Serialisation/Json/RefJsonObject.h"
#include "CommunProduits/ServicesServeur/Administration/InterfaceSignalementServeurAdministrable.h"
#include "CommunProduits/ServicesServeur/MiseAJour/AbonneInterlocuteurMuet.h"
#include "CommunProduits/Systeme/Versions.h"

inline constexpr int32_t kRolesSignalementConsole = 2048;

// The declaration socket of the console of AVersion: the program pipe of (AApplication,
// AComposant, APays, AVersion) followed by "\Declaration".
String NomTubeDeclarationConsole(StringView AApplication, StringView AComposant, StringView APays,
                                 const TypeVersion& AVersion);

// Drives one connection: the call once connected, then the connection's release; an error
// releases it too. Holds the interlocutor until then.
class TAbonneInterlocuteurClientAdminServeur final : public TAbonneInterlocuteurMuet {
 public:
  TAbonneInterlocuteurClientAdminServeur(IPtr<IInterlocuteur> AInterlocuteur,
                                         IPtr<IConnecteurServiceCommunication> AConnecteur,
                                         IPtr<IGestionTraitementDiffere> ATraitementDiffere);

  void SurConnexion(const IPtr<IInterlocuteur>& AConsole) override;
  void SurErreur(const IPtr<IInterlocuteur>&, const String&,
                 TypeGenresErreurInterlocuteur) override;
  // Unsubscribes and deactivates the connection from the main-loop queue (at once without it);
  // nothing the second time. A connection no console answered is released so by its owner.
  void Detacher();
  // Deactivates at once a connection still waiting for the queue: the owner's stop, which may
  // come before the queue runs again.
  void Fermer();

 private:
  IPtr<IInterlocuteur> FInterlocuteur;
  IPtr<IInterlocuteur> FAFermer;  // detached, not yet deactivated
  const IPtr<IGestionTraitementDiffere> FTraitementDiffere;
  // Detached with it: a connection still being made holds its interlocutor until then.
  IPtr<IConnecteurServiceCommunication> FConnecteur;
};

// Starts the connection and returns at once.
IPtr<TAbonneInterlocuteurClientAdminServeur> SignalerConsole(
    StringView ANomTube, const IPtr<IAttente>& AAttente,
    const IPtr<IRefJsonObject>& AInfoProtection,
    const IPtr<IGestionTraitementDiffere>& ATraitementDiffere);
