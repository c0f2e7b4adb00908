#pragma once

#include <cstdint>

#include "CommunProduits/Affichage/Controles/Cadre.h"
#include "CommunProduits/Affichage/Controles/ControlesStd.h"
#include "CommunProduits/Affichage/Controles/Libelle.h"
#include "CommunProduits/Affichage/Plateforme/Actions.h"
#include "console/application/FicheSaisieConnexionClient.h"
#include "console/application/GestionServeurAdministre.h"
#include "console/application/InstanciateurFrameAS.h"
#include "console/coquille/ServiceActualisation.h"
#include "console/pages/GestionConnexionServeur.h"

class TFrame_ConnexionServeurAvecDecouverte;
class TKzPanelTitre;
class TKzSkinPanel;

// The choice of the server an administered server connects to: a title carrying the entity's
// connection button, a sub-title, and the address entry with UDP discovery. What is read and
// written, and the captions, are left to the descendants. Every entry or search forces the
// entity's refresh for a while, so that the page and the banner soon show the new state.
//
// The button follows the entity's connection action (its client): caption and availability as
// the action's update sets them, its click runs the action.
//
// Lifetime: the entity outlives the page, which is registered with its refresh service.
// Thread: main thread.
class TFrameASChoixServeur : public TImplemente<TKzSkinFrame, IActualisable>, public TClientAction {
 public:
  KZ_CLASSE(TFrameASChoixServeur, TKzSkinFrame)
  static constexpr int64_t kDureeActualisationForceeMs = 4000;
  static constexpr int64_t kIntervalleActualisationForceeMs = 400;

  // AFiltres goes to the search with AAvecNomBase and its two texts.
  TFrameASChoixServeur(TCleComposant ACle, TComponent* AOwner, TGestionServeurAdministre& AEntite,
                       const TypeFiltresRechercheUDP& AFiltres, bool AAvecNomBase,
                       StringView ATitreRecherche, StringView AConsigneRecherche);

  TGestionServeurAdministre& GetEntite() const { return FEntite; }
  TFrame_ConnexionServeurAvecDecouverte* GetConnexion() const { return FConnexion; }

  void ActionModifiee() override;
  // The connection action run, its state shown again.
  void BtnDeconnecterClick(TObject* ASender);

  TKzSkinPanel* PanelParametreConnexionServeur = nullptr;
  TKzLabel* LabelAccesDirect = nullptr;
  TKzSkinPanel* pnlConfigurationControleur = nullptr;
  TKzPanelTitre* PanelTitreChoixServeur = nullptr;
  TKzButton* BtnDeconnecter = nullptr;

 protected:
  virtual void AppliquerLibelles() = 0;
  virtual void SurAdresseModifiee(StringView AAdresse) = 0;
  virtual void SurPortModifie(uint16_t APort) = 0;

  // Binds the button to the entity's connection action (none: the button stays as it is).
  void LierActionConnexion();

  void InitialiserFrame() override;
  void AvantDestruction() override;

 private:
  // Captions, the search button's place, then the values.
  void PreparerPage(TObject* ASender);
  void ApresSaisiePort();

  TGestionServeurAdministre& FEntite;
  const TypeFiltresRechercheUDP FFiltres;
  const bool FAvecNomBase;
  const String FTitreRecherche;
  const String FConsigneRecherche;
  TFrame_ConnexionServeurAvecDecouverte* FConnexion = nullptr;  // owned
  TCustomAction* FAction = nullptr;                             // the entity's
};

// The choice of a relay's main server: the address and port the relay connects to, through the
// entity's main-server connection manager, editable only while the relay's link is inactive
// (state 1).
class TFrameASChoixServeurDonnees final : public TFrameASChoixServeur {
 public:
  KZ_CLASSE(TFrameASChoixServeurDonnees, TFrameASChoixServeur)
  TFrameASChoixServeurDonnees(TCleComposant ACle, TComponent* AOwner,
                              TGestionServeurAdministre& AEntite,
                              const TypeFiltresRechercheUDP& AFiltres);

  void Actualiser() override;

 protected:
  void AppliquerLibelles() override;
  void SurAdresseModifiee(StringView AAdresse) override;
  void SurPortModifie(uint16_t APort) override;

 private:
  IPtr<IGestionConnexionServeur> FGestionConnexion;
};

// The page factory of the relay's "CHOIXSERVEUR" tab: the search lists the servers of these
// products and kinds whose first components of version match.
class TInstanciateurChoixServeurAS final : public TInstanciateurFrameAS {
 public:
  KZ_CLASSE(TInstanciateurChoixServeurAS, TInstanciateurFrameAS)
  TInstanciateurChoixServeurAS(TGestionServeurAdministre& AServeur,
                               const TypeFiltresRechercheUDP& AFiltres)
      : TInstanciateurFrameAS(AServeur), FServeur(AServeur), FFiltres(AFiltres) {}

  TControl* CreerFrame(TComponent* AOwner) override;
  const TypeFiltresRechercheUDP& GetFiltres() const { return FFiltres; }

 private:
  TGestionServeurAdministre& FServeur;
  const TypeFiltresRechercheUDP FFiltres;
};
