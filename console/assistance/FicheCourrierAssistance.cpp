/*
 * Builds the support request form in code, fills it from a TCourrierAssistance and checks it
 * before it closes. Preparer must come first: it keeps a pointer to the caller's request, which
 * has to outlive the form, and sorts its attachments into check boxes and free files. SurAffichage
 * then copies the request into the fields, and the edit, check box and list handlers write changes
 * back as they happen. On a close with mrOk, CloseQuery tests the request itself rather than the
 * fields, and a refusal keeps the form open with the focus on the field at fault. DisposerBlocs
 * recomputes the heights of the blocks whenever their content or the scale changes.
 */
#include "console/assistance/FicheCourrierAssistance.h"

#include <algorithm>

#include "CommunProduits/Affichage/Dessin/EchelleDPI.h"
#include "CommunProduits/Affichage/Dialogues/FichePatience.h"
#include "CommunProduits/Affichage/Plateforme/Application.h"
#include "CommunProduits/Affichage/Plateforme/DeposesFichiers.h"
#include "CommunProduits/Affichage/Plateforme/Entrees.h"
#include "CommunProduits/Affichage/Widgets/ChoixFichiers.h"
#include "CommunProduits/Affichage/Widgets/EditionAdressesMail.h"
#include "CommunProduits/Application/MessageSimple.h"
#include "CommunProduits/Base/ChainesRessources.h"
#include "CommunProduits/Base/Format.h"
#include "CommunProduits/Internet/AdressesEMail.h"
#include "CommunProduits/Objets/Declarations/TicketAssistance.h"
#include "CommunProduits/Objets/Options/OptionsCommunProduits.h"
#include "CommunProduits/Objets/Texte/Decoupage.h"
#include "CommunProduits/Objets/Texte/ListeChaines.h"
#include "console/assistance/FicheCourrierParamAvances.h"
#include "console/configuration/ChoixConfigClientsHttp.h"
#include "console/coquille/CasesSansOnClick.h"
#include "console/pages/FicheChangementAdresseContact.h"

// Each entry is read further down through ChargerChaine under its second argument, prefixed with
// FicheCourrierAssistance_RS_; renaming an entry means renaming its use.
KZ_CHAINE_RESSOURCE(FicheCourrierAssistance, Titre, u"Poser une question au service d'assistance");
KZ_CHAINE_RESSOURCE(FicheCourrierAssistance, Description, u"Description du problème :");
KZ_CHAINE_RESSOURCE(FicheCourrierAssistance, Obligatoire,
                    u"Les champs marqués d'un astérisque (*) sont obligatoires.");
KZ_CHAINE_RESSOURCE(FicheCourrierAssistance, DetailDemande, u"Détail de ma demande");
KZ_CHAINE_RESSOURCE(FicheCourrierAssistance, Annuler, u"Annuler");
KZ_CHAINE_RESSOURCE(FicheCourrierAssistance, Envoyer, u"Envoyer");
// Takes the place of Envoyer on the OK button when Preparer is told that another step follows.
KZ_CHAINE_RESSOURCE(FicheCourrierAssistance, Suivant, u"Suivant");
KZ_CHAINE_RESSOURCE(FicheCourrierAssistance, FonctionDemande, u"Fonction concernée :");
KZ_CHAINE_RESSOURCE(FicheCourrierAssistance, Joindre, u"Joindre :");
KZ_CHAINE_RESSOURCE(FicheCourrierAssistance, Nom, u"Votre nom");
KZ_CHAINE_RESSOURCE(FicheCourrierAssistance, Email, u"Votre e-mail");
KZ_CHAINE_RESSOURCE(FicheCourrierAssistance, Etablissement, u"Votre établissement");
KZ_CHAINE_RESSOURCE(FicheCourrierAssistance, NumTicket, u"Numéro de ticket si dossier en cours");
KZ_CHAINE_RESSOURCE(
    FicheCourrierAssistance, Courtoisie,
    u"Veuillez noter que les demandes contenant des propos inappropriés ne seront pas traitées.");
KZ_CHAINE_RESSOURCE(FicheCourrierAssistance, Objet, u"Objet");
// %0:s is the first value of the list given to Format, here the client number, so a translation
// may move it within the sentence.
KZ_CHAINE_RESSOURCE(FicheCourrierAssistance, Reference, u"N° de compte %0:s");
KZ_CHAINE_RESSOURCE(FicheCourrierAssistance, AdresseDestinataire, u"A %0:s");
KZ_CHAINE_RESSOURCE(
    FicheCourrierAssistance, TexteIndicatif,
    u"Bonjour, merci de formuler votre demande en fournissant un maximum de détails.");
// Stands in the attachments field while no file is selected; it is a prompt and not a file name,
// so the hint never receives it.
KZ_CHAINE_RESSOURCE(FicheCourrierAssistance, GlisserFichiers, u"Glisser vos fichiers");
KZ_CHAINE_RESSOURCE(FicheCourrierAssistance, SelectionFichiers, u"Sélectionner les fichiers");
KZ_CHAINE_RESSOURCE(FicheCourrierAssistance, VerificationPiecesJointes,
                    u"Vérification des pièces jointes");
// %d receives the limit in millions of bytes: a maximum of 20000000 reads as 20 Mo.
KZ_CHAINE_RESSOURCE(FicheCourrierAssistance, TailleTropImportante,
                    u"Taille des pièces jointes trop importante. La totalité des pièces jointes "
                    u"comprésées ne peut dépasser %d Mo.\r\nVeuillez enlever des pièces jointes.");
KZ_CHAINE_RESSOURCE(FicheCourrierAssistance, EnvoiImpossible, u"Envoi impossible !");
KZ_CHAINE_RESSOURCE(FicheCourrierAssistance, FormatEmail,
                    u"Le format de votre adresse e-mail est incorrect.");
// One message serves every missing field; the focus set by Refuser is what tells the user which
// one.
KZ_CHAINE_RESSOURCE(FicheCourrierAssistance, ChampObligatoire,
                    u"Un des champs obligatoires n'est pas rempli.");

namespace {

// Places at 96 dpi.
constexpr int32_t kLargeurCourrierAssistance = 590;
constexpr int32_t kHauteurCourrierAssistance = 628;
constexpr int32_t kMargeCourrierAssistance = 6;
constexpr int32_t kHauteurLigneCourrierAssistance = 27;
constexpr int32_t kLargeurBoutonCourrierAssistance = 80;
constexpr int32_t kHauteurTelephones = 64;
// Both code points lie in Unicode's private use area, so what they draw depends on the font that
// SetGlyphe uses.
constexpr TypeCodeChar kGlypheParametresCourrier = 0xF013;
constexpr TypeCodeChar kGlypheTrombone = 0xF0C6;

// Files dropped from the file manager go to the form's free-files attachment.
class TCibleDepotCourrier final : public TImplemente<TObjetInterfacable, IDropTarget> {
 public:
  // Holds a plain reference to the form, so the registration must end before the form goes;
  // DestroyWnd sees to it.
  explicit TCibleDepotCourrier(TFicheEnvoiCourrierAssistance& AFiche)
      : TImplemente(true), FFiche(AFiche) {}

