/*
 * Shows the state of one relay in a banner and keeps it current. AffichageBandeauVevezo turns the
 * connection state into texts, a button choice and a progress flag, without touching a control;
 * ActualiserBouton and ActualiserTextes apply that result. Attacher registers a small subscriber
 * with the entity, whose notices come back to these methods until AvantDestruction withdraws it.
 * The controls must exist before Attacher is called, since it refreshes them at once. The factory
 * does this wiring, then fills in the menus, the About handler and the assistance provider.
 */
#include "console/application/FrameBandeauVevezo.h"

#include <utility>

#include "CommunProduits/Affichage/Controles/BoutonPlatImage.h"
#include "CommunProduits/Affichage/Controles/JaugeInfinie.h"
#include "CommunProduits/Affichage/Dessin/JeuxCouleurs.h"
#include "CommunProduits/Affichage/Plateforme/ControlesStandard.h"
#include "CommunProduits/Affichage/Plateforme/Descriptions.h"
#include "CommunProduits/Base/ChainesRessources.h"
#include "console/application/FournisseursActionsAssistanceAdminServeur.h"
#include "console/application/GestionASConnexionServeurSecondaire.h"
#include "console/application/MoteurPagesAS.h"
#include "console/application/SortieEssaiConsole.h"
#include "console/configuration/GestionMenuConfiguration.h"

KZ_CHAINE_RESSOURCE(FrameBandeauVevezo, Eteint, u"Vevezo éteint");
KZ_CHAINE_RESSOURCE(FrameBandeauVevezo, Deconnecte, u"Vevezo déconnecté");
KZ_CHAINE_RESSOURCE(FrameBandeauVevezo, EnService, u"Vevezo en service");
KZ_CHAINE_RESSOURCE(FrameBandeauVevezo, Arrete, u"Vevezo arrêté");
KZ_CHAINE_RESSOURCE(FrameBandeauVevezo, ConnexionEnCours, u"Connexion en cours ...");
KZ_CHAINE_RESSOURCE(FrameBandeauVevezo, ServeurInaccessible, u"Serveur inaccessible");
KZ_CHAINE_RESSOURCE(FrameBandeauVevezo, Fichier, u"Fichier");

namespace {

constexpr int32_t kMargeBouton = 5;

// Registers the description during static initialisation; the bool only gives the lambda something
// to initialise.
[[maybe_unused]] const bool kDescriptionFrameBandeauVevezo = [] {
  EnregistrerDescription<TFrameBandeauVevezo>(
      [](TFrameBandeauVevezo& ACadre) { ACadre.SetBounds(0, 0, 600, 96); });
  return true;
}();

}  // namespace

// Depends on its arguments alone, so ActualiserBouton and ActualiserTextes can each call it with
// just the values they need. States 1 and 2 offer the connection, state 3 offers no button, and
// other values count as switched off.
TypeAffichageBandeauVevezo AffichageBandeauVevezo(uint8_t AEtat,
                                                  const TypeInfosEtatConnexionServeur& AInfos,
                                                  const std::array<bool, 3>& AIndicateurs,
                                                  bool AAdministrateurLocal) {
  TypeAffichageBandeauVevezo affichage;
  switch (AEtat) {
    case 1:
    case 2:
      affichage.Etat = ChargerChaine(FrameBandeauVevezo_RS_Deconnecte);
      affichage.Bouton = TypeAffichageBandeauVevezo::Connexion;
      break;
    // Indicator 1 is tested before indicator 2, and indicator 0 is not read. {true, true, false}
    // gives "Vevezo arrêté", while {true, false, true} gives "Vevezo déconnecté" although
    // indicator 2 is set. The database name is filled in whichever text is chosen.
    case 3:
      // A link up while the relay does not publish is no service.
      affichage.Etat = !AIndicateurs[1]  ? ChargerChaine(FrameBandeauVevezo_RS_Deconnecte)
                       : AIndicateurs[2] ? ChargerChaine(FrameBandeauVevezo_RS_EnService)
                                         : ChargerChaine(FrameBandeauVevezo_RS_Arrete);
      affichage.NomBase = AInfos.NomBaseOuverte;
      break;
    // Takes 0 and also any value above 3. The shield goes with the service button when the user is
    // not a local administrator.
    default:
      affichage.Etat = ChargerChaine(FrameBandeauVevezo_RS_Eteint);
      affichage.Bouton = TypeAffichageBandeauVevezo::Service;
      affichage.Bouclier = !AAdministrateurLocal;
      break;
  }
  // State 2 keeps the text and button of state 1 and adds the progress line. Actif decides whether
  // that line says a connection is under way or the server cannot be reached.
  if (AEtat == 2) {
    affichage.ConnexionEnCours = true;
    affichage.TexteConnexion = AInfos.Actif
                                   ? ChargerChaine(FrameBandeauVevezo_RS_ConnexionEnCours)
                                   : ChargerChaine(FrameBandeauVevezo_RS_ServeurInaccessible);
  }
  return affichage;
}

