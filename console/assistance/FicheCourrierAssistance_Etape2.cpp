/*
 * Builds in code the dialog where the user allows or refuses consultation of the data and chooses
 * what goes with the support request: a database file, a temporary access to the database in
 * service, or both. Preparer runs after InitialiserFiche and before the form is shown; it binds
 * the request and looks for the access attachment among its pieces. SurAffichage then fills the
 * fields, and the handlers pass choices on to the request or the attachment. RBAutoriserClick
 * brings the controls into line with the consent. CloseQuery checks and settles the result before
 * an accepted close.
 */
#include "console/assistance/FicheCourrierAssistance_Etape2.h"

#include <algorithm>
#include <cmath>

#include "CommunProduits/Affichage/Controles/GestionSaisies.h"
#include "CommunProduits/Affichage/Dessin/EchelleDPI.h"
#include "CommunProduits/Affichage/Plateforme/Application.h"
#include "CommunProduits/Affichage/Plateforme/Curseurs.h"
#include "CommunProduits/Affichage/Plateforme/DialoguesFichiers.h"
#include "CommunProduits/Application/InformationApplication.h"
#include "CommunProduits/Application/MessageSimple.h"
#include "CommunProduits/Base/ChainesRessources.h"
#include "CommunProduits/Base/Format.h"
#include "CommunProduits/Internet/DonneesDemandeAssistance.h"
#include "CommunProduits/Objets/Texte/Decoupage.h"
#include "console/assistance/FicheCourrierParamAvances.h"
#include "console/assistance/FicheListeTokenSAV.h"
#include "console/coquille/CasesSansOnClick.h"

// Each entry is read through ChargerChaine under a name made of both arguments, here
// FicheCourrierAssistance_Etape2_RS_Titre, so renaming an entry means changing its uses as well.
KZ_CHAINE_RESSOURCE(FicheCourrierAssistance_Etape2, Titre,
                    u"Poser une question au service d'assistance");
KZ_CHAINE_RESSOURCE(FicheCourrierAssistance_Etape2, Parcourir, u"Parcourir...");
KZ_CHAINE_RESSOURCE(FicheCourrierAssistance_Etape2, AvecBase, u"Joindre le fichier");
KZ_CHAINE_RESSOURCE(FicheCourrierAssistance_Etape2, Obligatoire,
                    u"Les champs marqués d'un astérisque (*) sont obligatoires.");
KZ_CHAINE_RESSOURCE(FicheCourrierAssistance_Etape2, Annuler, u"Annuler");
KZ_CHAINE_RESSOURCE(FicheCourrierAssistance_Etape2, Envoyer, u"Envoyer");
KZ_CHAINE_RESSOURCE(FicheCourrierAssistance_Etape2, Jours, u"jours");
KZ_CHAINE_RESSOURCE(FicheCourrierAssistance_Etape2, EnvoiBase, u"Pour la base ci-dessous");
KZ_CHAINE_RESSOURCE(FicheCourrierAssistance_Etape2, EnvoiFichierRUZ, u"Pour la base en service");
KZ_CHAINE_RESSOURCE(FicheCourrierAssistance_Etape2, EnTantQueMoiMeme, u"En tant que moi même");
KZ_CHAINE_RESSOURCE(FicheCourrierAssistance_Etape2, AutresPersonnes,
                    u"En tant qu'un autre utilisateur");
KZ_CHAINE_RESSOURCE(FicheCourrierAssistance_Etape2, Attestation,
                    u"J'atteste avoir eu l'autorisation des personnes citées");
KZ_CHAINE_RESSOURCE(FicheCourrierAssistance_Etape2, ListeToken, u"Révoquer des accès temporaires");
// Shown as HTML, hence the br and anchor tags. The %s receives the documentation address that
// Preparer formats in, so a reworded text must keep it.
KZ_CHAINE_RESSOURCE(
    FicheCourrierAssistance_Etape2, RGPD,
    u"Pour traiter votre demande et permettre à notre technicien de vous répondre efficacement, "
    u"la consultation de\r\n vos données pourrait être nécessaire. Dans le respect de la "
    u"réglementation en vigueur, vous pouvez refuser ou\r\n accepter de partager vos "
    u"données.<br/>\r\n <a href=\"%s\">En savoir plus</a>");
// Not displayed: Preparer passes it as an argument when it builds the documentation link.
KZ_CHAINE_RESSOURCE(FicheCourrierAssistance_Etape2, Langue, u"fr");
KZ_CHAINE_RESSOURCE(FicheCourrierAssistance_Etape2, AutoriserAccesSAV,
                    u"La consultation de mes données sera automatiquement révoquée après");
KZ_CHAINE_RESSOURCE(FicheCourrierAssistance_Etape2, Autoriser,
                    u"J'autorise la consultation des données");
KZ_CHAINE_RESSOURCE(FicheCourrierAssistance_Etape2, NonAutoriser,
                    u"Je n'autorise pas la consultation des données");
KZ_CHAINE_RESSOURCE(FicheCourrierAssistance_Etape2, VerifierBase,
                    u"Vérifier le nom et le chemin d'accès de la base.");
KZ_CHAINE_RESSOURCE(FicheCourrierAssistance_Etape2, BaseInexistante,
                    u"Base de données inexistante !");
KZ_CHAINE_RESSOURCE(FicheCourrierAssistance_Etape2, EnvoiImpossible, u"Envoi impossible !");
KZ_CHAINE_RESSOURCE(FicheCourrierAssistance_Etape2, NomBaseVide,
                    u"Vous devez renseigner le nom de la base de données.");
