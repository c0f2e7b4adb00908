/*
 * Builds and drives the settings panel of an SMTP client: server and port, client name, timeout,
 * encryption, and a login by password or OAuth. FParametres is the working copy;
 * AfficherConfigSmtp carries a configuration to the controls and LireConfigSmtp carries the
 * controls back into it, while the OAuth settings have no input of their own and stay in
 * FParametres. InitialiserFrame has to run before Preparer, SetConfigSmtp or any read, since these
 * use the controls it creates. MajVisibilite then keeps panels and enabled states in step with
 * what is entered. The server query and the OAuth request both start by reading the controls, so
 * they work on what the user sees, even before it is validated.
 */
#include "console/messagerie/FrameParametresMessagerie.h"

#include <algorithm>
#include <cmath>

#include "CommunProduits/Affichage/Dialogues/FichePatience.h"
#include "CommunProduits/Affichage/Plateforme/Descriptions.h"
#include "CommunProduits/Application/MessageSimple.h"
#include "CommunProduits/Base/ChainesRessources.h"
#include "CommunProduits/Base/Exception.h"
#include "CommunProduits/Base/Format.h"
#include "CommunProduits/Objets/Comparaisons/TypesCommuns.h"
#include "CommunProduits/Objets/Options/OptionsCommunProduits.h"
#include "CommunProduits/Objets/Texte/Decoupage.h"
#include "console/coquille/VariantesSupport.h"
#include "console/messagerie/CallBackClientSmtpInterrogateurServeur.h"
#include "console/messagerie/EditionConfigOAuthSmtp.h"
#include "console/messagerie/HauteurRangees.h"

// The first two macro arguments form the name used in the code: FrameParametresMessagerie and
// ServeurSmtp give FrameParametresMessagerie_RS_ServeurSmtp.
KZ_CHAINE_RESSOURCE(FrameParametresMessagerie, ServeurSmtp, u"Serveur SMTP");
KZ_CHAINE_RESSOURCE(FrameParametresMessagerie, ExemplesServeurs,
                    u"Spécifiez le nom de votre serveur SMTP, par exemple ");
KZ_CHAINE_RESSOURCE(FrameParametresMessagerie, PortTcp,
                    u"Spécifiez le numéro de port utilisé (587 par défaut) :");
KZ_CHAINE_RESSOURCE(FrameParametresMessagerie, Interroger, u"Interroger le serveur SMTP");
KZ_CHAINE_RESSOURCE(FrameParametresMessagerie, ConfigClient, u"Configuration du client SMTP");
KZ_CHAINE_RESSOURCE(FrameParametresMessagerie, NomClient,
                    u"Nom du poste transmis au serveur SMTP (commande SMTP EHLO) :");
KZ_CHAINE_RESSOURCE(FrameParametresMessagerie, Timeout, u"Délai d'attente du serveur :");
// The placeholder receives the slider position, an integer count of seconds, in
// RegletteTimeoutChange.
KZ_CHAINE_RESSOURCE(FrameParametresMessagerie, ValeurTimeout, u"%d secondes");
KZ_CHAINE_RESSOURCE(FrameParametresMessagerie, Chiffrement,
                    u"Chiffrer la comminication avec TLS (SSL)");
KZ_CHAINE_RESSOURCE(FrameParametresMessagerie, TLSExplicite,
                    u"Communication chiffrée sur demande du serveur (commande STARTTLS)");
KZ_CHAINE_RESSOURCE(FrameParametresMessagerie, TLSImplicite,
                    u"Communication chiffrée dès la connexion");
KZ_CHAINE_RESSOURCE(FrameParametresMessagerie, AnciennesVersionsTLS,
                    u"Autoriser les anciennes versions de TLS (moins sécurisées)");
KZ_CHAINE_RESSOURCE(FrameParametresMessagerie, RequiertAuthentification,
                    u"Mon serveur requiert une authentification");
KZ_CHAINE_RESSOURCE(FrameParametresMessagerie, Identifiant, u"Identifiant :");
KZ_CHAINE_RESSOURCE(FrameParametresMessagerie, IdMdp,
                    u"Authentification par identifiant et mot de passe");
