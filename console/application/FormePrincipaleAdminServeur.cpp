/*
 * Runs the main window of an administration console: a server list on the left and, for the active
 * server, a title band, a banner, a navigation bar and a page area. Initialiser stores the
 * services and subscribes, Personnaliser then applies the look, and AvantAffichage fills the bar
 * and sees to the first selection. Notices arrive through TAbonnes; work that must not cut into a
 * page change or an edit is queued as tasks that find the window through FVivant.
 * SurChangementServeurActif rebuilds what depends on the active entity, and AfficherPage chooses
 * between page, message and lock picture.
 */
#include "console/application/FormePrincipaleAdminServeur.h"

#include <utility>

#include "CommunProduits/Affichage/Controles/BoutonPlatImage.h"
#include "CommunProduits/Affichage/Controles/GestionSaisies.h"
#include "CommunProduits/Affichage/Dessin/Html/BalisesHtml.h"
#include "CommunProduits/Affichage/Dessin/Html/BlocHtml.h"
#include "CommunProduits/Affichage/Dessin/Html/TexteHtml.h"
#include "CommunProduits/Affichage/Dessin/ImagePng.h"
#include "CommunProduits/Affichage/Dessin/ImagesRessources.h"
#include "CommunProduits/Affichage/Dessin/ImagesWic.h"
#include "CommunProduits/Affichage/Dessin/JeuxCouleurs.h"
#include "CommunProduits/Affichage/Noyau/Ressources.h"
#include "CommunProduits/Affichage/Plateforme/Bureau.h"
#include "CommunProduits/Affichage/Plateforme/ControlesStandard.h"
#include "CommunProduits/Affichage/Plateforme/IconeNotification.h"
#include "CommunProduits/Affichage/Plateforme/Images.h"
#include "CommunProduits/Affichage/Plateforme/Menus.h"
#include "CommunProduits/Affichage/Widgets/PanneauTitre.h"
#include "CommunProduits/Affichage/Widgets/VisionneuseHtml.h"
#include "CommunProduits/Application/InformationApplication.h"
#include "CommunProduits/Application/OptionsWrapperCommunProduits.h"
#include "CommunProduits/Base/ChainesRessources.h"
#include "CommunProduits/Base/Format.h"
#include "CommunProduits/Execution/ServicesApplication.h"
#include "CommunProduits/GestionServices/GestionnaireSystemd.h"
#include "CommunProduits/Objets/Balisage/FragmentSgml.h"
#include "CommunProduits/Objets/Texte/Casse.h"
#include "CommunProduits/Plateforme/Horloge.h"
#include "CommunProduits/Plateforme/SurchargeDossiers.h"
#include "CommunProduits/Serialisation/Options/OptionsDeclarees.h"
#include "CommunProduits/ServicesServeur/Administration/InterfaceServiceAdministrationApplicatifServeur.h"
#include "console/application/ApplicationAdminVevezoQov.h"
#include "console/application/BarreServeursAdministrables.h"
#include "console/application/FicheSaisieConnexionClient.h"
#include "console/application/GestionOptionsDynamiques.h"
#include "console/application/GestionServeurAdministreSignale.h"
#include "console/application/GestionServeurAdministreVevezo.h"
#include "console/application/GestionServeursAdministres.h"
#include "console/application/MoteurPagesAS.h"
#include "console/application/SortieEssaiConsole.h"
#include "console/application/TraitementDiffereDeverrouillerGestionServeurAdministre.h"
#include "console/configuration/GestionMenuConfigurationAdminServeur.h"
#include "console/coquille/BoutonAssistance.h"
#include "console/coquille/FicheAssistance.h"
#include "console/coquille/FournisseurAssistanceSansAction.h"
#include "console/outils/KzFicParametrageVesk.h"
#include "console/outils/MenuVesk.h"

KZ_CHAINE_RESSOURCE(FormePrincipaleAdminServeur, Fichier, u"Fichier");
KZ_CHAINE_RESSOURCE(FormePrincipaleAdminServeur, Configuration, u"Configuration");
KZ_CHAINE_RESSOURCE(FormePrincipaleAdminServeur, Quitter, u"Quitter");
KZ_CHAINE_RESSOURCE(FormePrincipaleAdminServeur, Ouvrir, u"Ouvrir ...");
KZ_CHAINE_RESSOURCE(FormePrincipaleAdminServeur, ExceptionTest,
                    u"Exception de test du rapport d'erreur (MenuVesk)");
KZ_CHAINE_RESSOURCE(FormePrincipaleAdminServeur, AjouterServeur, u"Ajouter un serveur ...");
// Personnaliser replaces the %s by the product's label; LabelErreur shows the result when there is
// neither a server nor an extra entity.
KZ_CHAINE_RESSOURCE(FormePrincipaleAdminServeur, ErreurInstallation,
                    u"Un problème est survenu lors de l'installation.\r\n Veuillez arrêter tous "
                    u"les services windows %s avant de relancer l'installation.");
KZ_CHAINE_RESSOURCE(FormePrincipaleAdminServeur, AucunMessage,
                    u"Aucun message n'est actuellement disponible");

namespace {

// Marks the block of a message that stands for a connection error; IndicationMessage then reads
// the server's identifier from that block's title.
constexpr char16_t kIdBlocErreurConnexion[] = u"IDErreurConnexion";
constexpr int32_t kLargeurListeServeurs = 130;
constexpr int32_t kLargeurBarreNavigation = 200;

// Gives null both for an empty reference and for an object that is not an entity, so callers test
// the result or pass it to methods that do. The returned pointer holds no reference of its own.
TEntiteAdministrable* EntiteDe(const IPtr<IInterface>& AEntite) {
  return dynamic_cast<TEntiteAdministrable*>(AEntite.get());
}

// Both sides are put in upper case first, so identifiers that differ only by case name the same
// server: abc-1 equals ABC-1.
bool MemeIdentifiant(StringView AGauche, StringView ADroite) {
  return MajusculesInvariantes(AGauche) == MajusculesInvariantes(ADroite);
}

bool ChargerImage(TImageRessource& AImage, StringView ANom) { return AImage.Charger(ANom); }

// What the Configuration menu takes of the active entity; none: no server active.
TypeEntiteMenuConfiguration EntiteMenuConfiguration(TEntiteAdministrable* AEntite) {
  TypeEntiteMenuConfiguration entite;
  if (!AEntite) return entite;
  entite.Genre = AEntite->GetGenre();
  entite.InformationApplication = AEntite->GetInformationApplication();
  if (auto* serveur = dynamic_cast<TGestionServeurAdministreSignale*>(AEntite))
    entite.DossierSpecial = IPtr<IDossierSpecial>(serveur->GetDossierSpecial());
  return entite;
}

}  // namespace

// --- Pictures

TImageRessource::TImageRessource(TCleComposant ACle, TComponent* AOwner)
    : TGraphicControl(ACle, AOwner) {}

TImageRessource::~TImageRessource() = default;

// Returns whether a picture is held afterwards. An empty or unknown name clears the old picture,
// and callers use the result to decide on visibility or height. A name counts as already loaded
// only while FImage exists, so one whose loading failed is tried again.
bool TImageRessource::Charger(StringView ANom) {
  // The same picture again, as the banner's icon from one relay to the next, is not read again.
  if (FImage && ANom == FNom) return true;
  FImage.reset();
  FNom.clear();
  if (!ANom.empty() && TrouverRessource(u"RCDATA", ANom)) {
    FImage = ChargerPngRessource(ANom);
    FNom = String(ANom);
  }
  Invalidate();
  return FImage != nullptr;
}

void TImageRessource::Vider() {
  FImage.reset();
  FNom.clear();
  Invalidate();
}

void TImageRessource::Paint() {
  if (!FImage || FImage->GetWidth() <= 0 || FImage->GetHeight() <= 0) return;
  const int32_t largeur = GetWidth(), hauteur = GetHeight();
  int32_t l = FImage->GetWidth(), h = FImage->GetHeight();
  // The product is computed in 64 bits so that large sizes do not overflow: a 400 x 300 picture in
  // a control 200 wide gets the height 300 * 200 / 400 = 150. The width l is replaced only after
  // this division has used it.
  if (Ajuster) {
    // Fitted to the width, keeping its proportions, at the top.
    h = static_cast<int32_t>(static_cast<int64_t>(h) * largeur / l);
    l = largeur;
    GetCanvas()->StretchDraw(TRect{0, 0, l, h}, FImage.get());
    return;
  }
  // Centred at its own size: a picture 48 wide in a control 72 wide starts at 12. A picture larger
  // than the control gets a negative start and overflows evenly on both sides.
  GetCanvas()->Draw((largeur - l) / 2, (hauteur - h) / 2, FImage.get());
}

