/*
 * Lays out a message, a login line and a password line on a panel, shows the panel in a modal
 * dialog and copies the two texts out when OK closed it. The panel starts without an owner, so
 * SaisirLoginMotDePasse frees it on failure until InsertComponent hands it to the dialog; from
 * then on only the dialog is freed. The dialog posts itself a message when it becomes visible, to
 * put the focus on the edit chosen by the caller.
 */
#include "console/coquille/SaisieLoginMotDePasse.h"

#include "CommunProduits/Affichage/Controles/AidesFiches.h"
#include "CommunProduits/Affichage/Controles/EditionMotDePasse.h"
#include "CommunProduits/Affichage/Controles/Libelle.h"
#include "CommunProduits/Affichage/Dialogues/BoiteDeDialogue.h"
#include "CommunProduits/Affichage/Widgets/PanneauSkin.h"
#include "CommunProduits/Base/ChainesRessources.h"

KZ_CHAINE_RESSOURCE(SaisieLoginMotDePasse, Login, u"Identifiant :");
KZ_CHAINE_RESSOURCE(SaisieLoginMotDePasse, MotDePasse, u"Mot de passe :");

namespace {

// The panel's layout (96 dpi).
constexpr int32_t kLargeurSaisieLogin = 380;
constexpr int32_t kMargeSaisieLogin = 12;
constexpr int32_t kLargeurLibellesSaisieLogin = 100;
constexpr int32_t kHauteurLigneSaisieLogin = 30;
constexpr int32_t kHauteurMessageSaisieLogin = 36;

// Posted to itself when shown: the modal loop focuses the form once shown, the edit to fill takes
// the focus at the next turn.
constexpr UINT WM_FOCUS_SAISIE_LOGIN = 0x3421;

class TBoiteSaisieLoginMotDePasse final : public TKzBoiteDeDialogueGenerale {
 public:
  KZ_CLASSE(TBoiteSaisieLoginMotDePasse, TKzBoiteDeDialogueGenerale)
  TBoiteSaisieLoginMotDePasse(TCleComposant ACle, TComponent* AOwner, StringView ATitre,
                              TControl* APanneau, TWinControl* AEditionFocus)
      : TKzBoiteDeDialogueGenerale(ACle, AOwner, {KzBCancel, KzBOK}, ATitre, APanneau),
        FEditionFocus(AEditionFocus) {}

 protected:
  void WndProc(TMessage& AMessage) override {
    if (AMessage.Msg == WM_FOCUS_SAISIE_LOGIN) {
      // The message is handled a turn after it was posted, when the box may already be hidden
      // again; a hidden control must not be given the focus.
      if (GetVisible()) FocaliserControle(FEditionFocus);
      return;
    }
    TKzBoiteDeDialogueGenerale::WndProc(AMessage);
    // A non-zero WParam means the box is becoming visible, not being hidden. The base class
    // handles the change first.
    if (AMessage.Msg == CM_VISIBLECHANGED && AMessage.WParam)
      PostMessage(GetHandle(), WM_FOCUS_SAISIE_LOGIN, 0, 0);
  }

 private:
  TWinControl* FEditionFocus;  // in the dialog's panel
};

// A label and its edit on the line at ATop of APanneau.
template <class TEdition>
TEdition* LigneSaisieLogin(TWinControl* APanneau, int32_t ATop, StringView ALibelle,
                           StringView ANom) {
  // The panel owns both the label and the edit, so freeing it frees them too.
  auto* libelle = CreerComposant<TKzLabel>(APanneau);
  libelle->SetParent(APanneau);
  libelle->SetCaption(ALibelle);
  libelle->SetBounds(kMargeSaisieLogin, ATop + 4, kLargeurLibellesSaisieLogin, 17);
  auto* edition = CreerComposant<TEdition>(APanneau);
  edition->SetName(ANom);
  edition->SetParent(APanneau);
  // The edit starts at 2 * 12 + 100 = 124 and is 380 - 124 - 12 = 244 wide, which leaves the same
  // margin of 12 on the right.
  const int32_t gauche = 2 * kMargeSaisieLogin + kLargeurLibellesSaisieLogin;
  edition->SetBounds(gauche, ATop, kLargeurSaisieLogin - gauche - kMargeSaisieLogin, 23);
  return edition;
}

}  // namespace

bool SaisirLoginMotDePasse(StringView ATitre, StringView AMessage, StringView ALoginInitial,
                           String& ALogin, String& AMotDePasse) {
  // Emptied first, so that a cancelled dialog or an exception leaves no earlier value behind.
  ALogin.clear();
  AMotDePasse.clear();
  // Made without owner, then handed to the dialog, which frees it.
  auto* panneau = CreerComposant<TKzSkinPanel>(nullptr);
  TKzEdit* login = nullptr;
  TKzEditPassword* motDePasse = nullptr;
  try {
    int32_t haut = kMargeSaisieLogin;
    auto* message = CreerComposant<TKzLabel>(panneau);
    message->SetName(kNomMessageSaisieLogin);
    message->SetParent(panneau);
    message->SetWordWrap(true);
    message->SetCaption(AMessage);
    message->SetVisible(!AMessage.empty());
    message->SetBounds(kMargeSaisieLogin, haut, kLargeurSaisieLogin - 2 * kMargeSaisieLogin,
                       kHauteurMessageSaisieLogin);
    // The message takes up height only when there is one. With it the login line is at 12 + 36 =
    // 48, the password line at 78 and the panel is 48 + 60 + 12 = 120 high; without it these are
    // 12, 42 and 84.
    if (!AMessage.empty()) haut += kHauteurMessageSaisieLogin;
    login = LigneSaisieLogin<TKzEdit>(panneau, haut, ChargerChaine(SaisieLoginMotDePasse_RS_Login),
                                      kNomEditionLogin);
    login->SetText(ALoginInitial);
    motDePasse = LigneSaisieLogin<TKzEditPassword>(
        panneau, haut + kHauteurLigneSaisieLogin,
        ChargerChaine(SaisieLoginMotDePasse_RS_MotDePasse), kNomEditionMotDePasse);
    panneau->SetBounds(0, 0, kLargeurSaisieLogin,
                       haut + 2 * kHauteurLigneSaisieLogin + kMargeSaisieLogin);
  } catch (...) {
    Detruire(panneau);
    throw;
  }

  TBoiteSaisieLoginMotDePasse* boite = nullptr;
  try {
    // The focus goes to the first edit still to be filled: the login when none was given, else the
    // password.
    boite = CreerComposant<TBoiteSaisieLoginMotDePasse>(
        GetFicheParenteDialogue(), ATitre, panneau,
        ALoginInitial.empty() ? static_cast<TWinControl*>(login) : motDePasse);
  } catch (...) {
    // The dialog was not made, so the panel still has no owner and must be freed here.
    Detruire(panneau);
    throw;
  }
  // The panel now belongs to the dialog. Freeing it separately after this point would destroy it
  // twice.
  boite->InsertComponent(panneau);
  bool valide = false;
  try {
    // Makes Enter press OK from either edit.
    boite->GetBouton(KzBOK)->Default = true;
    boite->ShowModal();
    valide = boite->BoutonPresse == KzBOK;
    if (valide) {
      // The texts must be copied before Detruire(boite), which takes the edits away with the
      // panel.
      ALogin = login->GetText();
      AMotDePasse = motDePasse->GetText();
    }
  } catch (...) {
    Detruire(boite);
    throw;
  }
  Detruire(boite);
  return valide;
}