KZ_CHAINE_RESSOURCE(FrameParametresMessagerie, MotDePasse, u"Mot de passe :");
KZ_CHAINE_RESSOURCE(FrameParametresMessagerie, MdpGMail,
                    u"Attention, pour GMail si la validation en deux étapes est activée, vous "
                    u"devez générer un mot de passe d'application");
KZ_CHAINE_RESSOURCE(FrameParametresMessagerie, OAuth,
                    u"Une autorisation doit être obtenue au préalable en utilisant le protocole "
                    u"OAuth");
KZ_CHAINE_RESSOURCE(FrameParametresMessagerie, AvecJetons,
                    u"Il y a un jeton d'accès et un jeton d'actualisation OAuth.");
KZ_CHAINE_RESSOURCE(FrameParametresMessagerie, SansJetons,
                    u"Il n'y a pas de jeton OAuth pour l'instant");
KZ_CHAINE_RESSOURCE(FrameParametresMessagerie, ServeurManquant,
                    u"Vous devez spécifier le nom ou l'adresse IP du serveur SMTP dans la rubrique "
                    u"\"Courrier sortant (SMTP)\".");
KZ_CHAINE_RESSOURCE(FrameParametresMessagerie, IdentifiantManquant,
                    u"Vous devez spécifier un identifiant pour la connexion au serveur SMTP.");

namespace {

// Places at 96 dpi.
constexpr int32_t kLargeurParametresMessagerie = 500;
constexpr int32_t kHauteurParametresMessagerie = 500;
// Has to hold the lowest controls of the group: the port edit ends at 96 + 21 = 117 and the query
// button at 94 + 25 = 119.
constexpr int32_t kHauteurServeurSmtp = 122;
constexpr int32_t kHauteurChampSmtp = 21;
constexpr int32_t kHauteurCase = 20;
constexpr int32_t kMarge = 8;
constexpr int32_t kRetrait = 18;
constexpr int32_t kLargeurEditionSmtp = 290;
constexpr int32_t kLargeurPort = 80;
constexpr int32_t kLargeurLibelleTimeout = 150;
constexpr int32_t kLargeurReglette = 200;
constexpr int32_t kLargeurLibelleChamp = 90;
constexpr int32_t kLargeurChamp = 250;
constexpr TypeCodeChar kGlypheOAuth = 61459;
// The slider works in seconds whereas TypeConfigSmtp::TimeOut is a thousand times finer. A stored
// value outside this range is brought to the nearest bound when shown, and reading the controls
// back then stores that bound: 5000 shows as 10 and comes back as 10000.
constexpr int32_t kTimeoutMinSecondes = 10;
constexpr int32_t kTimeoutMaxSecondes = 60;
constexpr int32_t kPortSmtpParDefaut = 587;
constexpr char16_t kExemplesServeursSmtp[] =
    u"smtp.gmail.com, smtp.office365.com, smtp.orange.fr, smtp.free.fr";

// The constant exists for its initialiser, which registers the frame's description during static
// initialisation; its value carries no information.
[[maybe_unused]] const bool kDescriptionFrameParametresMessagerie = [] {
  EnregistrerDescription<TFrameParametresMessagerie>([](TFrameParametresMessagerie& ACadre) {
    ACadre.SetBounds(0, 0, kLargeurParametresMessagerie, kHauteurParametresMessagerie);
  });
  return true;
}();

}  // namespace

TFrameParametresMessagerie::TFrameParametresMessagerie(TCleComposant ACle, TComponent* AOwner)
    : TKzSkinFrame(ACle, AOwner) {}

