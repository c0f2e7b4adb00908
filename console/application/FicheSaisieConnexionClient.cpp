/*
 * Shows a modal dialog that edits one server connection: host, TCP port and description, with an
 * optional network search that can fill all three. SaisirConnexion creates the form, has
 * Initialiser copy the caller's values into it, and writes the connection back only when the
 * dialog closes with OK. Typing goes through SaisieChange, which enables the OK button, while the
 * exit handlers check the port and forget the searched server once host or port no longer matches
 * it. A server picked by the search goes through ServeurTrouve, which closes the dialog straight
 * away.
 */
#include "console/application/FicheSaisieConnexionClient.h"

#include <utility>

#include "CommunProduits/Affichage/Plateforme/Application.h"
#include "CommunProduits/Application/MessageSimple.h"
#include "CommunProduits/Base/ChainesRessources.h"
#include "CommunProduits/Objets/Texte/Decoupage.h"
#include "CommunProduits/Transports/PortsTcp.h"
#include "console/application/FicheRechercheServeurParUDP.h"

KZ_CHAINE_RESSOURCE(FicheSaisieConnexionClient, TitreCreation,
                    u"Paramètres de connexion au serveur");
KZ_CHAINE_RESSOURCE(FicheSaisieConnexionClient, TitreModification, u"Modifier le serveur");
KZ_CHAINE_RESSOURCE(FicheSaisieConnexionClient, Explications,
                    u"Saisissez les paramètres de connexion directe au serveur :");
KZ_CHAINE_RESSOURCE(FicheSaisieConnexionClient, NomDomaine, u"Adresse de la machine (Nom ou IP) :");
KZ_CHAINE_RESSOURCE(FicheSaisieConnexionClient, Port, u"Port TCP :");
KZ_CHAINE_RESSOURCE(FicheSaisieConnexionClient, Description, u"Désignation du serveur :");
KZ_CHAINE_RESSOURCE(FicheSaisieConnexionClient, Valider, u"&Valider");
KZ_CHAINE_RESSOURCE(FicheSaisieConnexionClient, Annuler, u"&Annuler");
KZ_CHAINE_RESSOURCE(FicheSaisieConnexionClient, Rechercher,
                    u"Recherchez un serveur si vous êtes sur le réseau d'un établissement");
KZ_CHAINE_RESSOURCE(FicheSaisieConnexionClient, Selectionner, u"Sélectionner");

namespace {

// Places at 96 dpi.
constexpr int32_t kLargeurSaisieConnexion = 420;
constexpr int32_t kMargeSaisieConnexion = 8;
constexpr int32_t kHauteurSaisieManuelle = 112;
constexpr int32_t kHauteurRechercheConnexion = 36;
constexpr int32_t kHauteurBoutonsConnexion = 33;
constexpr int32_t kEcartBoutonRechercheConnexion = 10;

// The database's file name without its extension.
String NomBaseSansExtension(StringView ANom) {
  // Only a dot after the last folder separator counts as an extension, and the folder part is
  // kept: C:\Bases\ecole.fdb gives C:\Bases\ecole, while C:\v1.2\ecole comes back whole because
  // its last dot belongs to a folder.
  const size_t point = ANom.find_last_of(u'.');
  const size_t dossier = ANom.find_last_of(u"\\/");
  if (point == StringView::npos || (dossier != StringView::npos && point < dossier))
    return String(ANom);
  return String(ANom.substr(0, point));
}

}  // namespace

TFicheSaisieConnexionClient::TFicheSaisieConnexionClient(TCleComposant ACle, TComponent* AOwner)
    : TKzSkinForm(ACle, AOwner, CreateNew,
                  ChargerChaine(FicheSaisieConnexionClient_RS_TitreCreation), 1) {}