// --- Subscriptions

class TFormePrincipaleAdminServeur::TAbonnes final
    : public TImplemente<TObjetInterfacable, IAbonneGestionServeursAdministres,
                         IAbonneGestionServeurAdministre,
                         IAbonneDemandeActionSurEntiteAdministrable> {
 public:
  // Holds a plain pointer, not a reference, so a subscription does not keep the window alive.
  // AvantDestruction sets it to null, since this object may still be held elsewhere after that.
  explicit TAbonnes(TFormePrincipaleAdminServeur& AForme) : TImplemente(true), FForme(&AForme) {}

  void SurAjoutServeur(const IPtr<IInterface>&) override {
    if (FForme) FForme->SurAjoutServeur();
  }
  void SurSuppressionServeur(const IPtr<IInterface>& AEntite) override {
    if (FForme) FForme->SurSuppressionServeur(EntiteDe(AEntite));
  }
  void SurChangementServeurActif(const IPtr<IInterface>& AEntite) override {
    if (!FForme) return;
    TEntiteAdministrable* nouvelle = EntiteDe(AEntite);
    // A notice for the entity already shown is ignored, so that it does not tear down and rebuild
    // the page.
    if (nouvelle != FForme->GetEntiteActive())
      FForme->SurChangementServeurActif(FForme->GetEntiteActive(), nouvelle, Deverrouiller);
  }
  void SurSignalement(const IPtr<IInterface>&) override {}
  void SurChangementEtat(const IPtr<IInterface>& AGestion) override {
    if (FForme) FForme->SurChangementEtat(EntiteDe(AGestion));
  }
  void SurModificationLibelles(const IPtr<IInterface>& AGestion) override {
    if (FForme) FForme->SurModificationLibelles(EntiteDe(AGestion));
  }
  void BasculerVers(const String& AIdentifiantUnique) override {
    if (FForme) FForme->BasculerVers(AIdentifiantUnique);
  }
  void Actualiser(const String& AIdentifiantUnique) override {
    if (FForme) FForme->Actualiser(AIdentifiantUnique);
  }

  TFormePrincipaleAdminServeur* FForme;  // null once the window goes
  // A switch the bar asks unlocks; one the window queues does not.
  bool Deverrouiller = true;
};

// A processing of the window's: dropped once the window goes, waiting while a page is being
// changed or an inline edit runs.
class TFormePrincipaleAdminServeur::TTraitementFenetre
    : public TTraitementDiffereAbonneEntiteAdministrable {
 public:
  TTraitementFenetre(std::weak_ptr<TFormePrincipaleAdminServeur*> AForme,
                     TEntiteAdministrable* AEntite)
      : TTraitementDiffereAbonneEntiteAdministrable(AEntite), FForme(std::move(AForme)) {}

  // Adds the window's conditions to those of the base class: 0 lets the task run, 1 keeps it
  // waiting, 2 drops it. The base's answer wins when it is not 0, and the window is looked up
  // before it is questioned, as it may be gone.
  uint8_t Etat(bool AArretEnCours) override {
    const uint8_t etat = TTraitementDiffereAbonneEntiteAdministrable::Etat(AArretEnCours);
    if (etat != 0) return etat;
    const auto forme = FForme.lock();
    if (!forme || !*forme) return 2;
    return (*forme)->EnChangementPage() || TSingletonGestionSaisies::EstEnSaisie() ? 1 : 0;
  }

 protected:
  std::weak_ptr<TFormePrincipaleAdminServeur*> FForme;
};

// Queued by SurChangementAffichage to show the chosen page. The state is checked again when it
// runs: if a page of server A was queued and the window has since moved to B, nothing is shown,
// and a server that became unreachable gets its message instead of the page.
class TFormePrincipaleAdminServeur::TTraitementChangementAffichage final
    : public TTraitementFenetre {
 public:
  TTraitementChangementAffichage(std::weak_ptr<TFormePrincipaleAdminServeur*> AForme,
                                 TEntiteAdministrable* AEntite, TObjetAffichage* AObjet)
      : TTraitementFenetre(std::move(AForme), AEntite), FObjet(AObjet) {}

  void Executer() override {
    const auto forme = FForme.lock();
    TEntiteAdministrable* entite = GetEntite();
    if (!forme || !*forme || !entite || entite != (*forme)->GetEntiteActive()) return;
    (*forme)->AfficherPage(entite->EstAccessible() ? FObjet : nullptr);
  }

 private:
  TObjetAffichage* FObjet;  // of the entity's collection, which lives as long as it
};

// Switches the window to another entity on behalf of BasculerVers. With a registry, the switch is
// announced to its subscribers, this window among them, instead of being made directly, so that
// the bar and the window stay on the same server.
class TFormePrincipaleAdminServeur::TTraitementChangementServeur final : public TTraitementFenetre {
 public:
  using TTraitementFenetre::TTraitementFenetre;

  void Executer() override {
    const auto forme = FForme.lock();
    TEntiteAdministrable* cible = GetEntite();
    if (!forme || !*forme || !cible) return;
    TFormePrincipaleAdminServeur& fenetre = **forme;
    // The bar follows through the registry's subscribers; the window hears it without unlock.
    fenetre.FAbonnes->Deverrouiller = false;
    // The flag is put back on both ways out: left at false, later switches asked from the bar
    // would no longer unlock.
    try {
      if (const IPtr<IGestionServeursAdministres>& registre =
              fenetre.FServices.GestionServeursAdministres)
        registre->GetInvocateurAbonnes()
            ->GetInvocateurDe<IAbonneGestionServeursAdministres>()
            ->SurChangementServeurActif(IPtr<IInterface>(cible->CommeInterface()));
      else
        fenetre.SurChangementServeurActif(fenetre.GetEntiteActive(), cible, false);
    } catch (...) {
      fenetre.FAbonnes->Deverrouiller = true;
      throw;
    }
    fenetre.FAbonnes->Deverrouiller = true;
    // The unlocking goes to the target's own queue and is added after the switch, so it is not
    // asked for while the old server is still in place.
    if (const IPtr<IGestionTraitementDiffere>& gestion = cible->GetGestionTraitementDiffere())
      gestion->Ajouter(
          CreerReference<ITraitementDiffere,
                         TTraitementDiffereDeverrouillerGestionServeurAdministre>(*cible),
          true);
  }
};

// Carries the news that a server went offline. Unlike TTraitementFenetre it does not wait for the
// end of a page change, only for the end of an inline edit, so that the page is not destroyed
// under the user's typing. ActualiserEtatServeur ignores the news if that server is no longer the
// active one.
class TFormePrincipaleAdminServeur::TTraitementPassageEteint final
    : public TTraitementDiffereAbonneEntiteAdministrable {
 public:
  TTraitementPassageEteint(std::weak_ptr<TFormePrincipaleAdminServeur*> AForme,
                           TEntiteAdministrable* AEntite)
      : TTraitementDiffereAbonneEntiteAdministrable(AEntite), FForme(std::move(AForme)) {}

  uint8_t Etat(bool AArretEnCours) override {
    const uint8_t etat = TTraitementDiffereAbonneEntiteAdministrable::Etat(AArretEnCours);
    if (etat != 0) return etat;
    return TSingletonGestionSaisies::EstEnSaisie() ? 1 : 0;
  }
  void Executer() override {
    const auto forme = FForme.lock();
    if (forme && *forme && GetEntite()) (*forme)->ActualiserEtatServeur(GetEntite());
  }

 private:
  std::weak_ptr<TFormePrincipaleAdminServeur*> FForme;
};

// Keeps the identifier and not the entity, so the server may disappear before the task runs. FNom
// carries the shared name by which Actualiser recognises a waiting refresh.
class TFormePrincipaleAdminServeur::TTraitementActualisationBarre final
    : public TTraitementDiffere {
 public:
  TTraitementActualisationBarre(std::weak_ptr<TFormePrincipaleAdminServeur*> AForme,
                                StringView AIdentifiant)
      : FForme(std::move(AForme)), FIdentifiant(AIdentifiant) {
    FNom = kIdActualisationBarre;
  }

  void Executer() override {
    const auto forme = FForme.lock();
    if (forme && *forme && (*forme)->GetBarreServeurs())
      (*forme)->GetBarreServeurs()->ActualiserLibellesServeur(FIdentifiant);
  }

 private:
  std::weak_ptr<TFormePrincipaleAdminServeur*> FForme;
  String FIdentifiant;
};