KZ_CHAINE_RESSOURCE(FicheCourrierAssistance_Etape2, BaseIntrouvable,
                    u"La base de données n'existe pas ou le chemin d'accès n'est pas correct.");
KZ_CHAINE_RESSOURCE(FicheCourrierAssistance_Etape2, ChampObligatoire,
                    u"Un des champs obligatoires n'est pas rempli.");

namespace {

// Places at 96 dpi.
constexpr int32_t kLargeurEtape2 = 590;
// Only a starting height, since DisposerBlocs replaces it with the height of the visible blocks.
constexpr int32_t kHauteurEtape2 = 402;
constexpr int32_t kMargeEtape2 = 6;
constexpr int32_t kHauteurLigneEtape2 = 27;
constexpr int32_t kHauteurRGPD = 80;
constexpr int32_t kHauteurUtilisateurs = 60;
constexpr int32_t kLargeurBoutonEtape2 = 80;
constexpr int32_t kLargeurJours = 60;
constexpr int32_t kLongueurNomFichier = 200;
// These bounds serve both the spin edit and the clamp in NbJours. The default must lie between
// them, because NbJours returns it without clamping.
constexpr int32_t kJoursMin = 1;
constexpr int32_t kJoursMax = 10;
constexpr int32_t kJoursDefaut = 5;
constexpr TypeCodeChar kGlypheParametresEtape2 = 0xF013;

// Takes what follows the last slash: in "data/clients/base.db" that slash is at index 12, so the
// result starts at 13 and is "base.db". Without a slash, find_last_of gives npos, npos + 1 wraps
// to 0 and the whole text comes back.
String NomDeFichier(StringView AChemin) {
  return String(AChemin.substr(AChemin.find_last_of(u'/') + 1));
}

// The part before the last slash, without the slash itself: "data/clients/base.db" gives
// "data/clients". A bare file name gives an empty string.
String DossierDe(StringView AChemin) {
  const size_t barre = AChemin.find_last_of(u'/');
  return barre == StringView::npos ? String() : String(AChemin.substr(0, barre));
}

// The height a block needs for its visible children stacked from the top, margins included.
int32_t HauteurContenu(TWinControl& ABloc) {
  // The positions read below are right only once pending alignment has been applied.
  ABloc.Realign();
  int32_t bas = 0;
  for (int32_t i = 0; i < ABloc.GetControlCount(); ++i) {
    const TControl* controle = ABloc.GetControls(i);
    // A child aligned to the bottom follows the block's current height; counting it would keep the
    // block from ever shrinking. The caller adds such a child's height itself.
    if (!controle->GetVisible() || controle->GetAlign() == alBottom) continue;
    // Top already includes the upper margin, so only the lower one is added. A child at top 8 with
    // height 80 and a lower margin of 2 ends at 90.
    const int32_t marge = controle->GetAlignWithMargins() ? controle->GetMargins().Bottom : 0;
    bas = std::max(bas, controle->GetTop() + controle->GetHeight() + marge);
  }
  // Stays 0 when no child counts, which folds the block away entirely.
  return bas;
}

}  // namespace

// CreateNew builds the form without a stored form description; the controls come from
// InitialiserFiche.
TFicheEnvoiCourrierAssistance_Etape2::TFicheEnvoiCourrierAssistance_Etape2(TCleComposant ACle,
                                                                           TComponent* AOwner)
    : TKzSkinForm(ACle, AOwner, CreateNew, ChargerChaine(FicheCourrierAssistance_Etape2_RS_Titre),
                  1) {}