// The first test covers a missing entity, so the two Application results are returned only when
// there is one. AfficherAPropos relies on this.
TypeInformationAPropos InformationAProposVevezo(bool AAvecEntite, bool AConnecte, uint8_t AEtat) {
  if (!AAvecEntite || !AConnecte) return TypeInformationAPropos::Declaree;
  switch (AEtat) {
    case 1:
    case 2:
      return TypeInformationAPropos::Application;
    case 3:
      return TypeInformationAPropos::ApplicationAvecDrapeau;
    default:
      return TypeInformationAPropos::Declaree;
  }
}

// --- Banner

class TFrameBandeauVevezo::TAbonne final
    : public TImplemente<TObjetInterfacable, IActualisable, IAbonneGestionServeurAdministre> {
 public:
  // The subscriber is reference-counted and may outlive the banner, hence a plain pointer that
  // AvantDestruction sets to null and that the forwarding methods test.
  explicit TAbonne(TFrameBandeauVevezo& ABandeau) : TImplemente(true), FBandeau(&ABandeau) {}

  // A plain refresh rewrites the texts only; a change of state goes through SurChangementEtat,
  // which also chooses the button again.
  void Actualiser() override {
    if (FBandeau) FBandeau->ActualiserTextes();
  }
  void SurSignalement(const IPtr<IInterface>&) override {
    if (FBandeau) FBandeau->SurSignalement();
  }
  void SurChangementEtat(const IPtr<IInterface>&) override {
    if (FBandeau) FBandeau->SurChangementEtat();
  }
  void SurModificationLibelles(const IPtr<IInterface>&) override {}

  // A notice already on its way when the banner goes finds it gone.
  TFrameBandeauVevezo* FBandeau;
};

TFrameBandeauVevezo::TFrameBandeauVevezo(TCleComposant ACle, TComponent* AOwner,
                                         TKzSkinData* ASkinData)
    : TKzSkinFrame(ACle, AOwner, ASkinData), FSkinData(ASkinData) {}

void TFrameBandeauVevezo::InitialiserFrame() {
  TKzSkinFrame::InitialiserFrame();
  TKzSkinData* const ASkinTitre = FSkinData;
  const auto panneau = [this](TPanel*& APanneau, TWinControl* AParent, TAlign AAlign) {
    CreerComposantDans(APanneau, this);
    APanneau->SetParent(AParent);
    APanneau->SetAlign(AAlign);
    APanneau->BevelOuter = bvNone;
    APanneau->ShowCaption = false;
  };
  const auto libelle = [this](TLabel*& ALibelle, TWinControl* AParent, int32_t AGauche,
                              int32_t AHaut, int32_t ATaille) {
    CreerComposantDans(ALibelle, this);
    ALibelle->SetParent(AParent);
    ALibelle->SetLeft(AGauche);
    ALibelle->SetTop(AHaut);
    ALibelle->GetFont()->SetSize(ATaille);
  };
  panneau(PanelBase, this, alBottom);
  PanelBase->SetHeight(26);
  // The message background of the theme: white in the light one, and switched with it.
  PanelBase->SetColor(GetCouleurFondMessage());
  PanelBase->SetParentBackground(false);
  panneau(PanelEtat, this, alClient);
  panneau(PanelBouton, PanelEtat, alRight);
  PanelBouton->SetWidth(220);
  libelle(LabelEtat, PanelEtat, 12, 6, 24);
  LabelEtat->GetFont()->SetStyle(fsBold);
  // Without skin data the label keeps its default colour.
  if (ASkinTitre) LabelEtat->GetFont()->SetColor(ASkinTitre->JeuCouleurs.CouleurFoncee);
  libelle(LabelCnxEnCours, PanelEtat, 14, 46, 10);
  LabelCnxEnCours->SetCaption(ChargerChaine(FrameBandeauVevezo_RS_ConnexionEnCours));
  LabelCnxEnCours->SetVisible(false);
  CreerComposantDans(KzGaugeInfinie, this);
  KzGaugeInfinie->SetParent(PanelEtat);
  KzGaugeInfinie->SetBounds(180, 48, 120, 12);
  KzGaugeInfinie->SetVisible(false);
  libelle(LabelNomBase, PanelBase, 12, 4, 12);
  LabelNomBase->GetFont()->SetStyle(fsBold);
  CreerComposantDans(BtnAction, this);
  BtnAction->SetParent(PanelBouton);
  // The size stays fixed when the caption changes with the action; PlacerBouton works from that
  // width.
  BtnAction->SetAutosize(false);
  BtnAction->SetBounds(0, 0, 200, 32);
  // The shield is one picture, not a strip of the button's states, left of the caption.
  BtnAction->SetButtonStates(bs1Etat);
  BtnAction->SetCaptionLayout(ftlRight);
  // Stays hidden until ActualiserBouton finds an action for the current state.
  BtnAction->SetVisible(false);
  BtnAction->OnClick = TNotifyEvent(this, &TFrameBandeauVevezo::SurClicBouton);
}