// Creates the whole tree of controls with default values, then attaches the handlers that refresh
// visibility. The order of creation matters: it sets the order of the rows, and a control must
// exist before it serves as a parent or is written by a handler.
void TFrameParametresMessagerie::InitialiserFrame() {
  TKzSkinFrame::InitialiserFrame();
  const TNotifyEvent modification(this, &TFrameParametresMessagerie::SurModification);
  // Rows stacked from the top of their parent in creation order; a hidden row takes no room.
  const auto rangee = [](TControl* AControle, TWinControl* AParent, int32_t AHauteur) {
    AControle->SetParent(AParent);
    // The top of 10000 places the new row below those already there, so that alTop stacks it last.
    // It has to be set before the alignment.
    AControle->SetBounds(0, 10000, kLargeurParametresMessagerie, AHauteur);
    AControle->SetMargins({kMarge, 2, kMarge, 2});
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
    rangee(APanneau, AParent, AHauteur);
    // Replaces the margins that rangee has just set, hence its place after that call: a panel is
    // only indented on the left, and its own rows bring their vertical spacing.
    APanneau->SetMargins({ARetrait, 0, 0, 0});
  };
  const auto libelle = [&](TKzLabel*& ALibelle, TWinControl* AParent,
                           const TChaineRessource& ATexte) {
    CreerComposantDans(ALibelle, this);
    ALibelle->SetParent(AParent);
    ALibelle->SetCaption(ChargerChaine(ATexte));
  };
  const auto caseACocher = [&](TKzCheckBox*& ACase, TWinControl* AParent,
                               const TChaineRessource& ATexte) {
    CreerComposantDans(ACase, this);
    rangee(ACase, AParent, kHauteurCase);
    ACase->SetCaption(ChargerChaine(ATexte));
  };
  const auto radio = [&](TKzRadioButton*& ARadio, TWinControl* AParent,
                         const TChaineRessource& ATexte) {
    CreerComposantDans(ARadio, this);
    rangee(ARadio, AParent, kHauteurCase);
    ARadio->SetCaption(ChargerChaine(ATexte));
  };

  CreerComposantDans(gbServeurSmtp, this);
  rangee(gbServeurSmtp, this, kHauteurServeurSmtp);
  gbServeurSmtp->SetCaption(ChargerChaine(FrameParametresMessagerie_RS_ServeurSmtp));
  CreerComposantDans(lbServeurSmtp, this);
  lbServeurSmtp->SetParent(gbServeurSmtp);
  lbServeurSmtp->SetCaption(ChargerChaine(FrameParametresMessagerie_RS_ExemplesServeurs) +
                            kExemplesServeursSmtp + u" :");
  lbServeurSmtp->SetAutoSize(false);
  lbServeurSmtp->SetWordWrap(true);
  lbServeurSmtp->SetBounds(kMarge, 18, kLargeurParametresMessagerie - 3 * kMarge, 30);
  CreerComposantDans(EditSmtp, this);
  EditSmtp->SetParent(gbServeurSmtp);
  EditSmtp->SetBounds(kMarge, 50, kLargeurEditionSmtp, kHauteurChampSmtp);
  libelle(lbPortTcp, gbServeurSmtp, FrameParametresMessagerie_RS_PortTcp);
  lbPortTcp->SetBounds(kMarge, 80, kLargeurEditionSmtp, 16);
  CreerComposantDans(EditPortSmtp, this);
  EditPortSmtp->SetParent(gbServeurSmtp);
  EditPortSmtp->SetBounds(kMarge, 96, kLargeurPort, kHauteurChampSmtp);
  EditPortSmtp->SetValueType(vtInteger);
  // These bounds match what LireConfigSmtp can store, as it converts the value to a uint16_t.
  EditPortSmtp->SetMinValue(1);
  EditPortSmtp->SetMaxValue(65535);
  EditPortSmtp->SetIncrement(1);
  EditPortSmtp->Edition()->LargeIncrement = 10;
  EditPortSmtp->SetValue(kPortSmtpParDefaut);
  CreerComposantDans(btnInterroger, this);
  btnInterroger->SetParent(gbServeurSmtp);
  btnInterroger->SetAutoSize(false);
  btnInterroger->SetCaption(ChargerChaine(FrameParametresMessagerie_RS_Interroger));
  btnInterroger->SetBounds(kLargeurParametresMessagerie - 2 * kMarge - 160, 94, 160, 25);
  btnInterroger->OnClick = TNotifyEvent(this, &TFrameParametresMessagerie::btnInterrogerClick);

  CreerComposantDans(gbConfig, this);
  gbConfig->SetParent(this);
  gbConfig->SetMargins({kMarge, 2, kMarge, kMarge});
  gbConfig->SetAlignWithMargins(true);
  gbConfig->SetAlign(alClient);
  gbConfig->SetCaption(ChargerChaine(FrameParametresMessagerie_RS_ConfigClient));
  libelle(lbNomClient, gbConfig, FrameParametresMessagerie_RS_NomClient);
  rangee(lbNomClient, gbConfig, 16);
  CreerComposantDans(EditNomClient, this);
  rangee(EditNomClient, gbConfig, kHauteurChampSmtp);
  // A row aligned to the top takes the full width of its parent, so the edit is narrowed through
  // its right margin: 500 - 290 = 210.
  EditNomClient->SetMargins({kMarge, 2, kLargeurParametresMessagerie - kLargeurEditionSmtp, 4});

  panneau(pnTimeout, gbConfig, 28, kMarge);
  libelle(LabelTimeout, pnTimeout, FrameParametresMessagerie_RS_Timeout);
  LabelTimeout->SetBounds(0, 6, kLargeurLibelleTimeout, 16);
  CreerComposantDans(RegletteTimeout, this);
  RegletteTimeout->SetParent(pnTimeout);
  RegletteTimeout->SetBounds(kLargeurLibelleTimeout, 0, kLargeurReglette, 28);
  RegletteTimeout->SetMin(kTimeoutMinSecondes);
  RegletteTimeout->SetMax(kTimeoutMaxSecondes);
  RegletteTimeout->SetPosition(kTimeoutMinSecondes);
  // Attached after the position is set, because the handler writes LabelValeurTimeout, which is
  // created just below.
  RegletteTimeout->OnChange =
      TNotifyEvent(this, &TFrameParametresMessagerie::RegletteTimeoutChange);
  CreerComposantDans(LabelValeurTimeout, this);
  LabelValeurTimeout->SetParent(pnTimeout);
  LabelValeurTimeout->SetBounds(kLargeurLibelleTimeout + kLargeurReglette + kMarge, 6, 80, 16);

  caseACocher(cbChiffrement, gbConfig, FrameParametresMessagerie_RS_Chiffrement);
  cbChiffrement->SetChecked(true);
  // Room for three rows, each 20 high with margins of 2 above and below: 3 * 24 = 72. Adding an
  // option here means raising the factor.
  panneau(pnChiffrement, gbConfig, 3 * (kHauteurCase + 4), kRetrait);
  // The two TLS radio buttons share this panel, and the two authentication ones share
  // pnAuthentification, so each pair forms its own group. AfficherConfigSmtp counts on this: it
  // checks the chosen button and does not uncheck the other.
  radio(rbTLSExplicite, pnChiffrement, FrameParametresMessagerie_RS_TLSExplicite);
  radio(rbTLSImplicite, pnChiffrement, FrameParametresMessagerie_RS_TLSImplicite);
  caseACocher(cbAccepterAnciennesVersionsTLS, pnChiffrement,
              FrameParametresMessagerie_RS_AnciennesVersionsTLS);
  rbTLSExplicite->SetChecked(true);

  caseACocher(CheckBoxRequiertAuthentification, gbConfig,
              FrameParametresMessagerie_RS_RequiertAuthentification);
  // The height of 0 is provisional, as for pnMotDePasse below: MajVisibilite fits both panels to
  // their rows.
  panneau(pnAuthentification, gbConfig, 0, kRetrait);
  // A label and its edit on one row.
  const auto champ = [&](TKzSkinPanel*& APanneau, TWinControl* AParent, TKzLabel*& ALibelle,
                         const TChaineRessource& ATexte, TKzEdit* AEdition) {
    panneau(APanneau, AParent, kHauteurChampSmtp + 4, 0);
    libelle(ALibelle, APanneau, ATexte);
    ALibelle->SetBounds(kMarge, 3, kLargeurLibelleChamp, 16);
    AEdition->SetParent(APanneau);
    AEdition->SetBounds(kMarge + kLargeurLibelleChamp, 0, kLargeurChamp, kHauteurChampSmtp);
  };
  // champ receives the edit as a plain pointer, so the edit must be created first; the panel and
  // the label are passed by reference and created inside champ.
  CreerComposantDans(EditNomCompteSMTP, this);
  champ(pnIdentifiant, pnAuthentification, lbIdentifiant, FrameParametresMessagerie_RS_Identifiant,
        EditNomCompteSMTP);
  radio(rbIdMdp, pnAuthentification, FrameParametresMessagerie_RS_IdMdp);
  rbIdMdp->SetChecked(true);
  panneau(pnMotDePasse, pnAuthentification, 0, kRetrait);
  CreerComposantDans(EditMotDePasseSMTP, this);
  // A local is enough for this row, as it is shown and hidden with pnMotDePasse and never on its
  // own.
  TKzSkinPanel* ligneMotDePasse = nullptr;
  champ(ligneMotDePasse, pnMotDePasse, lbMotDePasse, FrameParametresMessagerie_RS_MotDePasse,
        EditMotDePasseSMTP);
  EditMotDePasseSMTP->SetCaractereMasque(u'*');
  libelle(lbMdpGMail, pnMotDePasse, FrameParametresMessagerie_RS_MdpGMail);
  lbMdpGMail->SetAutoSize(false);
  lbMdpGMail->SetWordWrap(true);
  rangee(lbMdpGMail, pnMotDePasse, 30);
  lbMdpGMail->GetFont()->SetColor(clRed);
  radio(rbOAuth, pnAuthentification, FrameParametresMessagerie_RS_OAuth);
  panneau(pnOAuth, pnAuthentification, 28, kRetrait);
  CreerComposantDans(lbOAuth, this);
  lbOAuth->SetParent(pnOAuth);
  // The label ends where the button starts: its width is 500 - 48 - 18 - 24 = 410, so it stops at
  // 8 + 410 = 418, and the button's left is 500 - 40 - 18 - 24 = 418.
  lbOAuth->SetBounds(kMarge, 6, kLargeurParametresMessagerie - 6 * kMarge - kRetrait - 24, 16);
  CreerComposantDans(btnOAuth, this);
  btnOAuth->SetParent(pnOAuth);
  btnOAuth->SetAutosize(false);
  btnOAuth->SetGlyphe(kGlypheOAuth, clNone);
  btnOAuth->SetDrawButtonFace(false);
  btnOAuth->SetBounds(kLargeurParametresMessagerie - 5 * kMarge - kRetrait - 24, 2, 24, 24);
  btnOAuth->OnClick = TNotifyEvent(this, &TFrameParametresMessagerie::btnOAuthClick);
  // The slider was positioned before its handler was attached, so the caption giving the seconds
  // has to be filled in by hand.
  RegletteTimeoutChange(nullptr);
  AfficherInfoJetons();
  // Once every control exists, the defaults set.
  EditSmtp->OnChange = modification;
  // The inputs wired here are those MajVisibilite depends on. It uses panels created all through
  // this method, so a handler attached earlier could be run by a SetChecked while some of them are
  // still null. An option that shows or hides something has to join these lists.
  for (TKzCheckBox* choix : {cbChiffrement, CheckBoxRequiertAuthentification})
    choix->OnClick = modification;
  for (TKzRadioButton* choix : {rbTLSExplicite, rbTLSImplicite, rbIdMdp, rbOAuth})
    choix->OnClick = modification;
}

