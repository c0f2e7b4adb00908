/*
 * Builds the page that shows and changes a server's TCP port, UDP discovery and IPv6 use.
 * InitialiserFrame makes the controls once; Actualiser then copies the manager's parameters into
 * FParametres and repaints the page from that copy. The click handlers pass the value entered to
 * Changer, which sends it to the manager, has the manager read again and calls Actualiser, so what
 * is shown comes back from the manager and not from the typing. The page stays registered with the
 * entity until AvantDestruction.
 */
#include "console/application/FrameParametresPublication.h"

#include <algorithm>
#include <utility>

#include "CommunProduits/Affichage/Controles/ChampsSaisie.h"
#include "CommunProduits/Affichage/Controles/GestionSaisies.h"
#include "CommunProduits/Affichage/Listes/SaisiePort.h"
#include "CommunProduits/Affichage/Plateforme/Descriptions.h"
#include "CommunProduits/Application/MessageSimple.h"
#include "CommunProduits/Base/ChainesRessources.h"
#include "CommunProduits/Base/Format.h"
#include "CommunProduits/Transports/AdresseIp.h"

KZ_CHAINE_RESSOURCE(FrameParametresPublication, Titre, u"Paramètres de publication");
KZ_CHAINE_RESSOURCE(FrameParametresPublication, Adresse, u"Adresse :");
KZ_CHAINE_RESSOURCE(FrameParametresPublication, PortTCP, u"Port TCP :");
KZ_CHAINE_RESSOURCE(FrameParametresPublication, Retenter, u"Retenter activation TCP");
KZ_CHAINE_RESSOURCE(FrameParametresPublication, PortUDP, u"Port UDP :");
KZ_CHAINE_RESSOURCE(FrameParametresPublication, AdresseMulticast, u"Adresse groupe multicast :");
KZ_CHAINE_RESSOURCE(FrameParametresPublication, ConfigurationIP, u"Configuration IP");
// The %s takes the caption of the UDP group, whose box must be ticked before its port and group
// address can be edited.
KZ_CHAINE_RESSOURCE(FrameParametresPublication, CocherPourModifier,
                    u"Pour modifier la valeur, veuillez cocher \"%s\"");
// This text and the four after it reach the frame through TTextes, so that another server's page
// can bring its own wording; the frame loads the others itself.
KZ_CHAINE_RESSOURCE(FrameParametresPublication, TitreUDP,
                    u"Connexion par recherche automatique du relais");
KZ_CHAINE_RESSOURCE(
    FrameParametresPublication, CommentaireUDP,
    u"A saisir dans les paramètres de connexion du client pour une recherche automatique des "
    u"relais accessibles.");
KZ_CHAINE_RESSOURCE(FrameParametresPublication, TitreTCP, u"Connexion directe au relais");
KZ_CHAINE_RESSOURCE(
    FrameParametresPublication, CommentaireTCP,
    u"A saisir dans les paramètres de connexion du client pour une connexion directe au relais.");
KZ_CHAINE_RESSOURCE(FrameParametresPublication, TexteIPv6,
                    u"Le relais n'est pas accessible en IP v4, utiliser IP v6");

namespace {

// The frame's description: its size; its controls are made by InitialiserFrame.
[[maybe_unused]] const bool kDescriptionFrameParametresPublicationServeurAvecUDP = [] {
  // Runs during static initialisation, so no call is needed to register the description; the
  // returned value only initialises the constant.
  EnregistrerDescription<TFrameParametresPublicationServeurAvecUDP>(
      [](TFrameParametresPublicationServeurAvecUDP& ACadre) { ACadre.SetBounds(0, 0, 560, 420); });
  return true;
}();

constexpr int32_t kMargePublication = 8;
constexpr int32_t kLongueurAdresseMulticast = 15;

}  // namespace