// --- Window

TFormePrincipaleAdminServeur::TFormePrincipaleAdminServeur(TCleComposant ACle, TComponent* AOwner)
    : TKzFenetrePrincipaleCommune(ACle, AOwner, CreateNew) {
  SaisieConnexion = [this](TypeServeurAdministreADistance& AServeur,
                           std::vector<uint16_t> APortsInterdits) {
    return SaisirConnexionServeur(AServeur, std::move(APortsInterdits));
  };
}

TFormePrincipaleAdminServeur::~TFormePrincipaleAdminServeur() = default;

void TFormePrincipaleAdminServeur::DoCreate() {
  TKzFenetrePrincipaleCommune::DoCreate();
  // A shared cell holding the window's address. Tasks keep only a weak reference to it: they read
  // null once AvantDestruction has cleared it, and find no cell at all once the window is freed.
  FVivant = std::make_shared<TFormePrincipaleAdminServeur*>(this);
  FAbonnes = CreerReference<TAbonnes>(*this);
  SetBounds(0, 0, 1000, 680);
  Position = poScreenCenter;

  // Menus and actions.
  CreerComposantDans(MainMenu, this);
  CreerComposantDans(ActionsMainMenu, this);
  const auto element = [this](TMenuItem*& AItem, TMenuItem* AParent, StringView ACaption) {
    CreerComposantDans(AItem, this);
    AItem->Caption = String(ACaption);
    AParent->Add(AItem);
  };
  const auto action = [this](TAction*& AAction, StringView ACaption, TNotifyEvent AExecute) {
    CreerComposantDans(AAction, this);
    AAction->SetCaption(ACaption);
    AAction->OnExecute = AExecute;
    AAction->SetActionList(ActionsMainMenu);
  };
  action(ActionQuitter, ChargerChaine(FormePrincipaleAdminServeur_RS_Quitter),
         TNotifyEvent(this, &TFormePrincipaleAdminServeur::SurQuitter));
  action(ActionAjoutServeur, ChargerChaine(FormePrincipaleAdminServeur_RS_AjouterServeur),
         TNotifyEvent(this, &TFormePrincipaleAdminServeur::SurAjoutServeurExecute));
  // Lets the item's caption and visibility follow the registry, which is not known yet at this
  // point.
  ActionAjoutServeur->OnUpdate =
      TNotifyEvent(this, &TFormePrincipaleAdminServeur::SurAjoutServeurUpdate);
  TMenuItem* racine = MainMenu->GetItems();
  element(CmdFichier, racine, ChargerChaine(FormePrincipaleAdminServeur_RS_Fichier));
  element(N3, CmdFichier, u"-");
  element(Ajouterunserveur, CmdFichier, u"");
  Ajouterunserveur->SetAction(ActionAjoutServeur);
  element(N2, CmdFichier, u"-");
  element(CmdQuitter, CmdFichier, u"");
  CmdQuitter->SetAction(ActionQuitter);
  element(CmdConfiguration, racine, ChargerChaine(FormePrincipaleAdminServeur_RS_Configuration));
  element(MenuVesk1, racine, u"MenuVesk");
  element(CmdOptionsdebug, MenuVesk1, u"Options debug AdminServeur");
  CmdOptionsdebug->OnClick =
      TNotifyEvent(this, &TFormePrincipaleAdminServeur::CmdOptionsdebugClick);
  element(CmdOptionsDebugServeur, MenuVesk1, u"Options debug Serveur");
  CmdOptionsDebugServeur->OnClick =
      TNotifyEvent(this, &TFormePrincipaleAdminServeur::CmdOptionsDebugServeurClick);
  element(ExplorerOptionsdebugServeur, MenuVesk1, u"Explorer Options debug Serveur");
  ExplorerOptionsdebugServeur->OnClick =
      TNotifyEvent(this, &TFormePrincipaleAdminServeur::ExplorerOptionsdebugServeurClick);
  element(N1, MenuVesk1, u"-");
  element(CmdDeclencherException, MenuVesk1, u"Déclencher une exception");
  CmdDeclencherException->OnClick =
      TNotifyEvent(this, &TFormePrincipaleAdminServeur::CmdDeclencherExceptionClick);
  action(
      CmdDeclenchementExceptionServeur, u"Déclencher une exception sur le service",
      TNotifyEvent(this, &TFormePrincipaleAdminServeur::CmdDeclenchementExceptionServeurExecute));
  CmdDeclenchementExceptionServeur->OnUpdate =
      TNotifyEvent(this, &TFormePrincipaleAdminServeur::CmdDeclenchementExceptionServeurUpdate);
  element(CmdDeclencherExceptionServeur, MenuVesk1, u"");
  CmdDeclencherExceptionServeur->SetAction(CmdDeclenchementExceptionServeur);
  MenuVesk1->Visible = TMenuVesk::Configurer(MenuVesk1, nullptr, {});
  Menu = MainMenu;

  // The tray icon, shown while the window is hidden to the tray.
  CreerComposantDans(TrayIcon, this);
  CreerComposantDans(PopupMenuTrayIcon, this);
  element(CmdOuvrir, PopupMenuTrayIcon->GetItems(),
          ChargerChaine(FormePrincipaleAdminServeur_RS_Ouvrir));
  CmdOuvrir->OnClick = TNotifyEvent(this, &TFormePrincipaleAdminServeur::TrayIconDblClick);
  TrayIcon->PopupMenu = PopupMenuTrayIcon;
  TrayIcon->OnDblClick = TNotifyEvent(this, &TFormePrincipaleAdminServeur::TrayIconDblClick);
  // Only a user without administrator rights gets the shield picture. Its index is kept for the
  // menus that AjouterMenus adds later; if the icon cannot be loaded, the main menu simply has no
  // image list.
  if (!GestionnaireSystemd().Administrateur()) {
    FImagesMenu = std::make_unique<TImageList>(16, 16);
    TBitmap bouclier;
    if (ChargerIconeBouclierUAC(bouclier)) {
      FNumeroImageBouclier = FImagesMenu->AddMasked(&bouclier, clBlack);
      MainMenu->Images = FImagesMenu.get();
      Ajouterunserveur->ImageIndex = FNumeroImageBouclier;
    }
  }

  const auto panneau = [this](TPanel*& APanneau, TWinControl* AParent, TAlign AAlign) {
    CreerComposantDans(APanneau, this);
    APanneau->SetParent(AParent);
    APanneau->SetAlign(AAlign);
    APanneau->BevelOuter = bvNone;
    APanneau->ShowCaption = false;
  };
  panneau(PanelListeServeurs, this, alLeft);
  PanelListeServeurs->SetWidth(kLargeurListeServeurs);
  // Starts hidden: AfficherListeServeurs shows it when there is something to choose from, and may
  // widen the window at that moment.
  PanelListeServeurs->SetVisible(false);
  panneau(PanelServeurActif, this, alClient);
  CreerComposantDans(PanelBoutons, this);
  PanelBoutons->SetParent(PanelServeurActif);
  PanelBoutons->SetAlign(alTop);
  PanelBoutons->SetNiveauTitre(TT_Principal);
  CreerComposantDans(BtnVerrou, this);
  BtnVerrou->SetParent(PanelBoutons);
  BtnVerrou->SetBounds(0, 0, 32, 32);
  // No picture until the lock gives its own: none would draw the broken-picture strip.
  BtnVerrou->SetGlyphe(0, clNone);
  BtnVerrou->OnClick = TNotifyEvent(this, &TFormePrincipaleAdminServeur::SurClicVerrou);
  PanelBoutons->AjouterControle(BtnVerrou, 1, 5);
  CreerComposantDans(ImageDrapeau, this);
  ImageDrapeau->SetParent(PanelBoutons);
  ImageDrapeau->SetBounds(0, 0, 24, 24);
  ImageDrapeau->SetVisible(false);
  PanelBoutons->AjouterControle(ImageDrapeau, 1, 5);
  panneau(PanelBandeauServeur, PanelServeurActif, alTop);
  PanelBandeauServeur->SetHeight(0);
  CreerComposantDans(ImageBandeau, this);
  ImageBandeau->SetParent(PanelBandeauServeur);
  ImageBandeau->SetAlign(alLeft);
  ImageBandeau->SetWidth(72);
  panneau(PanelPilotageServeur, PanelServeurActif, alClient);
  PanelPilotageServeur->SetParentBackground(false);
  panneau(PanelBarreNavigation, PanelPilotageServeur, alLeft);
  PanelBarreNavigation->SetWidth(kLargeurBarreNavigation);
  CreerComposantDans(ImageProduit, this);
  ImageProduit->SetParent(PanelBarreNavigation);
  ImageProduit->SetAlign(alTop);
  ImageProduit->SetHeight(0);
  CreerComposantDans(FControleAffichage, this);
  FControleAffichage->SetParent(PanelBarreNavigation);
  FControleAffichage->SetAlign(alClient);
  FControleAffichage->SetMargins(TMargins{12, 0, 0, 0});
  FControleAffichage->SetAlignWithMargins(true);
  // When there is a queue, the page is not built inside this callback: SurChangementAffichage puts
  // the work off until the window is ready for it.
  FControleAffichage->OnChangementAffichage = [this](TObject* ASender, TObjetAffichage* AObjet) {
    SurChangementAffichage(ASender, AObjet);
  };
  panneau(SkinPanelArrondi, PanelPilotageServeur, alClient);
  SkinPanelArrondi->SetColor(GetCouleurFondMessage());
  SkinPanelArrondi->SetParentBackground(false);
  CreerComposantDans(FZoneVerrouillage, this);
  FZoneVerrouillage->SetParent(SkinPanelArrondi);
  FZoneVerrouillage->SetAlign(alClient);
  FZoneVerrouillage->Ajuster = true;
  FZoneVerrouillage->SetVisible(false);
  CreerComposantDans(LabelErreur, this);
  LabelErreur->SetParent(SkinPanelArrondi);
  LabelErreur->SetAlign(alTop);
  LabelErreur->SetWordWrap(true);
  LabelErreur->Alignment = taCenter;
  LabelErreur->GetFont()->SetStyle(fsBold);
  LabelErreur->SetVisible(false);
  CreerComposantDans(KzHtmlViewer, this);
  KzHtmlViewer->SetParent(SkinPanelArrondi);
  KzHtmlViewer->SetAlign(alClient);
  KzHtmlViewer->SetVisible(false);
  KzHtmlViewer->OnBeforeBrowse = [this](TObject*, THtmlContent* ALien, bool& AExecuter) {
    // The viewer is told not to open any link itself. SurLienMessage looks the target up in the
    // list of remote servers and does nothing with an unknown one.
    AExecuter = false;
    if (ALien) SurLienMessage(ALien->GetURL());
  };
  KzHtmlViewer->OnHint = [this](TObject*, const std::vector<THtmlContent*>& AElements,
                                String& AHint) { AHint = IndicationMessage(AElements); };

  CreerComposantDans(FBarreServeurs, this);
  FBarreServeurs->SetParent(PanelListeServeurs);
  FBarreServeurs->SetAlign(alClient);
  TServicesApplication::Ajouter(IPtr<IServiceVesk>(this), dsiIdle, psiIndifferent, true);
}