  // Accepts only data that can be given as a file list (CF_HDROP). The answer is kept in FAccepte
  // because DragOver receives no data object and could not ask again.
  HRESULT DragEnter(IDataObject* ADonnees, uint32_t, TPoint, DROPEFFECT& AEffet) override {
    FAccepte = ADonnees && ADonnees->QueryGetData(FORMATETC{CF_HDROP}) == S_OK;
    AEffet = FAccepte ? DROPEFFECT_COPY : DROPEFFECT_NONE;
    return S_OK;
  }
  HRESULT DragOver(uint32_t, TPoint, DROPEFFECT& AEffet) override {
    AEffet = FAccepte ? DROPEFFECT_COPY : DROPEFFECT_NONE;
    return S_OK;
  }
  // Nothing to undo: FAccepte is worked out afresh by the next DragEnter.
  HRESULT DragLeave() override { return S_OK; }
  HRESULT Drop(IDataObject* ADonnees, uint32_t, TPoint, DROPEFFECT& AEffet) override {
    // Set first, so that leaving early, without data or without a file list, reports that nothing
    // was taken.
    AEffet = DROPEFFECT_NONE;
    STGMEDIUM support;
    if (!ADonnees || ADonnees->GetData(FORMATETC{CF_HDROP}, support) != S_OK) return S_OK;
    std::vector<String> chemins;
    // With 0xFFFFFFFF as the index, DragQueryFile returns the number of files instead of a path.
    const uint32_t nombre = DragQueryFile(support.hGlobal, 0xFFFFFFFFu, nullptr, 0);
    for (uint32_t i = 0; i < nombre; ++i) {
      // Without a buffer the call returns the length without the final null. A path of 20
      // characters thus gives a string of 20, and the next call is told 21 so that the null fits
      // and the last character is not cut.
      String chemin(DragQueryFile(support.hGlobal, i, nullptr, 0), u'\0');
      DragQueryFile(support.hGlobal, i, chemin.data(), static_cast<uint32_t>(chemin.size() + 1));
      chemins.push_back(std::move(chemin));
    }
    // The paths are copies by now, so the medium can be released before the form uses them. It
    // must be released here, since GetData left it to the caller.
    ReleaseStgMedium(support);
    FFiche.AjouterFichiers(chemins);
    AEffet = DROPEFFECT_COPY;
    return S_OK;
  }

 private:
  TFicheEnvoiCourrierAssistance& FFiche;
  bool FAccepte = false;
};

// A label that tells its double clicks.
class TLibelleDoubleClic final : public TKzLabel {
 public:
  KZ_CLASSE(TLibelleDoubleClic, TKzLabel)
  using TKzLabel::TKzLabel;

  // May stay empty: WndProc tests it before the call.
  TNotifyEvent OnDblClick;

 protected:
  // The base class handles the message first, so the label has finished its own work on the double
  // click when the handler opens a dialog.
  void WndProc(TMessage& AMessage) override {
    TKzLabel::WndProc(AMessage);
    if (AMessage.Msg == WM_LBUTTONDBLCLK && OnDblClick) OnDblClick(this);
  }
};

}  // namespace

// CreateNew builds the form without reading a form resource; the controls come from
// InitialiserFiche.
TFicheEnvoiCourrierAssistance::TFicheEnvoiCourrierAssistance(TCleComposant ACle, TComponent* AOwner)
    : TKzSkinForm(ACle, AOwner, CreateNew, ChargerChaine(FicheCourrierAssistance_RS_Titre), 1) {}

