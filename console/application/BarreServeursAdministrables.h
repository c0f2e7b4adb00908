#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "CommunProduits/Affichage/Dessin/JeuxCouleurs.h"
#include "CommunProduits/Affichage/Plateforme/Controles.h"
#include "CommunProduits/Application/TraitementDiffere.h"
#include "console/application/GestionServeurAdministreSignale.h"
#include "console/coquille/ServeursAdministres.h"

class TAction;
class TBitmap;
class TActionList;
class TImageList;
class TKzFlatBoutonImage;
class TKzPngImage;
class TKzPopupMenu;
class TBarreServeursAdministrables;

// One button of the server bar: the entity's icon centred at the top, its name under it (ellipsis
// at the end), and, for a server, a status row (diode and short text) centred below. Painted by
// itself; its height follows its content (Disposer). Selected or hovered: texts black and bold.
class TCustomControleServeurAdministrable : public TCustomControl {
 public:
  KZ_CLASSE(TCustomControleServeurAdministrable, TCustomControl)
  static constexpr int32_t kMargeHautImage = 10;
  static constexpr int32_t kMargeGaucheLibelle = 2;
  static constexpr int32_t kMargeHautLibelle = 3;
  static constexpr int32_t kMargeGaucheStatut = 3;
  static constexpr int32_t kMargeHautStatut = 3;
  static constexpr int32_t kMargeBasStatut = 3;
  static constexpr int32_t kCoteIconeDefaut = 48;

  TCustomControleServeurAdministrable(TCleComposant ACle, TComponent* AOwner);

  // AIcone (not owned; null: an empty 48 x 48 square) and the colours copied.
  void Initialiser(TBarreServeursAdministrables* ABarre, TEntiteAdministrable* AEntite,
                   TKzPngImage* AIcone, const TJeuxCouleurs& AJeuCouleurs, TColor ASelection);
  // Width of the parent, height of the content; nothing without a parent.
  void Disposer();

  bool GetSelectionne() const { return FSelectionne; }
  void SetSelectionne(bool AValeur);
  TEntiteAdministrable* GetEntite() const { return FEntite; }
  const String& GetLibelle() const { return FLibelle; }
  const String& GetTexteStatut() const { return FTexteStatut; }
  // Null when the entity gives no diode.
  TKzPngImage* GetImageStatut() const { return FImageStatut; }
  bool AvecStatut() const { return FAvecStatut; }
  // Where the status row's parts were laid out (client coordinates).
  const TRect& GetRectImageStatut() const { return FRectImageStatut; }
  const TRect& GetRectTexteStatut() const { return FRectTexteStatut; }
  const TRect& GetRectLibelle() const { return FRectLibelle; }
  bool TexteEnGras() const { return FSelectionne || FSurvole; }

  void Click() override;

 protected:
  void Paint() override;
  void WndProc(TMessage& AMessage) override;

  TBarreServeursAdministrables* FBarre = nullptr;
  TEntiteAdministrable* FEntite = nullptr;  // outlives the button: removed before freed
  TKzPngImage* FIcone = nullptr;            // the image cache's
  TKzPngImage* FImageStatut = nullptr;      // the image cache's
  String FLibelle;
  String FTexteStatut;
  bool FAvecStatut = false;
  bool FRetourLigne = false;

 private:
  void AppliquerPolice(TCanvas& ACanvas, bool AGras);

  TJeuxCouleurs FJeuCouleurs;
  TColor FCouleurSelection = clNone;
  bool FSelectionne = false;
  bool FSurvole = false;
  TRect FRectIcone;
  TRect FRectLibelle;
  TRect FRectImageStatut;
  TRect FRectTexteStatut;
};

// The button of the entity that gathers the servers administered at a distance: its name wrapped
// on words, no status row, no hint.
class TControleInstanciateurServeur final : public TCustomControleServeurAdministrable {
 public:
  KZ_CLASSE(TControleInstanciateurServeur, TCustomControleServeurAdministrable)
  using TCustomControleServeurAdministrable::TCustomControleServeurAdministrable;

  void InitialiserInstanciateur(TBarreServeursAdministrables* ABarre, TEntiteAdministrable* AEntite,
                                TKzPngImage* AIcone, const TJeuxCouleurs& AJeuCouleurs,
                                TColor ASelection);
};

// The button of one managed server, subscribed to it: its labels and diode follow the entity's
// notices; a right click opens "Modifier les libellés ..." and "Supprimer".
class TControleServeurAdministrable final : public TCustomControleServeurAdministrable {
 public:
  KZ_CLASSE(TControleServeurAdministrable, TCustomControleServeurAdministrable)
  TControleServeurAdministrable(TCleComposant ACle, TComponent* AOwner);
  ~TControleServeurAdministrable() override;

  void InitialiserServeur(TBarreServeursAdministrables* ABarre,
                          TGestionServeurAdministreSignale* AGestion, TKzPngImage* AIcone,
                          const TJeuxCouleurs& AJeuCouleurs, TColor ASelection, TImageList* AImages,
                          bool AMasquerModificationLibelles);
  // Hint, name, then ActualiserEtat.
  void ActualiserLibelles();
  // The entity's diode and status text.
  void ActualiserEtat();

  TGestionServeurAdministreSignale* GetGestion() const { return FGestion; }
  TAction* GetActionLibelles() const { return FActionLibelles; }
  TAction* GetActionSupprimer() const { return FActionSupprimer; }
  TKzPopupMenu* GetMenu() const { return FMenu; }
  // Updates both actions and rebuilds the menu from them, as a right click does before showing it.
  void PreparerMenu();

