/*
 * Builds and runs a modal dialog that edits a UDP port and two multicast groups as text.
 * Parametrer drives it: defaults first, then Afficher, then ShowModal, and Lire only when the
 * answer is mrOk. The same three readers serve the check made when a field loses the focus and the
 * final reading, and they raise an exception on text they refuse. The exit check turns that
 * exception into a message, while the final reading lets it through to the caller. The reset
 * button rewrites only the edits, so nothing reaches the caller's settings before Lire has
 * succeeded.
 */
#include "console/application/FicheParametrageRechercheUDP.h"

#include "CommunProduits/Affichage/Plateforme/Application.h"
#include "CommunProduits/Affichage/Controles/AidesFiches.h"
#include "CommunProduits/Application/MessageSimple.h"
#include "CommunProduits/Base/ChainesRessources.h"
#include "CommunProduits/Base/Exception.h"
#include "CommunProduits/Objets/Texte/Decoupage.h"
#include "CommunProduits/Transports/AdresseIp.h"
#include "CommunProduits/Transports/AdressesMulticast.h"
#include "CommunProduits/Transports/PortsTcp.h"

KZ_CHAINE_RESSOURCE(FicheParametrageRechercheUDP, Titre, u"Paramétrage avancé recherche UDP");
KZ_CHAINE_RESSOURCE(FicheParametrageRechercheUDP, Port, u"Port :");
KZ_CHAINE_RESSOURCE(FicheParametrageRechercheUDP, GroupeIPv4, u"Adresse groupe multicast IP v4 :");
KZ_CHAINE_RESSOURCE(FicheParametrageRechercheUDP, GroupeIPv6, u"Adresse groupe multicast IP v6 :");
KZ_CHAINE_RESSOURCE(FicheParametrageRechercheUDP, ReInitialiser, u"Réinitialiser");
KZ_CHAINE_RESSOURCE(FicheParametrageRechercheUDP, Annuler, u"&Annuler");
KZ_CHAINE_RESSOURCE(FicheParametrageRechercheUDP, Valider, u"&Valider");

namespace {

// Places at 96 dpi.
constexpr int32_t kLargeurParametrageUDP = 398;
// The last row ends at 62 + 21 = 83 and the button panel starts at 130 - 33 = 97, so a row added
// below needs a taller form.
constexpr int32_t kHauteurParametrageUDP = 130;
// Left edge shared by the three edits. It also fixes the IPv6 field's width: 398 - 190 - 8 = 200,
// which leaves 8 on the right.
constexpr int32_t kColonneEditsParametrageUDP = 190;
constexpr int32_t kHauteurBoutonsParametrageUDP = 33;

// Turns the validator's false and message into an exception, so that the port fails in the same
// way as the two groups.
uint16_t LirePortParametrageUDP(StringView ATexte) {
  uint16_t port = 0;
  String message;
  if (!ValiderPortTexte(Rogner(ATexte), true, {}, -1, port, message)) throw Exception(message);
  return port;
}

// The address comes back only if neither call raises: the first parses the trimmed text, the
// second refuses what is not an IPv4 multicast group.
TBytes LireGroupeIPv4(StringView ATexte) {
  TBytes adresse = TexteEnAdresseIp(Rogner(ATexte));
  VerifierAdresseMulticastIPv4(adresse);
  return adresse;
}

TBytes LireGroupeIPv6(StringView ATexte) {
  TBytes adresse = TexteEnAdresseIp(Rogner(ATexte));
  VerifierAdresseMulticastIPv6(adresse);
  return adresse;
}

}  // namespace

TFicheParametrageRechercheUDP::TFicheParametrageRechercheUDP(TCleComposant ACle, TComponent* AOwner)
    : TKzSkinForm(ACle, AOwner, CreateNew, ChargerChaine(FicheParametrageRechercheUDP_RS_Titre), 1) {}

