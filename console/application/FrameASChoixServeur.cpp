/*
 * Lets the user choose which server an administered server connects to, by typing an address and
 * port or by a network search. The generic page builds the controls, relays each entry to its
 * descendant through virtual methods and places the search button once the captions are known. The
 * descendant writes entries straight into the entity's connection manager and reads them back in
 * Actualiser, which the entity's refresh service also drives. The disconnect button mirrors an
 * action owned by the entity, so the page has to leave both the action and the refresh service
 * before it is destroyed.
 */
#include "console/application/FrameASChoixServeur.h"

#include "CommunProduits/Affichage/Plateforme/Descriptions.h"
#include "CommunProduits/Affichage/Widgets/PanneauSkin.h"
#include "CommunProduits/Affichage/Widgets/PanneauTitre.h"
#include "CommunProduits/Base/ChainesRessources.h"
#include "console/application/FrameConnexionServeurAvecDecouverte.h"
#include "console/application/GestionASConnexionServeurSecondaire.h"

KZ_CHAINE_RESSOURCE(FrameASChoixServeur, AdresseIP, u"Adresse IP ou nom de domaine");
KZ_CHAINE_RESSOURCE(FrameASChoixServeur, PortTCP, u"Port TCP");
KZ_CHAINE_RESSOURCE(FrameASChoixServeur, Recherche,
                    u"Recherche du serveur sur le réseau de l'établissement");
KZ_CHAINE_RESSOURCE(FrameASChoixServeur, Titre, u"Choix du serveur");
KZ_CHAINE_RESSOURCE(FrameASChoixServeur, AccesDirect, u"Connexion directe au serveur");

namespace {

constexpr int32_t kMarge = 10;

// The page's description: its size; its controls are made by InitialiserFrame.
[[maybe_unused]] const bool kDescriptionFrameASChoixServeur = [] {
  EnregistrerDescription<TFrameASChoixServeur>(
      [](TFrameASChoixServeur& ACadre) { ACadre.SetBounds(0, 0, 520, 160); });
  return true;
}();

}  // namespace

// --- Generic page

TFrameASChoixServeur::TFrameASChoixServeur(TCleComposant ACle, TComponent* AOwner,
                                           TGestionServeurAdministre& AEntite,
                                           const TypeFiltresRechercheUDP& AFiltres,
                                           bool AAvecNomBase, StringView ATitreRecherche,
                                           StringView AConsigneRecherche)
    : TImplemente(ACle, AOwner),
      FEntite(AEntite),
      FFiltres(AFiltres),
      FAvecNomBase(AAvecNomBase),
      FTitreRecherche(ATitreRecherche),
      FConsigneRecherche(AConsigneRecherche) {}