TKzSkinPanel* TFicheSaisieConnexionClient::Panneau(TAlign AAlign, int32_t AHauteur) {
  auto* panneau = CreerComposant<TKzSkinPanel>(this);
  panneau->BorderStyle = bsNone;
  panneau->BevelOuter = bvNone;
  panneau->BevelInner = bvNone;
  panneau->SetParent(this);
  panneau->SetHeight(AHauteur);
  panneau->SetAlign(AAlign);
  return panneau;
}

void TFicheSaisieConnexionClient::InitialiserFiche() {
  TKzSkinForm::InitialiserFiche();
  SetPosition(poMainFormCenter);
  BorderStyle = bsDialog;
  SetClientWidth(kLargeurSaisieConnexion);
  PanelSaisieManuelle = Panneau(alTop, kHauteurSaisieManuelle);
  PanelRechercheUDP = Panneau(alTop, kHauteurRechercheConnexion);
  PanelBoutons = Panneau(alBottom, kHauteurBoutonsConnexion);
  const auto libelle = [this](TKzLabel*& ALibelle, TWinControl* AParent,
                              const TChaineRessource& ATexte, int32_t AHaut) {
    CreerComposantDans(ALibelle, this);
    ALibelle->SetParent(AParent);
    ALibelle->SetCaption(ChargerChaine(ATexte));
    ALibelle->SetLeft(kMargeSaisieConnexion);
    ALibelle->SetTop(AHaut);
  };
  const auto edition = [this](TKzEdit*& AEdit, int32_t AHaut) {
    CreerComposantDans(AEdit, this);
    AEdit->SetParent(PanelSaisieManuelle);
    // The edits start at 200 and are 420 - 200 - 8 = 212 wide, so they end at 412 and leave the
    // margin of 8 on the right. EditPort is narrowed to 60 afterwards.
    AEdit->SetBounds(200, AHaut, kLargeurSaisieConnexion - 200 - kMargeSaisieConnexion, 21);
    AEdit->OnChange = TNotifyEvent(this, &TFicheSaisieConnexionClient::SaisieChange);
  };
  libelle(LabelExplications, PanelSaisieManuelle, FicheSaisieConnexionClient_RS_Explications, 8);
  libelle(LabelNomDomaine, PanelSaisieManuelle, FicheSaisieConnexionClient_RS_NomDomaine, 35);
  edition(EditNomDHote, 32);
  libelle(LabelPort, PanelSaisieManuelle, FicheSaisieConnexionClient_RS_Port, 62);
  edition(EditPort, 59);
  EditPort->SetWidth(60);
  libelle(LabelDescription, PanelSaisieManuelle, FicheSaisieConnexionClient_RS_Description, 89);
  edition(EditDescription, 86);
  EditNomDHote->OnExit = TNotifyEvent(this, &TFicheSaisieConnexionClient::EditNomDHoteExit);
  EditPort->OnExit = TNotifyEvent(this, &TFicheSaisieConnexionClient::EditPortExit);

  libelle(LabelRechercherServeurUDP, PanelRechercheUDP, FicheSaisieConnexionClient_RS_Rechercher,
          10);
  CreerComposantDans(BtnRechercherServeurUDP, this);
  BtnRechercherServeurUDP->SetParent(PanelRechercheUDP);
  BtnRechercherServeurUDP->SetAutosize(false);
  BtnRechercherServeurUDP->SetImageRessource(u"SystemeRechercher");
  // The position is derived from the label's width, so the label is built first: with a width of
  // 300 the button starts at 8 + 300 + 10 = 318.
  BtnRechercherServeurUDP->SetBounds(
      LabelRechercherServeurUDP->GetLeft() + LabelRechercherServeurUDP->GetWidth() +
          kEcartBoutonRechercheConnexion,
      6, 24, 24);
  BtnRechercherServeurUDP->OnClick =
      TNotifyEvent(this, &TFicheSaisieConnexionClient::BtnRechercherServeurUDPClick);

  const auto bouton = [this](TKzButton*& ABouton, const TChaineRessource& ATexte) {
    CreerComposantDans(ABouton, this);
    ABouton->SetParent(PanelBoutons);
    ABouton->SetMargins({5, 5, 5, 5});
    ABouton->SetAlignWithMargins(true);
    // SetParent comes first, so the count already includes this button: BtnValider starts at 100
    // and BtnAnnuler at 200, to its right, before alRight moves them.
    ABouton->SetBounds(100 * PanelBoutons->GetControlCount(), 0, 80, ABouton->GetHeight());
    ABouton->SetAlign(alRight);
    ABouton->SetCaption(ChargerChaine(ATexte));
  };
  bouton(BtnValider, FicheSaisieConnexionClient_RS_Valider);
  BtnValider->ModalResult = mrOk;
  BtnValider->Default = true;
  bouton(BtnAnnuler, FicheSaisieConnexionClient_RS_Annuler);
  BtnAnnuler->ModalResult = mrCancel;
  BtnAnnuler->Cancel = true;
}

