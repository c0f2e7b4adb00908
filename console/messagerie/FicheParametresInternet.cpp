/*
 * Builds and runs the settings form for sending e-mail from this workstation: sender identity,
 * reply and copy addresses, choice between server and own SMTP settings, and a connection test.
 * InitialiserFiche creates the controls, SetParametres loads a configuration into them and
 * GetParametres reads them back into a new one. The SMTP part has no editable controls here: it
 * stays in FConfigSmtp, which the secondary configuration form and the OAuth token refresh also
 * update. FormShow chooses which rows appear from the server's abilities and the radio buttons, so
 * the parameters must be loaded before the form is shown. Any change to a row's visibility has to
 * be followed by AjusterHauteur, which fits the group box and the form to the rows.
 */
#include "console/messagerie/FicheParametresInternet.h"

#include "CommunProduits/Affichage/Dialogues/FichePatience.h"
#include "CommunProduits/Affichage/Plateforme/Bureau.h"
#include "CommunProduits/Affichage/Widgets/EditionAdressesMail.h"
#include "CommunProduits/Application/MessageSimple.h"
#include "CommunProduits/Base/ChainesRessources.h"
#include "CommunProduits/Base/Exception.h"
#include "CommunProduits/Base/Format.h"
#include "CommunProduits/Internet/ActualisationJetonsOAuth.h"
#include "CommunProduits/Internet/TestParametresSmtp.h"
#include "CommunProduits/Objets/Texte/Decoupage.h"
#include "CommunProduits/Serialisation/Resultats.h"
#include "console/coquille/GestionMessageSimpleSkin.h"
#include "console/coquille/VariantesSupport.h"
#include "console/messagerie/FicheConfigurationSmtp.h"
#include "console/messagerie/HauteurRangees.h"
#include "console/messagerie/TraceTemporaire.h"

KZ_CHAINE_RESSOURCE(FicheParametresInternet, Titre, u"Paramétrer l'envoi d'e-mails pour ce poste");
KZ_CHAINE_RESSOURCE(FicheParametresInternet, EnvoiEMails, u"Envoi d'e-mails");
KZ_CHAINE_RESSOURCE(FicheParametresInternet, Identite,
                    u"Personnalisation de l'identité de l'expéditeur");
KZ_CHAINE_RESSOURCE(FicheParametresInternet, IdentiteConnectee,
                    u"Utiliser l'identité de l'utilisateur connecté");
// Filled in InitialiserFiche with the identity's name, then its first address. The placeholders
// are positional, so a translation must keep that order.
KZ_CHAINE_RESSOURCE(FicheParametresInternet, NomEtAdresse, u"%s (%s)");
KZ_CHAINE_RESSOURCE(FicheParametresInternet, IdentitePersonnalisee,
                    u"Utiliser les informations suivantes :");
KZ_CHAINE_RESSOURCE(FicheParametresInternet, Nom, u"Nom :");
KZ_CHAINE_RESSOURCE(FicheParametresInternet, AdresseEMail, u"Adresse e-mail :");
KZ_CHAINE_RESSOURCE(FicheParametresInternet, Options, u"Options");
KZ_CHAINE_RESSOURCE(FicheParametresInternet, AdresseReponse,
                    u"Personnaliser l'adresse de réponse :");
KZ_CHAINE_RESSOURCE(FicheParametresInternet, ConserverCopie,
                    u"Conserver une copie des e-mails envoyés dans la boite mail :");
KZ_CHAINE_RESSOURCE(FicheParametresInternet, CopieCachee,
                    u"Masquer les adresses des destinataires des e-mails (Copie Cachée)");
KZ_CHAINE_RESSOURCE(FicheParametresInternet, ParametresEnvoi, u"Paramètres d'envoi");
// Indexed placeholders: 0 is the section title and 1 the server state, so a translation may swap
// them.
KZ_CHAINE_RESSOURCE(FicheParametresInternet, TitreEtEtat, u"%0:s : %1:s");
KZ_CHAINE_RESSOURCE(FicheParametresInternet, ServeurConfigure,
                    u"le serveur est configuré pour prendre en charge l'envoi");
KZ_CHAINE_RESSOURCE(FicheParametresInternet, ServeurNonConfigure,
                    u"le serveur n'est pas configuré pour prendre en charge l'envoi");
KZ_CHAINE_RESSOURCE(FicheParametresInternet, PriseEnCharge,
                    u"L'envoi se fait obligatoirement via le client.");
KZ_CHAINE_RESSOURCE(FicheParametresInternet, ParamServeur, u"Utiliser les paramètres du serveur");
KZ_CHAINE_RESSOURCE(FicheParametresInternet, ParamPerso, u"Définir mes propres paramètres");
KZ_CHAINE_RESSOURCE(FicheParametresInternet, SmtpNonDefini,
                    u"Les paramètres SMTP liés à ce poste ne sont pas définis");
