/*
 * Asks in a modal dialog for the names, login and password of a new user. SaisirNouvelUtilisateur
 * makes the form, lets Initialiser set its texts and places, fills the edits and reads them back
 * after validation. SaisieChange enables Valider while the entries are complete, and BtnOKClick
 * then checks the password against the constraints before it closes the form. The constraints'
 * viewer is made when the form is shown, and AjusterHauteur fits the form around it whenever its
 * height may have changed.
 */
#include "console/application/FicheCreationNouvelUtilisateur.h"

#include <algorithm>
#include <utility>

#include "CommunProduits/Base/ChainesRessources.h"
#include "CommunProduits/Base/Format.h"
#include "CommunProduits/Objets/Texte/Decoupage.h"
#include "CommunProduits/Securite/Crypto/Effacement.h"

// The default title, kept when the caller passes an empty caption.
KZ_CHAINE_RESSOURCE(FicheCreationNouvelUtilisateur, Titre,
                    u"Création du premier superadministrateur");
KZ_CHAINE_RESSOURCE(FicheCreationNouvelUtilisateur, Nom, u"Nom :");
KZ_CHAINE_RESSOURCE(FicheCreationNouvelUtilisateur, Prenom, u"Prénom :");
KZ_CHAINE_RESSOURCE(FicheCreationNouvelUtilisateur, Login, u"Identifiant de connexion");
// Initialiser replaces %d with the minimum length given to the constructor.
KZ_CHAINE_RESSOURCE(FicheCreationNouvelUtilisateur, MotDePasse,
                    u"Saisie du mot de passe (au moins %d caractères ) :");
KZ_CHAINE_RESSOURCE(FicheCreationNouvelUtilisateur, Confirmation,
                    u"Confirmation du mot de passe :");
KZ_CHAINE_RESSOURCE(FicheCreationNouvelUtilisateur, Valider, u"Valider");
KZ_CHAINE_RESSOURCE(FicheCreationNouvelUtilisateur, Annuler, u"Annuler");

namespace {

// Places at 96 dpi: the margin, a row of the fields, the edits' width, the buttons' panel.
constexpr int32_t kMargeNouvelUtilisateur = 8;
constexpr int32_t kPasLigneNouvelUtilisateur = 27;
constexpr int32_t kLargeurEditionNouvelUtilisateur = 220;
constexpr int32_t kHauteurBoutonsNouvelUtilisateur = 33;
// Counted after the spaces around the login are trimmed.
constexpr size_t kLongueurMinLogin = 2;

// Posted to itself once shown: the modal loop focuses the form when shown, the last name takes
// the focus at the next turn.
constexpr UINT WM_FOCUS_NOUVEL_UTILISATEUR = 0x3421;

// The clear text of a value, empty for one never set.
template <class T, class TLecture>
String EnClairOuVide(const T& AValeur, TLecture ALecture) {
  return AValeur.ValeurOffusquee.empty() ? String() : (AValeur.*ALecture)();
}

}  // namespace

TFicheCreationNouvelUtilisateur::TFicheCreationNouvelUtilisateur(
    TCleComposant ACle, TComponent* AOwner, int32_t ATailleMinMotDePasse,
    TypeOptionsGenerationMotDePasse AOptionsGenerationMotDePasse)
    : TKzSkinForm(ACle, AOwner, CreateNew, ChargerChaine(FicheCreationNouvelUtilisateur_RS_Titre),
                  1),
      FTailleMinMotDePasse(ATailleMinMotDePasse),
      FOptionsGenerationMotDePasse(AOptionsGenerationMotDePasse) {}

// Makes a frameless panel owned by the form and aligned as asked.
TKzSkinPanel* TFicheCreationNouvelUtilisateur::Panneau(TAlign AAlign) {
  auto* panneau = CreerComposant<TKzSkinPanel>(this);
  panneau->BorderStyle = bsNone;
  panneau->BevelOuter = bvNone;
  panneau->BevelInner = bvNone;
  panneau->SetParent(this);
  panneau->SetAlign(AAlign);
  return panneau;
}

