/*
 * Builds the e-mail parameters form over the shared SMTP fixture, drives its controls and button
 * handlers, and checks captions, visibility, validation messages and the parameters read back. The
 * fixture hands each form its parameters and its sending-method manager before showing it; the
 * tests then type or click, and read the outcome through GetParametres, ModalResult or the
 * messages recorded in FMessages. Two tests connect to a small local SMTP server, one of them
 * after asking a token endpoint for a new OAuth token. The editor that opens the form modally is
 * tested with steps queued before the blocking call, and a last test takes the grabs.
 */
#include "console/messagerie/FicheParametresInternet.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "CommunProduits/Internet/ConvertisseurEMail.h"
#include "CommunProduits/Internet/GestionnaireMethodeEnvoiEMail.h"
#include "CommunProduits/Internet/MethodeSmtp.h"
#include "console/messagerie/AncienEditeurParametresEmails.h"
#include "tests/Support/BureauEssai.h"
#include "tests/console/messagerie/ConfigurationSmtpEssai.h"

// Named: the file shares a unity batch with the program's other tests.
namespace FicheParametresInternetEssai {

namespace fs = std::filesystem;
using namespace configuration_smtp_essai;
using ::testing::HasSubstr;
using ::testing::Not;

// Narrow UTF-8, whereas captions are UTF-16: comparing this text with a label goes through
// DepuisUtf8. The titles recorded by FMessages are narrow too, so kEtablie is compared with them
// directly.
constexpr char kNonDefinis[] = "Les paramètres SMTP liés à ce poste ne sont pas définis";
constexpr char kEtablie[] =
    "La connexion avec le serveur SMTP a pu être établie à partir de ce poste.";

class FicheParametresInternet : public TConfigurationSmtpEssai {
 protected:
  // Shown as the editor shows it, without its modal loop; freed with the application's
  // components at the end of the test.
  TFicheParametresInternet& Fiche(const TypeParametresSmtp& AParametres,
                                  TypeEnvoiMailServeurFiche AEnvoi = {},
                                  const TypeIdentiteConnectee& AIdentite = {},
                                  uint8_t AOptions = 0) {
    // AOptions is a set of bits: 1 hides the choice of the connected identity and 2 hides the copy
    // option. With 2, (2 & 1) gives false and (2 & 2) gives true, so only the copies disappear.
    auto* fiche = CreerComposant<TFicheParametresInternet>(
        Application(), FSessions, std::move(AEnvoi), nullptr, FInformation, AIdentite, FAttente,
        (AOptions & 1) != 0, nullptr, (AOptions & 2) != 0, true);
    // The parameters and the manager are in place before FormShow, so the form's first layout
    // already works with them.
    fiche->SetParametres(AParametres);
    fiche->SetGestionnaireMethodeEnvoi(FGestionnaire);
    fiche->FormShow();
    fiche->Show();
    // Showing a form queues messages, and handling one can post another, hence several rounds
    // before a test reads sizes and visibility.
    for (int i = 0; i < 3; ++i) Application()->ProcessMessages();
    return *fiche;
  }
  // The two callbacks of a main server: whether it agrees to send, and the opening of its journal,
  // counted in AJournaux. The counter is held by pointer, so it must outlive the form; null counts
  // nothing. A default-constructed value, as Fiche uses when given none, stands for a console
  // without that service.
  static TypeEnvoiMailServeurFiche EnvoiServeur(bool APermetEnvoi, int* AJournaux = nullptr) {
    return {[APermetEnvoi] { return APermetEnvoi; },
            [AJournaux](TCustomForm&) {
              if (AJournaux) ++*AJournaux;
            }};
  }
  // Reads through stream buffer iterators, which keep white space and line ends as they are. A
  // file that cannot be opened gives an empty string, not an error.
  static std::string Lire(const fs::path& AChemin) {
    std::ifstream fichier(AChemin);
    return {std::istreambuf_iterator<char>(fichier), {}};
  }