// Gives the frame its services and its starting parameters. The fields are set before the display
// because AfficherConfigSmtp reads three of them: FAnciennesVersionsTLS, FLoginParDefaut and, for
// the token caption, FParametres.
void TFrameParametresMessagerie::Preparer(
    const IPtr<IInformationApplication>& AInformationApplication,
    const IPtr<ISessionsClientsHttp>& ASessions, const IPtr<IAttente>& AAttente,
    const TypeParametresSmtp& AParametres, bool AAnciennesVersionsTLS) {
  FInformationApplication = AInformationApplication;
  FSessions = ASessions;
  FAttente = AAttente;
  FParametres = AParametres;
  FAnciennesVersionsTLS = AAnciennesVersionsTLS;
  FLoginParDefaut = AParametres.GetInfoExpediteur().NomEtAdresse.Adresse;
  AfficherConfigSmtp(FParametres.ConfigSmtp);
}

// Fills the controls from AConfig without storing it. The token caption is the exception, being
// taken from FParametres, so a caller that changes the OAuth part must store it there first.
void TFrameParametresMessagerie::AfficherConfigSmtp(const TypeConfigSmtp& AConfig) {
  EditSmtp->SetText(AConfig.NomServeur);
  EditPortSmtp->SetValue(AConfig.PortTcpServeur);
  EditNomClient->SetText(AConfig.NomClient);
  // Integer division drops the fraction of a second, then the result is clamped: 30500 gives 30,
  // 90000 gives 90 and then 60. Clamping in 64 bits comes before the cast, so a huge timeout
  // cannot wrap round when narrowed.
  RegletteTimeout->SetPosition(static_cast<int32_t>(
      std::clamp<int64_t>(AConfig.TimeOut / 1000, kTimeoutMinSecondes, kTimeoutMaxSecondes)));
  // Called explicitly so that the caption is right whether or not setting the position raised
  // OnChange.
  RegletteTimeoutChange(nullptr);
  // The configuration stores the negative, no encryption, while the box asks the positive;
  // LireConfigSmtp inverts it back.
  cbChiffrement->SetChecked(!AConfig.SansChiffrement);
  (AConfig.TLSImplicite ? rbTLSImplicite : rbTLSExplicite)->SetChecked(true);
  // When the option is not offered, the box is both hidden and unchecked, so the next read stores
  // false even if AConfig held true. A hidden box left checked would keep an option the user
  // cannot see.
  cbAccepterAnciennesVersionsTLS->SetVisible(FAnciennesVersionsTLS);
  cbAccepterAnciennesVersionsTLS->SetChecked(FAnciennesVersionsTLS &&
                                             AConfig.AccepterAnciennesVersionsTLS);
  CheckBoxRequiertAuthentification->SetChecked(AConfig.AvecAuthentification);
  (AConfig.GenreAuthentification == TypeGenreAuthentificationSmtp::gasOAuth ? rbOAuth : rbIdMdp)
      ->SetChecked(true);
  const String login = AConfig.Identifiant.GetLoginEnClair();
  // With no stored login, the sender's address is proposed instead. It is ordinary text in the
  // edit, so the next read stores it as if it had been typed.
  EditNomCompteSMTP->SetText(login.empty() ? FLoginParDefaut : login);
  EditMotDePasseSMTP->SetText(AConfig.MotDePasse.GetMotDePasseEnClair());
  AfficherInfoJetons();
  // Comes last because the assignments above may have triggered the change handler while the
  // controls were only partly filled; this call settles the final state.
  MajVisibilite();
}

