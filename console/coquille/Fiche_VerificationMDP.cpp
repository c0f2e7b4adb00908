/*
 * Asks for a login and a password in a modal form and hands them back only after validation.
 * Saisir creates the form, fills it, chooses the first edit and runs the modal loop; becoming
 * visible sets the captions and posts the message that moves the focus. BtnOKClick refuses blank
 * fields and otherwise sets the modal result that ends the loop, after which Saisir reads the
 * edits before the form is destroyed. SetExplication and SurAffichage both end in AjusterHauteur,
 * because the form's height depends on which rows are shown.
 */
#include "console/coquille/Fiche_VerificationMDP.h"

#include "CommunProduits/Affichage/Controles/AidesFiches.h"
#include "CommunProduits/Affichage/Controles/GestionSaisies.h"
#include "CommunProduits/Application/MessageSimple.h"
#include "CommunProduits/Base/ChainesRessources.h"
#include "CommunProduits/Objets/Texte/Decoupage.h"

KZ_CHAINE_RESSOURCE(Fiche_VerificationMDP, Connexion, u"Connexion");
KZ_CHAINE_RESSOURCE(Fiche_VerificationMDP, Identification, u"Identification");
KZ_CHAINE_RESSOURCE(Fiche_VerificationMDP, Identifiant, u"Identifiant de connexion");
KZ_CHAINE_RESSOURCE(Fiche_VerificationMDP, MotDePasse, u"Mot de passe");
KZ_CHAINE_RESSOURCE(Fiche_VerificationMDP, Valider, u"Valider");
KZ_CHAINE_RESSOURCE(Fiche_VerificationMDP, Annuler, u"Annuler");
KZ_CHAINE_RESSOURCE(Fiche_VerificationMDP, IdentifiantObligatoire,
                    u"La saisie de votre idenfiant est obligatoire");
KZ_CHAINE_RESSOURCE(Fiche_VerificationMDP, MotDePasseObligatoire,
                    u"La saisie du mot de passe est obligatoire");

namespace {

// Places at 96 dpi.
constexpr int32_t kLargeurVerificationMDP = 216;
constexpr int32_t kMargeVerificationMDP = 6;
constexpr int32_t kHauteurBoutonsVerificationMDP = 28;
// The two buttons and the gap of 6 between margins take 69 + 69 + 6 = 144 of the 216 - 2 * 6 = 204
// left to the panel, so longer captions have some room.
constexpr int32_t kLargeurBoutonsVerificationMDP = 69;

// Posted to itself when shown: the modal loop focuses the form once shown, the edit chosen takes
// the focus at the next turn.
constexpr UINT WM_FOCUS_VERIFICATION_MDP = 0x3422;

// Keeps the stored wording bare and adds the colon for the label only: "Mot de passe" becomes "Mot
// de passe :".
String AvecDeuxPoints(const TChaineRessource& ATexte) { return ChargerChaine(ATexte) + u" :"; }

}  // namespace

// Creates no control itself: the control pointers stay null until InitialiserFiche makes them, so
// nothing may use them before.
TDlgVerificationMDP::TDlgVerificationMDP(TCleComposant ACle, TComponent* AOwner)
    : TKzSkinForm(ACle, AOwner, CreateNew, ChargerChaine(Fiche_VerificationMDP_RS_Connexion), 1) {}