// Creates the whole control tree with its fixed texts and handlers. No request is known at this
// point, so whatever depends on one is left to Preparer and SurAffichage. The order of creation is
// the order on screen.
void TFicheEnvoiCourrierAssistance_Etape2::InitialiserFiche() {
  TKzSkinForm::InitialiserFiche();
  SetPosition(poMainFormCenter);
  SetBorderWidth(3);
  SetClientWidth(kLargeurEtape2);
  SetClientHeight(kHauteurEtape2);

  const auto panneau = [this](TKzSkinPanel*& APanneau, TWinControl* AParent, TAlign AAlign,
                              int32_t AHauteur) {
    CreerComposantDans(APanneau, this);
    APanneau->SetParent(AParent);
    APanneau->BorderStyle = bsNone;
    APanneau->BevelOuter = bvNone;
    APanneau->BevelInner = bvNone;
    APanneau->ShowCaption = false;
    // Containers created with a height of 0 get their real height from DisposerBlocs, once the
    // visible children are known.
    APanneau->SetHeight(AHauteur);
    // Aligned siblings are ordered by their current position, so a far coordinate set before
    // SetAlign puts the new panel after those already placed. Aligning first would lose that
    // order.
    APanneau->SetTop(AAlign == alTop ? 10000 : 0);
    APanneau->SetLeft(AAlign == alLeft ? 10000 : 0);
    APanneau->SetAlign(AAlign);
  };
  // Controls of one line stack from the left in the order they come.
  const auto aGauche = [this](auto*& AControle, TWinControl* AParent) {
    CreerComposantDans(AControle, this);
    AControle->SetParent(AParent);
    // No right margin: the next control's left margin already makes the gap, 6 at 96 dpi.
    AControle->SetMargins({kMargeEtape2, 2, 0, 2});
    AControle->SetAlignWithMargins(true);
    AControle->SetLeft(10000);
    AControle->SetAlign(alLeft);
  };
  const auto enHaut = [this](auto*& AControle, TWinControl* AParent) {
    CreerComposantDans(AControle, this);
    AControle->SetParent(AParent);
    AControle->SetMargins({kMargeEtape2, 2, kMargeEtape2, 0});
    AControle->SetAlignWithMargins(true);
    AControle->SetTop(10000);
    AControle->SetAlign(alTop);
  };

  // Bottom line first, so that the blocks above keep their places.
  panneau(PanelBas, this, alBottom, kHauteurLigneEtape2 + 2 * kMargeEtape2);
  aGauche(LabelObligatoire, PanelBas);
  LabelObligatoire->SetCaption(ChargerChaine(FicheCourrierAssistance_Etape2_RS_Obligatoire));
  LabelObligatoire->Layout = tlCenter;
  const auto aDroite = [this](auto*& AControle, int32_t ALargeur) {
    CreerComposantDans(AControle, this);
    AControle->SetParent(PanelBas);
    AControle->SetMargins({0, kMargeEtape2, kMargeEtape2, kMargeEtape2});
    AControle->SetAlignWithMargins(true);
    // With left at 0 before alRight, each new button goes to the left of the earlier ones:
    // BtnValider ends rightmost, then BtnAnnuler, then BtnParametresAvances.
    AControle->SetBounds(0, 0, ALargeur, kHauteurLigneEtape2);
    AControle->SetAlign(alRight);
  };
  aDroite(BtnValider, kLargeurBoutonEtape2);
  BtnValider->SetCaption(ChargerChaine(FicheCourrierAssistance_Etape2_RS_Envoyer));
  // CloseQuery runs its sending checks only for mrOk, so this result is what tells sending from
  // giving up.
  BtnValider->ModalResult = mrOk;
  BtnValider->Default = true;
  aDroite(BtnAnnuler, kLargeurBoutonEtape2);
  BtnAnnuler->SetCaption(ChargerChaine(FicheCourrierAssistance_Etape2_RS_Annuler));
  BtnAnnuler->ModalResult = mrCancel;
  BtnAnnuler->Cancel = true;
  aDroite(BtnParametresAvances, kHauteurLigneEtape2);
  BtnParametresAvances->OnClick =
      TNotifyEvent(this, &TFicheEnvoiCourrierAssistance_Etape2::BtnParametresAvancesClick);

  CreerComposantDans(LabelRGPD, this);
  LabelRGPD->SetParent(this);
  LabelRGPD->SetMargins({kMargeEtape2, kMargeEtape2, kMargeEtape2, 0});
  LabelRGPD->SetAlignWithMargins(true);
  LabelRGPD->SetHeight(kHauteurRGPD);
  LabelRGPD->SetTop(10000);
  LabelRGPD->SetAlign(alTop);
  LabelRGPD->AutoScroll = false;
  LabelRGPD->RemoveScroll = true;
  LabelRGPD->SelectText = false;
  LabelRGPD->CursorEdit = crHandPoint;

  // The loop goes over the addresses of the fields, not their values, because the controls do not
  // exist yet: enHaut creates each one and stores it in its field. Both buttons share one handler,
  // which looks at the resulting consent and not at the sender.
  for (TKzRadioButton** radio : {&RBAutoriser, &RBNonAutoriser}) {
    enHaut(*radio, this);
    (*radio)->SetHeight(kHauteurLigneEtape2 - 4);
    (*radio)->GetFont()->SetStyle(fsBold);
    (*radio)->OnClick = TNotifyEvent(this, &TFicheEnvoiCourrierAssistance_Etape2::RBAutoriserClick);
  }
  // Refusal is the starting choice. It must be set without the click event, because
  // RBAutoriserClick goes through panels that are created further down and are still null here.
  CocherRadioSansOnClick(*RBNonAutoriser, true);

  panneau(PanelAccesSAV, this, alTop, 0);

  // The database file to copy.
  panneau(PanelEnvoiBase, PanelAccesSAV, alTop, 0);
  enHaut(LabelEnvoiBase, PanelEnvoiBase);
  LabelEnvoiBase->SetCaption(ChargerChaine(FicheCourrierAssistance_Etape2_RS_EnvoiBase));
  panneau(PanelParcourir, PanelEnvoiBase, alTop, kHauteurLigneEtape2);
  aGauche(CBAvecBase, PanelParcourir);
  CBAvecBase->SetCaption(ChargerChaine(FicheCourrierAssistance_Etape2_RS_AvecBase));
  CBAvecBase->OnClick = TNotifyEvent(this, &TFicheEnvoiCourrierAssistance_Etape2::CBAvecBaseClick);
  CreerComposantDans(BtnParcourir, this);
  BtnParcourir->SetParent(PanelParcourir);
  BtnParcourir->SetCaption(ChargerChaine(FicheCourrierAssistance_Etape2_RS_Parcourir));
  BtnParcourir->SetMargins({kMargeEtape2, 1, kMargeEtape2, 1});
  BtnParcourir->SetAlignWithMargins(true);
  BtnParcourir->SetWidth(kLargeurBoutonEtape2 + 10);
  BtnParcourir->SetAlign(alRight);
  BtnParcourir->OnClick =
      TNotifyEvent(this, &TFicheEnvoiCourrierAssistance_Etape2::BtnParcourirClick);
  CreerComposantDans(EditNomFichier, this);
  EditNomFichier->SetParent(PanelParcourir);
  EditNomFichier->SetMaxLength(kLongueurNomFichier);
  EditNomFichier->SetMargins({kMargeEtape2, 1, 0, 1});
  EditNomFichier->SetAlignWithMargins(true);
  // Takes the width left between the check box on the left and the browse button on the right.
  EditNomFichier->SetAlign(alClient);
  EditNomFichier->OnExit =
      TNotifyEvent(this, &TFicheEnvoiCourrierAssistance_Etape2::EditNomFichierExit);

  // How long the consultation lasts: placed by DisposerBlocs, the spin edit keeping its height.
  const auto dans = [this](auto*& AControle, TWinControl* AParent) {
    CreerComposantDans(AControle, this);
    AControle->SetParent(AParent);
  };
  panneau(PanelAutorisation, PanelAccesSAV, alTop, kHauteurLigneEtape2 + kMargeEtape2);
  dans(LabelAutoriserAccesSAV, PanelAutorisation);
  LabelAutoriserAccesSAV->SetCaption(
      ChargerChaine(FicheCourrierAssistance_Etape2_RS_AutoriserAccesSAV));
  LabelAutoriserAccesSAV->SetAutoSize(true);
  dans(EditNbJours, PanelAutorisation);
  EditNbJours->SetWidth(kLargeurJours);
  EditNbJours->SetValueType(vtInteger);
  EditNbJours->SetMinValue(kJoursMin);
  EditNbJours->SetMaxValue(kJoursMax);
  EditNbJours->SetIncrement(1);
  EditNbJours->Edition()->LargeIncrement = kJoursMax;
  EditNbJours->Edition()->SetAlignment(taRightJustify);
  EditNbJours->SetValue(kJoursDefaut);
  // Attached once the starting value is in place; Preparer hands that first value to the
  // attachment itself.
  EditNbJours->OnChange =
      TNotifyEvent(this, &TFicheEnvoiCourrierAssistance_Etape2::EditNbJoursChange);
  dans(LabelNbJours, PanelAutorisation);
  LabelNbJours->SetCaption(ChargerChaine(FicheCourrierAssistance_Etape2_RS_Jours));
  LabelNbJours->SetAutoSize(true);

  // The access to the database in service, as the user and as other persons.
  panneau(PanelAccesReseau, PanelAccesSAV, alTop, 0);
  panneau(Panel1, PanelAccesReseau, alTop, 0);
  enHaut(LabelEnvoiFichierRUZ, Panel1);
  LabelEnvoiFichierRUZ->SetCaption(
      ChargerChaine(FicheCourrierAssistance_Etape2_RS_EnvoiFichierRUZ));
  enHaut(CBAutoriserAccesEnTantQueMoiMeme, Panel1);
  CBAutoriserAccesEnTantQueMoiMeme->SetHeight(kHauteurLigneEtape2 - 4);
  CBAutoriserAccesEnTantQueMoiMeme->SetCaption(
      ChargerChaine(FicheCourrierAssistance_Etape2_RS_EnTantQueMoiMeme));
  CBAutoriserAccesEnTantQueMoiMeme->OnClick = TNotifyEvent(
      this, &TFicheEnvoiCourrierAssistance_Etape2::CBAutoriserAccesEnTantQueMoiMemeClick);
  panneau(PanelAccesAutresPersonnes, PanelAccesReseau, alTop, 0);
  panneau(PanelChoixAutresPersonnes, PanelAccesAutresPersonnes, alTop, kHauteurLigneEtape2);
  aGauche(CBAutoriserAccesAutresPersonnes, PanelChoixAutresPersonnes);
  CBAutoriserAccesAutresPersonnes->SetCaption(
      ChargerChaine(FicheCourrierAssistance_Etape2_RS_AutresPersonnes));
  CBAutoriserAccesAutresPersonnes->OnClick = TNotifyEvent(
      this, &TFicheEnvoiCourrierAssistance_Etape2::CBAutoriserAccesAutresPersonnesClick);
  aGauche(BtnChoixUtilisateur, PanelChoixAutresPersonnes);
  BtnChoixUtilisateur->SetCaption(u"...");
  BtnChoixUtilisateur->SetWidth(kHauteurLigneEtape2 + 10);
  // Enabled and disabled with the other persons' access by ChangerAccesAutresPersonnes.
  BtnChoixUtilisateur->SetEnabled(false);
  BtnChoixUtilisateur->OnClick =
      TNotifyEvent(this, &TFicheEnvoiCourrierAssistance_Etape2::BtnChoixUtilisateurClick);
  // No item is added here: Preparer hands the menu to the user selector, along with the flow panel
  // created below.
  PopUpChoixGenreUtilisateur = CreerComposant<TPopupMenu>(this);
  enHaut(ScrlBoxUtilisateurs, PanelAccesAutresPersonnes);
  ScrlBoxUtilisateurs->SetHeight(kHauteurUtilisateurs);
  CreerComposantDans(FlwPanelListeAccesAutresPersonnes, this);
  FlwPanelListeAccesAutresPersonnes->SetParent(ScrlBoxUtilisateurs);
  FlwPanelListeAccesAutresPersonnes->BevelOuter = bvNone;
  FlwPanelListeAccesAutresPersonnes->ShowCaption = false;
  FlwPanelListeAccesAutresPersonnes->SetAlign(alClient);
  panneau(PanelAttestationAutorisationsTiers, PanelAccesAutresPersonnes, alTop,
          kHauteurLigneEtape2);
  aGauche(LabelAsterisqueAttestation, PanelAttestationAutorisationsTiers);
  LabelAsterisqueAttestation->Layout = tlCenter;
  // A fixed width, because the caption switches between "*" and nothing; with automatic sizing the
  // check box beside it would shift each time.
  LabelAsterisqueAttestation->SetAutoSize(false);
  LabelAsterisqueAttestation->SetWidth(8);
  aGauche(CBAttestationAutorisationsTiers, PanelAttestationAutorisationsTiers);
  CBAttestationAutorisationsTiers->SetCaption(
      ChargerChaine(FicheCourrierAssistance_Etape2_RS_Attestation));
  // The enabled state carries meaning: CloseQuery asks for the attestation only while this box is
  // enabled.
  CBAttestationAutorisationsTiers->SetEnabled(false);
  CreerComposantDans(BtnListeToken, this);
  BtnListeToken->SetParent(PanelAttestationAutorisationsTiers);
  BtnListeToken->SetCaption(ChargerChaine(FicheCourrierAssistance_Etape2_RS_ListeToken));
  BtnListeToken->Layout = tlCenter;
  // A link without address: its click is the form's.
  BtnListeToken->SetLblStyle(lHyperText);
  BtnListeToken->SetMargins({0, 2, kMargeEtape2, 2});
  BtnListeToken->SetAlignWithMargins(true);
  BtnListeToken->SetAlign(alRight);
  BtnListeToken->OnClick =
      TNotifyEvent(this, &TFicheEnvoiCourrierAssistance_Etape2::BtnListeTokenClick);
}