// Creates the controls, docks them and connects their events, without any data: texts and choices
// come later from Preparer and SurAffichage. Blocks created with a height of 0 get their real one
// in DisposerBlocs. The order of creation matters, because controls docked on the same side stack
// according to their position at the time they are aligned.
void TFicheEnvoiCourrierAssistance::InitialiserFiche() {
  TKzSkinForm::InitialiserFiche();
  SetPosition(poMainFormCenter);
  SetBorderWidth(3);
  SetClientWidth(kLargeurCourrierAssistance);
  SetClientHeight(kHauteurCourrierAssistance);

  // Creates a bare panel docked in its parent. The parent is set before the alignment, which is
  // worked out within it.
  const auto panneau = [this](TKzSkinPanel*& APanneau, TWinControl* AParent, TAlign AAlign,
                              int32_t AHauteur) {
    CreerComposantDans(APanneau, this);
    APanneau->SetParent(AParent);
    APanneau->BorderStyle = bsNone;
    APanneau->BevelOuter = bvNone;
    APanneau->BevelInner = bvNone;
    APanneau->ShowCaption = false;
    APanneau->SetHeight(AHauteur);
    // Controls aligned to the top are stacked by their Top. Starting at 10000 puts the new panel
    // below those already there; starting at 0 would put it above them.
    APanneau->SetTop(AAlign == alTop ? 10000 : 0);
    APanneau->SetLeft(AAlign == alLeft ? 10000 : 0);
    APanneau->SetAlign(AAlign);
  };
  const auto libelle = [this](TKzLabel*& ALibelle, TWinControl* AParent, StringView ATexte) {
    CreerComposantDans(ALibelle, this);
    ALibelle->SetParent(AParent);
    ALibelle->SetCaption(ATexte);
  };
  // Marks a mandatory field. The caller still has to place the label, since its position differs
  // between a line, the phones and the description.
  const auto asterisque = [&](TKzLabel*& ALibelle, TWinControl* AParent) {
    libelle(ALibelle, AParent, u"*");
    ALibelle->GetFont()->SetColor(clRed);
  };
  // A labelled line: the label at the left, its edit taking the rest.
  const auto ligne = [&](TKzSkinPanel*& APanneau, TWinControl* AParent, TKzLabel*& ALibelle,
                         const TChaineRessource& ATexte, TKzLabel** AAsterisque,
                         TWinControl* AEdition) {
    // AEdition has to exist already: this only gives it a parent and docks it, so each call
    // follows the creation of its edit.
    panneau(APanneau, AParent, alTop, kHauteurLigneCourrierAssistance);
    APanneau->SetMargins({kMargeCourrierAssistance, 2, kMargeCourrierAssistance, 0});
    APanneau->SetAlignWithMargins(true);
    libelle(ALibelle, APanneau, ChargerChaine(ATexte));
    ALibelle->Layout = tlCenter;
    ALibelle->SetAlign(alLeft);
    // A null AAsterisque means an optional field, as for the establishment, the ticket number and
    // the subject.
    if (AAsterisque) {
      asterisque(*AAsterisque, APanneau);
      (*AAsterisque)->Layout = tlCenter;
      (*AAsterisque)->SetLeft(10000);
      (*AAsterisque)->SetAlign(alLeft);
    }
    // Docked last with alClient, the edit takes the width that the label and the asterisk leave,
    // so widening the label in AlignerEditions moves the start of the edit.
    AEdition->SetParent(APanneau);
    AEdition->SetMargins({kMargeCourrierAssistance, 1, 0, 1});
    AEdition->SetAlignWithMargins(true);
    AEdition->SetAlign(alClient);
  };

  // Bottom line first, so that the description takes what the blocks leave.
  panneau(PanelBas, this, alBottom, kHauteurLigneCourrierAssistance + 2 * kMargeCourrierAssistance);
  libelle(LabelObligatoire, PanelBas, ChargerChaine(FicheCourrierAssistance_RS_Obligatoire));
  LabelObligatoire->Layout = tlCenter;
  LabelObligatoire->SetMargins({kMargeCourrierAssistance, 0, 0, 0});
  LabelObligatoire->SetAlignWithMargins(true);
  LabelObligatoire->SetAlign(alLeft);
  // Buttons dock to the right from a Left of 0, so each new one lands to the left of the earlier
  // ones: the OK button ends up rightmost, then Annuler, then the settings button.
  const auto bouton = [this](TKzButton*& ABouton, StringView ACaption, TModalResult AResultat) {
    CreerComposantDans(ABouton, this);
    ABouton->SetParent(PanelBas);
    ABouton->SetCaption(ACaption);
    ABouton->SetMargins(
        {0, kMargeCourrierAssistance, kMargeCourrierAssistance, kMargeCourrierAssistance});
    ABouton->SetAlignWithMargins(true);
    ABouton->SetBounds(0, 0, kLargeurBoutonCourrierAssistance, kHauteurLigneCourrierAssistance);
    ABouton->SetAlign(alRight);
    // A click sets the form's ModalResult, which CloseQuery reads to tell a sending from a
    // cancellation.
    ABouton->ModalResult = AResultat;
  };
  bouton(BtnValider, ChargerChaine(FicheCourrierAssistance_RS_Envoyer), mrOk);
  // Enter triggers this button and, further down, Escape triggers BtnAnnuler.
  BtnValider->Default = true;
  bouton(BtnAnnuler, ChargerChaine(FicheCourrierAssistance_RS_Annuler), mrCancel);
  BtnAnnuler->Cancel = true;
  CreerComposantDans(BtnParametresAvances, this);
  BtnParametresAvances->SetParent(PanelBas);
  BtnParametresAvances->SetMargins(
      {0, kMargeCourrierAssistance, kMargeCourrierAssistance, kMargeCourrierAssistance});
  BtnParametresAvances->SetAlignWithMargins(true);
  BtnParametresAvances->SetBounds(0, 0, kHauteurLigneCourrierAssistance,
                                  kHauteurLigneCourrierAssistance);
  BtnParametresAvances->SetAlign(alRight);
  BtnParametresAvances->SetGlyphe(kGlypheParametresCourrier, clNone);
  BtnParametresAvances->OnClick =
      TNotifyEvent(this, &TFicheEnvoiCourrierAssistance::BtnParametresAvancesClick);

  // The sender.
  panneau(PanelExpediteur, this, alTop, 0);
  libelle(LabelReference, PanelExpediteur, u"");
  LabelReference->GetFont()->SetStyle(fsBold);
  LabelReference->SetMargins({kMargeCourrierAssistance, kMargeCourrierAssistance, 0, 2});
  LabelReference->SetAlignWithMargins(true);
  LabelReference->SetAlign(alTop);
  TKzSkinPanel* ligneNom = nullptr;
  TKzSkinPanel* ligneEmail = nullptr;
  TKzSkinPanel* ligneEtablissement = nullptr;
  CreerComposantDans(EditNom, this);
  ligne(ligneNom, PanelExpediteur, LabelNom, FicheCourrierAssistance_RS_Nom, &LabelAsterisqueNom,
        EditNom);
  // The request is updated on leaving the field and not at each keystroke, unlike the description.
  EditNom->OnExit = TNotifyEvent(this, &TFicheEnvoiCourrierAssistance::EditNomExit);
  CreerComposantDans(EditEmail, this);
  ligne(ligneEmail, PanelExpediteur, LabelEmail, FicheCourrierAssistance_RS_Email,
        &LabelAsterisqueEmail, EditEmail);
  EditEmail->OnExit = TNotifyEvent(this, &TFicheEnvoiCourrierAssistance::EditEmailExit);
  CreerComposantDans(EditEtablissement, this);
  ligne(ligneEtablissement, PanelExpediteur, LabelEtablissement,
        FicheCourrierAssistance_RS_Etablissement, nullptr, EditEtablissement);
  EditEtablissement->OnExit =
      TNotifyEvent(this, &TFicheEnvoiCourrierAssistance::EditEtablissementExit);
  CreerComposantDans(PanelTelephone, this);
  PanelTelephone->SetParent(PanelExpediteur);
  PanelTelephone->SetGenreTelephones({TypeGenreTelephone::TGTFixe, TypeGenreTelephone::TGTMobile});
  PanelTelephone->SetGestionSMS(false);
  PanelTelephone->SetHeight(kHauteurTelephones);
  PanelTelephone->SetMargins({kMargeCourrierAssistance, 2, kMargeCourrierAssistance, 0});
  PanelTelephone->SetAlignWithMargins(true);
  // Puts the phones below the three lines already stacked in the sender's block.
  PanelTelephone->SetTop(10000);
  PanelTelephone->SetAlign(alTop);
  PanelTelephone->NumeroDuGenreChanged =
      TProcedureNumeroDuGenreChanged(this, &TFicheEnvoiCourrierAssistance::PhonesChange);
  PanelTelephone->IndicatifDuGenreChanged =
      TProcedureIndicatifDuGenreChanged(this, &TFicheEnvoiCourrierAssistance::IndicatifsChange);
  // Belongs to the phone panel but is not docked in it; DisposerBlocs computes its place from the
  // name's asterisk.
  asterisque(LabelAsterisqueTel, PanelTelephone);
  LabelAsterisqueTel->SetLeft(0);

  // The recipient and the subject.
  panneau(PanelDestinataire, this, alTop, 0);
  TKzSkinPanel* ligneTicket = nullptr;
  CreerComposantDans(EditNumTicket, this);
  ligne(ligneTicket, PanelDestinataire, LabelNumTicket, FicheCourrierAssistance_RS_NumTicket,
        nullptr, EditNumTicket);
  EditNumTicket->OnExit = TNotifyEvent(this, &TFicheEnvoiCourrierAssistance::EditNumTicketExit);
  panneau(PanelAdresseDestinataire, PanelDestinataire, alTop, kHauteurLigneCourrierAssistance);
  // A local of the derived type is needed to reach OnDblClick; the field then keeps the same label
  // and is used as a plain one.
  TLibelleDoubleClic* adresse = nullptr;
  CreerComposantDans(adresse, this);
  adresse->OnDblClick =
      TNotifyEvent(this, &TFicheEnvoiCourrierAssistance::LabelAdresseDestinataireDblClick);
  LabelAdresseDestinataire = adresse;
  LabelAdresseDestinataire->SetParent(PanelAdresseDestinataire);
  LabelAdresseDestinataire->GetFont()->SetStyle(fsBold);
  LabelAdresseDestinataire->SetAlign(alLeft);
  CreerComposantDans(EditAdresseDestinataire, this);
  EditAdresseDestinataire->SetParent(PanelAdresseDestinataire);
  // Stays hidden here: it receives the contact address in SurAffichage, while the label is what
  // displays it.
  EditAdresseDestinataire->SetVisible(false);
  TKzSkinPanel* ligneObjet = nullptr;
  panneau(PanelObjet, this, alTop, 0);
  CreerComposantDans(EditObjet, this);
  ligne(ligneObjet, PanelObjet, LabelObjet, FicheCourrierAssistance_RS_Objet, nullptr, EditObjet);
  EditObjet->OnExit = TNotifyEvent(this, &TFicheEnvoiCourrierAssistance::EditObjetExit);

  panneau(PanelAccesSAV, this, alTop, 2 * kMargeCourrierAssistance);
  CreerComposantDans(Separateur, this);
  Separateur->SetParent(PanelAccesSAV);
  Separateur->Shape = bsTopLine;
  Separateur->SetMargins(
      {kMargeCourrierAssistance, kMargeCourrierAssistance, kMargeCourrierAssistance, 0});
  Separateur->SetAlignWithMargins(true);
  Separateur->SetAlign(alClient);

  // The request's details: attachments and function.
  panneau(PanelDetailDemande, this, alTop, 0);
  libelle(LabelDetailDemande, PanelDetailDemande,
          ChargerChaine(FicheCourrierAssistance_RS_DetailDemande));
  LabelDetailDemande->GetFont()->SetStyle(fsBold);
  LabelDetailDemande->SetMargins({kMargeCourrierAssistance, 0, 0, 2});
  LabelDetailDemande->SetAlignWithMargins(true);
  LabelDetailDemande->SetAlign(alTop);
  panneau(PanelPiecesJointes, PanelDetailDemande, alTop, 0);
  // The loop goes over the addresses of the two fields because it creates the boxes and must store
  // them there. Preparer later binds each box to an attachment, or hides it.
  for (TKzCheckBox** caseACocher : {&CBPieceJointe0, &CBPieceJointe1}) {
    CreerComposantDans(*caseACocher, this);
    (*caseACocher)->SetParent(PanelPiecesJointes);
    (*caseACocher)->SetHeight(kHauteurLigneCourrierAssistance - 4);
    (*caseACocher)->SetMargins({kMargeCourrierAssistance, 2, kMargeCourrierAssistance, 0});
    (*caseACocher)->SetAlignWithMargins(true);
    (*caseACocher)->SetTop(10000);
    (*caseACocher)->SetAlign(alTop);
    (*caseACocher)->OnClick =
        TNotifyEvent(this, &TFicheEnvoiCourrierAssistance::CheckBoxPieceJointeClick);
  }
  panneau(PanelPiecesJointesutilisateur, PanelPiecesJointes, alTop,
          kHauteurLigneCourrierAssistance);
  PanelPiecesJointesutilisateur->SetMargins(
      {kMargeCourrierAssistance, 2, kMargeCourrierAssistance, 0});
  PanelPiecesJointesutilisateur->SetAlignWithMargins(true);
  libelle(LabelJoindre, PanelPiecesJointesutilisateur,
          ChargerChaine(FicheCourrierAssistance_RS_Joindre));
  LabelJoindre->Layout = tlCenter;
  LabelJoindre->SetAlign(alLeft);
  CreerComposantDans(BtnPieceJointe, this);
  BtnPieceJointe->SetParent(PanelPiecesJointesutilisateur);
  // A Left of 10000 docks the button after the label Joindre rather than before it.
  BtnPieceJointe->SetBounds(10000, 0, kHauteurLigneCourrierAssistance,
                            kHauteurLigneCourrierAssistance);
  BtnPieceJointe->SetAlign(alLeft);
  BtnPieceJointe->SetGlyphe(kGlypheTrombone, clNone);
  BtnPieceJointe->OnClick = TNotifyEvent(this, &TFicheEnvoiCourrierAssistance::BtnPieceJointeClick);
  CreerComposantDans(KzEditPiecesJointes, this);
  KzEditPiecesJointes->SetParent(PanelPiecesJointesutilisateur);
  // The text is produced by RafraichirPiecesJointes and its layout is relied on to find a file
  // from the caret, so typing must not alter it. Removal goes through the key handler instead.
  KzEditPiecesJointes->SetReadOnly(true);
  KzEditPiecesJointes->SetShowHint(true);
  KzEditPiecesJointes->SetMargins({2, 1, 0, 1});
  KzEditPiecesJointes->SetAlignWithMargins(true);
  KzEditPiecesJointes->SetAlign(alClient);
  KzEditPiecesJointes->OnDblClick =
      TNotifyEvent(this, &TFicheEnvoiCourrierAssistance::KzEditPiecesJointesDblClick);
  KzEditPiecesJointes->OnKeyDown =
      TKeyEvent(this, &TFicheEnvoiCourrierAssistance::KzEditPiecesJointesKeyDown);
  panneau(PanelFonctionDemande, PanelDetailDemande, alTop, 0);
  TKzSkinPanel* ligneFonction = nullptr;
  CreerComposantDans(ComboFonction, this);
  ligne(ligneFonction, PanelFonctionDemande, LabelFonctionDemande,
        FicheCourrierAssistance_RS_FonctionDemande, &LabelAsterisqueFonction, ComboFonction);
  // Free typing is excluded, so a selected index matches an entry of FCodesFonctions.
  ComboFonction->SetStyle(csDropDownList);
  ComboFonction->OnChange = TNotifyEvent(this, &TFicheEnvoiCourrierAssistance::ComboFonctionChange);

  // The description takes the rest.
  panneau(PanelDescription, this, alClient, 0);
  panneau(PanelLabelDescription, PanelDescription, alTop, kHauteurLigneCourrierAssistance);
  PanelLabelDescription->SetMargins({kMargeCourrierAssistance, 0, kMargeCourrierAssistance, 0});
  PanelLabelDescription->SetAlignWithMargins(true);
  libelle(LabelDescription, PanelLabelDescription,
          ChargerChaine(FicheCourrierAssistance_RS_Description));
  LabelDescription->Layout = tlCenter;
  LabelDescription->SetAlign(alLeft);
  asterisque(LabelAsterisqueDescription, PanelLabelDescription);
  LabelAsterisqueDescription->Layout = tlCenter;
  // Same use of 10000 as for the panels, here to come after the label on the left.
  LabelAsterisqueDescription->SetLeft(10000);
  LabelAsterisqueDescription->SetAlign(alLeft);
  libelle(LabelCourtoisie, PanelDescription, ChargerChaine(FicheCourrierAssistance_RS_Courtoisie));
  LabelCourtoisie->Alignment = taCenter;
  LabelCourtoisie->SetMargins({kMargeCourrierAssistance, 2, kMargeCourrierAssistance, 0});
  LabelCourtoisie->SetAlignWithMargins(true);
  LabelCourtoisie->SetAlign(alBottom);
  CreerComposantDans(MemoDescription, this);
  MemoDescription->SetParent(PanelDescription);
  MemoDescription->SetShowCharCount(false);
  MemoDescription->SetMargins({kMargeCourrierAssistance, 0, kMargeCourrierAssistance, 0});
  MemoDescription->SetAlignWithMargins(true);
  MemoDescription->SetAlign(alClient);
  MemoDescription->OnChange =
      TNotifyEvent(this, &TFicheEnvoiCourrierAssistance::MemoDescriptionChange);
}