// Overwrites the fields that have a control and leaves the others of AConfig alone, notably
// ConfigOAuth. Callers therefore pass FParametres.ConfigSmtp rather than a fresh object, which
// would lose the tokens. Nothing is validated here: an empty server name is stored as it is.
void TFrameParametresMessagerie::LireConfigSmtp(TypeConfigSmtp& AConfig) const {
  AConfig.NomServeur = String(Rogner(EditSmtp->GetText()));
  AConfig.PortTcpServeur = static_cast<uint16_t>(std::trunc(EditPortSmtp->GetValue()));
  AConfig.NomClient = String(Rogner(EditNomClient->GetText()));
  // The inverse of the display: position 30 gives 30000. The operand is widened first so that the
  // product is computed in 64 bits.
  AConfig.TimeOut = int64_t{RegletteTimeout->GetPosition()} * 1000;
  AConfig.SansChiffrement = !cbChiffrement->GetChecked();
  AConfig.TLSImplicite = rbTLSImplicite->GetChecked();
  AConfig.AccepterAnciennesVersionsTLS = cbAccepterAnciennesVersionsTLS->GetChecked();
  AConfig.AvecAuthentification = CheckBoxRequiertAuthentification->GetChecked();
  // A two-way choice: whatever is not identifier and password is read as OAuth, so a third method
  // would need its own test here and in AfficherConfigSmtp.
  AConfig.GenreAuthentification = rbIdMdp->GetChecked()
                                      ? TypeGenreAuthentificationSmtp::gasIdentifiantMotDePasse
                                      : TypeGenreAuthentificationSmtp::gasOAuth;
  AConfig.Identifiant.AffecterEnClair(EditNomCompteSMTP->GetText());
  AConfig.Identifiant.ModeComparaison = {};
  AConfig.MotDePasse.AffecterEnClair(EditMotDePasseSMTP->GetText());
  // Set on every read, including those that precede a server query or an OAuth request, not just
  // when the owner collects the result.
  AConfig.Confirmes = true;
}