void TFormePrincipaleAdminServeur::Initialiser(
    const TypeServicesFormePrincipaleAdminServeur& AServices) {
  // Stored first because the steps below, and later Personnaliser and AvantAffichage, read the
  // services from this copy. A service may be null, hence the tests.
  FServices = AServices;
  if (FServices.Information) SetCaption(FServices.Information->GetLibelleApplication());
  if (const IPtr<IVerrouillageAdministrationAuthentification>& verrouillage =
          FServices.Verrouillage) {
    verrouillage->InitialiserBoutonVerrou(*BtnVerrou);
    verrouillage->MettreAJourBoutonVerrou(*BtnVerrou);
    // Undone in AvantDestruction with an equal callback, built from the same object and method.
    if (const auto evenement = verrouillage->GetEvenementChangementVerrouillage())
      evenement->Ajouter(TEvenementNotificationChangementVerrouillageIU(
          this, &TFormePrincipaleAdminServeur::SurChangementVerrou));
  }
  if (FServices.GestionServeursAdministres) {
    FAbonneRegistre =
        IPtr<IInterface>(static_cast<IAbonneGestionServeursAdministres*>(FAbonnes.get()));
    FServices.GestionServeursAdministres->GetInvocateurAbonnes()->Ajouter(FAbonneRegistre);
  }
  if (const IPtr<IGestionSkin>& skins = FServices.GestionSkin) {
    // No server is active yet to give the window its colours: the neutral skin's.
    skins->SetJeuCouleursFenetre(skins->GetJeuCouleursSkin(1));
    CreerComposantDans(FBoutonAssistance, PanelBoutons, skins);
    FBoutonAssistance->OnClick =
        TNotifyEvent(this, &TFormePrincipaleAdminServeur::SurClicAssistance);
  }
}

// Needs Initialiser first, for the services, and must come before AvantAffichage, which hands the
// colours stored here to the bar. The remote flag is stored before the menu is created because
// CreerMenuConfiguration reads it.
void TFormePrincipaleAdminServeur::Personnaliser(
    bool ADistance, const TypePersonnalisationAffichage& AAffichage,
    IPtr<IInstanciateurFrameAdminServeur> AInstanciateurBandeauServeurs,
    IPtr<IInstanciateurFrameAdminServeur> AInstanciateurBandeauEntite) {
  FADistance = ADistance;
  FPersonnalisation = AAffichage;
  FInstanciateurBandeauServeurs = std::move(AInstanciateurBandeauServeurs);
  FInstanciateurBandeauEntite = std::move(AInstanciateurBandeauEntite);
  if (const IPtr<IInformationApplication>& information = FServices.Information) {
    const auto pays = static_cast<int32_t>(information->GetPaysDistribution());
    // Country 0 shows no flag; for another country the flag shows only if a picture with its code
    // was loaded.
    ImageDrapeau->SetVisible(
        pays != 0 &&
        ChargerImage(*ImageDrapeau,
                     u"flag" + CodePaysDistribution(information->GetPaysDistribution())));
    LabelErreur->SetCaption(Format(ChargerChaine(FormePrincipaleAdminServeur_RS_ErreurInstallation),
                                   {information->GetLibelleProduit()}));
  }
  PanelListeServeurs->SetColor(clGrayText);
  // A first menu without an entity, so that the Configuration entry is filled before a server is
  // active. The next switch destroys it and builds another.
  CreerMenuConfiguration(nullptr);
  FGestionMenuConfiguration->AttacherAuMenu(CmdConfiguration);
  FGestionMenuConfiguration->AjusterVisibilites();
  if (TEntiteAdministrable* supplementaire = EntiteSupplementaire()) {
    FAbonneDemandes =
        IPtr<IInterface>(static_cast<IAbonneDemandeActionSurEntiteAdministrable*>(FAbonnes.get()));
    supplementaire->GetInvocateurDemandesAction()->Ajouter(FAbonneDemandes);
  }
  CmdOptionsDebugServeur->Visible = !ADistance;
  ExplorerOptionsdebugServeur->Visible = !ADistance;
  PanelPilotageServeur->SetColor(AAffichage.CouleurFond);
  ChargerImage(*FZoneVerrouillage, AAffichage.NomImageVerrouillage);
  // The control was created with height 0, so it must take the picture's own height to be seen.
  // Without a picture the space stays closed and the tray icon is left as it was.
  if (ChargerImage(*ImageProduit, AAffichage.NomImageProduit)) {
    ImageProduit->SetHeight(ImageProduit->GetImage()->GetHeight());
    TrayIcon->GetIcon()->Assign(*ImageProduit->GetImage());
    TrayIcon->RafraichirIcone();
  }
  AppliquerTailleMinimale();
}

void TFormePrincipaleAdminServeur::AvantAffichage() {
  if (FServices.Verrouillage) FServices.Verrouillage->ActiverVerrouillageAuto(true);
  if (FServices.GestionServeursAdministres) {
    FBarreServeurs->Initialiser(FPersonnalisation.JeuxCouleursAffichage,
                                FPersonnalisation.JeuxCouleursAffichage.CouleurMoyen,
                                FServices.GestionServeursAdministres, FServices.TraitementDiffere,
                                FPersonnalisation.OcculterModificationLibelles, 0,
                                EntiteSupplementaire());
    FControleAffichage->JeuCouleurs = FPersonnalisation.JeuxCouleursAffichage;
    // With no selection yet, the control GetControleListe returns is preferred, then the first of
    // the sorted ones; with neither, no server is selected. If the bar already has a selection
    // while the window has no active entity, the switch is made here directly so that the two
    // agree.
    if (!FBarreServeurs->ControleSelectionne()) {
      TCustomControleServeurAdministrable* premier = FBarreServeurs->GetControleListe();
      if (!premier && !FBarreServeurs->ControlesTries().empty())
        premier = FBarreServeurs->ControlesTries().front();
      if (premier) FBarreServeurs->SelectionnerControle(premier, true);
    } else if (!FEntiteActive) {
      SurChangementServeurActif(nullptr, FBarreServeurs->ControleSelectionne()->GetEntite(), true);
    }
  }
  AfficherListeServeurs(0);
}