KZ_CHAINE_RESSOURCE(FicheParametresInternet, SmtpDefini,
                    u"Les paramètres définis pour ce poste sont :");
KZ_CHAINE_RESSOURCE(FicheParametresInternet, Tester, u"Tester l'envoi d'e-mails");
KZ_CHAINE_RESSOURCE(FicheParametresInternet, Journal, u"Voir le journal d'envoi d'emails");
KZ_CHAINE_RESSOURCE(FicheParametresInternet, Annuler, u"Annuler");
KZ_CHAINE_RESSOURCE(FicheParametresInternet, Valider, u"Valider");
KZ_CHAINE_RESSOURCE(FicheParametresInternet, NomManquant,
                    u"Vous devez spécifier le nom de l'expéditeur.");
KZ_CHAINE_RESSOURCE(FicheParametresInternet, AdresseManquante,
                    u"Vous devez spécifier l'adresse électronique de l'expéditeur.");
KZ_CHAINE_RESSOURCE(FicheParametresInternet, CopiesManquantes,
                    u"Vous devez spécifier l'adresse électronique de destination des copies.");
KZ_CHAINE_RESSOURCE(FicheParametresInternet, JetonsActualises,
                    u"Les jetons OAuth pour l'envoi des e-mails ont été actualisés.");
KZ_CHAINE_RESSOURCE(FicheParametresInternet, EchecActualisation,
                    u"L'actualisation des jetons OAuth pour l'envoi des e-mails a échoué.");
KZ_CHAINE_RESSOURCE(FicheParametresInternet, ConnexionEchouee,
                    u"La connexion avec le serveur SMTP a échoué");
KZ_CHAINE_RESSOURCE(FicheParametresInternet, ConnexionEtablie,
                    u"La connexion avec le serveur SMTP a pu être établie à partir de ce poste.");

namespace {

// Places at 96 dpi.
constexpr int32_t kLargeurFicheInternet = 480;
constexpr int32_t kHauteurCaseInternet = 20;
constexpr int32_t kHauteurLigneInternet = 21;
constexpr int32_t kHauteurBoutonsInternet = 37;
constexpr int32_t kMargeInternet = 8;
// Indent of the rows that depend on the box or radio button above them.
constexpr int32_t kRetraitInternet = 18;
constexpr int32_t kLargeurLibelleInternet = 100;
constexpr int32_t kLargeurBoutonInternet = 75;
constexpr int32_t kLargeurBoutonTestInternet = 200;
constexpr TypeCodeChar kGlypheParametresInternet = 61459;
// Red 220, green 0, blue 30.
constexpr TColor kCouleurNonDefiniInternet = 1966300;

}  // namespace

// Only stores its arguments; no control exists until InitialiserFiche has run. ATraceur stays a
// raw pointer that this code does not delete, so it has to remain valid as long as a connection
// test can use it.
TFicheParametresInternet::TFicheParametresInternet(
    TCleComposant ACle, TComponent* AOwner, const IPtr<ISessionsClientsHttp>& ASessions,
    TypeEnvoiMailServeurFiche AEnvoiServeur, const IPtr<IServiceProfilsMessagerie>& AProfils,
    const IPtr<IInformationApplication>& AInformationApplication,
    const TypeIdentiteConnectee& AIdentite, const IPtr<IAttente>& AAttente,
    bool AMasquerChoixIdentite, TCustomTraceur* ATraceur, bool AMasquerCopie,
    bool AAnciennesVersionsTLS)
    : TKzSkinForm(ACle, AOwner, CreateNew, ChargerChaine(FicheParametresInternet_RS_Titre), 1),
      FSessions(ASessions),
      FEnvoiServeur(std::move(AEnvoiServeur)),
      FProfils(AProfils),
      FInformationApplication(AInformationApplication),
      FIdentite(AIdentite),
      FAttente(AAttente),
      FMasquerChoixIdentite(AMasquerChoixIdentite),
      FTraceur(ATraceur),
      FMasquerCopie(AMasquerCopie),
      FAnciennesVersionsTLS(AAnciennesVersionsTLS) {}