void TFicheCreationNouvelUtilisateur::InitialiserFiche() {
  TKzSkinForm::InitialiserFiche();
  SetPosition(poMainFormCenter);
  // The three panels are not aligned: Initialiser stacks them by hand and AjusterHauteur moves the
  // lower ones when the messages grow.
  PanelMotDePasse = Panneau(alNone);
  PanelMessages = Panneau(alNone);
  PanelBouton = Panneau(alNone);

  CreerComposantDans(LabelExplication, this);
  LabelExplication->SetParent(PanelMotDePasse);
  LabelExplication->SetVisible(false);
  // Creates a label and its edit. Every edit reports to SaisieChange, since any of them can make
  // the form complete or incomplete.
  const auto ligne = [this](TKzLabel*& ALibelle, auto*& AEdition) {
    CreerComposantDans(ALibelle, this);
    ALibelle->SetParent(PanelMotDePasse);
    CreerComposantDans(AEdition, this);
    AEdition->SetParent(PanelMotDePasse);
    AEdition->OnChange = TNotifyEvent(this, &TFicheCreationNouvelUtilisateur::SaisieChange);
  };
  ligne(LabelNom, EditNom);
  ligne(LabelPrenom, EditPrenom);
  ligne(LabelLogin, EditLogin);
  ligne(LblMotDePasse, EditMotDePasse);
  ligne(LblConfirmationMDP, EditMotDePasseConf);

  const auto bouton = [this](TKzButton*& ABouton, TAlign AAlign) {
    CreerComposantDans(ABouton, this);
    ABouton->SetParent(PanelBouton);
    ABouton->SetMargins({5, 5, 0, 5});
    ABouton->SetAlignWithMargins(true);
    // The parent is already set, so the count includes this button: 100 for Valider, then 200 for
    // Annuler. These left positions must be given before the alignment, which uses them to keep
    // Valider on the left.
    const int32_t rang = 100 * PanelBouton->GetControlCount();
    ABouton->SetBounds(rang, 0, 69, ABouton->GetHeight());
    ABouton->SetAlign(AAlign);
  };
  // Valider left of Annuler, as in the console's other dialogs.
  bouton(BtnOK, alRight);
  BtnOK->Default = true;
  bouton(BtnCancel, alRight);
  BtnCancel->ModalResult = mrCancel;
  BtnCancel->Cancel = true;
  // Valider has no modal result of its own: BtnOKClick sets it once the password passes, otherwise
  // the click would close the form unchecked.
  BtnOK->OnClick = TNotifyEvent(this, &TFicheCreationNouvelUtilisateur::BtnOKClick);
}