 protected:
  void WndProc(TMessage& AMessage) override;

 private:
  class TAbonne;

  void ExecuterLibelles(TObject* ASender);
  void ExecuterSupprimer(TObject* ASender);
  void MettreAJourLibelles(TObject* ASender);
  void MettreAJourSupprimer(TObject* ASender);

  TGestionServeurAdministreSignale* FGestion = nullptr;
  IPtr<IInterface> FAbonne;
  TKzPopupMenu* FMenu = nullptr;       // owned as a component
  TActionList* FActions = nullptr;     // owned as a component
  TAction* FActionLibelles = nullptr;  // owned by the list's owner
  TAction* FActionSupprimer = nullptr;
  bool FMasquerModificationLibelles = false;
};

// Orders buttons by caption with the user's locale, ignoring case.
class TComparateurControleServeurAdministrable {
 public:
  static int32_t Compare(const TCustomControleServeurAdministrable* AGauche,
                         const TCustomControleServeurAdministrable* ADroite);
  bool operator()(const TCustomControleServeurAdministrable* AGauche,
                  const TCustomControleServeurAdministrable* ADroite) const {
    return Compare(AGauche, ADroite) < 0;
  }
};

// The left column of the main window: the remote-list button on top (when the registry has that
// entity), then one button per managed server sorted by name; two arrows scroll the servers when
// they do not fit. A click selects a button and tells the registry's subscribers
// (SurChangementServeurActif); exactly one button is selected once there is any.
// Thread: main thread.
class TBarreServeursAdministrables final : public TWinControl {
 public:
  KZ_CLASSE(TBarreServeursAdministrables, TWinControl)
  static constexpr int32_t kEcart = 5;

  TBarreServeursAdministrables(TCleComposant ACle, TComponent* AOwner);
  ~TBarreServeursAdministrables() override;

  // Once: a second call with a registry set does nothing. AEntiteListe: the remote-list entity,
  // null when the registry has none.
  void Initialiser(const TJeuxCouleurs& AJeuCouleurs, TColor ACouleurSelection,
                   IPtr<IGestionServeursAdministres> AGestion,
                   IPtr<IGestionTraitementDiffere> ATraitementDiffere,
                   bool AMasquerModificationLibelles, int32_t AHautPremierControle,
                   TEntiteAdministrable* AEntiteListe = nullptr);
  // Raises "Doublons non autorisés" for an identifier already shown, nothing registered.
  TControleServeurAdministrable* AjouterControleServeur(TGestionServeurAdministreSignale& AEntite,
                                                        bool ASelectionner);
  void SelectionnerControle(TCustomControleServeurAdministrable* AControle, bool ANotifier);
  void OrganiserControles();
  void ActualiserLibellesServeur(StringView AIdentifiant);
  // Queues the removal of AEntite on the main loop, asking the registry's confirmation.
  void DemanderSuppressionServeur(TGestionServeurAdministreSignale& AEntite);
  void SurClicFleche(TObject* AFleche);

  // The registry's notices (IAbonneGestionServeursAdministres).
  void SurAjoutServeur(const IPtr<IInterface>& AEntite);
  void SurSuppressionServeur(const IPtr<IInterface>& AEntite);
  void SurChangementServeurActif(const IPtr<IInterface>& AEntite);

  // Null when none.
  TControleServeurAdministrable* TrouverControle(StringView AIdentifiant) const;
  // The server buttons in display order.
  std::vector<TControleServeurAdministrable*> ControlesTries() const;
  TControleInstanciateurServeur* GetControleListe() const { return FControleListe; }
  TKzFlatBoutonImage* GetFlecheHaut() const { return FFlecheHaut; }
  TKzFlatBoutonImage* GetFlecheBas() const { return FFlecheBas; }
  int32_t GetDecalage() const { return FDecalage; }
  // The selected button, null when none.
  TCustomControleServeurAdministrable* ControleSelectionne() const;
  // Null when the console runs as root.
  TImageList* GetImages() const { return FImages.get(); }
  // -1 when there is no shield to show.
  int32_t GetPositionBouclier() const { return FPositionBouclier; }
  TColor CouleurFond() const { return FJeuCouleurs.CouleurFoncee; }
  // Where the buttons measure their texts before they are shown.
  TCanvas& CanevasMesure();

 protected:
  void AvantDestruction() override;

 private:
  class TAbonne;

  // Each owned: freed when it leaves the map.
  std::map<String, TControleServeurAdministrable*> FControles;
  // The same buttons in their last display order.
  mutable std::vector<TControleServeurAdministrable*> FOrdre;
  TControleInstanciateurServeur* FControleListe = nullptr;  // owned as a component
  TKzFlatBoutonImage* FFlecheHaut = nullptr;                // owned as components
  TKzFlatBoutonImage* FFlecheBas = nullptr;
  int32_t FDecalage = 0;
  TJeuxCouleurs FJeuCouleurs;
  TColor FCouleurSelection = clNone;
  int32_t FHautPremierControle = 0;
  bool FMasquerModificationLibelles = false;
  IPtr<IGestionServeursAdministres> FGestion;
  IPtr<IInterface> FAbonne;
  IPtr<IGestionTraitementDiffere> FTraitementDiffere;
  std::unique_ptr<TImageList> FImages;
  std::unique_ptr<TBitmap> FMesure;
  int32_t FPositionBouclier = -1;
};