// Not const, because it first brings FParametres up to date with the controls, then returns a
// copy. It makes no check, so a caller that needs complete entries calls Valider first.
TypeConfigSmtp TFrameParametresMessagerie::GetConfigSmtp() {
  LireConfigSmtp(FParametres.ConfigSmtp);
  return FParametres.ConfigSmtp;
}

// Stores before displaying, since the token caption is read from FParametres and would otherwise
// describe the previous configuration.
void TFrameParametresMessagerie::SetConfigSmtp(const TypeConfigSmtp& AConfig) {
  FParametres.ConfigSmtp = AConfig;
  AfficherConfigSmtp(AConfig);
}

// Reports the first missing entry only, the server before the login. Text made of blanks counts as
// missing because it is trimmed before the test. The login is required for both authentication
// methods, but only when authentication is checked; an empty password or absent tokens do not
// block.
bool TFrameParametresMessagerie::Valider() {
  TKzEdit* vide = nullptr;
  const TChaineRessource* message = nullptr;
  if (Rogner(EditSmtp->GetText()).empty()) {
    vide = EditSmtp;
    message = &FrameParametresMessagerie_RS_ServeurManquant;
  } else if (CheckBoxRequiertAuthentification->GetChecked() &&
             Rogner(EditNomCompteSMTP->GetText()).empty()) {
    vide = EditNomCompteSMTP;
    message = &FrameParametresMessagerie_RS_IdentifiantManquant;
  }
  if (!vide) return true;
  // The focus moves only if the edit can take it, which may not be so while one of its parents is
  // hidden or disabled; the message is shown in either case.
  if (vide->CanFocus()) vide->SetFocus();
  InformationSimple(ChargerChaine(*message), u"");
  return false;
}

