#pragma once

#include "CommunProduits/Affichage/Controles/BoutonPlatImage.h"
#include "CommunProduits/Affichage/Controles/Cadre.h"
#include "CommunProduits/Affichage/Controles/ControlesStd.h"
#include "CommunProduits/Affichage/Controles/EditionMotDePasse.h"
#include "CommunProduits/Affichage/Controles/EditionPasAPas.h"
#include "CommunProduits/Affichage/Controles/GroupeActivation.h"
#include "CommunProduits/Affichage/Controles/Libelle.h"
#include "CommunProduits/Affichage/Widgets/CasesHtml.h"
#include "CommunProduits/Affichage/Widgets/PanneauSkin.h"
#include "CommunProduits/Application/InformationApplication.h"
#include "CommunProduits/Execution/Attente.h"
#include "CommunProduits/Internet/ClientSmtp.h"
#include "CommunProduits/Internet/ParametresSmtp.h"
#include "CommunProduits/Internet/SessionsClientsHttp.h"

// The SMTP host whose users must often use an application password, as the frame warns.
inline constexpr char16_t kHoteSmtpGMail[] = u"smtp.gmail.com";

// One SMTP server configuration edited: server, port and EHLO name, time-out, TLS, and the
// account's login and password or OAuth 2.0 authorisation. It can query the server and fill
// itself from what the server offers. Main thread.
class TFrameParametresMessagerie : public TKzSkinFrame {
 public:
  KZ_CLASSE(TFrameParametresMessagerie, TKzSkinFrame)
  TFrameParametresMessagerie(TCleComposant ACle, TComponent* AOwner);

  // AParametres are copied; their ConfigSmtp is shown. AAnciennesVersionsTLS offers the option
  // of the old TLS versions.
  void Preparer(const IPtr<IInformationApplication>& AInformationApplication,
                const IPtr<ISessionsClientsHttp>& ASessions, const IPtr<IAttente>& AAttente,
                const TypeParametresSmtp& AParametres, bool AAnciennesVersionsTLS);

  virtual void AfficherConfigSmtp(const TypeConfigSmtp& AConfig);
  // Every field but the OAuth settings, which change only through their own form.
  void LireConfigSmtp(TypeConfigSmtp& AConfig) const;
  TypeConfigSmtp GetConfigSmtp();
  void SetConfigSmtp(const TypeConfigSmtp& AConfig);
  // False, with the message shown and the empty edit focused, when an entry is missing.
  bool Valider();

  void AfficherInfoJetons();
  void MajVisibilite();

  void btnInterrogerClick(TObject* ASender);
  void btnOAuthClick(TObject* ASender);
  void SurModification(TObject* ASender);
  void RegletteTimeoutChange(TObject* ASender);

  // Where the query connects; tests lead it to their own server.
  TTransportClientSmtp TransportSmtp;

  TKzGroupBox* gbServeurSmtp = nullptr;
  TKzLabel* lbServeurSmtp = nullptr;
  TKzEdit* EditSmtp = nullptr;
  TKzLabel* lbPortTcp = nullptr;
  TKzSpinEdit* EditPortSmtp = nullptr;
  TKzButton* btnInterroger = nullptr;
  TKzGroupBox* gbConfig = nullptr;
  TKzLabel* lbNomClient = nullptr;
  TKzEdit* EditNomClient = nullptr;
  TKzSkinPanel* pnTimeout = nullptr;
  TKzLabel* LabelTimeout = nullptr;
  TKzTrackBar* RegletteTimeout = nullptr;
  TKzLabel* LabelValeurTimeout = nullptr;
  TKzCheckBox* cbChiffrement = nullptr;
  TKzSkinPanel* pnChiffrement = nullptr;
  TKzRadioButton* rbTLSExplicite = nullptr;
  TKzRadioButton* rbTLSImplicite = nullptr;
  TKzCheckBox* cbAccepterAnciennesVersionsTLS = nullptr;
  TKzCheckBox* CheckBoxRequiertAuthentification = nullptr;
  TKzSkinPanel* pnAuthentification = nullptr;
  TKzSkinPanel* pnIdentifiant = nullptr;
  TKzLabel* lbIdentifiant = nullptr;
  TKzEdit* EditNomCompteSMTP = nullptr;
  TKzRadioButton* rbIdMdp = nullptr;
  TKzSkinPanel* pnMotDePasse = nullptr;
  TKzLabel* lbMotDePasse = nullptr;
  TKzEditPassword* EditMotDePasseSMTP = nullptr;
  TKzLabel* lbMdpGMail = nullptr;
  TKzRadioButton* rbOAuth = nullptr;
  TKzSkinPanel* pnOAuth = nullptr;
  TKzLabel* lbOAuth = nullptr;
  TKzFlatBoutonImage* btnOAuth = nullptr;

 protected:
  void InitialiserFrame() override;

 private:
  IPtr<IInformationApplication> FInformationApplication;
  IPtr<ISessionsClientsHttp> FSessions;
  IPtr<IAttente> FAttente;
  TypeParametresSmtp FParametres;
  bool FAnciennesVersionsTLS = false;
  String FLoginParDefaut;
};