// The order matters: the callbacks and the search settings are in place before the entry is given
// its parent, and every control exists before PreparerPage runs, since that method dereferences
// them without a test.
void TFrameASChoixServeur::InitialiserFrame() {
  TImplemente::InitialiserFrame();
  // Paired with EnleverActualisable in AvantDestruction, with the same second argument.
  FEntite.AjouterActualisable(IPtr<IActualisable>(this), false);

  CreerComposantDans(PanelTitreChoixServeur, this);
  PanelTitreChoixServeur->SetParent(this);
  PanelTitreChoixServeur->SetAlign(alTop);
  CreerComposantDans(BtnDeconnecter, PanelTitreChoixServeur);
  BtnDeconnecter->SetParent(PanelTitreChoixServeur);
  PanelTitreChoixServeur->AjouterControle(BtnDeconnecter, 1, 5);
  BtnDeconnecter->OnClick = TNotifyEvent(this, &TFrameASChoixServeur::BtnDeconnecterClick);

  CreerComposantDans(PanelParametreConnexionServeur, this);
  PanelParametreConnexionServeur->SetParent(this);
  PanelParametreConnexionServeur->SetAlign(alClient);
  CreerComposantDans(LabelAccesDirect, PanelParametreConnexionServeur);
  LabelAccesDirect->SetParent(PanelParametreConnexionServeur);
  LabelAccesDirect->SetLeft(kMarge);
  LabelAccesDirect->SetTop(kMarge);
  LabelAccesDirect->GetFont()->SetStyle(fsBold);
  CreerComposantDans(pnlConfigurationControleur, PanelParametreConnexionServeur);
  pnlConfigurationControleur->SetParent(PanelParametreConnexionServeur);
  // A provisional size: PreparerPage replaces the 480 by 50 with the real size of the entry. The
  // top, 3 * kMarge = 30, leaves room for the sub-title placed at 10.
  pnlConfigurationControleur->SetBounds(kMarge, 3 * kMarge, 480, 50);

  FConnexion = CreerComposant<TFrame_ConnexionServeurAvecDecouverte>(this);
  FConnexion->ActiverRechercheUDP(FAvecNomBase, FFiltres, FTitreRecherche, FConsigneRecherche);
  FConnexion->SurAdresseModifiee = [this](StringView AAdresse) { SurAdresseModifiee(AAdresse); };
  FConnexion->SurPortModifie = [this](uint16_t APort) { SurPortModifie(APort); };
  FConnexion->SurApresSaisiePort = [this] { ApresSaisiePort(); };
  // Refreshes are forced for 4000 ms at 400 ms intervals, about ten of them, so the effect of an
  // entry shows without waiting for the ordinary refresh.
  FConnexion->SurApresSaisie = [this] {
    FEntite.ForcerActualisationPendant(kDureeActualisationForceeMs,
                                       kIntervalleActualisationForceeMs);
  };
  FConnexion->SetParent(pnlConfigurationControleur);

  PanelParametreConnexionServeur->OnPostInitSkinData =
      TNotifyEvent(this, &TFrameASChoixServeur::PreparerPage);
  // Shown at once as well: a page outside a skinned window gets no skin data.
  PreparerPage(nullptr);
}

// The action and the entity both outlive the page, so each must drop its pointer to it first.
// Clearing FAction also makes a late ActionModifiee or click do nothing.
void TFrameASChoixServeur::AvantDestruction() {
  if (FAction) FAction->RetirerClient(this);
  FAction = nullptr;
  FEntite.EnleverActualisable(this, false);
  TImplemente::AvantDestruction();
}

// Can run several times, so it must stay repeatable. Captions come first because the button's
// position depends on the width of the search label. With a label at 10, 200 wide, a right margin
// of 3 and a button left margin of 3, the button goes to 216; if it is 24 wide with a right margin
// of 3, the entry becomes 243 wide.
void TFrameASChoixServeur::PreparerPage(TObject*) {
  AppliquerLibelles();
  const TKzLabel& libelle = *FConnexion->LabelRechercheUDP;
  TKzFlatBoutonImage& bouton = *FConnexion->BtnRechercheUDP;
  bouton.SetLeft(libelle.GetLeft() + libelle.GetWidth() + libelle.GetMargins().Right +
                 bouton.GetMargins().Left);
  // The entry as wide as its button's end, so that nothing of it scrolls.
  FConnexion->SetWidth(bouton.GetLeft() + bouton.GetWidth() + bouton.GetMargins().Right);
  pnlConfigurationControleur->SetBounds(kMarge, 3 * kMarge, FConnexion->GetWidth(),
                                        FConnexion->GetHeight());
  Actualiser();
}

// Calling it again with the same action changes nothing, so the page is not registered twice as a
// client. When the action differs, the old one is left before the new one is joined, and the
// button copies the new state at once instead of waiting for the next change.
void TFrameASChoixServeur::LierActionConnexion() {
  TCustomAction* action = FEntite.GetActionConnexion();
  if (action == FAction) return;
  if (FAction) FAction->RetirerClient(this);
  FAction = action;
  if (!FAction) return;
  FAction->AjouterClient(this);
  ActionModifiee();
}