// Depends on the stored configuration and not on a control, so it has to be called again after
// each change to ConfigOAuth.
void TFrameParametresMessagerie::AfficherInfoJetons() {
  lbOAuth->SetCaption(ChargerChaine(FParametres.ConfigSmtp.ConfigOAuth.AvecJetons
                                        ? FrameParametresMessagerie_RS_AvecJetons
                                        : FrameParametresMessagerie_RS_SansJetons));
}

// Recomputes visibility and enabled states from the current controls alone, keeping no memory of
// the previous state, so it can be called at any time and any number of times once the controls
// exist.
void TFrameParametresMessagerie::MajVisibilite() {
  const StringView serveur = Rogner(EditSmtp->GetText());
  int comparaison = 0;
  // The result comes back through the third argument, 0 meaning the same host regardless of case;
  // the Gmail password notice is shown for that host only.
  ComparerChainesSansCasse(serveur, kHoteSmtpGMail, comparaison);
  lbMdpGMail->SetVisible(comparaison == 0);
  // Without a server name there is nothing to query or configure, so the button and the whole
  // client group are disabled. Disabling gbServeurSmtp has the same effect, provided this method
  // runs afterwards.
  const bool actif = gbServeurSmtp->GetEnabled() && !serveur.empty();
  btnInterroger->SetEnabled(actif);
  gbConfig->SetEnabled(actif);
  // While inactive, the panels keep their last visibility, so the disabled group does not change
  // shape when the server name is cleared.
  if (actif) {
    pnChiffrement->SetVisible(cbChiffrement->GetChecked());
    const bool authentification = CheckBoxRequiertAuthentification->GetChecked();
    pnAuthentification->SetVisible(authentification);
    // Inside a hidden panel the two sub-panels need no update: checking the authentication box
    // again runs this method, which sets them then.
    if (authentification) {
      pnMotDePasse->SetVisible(rbIdMdp->GetChecked());
      pnOAuth->SetVisible(rbOAuth->GetChecked());
    }
  }
  // Inner panel first: the height of pnAuthentification includes that of pnMotDePasse, so the
  // reverse order would fit the outer panel to an outdated height.
  AjusterHauteurRangees(*pnMotDePasse);
  AjusterHauteurRangees(*pnAuthentification);
}