// Builds the controls in code, with the width fixed here and the height left to AjusterHauteur
// once the rows are in place.
void TDlgVerificationMDP::InitialiserFiche() {
  TKzSkinForm::InitialiserFiche();
  SetPosition(poMainFormCenter);
  DefaultMonitor = dmMainForm;
  SetMaximiser(false);
  SetBorderWidth(1);
  SetClientWidth(kLargeurVerificationMDP);

  // Rows aligned to the top stack in the order they come.
  const auto ligne = [this](auto*& AControle, int32_t AMargeHaut) {
    CreerComposantDans(AControle, this);
    AControle->SetParent(this);
    AControle->SetMargins({kMargeVerificationMDP, AMargeHaut, kMargeVerificationMDP, 0});
    AControle->SetAlignWithMargins(true);
    // A top far below every row placed so far makes the alignment put the new row last instead of
    // slipping it above an earlier one.
    AControle->SetTop(10000);
    AControle->SetAlign(alTop);
  };
  ligne(LabelExplication, kMargeVerificationMDP);
  LabelExplication->SetWordWrap(true);
  LabelExplication->SetVisible(false);
  ligne(LUserName, kMargeVerificationMDP);
  ligne(PUserName, 2);
  // The limit bears on the login alone; no length is set on the password here.
  PUserName->SetMaxLength(kLongueurMaxLogin);
  ligne(Label1, kMargeVerificationMDP);
  ligne(EditMotDePasse, 2);
  ligne(PanelBouton, kMargeVerificationMDP);
  PanelBouton->BorderStyle = bsNone;
  PanelBouton->BevelOuter = bvNone;
  PanelBouton->BevelInner = bvNone;
  PanelBouton->SetHeight(kHauteurBoutonsVerificationMDP);

  const auto bouton = [this](TKzButton*& ABouton) {
    CreerComposantDans(ABouton, this);
    // The parent is the panel, so the right alignment works inside the button row, while the form
    // remains the owner.
    ABouton->SetParent(PanelBouton);
    ABouton->SetWidth(kLargeurBoutonsVerificationMDP);
    ABouton->SetAlign(alRight);
  };
  bouton(BtnCancel);
  bouton(BtnOK);
  BtnOK->SetMargins({0, 0, kMargeVerificationMDP, 0});
  BtnOK->SetAlignWithMargins(true);
  BtnOK->Default = true;
  BtnCancel->Cancel = true;
  // Annuler closes the form through its own modal result. BtnOK is given none, since BtnOKClick
  // must be able to refuse and keep the form open.
  BtnCancel->ModalResult = mrCancel;
  // Valider then Annuler from the right edge.
  TControl* const pile[] = {BtnCancel, BtnOK};
  EmpilerControlesAlignes(pile);
  BtnOK->OnClick = TNotifyEvent(this, &TDlgVerificationMDP::BtnOKClick);
  BtnCancel->OnClick = TNotifyEvent(this, &TDlgVerificationMDP::BtnCancelClick);
  AjusterHauteur();
}

// Hiding the login row also lifts the check on it, because BtnOKClick tests the edit's visibility
// rather than a separate flag.
void TDlgVerificationMDP::SetExplication(bool AAvecLogin, StringView AExplication) {
  LabelExplication->SetCaption(AExplication);
  LabelExplication->SetVisible(!AExplication.empty());
  LUserName->SetVisible(AAvecLogin);
  PUserName->SetVisible(AAvecLogin);
  AjusterHauteur();
}

void TDlgVerificationMDP::AjusterHauteur() {
  // The rows must be laid out first, or the panel's top would still be that of the former layout.
  // With the panel at 120, the client height becomes 120 + 28 + 6 = 154.
  Realign();
  SetClientHeight(PanelBouton->GetTop() + PanelBouton->GetHeight() + kMargeVerificationMDP);
}

// The login edit is not switched by itself: disabling the form is what keeps input from it.
void TDlgVerificationMDP::ActiverSaisie(bool AActive) {
  BtnOK->SetEnabled(AActive);
  BtnCancel->SetEnabled(AActive);
  EditMotDePasse->SetEnabled(AActive);
  SetEnabled(AActive);
}

void TDlgVerificationMDP::SurAffichage() {
  TKzSkinForm::SurAffichage();
  LUserName->SetCaption(AvecDeuxPoints(Fiche_VerificationMDP_RS_Identifiant));
  Label1->SetCaption(AvecDeuxPoints(Fiche_VerificationMDP_RS_MotDePasse));
  BtnOK->SetCaption(ChargerChaine(Fiche_VerificationMDP_RS_Valider));
  BtnCancel->SetCaption(ChargerChaine(Fiche_VerificationMDP_RS_Annuler));
  // Undoes the lock that an earlier validation leaves behind, so that a form shown again accepts
  // input.
  AutoriserSaisie();
  // Comes last so that the height is computed with the captions in place.
  AjusterHauteur();
}

