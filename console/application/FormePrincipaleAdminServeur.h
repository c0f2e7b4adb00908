#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "CommunProduits/Affichage/Controles/DonneesSkin.h"
#include "CommunProduits/Affichage/Controles/InterfaceMonsieurFiche.h"
#include "CommunProduits/Application/TraitementDiffere.h"
#include "CommunProduits/Internet/SessionsClientsHttp.h"
#include "console/application/InstanciateurFrameAdminServeur.h"
#include "console/application/ListeServeursAdministresADistance.h"
#include "console/application/MenusAjoutes.h"
#include "console/application/PersonnalisationAdminServeur.h"
#include "console/coquille/FenetrePrincipaleCommune.h"
#include "console/coquille/ServeursAdministres.h"
#include "console/coquille/VerrouillageAdmin.h"

class TBarreServeursAdministrables;
class TPopupMenu;
class TTrayIcon;
class TBoutonAssistance;
class TGestionMenuConfigurationAdminServeur;
class TKzPngImage;
class TKzControleCollectionAffichageAS;
class TKzFlatBoutonImage;
class TKzHTMLViewer;
class TKzPanelTitre;
class TLabel;
class TObjetAffichage;
class TPanel;
class THtmlContent;

// A picture of the program's resources drawn centred, or fitted keeping its proportions with
// Ajuster; nothing when the program has no picture of that name.
class TImageRessource final : public TGraphicControl {
 public:
  KZ_CLASSE(TImageRessource, TGraphicControl)
  TImageRessource(TCleComposant ACle, TComponent* AOwner);
  ~TImageRessource() override;

  // False, and the picture emptied, when the program has none of that name.
  bool Charger(StringView ANom);
  void Vider();
  TKzPngImage* GetImage() const { return FImage.get(); }
  bool Ajuster = false;

 protected:
  void Paint() override;

 private:
  std::unique_ptr<TKzPngImage> FImage;
  String FNom;  // of FImage
};

// What the application hands its main window once made.
struct TypeServicesFormePrincipaleAdminServeur {
  IPtr<ISessionsClientsHttp> Sessions;
  IPtr<IAttente> Attente;
  IPtr<IGestionTraitementDiffere> TraitementDiffere;
  IPtr<IListeServeursAdministresADistance> ListeServeursADistance;
  IPtr<IVerrouillageAdministrationAuthentification> Verrouillage;  // null: no lock button action
  IPtr<IGestionServeursAdministres> GestionServeursAdministres;
  IPtr<IGestionSkin> GestionSkin;  // null: no "Assistance" button
  IPtr<IInformationApplication> Information;
  IPtr<IMonsieurFiche> MonsieurFiche;
};

// The console's one main window: the server bar on the left; on the right the title band (lock,
// assistance, flag), the active entity's banner, its vertical tabs and the page area, which shows
// the selected page, the entity's HTML message while its pages cannot be used, or the lock
// picture while the console is locked. The active entity changes only through
// SurChangementServeurActif; the page area and the switches asked by other entities change from
// the deferred-processing queues, never inside the handler that asked. The banner's menus go
// into "Fichier" and leave with it.
//
// Thread: main thread.
class TFormePrincipaleAdminServeur : public TKzFenetrePrincipaleCommune {
 public:
  KZ_CLASSE(TFormePrincipaleAdminServeur, TKzFenetrePrincipaleCommune)
  static constexpr int32_t kPeriodeActualisationSecondes = 10;
  static constexpr char16_t kIdActualisationBarre[] = u"IdTraitementDiffActualisationBarre";

  TFormePrincipaleAdminServeur(TCleComposant ACle, TComponent* AOwner);
  ~TFormePrincipaleAdminServeur() override;

  // Once, right after creation.
  void Initialiser(const TypeServicesFormePrincipaleAdminServeur& AServices);
  // ADistance: the console administers servers at a distance. The two factories build the
  // banners of the managed servers and of the registry's extra entity (null: no banner).
  void Personnaliser(bool ADistance, const TypePersonnalisationAffichage& AAffichage,
                     IPtr<IInstanciateurFrameAdminServeur> AInstanciateurBandeauServeurs,
                     IPtr<IInstanciateurFrameAdminServeur> AInstanciateurBandeauEntite);

  // AAncienne (null: none) gives way to ANouvelle (null: none); with ADeverrouiller a locked
  // accessible entity asks its login.
  void SurChangementServeurActif(TEntiteAdministrable* AAncienne, TEntiteAdministrable* ANouvelle,
                                 bool ADeverrouiller);
  // The page AAffichage of the active entity (null: nothing), or its HTML message while the tabs
  // are disabled.
  void AfficherPage(TObjetAffichage* AAffichage);
  void ActualiserEtatServeur(TEntiteAdministrable* AEntite);
  // Left panel shown when forced, with an extra entity, or beyond one server (ANombreRetires
  // being removed); the window's width follows it unless a minimum width is set.
  void AfficherListeServeurs(int32_t ANombreRetires);
  void AppliquerVerrouillage();
  void AppliquerVerrouillageDiffere(bool AVerrouille);
  void AfficherImageVerrouillage(bool ASansImage);
  void AppliquerTailleMinimale();

