#pragma once

#include "CommunProduits/Affichage/Controles/ControlesStd.h"
#include "CommunProduits/Affichage/Controles/EditionMotDePasse.h"
#include "CommunProduits/Affichage/Controles/EditionSkinnee.h"
#include "CommunProduits/Affichage/Controles/FicheSkin.h"
#include "CommunProduits/Affichage/Controles/GroupeActivation.h"
#include "CommunProduits/Affichage/Controles/Libelle.h"
#include "CommunProduits/Affichage/Widgets/CasesHtml.h"
#include "CommunProduits/Affichage/Widgets/PanneauSkin.h"
#include "CommunProduits/Application/Diagnostics/Traceur.h"
#include "CommunProduits/Application/InformationApplication.h"
#include "CommunProduits/Http/ClientHttp.h"
#include "CommunProduits/Internet/ParametresSmtp.h"
#include "console/messagerie/ApplicationsOAuthPredefinies.h"

// "Configuration OAuth": the OAuth 2.0 part of an SMTP account, on a predefined application of the
// hosted mail service or on the user's own registration, and the tokens obtained or refreshed
// through the browser. Tokens land at once in the form's copy of the parameters, which the caller
// takes with GetConfigOAuth after OK. Main thread.
class TFicheConfigOAuthSmtp final : public TKzSkinForm {
 public:
  KZ_CLASSE(TFicheConfigOAuthSmtp, TKzSkinForm)
  // ASessionHttp and ATraceur (may be null) outlive the form. AShiftEtCtrl: both keys held as the
  // form opens, which swaps the predefined applications.
  TFicheConfigOAuthSmtp(TCleComposant ACle, TComponent* AOwner,
                        IPtr<IInformationApplication> AInformationApplication,
                        TSessionClientsHttp& ASessionHttp, IPtr<IAttente> AAttente,
                        const TypeParametresSmtp& AParametres, StringView AUrlPasserelle,
                        bool AAvecChoixScenario, TCustomTraceur* ATraceur, bool AShiftEtCtrl);

  // The form read into the edited configuration, and a copy of it.
  TypeConfigOAuthSmtp GetConfigOAuth();
  const TypeApplicationsOAuthPredefinies& Predefinies() const { return FPredefinies; }
  bool UtilisePredefinie() const { return FUtilisePredefinie; }

  void rbScenarioClick(TObject* ASender);
  void btnVersAppVeskClick(TObject* ASender);
  void btnVersAppPersoClick(TObject* ASender);
  void btnDemanderJetonsClick(TObject* ASender);
  void btnActualiserJetonsClick(TObject* ASender);
  // A test mail to the account's own address, signed in with the tokens held.
  void btnTestEMailClick(TObject* ASender);
  void lbEnSavoirPlusClick(TObject* ASender);

  TKzGroupBox* gbScenario = nullptr;
  TKzRadioButton* rbCodeGrant = nullptr;
  TKzRadioButton* rbDeviceGrant = nullptr;
  TKzGroupBox* gbAppPerso = nullptr;
  TKzEdit* edIdClient = nullptr;
  TKzEditPassword* edSecretClient = nullptr;
  TKzButton* btnVersAppVesk = nullptr;
  TKzGroupBox* gbAppVesk = nullptr;
  TKzLabel* lbAppVesk = nullptr;
  TKzButton* btnVersAppPerso = nullptr;
  TKzSkinPanel* pnPointTermAutorisation = nullptr;
  TKzEdit* edPointTermAutorisation = nullptr;
  TKzSkinPanel* pnPointTermPeripherique = nullptr;
  TKzEdit* edPointTermPeripherique = nullptr;
  TKzSkinPanel* pnPointTermJeton = nullptr;
  TKzEdit* edPointTermJeton = nullptr;
  TKzSkinPanel* pnEtendue = nullptr;
  TKzEdit* edEtendue = nullptr;
  TKzCheckBox* cbPkce = nullptr;
  TKzLabel* lbInfoJetons = nullptr;
  TKzLabel* lbEnSavoirPlus = nullptr;
  TKzSkinPanel* PanelBoutons = nullptr;
  TKzButton* btnDemanderJetons = nullptr;
  TKzButton* btnActualiserJetons = nullptr;
  TKzButton* btnTestEMail = nullptr;
  TKzButton* btnAnnuler = nullptr;
  TKzButton* btnValider = nullptr;

 protected:
  void InitialiserFiche() override;

 private:
  void AfficherConfig(const TypeConfigOAuthSmtp& AConfig, bool AInitial);
  void LireConfig(TypeConfigOAuthSmtp& AConfig);
  void MajVisibilite();
  void AfficherInfoJetons();
  // The grant of the current scenario, or the refresh; its message on failure.
  void ObtenirJetons(bool AActualiser);

  const IPtr<IInformationApplication> FInformationApplication;
  TSessionClientsHttp& FSessionHttp;
  IPtr<IAttente> FAttente;
  TypeParametresSmtp FParametres;
  String FUrlPasserelle;
  bool FAvecChoixScenario;
  TypeApplicationsOAuthPredefinies FPredefinies;
  bool FUtilisePredefinie = false;
  TypeScenarioOAuth FScenario = TypeScenarioOAuth::soaCodeGrant;
  String FLoginHint;
  TCustomTraceur* FTraceur;
};

// Makes the SMTP frame's OAuth button open this form (EditionConfigOAuthSmtp.h). Main thread.
void EnregistrerFicheConfigOAuthSmtp();