// Ties the form to one request and decides which blocks it shows. Only the address of ACourrier is
// kept, so the request must outlive the form, while AInformation is used during the call alone.
// Field values wait for SurAffichage.
void TFicheEnvoiCourrierAssistance_Etape2::Preparer(
    TCourrierAssistanceUtile& ACourrier, TypeOptionBaseJointe AOption,
    const IPtr<IGestionnaireListeTokenSAV>& AGestionnaire, IInformationApplication& AInformation) {
  FCourrier = &ACourrier;
  FOption = AOption;
  FGestionnaire = AGestionnaire;
  // The link needs both a manager, which may be null, and at least something for it to propose.
  BtnListeToken->SetVisible(FGestionnaire && FGestionnaire->AvecAccesAProposer());
  LabelRGPD->SetHtml(Format(
      ChargerChaine(FicheCourrierAssistance_Etape2_RS_RGPD),
      {LienDocumentationProduit(AInformation, u"consentement-ruz",
                                ChargerChaine(FicheCourrierAssistance_Etape2_RS_Langue), u"")}));
  BtnParametresAvances->SetVisible(ACourrier.StrategieMethodeEnvoi() ==
                                   TypeStrategieMethodeEnvoiCA::SME_PermettreChoix);
  RBAutoriser->SetCaption(ChargerChaine(FicheCourrierAssistance_Etape2_RS_Autoriser));
  RBNonAutoriser->SetCaption(ChargerChaine(FicheCourrierAssistance_Etape2_RS_NonAutoriser));

  PanelEnvoiBase->SetVisible(AOption != TypeOptionBaseJointe::objSansBaseJointe);
  PanelAccesReseau->SetVisible(false);
  // The name can be edited only when the database is to be chosen. In the other cases the exit
  // handler is removed too, since the field may then show a bare file name that must not be
  // written back to the request as a path.
  if (AOption != TypeOptionBaseJointe::objBaseJointeAChoisir) {
    EditNomFichier->OnExit = {};
    EditNomFichier->SetEnabled(false);
    BtnParcourir->SetEnabled(false);
    BtnParcourir->SetVisible(false);
  }
  // Keeps the first attachment that has no check box of its own and supports the access interface.
  // When none qualifies, FAccesBase stays null and the access block stays hidden.
  for (const IPtr<IPieceJointeCourrierAssistance>& piece : ACourrier.PiecesJointes()) {
    if (piece->AvecCaseACocher()) continue;
    FAccesBase = Supports<IPieceJointeInfosAccesBaseClient>(piece);
    if (FAccesBase) break;
  }
  if (FAccesBase) {
    PanelAccesReseau->SetVisible(true);
    // The attachment knows the days the field starts with.
    FAccesBase->SetNbJours(NbJours());
    // The same object is asked for a second interface. It may not offer it, in which case the menu
    // and the list are left as they are.
    FSelecteurUtilisateur = Supports<ISelecteurUtilisateur>(FAccesBase);
    if (FSelecteurUtilisateur)
      FSelecteurUtilisateur->Preparer(*PopUpChoixGenreUtilisateur,
                                      *FlwPanelListeAccesAutresPersonnes,
                                      *CBAutoriserAccesEnTantQueMoiMeme);
  }
  // Read after both inner panels have their final visibility; the outer panel disappears only when
  // neither is shown.
  PanelAccesSAV->SetVisible(PanelEnvoiBase->GetVisible() || PanelAccesReseau->GetVisible());
  DisposerBlocs();
}