// Small lambdas each create one kind of row, then the calls below them lay the form out from top
// to bottom. As creation order is display order, moving a call moves the row on screen.
void TFicheParametresInternet::InitialiserFiche() {
  TKzSkinForm::InitialiserFiche();
  SetPosition(poMainFormCenter);
  SetBorderWidth(1);
  // Rows stacked from the top of their parent in creation order; a hidden row takes no room.
  const auto rangee = [](TControl* AControle, TWinControl* AParent, int32_t AHauteur,
                         int32_t ARetrait) {
    AControle->SetParent(AParent);
    // The Top of 10000 puts a new row below its already placed siblings, so that alTop docks it
    // last. The width is only a starting value, as alTop stretches the row to its parent.
    AControle->SetBounds(0, 10000, kLargeurFicheInternet, AHauteur);
    AControle->SetMargins({kMargeInternet + ARetrait, 2, kMargeInternet, 2});
    AControle->SetAlignWithMargins(true);
    AControle->SetAlign(alTop);
  };
  const auto panneau = [&](TKzSkinPanel*& APanneau, TWinControl* AParent, int32_t AHauteur,
                           int32_t ARetrait) {
    CreerComposantDans(APanneau, this);
    APanneau->BorderStyle = bsNone;
    APanneau->BevelOuter = bvNone;
    APanneau->BevelInner = bvNone;
    APanneau->ShowCaption = false;
    rangee(APanneau, AParent, AHauteur, ARetrait);
    // Replaces the margins set by rangee: the rows inside the panel bring their own, and keeping
    // both would indent them twice.
    APanneau->SetMargins({ARetrait, 0, 0, 0});
  };
  const auto libelle = [&](TKzLabel*& ALibelle, TWinControl* AParent,
                           const TChaineRessource& ATexte, int32_t ARetrait) {
    CreerComposantDans(ALibelle, this);
    rangee(ALibelle, AParent, 18, ARetrait);
    ALibelle->SetCaption(ChargerChaine(ATexte));
  };
  const auto titre = [&](TKzLabel*& ATitre, const TChaineRessource& ATexte) {
    // The parent is the group box itself, so this lambda can be called only after GroupBoxSmtp has
    // been created.
    libelle(ATitre, GroupBoxSmtp, ATexte, 0);
    ATitre->GetFont()->SetStyle(fsBold);
    // A wider gap above the title, 8 instead of 2, separates the section from the one before.
    ATitre->SetMargins({kMargeInternet, 8, kMargeInternet, 2});
  };
  const auto caseACocher = [&](TKzCheckBox*& ACase, TWinControl* AParent,
                               const TChaineRessource& ATexte, TNotifyEvent AClic) {
    CreerComposantDans(ACase, this);
    rangee(ACase, AParent, kHauteurCaseInternet, 0);
    ACase->SetCaption(ChargerChaine(ATexte));
    ACase->OnClick = AClic;
  };
  const auto radio = [&](TKzRadioButton*& ARadio, TWinControl* AParent,
                         const TChaineRessource& ATexte, TNotifyEvent AClic) {
    CreerComposantDans(ARadio, this);
    rangee(ARadio, AParent, kHauteurCaseInternet, 0);
    ARadio->SetCaption(ChargerChaine(ATexte));
    ARadio->OnClick = AClic;
  };
  const auto edition = [&](TKzEdit*& AEdition, TWinControl* AParent) {
    CreerComposantDans(AEdition, this);
    rangee(AEdition, AParent, kHauteurLigneInternet, kRetraitInternet);
    // Leaving the field passes its text through the address formatter; see EditEmailExit.
    AEdition->OnExit = TNotifyEvent(this, &TFicheParametresInternet::EditEmailExit);
  };
  const auto bouton = [&](TKzButton*& ABouton, TWinControl* AParent,
                          const TChaineRessource& ACaption, int32_t ALargeur, TAlign AAlign) {
    CreerComposantDans(ABouton, this);
    ABouton->SetParent(AParent);
    // The width given, scaled with the form: the caption's own width is measured too early.
    ABouton->SetAutoSize(false);
    ABouton->SetCaption(ChargerChaine(ACaption));
    // In a panel 37 high, the 6 above and 6 below leave a button 25 high once it is aligned.
    ABouton->SetMargins({kMargeInternet - 2, 6, kMargeInternet - 2, 6});
    ABouton->SetAlignWithMargins(true);
    ABouton->SetBounds(0, 0, ALargeur, kHauteurBoutonsInternet);
    ABouton->SetAlign(AAlign);
  };

  panneau(pnlBoutons, this, kHauteurBoutonsInternet, 0);
  // Overrides the alTop set by panneau: the buttons stay at the foot of the form, and
  // AjusterHauteur adds their height separately.
  pnlBoutons->SetAlign(alBottom);
  bouton(BtnValider, pnlBoutons, FicheParametresInternet_RS_Valider, kLargeurBoutonInternet,
         alRight);
  BtnValider->Default = true;
  // There is no ModalResult on this button, unlike Annuler: the click handler has to check the
  // fields before it lets the form close.
  BtnValider->OnClick = TNotifyEvent(this, &TFicheParametresInternet::BtnValiderClick);
  bouton(BtnAnnuler, pnlBoutons, FicheParametresInternet_RS_Annuler, kLargeurBoutonInternet,
         alRight);
  BtnAnnuler->ModalResult = mrCancel;
  BtnAnnuler->Cancel = true;

  CreerComposantDans(GroupBoxSmtp, this);
  GroupBoxSmtp->SetParent(this);
  // The height of 400 is provisional; AjusterHauteur replaces it once the rows are in place.
  GroupBoxSmtp->SetBounds(0, 0, kLargeurFicheInternet, 400);
  GroupBoxSmtp->SetMargins({kMargeInternet, kMargeInternet, kMargeInternet, 0});
  GroupBoxSmtp->SetAlignWithMargins(true);
  GroupBoxSmtp->SetAlign(alTop);
  GroupBoxSmtp->SetCaption(ChargerChaine(FicheParametresInternet_RS_EnvoiEMails));

  const TNotifyEvent choixIdentite(this, &TFicheParametresInternet::OnChoixIdentite);
  titre(PuceParametresUtilisateurs, FicheParametresInternet_RS_Identite);
  // Created with no height; AjusterHauteurRangees sizes it at the end of this method, when its
  // rows have their captions.
  panneau(pnlIdentite, GroupBoxSmtp, 0, 0);
  radio(rbUtiliserIdenteConnectee, pnlIdentite, FicheParametresInternet_RS_IdentiteConnectee,
        choixIdentite);
  libelle(lblIdentiteConnectee, pnlIdentite, FicheParametresInternet_RS_NomEtAdresse,
          kRetraitInternet);
  lblIdentiteConnectee->GetFont()->SetStyle(fsBold);
  radio(rbIdentitePersonnalisee, pnlIdentite, FicheParametresInternet_RS_IdentitePersonnalisee,
        choixIdentite);
  // Checked without raising the click event, because OnChoixIdentite uses the sender's panel and
  // fields, which are created only further down.
  rbIdentitePersonnalisee->CocherSansEvenement(true);
  // Room for two lines of 21 with a gap of 4 after each, that is 50.
  panneau(pnlInformationsExpediteur, GroupBoxSmtp, 2 * (kHauteurLigneInternet + 4),
          kRetraitInternet);
  // Unlike the rows, these controls are placed by hand: the label at 8, the field at 108 with a
  // width of 480 - 100 - 40 - 18 = 322. The label sits 3 lower than the field so that their texts
  // line up.
  const auto champ = [&](TKzLabel*& ALibelle, const TChaineRessource& ATexte, TKzEdit*& AEdition,
                         int32_t AHaut) {
    CreerComposantDans(ALibelle, this);
    ALibelle->SetParent(pnlInformationsExpediteur);
    ALibelle->SetCaption(ChargerChaine(ATexte));
    ALibelle->SetBounds(kMargeInternet, AHaut + 3, kLargeurLibelleInternet, 16);
    CreerComposantDans(AEdition, this);
    AEdition->SetParent(pnlInformationsExpediteur);
    AEdition->SetBounds(
        kMargeInternet + kLargeurLibelleInternet, AHaut,
        kLargeurFicheInternet - kLargeurLibelleInternet - 5 * kMargeInternet - kRetraitInternet,
        kHauteurLigneInternet);
  };
  champ(LabelNom, FicheParametresInternet_RS_Nom, EditName, 0);
  champ(LabelEmail, FicheParametresInternet_RS_AdresseEMail, EditEmail, kHauteurLigneInternet + 4);
  // Only the address goes through the formatter; the name is free text and has no exit handler.
  EditEmail->OnExit = TNotifyEvent(this, &TFicheParametresInternet::EditEmailExit);

  titre(PuceOptions, FicheParametresInternet_RS_Options);
  caseACocher(chkCustomReply, GroupBoxSmtp, FicheParametresInternet_RS_AdresseReponse,
              TNotifyEvent(this, &TFicheParametresInternet::chkCustomReplyClick));
  edition(EditReplyTo, GroupBoxSmtp);
  caseACocher(CBConserverUneCopie, GroupBoxSmtp, FicheParametresInternet_RS_ConserverCopie,
              TNotifyEvent(this, &TFicheParametresInternet::CBConserverUneCopieClick));
  edition(EditAdresseDesCopies, GroupBoxSmtp);
  // No click handler: no other control depends on this box, which is simply read by GetParametres.
  caseACocher(CBEnCopieCachee, GroupBoxSmtp, FicheParametresInternet_RS_CopieCachee, {});

  titre(PuceParametresServeurSMTP, FicheParametresInternet_RS_ParametresEnvoi);
  libelle(lblPriseEnCharge, GroupBoxSmtp, FicheParametresInternet_RS_PriseEnCharge,
          kRetraitInternet);
  // Hidden by default, like the choice panel and the log button below; FormShow reveals what suits
  // the server.
  lblPriseEnCharge->SetVisible(false);
  const TNotifyEvent choixEnvoi(this, &TFicheParametresInternet::chkIgnorerServeurClick);
  panneau(pnlChoixEnvoi, GroupBoxSmtp, 2 * (kHauteurCaseInternet + 4), 0);
  radio(rbParamServeur, pnlChoixEnvoi, FicheParametresInternet_RS_ParamServeur, choixEnvoi);
  radio(rbParamPerso, pnlChoixEnvoi, FicheParametresInternet_RS_ParamPerso, choixEnvoi);
  pnlChoixEnvoi->SetVisible(false);

  panneau(pnlSMTPServeurAvecApercu, GroupBoxSmtp, 44, kRetraitInternet);
  CreerComposantDans(lblParamSMTPServeur, this);
  lblParamSMTPServeur->SetParent(pnlSMTPServeurAvecApercu);
  // Starts at 8 and is 480 - 48 - 18 - 24 = 390 wide, so it ends at 398, exactly where the button
  // starts. Changing one of the two widths means changing the other.
  lblParamSMTPServeur->SetBounds(
      kMargeInternet, 4, kLargeurFicheInternet - 6 * kMargeInternet - kRetraitInternet - 24, 16);
  CreerComposantDans(BtnParamSMTPServeur, this);
  BtnParamSMTPServeur->SetParent(pnlSMTPServeurAvecApercu);
  BtnParamSMTPServeur->SetAutosize(false);
  BtnParamSMTPServeur->SetGlyphe(kGlypheParametresInternet, clNone);
  BtnParamSMTPServeur->SetDrawButtonFace(false);
  BtnParamSMTPServeur->SetBounds(kLargeurFicheInternet - 5 * kMargeInternet - kRetraitInternet - 24,
                                 0, 24, 24);
  BtnParamSMTPServeur->OnClick =
      TNotifyEvent(this, &TFicheParametresInternet::BtnParamSMTPServeurClick);
  CreerComposantDans(lblApercuParamSMTPServeur, this);
  lblApercuParamSMTPServeur->SetParent(pnlSMTPServeurAvecApercu);
  lblApercuParamSMTPServeur->SetBounds(kMargeInternet + kRetraitInternet, 24, 300, 16);
  lblApercuParamSMTPServeur->GetFont()->SetStyle(fsBold);

  panneau(pnlTesterEnvoiMails, GroupBoxSmtp, kHauteurBoutonsInternet, 0);
  // Restores a gap of 4 above and below, which panneau had set to 0. AjusterHauteur counts the
  // bottom one.
  pnlTesterEnvoiMails->SetMargins({0, 4, 0, 4});
  bouton(BtnTesterSmtp, pnlTesterEnvoiMails, FicheParametresInternet_RS_Tester,
         kLargeurBoutonTestInternet, alLeft);
  BtnTesterSmtp->OnClick = TNotifyEvent(this, &TFicheParametresInternet::BtnTesterSmtpClick);
  bouton(btnJournalEvt, pnlTesterEnvoiMails, FicheParametresInternet_RS_Journal,
         kLargeurBoutonTestInternet, alRight);
  btnJournalEvt->OnClick = TNotifyEvent(this, &TFicheParametresInternet::btnJournalEvtClick);
  btnJournalEvt->SetVisible(false);

  // 480 plus 8 on each side gives 496, which leaves the group box its left and right margins.
  SetClientWidth(kLargeurFicheInternet + 2 * kMargeInternet);
  // Without an address, the connected identity cannot send.
  if (FMasquerChoixIdentite || Rogner(FIdentite.Adresses).empty()) {
    // SetParametres tests this visibility too: with the panel hidden, it makes the typed name and
    // address the active choice.
    pnlIdentite->SetVisible(false);
  } else {
    // Adresses may hold several addresses separated by semicolons. The label shows just the first:
    // "un;deux" for the name Nom displays "Nom (un)". GetParametres still hands over the whole
    // list.
    const String premiere = DecouperChaine(FIdentite.Adresses, u";", -1, true).front();
    lblIdentiteConnectee->SetCaption(
        Format(ChargerChaine(FicheParametresInternet_RS_NomEtAdresse), {FIdentite.Nom, premiere}));
  }
  // Has to come after the visibility and caption above, and before the preview, whose call to
  // AjusterHauteur depends on where the rows end up.
  AjusterHauteurRangees(*pnlIdentite);
  AfficherApercuSmtp();
}