void TDlgVerificationMDP::WndProc(TMessage& AMessage) {
  switch (AMessage.Msg) {
    case WM_FOCUS_VERIFICATION_MDP:
      if (GetVisible() && FEditInitial) {
        if (FEditInitial->CanFocus()) FEditInitial->SetFocus();
        // Cleared even when the edit could not take the focus, so the attempt is made once; a
        // message that finds the form hidden leaves it set.
        FEditInitial = nullptr;
      }
      return;
    case CM_DIALOGKEY:
      // Enter in the login goes on to the password rather than validating.
      if (AMessage.WParam == VK_RETURN && PUserName->Focused()) {
        if (EditMotDePasse->CanFocus()) EditMotDePasse->SetFocus();
        // A nonzero result marks the key as handled. Passed on to the base, Enter would reach the
        // default button and validate before the password is typed.
        AMessage.Result = 1;
        return;
      }
      break;
    default:
      break;
  }
  TKzSkinForm::WndProc(AMessage);
  // Posted only after the base has processed the change, and only when WParam says the form
  // becomes visible; hiding posts nothing.
  if (AMessage.Msg == CM_VISIBLECHANGED && AMessage.WParam)
    PostMessage(GetHandle(), WM_FOCUS_VERIFICATION_MDP, 0, 0);
}

void TDlgVerificationMDP::BtnOKClick(TObject*) {
  TSingletonGestionSaisies::SortirSiEnSaisie(false);
  // Trimming serves the test only: three spaces are refused, but " abc " is later returned with
  // its blanks. Each refusal returns with the modal result untouched, so the form stays open.
  if (PUserName->GetVisible() && Rogner(PUserName->GetText()).empty()) {
    ErreurSimple(ChargerChaine(Fiche_VerificationMDP_RS_IdentifiantObligatoire));
    if (PUserName->CanFocus()) PUserName->SetFocus();
    return;
  }
  if (Rogner(EditMotDePasse->GetText()).empty()) {
    ErreurSimple(ChargerChaine(Fiche_VerificationMDP_RS_MotDePasseObligatoire));
    if (EditMotDePasse->CanFocus()) EditMotDePasse->SetFocus();
    return;
  }
  ModalResult = mrOk;
  // The modal loop ends only after this handler returns, so the lock keeps a second click from
  // validating again meanwhile.
  InterdireSaisie();
}

// Sets no modal result, as the button carries mrCancel itself.
void TDlgVerificationMDP::BtnCancelClick(TObject*) {
  TSingletonGestionSaisies::SortirSiEnSaisie(false);
}

bool TDlgVerificationMDP::Saisir(StringView ATitre, StringView AExplication, StringView ALogin,
                                 String& ALoginSaisi, String& AMotDePasseSaisi) {
  // Cleared before anything can fail, so a cancellation or an exception leaves both empty. ALogin
  // must not be a view of ALoginSaisi, which is emptied before ALogin is read.
  ALoginSaisi.clear();
  AMotDePasseSaisi.clear();
  auto* dialogue = CreerComposant<TDlgVerificationMDP>(nullptr);
  // The form has no owner, so this guard is what destroys it, on a normal return as well as when
  // an exception passes.
  struct TLiberation {
    TDlgVerificationMDP* Dialogue;
    ~TLiberation() { Detruire(Dialogue); }
  } liberation{dialogue};
  dialogue->SetCaption(ATitre.empty() ? ChargerChaine(Fiche_VerificationMDP_RS_Identification)
                                      : String(ATitre));
  dialogue->SetExplication(true, AExplication);
  if (!ALogin.empty()) dialogue->PUserName->SetText(ALogin);
  dialogue->PUserName->SetEnabled(true);
  dialogue->EditMotDePasse->SetText(u"");
  // Only remembered here; the focus moves when the form handles its posted message. The cast gives
  // both branches one type.
  dialogue->AffecterEditInitial(ALogin.empty() ? static_cast<TWinControl*>(dialogue->PUserName)
                                               : dialogue->EditMotDePasse);
  dialogue->AutoriserSaisie();
  // Every result other than mrOk counts as a refusal and leaves the outputs empty.
  if (dialogue->ShowModal() != mrOk) return false;
  // Both texts are copied out while the form still exists, since the guard destroys it on return.
  ALoginSaisi = dialogue->GetLoginSaisi();
  AMotDePasseSaisi = dialogue->GetMotDePasseSaisi();
  return true;
}