// Call it once for a form, after InitialiserFiche, because it makes LabelLienPolitique. The
// captions come first: the columns are computed from the widths they give the labels.
void TFicheCreationNouvelUtilisateur::Initialiser(
    StringView AExplication, IInformationApplication& AInformationApplication) {
  LabelNom->SetCaption(ChargerChaine(FicheCreationNouvelUtilisateur_RS_Nom));
  LabelPrenom->SetCaption(ChargerChaine(FicheCreationNouvelUtilisateur_RS_Prenom));
  LabelLogin->SetCaption(ChargerChaine(FicheCreationNouvelUtilisateur_RS_Login));
  LblMotDePasse->SetCaption(
      Format(ChargerChaine(FicheCreationNouvelUtilisateur_RS_MotDePasse), {FTailleMinMotDePasse}));
  LblConfirmationMDP->SetCaption(ChargerChaine(FicheCreationNouvelUtilisateur_RS_Confirmation));
  BtnOK->SetCaption(ChargerChaine(FicheCreationNouvelUtilisateur_RS_Valider));
  // Disabled until SaisieChange finds the entries complete.
  BtnOK->SetEnabled(false);
  BtnCancel->SetCaption(ChargerChaine(FicheCreationNouvelUtilisateur_RS_Annuler));

  // The labels' column as wide as its widest caption, the edits beside it.
  const TKzLabel* const libelles[] = {LabelNom, LabelPrenom, LabelLogin, LblMotDePasse,
                                      LblConfirmationMDP};
  int32_t largeurLibelles = 0;
  for (const TKzLabel* libelle : libelles)
    largeurLibelles = std::max(largeurLibelles, libelle->GetWidth());
  // With a widest caption of 200 the edits start at 8 + 200 + 8 = 216; if the link is 150 wide,
  // the edits' 220 prevail and the form is 216 + 220 + 8 = 444 wide.
  const int32_t colonne = kMargeNouvelUtilisateur + largeurLibelles + kMargeNouvelUtilisateur;
  LabelLienPolitique = CreerComposant<TLabelLienPolitiqueMdP>(this, AInformationApplication);
  LabelLienPolitique->SetParent(PanelMotDePasse);
  // The edits' column, or the link under them when it is wider.
  const int32_t largeur =
      colonne + std::max(kLargeurEditionNouvelUtilisateur, LabelLienPolitique->GetWidth()) +
      kMargeNouvelUtilisateur;
  SetClientWidth(largeur);

  int32_t haut = kMargeNouvelUtilisateur;
  if (!AExplication.empty()) {
    // Wrapping and width are set before the text and the automatic size, so that the height read
    // below is that of the wrapped text. With no explanation the label stays hidden and takes no
    // room.
    LabelExplication->SetWordWrap(true);
    LabelExplication->SetBounds(kMargeNouvelUtilisateur, haut,
                                largeur - 2 * kMargeNouvelUtilisateur, 0);
    LabelExplication->SetCaption(AExplication);
    LabelExplication->SetAutoSize(true);
    LabelExplication->SetVisible(true);
    haut += LabelExplication->GetHeight() + kMargeNouvelUtilisateur;
  }
  const std::pair<TKzLabel*, TKzEdit*> lignes[] = {{LabelNom, EditNom},
                                                   {LabelPrenom, EditPrenom},
                                                   {LabelLogin, EditLogin},
                                                   {LblMotDePasse, EditMotDePasse},
                                                   {LblConfirmationMDP, EditMotDePasseConf}};
  // Without an explanation the rows start at 8, 35, 62, 89 and 116, and the link comes at 143.
  // Labels stand 3 lower than their edits to line up with the text inside.
  for (const auto& [libelle, edition] : lignes) {
    libelle->SetLeft(kMargeNouvelUtilisateur);
    libelle->SetTop(haut + 3);
    edition->SetBounds(colonne, haut, kLargeurEditionNouvelUtilisateur, 21);
    haut += kPasLigneNouvelUtilisateur;
  }
  LabelLienPolitique->SetLeft(colonne);
  LabelLienPolitique->SetTop(haut);
  haut += LabelLienPolitique->GetHeight() + kMargeNouvelUtilisateur;
  PanelMotDePasse->SetBounds(0, 0, largeur, haut);
  // The messages' panel has no height yet, so the buttons share its top; AjusterHauteur separates
  // them and sets the form's height once the viewer exists.
  PanelMessages->SetBounds(0, haut, largeur, 0);
  PanelBouton->SetBounds(5, haut, largeur - 10, kHauteurBoutonsNouvelUtilisateur);
}

void TFicheCreationNouvelUtilisateur::SurAffichage() {
  TKzSkinForm::SurAffichage();
  // The viewer is made at the first showing and kept if the form is shown again. It must exist
  // before AjusterHauteur, which uses it unchecked.
  if (!ViewerContraintes) {
    ViewerContraintes = TUtilitaireMotDePasseFrame::CreateViewerInitialiseSansCoches(
        PanelMessages, FTailleMinMotDePasse, FOptionsGenerationMotDePasse, false, false);
    ViewerContraintes->SetAlign(alTop);
  }
  AjusterHauteur();
  PostMessage(GetHandle(), WM_FOCUS_NOUVEL_UTILISATEUR, 0, 0);
}

// Works downwards from the viewer's height: with the messages' panel at 170 and a viewer 60 high,
// the buttons go to 230 and the client height becomes 230 + 33 = 263.
void TFicheCreationNouvelUtilisateur::AjusterHauteur() {
  PanelMessages->SetHeight(ViewerContraintes->GetHeight());
  PanelBouton->SetTop(PanelMessages->GetTop() + PanelMessages->GetHeight());
  SetClientHeight(PanelBouton->GetTop() + PanelBouton->GetHeight());
}