// GetObjet is dereferenced at once, so the communication manager must already be attached to the
// entity when the page is created.
TFrameParametresPublicationServeurAvecUDP::TFrameParametresPublicationServeurAvecUDP(
    TCleComposant ACle, TComponent* AOwner, TGestionServeurAdministre& AEntite, TTextes ATextes)
    : TImplemente(ACle, AOwner),
      FEntite(AEntite),
      FGestion(*AEntite.GetObjet<TGestionASConfCommunication>()),
      FTextes(std::move(ATextes)) {}

// The lambdas below share haut, the top of the next alTop panel or group. It runs 0, 26, 50, 178,
// 316: the title takes 26, the information panel 24, the TCP group 120 + 8 and the UDP group 130 +
// 8. The columns inside the TCP group leave it unchanged.
void TFrameParametresPublicationServeurAvecUDP::InitialiserFrame() {
  TKzSkinFrame::InitialiserFrame();
  // Each alTop control placed below those before it: the layout keeps the order of the tops.
  int32_t haut = 0;
  const auto panneau = [this, &haut](TKzSkinPanel*& APanneau, TWinControl* AParent, TAlign AAlign,
                                     int32_t ATaille) {
    CreerComposantDans(APanneau, this);
    APanneau->SetParent(AParent);
    APanneau->BevelOuter = bvNone;
    APanneau->BevelInner = bvNone;
    APanneau->BorderStyle = bsNone;
    if (AAlign == alLeft)
      APanneau->SetWidth(ATaille);
    else
      APanneau->SetHeight(ATaille);
    if (AAlign == alTop) {
      APanneau->SetTop(haut);
      haut += ATaille;
    }
    APanneau->SetAlign(AAlign);
  };
  const auto libelle = [this](TKzLabel*& ALibelle, TWinControl* AParent, int32_t AGauche,
                              int32_t AHaut, StringView ACaption) {
    CreerComposantDans(ALibelle, this);
    ALibelle->SetParent(AParent);
    ALibelle->SetLeft(AGauche);
    ALibelle->SetTop(AHaut);
    ALibelle->SetCaption(ACaption);
  };
  const auto commentaire = [this](TKzLabel*& ALibelle, TWinControl* AParent, TAlign AAlign) {
    CreerComposantDans(ALibelle, this);
    ALibelle->SetParent(AParent);
    // With automatic sizing off, a long text wraps within the height of 30 instead of resizing the
    // label. This also holds for the activation error that Actualiser puts in the UDP comment.
    ALibelle->SetAutoSize(false);
    ALibelle->SetWordWrap(true);
    ALibelle->SetHeight(30);
    ALibelle->SetMargins({kMargePublication, 4, kMargePublication, 4});
    ALibelle->SetAlignWithMargins(true);
    ALibelle->SetAlign(AAlign);
  };
  const auto edition = [this](TKzPanelEdit*& AEdit, TWinControl* AParent, int32_t AGauche,
                              int32_t AHaut, int32_t ALargeur,
                              void (TFrameParametresPublicationServeurAvecUDP::*AClic)(TObject*)) {
    CreerComposantDans(AEdit, this);
    AEdit->SetParent(AParent);
    AEdit->SetBounds(AGauche, AHaut, ALargeur, 20);
    AEdit->OnClick = TNotifyEvent(this, AClic);
  };
  // Takes auto*& because the groups are of two types, TKzGroupBox and TKzCheckBoxGroupBox. The 8
  // added to haut covers the margins of 4 above and below.
  const auto groupe = [this, &haut](auto*& AGroupe, int32_t AHauteur) {
    CreerComposantDans(AGroupe, this);
    AGroupe->SetParent(this);
    AGroupe->SetHeight(AHauteur);
    AGroupe->SetMargins({kMargePublication, 4, kMargePublication, 4});
    AGroupe->SetAlignWithMargins(true);
    AGroupe->SetTop(haut);
    haut += AHauteur + 8;
    AGroupe->SetAlign(alTop);
  };

  panneau(PanelTitreConnexions, this, alTop, 26);
  PanelTitreConnexions->SetCaption(u" " + ChargerChaine(FrameParametresPublication_RS_Titre));
  PanelTitreConnexions->ShowCaption = true;
  PanelTitreConnexions->Alignment = taLeftJustify;
  PanelTitreConnexions->GetFont()->SetStyle(fsBold);
  panneau(PanelInformations, this, alTop, 24);
  CreerComposantDans(LabelMessage, this);
  LabelMessage->SetParent(PanelInformations);
  LabelMessage->SetAutoSize(false);
  LabelMessage->SetWordWrap(true);
  LabelMessage->SetMargins({kMargePublication, 4, kMargePublication, 0});
  LabelMessage->SetAlignWithMargins(true);
  LabelMessage->SetAlign(alClient);
  LabelMessage->GetFont()->SetColor(clRed);

  groupe(GBConfigurationTCP, 120);
  GBConfigurationTCP->SetCaption(FTextes.TitreTCP);
  commentaire(LabelCommentaireTCP, GBConfigurationTCP, alBottom);
  LabelCommentaireTCP->SetCaption(FTextes.CommentaireTCP);
  // 80 is a first width; SetParent replaces it with what the two labels need.
  panneau(PanelConfigurationTCPHautGauche, GBConfigurationTCP, alLeft, 80);
  libelle(LabelPourInformations, PanelConfigurationTCPHautGauche, kMargePublication, 10,
          ChargerChaine(FrameParametresPublication_RS_Adresse));
  libelle(LabelPortDEcouteTCP, PanelConfigurationTCPHautGauche, kMargePublication, 38,
          ChargerChaine(FrameParametresPublication_RS_PortTCP));
  panneau(PanelConfigurationTCPHautDroite, GBConfigurationTCP, alClient, 0);
  PanelConfigurationTCPHautDroite->OnPostResize = TNotifyEvent(
      this, &TFrameParametresPublicationServeurAvecUDP::PanelConfigurationTCPHautDroiteResize);
  CreerComposantDans(EditNomAvecDomaine, this);
  EditNomAvecDomaine->SetParent(PanelConfigurationTCPHautDroite);
  EditNomAvecDomaine->SetBounds(0, 7, 220, 21);
  EditNomAvecDomaine->SetReadOnly(true);
  edition(PanelSaisiePortDEcouteTCP, PanelConfigurationTCPHautDroite, 0, 35, 70,
          &TFrameParametresPublicationServeurAvecUDP::PanelSaisiePortClick);
  CreerComposantDans(BtnRetenterActivationTCP, this);
  BtnRetenterActivationTCP->SetParent(PanelConfigurationTCPHautDroite);
  BtnRetenterActivationTCP->SetAutoSize(false);
  BtnRetenterActivationTCP->SetBounds(80, 33, 150, 24);
  BtnRetenterActivationTCP->SetCaption(ChargerChaine(FrameParametresPublication_RS_Retenter));
  BtnRetenterActivationTCP->OnClick =
      TNotifyEvent(this, &TFrameParametresPublicationServeurAvecUDP::BtnRetenterActivationTCPClick);
  CreerComposantDans(LabelErreurActivationTCP, this);
  LabelErreurActivationTCP->SetParent(PanelConfigurationTCPHautDroite);
  LabelErreurActivationTCP->SetAutoSize(false);
  LabelErreurActivationTCP->SetWordWrap(true);
  LabelErreurActivationTCP->SetBounds(230, 7, 100, 56);
  LabelErreurActivationTCP->GetFont()->SetColor(clRed);

  groupe(GBConfigurationUDP, 130);
  GBConfigurationUDP->SetCaption(FTextes.TitreUDP);
  GBConfigurationUDP->SetOnCBClick(
      TNotifyEvent(this, &TFrameParametresPublicationServeurAvecUDP::GBConfigurationUDPClick));
  commentaire(LabelCommentaireUDP, GBConfigurationUDP, alTop);
  LabelCommentaireUDP->SetCaption(FTextes.CommentaireUDP);
  libelle(LabelPortDEcouteUDP, GBConfigurationUDP, 2 * kMargePublication, 56,
          ChargerChaine(FrameParametresPublication_RS_PortUDP));
  edition(PanelSaisiePortDEcouteUDP, GBConfigurationUDP, 180, 53, 70,
          &TFrameParametresPublicationServeurAvecUDP::PanelSaisiePortClick);
  libelle(LabelAdresseMulticast, GBConfigurationUDP, 2 * kMargePublication, 86,
          ChargerChaine(FrameParametresPublication_RS_AdresseMulticast));
  edition(EditAdresseMulticast, GBConfigurationUDP, 180, 83, 160,
          &TFrameParametresPublicationServeurAvecUDP::EditAdresseMulticastClick);

  groupe(GBIPv6, 52);
  GBIPv6->SetCaption(ChargerChaine(FrameParametresPublication_RS_ConfigurationIP));
  CreerComposantDans(cbIPv6, this);
  cbIPv6->SetParent(GBIPv6);
  cbIPv6->SetLeft(2 * kMargePublication);
  cbIPv6->SetTop(22);
  cbIPv6->SetCaption(FTextes.TexteIPv6);
  cbIPv6->OnClick = TNotifyEvent(this, &TFrameParametresPublicationServeurAvecUDP::cbIPv6Click);

  // Registered once the controls exist, because a refresh runs Actualiser, which uses them without
  // null checks. The direct call then fills the page without waiting for the entity's next
  // refresh.
  FEntite.AjouterActualisable(IPtr<IActualisable>(this), false);
  Actualiser();
}