void TFrameBandeauVevezo::AvantDestruction() {
  if (FAbonne) {
    // Cut first, so that a notice arriving during the removals below no longer reaches the banner.
    FAbonne->FBandeau = nullptr;
    if (FEntite) {
      FEntite->EnleverActualisable(FAbonne.get(), false);
      // The pointer is formed through IActualisable exactly as in Attacher, so that the list is
      // given the same interface pointer it was given there.
      FEntite->GetInvocateurAbonnes()->Retirer(
          IPtr<IInterface>(static_cast<IActualisable*>(FAbonne.get())));
    }
    FAbonne = nullptr;
  }
  // The gauge is tested because it is null until InitialiserFrame has created it.
  if (KzGaugeInfinie) KzGaugeInfinie->Arreter();
  TKzSkinFrame::AvantDestruction();
}

// ActualiserTextes starts the gauge only when a window handle exists. Refreshing here lets a
// connection that was already under way before the banner was shown start it.
void TFrameBandeauVevezo::DoShowingChanged() {
  TKzSkinFrame::DoShowingChanged();
  // Placed in the window: its labels as the state is now.
  if (Showing()) ActualiserBouton();
}

// Registers the same subscriber twice: with the invoker for the notices, and with the entity for
// Actualiser. Call it once per banner, because AvantDestruction withdraws only the subscriber held
// in FAbonne. The entity must outlive the banner, which still uses it at that point.
void TFrameBandeauVevezo::Attacher(TGestionServeurAdministreVevezo& AEntite) {
  FEntite = &AEntite;
  FAbonne = CreerReference<TAbonne>(*this);
  FEntite->GetInvocateurAbonnes()->Ajouter(
      IPtr<IInterface>(static_cast<IActualisable*>(FAbonne.get())));
  FEntite->AjouterActualisable(IPtr<IActualisable>(FAbonne.get()), false);
  ActualiserBouton();
}

void TFrameBandeauVevezo::ActualiserBouton() {
  if (!FEntite) return;
  const uint8_t etat = FEntite->GetEtatConnexionServeurPrincipal();
  // Empty connection details and indicators all true are enough here, since only the button and
  // shield are taken from the result. The texts are worked out by ActualiserTextes from the real
  // values.
  const TypeAffichageBandeauVevezo affichage =
      AffichageBandeauVevezo(etat, {}, {true, true, true}, FEntite->GetEstAdministrateurLocal());
  // In state 3 there is no action, so the pointer is null and the button ends up disabled, without
  // caption and hidden.
  FActionBouton =
      affichage.Bouton == TypeAffichageBandeauVevezo::Service     ? FEntite->GetActionService()
      : affichage.Bouton == TypeAffichageBandeauVevezo::Connexion ? FEntite->GetActionConnexion()
                                                                  : nullptr;
  FBouclier = affichage.Bouclier;
  // The action is brought up to date first, because its caption and enabled state are copied to
  // the button just below.
  if (FActionBouton) FActionBouton->Update();
  BtnAction->SetCaption(FActionBouton ? FActionBouton->GetCaption() : String());
  BtnAction->SetEnabled(FActionBouton && FActionBouton->GetEnabled());
  // Without the shield the button shows no picture: an empty resource name would draw the
  // broken-picture strip.
  if (FBouclier)
    BtnAction->SetImageRessource(u"BouclierElevation");
  else
    BtnAction->SetGlyphe(0, clNone);
  BtnAction->SetVisible(FActionBouton != nullptr);
  PlacerBouton();
  // The connection details are refreshed before ActualiserTextes reads them through GetInfosEtat.
  if (auto* connexion = FEntite->GetObjet<TGestionASConnexionServeurSecondaire>())
    connexion->Actualiser();
  ActualiserTextes();
}