// Copies the request's values into the fields, then lets RBAutoriserClick derive the enabled
// states from them. The tests on FCourrier let the form be shown without a request, with its
// fields left as built.
void TFicheEnvoiCourrierAssistance_Etape2::SurAffichage() {
  TKzSkinForm::SurAffichage();
  BtnParametresAvances->SetGlyphe(kGlypheParametresEtape2, clNone);
  if (FCourrier) {
    TCourrierAssistanceUtile& courrier = *FCourrier;
    // Checked without the event, so that loading the form does not write the value back to the
    // request. The controls that depend on the box are updated by RBAutoriserClick below.
    if (courrier.AvecBase() && !FAccesBase && !courrier.NomBase().empty())
      CocherCaseSansOnClick(*CBAvecBase, true);
    switch (FOption) {
      // Only the file name is displayed here, as the field is read-only in this mode. The mode
      // with a choice needs the full path, because the field's text is read back as the name to
      // send.
      case TypeOptionBaseJointe::objBaseJointeEnMemoire:
        EditNomFichier->SetText(NomDeFichier(courrier.NomBase()));
        break;
      case TypeOptionBaseJointe::objBaseJointeAChoisir:
        EditNomFichier->SetText(courrier.NomBase());
        break;
      default:
        EditNomFichier->SetText(u"");
        break;
    }
    // Called directly, with no sender, once the text and the box are set: it reads the box to
    // decide whether the name and the browse button are enabled.
    RBAutoriserClick(nullptr);
  }
  for (TKzLabel* rouge : {LabelObligatoire, LabelAsterisqueAttestation})
    rouge->GetFont()->SetColor(clRed);
  DisposerBlocs();
}