// Needs the controls created by InitialiserFiche. The boxes and radio buttons with handlers are
// set without raising events, so the enabled states those handlers would have set are repeated
// here by hand; a new dependency has to be added in both places.
void TFicheParametresInternet::SetParametres(const TypeParametresSmtp& AParametres) {
  FConfigSmtp = AParametres.ConfigSmtp;
  const TypeInfoExpediteurSmtp expediteur = AParametres.GetInfoExpediteur();
  // Counts as confirmed only if both the SMTP configuration and the sender are. GetParametres
  // writes this single value back to both.
  FConfirmes = FConfigSmtp.Confirmes && expediteur.Confirmes;
  EditName->SetText(expediteur.NomEtAdresse.Nom);
  TUtilitaireAdresseEmail::EditerDesAdresses(expediteur.NomEtAdresse.Adresse, EditEmail);
  TUtilitaireAdresseEmail::EditerDesAdresses(expediteur.AdresseDesCopies, EditAdresseDesCopies);
  TUtilitaireAdresseEmail::EditerDesAdresses(expediteur.AdresseReponse, EditReplyTo);
  CocherSansEvenement(*CBConserverUneCopie, expediteur.ConserverUneCopie);
  EditAdresseDesCopies->SetEnabled(expediteur.ConserverUneCopie);
  CBEnCopieCachee->SetChecked(expediteur.TousEnCopieCachee);
  // No separate flag is read for the reply address: the box is ticked when an address is present.
  CocherSansEvenement(*chkCustomReply, !expediteur.AdresseReponse.empty());
  EditReplyTo->SetEnabled(!expediteur.AdresseReponse.empty());
  rbParamServeur->CocherSansEvenement(expediteur.EnvoyerSurLeServeur);
  rbParamPerso->CocherSansEvenement(!expediteur.EnvoyerSurLeServeur);
  rbUtiliserIdenteConnectee->CocherSansEvenement(expediteur.UtiliserIdentiteConnecte);
  lblIdentiteConnectee->SetEnabled(expediteur.UtiliserIdentiteConnecte);
  // The connected identity counts only while its panel is offered. If the parameters ask for it
  // but the panel is hidden, this is true and the name and address fields stay enabled.
  const bool personnalisee = !(expediteur.UtiliserIdentiteConnecte && pnlIdentite->GetVisible());
  rbIdentitePersonnalisee->CocherSansEvenement(personnalisee);
  for (TControl* controle : std::initializer_list<TControl*>{pnlInformationsExpediteur, LabelNom,
                                                             LabelEmail, EditName, EditEmail})
    controle->SetEnabled(personnalisee);
  AfficherApercuSmtp();
}