void TFicheSaisieConnexionClient::Initialiser(
    IInformationApplication& AInformationApplication,
    const TypeParametresRechercheUDPClient& AParametres,
    const TypeParametresRechercheUDPClient& AParametresParDefaut, bool AAvecRecherche,
    const TypeFiltresRechercheUDP& AFiltres, std::vector<uint16_t> APortsInterdits,
    bool AModification, StringView AHote, uint16_t APort, StringView ADescription) {
  // Only the address is kept, for a later click on the search button, so the object must outlive
  // the form.
  FInformationApplication = &AInformationApplication;
  FParametres = AParametres;
  FParametresParDefaut = AParametresParDefaut;
  FFiltres = AFiltres;
  FPortsInterdits = std::move(APortsInterdits);
  SetCaption(ChargerChaine(AModification ? FicheSaisieConnexionClient_RS_TitreModification
                                         : FicheSaisieConnexionClient_RS_TitreCreation));
  // Set before the loop below, which counts visible panels only: 112 + 36 + 33 = 181 with the
  // search, 112 + 33 = 145 without it.
  PanelRechercheUDP->SetVisible(AAvecRecherche);
  int32_t hauteur = 0;
  for (const TKzSkinPanel* panneau : {PanelSaisieManuelle, PanelRechercheUDP, PanelBoutons})
    if (panneau->GetVisible()) hauteur += panneau->GetHeight();
  SetClientHeight(hauteur);
  EditNomDHote->SetText(AHote);
  EditPort->SetText(PortEnTexte(APort));
  EditDescription->SetText(ADescription);
  // Called directly so that the OK button matches the starting values even if setting the texts
  // raised no change. It reads FPortsInterdits, which is why the list is stored before.
  SaisieChange(nullptr);
}

bool TFicheSaisieConnexionClient::SaisirConnexion(
    IInformationApplication& AInformationApplication, TypeParametresRechercheUDPClient& AParametres,
    const TypeParametresRechercheUDPClient& AParametresParDefaut, bool AAvecRecherche,
    const TypeFiltresRechercheUDP& AFiltres, std::vector<uint16_t> APortsInterdits, String& AHote,
    uint16_t& APort, String& ADescription, TypeProduitMorvane& AGenreProduit) {
  auto* fiche = CreerComposant<TFicheSaisieConnexionClient>(Application()->GetMainForm());
  // Runs on every way out, exceptions included, and copies the settings to the caller before the
  // form that holds them is destroyed. It is set up before Initialiser, so a failure there also
  // frees the form.
  struct TLiberation {
    TFicheSaisieConnexionClient* Fiche;
    TypeParametresRechercheUDPClient& Parametres;
    ~TLiberation() {
      Parametres = Fiche->GetParametres();
      Detruire(Fiche);
    }
  } liberation{fiche, AParametres};
  fiche->Initialiser(AInformationApplication, AParametres, AParametresParDefaut, AAvecRecherche,
                     AFiltres, std::move(APortsInterdits), true, AHote, APort, ADescription);
  if (fiche->ShowModal() != mrOk) return false;
  const String hote(Rogner(fiche->EditNomDHote->GetText()));
  const String port(Rogner(fiche->EditPort->GetText()));
  // Compared with the caller's old values, so this must come before AHote and APort are
  // overwritten. The same host typed with spaces around it counts as unchanged, and AGenreProduit
  // is then left as it was.
  if (hote != AHote || port != PortEnTexte(APort))
    AGenreProduit = fiche->ServeurChoisi() ? fiche->ServeurChoisi()->GenreProduit
                                           : TypeProduitMorvane::PKW_NONASSIGNE;
  const uint16_t valeurPort = PortDepuisTexte(port);
  AHote = hote;
  APort = valeurPort;
  if (!fiche->FChoisiParRecherche) ADescription = fiche->EditDescription->GetText();
  return true;
}