// The base class resizes the controls first; the block heights are then worked out again from the
// new sizes.
void TFicheEnvoiCourrierAssistance_Etape2::ChangeScale(int32_t AM, int32_t AD) {
  TKzSkinForm::ChangeScale(AM, AD);
  DisposerBlocs();
}

// Each block as high as its visible content, the inner ones first; the form as high as its
// blocks, so that a hidden block takes no room.
void TFicheEnvoiCourrierAssistance_Etape2::DisposerBlocs() {
  // A scale change can arrive before the controls are created, and then there is nothing to place.
  if (!PanelAccesSAV) return;
  const int32_t marge = ValeurSelonDPI(kMargeEtape2, GetCurrentPPI());
  const int32_t hauteurJours = EditNbJours->GetHeight();
  int32_t gauche = marge;
  for (TControl* controle :
       std::initializer_list<TControl*>{LabelAutoriserAccesSAV, EditNbJours, LabelNbJours}) {
    // The spin edit sets the height of the line and the labels are centred on it: with an edit 23
    // high and a label 15 high, the label goes down by (23 - 15) / 2 = 4.
    const int32_t decalage =
        controle == EditNbJours ? 0 : (hauteurJours - controle->GetHeight()) / 2;
    controle->SetBounds(gauche, marge + decalage, controle->GetWidth(), controle->GetHeight());
    // Each control starts where the previous one ends plus a margin: with a margin of 6 and a
    // first label 300 wide, the spin edit starts at 6 + 300 + 6 = 312.
    gauche += controle->GetWidth() + marge;
  }
  PanelAutorisation->SetHeight(marge + hauteurJours);
  // Panel1 and PanelAccesAutresPersonnes both sit inside PanelAccesReseau, whose height is
  // measured from theirs. They must be sized before it, and PanelAccesSAV after all of them.
  Panel1->SetHeight(HauteurContenu(*Panel1));
  for (TKzSkinPanel* bloc : {PanelAccesAutresPersonnes, PanelAccesReseau, PanelEnvoiBase})
    bloc->SetHeight(HauteurContenu(*bloc));
  PanelAccesSAV->SetHeight(HauteurContenu(*PanelAccesSAV));
  // HauteurContenu leaves out the bottom-aligned PanelBas, so its height is added here. At 96 dpi
  // that panel is 27 + 2 * 6 = 39 high, so blocks ending at 300 give a client height of 339.
  SetClientHeight(HauteurContenu(*this) + PanelBas->GetHeight());
  Realign();
}

// Gives a whole number of days from 1 to 10 whatever the field holds: 3.7 becomes 3, 0 becomes 1
// and 42 becomes 10.
int32_t TFicheEnvoiCourrierAssistance_Etape2::NbJours() const {
  const double valeur = EditNbJours->GetValue();
  // Infinity and NaN are taken out first, since clamp would let NaN through and converting it to
  // an integer is undefined.
  if (!std::isfinite(valeur)) return kJoursDefaut;
  return static_cast<int32_t>(std::clamp(std::trunc(valeur), double{kJoursMin}, double{kJoursMax}));
}

// Every consent control follows the choice; refusing also withdraws the other persons' access,
// agreeing grants the access as the user at once.
void TFicheEnvoiCourrierAssistance_Etape2::RBAutoriserClick(TObject*) {
  const bool consentement = ConsentementDonne();
  // Containers and their children are both listed, so that the children look disabled too and not
  // merely stop responding.
  for (TControl* controle : std::initializer_list<TControl*>{
           PanelAccesReseau, Panel1, CBAutoriserAccesEnTantQueMoiMeme,
           CBAutoriserAccesAutresPersonnes, LabelEnvoiBase, PanelAccesAutresPersonnes,
           PanelChoixAutresPersonnes, ScrlBoxUtilisateurs, FlwPanelListeAccesAutresPersonnes,
           PanelAttestationAutorisationsTiers, BtnListeToken, PanelAutorisation, EditNbJours,
           LabelNbJours, LabelAutoriserAccesSAV, PanelEnvoiBase, PanelParcourir})
    controle->SetEnabled(consentement);
  // CBAvecBase, EditNomFichier and BtnParcourir are absent from the list above because consent
  // alone does not decide their state; they are settled here.
  MettreAJourControlesBase();
  if (!consentement) {
    // Unchecked too: its access is gone, and its box must not say otherwise when the user agrees
    // again.
    CocherCaseSansOnClick(*CBAutoriserAccesAutresPersonnes, false);
    // Needed because the silent uncheck above does not run the box's handler. The user's own
    // access is not touched at this point: CloseQuery withdraws it if the refusal still stands
    // when sending.
    ChangerAccesAutresPersonnes(false);
  } else if (FAccesBase) {
    // Checking a box that is already checked would raise no event, so the access is granted
    // directly in that case. Otherwise the event reaches CBAutoriserAccesEnTantQueMoiMemeClick,
    // which grants it.
    if (CBAutoriserAccesEnTantQueMoiMeme->GetChecked())
      FAccesBase->AutoriserEnTantQueMoiMeme();
    else
      CocherAvecEvenement(*CBAutoriserAccesEnTantQueMoiMeme, cbChecked);
  }
}