  // Built by a lambda called on the spot, so the member can be const and still be filled in steps.
  // It captures this to reach FAttente, which belongs to the base class and therefore exists
  // before this member is initialised. The asynchronous SMTP method is the one constructor
  // registered here.
  const IPtr<IGestionnaireMethodeEnvoiEMail> FGestionnaire = [this] {
    const auto gestionnaire =
        CreerReference<IGestionnaireMethodeEnvoiEMail, TGestionnaireMethodeEnvoiEMail>(
            CreerReference<IInstanciateurConvertisseurEMail, TInstanciateurConvertisseurStandard>(),
            nullptr);
    gestionnaire->AjouterConstructeur(
        CreerReference<TConstructeurMethodeSmtpAsync>(FAttente).get());
    return gestionnaire;
  }();
};

// The console passes no connected user: the identity choice never shows and what is typed is
// the sender.
TEST_F(FicheParametresInternet, ConsoleShowsTheTypedIdentityAndTheStationsServer) {
  TypeParametresSmtp parametres = ParametresEssai(587);
  // The port stays at 587: an empty server name is enough for the form to call the station's
  // parameters undefined.
  parametres.ConfigSmtp.NomServeur.clear();
  TFicheParametresInternet& fiche = Fiche(parametres);
  EXPECT_EQ(fiche.GetCaption(), u"Paramétrer l'envoi d'e-mails pour ce poste");
  EXPECT_FALSE(fiche.rbUtiliserIdenteConnectee->GetVisible() && fiche.pnlIdentite->GetVisible());
  EXPECT_FALSE(fiche.pnlIdentite->GetVisible());
  EXPECT_TRUE(fiche.EditName->GetEnabled());
  EXPECT_EQ(fiche.EditName->GetText(), u"Vie scolaire");
  EXPECT_EQ(fiche.lblParamSMTPServeur->GetCaption(), DepuisUtf8(kNonDefinis));
  // The colour follows the state as the text does: this one while no server is named, clWindowText
  // once there is one.
  EXPECT_EQ(fiche.lblParamSMTPServeur->GetFont()->GetColor(), TColor{1966300});
  EXPECT_FALSE(fiche.lblApercuParamSMTPServeur->GetVisible());
  // Without the main server's service, its choice, state and journal never show.
  EXPECT_FALSE(fiche.pnlChoixEnvoi->GetVisible());
  EXPECT_FALSE(fiche.btnJournalEvt->GetVisible());
  EXPECT_FALSE(fiche.lblPriseEnCharge->GetVisible());
  EXPECT_TRUE(fiche.pnlSMTPServeurAvecApercu->GetVisible());
  EXPECT_EQ(fiche.PuceParametresServeurSMTP->GetCaption(), u"Paramètres d'envoi");

  parametres.ConfigSmtp.NomServeur = u"smtp.lycee.test";
  // The form is already shown and FormShow is not called again, so SetParametres has to refresh
  // the text, the colour and the preview by itself.
  fiche.SetParametres(parametres);
  EXPECT_EQ(fiche.lblParamSMTPServeur->GetCaption(),
            u"Les paramètres définis pour ce poste sont :");
  EXPECT_EQ(fiche.lblParamSMTPServeur->GetFont()->GetColor(), clWindowText);
  EXPECT_TRUE(fiche.lblApercuParamSMTPServeur->GetVisible());
  // The preview joins name and port with a colon: "smtp.lycee.test" and 587 give
  // "smtp.lycee.test:587".
  EXPECT_EQ(fiche.lblApercuParamSMTPServeur->GetCaption(), u"smtp.lycee.test:587");
  // The group grows with the visible rows, and the form with the group.
  EXPECT_LE(fiche.pnlTesterEnvoiMails->GetTop() + fiche.pnlTesterEnvoiMails->GetHeight(),
            fiche.GroupBoxSmtp->GetClientHeight());
  // The client area must hold the bottom of the group, which is its top plus its height, and the
  // button panel's height on top of that; otherwise the buttons would cover the last rows or be
  // cut off.
  EXPECT_GE(fiche.GetClientHeight(), fiche.GroupBoxSmtp->GetTop() +
                                         fiche.GroupBoxSmtp->GetHeight() +
                                         fiche.pnlBoutons->GetHeight());
}

// Enters untidy values and reads them back in a single GetParametres call, which shows what is
// cleaned, what is kept as typed, and what the form fills in on its own.
TEST_F(FicheParametresInternet, ReadsTheSenderBack) {
  TFicheParametresInternet& fiche = Fiche(ParametresEssai(587));
  // The angle brackets and double quotes, which delimit names and addresses in a mail header, come
  // back as underscores, one for one. The trailing blank of the name survives, unlike the blanks
  // around the addresses.
  fiche.EditName->SetText(u"Vie <scolaire> \"A\" ");
  fiche.EditEmail->SetText(u"  vs@lycee.test ");
  // Unchecked, the reply address is disabled but kept.
  fiche.EditReplyTo->SetText(u" reponse@lycee.test ");
  // The box is checked through its event because the handler is what enables the reply field; the
  // state alone would not show that the two are linked.
  CocherAvecEvenement(*fiche.chkCustomReply, cbChecked);
  EXPECT_TRUE(fiche.EditReplyTo->GetEnabled());
  CocherAvecEvenement(*fiche.chkCustomReply, cbUnchecked);
  EXPECT_FALSE(fiche.EditReplyTo->GetEnabled());
  CocherAvecEvenement(*fiche.CBConserverUneCopie, cbChecked);
  EXPECT_TRUE(fiche.EditAdresseDesCopies->GetEnabled());
  fiche.EditAdresseDesCopies->SetText(u"copies@lycee.test");
  // SetChecked is enough here: no other control is expected to react, and only the value read back
  // matters.
  fiche.CBEnCopieCachee->SetChecked(true);
  const TypeParametresSmtp lus = fiche.GetParametres();
  const TypeInfoExpediteurSmtp expediteur = lus.GetInfoExpediteur();
  // Typing another address must not leave the former account beside the new one: a single sender
  // remains, and CompteUtilise designates it by the trimmed address.
  EXPECT_EQ(lus.ComptesExpediteur.InfoExpediteurs.size(), 1u);
  EXPECT_EQ(lus.ComptesExpediteur.CompteUtilise, u"vs@lycee.test");
  EXPECT_EQ(expediteur.NomEtAdresse.Nom, u"Vie _scolaire_ _A_ ");
  EXPECT_EQ(expediteur.AdresseReponse, u"reponse@lycee.test");
  EXPECT_TRUE(expediteur.ConserverUneCopie);
  EXPECT_EQ(expediteur.AdresseDesCopies, u"copies@lycee.test");
  EXPECT_TRUE(expediteur.TousEnCopieCachee);
  // No main server service was given to this form, so the account read back cannot ask the server
  // to send.
  EXPECT_FALSE(expediteur.EnvoyerSurLeServeur);
  EXPECT_TRUE(expediteur.Confirmes);
  // The sender's entries leave the SMTP settings alone; they come back as they were given.
  EXPECT_EQ(lus.ConfigSmtp.NomServeur, u"localhost");
}

// Elsewhere than in the console, the connected user shows with the first of its addresses, and
// choosing it sends with all of them.
TEST_F(FicheParametresInternet, ConnectedIdentity) {
  TFicheParametresInternet& fiche =
      Fiche(ParametresEssai(587), {}, {u"Jean Dupont", u"jean@lycee.test; j.dupont@lycee.test"});
  EXPECT_TRUE(fiche.pnlIdentite->GetVisible());
  EXPECT_EQ(fiche.lblIdentiteConnectee->GetCaption(), u"Jean Dupont (jean@lycee.test)");
  // A connected user does not change the choice by being there: the typed identity stays selected,
  // and the connected one greyed, until the radio button is clicked.
  EXPECT_TRUE(fiche.rbIdentitePersonnalisee->GetChecked());
  EXPECT_FALSE(fiche.lblIdentiteConnectee->GetEnabled());
  // The state is set first and Click then runs the handler, which swaps the enabled controls
  // according to the new choice.
  fiche.rbUtiliserIdenteConnectee->SetChecked(true);
  fiche.rbUtiliserIdenteConnectee->Click();
  EXPECT_TRUE(fiche.lblIdentiteConnectee->GetEnabled());
  EXPECT_FALSE(fiche.EditName->GetEnabled());
  const TypeInfoExpediteurSmtp expediteur = fiche.GetParametres().GetInfoExpediteur();
  EXPECT_TRUE(expediteur.UtiliserIdentiteConnecte);
  // The label shows one address, but the account takes the whole list, separator included.
  EXPECT_EQ(expediteur.NomEtAdresse.Adresse, u"jean@lycee.test; j.dupont@lycee.test");
  // Hidden by the caller's option, the choice is gone.
  EXPECT_FALSE(
      Fiche(ParametresEssai(587), {}, {u"Jean", u"jean@lycee.test"}, 1).pnlIdentite->GetVisible());
  // The copy option hidden too.
  EXPECT_FALSE(Fiche(ParametresEssai(587), {}, {}, 2).CBConserverUneCopie->GetVisible());
}

// Runs OK and the test button over entries that are each refused for one reason, then OK over
// untouched parameters to show that the same form accepts complete ones.
TEST_F(FicheParametresInternet, ValidationMessages) {
  struct Cas {
    const char16_t* Nom;
    const char16_t* Adresse;
    bool Copie;
    const char* Message;
  };
  // A lone blank counts as no name. The second case also lacks the address for copies, yet its one
  // message is about the sender's address, so that check comes before the one on copies. The third
  // fills the sender in and reaches the last check.
  for (const Cas& cas : std::vector<Cas>{
           {u" ", u"vs@lycee.test", false, "!Vous devez spécifier le nom de l'expéditeur."},
           {u"Vie scolaire", u"", true,
            "!Vous devez spécifier l'adresse électronique de l'expéditeur."},
           {u"Vie scolaire", u"vs@lycee.test", true,
            "!Vous devez spécifier l'adresse électronique de destination des copies."}}) {
    // FMessages lasts for the whole test; without this the counts of one and two messages below
    // would include those of the previous case.
    FMessages.Service->Messages.clear();
    TFicheParametresInternet& fiche = Fiche(ParametresEssai(587));
    fiche.EditName->SetText(cas.Nom);
    fiche.EditEmail->SetText(cas.Adresse);
    CocherAvecEvenement(*fiche.CBConserverUneCopie, cas.Copie ? cbChecked : cbUnchecked);
    fiche.BtnValiderClick(nullptr);
    // mrNone is what keeps a modal form open, so the user can correct the entry after the message.
    EXPECT_EQ(fiche.ModalResult, mrNone);
    EXPECT_EQ(FMessages.Service->Messages, std::vector<std::string>{cas.Message});
    // The test stops at the same check, before any connection.
    fiche.BtnTesterSmtpClick(nullptr);
    EXPECT_EQ(FMessages.Service->Messages.size(), 2u);
  }
  TFicheParametresInternet& fiche = Fiche(ParametresEssai(587));
  fiche.BtnValiderClick(nullptr);
  EXPECT_EQ(fiche.ModalResult, mrOk);
}

// Covers both answers of a main server that has the service. When it agrees, the user chooses
// between the server and the station's own settings; when it refuses, a notice takes the place of
// the choice.
TEST_F(FicheParametresInternet, MainServerThatSends) {
  int journaux = 0;
  TypeParametresSmtp parametres = ParametresEssai(587);
  // This is a copy of the account, so the flag set on it reaches the parameters only when
  // AjouterInfoExpediteur puts it back.
  TypeInfoExpediteurSmtp compte = parametres.GetInfoExpediteur();
  compte.EnvoyerSurLeServeur = true;
  parametres.ComptesExpediteur.AjouterInfoExpediteur(compte);
  TFicheParametresInternet& fiche = Fiche(parametres, EnvoiServeur(true, &journaux));
  EXPECT_EQ(fiche.PuceParametresServeurSMTP->GetCaption(),
            u"Paramètres d'envoi : le serveur est configuré pour prendre en charge l'envoi");
  EXPECT_TRUE(fiche.pnlChoixEnvoi->GetVisible());
  EXPECT_TRUE(fiche.rbParamServeur->GetChecked());
  EXPECT_TRUE(fiche.btnJournalEvt->GetVisible());
  EXPECT_TRUE(fiche.btnJournalEvt->GetEnabled());
  // As long as the server does the sending, the station's own SMTP settings have no use and their
  // panel stays hidden.
  EXPECT_FALSE(fiche.pnlSMTPServeurAvecApercu->GetVisible());
  fiche.btnJournalEvtClick(nullptr);
  EXPECT_EQ(journaux, 1);
  // Taken while the station's panel is hidden, to check that the form grows once the personal
  // choice brings it back.
  const int32_t hauteur = fiche.GetClientHeight();
  fiche.rbParamPerso->SetChecked(true);
  fiche.rbParamPerso->Click();
  EXPECT_FALSE(fiche.rbParamServeur->GetChecked());
  EXPECT_FALSE(fiche.btnJournalEvt->GetEnabled());
  EXPECT_TRUE(fiche.pnlSMTPServeurAvecApercu->GetVisible());
  EXPECT_GT(fiche.GetClientHeight(), hauteur);
  EXPECT_FALSE(fiche.GetParametres().ComptesExpediteur.EnvoyerSurLeServeur);

  // The parameters still ask for sending by the server, but its refusal prevails. The journal
  // button goes as well, although EnvoiServeur supplies its callback in both cases.
  TFicheParametresInternet& refus = Fiche(parametres, EnvoiServeur(false));
  EXPECT_EQ(refus.PuceParametresServeurSMTP->GetCaption(),
            u"Paramètres d'envoi : le serveur n'est pas configuré pour prendre en charge l'envoi");
  EXPECT_TRUE(refus.lblPriseEnCharge->GetVisible());
  EXPECT_EQ(refus.lblPriseEnCharge->GetCaption(),
            u"L'envoi se fait obligatoirement via le client.");
  EXPECT_FALSE(refus.pnlChoixEnvoi->GetVisible());
  EXPECT_FALSE(refus.btnJournalEvt->GetVisible());
}

// The test mail reaches the server under the success title; with Shift and Ctrl its trace goes to
// a private file that the desktop opens, without the password.
TEST_F(FicheParametresInternet, TestAgainstAiosmtpd) {
  TServeurSmtpEssai serveur(Json("aiosmtpd"));
  // Port 0 means that the server did not start; the rest of the test would have nothing to connect
  // to.
  ASSERT_NE(serveur.Port(), 0);
  TFicheParametresInternet& fiche = Fiche(ParametresEssai(serveur.Port(), true));
  fiche.BtnTesterSmtpClick(nullptr);
  // An assertion rather than an expectation, because the next line indexes the first title.
  ASSERT_EQ(FMessages.Service->Titres.size(), 1u);
  EXPECT_EQ(FMessages.Service->Titres[0], kEtablie);

  TBureauEssai bureau;
  const fs::path trace =
      fs::path(EnUtf8(DossierTemporaireApplication())) / "TestParametresSmtp.log";
  // Removes what an earlier run may have left, so the text read further down can only come from
  // this test.
  fs::remove(trace);
  // The keys are held just for the time of the handler, so that later clicks do not ask for a
  // trace.
  TenirMajCtrl(true);
  fiche.BtnTesterSmtpClick(nullptr);
  TenirMajCtrl(false);
  EXPECT_EQ(TBureauEssai::ArgumentsRecus(), std::vector<std::string>{trace.string()});
  const std::string contenu = Lire(trace);
  // Proves that the trace was really written and read. An empty text would also satisfy the next
  // check, on the absence of the password.
  EXPECT_THAT(contenu, HasSubstr("EHLO"));
  EXPECT_THAT(contenu, Not(HasSubstr("sésame")));
  EXPECT_EQ(FMessages.Service->Titres.back(), kEtablie);
  // Ends the server.
  EXPECT_EQ(Filtrer(serveur.Evenements(), "COURRIER ").size(), 2u);

  // A server that is not there: the failure title, the form still open.
  TFicheParametresInternet& injoignable = Fiche(ParametresEssai(1, true));
  // Nothing is expected to listen on port 1, so the connection is refused instead of reaching a
  // server.
  injoignable.BtnTesterSmtpClick(nullptr);
  EXPECT_EQ(FMessages.Service->Titres.back(), "La connexion avec le serveur SMTP a échoué");
  EXPECT_EQ(injoignable.ModalResult, mrNone);
}

// An expired OAuth token is refreshed before the test, which then signs in with the new one; the
// new tokens stay in the form's parameters. A failed refresh stops before any connection.
TEST_F(FicheParametresInternet, ExpiredOAuthTokenRefreshedFirst) {
  // The server is told to accept the token "nouveau", the one the endpoint hands out. Signing in
  // therefore succeeds only if the form uses the refreshed token.
  TServeurSmtpEssai serveur(Json("aiosmtpd", ",\"jeton\":\"nouveau\""));
  ASSERT_NE(serveur.Port(), 0);
  TPointTermJetonEssai pointTerm;
  // A single answer is prepared. The first form's refresh consumes it, which leaves the second
  // form's request with the error.
  pointTerm.AjouterJson(R"({"access_token":"nouveau","expires_in":3600})");
  TypeParametresSmtp parametres = ParametresEssai(serveur.Port(), true);
  parametres.ConfigSmtp.GenreAuthentification = TypeGenreAuthentificationSmtp::gasOAuth;
  parametres.ConfigSmtp.ConfigOAuth.PointTermJeton = pointTerm.Url();
  // An expiry of 0 lies in the past, which forces a refresh before the connection.
  parametres.ConfigSmtp.ConfigOAuth.ExpirationJetonAcces = 0;
  TFicheParametresInternet& fiche = Fiche(parametres);
  fiche.BtnTesterSmtpClick(nullptr);
  // The refresh announces itself first; the title of the successful connection comes after it.
  EXPECT_EQ(FMessages.Service->Messages.front(),
            "!Les jetons OAuth pour l'envoi des e-mails ont été actualisés.");
  EXPECT_EQ(FMessages.Service->Titres.back(), kEtablie);
  EXPECT_EQ(fiche.GetParametres().ConfigSmtp.ConfigOAuth.JetonAcces.GetMotDePasseEnClair(),
            u"nouveau");

  // The endpoint now answers 500.
  FMessages.Service->Messages.clear();
  // The new tokens stayed in the first form: parametres still holds the expired one, so this form
  // has to refresh again.
  TFicheParametresInternet& echec = Fiche(parametres);
  echec.BtnTesterSmtpClick(nullptr);
  // The whole list is compared: a connection attempt after the failed refresh would have added its
  // own message.
  EXPECT_EQ(FMessages.Service->Messages,
            std::vector<std::string>{
                "!L'actualisation des jetons OAuth pour l'envoi des e-mails a échoué."});
  // One request for each form, so the failed refresh is not tried a second time.
  EXPECT_EQ(pointTerm.Requetes().size(), 2u);
  // Only the first test connected.
  EXPECT_EQ(Filtrer(serveur.Evenements(), "AUTH "), std::vector<std::string>{"XOAUTH2 OK"});
}

// The editor opens the form modally: OK replaces the parameters, Cancel leaves them.
TEST_F(FicheParametresInternet, EditorReplacesOnlyOnOk) {
  const auto editeur = CreerReference<IEditeurParametresEMails, TAncienEditeurParametresEmails>(
      FSessions, FInformation, nullptr, FAttente, true, nullptr);
  EXPECT_TRUE(editeur->EditionPossible());
  TypeParametresSmtp parametres = ParametresEssai(587);
  // EditerParametres blocks in the modal loop, so the step that will act on the form is queued
  // before the call. The form does not exist yet at this point, which is why the step looks it up
  // when it runs.
  Plus([] {
    auto* fiche = FicheOuverte<TFicheParametresInternet>();
    ASSERT_NE(fiche, nullptr);
    fiche->EditName->SetText(u"Secrétariat");
    fiche->BtnAnnuler->Click();
  });
  EXPECT_FALSE(editeur->EditerParametres(parametres, FGestionnaire, 0, nullptr));
  EXPECT_EQ(parametres.GetInfoExpediteur().NomEtAdresse.Nom, u"Vie scolaire");
  Plus([] {
    auto* fiche = FicheOuverte<TFicheParametresInternet>();
    ASSERT_NE(fiche, nullptr);
    // The 2 passed to EditerParametres below reaches the form as the same bit that Fiche uses for
    // hiding the copy option.
    EXPECT_FALSE(fiche->CBConserverUneCopie->GetVisible());
    fiche->EditName->SetText(u"Secrétariat");
    fiche->BtnValider->Click();
  });
  EXPECT_TRUE(editeur->EditerParametres(parametres, FGestionnaire, 2, nullptr));
  // Confirms that the queued steps really ran; the expectations inside a step prove nothing if it
  // is never called.
  EXPECT_TRUE(EtapesFinies());
  EXPECT_EQ(parametres.GetInfoExpediteur().NomEtAdresse.Nom, u"Secrétariat");
  EXPECT_EQ(FicheOuverte<TFicheParametresInternet>(), nullptr);
}

// Grabs: the console's form, then with a main server that sends, at both dpi.
TEST_F(FicheParametresInternet, Grabs) {
  for (const int32_t dpi : {96, 144}) {
    TFicheParametresInternet& fiche = Fiche(ParametresEssai(587));
    Capturer(fiche, "parametres-internet", dpi);
    // Frees the form at once instead of at the end of the test, so that the next grab starts with
    // no earlier form on the screen.
    Detruire(&fiche);
    TFicheParametresInternet& serveur = Fiche(ParametresEssai(587), EnvoiServeur(true));
    Capturer(serveur, "parametres-internet-serveur", dpi);
    Detruire(&serveur);
  }
}

}  // namespace FicheParametresInternetEssai
