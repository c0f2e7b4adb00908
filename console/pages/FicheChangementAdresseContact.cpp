/*
 * Runs a one-field modal dialog and hands the edited address back to the caller. Saisir creates
 * the form, stores the starting address in FAdresse and opens the modal loop. When the form
 * becomes visible, WndProc passes FAdresse to the edit; from then on the edit's change and exit
 * events copy its text back into FAdresse. Closing goes through CloseQuery, which checks the
 * edit's text, and Saisir reads FAdresse after that.
 */
#include "console/pages/FicheChangementAdresseContact.h"

#include "CommunProduits/Affichage/Widgets/EditionAdressesMail.h"
#include "CommunProduits/Base/ChainesRessources.h"

KZ_CHAINE_RESSOURCE(FicheChangementAdresseContact, Titre, u"E-mail du destinataire :");
KZ_CHAINE_RESSOURCE(FicheChangementAdresseContact, Valider, u"Valider");
KZ_CHAINE_RESSOURCE(FicheChangementAdresseContact, Annuler, u"Annuler");

namespace {

// The client area and the buttons, at 96 dpi.
constexpr int32_t kLargeurAdresseContact = 521;
constexpr int32_t kHauteurAdresseContact = 69;
constexpr int32_t kHauteurBoutonsAdresse = 33;
constexpr int32_t kLargeurValiderAdresse = 69;
constexpr int32_t kLargeurAnnulerAdresse = 78;

}  // namespace

TFicheChangementAdresseContact::TFicheChangementAdresseContact(TCleComposant ACle,
                                                               TComponent* AOwner)
    : TKzSkinForm(ACle, AOwner, CreateNew, ChargerChaine(FicheChangementAdresseContact_RS_Titre),
                  1) {}

void TFicheChangementAdresseContact::InitialiserFiche() {
  TKzSkinForm::InitialiserFiche();
  SetPosition(poMainFormCenter);
  BorderIcons = static_cast<TBorderIcons>(BorderIcons & ~biMaximize);
  SetClientWidth(kLargeurAdresseContact);
  SetClientHeight(kHauteurAdresseContact);

  CreerComposantDans(pnlBoutons, this);
  // With borders and bevels off, the buttons have the full 33 pixels of the row: margins of 5
  // above and below leave them 23. The row itself leaves 36 of the 69 client pixels to the edit.
  pnlBoutons->BorderStyle = bsNone;
  pnlBoutons->BevelOuter = bvNone;
  pnlBoutons->BevelInner = bvNone;
  pnlBoutons->SetParent(this);
  pnlBoutons->SetHeight(kHauteurBoutonsAdresse);
  pnlBoutons->SetAlign(alBottom);
  // Right-aligned in their order: Cancel at the edge, Valider before it.
  const auto bouton = [this](TKzButton*& ABouton, StringView ACaption, int32_t ALargeur,
                             TModalResult AResultat) {
    CreerComposantDans(ABouton, this);
    ABouton->SetParent(pnlBoutons);
    ABouton->SetCaption(ACaption);
    ABouton->SetMargins({5, 5, 5, 5});
    ABouton->SetAlignWithMargins(true);
    // The button already has its parent, so it counts itself: the first one is placed at 100, the
    // second at 200, before the alignment takes over.
    const int32_t rang = 100 * pnlBoutons->GetControlCount();
    ABouton->SetBounds(rang, 0, ALargeur, ABouton->GetHeight());
    ABouton->SetAlign(alRight);
    ABouton->ModalResult = AResultat;
  };
  bouton(btnCancel, ChargerChaine(FicheChangementAdresseContact_RS_Annuler), kLargeurAnnulerAdresse,
         mrCancel);
  btnCancel->Cancel = true;
  bouton(btnOk, ChargerChaine(FicheChangementAdresseContact_RS_Valider), kLargeurValiderAdresse,
         mrOk);
  btnOk->Default = true;

  CreerComposantDans(edtEmailContact, this);
  edtEmailContact->SetParent(this);
  edtEmailContact->SetMargins({8, 8, 8, 0});
  edtEmailContact->SetAlignWithMargins(true);
  // At the top of the room it fills: an edit keeps one row at any dpi.
  edtEmailContact->SetAlign(alTop);
  edtEmailContact->OnChange =
      TNotifyEvent(this, &TFicheChangementAdresseContact::edtEmailContactChange);
  edtEmailContact->OnExit =
      TNotifyEvent(this, &TFicheChangementAdresseContact::edtEmailContactExit);
}

// SetAdresse only stores the address, so this is where the edit first receives it. The base class
// handles the message first; a zero WParam means the form is being hidden and leaves the edit
// alone.
void TFicheChangementAdresseContact::WndProc(TMessage& AMessage) {
  TKzSkinForm::WndProc(AMessage);
  // Once shown: the skin gives the edit its font while the form shows.
  if (AMessage.Msg == CM_VISIBLECHANGED && AMessage.WParam)
    TUtilitaireAdresseEmail::EditerDesAdresses(FAdresse, edtEmailContact);
}

void TFicheChangementAdresseContact::edtEmailContactChange(TObject*) {
  FAdresse = edtEmailContact->GetText();
}

void TFicheChangementAdresseContact::edtEmailContactExit(TObject*) {
  TUtilitaireAdresseEmail::EditerDesAdresses(edtEmailContact->GetText(), edtEmailContact);
  // Read again after the helper has worked on the edit, so that FAdresse matches what the edit
  // holds now.
  FAdresse = edtEmailContact->GetText();
}

bool TFicheChangementAdresseContact::CloseQuery() {
  if (GetFermetureSansQuestion()) return true;
  // The edit's current text is tested, not FAdresse. The base class is asked only when the address
  // passes.
  return TUtilitaireAdresseEmail::SetFontPourAdresseMail(edtEmailContact->GetText(),
                                                         edtEmailContact->GetFont(), true) &&
         TKzSkinForm::CloseQuery();
}

// AAdresse is written only on mrOk; with another result it keeps its value.
bool TFicheChangementAdresseContact::Saisir(String& AAdresse) {
  auto* fiche = CreerComposant<TFicheChangementAdresseContact>(nullptr);
  // The form has no owner, so this local guard destroys it on either return, or if an exception
  // passes through.
  struct TLiberation {
    TFicheChangementAdresseContact* Fiche;
    ~TLiberation() { Detruire(Fiche); }
  } liberation{fiche};
  // Must come before ShowModal, because showing the form is what sends FAdresse to the edit.
  fiche->SetAdresse(AAdresse);
  if (fiche->ShowModal() != mrOk) return false;
  AAdresse = fiche->GetAdresse();
  return true;
}