// OK needs a host, a port and a description, and a port that ValiderPortTexte accepts. The bound
// passed is the index of the last forbidden port, -1 for an empty list. The message is dropped
// here because this runs while the user is still typing; EditPortExit shows it.
void TFicheSaisieConnexionClient::SaisieChange(TObject*) {
  uint16_t port = 0;
  String message;
  BtnValider->SetEnabled(
      !Rogner(EditNomDHote->GetText()).empty() && !Rogner(EditPort->GetText()).empty() &&
      !EditDescription->GetText().empty() &&
      ValiderPortTexte(Rogner(EditPort->GetText()), true, FPortsInterdits,
                       static_cast<int>(FPortsInterdits.size()) - 1, port, message));
}

void TFicheSaisieConnexionClient::EditPortExit(TObject*) {
  // Leaving the port for Annuler is not checked; otherwise a bad port would bring up a message and
  // take the focus back from the button that gives up.
  if (Screen()->GetActiveControl() == BtnAnnuler) return;
  uint16_t port = 0;
  String message;
  const bool valide =
      ValiderPortTexte(Rogner(EditPort->GetText()), false, FPortsInterdits,
                       static_cast<int>(FPortsInterdits.size()) - 1, port, message);
  if (!message.empty()) InformationSimple(message, {});
  if (!valide) {
    if (EditPort->CanFocus()) EditPort->SetFocus();
    return;
  }
  // Once the port differs, the picked server no longer describes the fields, and SaisirConnexion
  // must not report its product.
  if (FServeurChoisi && FServeurChoisi->PortTCP != port) FServeurChoisi.reset();
}

void TFicheSaisieConnexionClient::EditNomDHoteExit(TObject*) {
  if (FServeurChoisi && FServeurChoisi->Hote != Rogner(EditNomDHote->GetText()))
    FServeurChoisi.reset();
}

void TFicheSaisieConnexionClient::BtnRechercherServeurUDPClick(TObject*) {
  TypeAffichageServeurUDP serveur;
  if (TFicheRechercheServeurParUDP::RechercherServeur(
          FParametres, FParametresParDefaut, *FInformationApplication, true,
          FFiltres.NbPartiesVersion, FFiltres.Produits, FFiltres.GenresApplication,
          ChargerChaine(FicheSaisieConnexionClient_RS_Selectionner), serveur))
    ServeurTrouve(serveur);
}

// Setting ModalResult ends ShowModal with mrOk, so SaisirConnexion goes on to read these fields.
// FChoisiParRecherche makes it leave the caller's description alone, although the edit now shows
// the database name.
void TFicheSaisieConnexionClient::ServeurTrouve(const TypeAffichageServeurUDP& AServeur) {
  EditNomDHote->SetText(AServeur.Hote);
  EditPort->SetText(PortEnTexte(AServeur.PortTCP));
  EditDescription->SetText(NomBaseSansExtension(AServeur.NomBase));
  FServeurChoisi = AServeur;
  FChoisiParRecherche = true;
  ModalResult = mrOk;
}