// Takes the window apart while its services still exist, so the order matters: first nothing may
// call back into the window, then the active entity is released, and the services go last. The
// null tests allow for a window that was only partly set up.
void TFormePrincipaleAdminServeur::AvantDestruction() {
  if (FBarreServeurs) Detruire(std::exchange(FBarreServeurs, nullptr));
  // From here on, notices sent to TAbonnes do nothing and queued tasks find no window, although
  // both may outlive it.
  if (FAbonnes) FAbonnes->FForme = nullptr;
  if (FVivant) *FVivant = nullptr;
  if (FAbonneDemandes)
    if (TEntiteAdministrable* supplementaire = EntiteSupplementaire())
      supplementaire->GetInvocateurDemandesAction()->Retirer(FAbonneDemandes);
  FAbonneDemandes = nullptr;
  if (const IPtr<IVerrouillageAdministrationAuthentification> verrouillage =
          FServices.Verrouillage) {
    verrouillage->ActiverVerrouillageAuto(false);
    if (const auto evenement = verrouillage->GetEvenementChangementVerrouillage())
      evenement->Retirer(TEvenementNotificationChangementVerrouillageIU(
          this, &TFormePrincipaleAdminServeur::SurChangementVerrou));
  }
  if (FEntiteActive) {
    // Called directly because TAbonnes no longer forwards anything. Clears the page, the banner,
    // the menus of rank 0 and the entity's link to the navigation control.
    SurChangementServeurActif(FEntiteActive, nullptr, false);
    // The registry's other subscribers (the lock) let go of the entity too: it holds them.
    if (FAbonneRegistre && FServices.GestionServeursAdministres) {
      // Taken out before the notice below, so the window's own subscriber is no longer in the list
      // when the others are told that no server is active.
      FServices.GestionServeursAdministres->GetInvocateurAbonnes()->Retirer(FAbonneRegistre);
      FAbonneRegistre = nullptr;
      FServices.GestionServeursAdministres->GetInvocateurAbonnes()
          ->GetInvocateurDe<IAbonneGestionServeursAdministres>()
          ->SurChangementServeurActif(nullptr);
    }
  }
  RetirerMenus(1);
  if (FGestionMenuConfiguration) Detruire(std::exchange(FGestionMenuConfiguration, nullptr));
  if (FAbonneRegistre && FServices.GestionServeursAdministres)
    FServices.GestionServeursAdministres->GetInvocateurAbonnes()->Retirer(FAbonneRegistre);
  FAbonneRegistre = nullptr;
  // The image list belongs to FImagesMenu, so the menu must let go of it before it is freed.
  if (MainMenu) MainMenu->Images = nullptr;
  // Only now, since the steps above reach the lock and the registry through it.
  FServices = {};
  TKzFenetrePrincipaleCommune::AvantDestruction();
}

// Overwrites the pointer without destroying an earlier manager: SurChangementServeurActif does
// that before calling here. A null entity gives a menu with no active server. For the Windows
// tools, a remote console passes 0, and a local one passes the configured set with the cawServices
// bit added.
void TFormePrincipaleAdminServeur::CreerMenuConfiguration(TEntiteAdministrable* AEntite) {
  FGestionMenuConfiguration = CreerComposant<TGestionMenuConfigurationAdminServeur>(
      this, EntiteMenuConfiguration(AEntite), FServices.Sessions, FServices.Attente);
  // At a distance the administration tool has nothing of this machine to show.
  FGestionMenuConfiguration->SetAffichagesAdminWindows(
      FADistance ? 0 : FPersonnalisation.OptionsAdminConfigSuppl | (1 << cawServices));
}

// Null when the registry is absent, is of another class or has no such entity; callers test for it
// or compare with it.
TEntiteAdministrable* TFormePrincipaleAdminServeur::EntiteSupplementaire() const {
  auto* registre =
      dynamic_cast<TGestionServeursAdministres*>(FServices.GestionServeursAdministres.get());
  return registre ? EntiteDe(registre->EntiteInstanciateurServeurs()) : nullptr;
}

// Takes the old entity down, then builds the new one; either may be null. FEntiteActive changes
// between the two halves, so whatever the second half calls already sees the new entity. With
// ADeverrouiller, Authentifier is called for an entity that is reachable and locked, once its
// menus, banner and caption are in place.
void TFormePrincipaleAdminServeur::SurChangementServeurActif(TEntiteAdministrable* AAncienne,
                                                             TEntiteAdministrable* ANouvelle,
                                                             bool ADeverrouiller) {
  const std::pair<bool, bool> boutonsAvant = BoutonsTitre();
  // While this is set, the TTraitementFenetre tasks wait, so a queued page or switch cannot run in
  // the middle of this one. TFin clears it on every way out, exceptions included.
  FEnChangementPage = true;
  struct TFin {
    bool& FDrapeau;
    ~TFin() { FDrapeau = false; }
  } fin{FEnChangementPage};
  if (AAncienne) {
    if (auto* gestion = dynamic_cast<IGestionServeurAdministre*>(AAncienne);
        gestion && FAbonneServeur)
      gestion->GetInvocateurAbonnes()->Retirer(FAbonneServeur);
    AAncienne->SetControleAffichage(nullptr);
    ImageBandeau->SetHint(u"");
  }
  FAbonneServeur = nullptr;
  RetirerMenus(0);
  if (FGestionMenuConfiguration) Detruire(std::exchange(FGestionMenuConfiguration, nullptr));
  // Cleared so that only a provider set while the new banner is created makes the help button
  // visible at the end.
  FFournisseurAssistance = nullptr;
  if (FFrameBandeau) {
    // Hidden first: the band is not painted again for each of its controls that goes.
    FFrameBandeau->SetVisible(false);
    Detruire(std::exchange(FFrameBandeau, nullptr));
  }
  // Also cancels a page still being built for the old entity, through the request counter.
  LibererPage();
  AfficherMessage({});
  FControleAffichage->AfficherCollection(nullptr);
  FEntiteActive = ANouvelle;
  // The band keeps its height while one banner follows another: each change of it lays the whole
  // page area out again.
  int32_t hauteurBandeau = 0;
  if (ANouvelle) {
    ChargerImage(*ImageBandeau, ANouvelle->GetNomIconeGrande());
    CreerMenuConfiguration(ANouvelle);
    const bool supplementaire = ANouvelle == EntiteSupplementaire();
    const IPtr<IInstanciateurFrameAdminServeur>& instanciateur =
        supplementaire ? FInstanciateurBandeauEntite : FInstanciateurBandeauServeurs;
    std::vector<TypeInfosMenus> menus;
    if (instanciateur) {
      TKzSkinData* skin = FServices.GestionSkin ? FServices.GestionSkin->GetSkinData(0) : nullptr;
      // The panel's colour rather than the one given at start: a switch of theme changes it.
      FFrameBandeau = instanciateur->CreerFrameBandeau(
          this, MainMenu, *ANouvelle, skin, PanelPilotageServeur->GetColor(),
          FPersonnalisation.LogoEnteteFicheAssistance, FGestionMenuConfiguration, menus,
          FFournisseurAssistance);
    }
    FGestionMenuConfiguration->AttacherAuMenu(CmdConfiguration);
    FGestionMenuConfiguration->AjusterVisibilites();
    AjouterMenus(0, menus);
    if (auto* gestion = dynamic_cast<IGestionServeurAdministre*>(ANouvelle)) {
      FAbonneServeur =
          IPtr<IInterface>(static_cast<IAbonneGestionServeurAdministre*>(FAbonnes.get()));
      gestion->GetInvocateurAbonnes()->Ajouter(FAbonneServeur);
    }
    ANouvelle->SetControleAffichage(FControleAffichage);
    ImageBandeau->SetHint(ANouvelle->GetInfoBulle());
    if (FFrameBandeau) {
      // The band takes the banner's own height before the banner fills it.
      hauteurBandeau = FFrameBandeau->GetHeight();
      // Placed hidden and already aligned: laid out once, shown once.
      FFrameBandeau->SetVisible(false);
      FFrameBandeau->SetAlign(alClient);
      PanelBandeauServeur->SetHeight(hauteurBandeau);
      FFrameBandeau->SetParent(PanelBandeauServeur);
      FFrameBandeau->SetVisible(true);
    }
    ANouvelle->Actualiser();
    ActualiserEtatServeur(ANouvelle);
    TCollectionAffichage* collection = ANouvelle->GetCollectionAffichage();
    // An entity shown for the first time opens on its first page.
    if (collection && !collection->ObjetAffichageCourant())
      for (int32_t i = 0; i < collection->Nombre(); ++i) {
        TObjetAffichage* objet = collection->GetItemFromIndex(i);
        // Pages that are hidden or out of reach are passed over; if none is left, the collection
        // keeps no current page.
        if (!objet->EstVisible() || !objet->EstAccessible(false)) continue;
        collection->SetObjetAffichageCourant(objet);
        break;
      }
    FControleAffichage->AfficherCollection(collection);
    SetCaption(ANouvelle->GetLibelle());
    if (ADeverrouiller && ANouvelle->EstAccessible() && ANouvelle->EstVerrouille())
      ANouvelle->Authentifier();
  } else if (FServices.Information) {
    SetCaption(FServices.Information->GetLibelleApplication());
  }
  if (hauteurBandeau == 0) PanelBandeauServeur->SetHeight(0);
  MettreAJourBoutonVerrou();
  if (FBoutonAssistance) FBoutonAssistance->SetVisible(FFournisseurAssistance != nullptr);
  // The title band is laid out again only when one of its buttons came or went.
  if (BoutonsTitre() != boutonsAvant) PanelBoutons->Realign();
}