  // Minimising hides the window to the desktop's tray when it has one (its icon shown); without
  // a tray the window simply stays minimised.
  void MasquerDansZoneNotification();
  // The tray icon's double click and its "Ouvrir ...": the icon hidden, the window back on
  // screen at its minimum size and in front.
  void TrayIconDblClick(TObject* ASender);

  // The banner's menus by rank (0: the active entity's).
  void AjouterMenus(int32_t ARang, const std::vector<TypeInfosMenus>& AMenus);
  void RetirerMenus(int32_t ARang);

  // Every 10 s: the error label, then one bar refresh per managed server at most queued.
  void Actualiser();
  // Of the extra entity's action requests; identifiers compared without regard to case.
  void Actualiser(StringView AIdentifiantUnique);
  void BasculerVers(StringView AIdentifiantUnique);

  // The registry's and the active server's notices.
  void SurAjoutServeur();
  void SurSuppressionServeur(TEntiteAdministrable* AGestion);
  void SurChangementEtat(TEntiteAdministrable* AGestion);
  void SurModificationLibelles(TEntiteAdministrable* AGestion);

  // The HTML message's hint over the elements under the mouse: the last connection error of the
  // server named by the "IDErreurConnexion" block, shown as text.
  String IndicationMessage(const std::vector<THtmlContent*>& AElements);
  // That error as the hint's text, "Aucun message n'est actuellement disponible" when empty.
  static String TexteIndicationErreur(StringView AErreur);
  // A link of the HTML message: acted on only when its target is an entry of the remote list,
  // whose connection is then edited. The viewer never navigates. True when acted on.
  bool SurLienMessage(StringView ACible);
  // The connection form on a list entry ("Modifier le serveur"); true when validated. Replaced by
  // the tests.
  std::function<bool(TypeServeurAdministreADistance&, std::vector<uint16_t>)> SaisieConnexion;

  const TypeServicesFormePrincipaleAdminServeur& GetServices() const { return FServices; }
  bool GetADistance() const { return FADistance; }
  const TypePersonnalisationAffichage& GetPersonnalisation() const { return FPersonnalisation; }
  TEntiteAdministrable* GetEntiteActive() const { return FEntiteActive; }
  TControl* GetFrameBandeau() const { return FFrameBandeau; }
  TControl* GetFramePage() const { return FFramePage; }
  TKzControleCollectionAffichageAS* GetControleAffichage() const { return FControleAffichage; }
  TBarreServeursAdministrables* GetBarreServeurs() const { return FBarreServeurs; }
  TGestionMenuConfigurationAdminServeur* GetGestionMenuConfiguration() const {
    return FGestionMenuConfiguration;
  }
  const IPtr<IFournisseurActionsAssistance>& GetFournisseurAssistance() const {
    return FFournisseurAssistance;
  }
  const TMenusAjoutes& GetMenusAjoutes(int32_t ARang) const { return FMenusAjoutes.at(ARang); }
  bool EnChangementPage() const { return FEnChangementPage; }
  int32_t GetNumeroImageBouclier() const { return FNumeroImageBouclier; }
  // The message shown in the page area; empty when hidden.
  const String& GetMessageAffiche() const { return FMessageAffiche; }
  bool ImageVerrouillageVisible() const;
  TKzPanelTitre* GetPanelTitre() const { return PanelBoutons; }
  TKzFlatBoutonImage* GetBoutonVerrou() const { return BtnVerrou; }
  TBoutonAssistance* GetBoutonAssistance() const { return FBoutonAssistance; }

  TMainMenu* MainMenu = nullptr;
  TMenuItem* CmdFichier = nullptr;
  TMenuItem* N3 = nullptr;
  TMenuItem* Ajouterunserveur = nullptr;
  TMenuItem* N2 = nullptr;
  TMenuItem* CmdQuitter = nullptr;
  TMenuItem* CmdConfiguration = nullptr;
  TMenuItem* MenuVesk1 = nullptr;
  // The debug items, under the internal-use menu and hidden with it.
  TMenuItem* CmdOptionsdebug = nullptr;
  TMenuItem* CmdOptionsDebugServeur = nullptr;
  TMenuItem* ExplorerOptionsdebugServeur = nullptr;
  TMenuItem* N1 = nullptr;
  TMenuItem* CmdDeclencherException = nullptr;
  TMenuItem* CmdDeclencherExceptionServeur = nullptr;
  TActionList* ActionsMainMenu = nullptr;
  TAction* ActionQuitter = nullptr;
  TAction* ActionAjoutServeur = nullptr;
  TAction* CmdDeclenchementExceptionServeur = nullptr;
  TTrayIcon* TrayIcon = nullptr;
  TPopupMenu* PopupMenuTrayIcon = nullptr;
  TMenuItem* CmdOuvrir = nullptr;
  TPanel* PanelListeServeurs = nullptr;
  TPanel* PanelServeurActif = nullptr;
  TKzPanelTitre* PanelBoutons = nullptr;
  TKzFlatBoutonImage* BtnVerrou = nullptr;
  TImageRessource* ImageDrapeau = nullptr;
  TPanel* PanelBandeauServeur = nullptr;
  TImageRessource* ImageBandeau = nullptr;
  TPanel* PanelPilotageServeur = nullptr;
  TPanel* PanelBarreNavigation = nullptr;
  TImageRessource* ImageProduit = nullptr;
  TPanel* SkinPanelArrondi = nullptr;
  TLabel* LabelErreur = nullptr;
  TKzHTMLViewer* KzHtmlViewer = nullptr;
  TImageRessource* FZoneVerrouillage = nullptr;