// Derives the state of the three file controls from the consent, the option, the request and the
// box. It changes nothing in the request, so it can be called again after any change.
void TFicheEnvoiCourrierAssistance_Etape2::MettreAJourControlesBase() {
  if (!FCourrier) return;
  TCourrierAssistanceUtile& courrier = *FCourrier;
  const bool consentement = ConsentementDonne();
  // With consent, the box is usable if a file can still be chosen, if the named file exists, or if
  // the database is sent from memory.
  CBAvecBase->SetEnabled(consentement &&
                         (FOption == TypeOptionBaseJointe::objBaseJointeAChoisir ||
                          TCourrierAssistance::VerificationExistenceBase(courrier.NomBase()) ||
                          courrier.EnvoiBaseMemoire()));
  // Reads the enabled state just set, so it must come after it: a box that is checked but disabled
  // counts as unchecked.
  const bool baseCochee =
      consentement && courrier.AvecBase() && CBAvecBase->GetEnabled() && CBAvecBase->GetChecked();
  EditNomFichier->SetEnabled(baseCochee && !courrier.EnvoiBaseMemoire() &&
                             FOption == TypeOptionBaseJointe::objBaseJointeAChoisir);
  BtnParcourir->SetEnabled(baseCochee && FOption == TypeOptionBaseJointe::objBaseJointeAChoisir);
}

void TFicheEnvoiCourrierAssistance_Etape2::CBAvecBaseClick(TObject*) {
  if (!FCourrier) return;
  // Stored before the update, because MettreAJourControlesBase reads AvecBase back from the
  // request.
  FCourrier->SetAvecBase(CBAvecBase->GetChecked());
  MettreAJourControlesBase();
}

// Lets the user pick the database file, then brings the request, the field and the box up to date.
// Cancelling the dialog changes none of them.
void TFicheEnvoiCourrierAssistance_Etape2::BtnParcourirClick(TObject*) {
  if (!FCourrier) return;
  TCourrierAssistanceUtile& courrier = *FCourrier;
  auto* dialogue = CreerComposant<TOpenDialog>(this);
  // Destroys the dialog on every way out, including the early return on cancel and an exception.
  struct TLiberation {
    TOpenDialog* Dialogue;
    ~TLiberation() { Detruire(Dialogue); }
  } liberation{dialogue};
  const String saisi(Rogner(EditNomFichier->GetText()));
  // The dialog reopens on the path already typed, split into folder and name. With an empty field
  // it starts in the folder of the last database opened.
  if (!saisi.empty()) {
    dialogue->DefaultFolder = DossierDe(saisi);
    dialogue->FileName = NomDeFichier(saisi);
  } else {
    dialogue->DefaultFolder = DossierDe(CheminDerniereBaseOuverte(
        courrier.ExtensionBase(), courrier.EmplacementBaseParDefaut(), false));
  }
  dialogue->SetFilter(courrier.FiltreRecherche());
  if (!dialogue->Execute()) return;
  courrier.SetNomBase(dialogue->FileName);
  // Takes no argument and works from the request, so the new name has to be stored first.
  courrier.ActualiserVersionBase();
  EditNomFichier->SetText(courrier.NomBase());
  CBAvecBase->SetEnabled(TCourrierAssistance::VerificationExistenceBase(courrier.NomBase()));
}

// Stores the typed name when it is empty or leads to an existing database. Any other name is left
// out of the request, and the user is told and sent back to the field.
void TFicheEnvoiCourrierAssistance_Etape2::EditNomFichierExit(TObject*) {
  if (!FCourrier) return;
  // An inline edit being closed moves the focus; the name is checked again on sending.
  if (TSingletonGestionSaisies::EstEnSaisie()) return;
  const String texte(Rogner(EditNomFichier->GetText()));
  if (texte.empty() || TCourrierAssistance::VerificationExistenceBase(texte)) {
    FCourrier->SetNomBase(texte);
    // An empty name has no database to take a version from.
    if (!texte.empty()) FCourrier->ActualiserVersionBase();
    return;
  }
  const TWinControl* suivant = Screen()->GetActiveControl();
  // No error when the user goes to browse for another file or to cancel: the message would get in
  // the way of the very action that settles the matter.
  if (suivant == BtnParcourir || suivant == BtnAnnuler) return;
  ErreurSimpleAvecTitre(ChargerChaine(FicheCourrierAssistance_Etape2_RS_VerifierBase),
                        ChargerChaine(FicheCourrierAssistance_Etape2_RS_BaseInexistante));
  // SetFocus raises an error on a control that cannot take the focus, hence the test.
  if (EditNomFichier->CanFocus()) EditNomFichier->SetFocus();
}

// Runs on a user's click and also when RBAutoriserClick checks the box through
// CocherAvecEvenement.
void TFicheEnvoiCourrierAssistance_Etape2::CBAutoriserAccesEnTantQueMoiMemeClick(TObject*) {
  if (!FAccesBase) return;
  if (CBAutoriserAccesEnTantQueMoiMeme->GetChecked())
    FAccesBase->AutoriserEnTantQueMoiMeme();
  else
    FAccesBase->RetirerEnTantQueMoiMeme();
}

void TFicheEnvoiCourrierAssistance_Etape2::CBAutoriserAccesAutresPersonnesClick(TObject*) {
  ChangerAccesAutresPersonnes(CBAutoriserAccesAutresPersonnes->GetChecked());
}