void TFicheCreationNouvelUtilisateur::WndProc(TMessage& AMessage) {
  if (AMessage.Msg == WM_FOCUS_NOUVEL_UTILISATEUR) {
    // The message arrives later than it was posted, so the edit is asked first whether it can
    // still take the focus.
    if (EditNom->CanFocus()) EditNom->SetFocus();
    return;
  }
  TKzSkinForm::WndProc(AMessage);
}

// Judges only whether the entries are complete: names not empty, login long enough, the two
// passwords equal, all after trimming. The password's strength is left to BtnOKClick, so Valider
// can be enabled for a password that will be turned down.
void TFicheCreationNouvelUtilisateur::SaisieChange(TObject*) {
  const StringView motDePasse = Rogner(EditMotDePasse->GetText());
  BtnOK->SetEnabled(!Rogner(EditNom->GetText()).empty() && !Rogner(EditPrenom->GetText()).empty() &&
                    Rogner(EditLogin->GetText()).size() >= kLongueurMinLogin &&
                    !motDePasse.empty() && motDePasse == Rogner(EditMotDePasseConf->GetText()));
}

void TFicheCreationNouvelUtilisateur::BtnOKClick(TObject*) {
  const StringView motDePasse = Rogner(EditMotDePasse->GetText());
  if (motDePasse != Rogner(EditMotDePasseConf->GetText())) return;
  // Also updates the viewer with the result for this password. Its height may change, so the form
  // is fitted again even when the password is refused and the dialog stays open.
  const bool respecte = TUtilitaireMotDePasseFrame::VerifContraintesUpdateFrame(
      FTailleMinMotDePasse, FOptionsGenerationMotDePasse, motDePasse, {}, false, false,
      *ViewerContraintes);
  AjusterHauteur();
  if (respecte) ModalResult = mrOk;
}

// The last four parameters go both ways: they fill the edits at first, and are overwritten only
// when the dialog ends with mrOk. On any other end the function returns false and leaves them as
// they were.
bool TFicheCreationNouvelUtilisateur::SaisirNouvelUtilisateur(
    StringView ACaption, StringView AExplication,
    TypeOptionsGenerationMotDePasse AOptionsGenerationMotDePasse, int32_t ATailleMinMotDePasse,
    IInformationApplication& AInformationApplication, String& ANom, String& APrenom,
    TypeLoginOffusque& ALogin, TypeMotDePasseOffusque& AMotDePasse) {
  auto* fiche = CreerComposant<TFicheCreationNouvelUtilisateur>(nullptr, ATailleMinMotDePasse,
                                                                AOptionsGenerationMotDePasse);
  // Frees the form on every way out: validation, cancellation or an exception.
  struct TLiberation {
    TFicheCreationNouvelUtilisateur* Fiche;
    ~TLiberation() { Detruire(Fiche); }
  } liberation{fiche};
  if (!ACaption.empty()) fiche->SetCaption(ACaption);
  fiche->Initialiser(AExplication, AInformationApplication);
  fiche->EditNom->SetText(ANom);
  fiche->EditPrenom->SetText(APrenom);
  fiche->EditLogin->SetText(EnClairOuVide(ALogin, &TypeLoginOffusque::GetLoginEnClair));
  {
    // The inner block limits the life of this clear copy to the filling of the two edits. Both
    // receive the same text, so a password given by the caller is already confirmed.
    String motDePasse = EnClairOuVide(AMotDePasse, &TypeMotDePasseOffusque::GetMotDePasseEnClair);
    const TEffacementEnFin effacement(motDePasse);
    fiche->EditMotDePasse->SetText(motDePasse);
    fiche->EditMotDePasseConf->SetText(motDePasse);
  }
  // Filled before their windows exist, the edits told nobody.
  fiche->SaisieChange(nullptr);
  // mrOk comes only from BtnOKClick, so past this line the two passwords agreed and the
  // constraints were met.
  if (fiche->ShowModal() != mrOk) return false;
  ANom = String(Rogner(fiche->EditNom->GetText()));
  APrenom = String(Rogner(fiche->EditPrenom->GetText()));
  // Obfuscating drops the spaces and controls at both ends, as the names lose them.
  ALogin = TypeLoginOffusque::Create(fiche->EditLogin->GetText());
  AMotDePasse = TypeMotDePasseOffusque::Create(fiche->EditMotDePasse->GetText());
  return true;
}
