#pragma once

#include <functional>

#include "CommunProduits/Affichage/Controles/BoutonPlatImage.h"
#include "CommunProduits/Affichage/Controles/ControlesStd.h"
#include "CommunProduits/Affichage/Controles/EditionSkinnee.h"
#include "CommunProduits/Affichage/Controles/FicheSkin.h"
#include "CommunProduits/Affichage/Controles/Libelle.h"
#include "CommunProduits/Affichage/Widgets/CasesHtml.h"
#include "CommunProduits/Affichage/Widgets/PanneauSkin.h"
#include "CommunProduits/Application/Diagnostics/Traceur.h"
#include "CommunProduits/Application/InformationApplication.h"
#include "CommunProduits/Execution/Attente.h"
#include "CommunProduits/Internet/InterfacesEMail.h"
#include "CommunProduits/Internet/ParametresSmtp.h"
#include "CommunProduits/Internet/ServicesMessagerieServeur.h"
#include "CommunProduits/Internet/SessionsClientsHttp.h"

// The connected user as the sender may be: a display name and ";"-separated addresses.
struct TypeIdentiteConnectee {
  String Nom;
  String Adresses;
};

// What the form uses of the main server's mail-sending service: whether the server is set up
// to send, and its sending journal. Both empty when there is no such service.
struct TypeEnvoiMailServeurFiche {
  std::function<bool()> PermetEnvoi;
  std::function<void(TCustomForm&)> AfficherJournal;
  explicit operator bool() const { return static_cast<bool>(PermetEnvoi); }
};

// "Paramétrer l'envoi d'e-mails pour ce poste": the sender's identity and options, the choice
// between the server's sending and the station's own SMTP server, and a test of the whole.
// Nothing leaves it unless it closes with OK. Main thread.
class TFicheParametresInternet : public TKzSkinForm {
 public:
  KZ_CLASSE(TFicheParametresInternet, TKzSkinForm)
  // ATraceur (may be null) outlives the form.
  TFicheParametresInternet(TCleComposant ACle, TComponent* AOwner,
                           const IPtr<ISessionsClientsHttp>& ASessions,
                           TypeEnvoiMailServeurFiche AEnvoiServeur,
                           const IPtr<IServiceProfilsMessagerie>& AProfils,
                           const IPtr<IInformationApplication>& AInformationApplication,
                           const TypeIdentiteConnectee& AIdentite, const IPtr<IAttente>& AAttente,
                           bool AMasquerChoixIdentite, TCustomTraceur* ATraceur, bool AMasquerCopie,
                           bool AAnciennesVersionsTLS);

  void SetParametres(const TypeParametresSmtp& AParametres);
  // Before the form shows: the copy option, and the server's sending when it has the service.
  void FormShow();
  virtual TypeParametresSmtp GetParametres();
  void SetGestionnaireMethodeEnvoi(const IPtr<IGestionnaireMethodeEnvoiEMail>& AGestionnaire) {
    FGestionnaire = AGestionnaire;
  }
  // The station's SMTP configuration as it stands.
  const TypeConfigSmtp& ConfigSmtp() const { return FConfigSmtp; }

  // False, with the message shown and the empty edit focused, when an entry is missing.
  bool Valider();
  void AfficherApercuSmtp();

  void chkIgnorerServeurClick(TObject* ASender);
  void CBConserverUneCopieClick(TObject* ASender);
  void chkCustomReplyClick(TObject* ASender);
  void OnChoixIdentite(TObject* ASender);
  void EditEmailExit(TObject* ASender);
  void BtnParamSMTPServeurClick(TObject* ASender);
  void btnJournalEvtClick(TObject* ASender);
  void BtnValiderClick(TObject* ASender);
  void BtnTesterSmtpClick(TObject* ASender);

  TKzGroupBox* GroupBoxSmtp = nullptr;
  TKzLabel* PuceParametresUtilisateurs = nullptr;
  TKzSkinPanel* pnlIdentite = nullptr;
  TKzRadioButton* rbUtiliserIdenteConnectee = nullptr;
  TKzLabel* lblIdentiteConnectee = nullptr;
  TKzRadioButton* rbIdentitePersonnalisee = nullptr;
  TKzSkinPanel* pnlInformationsExpediteur = nullptr;
  TKzLabel* LabelNom = nullptr;
  TKzEdit* EditName = nullptr;
  TKzLabel* LabelEmail = nullptr;
  TKzEdit* EditEmail = nullptr;
  TKzLabel* PuceOptions = nullptr;
  TKzCheckBox* chkCustomReply = nullptr;
  TKzEdit* EditReplyTo = nullptr;
  TKzCheckBox* CBConserverUneCopie = nullptr;
  TKzEdit* EditAdresseDesCopies = nullptr;
  TKzCheckBox* CBEnCopieCachee = nullptr;
  TKzLabel* PuceParametresServeurSMTP = nullptr;
  TKzLabel* lblPriseEnCharge = nullptr;
  TKzSkinPanel* pnlChoixEnvoi = nullptr;
  TKzRadioButton* rbParamServeur = nullptr;
  TKzRadioButton* rbParamPerso = nullptr;
  TKzSkinPanel* pnlSMTPServeurAvecApercu = nullptr;
  TKzLabel* lblParamSMTPServeur = nullptr;
  TKzFlatBoutonImage* BtnParamSMTPServeur = nullptr;
  TKzLabel* lblApercuParamSMTPServeur = nullptr;
  TKzSkinPanel* pnlTesterEnvoiMails = nullptr;
  TKzButton* BtnTesterSmtp = nullptr;
  TKzButton* btnJournalEvt = nullptr;
  TKzSkinPanel* pnlBoutons = nullptr;
  TKzButton* BtnAnnuler = nullptr;
  TKzButton* BtnValider = nullptr;

 protected:
  void InitialiserFiche() override;

 private:
  void AjusterHauteur();

  const IPtr<ISessionsClientsHttp> FSessions;
  const TypeEnvoiMailServeurFiche FEnvoiServeur;
  const IPtr<IServiceProfilsMessagerie> FProfils;
  const IPtr<IInformationApplication> FInformationApplication;
  const TypeIdentiteConnectee FIdentite;
  const IPtr<IAttente> FAttente;
  const bool FMasquerChoixIdentite;
  TCustomTraceur* const FTraceur;
  const bool FMasquerCopie;
  const bool FAnciennesVersionsTLS;
  bool FConfirmes = false;
  TypeConfigSmtp FConfigSmtp;
  IPtr<IGestionnaireMethodeEnvoiEMail> FGestionnaire;
};