std::pair<bool, bool> TFormePrincipaleAdminServeur::BoutonsTitre() const {
  return {BtnVerrou->GetVisible(), FBoutonAssistance && FBoutonAssistance->GetVisible()};
}

void TFormePrincipaleAdminServeur::ActualiserEtatServeur(TEntiteAdministrable* AEntite) {
  if (!AEntite || AEntite != FEntiteActive) return;
  const bool accessible = AEntite->EstAccessible();
  EtatEssai(
      EnUtf8(u"serveur " + AEntite->GetIdentifiant()),
      (accessible ? "serveur connecte " : "serveur deconnecte ") + EnUtf8(AEntite->GetLibelle()));
  // Read before SetEnabled overwrites it: the enabled state of the navigation control records
  // whether the server was reachable last time.
  const bool avaitAcces = FControleAffichage->GetEnabled();
  FControleAffichage->SetEnabled(accessible);
  BtnVerrou->SetVisible(AEntite->AvecVerrouillage());
  // Unreachable: a null page makes AfficherPage show the entity's message. Reachable: the page is
  // rebuilt only on the way back from that state or when a message is on screen. A repeated notice
  // for a connected server therefore leaves the open page, and what is typed in it, alone.
  if (!accessible) {
    AfficherPage(nullptr);
  } else if (!avaitAcces || !FMessageAffiche.empty()) {
    TCollectionAffichage* collection = AEntite->GetCollectionAffichage();
    AfficherPage(collection ? collection->ObjetAffichageCourant() : nullptr);
  }
}

// With a queue the page is built later, and TTraitementChangementAffichage checks the state again
// at that time. Without one it is built at once, under the same rule: no page for an unreachable
// server.
void TFormePrincipaleAdminServeur::SurChangementAffichage(TObject*, TObjetAffichage* AObjet) {
  if (!FEntiteActive) return;
  const IPtr<ITraitementDiffere> traitement =
      CreerReference<ITraitementDiffere, TTraitementChangementAffichage>(
          std::weak_ptr<TFormePrincipaleAdminServeur*>(FVivant), FEntiteActive, AObjet);
  if (FServices.TraitementDiffere)
    FServices.TraitementDiffere->Ajouter(traitement, true);
  else
    AfficherPage(FEntiteActive->EstAccessible() ? AObjet : nullptr);
}

// Clears the area, then takes the first case that applies: no entity, nothing; unreachable, its
// message; console locked, the lock picture; no page maker or entity locked, an empty area;
// otherwise the page. A null AAffichage is allowed and gives an empty area when none of the
// earlier cases applies.
void TFormePrincipaleAdminServeur::AfficherPage(TObjetAffichage* AAffichage) {
  // The former value is put back, and not false, because SurChangementServeurActif reaches this
  // method through ActualiserEtatServeur in the middle of its own change, which must go on holding
  // the queued tasks.
  const bool dejaEnChangement = FEnChangementPage;
  FEnChangementPage = true;
  struct TFin {
    bool& FDrapeau;
    bool FValeur;
    ~TFin() { FDrapeau = FValeur; }
  } fin{FEnChangementPage, dejaEnChangement};
  LibererPage();
  AfficherMessage({});
  if (!FEntiteActive) return;
  if (!FControleAffichage->GetEnabled() || !FEntiteActive->EstAccessible()) {
    AfficherMessage(FEntiteActive->GetMessageHTML());
    return;
  }
  if (FServices.Verrouillage && FServices.Verrouillage->EstVerrouille()) {
    AfficherImageVerrouillage(false);
    return;
  }
  FZoneVerrouillage->SetVisible(false);
  const auto* onglet = dynamic_cast<const TOngletAS*>(AAffichage);
  const IPtr<IInstanciateurFrameAS> instanciateur =
      onglet ? onglet->GetInstanciateur() : IPtr<IInstanciateurFrameAS>();
  if (!instanciateur || FEntiteActive->EstVerrouille()) return;
  String erreur;
  // Taken after LibererPage, which counts up on each call. If the number is 7 here and a lock
  // arrives while the page is being built, LibererPage makes it 8, and the page built for 7 is
  // destroyed below instead of kept.
  const uint32_t demande = FDemandesPage;
  TControl* page = ConstruireFramePage(*instanciateur, this, SkinPanelArrondi, erreur);
  // Building may wait on the server, the loop running meanwhile, the page already in the area: a
  // page or a lock come then supersede this one, which must never show over them. Hidden until
  // known current, it is shown only then, its showing checked as well.
  if (page && demande == FDemandesPage) page->SetVisible(true);
  // The page is not in FFramePage yet, so the newer request could not destroy it through
  // LibererPage; that has to be done here. FFramePage is left alone, as it may already hold the
  // newer page.
  if (demande != FDemandesPage) {
    if (page) Detruire(page);
    return;
  }
  FFramePage = page;
  if (!FFramePage) AfficherMessage(TextToHtmlLines(erreur));
  // onglet cannot be null inside this block: a page exists only if its maker came from the tab.
  if (SortieEssaiActive() && FFramePage) {
    LigneEssai("page ", onglet->ID);
    CaptureEssai(*this, "console-page-" + EnUtf8(onglet->ID) + ".png");
  }
}

// The counter goes up even when there is no page, as one may be under construction. FFramePage is
// emptied before the page is destroyed, so code run by its destruction does not find a pointer to
// a dying page.
void TFormePrincipaleAdminServeur::LibererPage() {
  ++FDemandesPage;
  if (FFramePage) Detruire(std::exchange(FFramePage, nullptr));
}

// Takes HTML, not plain text: the entity's message is passed as it is, whereas AfficherPage
// converts a build error first. The text is stored even when empty, because ActualiserEtatServeur
// uses it to know whether a message is on screen.
void TFormePrincipaleAdminServeur::AfficherMessage(const String& AHtml) {
  FMessageAffiche = AHtml;
  if (AHtml.empty()) {
    KzHtmlViewer->SetVisible(false);
    return;
  }
  KzHtmlViewer->SetHtml(u"<div align=\"center\">" + AHtml + u"</div>");
  KzHtmlViewer->SetVisible(true);
  if (FEntiteActive) LigneEssai("message ", FEntiteActive->GetLibelle());
}

bool TFormePrincipaleAdminServeur::ImageVerrouillageVisible() const {
  return FZoneVerrouillage->GetVisible();
}

// Reads the lock's current state instead of taking it as a parameter, so a deferred call applies
// what is true when it runs. When unlocked, the current page is built anew, or the message of an
// unreachable server is shown.
void TFormePrincipaleAdminServeur::AppliquerVerrouillage() {
  const bool verrouille = FServices.Verrouillage && FServices.Verrouillage->EstVerrouille();
  if (verrouille) {
    LibererPage();
    AfficherMessage({});
    AfficherImageVerrouillage(false);
  } else {
    FZoneVerrouillage->SetVisible(false);
    if (FEntiteActive && FControleAffichage->GetEnabled()) {
      TCollectionAffichage* collection = FEntiteActive->GetCollectionAffichage();
      AfficherPage(collection ? collection->ObjetAffichageCourant() : nullptr);
    } else if (FEntiteActive) {
      AfficherPage(nullptr);
    }
  }
  MettreAJourBoutonVerrou();
  if (!verrouille) EtatEssai("verrouillage", "verrouillage non");
}