// Keeps the button against the right edge and centred in height. With a client area of 220 by 70
// and a button of 200 by 32, left is 220 - 200 - 5 = 15 and top is (70 - 32) / 2 = 19.
void TFrameBandeauVevezo::PlacerBouton() {
  BtnAction->SetLeft(PanelBouton->GetClientWidth() - BtnAction->GetWidth() - kMargeBouton);
  BtnAction->SetTop((PanelBouton->GetClientHeight() - BtnAction->GetHeight()) / 2);
}

void TFrameBandeauVevezo::ActualiserTextes() {
  // A call made while the state is being read returns at once; the outer call then writes the
  // labels, which prevents endless recursion.
  if (!FEntite || FDansTextes) return;
  auto* connexion = FEntite->GetObjet<TGestionASConnexionServeurSecondaire>();
  if (!connexion) return;
  // Reading the state may tell the subscribers, this banner among them.
  FDansTextes = true;
  const uint8_t etat = FEntite->GetEtatConnexionServeurPrincipal();
  // The indicators matter only in state 3, so in other states GetEtat is not called and these
  // defaults are passed on unused.
  std::array<bool, 3> indicateurs{true, true, true};
  try {
    if (etat == 3) indicateurs = FEntite->GetEtat().IndicateursPublication;
  } catch (...) {
    // If GetEtat throws, the flag is lowered before the error goes on. Left raised, it would make
    // each later refresh return without doing anything.
    FDansTextes = false;
    throw;
  }
  FDansTextes = false;
  const TypeAffichageBandeauVevezo affichage = AffichageBandeauVevezo(
      etat, connexion->GetInfosEtat(), indicateurs, FEntite->GetEstAdministrateurLocal());
  LabelEtat->SetCaption(affichage.Etat);
  EtatEssai(EnUtf8(u"bandeau " + FEntite->GetIdentifiant()),
            "bandeau " + EnUtf8(affichage.Etat) + " : " + EnUtf8(FEntite->GetLibelle()));
  // The text is empty outside state 2, where the label is hidden anyway; it then goes back to the
  // caption set by InitialiserFrame.
  LabelCnxEnCours->SetCaption(affichage.TexteConnexion.empty()
                                  ? ChargerChaine(FrameBandeauVevezo_RS_ConnexionEnCours)
                                  : affichage.TexteConnexion);
  LabelCnxEnCours->SetVisible(affichage.ConnexionEnCours);
  KzGaugeInfinie->SetVisible(affichage.ConnexionEnCours);
  // Three cases: under way with a window handle starts the gauge, not under way stops it, and
  // under way without a handle leaves it alone until a later refresh.
  if (affichage.ConnexionEnCours && HandleAllocated())
    KzGaugeInfinie->Demarrer();
  else if (!affichage.ConnexionEnCours)
    KzGaugeInfinie->Arreter();
  // The name is empty outside state 3, so losing the connection also clears the label.
  LabelNomBase->SetCaption(affichage.NomBase);
}

void TFrameBandeauVevezo::SurChangementEtat() {
  ActualiserBouton();
  if (!FEntite) return;
  const uint8_t etat = FEntite->GetEtatConnexionServeurPrincipal();
  TKzControleCollectionAffichage* controle = FEntite->GetControleAffichage();
  // Only states 1 and 2 bring the server choice page forward; in the others the user stays on the
  // current page.
  if ((etat != 1 && etat != 2) || !controle) return;
  // When locked, the page object is activated directly instead of through its address. A missing
  // collection or page leaves the display as it is.
  if (FEntite->EstVerrouille()) {
    // Brought forward by the program: no login asked.
    if (TCollectionAffichage* collection = FEntite->GetCollectionAffichage())
      if (TObjetAffichage* objet = collection->GetItemFromID(kPageChoixServeur))
        objet->Activer(true, nullptr);
  } else {
    controle->ActiverAdresse(kPageChoixServeur, true);
  }
}