// Binds the form to a request and adapts it to what the request allows: caption of the OK button,
// choice of the sending method, functions and attachments. It only sets up choices and visibility;
// the field values are copied by SurAffichage, so this call has to precede the display.
void TFicheEnvoiCourrierAssistance::Preparer(TCourrierAssistance& ACourrier, bool AEtapeSuivante) {
  // Only the address is kept. Several exit and phone handlers use it without a null test, so they
  // count on this assignment having been made.
  FCourrier = &ACourrier;
  BtnValider->SetCaption(ChargerChaine(AEtapeSuivante ? FicheCourrierAssistance_RS_Suivant
                                                      : FicheCourrierAssistance_RS_Envoyer));
  BtnParametresAvances->SetVisible(ACourrier.StrategieMethodeEnvoi() ==
                                   TypeStrategieMethodeEnvoiCA::SME_PermettreChoix);
  const TypePiecesJointesCourrierAssistance& pieces = ACourrier.PiecesJointes();
  PanelPiecesJointes->SetVisible(!pieces.empty());

  const TypeFonctionsDemandesTRQ& fonctions = ACourrier.FonctionsDemandes();
  PanelFonctionDemande->SetVisible(!fonctions.empty());
  ComboFonction->GetItems()->Clear();
  // Filled in step with the combo: entry i of the list has its code at index i. Adding, sorting or
  // removing on one side alone would send the wrong code.
  FCodesFonctions.clear();
  for (const TypeFonctionDemandeTRQ& fonction : fonctions) {
    ComboFonction->GetItems()->Add(fonction.Libelle);
    FCodesFonctions.push_back(fonction.CodeTRQ);
  }

  TKzCheckBox* const cases[] = {CBPieceJointe0, CBPieceJointe1};
  size_t casesPrises = 0;
  // Attachments with a check box take the two boxes in turn, the others are tried for the two
  // interfaces the form uses. With a boxed, an unboxed and another boxed attachment, the boxes get
  // Tag 0 and Tag 2.
  for (size_t i = 0; i < pieces.size(); ++i) {
    const IPtr<IPieceJointeCourrierAssistance>& piece = pieces[i];
    if (!piece->AvecCaseACocher()) {
      // The first attachment that supports the interface is kept and later ones are ignored. Name,
      // ticket number and description are then copied to it as well as to the request.
      if (!FAccesBase) FAccesBase = Supports<IPieceJointeInfosAccesBaseClient>(piece);
      if (!FFichiersLibres) FFichiersLibres = Supports<IPieceJointeFichiersLibres>(piece);
      continue;
    }
    // Once both boxes are taken, a further attachment with a check box gets none and keeps the
    // selection it came with.
    if (casesPrises == std::size(cases)) continue;
    TKzCheckBox& caseACocher = *cases[casesPrises++];
    // The Tag is the index in PiecesJointes(), not the rank of the box. CheckBoxPieceJointeClick
    // and CloseQuery use it to find the attachment, so the list must keep its order while the form
    // is open.
    caseACocher.Tag = static_cast<intptr_t>(i);
    caseACocher.SetCaption(piece->GetLibelle());
    caseACocher.SetEnabled(piece->EstActivee());
    CocherCaseSansOnClick(caseACocher, piece->GetSelectionnee());
  }
  // A box left over has no attachment behind its Tag; being hidden is also what makes CloseQuery
  // skip it.
  for (size_t i = casesPrises; i < std::size(cases); ++i) cases[i]->SetVisible(false);
  PanelPiecesJointesutilisateur->SetVisible(FFichiersLibres != nullptr);
  // Covers a window that exists before the free files are known. Without a handle yet, CreateWnd
  // registers later; the test on FCibleDepot avoids a second registration on the same window.
  if (FFichiersLibres && HandleAllocated() && !FCibleDepot) {
    FCibleDepot = CreerReference<IDropTarget, TCibleDepotCourrier>(*this);
    RegisterDragDrop(GetHandle(), FCibleDepot.get());
  }
}