void TFrameParametresMessagerie::SurModification(TObject*) { MajVisibilite(); }

// The sender is ignored, which lets the other methods call this directly with a null pointer.
void TFrameParametresMessagerie::RegletteTimeoutChange(TObject*) {
  LabelValeurTimeout->SetCaption(Format(ChargerChaine(FrameParametresMessagerie_RS_ValeurTimeout),
                                        {RegletteTimeout->GetPosition()}));
}

// Runs the SMTP client on the entries as they stand, behind a waiting window, then shows the
// configuration the client ends up with. If the client fails, the controls keep what the user
// typed and the error goes to the callback.
void TFrameParametresMessagerie::btnInterrogerClick(TObject*) {
  LireConfigSmtp(FParametres.ConfigSmtp);
  const IPtr<TCallBackClientSmtpInterrogateurServeur> callBack =
      CreerReference<TCallBackClientSmtpInterrogateurServeur>(ExactementMajCtrl());
  // Declared outside the try so that the handler can hide the window. It is still null if building
  // the client throws, hence the test there.
  IPtr<IProgression> patience;
  try {
    TClientSmtp client(FParametres.ConfigSmtp, IPtr<ICallBackClientSmtp>(callBack.get()), true,
                       TransportSmtp);
    patience = CreerProgressionPatience({TKzPatienceOption::KzPOInfinie},
                                        ChargerChaine(FrameParametresMessagerie_RS_Interroger));
    patience->Afficher();
    client.EnvoyerTout();
    patience->Masquer();
    // The outcome goes to the controls only; FParametres keeps the values read before the query
    // until the next LireConfigSmtp.
    AfficherConfigSmtp(client.ConfigSmtp());
  } catch (const std::exception& e) {
    if (patience) patience->Masquer();
    callBack->TraiterErreur(MessageException(e));
  }
  // Reached after success and after a handled error alike, so the callback can conclude in both
  // cases. By then the client, local to the try block, has been destroyed.
  callBack->Terminer();
}

// Hands the current parameters to the registered OAuth editor and keeps what it returns. Without a
// registered editor the click does nothing.
void TFrameParametresMessagerie::btnOAuthClick(TObject*) {
  const TEditionConfigOAuthSmtp& edition = EditionConfigOAuthSmtp();
  if (!edition) return;
  TypeDemandeConfigOAuthSmtp demande;
  // The choice of scenario is offered when the configuration already uses soaDeviceGrant, so that
  // it can be changed again, or when the key combination is held during the click.
  demande.AvecChoixScenario =
      FParametres.ConfigSmtp.ConfigOAuth.Scenario == TypeScenarioOAuth::soaDeviceGrant ||
      ExactementMajCtrl();
  // Has to come before the copy into demande.Parametres, so that the editor receives the server
  // and login currently on screen and not those last stored.
  LireConfigSmtp(FParametres.ConfigSmtp);
  demande.Proprietaire = GetParentForm(this);
  demande.InformationApplication = FInformationApplication;
  // The session is lent as a raw pointer, null when the frame was given no sessions.
  demande.Session = FSessions ? &FSessions->GetSession() : nullptr;
  demande.Attente = FAttente;
  demande.Parametres = FParametres;
  demande.UrlPasserelle = OptionsCommunProduits().UrlPasserelleNavigateur;
  const std::optional<TypeConfigOAuthSmtp> config = edition(demande);
  // No result leaves the OAuth settings and their caption untouched, though the values read from
  // the controls above stay in FParametres.
  if (!config) return;
  // Only the OAuth part is replaced, so refreshing the token caption is enough; the other controls
  // already match what was read.
  FParametres.ConfigSmtp.ConfigOAuth = *config;
  AfficherInfoJetons();
}