// Not a pure read: it also stores FConfirmes in FConfigSmtp. It does not validate anything, since
// the configuration form and the test need the current entries before the user has confirmed them.
TypeParametresSmtp TFicheParametresInternet::GetParametres() {
  TypeParametresSmtp parametres;
  FConfigSmtp.Confirmes = FConfirmes;
  // Starts from the defaults, so sender fields not assigned below take their default value, not
  // the one SetParametres received.
  TypeInfoExpediteurSmtp expediteur = TypeInfoExpediteurSmtp::ParDefaut();
  expediteur.AdresseReponse = String(Rogner(EditReplyTo->GetText()));
  expediteur.ConserverUneCopie = CBConserverUneCopie->GetChecked();
  expediteur.AdresseDesCopies = String(Rogner(EditAdresseDesCopies->GetText()));
  expediteur.TousEnCopieCachee = CBEnCopieCachee->GetChecked();
  expediteur.Confirmes = FConfirmes;
  expediteur.EnvoyerSurLeServeur = rbParamServeur->GetChecked();
  expediteur.UtiliserIdentiteConnecte = rbUtiliserIdenteConnectee->GetChecked();
  // The connected identity passes its complete address list, although the label shows only the
  // first address.
  expediteur.NomEtAdresse =
      expediteur.UtiliserIdentiteConnecte
          ? TypeNomEtAdresseEMail(FIdentite.Nom, FIdentite.Adresses)
          : TypeNomEtAdresseEMail(EditName->GetText(), Rogner(EditEmail->GetText()));
  // The result holds exactly one sender, and CompteUtilise repeats its address to designate it.
  // The server choice is likewise written at both levels, which have to agree.
  parametres.ComptesExpediteur.InfoExpediteurs = {expediteur};
  parametres.ComptesExpediteur.CompteUtilise = expediteur.NomEtAdresse.Adresse;
  parametres.ComptesExpediteur.EnvoyerSurLeServeur = expediteur.EnvoyerSurLeServeur;
  parametres.ConfigSmtp = FConfigSmtp;
  return parametres;
}