void TFicheParametrageRechercheUDP::InitialiserFiche() {
  TKzSkinForm::InitialiserFiche();
  SetPosition(poMainFormCenter);
  BorderStyle = bsDialog;
  SetClientWidth(kLargeurParametrageUDP);
  SetClientHeight(kHauteurParametrageUDP);
  // Takes the pointers by reference so that the members themselves are filled. The label sits 3
  // lower than its edit to line up with the text inside it: for the row at 8, the label is at 11.
  // Rows are 27 apart, that is 21 of edit and 6 of gap.
  const auto ligne = [this](TKzLabel*& ALibelle, TKzEdit*& AEdit, const TChaineRessource& ATexte,
                            int32_t AHaut, int32_t ALargeur) {
    CreerComposantDans(ALibelle, this);
    ALibelle->SetParent(this);
    ALibelle->SetCaption(ChargerChaine(ATexte));
    ALibelle->SetLeft(8);
    ALibelle->SetTop(AHaut + 3);
    CreerComposantDans(AEdit, this);
    AEdit->SetParent(this);
    AEdit->SetBounds(kColonneEditsParametrageUDP, AHaut, ALargeur, 21);
  };
  ligne(LabelPort, EditPort, FicheParametrageRechercheUDP_RS_Port, 8, 60);
  ligne(LabelAdresseMulticastIPv4, EditAdresseMulticastIPv4, FicheParametrageRechercheUDP_RS_GroupeIPv4,
        35, 110);
  EditAdresseMulticastIPv4->SetMaxLength(15);
  // Room for eight full groups and their colons.
  ligne(LabelAdresseMulticastIPv6, EditAdresseMulticastIPv6, FicheParametrageRechercheUDP_RS_GroupeIPv6,
        62, kLargeurParametrageUDP - kColonneEditsParametrageUDP - 8);
  EditPort->OnExit = TNotifyEvent(this, &TFicheParametrageRechercheUDP::EditPortExit);
  EditAdresseMulticastIPv4->OnExit =
      TNotifyEvent(this, &TFicheParametrageRechercheUDP::EditAdresseMulticastIPv4Exit);
  EditAdresseMulticastIPv6->OnExit =
      TNotifyEvent(this, &TFicheParametrageRechercheUDP::EditAdresseMulticastIPv6Exit);

  CreerComposantDans(PanelBtns, this);
  PanelBtns->BorderStyle = bsNone;
  PanelBtns->BevelOuter = bvNone;
  PanelBtns->BevelInner = bvNone;
  PanelBtns->SetParent(this);
  PanelBtns->SetHeight(kHauteurBoutonsParametrageUDP);
  PanelBtns->SetAlign(alBottom);
  // The height is left to the alignment: a panel of 33 less margins of 5 above and below gives
  // buttons 23 high.
  const auto bouton = [this](TKzButton*& ABouton, const TChaineRessource& ATexte, TAlign AAlign) {
    CreerComposantDans(ABouton, this);
    ABouton->SetParent(PanelBtns);
    ABouton->SetMargins({5, 5, 5, 5});
    ABouton->SetAlignWithMargins(true);
    ABouton->SetWidth(90);
    ABouton->SetAlign(AAlign);
    ABouton->SetCaption(ChargerChaine(ATexte));
  };
  bouton(BoutonReInitialiser, FicheParametrageRechercheUDP_RS_ReInitialiser, alLeft);
  bouton(BoutonAnnuler, FicheParametrageRechercheUDP_RS_Annuler, alRight);
  bouton(BoutonValider, FicheParametrageRechercheUDP_RS_Valider, alRight);
  // A ModalResult on a button is what ends ShowModal. The reset button has none, so the dialog
  // stays open after it. Cancel ties this button to Escape, and Default ties Valider to Enter.
  BoutonAnnuler->ModalResult = mrCancel;
  BoutonAnnuler->Cancel = true;
  BoutonValider->ModalResult = mrOk;
  BoutonValider->Default = true;
  BoutonReInitialiser->OnClick =
      TNotifyEvent(this, &TFicheParametrageRechercheUDP::BoutonReInitialiserClick);
  // Valider then Annuler from the right edge.
  TControl* const pile[] = {BoutonAnnuler, BoutonValider};
  EmpilerControlesAlignes(pile);
}

