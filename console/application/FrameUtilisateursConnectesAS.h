#pragma once

#include "CommunProduits/Affichage/Controles/Cadre.h"
#include "CommunProduits/ServicesServeur/ColonnesUtilisateursConnectes.h"
#include "console/application/GestionServeurAdministreSignale.h"
#include "console/application/InstanciateurFrameAS.h"
#include "console/coquille/ServiceActualisation.h"

class TFrameUtilisateurConnecte;
class TKzPanelTitre;

// The users connected to the main server that a managed server serves: the connected-users list
// over the main server's IServiceInfosServeur, reached through the entity's interlocutor of the
// main server's role, with the entity's connected-users actions; the title marks the server's
// exclusive-use mode as the last list read reported it. Without such an interlocutor the list
// stays empty.
//
// Lifetime: the entity outlives the page, which is registered with its refresh service.
// Thread: main thread.
class TFrameUtilisateursConnectesAS final : public TImplemente<TKzSkinFrame, IActualisable> {
 public:
  KZ_CLASSE(TFrameUtilisateursConnectesAS, TKzSkinFrame)
  TFrameUtilisateursConnectesAS(TCleComposant ACle, TComponent* AOwner,
                                TGestionServeurAdministreSignale& AEntite,
                                IPtr<IGestionColonneApplication> AGestionColonne);

  // The list read again, then the title.
  void Actualiser() override;

  TFrameUtilisateurConnecte* GetFrameUtilisateurs() const { return FFrameUtilisateurs; }

  TKzPanelTitre* PanelTitreConnections = nullptr;

 protected:
  void InitialiserFrame() override;
  void AvantDestruction() override;

 private:
  void AfficherTitre();

  TGestionServeurAdministreSignale& FEntite;
  IPtr<IGestionColonneApplication> FGestionColonne;
  TFrameUtilisateurConnecte* FFrameUtilisateurs = nullptr;  // owned
};

// The page factory of the relay's "UTILISATEURSCONNECTES" tab, with the column manager of its
// clients' applications.
class TInstanciateurUtilisateurConnectesAS final : public TInstanciateurFrameAS {
 public:
  KZ_CLASSE(TInstanciateurUtilisateurConnectesAS, TInstanciateurFrameAS)
  TInstanciateurUtilisateurConnectesAS(TGestionServeurAdministreSignale& AServeur,
                                       IPtr<IGestionColonneApplication> AGestionColonne)
      : TInstanciateurFrameAS(AServeur),
        FServeur(AServeur),
        FGestionColonne(std::move(AGestionColonne)) {}

  TControl* CreerFrame(TComponent* AOwner) override;

 private:
  TGestionServeurAdministreSignale& FServeur;
  IPtr<IGestionColonneApplication> FGestionColonne;
};