// Leaves the entity's refresh list before the base starts its teardown, so that no refresh reaches
// controls being destroyed. The false matches the one given to AjouterActualisable.
void TFrameParametresPublicationServeurAvecUDP::AvantDestruction() {
  FEntite.EnleverActualisable(this, false);
  TKzSkinFrame::AvantDestruction();
}

void TFrameParametresPublicationServeurAvecUDP::SetParent(TWinControl* AParent) {
  TKzSkinFrame::SetParent(AParent);
  // A null parent means the page is being detached, a null panel that InitialiserFrame has not
  // made the columns yet; in neither case is there a layout to fit.
  if (!AParent || !PanelConfigurationTCPHautGauche) return;
  // The column ends one margin past the label that reaches furthest: one at 8 that is 60 wide
  // gives 8 + 60 + 8 = 76.
  PanelConfigurationTCPHautGauche->SetWidth(
      std::max(LabelPourInformations->GetLeft() + LabelPourInformations->GetWidth(),
               LabelPortDEcouteTCP->GetLeft() + LabelPortDEcouteTCP->GetWidth()) +
      kMargePublication);
  AjusterColonnesTCP();
}

void TFrameParametresPublicationServeurAvecUDP::PanelConfigurationTCPHautDroiteResize(TObject*) {
  AjusterColonnesTCP();
}