bool TFicheParametrageRechercheUDP::Parametrer(
    TypeParametresRechercheUDPClient& AParametres,
    const TypeParametresRechercheUDPClient& AParametresParDefaut) {
  auto* fiche = CreerComposant<TFicheParametrageRechercheUDP>(Application()->GetMainForm());
  // Frees the form on every way out, including an exception raised by Lire, which would otherwise
  // skip the release.
  struct TLiberation {
    TFicheParametrageRechercheUDP* Fiche;
    ~TLiberation() { Detruire(Fiche); }
  } liberation{fiche};
  fiche->SetParametresParDefaut(AParametresParDefaut);
  fiche->Afficher(AParametres);
  if (fiche->ShowModal() != mrOk) return false;
  // Lire returns a whole structure before the assignment starts, so a refused field cannot leave
  // AParametres half changed.
  AParametres = fiche->Lire();
  return true;
}

void TFicheParametrageRechercheUDP::Afficher(const TypeParametresRechercheUDPClient& AParametres) {
  EditPort->SetText(PortEnTexte(AParametres.Port));
  EditAdresseMulticastIPv4->SetText(AdresseIpEnTexte(AParametres.AdresseMulticastIPv4, fiCompresse));
  EditAdresseMulticastIPv6->SetText(AdresseIpEnTexte(AParametres.AdresseMulticastIPv6, fiCompresse));
}

// Reads all three fields again instead of relying on the exit checks, which let an empty port
// through. The order of the readings decides which message comes out when several fields are
// wrong.
TypeParametresRechercheUDPClient TFicheParametrageRechercheUDP::Lire() const {
  TypeParametresRechercheUDPClient parametres;
  parametres.Port = LirePortParametrageUDP(EditPort->GetText());
  parametres.AdresseMulticastIPv4 = LireGroupeIPv4(EditAdresseMulticastIPv4->GetText());
  parametres.AdresseMulticastIPv6 = LireGroupeIPv6(EditAdresseMulticastIPv6->GetText());
  return parametres;
}

// AVerifier is a plain function pointer, so the lambdas passed to it cannot capture anything; the
// text is their only input.
void TFicheParametrageRechercheUDP::VerifierEnSortie(TKzEdit& AEdit, bool AAvecReInitialiser,
                                                     void (*AVerifier)(StringView)) {
  // Relies on the active control already being the one that receives the focus when OnExit runs.
  const TWinControl* destination = Screen()->GetActiveControl();
  // Without this exemption a wrong field would show its message to a user who is cancelling. The
  // port passes false, so leaving it for the reset button still checks it.
  if (destination == BoutonAnnuler || (AAvecReInitialiser && destination == BoutonReInitialiser))
    return;
  try {
    AVerifier(AEdit.GetText());
  } catch (const Exception& e) {
    InformationSimple(e.Message(), {});
    // Giving the focus back also means that the check runs again the next time the field is left.
    if (AEdit.CanFocus()) AEdit.SetFocus();
  }
}

void TFicheParametrageRechercheUDP::EditPortExit(TObject*) {
  VerifierEnSortie(*EditPort, false, [](StringView ATexte) {
    // An empty port may be left without a message. The two groups have no such exemption: their
    // text goes to the reader even when empty.
    if (!Rogner(ATexte).empty()) LirePortParametrageUDP(ATexte);
  });
}

void TFicheParametrageRechercheUDP::EditAdresseMulticastIPv4Exit(TObject*) {
  VerifierEnSortie(*EditAdresseMulticastIPv4, true, [](StringView ATexte) { LireGroupeIPv4(ATexte); });
}

void TFicheParametrageRechercheUDP::EditAdresseMulticastIPv6Exit(TObject*) {
  VerifierEnSortie(*EditAdresseMulticastIPv6, true, [](StringView ATexte) { LireGroupeIPv6(ATexte); });
}

// Changes only what the edits show. The defaults still have to be confirmed with Valider to reach
// the caller.
void TFicheParametrageRechercheUDP::BoutonReInitialiserClick(TObject*) {
  Afficher(FParametresParDefaut);
  if (EditPort->CanFocus()) EditPort->SetFocus();
}