// Reads the radio buttons as SetParametres left them. Loading parameters after this point would
// not refresh the SMTP panel's visibility or the log button, because SetParametres raises no click
// event.
void TFicheParametresInternet::FormShow() {
  CBConserverUneCopie->SetVisible(!FMasquerCopie);
  EditAdresseDesCopies->SetVisible(!FMasquerCopie);
  // Without server sending, or in a single-workstation application, nothing about the server is
  // shown and the SMTP panel stays visible.
  if (FEnvoiServeur &&
      FInformationApplication->GetGenreApplication() != TypeGenreApplicationVesk::GAI_Monoposte) {
    const TChaineRessource* etat = &FicheParametresInternet_RS_ServeurNonConfigure;
    if (FEnvoiServeur.PermetEnvoi()) {
      etat = &FicheParametresInternet_RS_ServeurConfigure;
      pnlChoixEnvoi->SetVisible(true);
      btnJournalEvt->SetVisible(true);
      btnJournalEvt->SetEnabled(rbParamServeur->GetChecked());
      // With server settings chosen, this workstation's SMTP settings do not apply and their panel
      // is hidden. chkIgnorerServeurClick keeps the same rule afterwards.
      pnlSMTPServeurAvecApercu->SetVisible(rbParamPerso->GetChecked());
    } else {
      // The server cannot send, so no choice is offered: the notice appears and the workstation's
      // SMTP panel remains.
      lblPriseEnCharge->SetVisible(true);
    }
    // Gives for example "Paramètres d'envoi : le serveur est configuré pour prendre en charge
    // l'envoi".
    PuceParametresServeurSMTP->SetCaption(
        Format(ChargerChaine(FicheParametresInternet_RS_TitreEtEtat),
               {ChargerChaine(FicheParametresInternet_RS_ParametresEnvoi), ChargerChaine(*etat)}));
  }
  AjusterHauteur();
}