// The error label starts one margin after the name field or the button, whichever ends further
// right. With their creation bounds these end at 220 and 230, so the label starts at 238; a panel
// 400 wide leaves it 400 - 230 - 16 = 154. Below 246 the result would be negative, hence the floor
// of 0.
void TFrameParametresPublicationServeurAvecUDP::AjusterColonnesTCP() {
  const int32_t droite =
      std::max(EditNomAvecDomaine->GetLeft() + EditNomAvecDomaine->GetWidth(),
               BtnRetenterActivationTCP->GetLeft() + BtnRetenterActivationTCP->GetWidth());
  LabelErreurActivationTCP->SetLeft(droite + kMargePublication);
  LabelErreurActivationTCP->SetWidth(
      std::max(0, PanelConfigurationTCPHautDroite->GetWidth() - droite - 2 * kMargePublication));
}

// FParametres stays as the page's snapshot until the next call: the port entries and the retry
// button take their starting port from it.
void TFrameParametresPublicationServeurAvecUDP::Actualiser() {
  FParametres = FGestion.GetParametres();
  String message;
  bool afficherMessage = false;
  bool editable = true;
  InformationsEdition(FGestion.GetEtatCommunication(), message, afficherMessage, editable);

  const bool erreurTCP = !FParametres.ErreurActivationTCP.empty();
  LabelErreurActivationTCP->SetVisible(erreurTCP);
  LabelErreurActivationTCP->SetCaption(FParametres.ErreurActivationTCP);
  GBConfigurationTCP->GetFont()->SetColor(erreurTCP ? clRed : clBlack);
  BtnRetenterActivationTCP->SetVisible(erreurTCP);

  // One label serves both texts: the error replaces the usual comment, which therefore has to be
  // put back, colour included, once the error is gone.
  if (FParametres.ErreurActivationUDP.empty()) {
    LabelCommentaireUDP->SetCaption(FTextes.CommentaireUDP);
    LabelCommentaireUDP->GetFont()->SetColor(clBlack);
  } else {
    LabelCommentaireUDP->SetCaption(FParametres.ErreurActivationUDP);
    LabelCommentaireUDP->GetFont()->SetColor(kCouleurErreurUDP);
  }

  LabelMessage->SetCaption(message);
  PanelInformations->SetVisible(afficherMessage);

  // A group of another length comes from the relay: the field stays empty rather than the
  // refresh stopping half way.
  String groupe;
  try {
    groupe = AdresseIpEnTexte(FParametres.AdresseGroupeMulticast, fiCompresse);
  } catch (const std::exception&) {
  }
  EditAdresseMulticast->SetCaption(groupe);
  PanelSaisiePortDEcouteUDP->SetCaption(Format(u"%d", {FParametres.PortUDP}));
  PanelSaisiePortDEcouteTCP->SetCaption(Format(u"%d", {FParametres.PortTCP}));
  // Set without its event: a click event here would run GBConfigurationUDPClick, send the value
  // back to the manager and call this method again.
  GBConfigurationUDP->SetCBCheckedSansEvenement(FParametres.ActiverUDP);

  // The groups first: enabling a group enables all it holds.
  GBConfigurationUDP->SetEnabled(editable);
  GBConfigurationTCP->SetEnabled(editable);
  // The two UDP fields need both conditions. With UDP off on an editable page they are disabled
  // and the hint names the box to tick; on a page that is not editable the hint stays empty, as
  // the box is disabled too.
  const bool udpModifiable = FParametres.ActiverUDP && editable;
  PanelSaisiePortDEcouteUDP->SetEnabled(udpModifiable);
  EditAdresseMulticast->SetEnabled(udpModifiable);
  String hint;
  if (editable && !udpModifiable)
    hint = Format(ChargerChaine(FrameParametresPublication_RS_CocherPourModifier),
                  {GBConfigurationUDP->GetCaption()});
  for (TControl* controle : {static_cast<TControl*>(PanelSaisiePortDEcouteUDP),
                             static_cast<TControl*>(EditAdresseMulticast)}) {
    controle->SetHint(hint);
    controle->SetShowHint(!hint.empty());
  }

  // Ticked without its event for the same reason as the UDP box. Whether it can be changed depends
  // on the entity being local, not on editable.
  CocherSansEvenement(*cbIPv6, FParametres.IPv6);
  cbIPv6->SetEnabled(FEntite.GetEstLocal());
  EditNomAvecDomaine->SetText(FParametres.NomMachineAvecDomaine);
}