 protected:
  void AvantDestruction() override;
  void DoCreate() override;
  void AvantAffichage() override;
  void ActualiserPeriodiquement() override;
  void Restaurer() override;
  void WndProc(TMessage& AMessage) override;

 private:
  class TAbonnes;
  class TTraitementFenetre;
  class TTraitementChangementAffichage;
  class TTraitementChangementServeur;
  class TTraitementPassageEteint;
  class TTraitementActualisationBarre;

  void SurClicVerrou(TObject* ASender);
  void SurChangementVerrou(bool AVerrou);
  void SurClicAssistance(TObject* ASender);
  void SurQuitter(TObject* ASender);
  // The developer's options page over the console's three option sets, non-modal.
  void CmdOptionsdebugClick(TObject* ASender);
  void SurAjoutServeurExecute(TObject* ASender);
  void SurAjoutServeurUpdate(TObject* ASender);
  void CmdOptionsDebugServeurClick(TObject* ASender);
  void ExplorerOptionsdebugServeurClick(TObject* ASender);
  void CmdDeclencherExceptionClick(TObject* ASender);
  void CmdDeclenchementExceptionServeurExecute(TObject* ASender);
  void CmdDeclenchementExceptionServeurUpdate(TObject* ASender);
  void SurVerrouillageDiffere(TObject* ASender);
  void SurChangementAffichage(TObject* ASender, TObjetAffichage* AObjet);
  void LibererPage();
  void AfficherMessage(const String& AHtml);
  void MettreAJourBoutonVerrou();
  bool SaisirConnexionServeur(TypeServeurAdministreADistance& AServeur,
                              std::vector<uint16_t> APortsInterdits);
  TEntiteAdministrable* TrouverServeur(StringView AIdentifiant) const;
  TEntiteAdministrable* EntiteSupplementaire() const;
  // FGestionMenuConfiguration for AEntite (null: none) with the administration tool's pages.
  void CreerMenuConfiguration(TEntiteAdministrable* AEntite);
  // Whether the lock and the assistance button are shown.
  std::pair<bool, bool> BoutonsTitre() const;

  TypeServicesFormePrincipaleAdminServeur FServices;  // released before the form goes
  TypePersonnalisationAffichage FPersonnalisation;
  bool FADistance = false;
  IPtr<TAbonnes> FAbonnes;
  IPtr<IInterface> FAbonneDemandes;  // subscribed on the extra entity
  IPtr<IInterface> FAbonneServeur;   // subscribed on the active managed server
  IPtr<IInterface> FAbonneRegistre;
  IPtr<IInterface> FActualisable;
  TBarreServeursAdministrables* FBarreServeurs = nullptr;  // owned as a component
  TKzControleCollectionAffichageAS* FControleAffichage = nullptr;
  TBoutonAssistance* FBoutonAssistance = nullptr;
  IPtr<IFournisseurActionsAssistance> FFournisseurAssistance;
  TGestionMenuConfigurationAdminServeur* FGestionMenuConfiguration = nullptr;
  TEntiteAdministrable* FEntiteActive = nullptr;  // the registry's
  TControl* FFrameBandeau = nullptr;
  TControl* FFramePage = nullptr;
  String FMessageAffiche;
  bool FEnChangementPage = false;
  // Counts the page area's changes: a page whose building saw another one is dropped.
  uint32_t FDemandesPage = 0;
  IPtr<IInstanciateurFrameAdminServeur> FInstanciateurBandeauServeurs;
  IPtr<IInstanciateurFrameAdminServeur> FInstanciateurBandeauEntite;
  int32_t FNumeroImageBouclier = -1;
  std::unique_ptr<TImageList> FImagesMenu;
  std::array<TMenusAjoutes, 2> FMenusAjoutes;
  int64_t FProchainActualiser = 0;
  // Seen by the queued processings, so that one left after the window does nothing.
  std::shared_ptr<TFormePrincipaleAdminServeur*> FVivant;
};