void TFrameBandeauVevezo::SurClicBouton(TObject*) {
  if (FActionBouton) FActionBouton->Execute();
  // Running the action may have changed the state, so the button is chosen again without waiting
  // for a notice.
  ActualiserBouton();
}

void TFrameBandeauVevezo::AfficherAPropos() {
  if (!OuvreurAPropos) return;
  const bool connecte = FEntite && FEntite->EstConnecte();
  const uint8_t etat = FEntite ? FEntite->GetEtatConnexionServeurPrincipal() : 0;
  // The 0 passed when there is no entity has no effect on the choice: the answer is then Declaree,
  // the one case that accepts a null FEntite.
  switch (InformationAProposVevezo(FEntite != nullptr, connecte, etat)) {
    case TypeInformationAPropos::Declaree:
      OuvreurAPropos(FEntite ? FEntite->GetInformationServeurDeclaree() : nullptr, 0);
      break;
    case TypeInformationAPropos::Application:
      OuvreurAPropos(FEntite->GetInformationApplication(), 0);
      break;
    case TypeInformationAPropos::ApplicationAvecDrapeau:
      OuvreurAPropos(FEntite->GetInformationApplication(), Drapeau1);
      break;
  }
}

// --- Factory

TControl* TInstanciateurFrameBandeauVevezo::CreerFrameBandeau(
    TComponent* AOwner, TMainMenu*, TEntiteAdministrable& AEntite, TKzSkinData* ASkinData,
    TColor ACouleurFond, StringView ANomImageAssistance, TGestionMenuConfiguration* AGestionMenu,
    std::vector<TypeInfosMenus>& AMenus, IPtr<IFournisseurActionsAssistance>& AFournisseur) {
  // A reference cast throws std::bad_cast for another kind of entity, before any banner has been
  // created.
  auto& relais = dynamic_cast<TGestionServeurAdministreVevezo&>(AEntite);
  auto* bandeau = CreerComposant<TFrameBandeauVevezo>(AOwner, ASkinData);
  bandeau->SetColor(ACouleurFond);
  bandeau->Drapeau1 = FDrapeau1;
  bandeau->Drapeau2 = FDrapeau2;
  bandeau->OuvreurAPropos = FOuvreur;
  // Also does the first refresh, so the banner already shows the relay's state when it is
  // returned.
  bandeau->Attacher(relais);
  // One menu with three actions: the lists for menus have one element each, those for actions
  // three. Options pair with actions by position, so OFM_Elevation goes with the service action.
  AMenus = {ConstruireInfosMenus(
      {ChargerChaine(FrameBandeauVevezo_RS_Fichier)}, {false}, {0},
      {relais.GetActionArret(), relais.GetActionService(), relais.GetActionConnexion()},
      {OFM_Break, OFM_Elevation, 0})};
  if (AGestionMenu)
    AGestionMenu->Action_APropos->OnExecute =
        TNotifyEvent(bandeau, &TFrameBandeauVevezo::SurAPropos);
  AFournisseur =
      CreerReference<IFournisseurActionsAssistance, TFournisseurActionsAssistanceAdminServeurBrx>(
          &AEntite, ANomImageAssistance);
  return bandeau;
}

// Joins two independent groups of parallel lists: captions, breaks and groups for the menus,
// actions and options for the entries. The two groups may differ in length, as in the one menu and
// three actions above.
TypeInfosMenus ConstruireInfosMenus(const std::vector<String>& ACaptions,
                                    const std::vector<bool>& ABreaks,
                                    const std::vector<int32_t>& AGroupes,
                                    const std::vector<TAction*>& AActions,
                                    const std::vector<TypeOptionsFabricationMenus>& AOptions) {
  // Checked before the loops, which index the lists of a group with the size of its first one.
  // Empty lists pass and give an empty result.
  if (ACaptions.size() != ABreaks.size() || ACaptions.size() != AGroupes.size() ||
      AActions.size() != AOptions.size())
    throw EArgumentException(u"Listes de menus de longueurs différentes");
  TypeInfosMenus infos;
  for (size_t i = 0; i < ACaptions.size(); ++i)
    infos.MenusPeres.push_back({ACaptions[i], ABreaks[i], AGroupes[i]});
  for (size_t i = 0; i < AActions.size(); ++i) infos.Actions.push_back({AActions[i], AOptions[i]});
  return infos;
}