// Runs AChangement before returning, so the callers' lambdas may capture locals by reference.
// Sending and reading again each have their own try: both failures show their message and neither
// prevents the final Actualiser, which puts a refused box or field back to the value last read.
template <class TChangement>
void TFrameParametresPublicationServeurAvecUDP::Changer(TChangement AChangement) {
  try {
    AChangement();
  } catch (const std::exception& e) {
    ErreurSimple(MessageException(e));
  }
  // Read again after a refusal too, so that the page shows what the relay holds.
  try {
    FGestion.Actualiser();
  } catch (const std::exception& e) {
    ErreurSimple(MessageException(e));
  }
  Actualiser();
}

void TFrameParametresPublicationServeurAvecUDP::PortSaisi(intptr_t ATag, uint16_t APort) {
  Changer([&] {
    if (ATag == kTagPortUDP)
      FGestion.SetPortUDP(APort);
    else
      FGestion.SetPortTCP(APort);
  });
}

// The text is parsed before Changer is entered, so an unreadable address shows one message and
// nothing is sent or read again.
void TFrameParametresPublicationServeurAvecUDP::AdresseMulticastSaisie(StringView ATexte) {
  TBytes adresse;
  try {
    adresse = TexteEnAdresseIp(ATexte);
  } catch (const std::exception& e) {
    ErreurSimple(MessageException(e));
    return;
  }
  Changer([&] { FGestion.SetAdresseGroupeMulticast(adresse); });
}