// Stops at the first missing entry, in the order name, address, copy address, and reports only
// that one. Name and address are required only for a personalised identity; text made of spaces
// counts as empty.
bool TFicheParametresInternet::Valider() {
  TKzEdit* vide = nullptr;
  const TChaineRessource* message = nullptr;
  if (rbIdentitePersonnalisee->GetChecked() && Rogner(EditName->GetText()).empty()) {
    vide = EditName;
    message = &FicheParametresInternet_RS_NomManquant;
  } else if (rbIdentitePersonnalisee->GetChecked() && Rogner(EditEmail->GetText()).empty()) {
    vide = EditEmail;
    message = &FicheParametresInternet_RS_AdresseManquante;
  } else if (CBConserverUneCopie->GetChecked() && Rogner(EditAdresseDesCopies->GetText()).empty()) {
    vide = EditAdresseDesCopies;
    message = &FicheParametresInternet_RS_CopiesManquantes;
  }
  if (!vide) return true;
  // The copy address can be required while FormShow has hidden its field, and a hidden control
  // cannot take the focus. The message is shown either way.
  if (vide->CanFocus()) vide->SetFocus();
  InformationSimple(ChargerChaine(*message), u"");
  return false;
}

// Has to be called after each change to FConfigSmtp, as the preview is not linked to it.
void TFicheParametresInternet::AfficherApercuSmtp() {
  const bool incomplete = FConfigSmtp.ParametresIncomplets();
  lblParamSMTPServeur->SetCaption(ChargerChaine(incomplete
                                                    ? FicheParametresInternet_RS_SmtpNonDefini
                                                    : FicheParametresInternet_RS_SmtpDefini));
  // The normal colour is set explicitly so that the red goes away once the settings become
  // complete.
  lblParamSMTPServeur->GetFont()->SetColor(incomplete ? kCouleurNonDefiniInternet : clWindowText);
  lblApercuParamSMTPServeur->SetCaption(FConfigSmtp.Adresse());
  lblApercuParamSMTPServeur->SetVisible(!incomplete);
  AjusterHauteur();
}

// Relies on pnlTesterEnvoiMails being the last row of the group: a row added after it would be cut
// off. Height minus client height is the room taken by the frame and caption. With the panel at
// 500, 37 high, a margin of 4 and a frame of 20, the group becomes 561 high.
void TFicheParametresInternet::AjusterHauteur() {
  // The rows start below the group's caption.
  GroupBoxSmtp->SetHeight(pnlTesterEnvoiMails->GetTop() + pnlTesterEnvoiMails->GetHeight() +
                          pnlTesterEnvoiMails->GetMargins().Bottom + GroupBoxSmtp->GetHeight() -
                          GroupBoxSmtp->GetClientHeight());
  // Continuing that example, a group at 8 and buttons 37 high give a client height of 606.
  SetClientHeight(GroupBoxSmtp->GetTop() + GroupBoxSmtp->GetHeight() + pnlBoutons->GetHeight());
}

// Shared by both radio buttons, hence the reading of their state instead of the sender.
void TFicheParametresInternet::chkIgnorerServeurClick(TObject*) {
  pnlSMTPServeurAvecApercu->SetVisible(rbParamPerso->GetChecked());
  btnJournalEvt->SetEnabled(rbParamServeur->GetChecked());
  AjusterHauteur();
}

void TFicheParametresInternet::CBConserverUneCopieClick(TObject*) {
  // Disabling keeps the text, so ticking the box again brings the previous address back.
  EditAdresseDesCopies->SetEnabled(CBConserverUneCopie->GetChecked());
}

void TFicheParametresInternet::chkCustomReplyClick(TObject*) {
  EditReplyTo->SetEnabled(chkCustomReply->GetChecked());
}

