#pragma once

#include <cstdint>

#include "CommunProduits/Affichage/Controles/ControlesStd.h"
#include "CommunProduits/Affichage/Controles/EditionMotDePasse.h"
#include "CommunProduits/Affichage/Controles/FicheSkin.h"
#include "CommunProduits/Affichage/Controles/Libelle.h"
#include "CommunProduits/Affichage/Widgets/PanneauSkin.h"
#include "CommunProduits/Securite/Crypto/LoginOffusque.h"
#include "CommunProduits/Securite/Crypto/MotDePasseOffusque.h"
#include "console/pages/LabelLienPolitiqueMdP.h"
#include "console/pages/UtilitaireMotDePasseFrame.h"

// The form that collects a relay's first super-administrator: last name, first name, login and
// password twice. "Valider" is enabled once, trimmed, both names are filled, the login has two
// characters, and the password and its confirmation are filled and equal; it closes the form only
// when the password meets every rule of the relay, each rule then marked in the view below. The
// login and the password leave it only obfuscated, and nothing of them is traced. Main thread.
class TFicheCreationNouvelUtilisateur : public TKzSkinForm {
 public:
  KZ_CLASSE(TFicheCreationNouvelUtilisateur, TKzSkinForm)
  TFicheCreationNouvelUtilisateur(TCleComposant ACle, TComponent* AOwner,
                                  int32_t ATailleMinMotDePasse,
                                  TypeOptionsGenerationMotDePasse AOptionsGenerationMotDePasse);

  // Shown modally, filled with the four values; on "Valider" they take the trimmed names, the
  // trimmed login and password obfuscated, and the answer is true; cancelled, they are left as
  // given. An empty ACaption keeps "Création du premier superadministrateur", an empty
  // AExplication hides the explanation. The form is freed in every case.
  static bool SaisirNouvelUtilisateur(StringView ACaption, StringView AExplication,
                                      TypeOptionsGenerationMotDePasse AOptionsGenerationMotDePasse,
                                      int32_t ATailleMinMotDePasse,
                                      IInformationApplication& AInformationApplication,
                                      String& ANom, String& APrenom, TypeLoginOffusque& ALogin,
                                      TypeMotDePasseOffusque& AMotDePasse);

  // The captions, the explanation (none: hidden) and the policy link.
  void Initialiser(StringView AExplication, IInformationApplication& AInformationApplication);

  TKzSkinPanel* PanelMotDePasse = nullptr;
  TKzLabel* LabelExplication = nullptr;
  TKzLabel* LabelNom = nullptr;
  TKzEdit* EditNom = nullptr;
  TKzLabel* LabelPrenom = nullptr;
  TKzEdit* EditPrenom = nullptr;
  TKzLabel* LabelLogin = nullptr;
  TKzEdit* EditLogin = nullptr;
  TKzLabel* LblMotDePasse = nullptr;
  TKzEditPassword* EditMotDePasse = nullptr;
  TKzLabel* LblConfirmationMDP = nullptr;
  TKzEditPassword* EditMotDePasseConf = nullptr;
  TKzSkinPanel* PanelMessages = nullptr;
  TKzSkinPanel* PanelBouton = nullptr;
  TKzButton* BtnOK = nullptr;
  TKzButton* BtnCancel = nullptr;
  // Made by Initialiser and when shown.
  TLabelLienPolitiqueMdP* LabelLienPolitique = nullptr;
  TViewerContraintesMDP* ViewerContraintes = nullptr;

  void SaisieChange(TObject* ASender);
  void BtnOKClick(TObject* ASender);

 protected:
  void InitialiserFiche() override;
  void SurAffichage() override;
  void WndProc(TMessage& AMessage) override;

 private:
  TKzSkinPanel* Panneau(TAlign AAlign);
  // The rules' panel as tall as their view, the buttons under it, the form fitted to them.
  void AjusterHauteur();

  int32_t FTailleMinMotDePasse;
  TypeOptionsGenerationMotDePasse FOptionsGenerationMotDePasse;
};