void TFrameParametresPublicationServeurAvecUDP::PanelSaisiePortClick(TObject* ASender) {
  // The platform's controls carry no tag: the panel tells which port it holds.
  const intptr_t tag = ASender == PanelSaisiePortDEcouteUDP ? kTagPortUDP : kTagPortTCP;
  TKzPanelEdit* panneau =
      tag == kTagPortUDP ? PanelSaisiePortDEcouteUDP : PanelSaisiePortDEcouteTCP;
  // Another inline entry open on the page is taken first.
  TSingletonGestionSaisies::SortirSiEnSaisie(false);
  // Read after the other entry has been closed, since closing it may commit a change and refresh
  // FParametres.
  uint16_t port = tag == kTagPortUDP ? FParametres.PortUDP : FParametres.PortTCP;
  TypeToucheDeValidation touche = tvAucune;
  // port goes in as the current value and comes out as the one entered. Without validation nothing
  // is sent, and Actualiser repaints the page from the manager.
  if (SaisirPort(port, panneau, panneau->GetClientRect(), touche, true, true, true, true, {}))
    PortSaisi(tag, port);
  else
    Actualiser();
}

void TFrameParametresPublicationServeurAvecUDP::EditAdresseMulticastClick(TObject*) {
  String texte = EditAdresseMulticast->GetCaption();
  TypeToucheDeValidation touche = tvAucune;
  if (LancerSaisieDynamiqueFacade(EditAdresseMulticast, kLongueurAdresseMulticast, true, false,
                                  nullptr, touche, texte))
    AdresseMulticastSaisie(texte);
}

// The box has already changed when this runs, so its state is the value asked for. It is read
// before Changer, whose refresh sets the box again.
void TFrameParametresPublicationServeurAvecUDP::GBConfigurationUDPClick(TObject*) {
  const bool activer = GBConfigurationUDP->GetCBChecked();
  Changer([&] { FGestion.SetActiverUDP(activer); });
}

void TFrameParametresPublicationServeurAvecUDP::cbIPv6Click(TObject*) {
  const bool ipv6 = cbIPv6->GetChecked();
  Changer([&] { FGestion.SetIPv6(ipv6); });
}

// Retrying means sending the current port again, unchanged: with 5000 in FParametres, SetPortTCP
// receives 5000. Actualiser shows the button only while there is a TCP activation error.
void TFrameParametresPublicationServeurAvecUDP::BtnRetenterActivationTCPClick(TObject*) {
  PortSaisi(kTagPortTCP, FParametres.PortTCP);
}

// The texts fill TTextes by position, UDP title first. All five are String, so a swapped pair
// would still compile and show the wrong wording.
TControl* TInstanciateurFrameParametresPublicationVevezo::CreerFrame(TComponent* AOwner) {
  return CreerComposant<TFrameParametresPublicationVevezo>(
      AOwner, FServeur,
      TFrameParametresPublicationServeurAvecUDP::TTextes{
          ChargerChaine(FrameParametresPublication_RS_TitreUDP),
          ChargerChaine(FrameParametresPublication_RS_CommentaireUDP),
          ChargerChaine(FrameParametresPublication_RS_TitreTCP),
          ChargerChaine(FrameParametresPublication_RS_CommentaireTCP),
          ChargerChaine(FrameParametresPublication_RS_TexteIPv6)});
}