// Does nothing until both the action and the button exist.
void TFrameASChoixServeur::ActionModifiee() {
  if (!FAction || !BtnDeconnecter) return;
  BtnDeconnecter->SetCaption(FAction->GetCaption());
  BtnDeconnecter->SetEnabled(FAction->GetEnabled());
  BtnDeconnecter->SetVisible(FAction->GetVisible());
}

// Update follows Execute so that the action re-evaluates its caption and availability after the
// connection state may have changed.
void TFrameASChoixServeur::BtnDeconnecterClick(TObject*) {
  if (!FAction) return;
  FAction->Execute();
  FAction->Update();
}

// Focus goes to the button when it is visible and can take it, otherwise to the page itself; if
// neither can, it stays where it is.
void TFrameASChoixServeur::ApresSaisiePort() {
  if (BtnDeconnecter->GetVisible() && BtnDeconnecter->CanFocus())
    BtnDeconnecter->SetFocus();
  else if (CanFocus())
    SetFocus();
}

// --- Relay's main server

TFrameASChoixServeurDonnees::TFrameASChoixServeurDonnees(TCleComposant ACle, TComponent* AOwner,
                                                         TGestionServeurAdministre& AEntite,
                                                         const TypeFiltresRechercheUDP& AFiltres)
    : TFrameASChoixServeur(ACle, AOwner, AEntite, AFiltres, true, {}, {}),
      FGestionConnexion(AEntite.GetObjet<TGestionASConnexionServeurSecondaire>()) {}

// PreparerPage calls this before measuring the search label, so a caption set later would leave
// the button misplaced.
void TFrameASChoixServeurDonnees::AppliquerLibelles() {
  TFrame_ConnexionServeurAvecDecouverte& connexion = *GetConnexion();
  connexion.LabelAdresseIP->SetCaption(ChargerChaine(FrameASChoixServeur_RS_AdresseIP));
  connexion.LabelPortTCP->SetCaption(ChargerChaine(FrameASChoixServeur_RS_PortTCP));
  connexion.LabelRechercheUDP->SetCaption(ChargerChaine(FrameASChoixServeur_RS_Recherche));
  PanelTitreChoixServeur->SetCaption(ChargerChaine(FrameASChoixServeur_RS_Titre));
  LabelAccesDirect->SetCaption(ChargerChaine(FrameASChoixServeur_RS_AccesDirect));
  LierActionConnexion();
}

void TFrameASChoixServeurDonnees::SurAdresseModifiee(StringView AAdresse) {
  FGestionConnexion->SetAdresseIp(AAdresse);
}

void TFrameASChoixServeurDonnees::SurPortModifie(uint16_t APort) {
  FGestionConnexion->SetPortTcp(APort);
}

// The entry is editable for state 1 alone: a state of 0 or 2 shows the same values read-only.
// Updating the action afterwards keeps the button in step with the link on every refresh.
void TFrameASChoixServeurDonnees::Actualiser() {
  const uint16_t port = FGestionConnexion->GetPortTcp();
  const String adresse = FGestionConnexion->GetAdresseIp();
  // Through the state record: the relay's link state as the banner reads it.
  const uint8_t etat = GetEntite().GetEtat().EtatConnexionServeurPrincipal;
  GetConnexion()->AfficherValeurs(adresse, port, etat == 1);
  if (TCustomAction* action = GetEntite().GetActionConnexion()) action->Update();
}

// Each call makes a new page belonging to AOwner. The page keeps a reference to FServeur, which
// must therefore outlive it, but has its own copy of the filters.
TControl* TInstanciateurChoixServeurAS::CreerFrame(TComponent* AOwner) {
  return CreerComposant<TFrameASChoixServeurDonnees>(AOwner, FServeur, FFiltres);
}
