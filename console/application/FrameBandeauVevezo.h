#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include "CommunProduits/Affichage/Controles/Cadre.h"
#include "CommunProduits/ServicesServeur/Administration/InterfaceServiceASConnexionServeurSecondaire.h"
#include "console/application/GestionServeurAdministreVevezo.h"
#include "console/application/InstanciateurFrameAdminServeur.h"

class TKzFlatBoutonImage;
class TKzGaugeInfinie;
class TLabel;
class TPanel;

// What the relay's banner shows for one state of the relay's link to its main server (0 no
// information, 1 inactive, 2 connecting, 3 connected, anything else as 0).
struct TypeAffichageBandeauVevezo {
  enum TypeBouton : uint8_t { Aucun, Service, Connexion };
  String Etat;
  bool ConnexionEnCours = false;  // the second line and the gauge
  String TexteConnexion;
  String NomBase;
  TypeBouton Bouton = Aucun;
  bool Bouclier = false;
};
TypeAffichageBandeauVevezo AffichageBandeauVevezo(uint8_t AEtat,
                                                  const TypeInfosEtatConnexionServeur& AInfos,
                                                  const std::array<bool, 3>& AIndicateurs,
                                                  bool AAdministrateurLocal);

// Which information the About box of a relay shows.
enum class TypeInformationAPropos : uint8_t { Declaree, Application, ApplicationAvecDrapeau };
TypeInformationAPropos InformationAProposVevezo(bool AAvecEntite, bool AConnecte, uint8_t AEtat);

// Opens the About box on that information with that flag (the factory's first one).
using TOuvreurAPropos = std::function<void(const IPtr<IInformationApplication>&, uint8_t)>;

// The banner of the active relay: its state in large letters, the connecting line with its endless
// gauge, the database it serves and the one action button (the relay's service or connection
// action). Refreshed by the entity's refresh service and on each of its state notices; on a state
// 1 or 2 of the active relay its page "CHOIXSERVEUR" comes forward. Main thread.
class TFrameBandeauVevezo final : public TKzSkinFrame {
 public:
  KZ_CLASSE(TFrameBandeauVevezo, TKzSkinFrame)
  TFrameBandeauVevezo(TCleComposant ACle, TComponent* AOwner, TKzSkinData* ASkinData);

  // Once: AEntite outlives the banner.
  void Attacher(TGestionServeurAdministreVevezo& AEntite);
  void ActualiserBouton();
  void ActualiserTextes();
  // The About box of the relay, through AOuvreur (none: nothing).
  void AfficherAPropos();
  void SurAPropos(TObject*) { AfficherAPropos(); }

  // The entity's notices: a start signal, a state change.
  void SurSignalement() { ActualiserBouton(); }
  void SurChangementEtat();

  uint8_t Drapeau1 = 0;
  uint8_t Drapeau2 = 0;
  TOuvreurAPropos OuvreurAPropos;

  TPanel* PanelEtat = nullptr;
  TLabel* LabelEtat = nullptr;
  TLabel* LabelCnxEnCours = nullptr;
  TKzGaugeInfinie* KzGaugeInfinie = nullptr;
  TKzFlatBoutonImage* BtnAction = nullptr;
  TPanel* PanelBase = nullptr;
  TLabel* LabelNomBase = nullptr;
  TPanel* PanelBouton = nullptr;

  TGestionServeurAdministreVevezo* GetEntite() const { return FEntite; }
  // The action the button runs now; null when hidden.
  TAction* GetActionBouton() const { return FActionBouton; }
  bool GetBouclier() const { return FBouclier; }

 protected:
  void InitialiserFrame() override;
  void AvantDestruction() override;
  void DoShowingChanged() override;

 private:
  class TAbonne;

  void SurClicBouton(TObject* ASender);
  void PlacerBouton();

  TKzSkinData* FSkinData;
  TGestionServeurAdministreVevezo* FEntite = nullptr;  // not owned
  IPtr<TAbonne> FAbonne;  // refreshed by the entity and subscribed to it
  bool FDansTextes = false;
  TAction* FActionBouton = nullptr;  // the entity's
  bool FBouclier = false;
};

// The relay's banner factory: its menus ("Fichier": stop after a separator, service with the
// shield, connection), the About handler on the configuration menu, the assistance provider.
class TInstanciateurFrameBandeauVevezo final
    : public TImplemente<TObjetInterfacable, IInstanciateurFrameAdminServeur> {
 public:
  KZ_CLASSE(TInstanciateurFrameBandeauVevezo, TObjetInterfacable)
  TInstanciateurFrameBandeauVevezo(uint8_t ADrapeau1, uint8_t ADrapeau2,
                                   TOuvreurAPropos AOuvreur = {})
      : TImplemente(true),
        FDrapeau1(ADrapeau1),
        FDrapeau2(ADrapeau2),
        FOuvreur(std::move(AOuvreur)) {}

  TControl* CreerFrameBandeau(TComponent* AOwner, TMainMenu* AMenu, TEntiteAdministrable& AEntite,
                              TKzSkinData* ASkinData, TColor ACouleurFond,
                              StringView ANomImageAssistance,
                              TGestionMenuConfiguration* AGestionMenu,
                              std::vector<TypeInfosMenus>& AMenus,
                              IPtr<IFournisseurActionsAssistance>& AFournisseur) override;

  uint8_t GetDrapeau1() const { return FDrapeau1; }
  uint8_t GetDrapeau2() const { return FDrapeau2; }

 private:
  uint8_t FDrapeau1;
  uint8_t FDrapeau2;
  TOuvreurAPropos FOuvreur;
};