// The registration belongs to the window handle, so a window that is destroyed and created again
// needs a new one. Before Preparer has found the free files there is nothing to register.
void TFicheEnvoiCourrierAssistance::CreateWnd() {
  TKzSkinForm::CreateWnd();
  if (FFichiersLibres) {
    FCibleDepot = CreerReference<IDropTarget, TCibleDepotCourrier>(*this);
    RegisterDragDrop(GetHandle(), FCibleDepot.get());
  }
}

void TFicheEnvoiCourrierAssistance::DestroyWnd() {
  // Revoked before the base class destroys the window, while the handle is still valid. This also
  // ends the system's hold on the target, which refers to the form.
  if (FCibleDepot) RevokeDragDrop(GetHandle());
  FCibleDepot = nullptr;
  TKzSkinForm::DestroyWnd();
}

// Copies the request into the fields. The blocks are laid out even without a request; the rest
// needs one.
void TFicheEnvoiCourrierAssistance::SurAffichage() {
  TKzSkinForm::SurAffichage();
  // The support address is shown only to whoever debugs the console.
  PanelAdresseDestinataire->SetVisible(OptionsCommunProduits().debug);
  // Comes after the address line has been shown or hidden, since that line counts in the height of
  // its block.
  DisposerBlocs();
  if (!FCourrier) return;
  TCourrierAssistance& courrier = *FCourrier;
  EditNom->SetText(courrier.NomExpediteur());
  EditEtablissement->SetText(courrier.NomEtablissement());
  PanelTelephone->SetNumero(TypeGenreTelephone::TGTFixe, courrier.Telephone().GetNumero());
  PanelTelephone->SetIndicatif(TypeGenreTelephone::TGTFixe, courrier.Telephone().GetIndicatif());
  PanelTelephone->SetNumero(TypeGenreTelephone::TGTMobile, courrier.Portable().GetNumero());
  PanelTelephone->SetIndicatif(TypeGenreTelephone::TGTMobile, courrier.Portable().GetIndicatif());
  TUtilitaireAdresseEmail::EditerDesAdresses(courrier.EmailContact(), EditAdresseDestinataire);
  TUtilitaireAdresseEmail::EditerDesAdresses(courrier.AdresseExpediteur(), EditEmail);
  LabelReference->SetCaption(
      Format(ChargerChaine(FicheCourrierAssistance_RS_Reference), {courrier.NumeroClient()}));
  EditNumTicket->SetText(courrier.NumTicket());
  LabelAdresseDestinataire->SetCaption(Format(
      ChargerChaine(FicheCourrierAssistance_RS_AdresseDestinataire), {courrier.EmailContact()}));
  EditObjet->SetText(courrier.ObjetDemande());
  MemoDescription->SetTexteIndicatif(ChargerChaine(FicheCourrierAssistance_RS_TexteIndicatif));
  MemoDescription->SetTexte(courrier.Description());
  // Selects the function already recorded in the request. If no code matches, the selection is
  // left as it is; if a code appears twice, the last one wins.
  for (size_t i = 0; i < FCodesFonctions.size(); ++i)
    if (FCodesFonctions[i] == courrier.CodeFonctionDemande())
      ComboFonction->SetItemIndex(static_cast<int32_t>(i));
  RafraichirPiecesJointes();
  // The asterisks were already red when created; the note on mandatory fields gets its colour only
  // here.
  for (TKzLabel* rouge : {LabelObligatoire, LabelAsterisqueNom, LabelAsterisqueEmail,
                          LabelAsterisqueTel, LabelAsterisqueFonction, LabelAsterisqueDescription})
    rouge->GetFont()->SetColor(clRed);
}

