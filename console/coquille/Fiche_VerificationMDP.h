#pragma once

#include <cstdint>

#include "CommunProduits/Affichage/Controles/ControlesStd.h"
#include "CommunProduits/Affichage/Controles/EditionMotDePasse.h"
#include "CommunProduits/Affichage/Controles/FicheSkin.h"
#include "CommunProduits/Affichage/Controles/Libelle.h"
#include "CommunProduits/Affichage/Widgets/PanneauSkin.h"

// A login and a password asked for in a small modal form ("Valider", "Annuler"), an optional
// explanation above. It only checks that both are filled, blanks alone counting as empty; what
// they are worth is the caller's to decide. The typed password lives only in its edit and in
// what Saisir hands back. Main thread.
class TDlgVerificationMDP : public TKzSkinForm {
 public:
  KZ_CLASSE(TDlgVerificationMDP, TKzSkinForm)
  static constexpr int32_t kLongueurMaxLogin = 128;

  TDlgVerificationMDP(TCleComposant ACle, TComponent* AOwner);

  // True, with the login and the password as typed (blanks kept), only when the user validates;
  // otherwise false and both empty. An empty ATitre reads "Identification"; the password takes
  // the focus when ALogin is given, else the login. The form is freed in every case.
  static bool Saisir(StringView ATitre, StringView AExplication, StringView ALogin,
                     String& ALoginSaisi, String& AMotDePasseSaisi);

  // The explanation shown when not empty; the login's row shown with AAvecLogin.
  void SetExplication(bool AAvecLogin, StringView AExplication);
  // The edit focused when the form shows (once).
  void AffecterEditInitial(TWinControl* AEdit) { FEditInitial = AEdit; }
  void InterdireSaisie() { ActiverSaisie(false); }
  void AutoriserSaisie() { ActiverSaisie(true); }
  String GetLoginSaisi() const { return PUserName->GetText(); }
  String GetMotDePasseSaisi() const { return EditMotDePasse->GetText(); }

  void BtnOKClick(TObject* ASender);
  void BtnCancelClick(TObject* ASender);

  TKzLabel* LabelExplication = nullptr;
  TKzLabel* LUserName = nullptr;
  TKzEdit* PUserName = nullptr;
  TKzLabel* Label1 = nullptr;
  TKzEditPassword* EditMotDePasse = nullptr;
  TKzSkinPanel* PanelBouton = nullptr;
  TKzButton* BtnOK = nullptr;
  TKzButton* BtnCancel = nullptr;

 protected:
  void InitialiserFiche() override;
  void SurAffichage() override;
  void WndProc(TMessage& AMessage) override;

 private:
  void ActiverSaisie(bool AActive);
  // The form as tall as its shown rows.
  void AjusterHauteur();

  TWinControl* FEditInitial = nullptr;  // one of the form's edits
};

// The console's name for the dialog: TDlgVerificationMDP::Saisir.
inline bool SaisirLoginMotDePasse(StringView ATitre, StringView AExplication, StringView ALogin,
                                  String& ALoginSaisi, String& AMotDePasseSaisi) {
  return TDlgVerificationMDP::Saisir(ATitre, AExplication, ALogin, ALoginSaisi, AMotDePasseSaisi);
}