// Handles both identity radio buttons. It derives everything from the current state, so being
// called once or twice for one change gives the same result.
void TFicheParametresInternet::OnChoixIdentite(TObject*) {
  const bool connectee = rbUtiliserIdenteConnectee->GetChecked();
  lblIdentiteConnectee->SetEnabled(connectee);
  for (TControl* controle : std::initializer_list<TControl*>{pnlInformationsExpediteur, LabelNom,
                                                             LabelEmail, EditName, EditEmail})
    controle->SetEnabled(!connectee);
}

void TFicheParametresInternet::EditEmailExit(TObject* ASender) {
  // The cast is unchecked: attach this handler to TKzEdit controls only.
  auto* edition = static_cast<TKzEdit*>(ASender);
  TUtilitaireAdresseEmail::EditerDesAdresses(edition->GetText(), edition);
}

void TFicheParametresInternet::BtnParamSMTPServeurClick(TObject*) {
  auto* fiche = CreerComposant<TFicheConfigurationSmtp>(this);
  // Destroys the form on every way out, including cancellation and exceptions. Being owned by this
  // form, it would otherwise remain until this one is destroyed, one more for each click.
  struct TLiberation {
    TFicheConfigurationSmtp* Fiche;
    ~TLiberation() { Detruire(Fiche); }
  } liberation{fiche};
  // Passes the entries as they stand on screen, not yet confirmed by OK.
  fiche->Preparer(FInformationApplication, FSessions, FAttente, FProfils, GetParametres(),
                  FAnciennesVersionsTLS);
  if (fiche->ShowModal() != mrOk) return;
  // Only the SMTP configuration is taken back, so the identity and options typed here are
  // untouched. The copy is made before the guard destroys the form.
  FConfigSmtp = fiche->GetConfigSmtp();
  AfficherApercuSmtp();
}

void TFicheParametresInternet::btnJournalEvtClick(TObject*) {
  // The log callback is optional; without one the click does nothing.
  if (FEnvoiServeur.AfficherJournal) FEnvoiServeur.AfficherJournal(*this);
}

void TFicheParametresInternet::BtnValiderClick(TObject*) {
  if (!Valider()) return;
  // Set before closing, so that a caller reading GetParametres after mrOk finds both the sender
  // and the SMTP configuration marked as confirmed.
  FConfirmes = true;
  ModalResult = mrOk;
}

// Checks the entries, then the SMTP settings, then renews the OAuth tokens if needed, and only
// then tries the connection; each failed step ends the test with its message.
void TFicheParametresInternet::BtnTesterSmtpClick(TObject*) {
  if (!Valider()) return;
  if (FConfigSmtp.ParametresIncomplets()) {
    InformationSimple(MessageParametresEnvoiIncomplets(), u"");
    return;
  }
  // Has to precede GetParametres below, which copies FConfigSmtp: a later refresh would leave the
  // test with the old tokens.
  if (FConfigSmtp.JetonsOAuthAMettreAJour()) {
    // Kept in the form's configuration: OK hands the new tokens back.
    if (!ActualiserJetonsOAuth(*FSessions, FAttente, FConfigSmtp.ConfigOAuth)) {
      InformationSimple(ChargerChaine(FicheParametresInternet_RS_EchecActualisation), u"");
      return;
    }
    ErreurSimple(ChargerChaine(FicheParametresInternet_RS_JetonsActualises));
  }
  // Receives the path of the temporary trace, needed at the end to open it. The trace is declared
  // before the test object, which holds only a raw pointer to it, and is therefore destroyed after
  // it.
  String cheminTrace;
  std::unique_ptr<TCustomTraceur> traceTemporaire;
  if (ExactementMajCtrl())
    traceTemporaire = CreerTraceTemporaire(u"TestParametresSmtp.log", cheminTrace);
  IPtr<IProgression> patience = CreerProgressionPatience(
      {TKzPatienceOption::KzPOInfinie}, ChargerChaine(FicheParametresInternet_RS_Tester));
  patience->Afficher();
  TTestParametresSMTP test(FInformationApplication);
  test.ParametresSmtp = GetParametres();
  // The temporary trace takes the place of the form's own tracer for this test; the two are not
  // written together.
  test.Traceur = traceTemporaire ? traceTemporaire.get() : FTraceur;
  test.GestionnaireMethodeEnvoiEMail = FGestionnaire;
  const IPtr<IResultat> resultat = test.Tester(nullptr);
  // Hidden and released before the result is displayed, so the waiting window does not stay up
  // alongside the message.
  patience->Masquer();
  patience = nullptr;
  // A null result shows no message at all, neither success nor failure.
  if (resultat)
    AfficherMessageResultat(
        *resultat,
        ChargerChaine(resultat->EstErreur() ? FicheParametresInternet_RS_ConnexionEchouee
                                            : FicheParametresInternet_RS_ConnexionEtablie),
        false, 0, true);
  if (!traceTemporaire) return;
  // The tracer is destroyed before its file is opened on the desktop, so that it is no longer
  // writing to it.
  traceTemporaire.reset();
  OuvrirDansBureau(cheminTrace);
}