void TFicheEnvoiCourrierAssistance::ChangeScale(int32_t AM, int32_t AD) {
  TKzSkinForm::ChangeScale(AM, AD);
  // The base class scales the sizes, then the heights are worked out again from the scaled lines
  // and the new label widths.
  DisposerBlocs();
}

// The blocks are as high as their visible lines, the inner ones first; the description takes
// what they leave.
void TFicheEnvoiCourrierAssistance::DisposerBlocs() {
  // ChangeScale can call this before InitialiserFiche has built the panels.
  if (!PanelDetailDemande) return;
  // Done first, because the place of the phones' asterisk depends on the width given to the name's
  // label.
  AlignerEditions();
  // In the column of the other asterisks, after the phones' title.
  LabelAsterisqueTel->SetBounds(LabelAsterisqueNom->GetParent()->GetLeft() +
                                    LabelAsterisqueNom->GetLeft() - PanelTelephone->GetLeft(),
                                0, LabelAsterisqueTel->GetWidth(), LabelAsterisqueTel->GetHeight());
  // PanelDetailDemande contains the two blocks before it, so their heights must be set before its
  // own is measured. At 96 dpi, the subject's block holds one line at Top 2 and 27 high, with no
  // bottom margin, which gives 29.
  for (TKzSkinPanel* bloc : {PanelPiecesJointes, PanelFonctionDemande, PanelDetailDemande,
                             PanelExpediteur, PanelDestinataire, PanelObjet}) {
    // Docks the children again first, so that the positions read below take the current visibility
    // and sizes into account.
    bloc->Realign();
    int32_t bas = 0;
    for (int32_t i = 0; i < bloc->GetControlCount(); ++i) {
      const TControl* controle = bloc->GetControls(i);
      // A hidden control may keep an old position; counting it would leave a gap. A block with
      // nothing visible gets a height of 0.
      if (!controle->GetVisible()) continue;
      const int32_t marge = controle->GetAlignWithMargins() ? controle->GetMargins().Bottom : 0;
      bas = std::max(bas, controle->GetTop() + controle->GetHeight() + marge);
    }
    bloc->SetHeight(bas);
  }
  // The form docks its blocks again with their new heights, which is what gives the description
  // the remainder.
  Realign();
}

// The three sender's edits start after the widest of their labels, the establishment's, which
// has no asterisk, as far as the others.
void TFicheEnvoiCourrierAssistance::AlignerEditions() {
  int32_t largeur = 0;
  for (TKzLabel* libelle : {LabelNom, LabelEmail, LabelEtablissement}) {
    // A previous pass fixed the width, so automatic sizing is turned on again to measure the text
    // at the current font; otherwise the old width would be measured.
    libelle->SetAutoSize(true);
    libelle->AdjustBounds();
    largeur = std::max(largeur, libelle->GetWidth());
  }
  for (TKzLabel* libelle : {LabelNom, LabelEmail, LabelEtablissement}) {
    libelle->SetAutoSize(false);
    // If the widest text is 120 and the asterisk 8, name and e-mail get 120 followed by the
    // asterisk, and the establishment gets 128: the three edits start at the same place.
    libelle->SetWidth(libelle == LabelEtablissement ? largeur + LabelAsterisqueNom->GetWidth()
                                                    : largeur);
  }
}

void TFicheEnvoiCourrierAssistance::EditNomExit(TObject*) {
  FCourrier->SetNomExpediteur(EditNom->GetText());
  // The attachment keeps its own copy of the name, which has to follow the request's.
  if (FAccesBase) FAccesBase->SetNom(EditNom->GetText());
}

void TFicheEnvoiCourrierAssistance::EditEmailExit(TObject*) {
  // The field is rewritten from its own text first, then read back, so the request receives the
  // addresses as the field shows them and not the raw typing.
  TUtilitaireAdresseEmail::EditerDesAdresses(EditEmail->GetText(), EditEmail);
  FCourrier->SetAdresseExpediteur(EditEmail->GetText());
}

void TFicheEnvoiCourrierAssistance::EditEtablissementExit(TObject*) {
  FCourrier->SetNomEtablissement(EditEtablissement->GetText());
}

void TFicheEnvoiCourrierAssistance::EditNumTicketExit(TObject*) {
  FCourrier->SetNumTicket(EditNumTicket->GetText());
  if (FAccesBase) FAccesBase->SetNumTicket(EditNumTicket->GetText());
}