// Shared by the box's click and by a refusal of consent. The controls follow AActif even without
// an access attachment; only the grant or the withdrawal needs one. The attestation box keeps its
// check mark when it is disabled.
void TFicheEnvoiCourrierAssistance_Etape2::ChangerAccesAutresPersonnes(bool AActif) {
  BtnChoixUtilisateur->SetEnabled(AActif);
  CBAttestationAutorisationsTiers->SetEnabled(AActif);
  LabelAsterisqueAttestation->SetCaption(AActif ? u"*" : u"");
  if (!FAccesBase) return;
  if (AActif)
    FAccesBase->AutoriserAutresPersonnes();
  else
    FAccesBase->RetirerAutresPersonnes();
}

void TFicheEnvoiCourrierAssistance_Etape2::BtnChoixUtilisateurClick(TObject*) {
  // Popup expects screen coordinates; the point is the button's lower left corner, so the menu
  // opens just below it.
  const TPoint point = BtnChoixUtilisateur->ClientToScreen({0, BtnChoixUtilisateur->GetHeight()});
  PopUpChoixGenreUtilisateur->Popup(point.X, point.Y);
}

void TFicheEnvoiCourrierAssistance_Etape2::EditNbJoursChange(TObject*) {
  // Goes through NbJours and not the raw value, so that a number still being typed stays within
  // bounds: 42 is passed on as 10.
  if (FAccesBase) FAccesBase->SetNbJours(NbJours());
}

void TFicheEnvoiCourrierAssistance_Etape2::BtnListeTokenClick(TObject*) {
  if (FGestionnaire) TFicheListeTokenSAV::Executer(FGestionnaire, false);
}

void TFicheEnvoiCourrierAssistance_Etape2::BtnParametresAvancesClick(TObject*) {
  // The choice travels as a plain integer that the dialog updates, and it goes back to the request
  // only when Choisir returns true.
  int32_t methode = static_cast<int32_t>(FCourrier->GetMethodeEnvoi());
  if (TFicheCourrierParamAvances::Choisir(methode))
    FCourrier->SetMethodeEnvoi(static_cast<TCourrierAssistanceSimple::TypeMethodeEnvoi>(methode));
}

// Shows the message first and moves the focus afterwards, so that the user comes back to the field
// to correct. AFocus may be null when there is no such field.
void TFicheEnvoiCourrierAssistance_Etape2::Refuser(StringView AMessage, StringView ATitre,
                                                   TWinControl* AFocus) {
  ErreurSimpleAvecTitre(AMessage, ATitre);
  if (AFocus && AFocus->CanFocus()) AFocus->SetFocus();
}

// Lets the form close or keeps it open. For a send it rereads the fields, checks the file and then
// the attestation, and finally applies a refusal of consent. Each failed check returns false with
// the form still open.
bool TFicheEnvoiCourrierAssistance_Etape2::CloseQuery() {
  if (!TKzSkinForm::CloseQuery()) return false;
  // Cancelling, or closing in any other way than mrOk, passes without checks and leaves the
  // request as the handlers made it.
  if (ModalResult != mrOk || !FCourrier) return true;
  TCourrierAssistanceUtile& courrier = *FCourrier;
  if (!courrier.VerifierConnectionInternet()) return false;
  courrier.SetEmailContact(courrier.EmailContact());
  // A name typed then validated by Enter never left the edit.
  if (FOption == TypeOptionBaseJointe::objBaseJointeAChoisir)
    courrier.SetNomBase(Rogner(EditNomFichier->GetText()));
  const bool consentement = ConsentementDonne();
  // The box counts only if the user could see and use it, so a check mark left on a hidden or
  // disabled box does not attach the database.
  courrier.SetAvecBase(consentement && PanelEnvoiBase->GetVisible() && CBAvecBase->GetEnabled() &&
                       CBAvecBase->GetChecked());
  const String titre = ChargerChaine(FicheCourrierAssistance_Etape2_RS_EnvoiImpossible);
  // A missing file blocks the send only when the user had to choose it and it is not sent from
  // memory. An empty name and a wrong path get different messages.
  if (courrier.AvecBase() && !courrier.EnvoiBaseMemoire() &&
      !TCourrierAssistance::VerificationExistenceBase(courrier.NomBase()) &&
      FOption == TypeOptionBaseJointe::objBaseJointeAChoisir && PanelEnvoiBase->GetVisible()) {
    Refuser(ChargerChaine(courrier.NomBase().empty()
                              ? FicheCourrierAssistance_Etape2_RS_NomBaseVide
                              : FicheCourrierAssistance_Etape2_RS_BaseIntrouvable),
            titre, EditNomFichier);
    return false;
  }
  // Only an attestation the user can give: its box is enabled with the other persons' access.
  if (FAccesBase && FAccesBase->AttestationRequise() && consentement &&
      CBAttestationAutorisationsTiers->GetEnabled() &&
      !CBAttestationAutorisationsTiers->GetChecked()) {
    // The message does not say which field is missing; the focus moved to the attestation box
    // shows it.
    Refuser(ChargerChaine(FicheCourrierAssistance_Etape2_RS_ChampObligatoire), titre,
            CBAttestationAutorisationsTiers);
    return false;
  }
  // Comes after the checks, when nothing can hold back the close any more. Both accesses are
  // withdrawn, including the user's own, which RBAutoriserClick leaves in place on a refusal.
  if (!consentement) {
    if (FAccesBase) {
      FAccesBase->RetirerEnTantQueMoiMeme();
      FAccesBase->RetirerAutresPersonnes();
    }
    courrier.SetAvecBase(false);
  }
  return true;
}