void TFormePrincipaleAdminServeur::AfficherImageVerrouillage(bool ASansImage) {
  FZoneVerrouillage->SetVisible(true);
  if (ASansImage)
    FZoneVerrouillage->Vider();
  else
    ChargerImage(*FZoneVerrouillage, FPersonnalisation.NomImageVerrouillage);
  if (EtatEssai("verrouillage", "verrouillage oui"))
    CaptureEssai(*this, "console-verrouillage.png");
}

// Locking destroys the page, which should not happen under a running inline edit. The edit is told
// to end and the locking is queued; unlocking, or a window without a queue, goes straight on.
void TFormePrincipaleAdminServeur::AppliquerVerrouillageDiffere(bool AVerrouille) {
  const bool enSaisie = TSingletonGestionSaisies::EstEnSaisie();
  if (AVerrouille && enSaisie && FServices.TraitementDiffere) {
    TSingletonGestionSaisies::SortirSiEnSaisie(false);
    FServices.TraitementDiffere->AjouterNotifyEvent(
        TNotifyEvent(this, &TFormePrincipaleAdminServeur::SurVerrouillageDiffere), this, false,
        false);
    return;
  }
  AppliquerVerrouillage();
}

void TFormePrincipaleAdminServeur::SurVerrouillageDiffere(TObject*) { AppliquerVerrouillage(); }

void TFormePrincipaleAdminServeur::AppliquerTailleMinimale() {
  if (FPersonnalisation.MinHeight > 0 && GetHeight() < FPersonnalisation.MinHeight)
    SetHeight(FPersonnalisation.MinHeight);
  if (FPersonnalisation.MinWidth > 0 && GetWidth() < FPersonnalisation.MinWidth)
    SetWidth(FPersonnalisation.MinWidth);
}

// ANombreRetires is subtracted for servers on their way out: removing one of two gives 2 - 1 = 1,
// and a single server needs no list. An extra entity keeps the list visible whatever the count.
void TFormePrincipaleAdminServeur::AfficherListeServeurs(int32_t ANombreRetires) {
  const auto nombre =
      FServices.GestionServeursAdministres
          ? static_cast<int32_t>(FServices.GestionServeursAdministres->GetServeurs().size())
          : 0;
  const bool visible = EntiteSupplementaire() != nullptr || nombre - ANombreRetires > 1;
  // Without this return, a second call would change the window's width again. The width follows
  // the list only when no minimum width is set: showing a list 130 wide turns a client width of
  // 870 into 1000, and hiding it goes back to 870.
  if (visible == PanelListeServeurs->GetVisible()) return;
  PanelListeServeurs->SetVisible(visible);
  // The right part keeps its size.
  if (FPersonnalisation.MinWidth <= 0)
    SetClientWidth(GetClientWidth() + (visible ? 1 : -1) * PanelListeServeurs->GetWidth());
}

void TFormePrincipaleAdminServeur::AjouterMenus(int32_t ARang,
                                                const std::vector<TypeInfosMenus>& AMenus) {
  FMenusAjoutes.at(ARang).Ajouter(*MainMenu, AMenus, FNumeroImageBouclier);
}

void TFormePrincipaleAdminServeur::RetirerMenus(int32_t ARang) {
  FMenusAjoutes.at(ARang).Retirer();
}

// Can be called often: it returns at once until the clock reaches FProchainActualiser. The period
// is given in seconds and multiplied by 1000 to match the clock's ticks.
void TFormePrincipaleAdminServeur::ActualiserPeriodiquement() {
  const int64_t maintenant = Horloge().Tick();
  if (maintenant < FProchainActualiser) return;
  FProchainActualiser = maintenant + kPeriodeActualisationSecondes * 1000;
  Actualiser();
}

void TFormePrincipaleAdminServeur::Actualiser() {
  const IPtr<IGestionServeursAdministres>& registre = FServices.GestionServeursAdministres;
  if (!registre) return;
  const std::vector<IPtr<IInterface>> serveurs = registre->GetServeurs();
  LabelErreur->SetVisible(serveurs.empty() && !EntiteSupplementaire());
  for (const IPtr<IInterface>& serveur : serveurs)
    if (TEntiteAdministrable* entite = EntiteDe(serveur)) Actualiser(entite->GetIdentifiant());
}

// Compares without regard to case, as MemeIdentifiant does. The caller does not own the returned
// pointer, which is null when there is no registry or no match.
TEntiteAdministrable* TFormePrincipaleAdminServeur::TrouverServeur(StringView AIdentifiant) const {
  if (!FServices.GestionServeursAdministres) return nullptr;
  for (const IPtr<IInterface>& serveur : FServices.GestionServeursAdministres->GetServeurs())
    if (TEntiteAdministrable* entite = EntiteDe(serveur);
        entite && MemeIdentifiant(entite->GetIdentifiant(), AIdentifiant))
      return entite;
  return nullptr;
}

void TFormePrincipaleAdminServeur::Actualiser(StringView AIdentifiantUnique) {
  TEntiteAdministrable* entite = TrouverServeur(AIdentifiantUnique);
  const IPtr<IGestionTraitementDiffere>& gestion = FServices.TraitementDiffere;
  if (!entite || !gestion || gestion->ContientTraitement(kIdActualisationBarre)) return;
  gestion->Ajouter(
      CreerReference<ITraitementDiffere, TTraitementActualisationBarre>(
          std::weak_ptr<TFormePrincipaleAdminServeur*>(FVivant), entite->GetIdentifiant()),
      true);
}

// The switch is queued, so it waits for the end of a page change or an edit. Without a queue or a
// matching server the request is ignored.
void TFormePrincipaleAdminServeur::BasculerVers(StringView AIdentifiantUnique) {
  TEntiteAdministrable* entite = TrouverServeur(AIdentifiantUnique);
  if (!entite || !FServices.TraitementDiffere) return;
  FServices.TraitementDiffere->Ajouter(
      CreerReference<ITraitementDiffere, TTraitementChangementServeur>(
          std::weak_ptr<TFormePrincipaleAdminServeur*>(FVivant), entite),
      true);
}

void TFormePrincipaleAdminServeur::SurAjoutServeur() { AfficherListeServeurs(0); }

void TFormePrincipaleAdminServeur::SurSuppressionServeur(TEntiteAdministrable* AGestion) {
  if (FServices.Information) SetCaption(FServices.Information->GetLibelleApplication());
  AfficherListeServeurs(1);
  // Removing another server leaves the shown page alone; for the active one, the switch to null
  // empties the window.
  if (AGestion && AGestion == FEntiteActive) SurChangementServeurActif(AGestion, nullptr, false);
}

void TFormePrincipaleAdminServeur::SurChangementEtat(TEntiteAdministrable* AGestion) {
  if (!AGestion) return;
  auto* gestion = dynamic_cast<TGestionServeurAdministre*>(AGestion);
  // Going offline is queued, because showing the message destroys the page and must wait for the
  // end of an edit. Coming back online, or a change of an entity of another class, is handled at
  // once.
  if (gestion && !gestion->GetEtat().Connecte && FServices.TraitementDiffere) {
    FServices.TraitementDiffere->Ajouter(
        CreerReference<ITraitementDiffere, TTraitementPassageEteint>(
            std::weak_ptr<TFormePrincipaleAdminServeur*>(FVivant), AGestion),
        false);
    return;
  }
  ActualiserEtatServeur(AGestion);
}

void TFormePrincipaleAdminServeur::SurModificationLibelles(TEntiteAdministrable* AGestion) {
  if (AGestion && AGestion == FEntiteActive) {
    ImageBandeau->SetHint(AGestion->GetInfoBulle());
    SetCaption(AGestion->GetLibelle());
  }
}

String TFormePrincipaleAdminServeur::IndicationMessage(
    const std::vector<THtmlContent*>& AElements) {
  for (THtmlContent* element : AElements) {
    THtmlBlock* bloc = element ? element->EnBloc() : nullptr;
    // The first error block found decides. Its title holds the server's identifier, and a title
    // that matches no signalled server gives an empty hint.
    if (!bloc || bloc->GetId() != kIdBlocErreurConnexion) continue;
    auto* serveur =
        dynamic_cast<TGestionServeurAdministreSignale*>(TrouverServeur(bloc->GetTitle()));
    if (!serveur) return {};
    const String& erreur = serveur->GetDerniereErreur();
    // The error comes from the network: shown as text whatever it holds.
    return MarquerTexteHtml(
        EchapperTexteXml(
            erreur.empty() ? ChargerChaine(FormePrincipaleAdminServeur_RS_AucunMessage) : erreur,
            false),
        0);
  }
  return {};
}