void TFicheEnvoiCourrierAssistance::EditObjetExit(TObject*) {
  FCourrier->SetObjetDemande(EditObjet->GetText());
}

// Each change rather than on leaving: the rich edit tells no exit, and the text is the same.
void TFicheEnvoiCourrierAssistance::MemoDescriptionChange(TObject*) {
  // Text changes can be signalled before Preparer has given a request.
  if (!FCourrier) return;
  FCourrier->Description() = MemoDescription->GetTexte();
  if (FAccesBase) FAccesBase->SetDescription(FCourrier->Description());
}

void TFicheEnvoiCourrierAssistance::PhonesChange(TypeGenreTelephone AGenre, const String& AValeur) {
  // Number and dialling code come through separate events. This one carries the number with an
  // empty code, IndicatifsChange carries the code with an empty number, and each goes to a
  // different setter. Any type other than landline or mobile is ignored.
  const TypeTelephone telephone(u"", AValeur);
  if (AGenre == TypeGenreTelephone::TGTFixe) FCourrier->SetTelephone(telephone);
  if (AGenre == TypeGenreTelephone::TGTMobile) FCourrier->SetPortable(telephone);
}

void TFicheEnvoiCourrierAssistance::IndicatifsChange(TypeGenreTelephone AGenre,
                                                     const String& AValeur) {
  const TypeTelephone telephone(AValeur, u"");
  if (AGenre == TypeGenreTelephone::TGTFixe) FCourrier->SetTelephoneInd(telephone);
  if (AGenre == TypeGenreTelephone::TGTMobile) FCourrier->SetPortableInd(telephone);
}

void TFicheEnvoiCourrierAssistance::CheckBoxPieceJointeClick(TObject* ASender) {
  auto* caseACocher = dynamic_cast<TKzCheckBox*>(ASender);
  if (!caseACocher || !FCourrier) return;
  // Records the choice at once through the index that Preparer put in the Tag; at() throws if that
  // index no longer exists in the list.
  FCourrier->PiecesJointes()
      .at(static_cast<size_t>(caseACocher->Tag))
      ->SetSelectionnee(caseACocher->GetChecked());
}

void TFicheEnvoiCourrierAssistance::ComboFonctionChange(TObject*) {
  // The index is -1 when nothing is selected; the request then keeps the code it had.
  const int32_t index = ComboFonction->GetItemIndex();
  if (index >= 0 && static_cast<size_t>(index) < FCodesFonctions.size())
    FCourrier->SetCodeFonctionDemande(FCodesFonctions[static_cast<size_t>(index)]);
}

void TFicheEnvoiCourrierAssistance::BtnParametresAvancesClick(TObject*) {
  // The dialog works on an integer passed by reference, and the request changes only if the dialog
  // returns true. The button leading here is shown only under the strategy SME_PermettreChoix.
  int32_t methode = static_cast<int32_t>(FCourrier->GetMethodeEnvoi());
  if (TFicheCourrierParamAvances::Choisir(methode))
    FCourrier->SetMethodeEnvoi(static_cast<TCourrierAssistanceSimple::TypeMethodeEnvoi>(methode));
}

void TFicheEnvoiCourrierAssistance::LabelAdresseDestinataireDblClick(TObject*) {
  // A plain double click does nothing; the key test must succeed as well.
  if (!FCourrier || !ShiftEtCtrlEnfonces()) return;
  // A copy is edited, so giving up the dialog leaves the request's address untouched. The caption
  // is then rebuilt from the request, and so shows what it really holds.
  String adresse = FCourrier->EmailContact();
  if (!TFicheChangementAdresseContact::Saisir(adresse)) return;
  FCourrier->SetEmailContact(adresse);
  LabelAdresseDestinataire->SetCaption(Format(
      ChargerChaine(FicheCourrierAssistance_RS_AdresseDestinataire), {FCourrier->EmailContact()}));
}

void TFicheEnvoiCourrierAssistance::BtnPieceJointeClick(TObject*) {
  if (!FFichiersLibres) return;
  TStringList fichiers;
  const bool choisis = TKzDialogueFichiers::ChoisirFichiers(
      fichiers, FFichiersLibres->GetFiltre(), u"", u"",
      ChargerChaine(FicheCourrierAssistance_RS_SelectionFichiers), u"",
      ofOverwritePrompt | ofHideReadOnly | ofAllowMultiSelect | ofFileMustExist | ofEnableSizing,
      this);
  std::vector<String> chemins;
  // choisis is tested in the loop condition, so a cancelled dialog leaves the list empty and the
  // method stops just after.
  for (int32_t i = 0; choisis && i < fichiers.GetCount(); ++i) chemins.push_back(fichiers.Get(i));
  if (chemins.empty()) return;
  AjouterFichiers(chemins);
  // Warns straight away, but the files stay in the list: the user has to remove some, and
  // CloseQuery runs the same check again before sending.
  VerifierTaillePiecesJointes(u"");
}

// Common to the file dialog and the drop. It does not check the size; without free files it does
// nothing.
void TFicheEnvoiCourrierAssistance::AjouterFichiers(const std::vector<String>& AChemins) {
  if (!FFichiersLibres) return;
  for (const String& chemin : AChemins) FFichiersLibres->Ajouter(chemin);
  RafraichirPiecesJointes();
}

void TFicheEnvoiCourrierAssistance::KzEditPiecesJointesDblClick(TObject*) {
  KzEditPiecesJointes->SelectAll();
}

// The names lie in the text as "a.txt; b.pdf;": the first takes its length + 1 characters, each
// next one its length + 2; every file whose span meets the selection (or the caret) goes.
void TFicheEnvoiCourrierAssistance::KzEditPiecesJointesKeyDown(TObject*, uint16_t& AKey,
                                                               TShiftState) {
  // Other keys pass through untouched, so moving the caret and copying still work.
  if (AKey != VK_DELETE && AKey != VK_BACK) return;
  if (!FFichiersLibres) return;
  const int32_t debutSelection = KzEditPiecesJointes->GetSelStart();
  const int32_t longueurSelection = KzEditPiecesJointes->GetSelLength();
  // A caret at the very start, with nothing selected, designates no file.
  if (debutSelection == 0 && longueurSelection == 0) return;
  const int32_t finSelection = debutSelection + longueurSelection;
  int32_t debut = 0;
  bool premier = true;
  std::vector<String> aRetirer;
  // Walks through the files in the order in which RafraichirPiecesJointes wrote them. For "a.txt;
  // b.pdf;" the spans are 0 to 6 and 6 to 13. A selection from 2 to 4 removes a.txt, since 0 <= 4
  // and 6 > 2, and leaves b.pdf, since 6 is beyond 4.
  for (const IPtr<IPieceJointeCourrierAssistance>& fichier : FichiersSelectionnes()) {
    const int32_t fin =
        debut + static_cast<int32_t>(fichier->GetLibelle().size()) + (premier ? 1 : 2);
    if (debut <= finSelection && fin > debutSelection) aRetirer.push_back(fichier->GetNomFichier());
    debut = fin;
    premier = false;
  }
  // Deselected only after the walk, so that the spans are computed on the list matching the text
  // on screen.
  for (const String& chemin : aRetirer) FFichiersLibres->Deselectionner(chemin);
  // The key is consumed, and the field is then rewritten from the remaining selection.
  AKey = 0;
  RafraichirPiecesJointes();
}

std::vector<IPtr<IPieceJointeCourrierAssistance>>
TFicheEnvoiCourrierAssistance::FichiersSelectionnes() const {
  std::vector<IPtr<IPieceJointeCourrierAssistance>> fichiers;
  if (!FFichiersLibres) return fichiers;
  // The pointers are moved out of the list, which requires GetPiecesJointes to return a list of
  // its own; with a reference to its internal one, this would empty the attachment.
  for (IPtr<IPieceJointeCourrierAssistance>& fichier : FFichiersLibres->GetPiecesJointes())
    if (fichier->GetSelectionnee()) fichiers.push_back(std::move(fichier));
  return fichiers;
}

// Rewrites the field from the selected files, and so has to follow each change of that selection.
// The "name;" layout with a space between files is what KzEditPiecesJointesKeyDown counts on:
// changing the separator means changing its arithmetic.
void TFicheEnvoiCourrierAssistance::RafraichirPiecesJointes() {
  String texte;
  for (const IPtr<IPieceJointeCourrierAssistance>& fichier : FichiersSelectionnes()) {
    if (!texte.empty()) texte += u" ";
    texte += fichier->GetLibelle() + u";";
  }
  const bool vide = texte.empty();
  // Disabled while it shows the prompt, so that the prompt cannot be selected or handled as a list
  // of files.
  KzEditPiecesJointes->SetEnabled(!vide);
  KzEditPiecesJointes->SetAlignment(vide ? taCenter : taLeftJustify);
  KzEditPiecesJointes->SetText(vide ? ChargerChaine(FicheCourrierAssistance_RS_GlisserFichiers)
                                    : texte);
  // The hint receives the list itself, empty when there are no files, and gives the names that the
  // field is too narrow to show.
  KzEditPiecesJointes->SetHint(texte);
}

// Returns true when there are no free files, as there is nothing to weigh. ATitre is the title of
// the error: the file dialog passes an empty one, CloseQuery the impossible sending.
bool TFicheEnvoiCourrierAssistance::VerifierTaillePiecesJointes(StringView ATitre) {
  if (!FFichiersLibres) return true;
  const IPtr<IProgression> patience =
      CreerProgressionPatience({TKzPatienceOption::KzPOInfinie},
                               ChargerChaine(FicheCourrierAssistance_RS_VerificationPiecesJointes));
  patience->Afficher();
  const bool acceptable = FFichiersLibres->TailleAcceptable();
  // Hidden before the error appears, so that the waiting window does not stay up with the message.
  patience->Masquer();
  if (!acceptable)
    ErreurSimpleAvecTitre(Format(ChargerChaine(FicheCourrierAssistance_RS_TailleTropImportante),
                                 {FFichiersLibres->GetTailleMax() / 1000000}),
                          ATitre);
  return acceptable;
}

void TFicheEnvoiCourrierAssistance::Refuser(StringView AMessage, TWinControl* AFocus) {
  ErreurSimpleAvecTitre(AMessage, ChargerChaine(FicheCourrierAssistance_RS_EnvoiImpossible));
  // Tested because the control may be hidden or disabled, in which case it cannot take the focus.
  if (AFocus && AFocus->CanFocus()) AFocus->SetFocus();
}

// Returning false keeps the form open. The checks stop at the first failure, so the user sees one
// message at a time: address format, ticket number, mandatory fields, then the size of the
// attachments, which comes last because it shows a waiting window.
bool TFicheEnvoiCourrierAssistance::CloseQuery() {
  if (!TKzSkinForm::CloseQuery()) return false;
  // Cancelling, or closing in any way other than with mrOk, needs no valid request.
  if (ModalResult != mrOk || !FCourrier) return true;
  TCourrierAssistance& courrier = *FCourrier;
  courrier.SetEmailContact(courrier.EmailContact());
  // Brings the selection into line with the boxes before sending. A disabled box counts as not
  // selected even when ticked, which the click handler does not do; hidden boxes are skipped
  // because their Tag designates nothing.
  for (TKzCheckBox* caseACocher : {CBPieceJointe0, CBPieceJointe1})
    if (caseACocher->GetVisible())
      courrier.PiecesJointes()
          .at(static_cast<size_t>(caseACocher->Tag))
          ->SetSelectionnee(caseACocher->GetEnabled() && caseACocher->GetChecked());

  if (!TOutilsAdresseMail::SontCorrectementFormees(courrier.AdresseExpediteur())) {
    Refuser(ChargerChaine(FicheCourrierAssistance_RS_FormatEmail), EditEmail);
    return false;
  }
  String message;
  // On refusal, message comes back filled in and is shown as it is.
  if (!VerifierNumeroTicket(courrier.NumTicket(), courrier.NumeroClient(), false, message)) {
    Refuser(message, EditNumTicket);
    return false;
  }
  // Doubles as the result of the switch: still null after it, no mandatory field is reported and
  // the checks go on. A new error value needs its own case, or it would be let through.
  TWinControl* focus = nullptr;
  switch (courrier.VerificationConformiteInfos()) {
    case TypeErreurConformiteInfos::TECIDescription:
      focus = MemoDescription;
      break;
    case TypeErreurConformiteInfos::TECINomExpediteur:
      focus = EditNom;
      break;
    case TypeErreurConformiteInfos::TECITelephone:
      // The panel takes no caret: its landline number does.
      focus = PanelTelephone->GetLigne(TypeGenreTelephone::TGTFixe)->GetEditionNumero();
      break;
    case TypeErreurConformiteInfos::TECIEmail:
      focus = EditEmail;
      break;
    case TypeErreurConformiteInfos::TECIFonctionDemande:
      focus = ComboFonction;
      break;
    default:
      break;
  }
  if (focus) {
    Refuser(ChargerChaine(FicheCourrierAssistance_RS_ChampObligatoire), focus);
    return false;
  }
  if (!VerifierTaillePiecesJointes(ChargerChaine(FicheCourrierAssistance_RS_EnvoiImpossible))) {
    // The field is disabled when it lists no file, hence the test before giving it the focus.
    if (KzEditPiecesJointes->CanFocus()) KzEditPiecesJointes->SetFocus();
    return false;
  }
  return true;
}