String TFormePrincipaleAdminServeur::TexteIndicationErreur(StringView AErreur) {
  // The error comes from the network: shown as text whatever it holds.
  return MarquerTexteHtml(
      EchapperTexteXml(AErreur.empty() ? ChargerChaine(FormePrincipaleAdminServeur_RS_AucunMessage)
                                       : String(AErreur),
                       false),
      0);
}

// Tells whether the target was an entry of the list, not whether that entry was changed: a
// cancelled dialog also gives true. Each entry is copied by the loop, so the dialog edits the copy
// and the list changes only through ModifierServeur.
bool TFormePrincipaleAdminServeur::SurLienMessage(StringView ACible) {
  const IPtr<IListeServeursAdministresADistance>& liste = FServices.ListeServeursADistance;
  if (!liste || ACible.empty()) return false;
  // Only an entry of the list: a link of the message is never followed anywhere else.
  for (TypeServeurAdministreADistance entree : liste->GetServeurs()) {
    if (entree.Identifiant != ACible) continue;
    if (SaisieConnexion(entree, liste->GetPortsInterdits()))
      liste->ModifierServeur(entree.Identifiant, entree);
    return true;
  }
  return false;
}

// The dialog writes host, port and name straight into AServeur, and only on OK. The search
// settings and the product it also returns stay in local variables and are dropped.
bool TFormePrincipaleAdminServeur::SaisirConnexionServeur(TypeServeurAdministreADistance& AServeur,
                                                          std::vector<uint16_t> APortsInterdits) {
  if (!FServices.Information) return false;
  // The search of the form starts on the console's default port, never on port 0.
  const TypeParametresRechercheUDPClient parDefaut = TypeParametresRechercheUDPClient::Create(
      TApplicationAdminVevezoQov::kPortRechercheUdpParDefaut);
  TypeParametresRechercheUDPClient parametres = parDefaut;
  TypeProduitMorvane produit = FServices.Information->GetProduit();
  return TFicheSaisieConnexionClient::SaisirConnexion(
      *FServices.Information, parametres, parDefaut, true, {}, std::move(APortsInterdits),
      AServeur.AdresseServeur, AServeur.PortServeur, AServeur.Nom, produit);
}

void TFormePrincipaleAdminServeur::MettreAJourBoutonVerrou() {
  if (FServices.Verrouillage) FServices.Verrouillage->MettreAJourBoutonVerrou(*BtnVerrou);
}

// A click while unlocked locks the console. A click while locked does not release the lock here
// but asks the active entity to authenticate; with no active entity, nothing is asked.
void TFormePrincipaleAdminServeur::SurClicVerrou(TObject*) {
  const IPtr<IVerrouillageAdministrationAuthentification>& verrouillage = FServices.Verrouillage;
  if (!verrouillage) return;
  if (verrouillage->EstVerrouille()) {
    if (FEntiteActive) FEntiteActive->Authentifier();
  } else {
    verrouillage->SetVerrouille(true);
  }
  MettreAJourBoutonVerrou();
}

void TFormePrincipaleAdminServeur::SurChangementVerrou(bool AVerrou) {
  MettreAJourBoutonVerrou();
  AppliquerVerrouillageDiffere(AVerrou);
}

void TFormePrincipaleAdminServeur::SurClicAssistance(TObject*) {
  // A local reference keeps the provider alive while the help window is in use, even if a switch
  // of server clears the member. With no provider, one without actions stands in.
  IPtr<IFournisseurActionsAssistance> fournisseur = FFournisseurAssistance;
  if (!fournisseur)
    fournisseur = CreerReference<IFournisseurActionsAssistance, TFournisseurAssistanceSansAction>();
  TFicheAssistance::Afficher(this, *FBoutonAssistance->GetGestionSkin(), *fournisseur);
}

void TFormePrincipaleAdminServeur::CmdOptionsdebugClick(TObject*) {
  // The page takes the sets and frees them when it closes.
  TOptionsWrapper* options[] = {new TOptionsWrapperAdminServeur, new TOptionsWrapperCommunProduits,
                                new TOptionsWrapperLibrairies};
  AfficherParametrage(options, u"Options dynamiques", true);
}

void TFormePrincipaleAdminServeur::SurQuitter(TObject*) { Close(); }

void TFormePrincipaleAdminServeur::SurAjoutServeurExecute(TObject*) {
  if (auto* registre =
          dynamic_cast<TGestionServeursAdministres*>(FServices.GestionServeursAdministres.get()))
    registre->AjouterServeur(u"");
}

// The caption changes only if the registry gives one that is not empty. The separator N3 follows
// the item's visibility, so that hiding the item does not leave N3 and N2 side by side.
void TFormePrincipaleAdminServeur::SurAjoutServeurUpdate(TObject*) {
  auto* registre =
      dynamic_cast<TGestionServeursAdministres*>(FServices.GestionServeursAdministres.get());
  if (registre && !registre->TitreMenuAjoutServeur().empty())
    ActionAjoutServeur->SetCaption(registre->TitreMenuAjoutServeur());
  ActionAjoutServeur->SetVisible(registre && registre->PeutAjouterServeur());
  N3->Visible = ActionAjoutServeur->GetVisible();
}

void TFormePrincipaleAdminServeur::WndProc(TMessage& AMessage) {
  TKzFenetrePrincipaleCommune::WndProc(AMessage);
  if (AMessage.Msg == WM_SIZE && AMessage.WParam == SIZE_MINIMIZED) MasquerDansZoneNotification();
}

void TFormePrincipaleAdminServeur::MasquerDansZoneNotification() {
  // Gives up when the window is already hidden, when the icon is already there, or when no
  // notification area is available. Without the last test the window could vanish with no icon to
  // bring it back.
  if (!GetVisible() || TrayIcon->GetVisible() || !TrayDisponible()) return;
  TrayIcon->SetHint(GetCaption());
  TrayIcon->SetVisible(true);
  Hide();
}

// Undoes MasquerDansZoneNotification. The minimum size is applied once the window is back in its
// normal state and before it is shown.
void TFormePrincipaleAdminServeur::TrayIconDblClick(TObject*) {
  TrayIcon->SetVisible(false);
  SetWindowState(wsNormal);
  AppliquerTailleMinimale();
  Show();
  BringToFront();
}

void TFormePrincipaleAdminServeur::Restaurer() {
  // The visible icon is the sign that the window was hidden to the tray; otherwise the base class
  // restores it.
  if (TrayIcon->GetVisible())
    TrayIconDblClick(nullptr);
  else
    TKzFenetrePrincipaleCommune::Restaurer();
}

// --- Debug items

void TFormePrincipaleAdminServeur::CmdOptionsDebugServeurClick(TObject*) {
  auto* relais = dynamic_cast<TGestionServeurAdministreVevezo*>(FEntiteActive);
  if (!relais || !relais->EstAccessible() || !relais->Authentifier()) return;
  relais->CreerGestionOptionsDynamiques()->ChargerOptionsServeur();
}

void TFormePrincipaleAdminServeur::ExplorerOptionsdebugServeurClick(TObject*) {
  auto* registre =
      dynamic_cast<TGestionServeursAdministres*>(FServices.GestionServeursAdministres.get());
  if (!registre) return;
  OuvrirDansBureau(DossierInterneApplication(registre->ExecutableCompatible()), u"explore");
}

void TFormePrincipaleAdminServeur::CmdDeclencherExceptionClick(TObject*) {
  // Thrown on purpose and not caught here, so that it travels the same way as an unexpected error.
  throw Exception(ChargerChaine(FormePrincipaleAdminServeur_RS_ExceptionTest));
}

void TFormePrincipaleAdminServeur::CmdDeclenchementExceptionServeurExecute(TObject*) {
  auto* gestion = dynamic_cast<TGestionServeurAdministre*>(FEntiteActive);
  if (!gestion || !gestion->Authentifier()) return;
  try {
    IPtr<IInterface> service;
    if (gestion->TryGetService(IServiceAdministrationApplicatifServeur::IID, service))
      As<IServiceAdministrationApplicatifServeur>(service)->GenererException();
  } catch (...) {
    // The relay's report of it is the point; the call's own failure is not.
  }
}

// Looks only at whether an entity is active; the Execute handler tests its class and the
// authentication itself.
void TFormePrincipaleAdminServeur::CmdDeclenchementExceptionServeurUpdate(TObject*) {
  CmdDeclenchementExceptionServeur->SetEnabled(FEntiteActive != nullptr);
}
