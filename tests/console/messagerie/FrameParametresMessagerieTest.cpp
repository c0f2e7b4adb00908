/*
 * Tests the SMTP settings frame inside its configuration form: parameters go in through the
 * fixture's Fiche, the tests edit controls or call button handlers, and GetConfigSmtp or
 * LireConfigSmtp gives the resulting settings. Queries talk to a real local server, and replacing
 * the frame's socket factory lets the form show one port while the connection goes to another.
 * Messages, trace files and the arguments passed to the desktop are collected and compared. The
 * OAuth button is tested with a substitute edition function that records each request and returns
 * a prepared answer.
 */
#include "console/messagerie/FrameParametresMessagerie.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "CommunProduits/Objets/Options/OptionsCommunProduits.h"
#include "CommunProduits/Transports/PointDAttacheSockets.h"
#include "console/messagerie/CallBackClientSmtpInterrogateurServeur.h"
#include "tests/Support/BureauEssai.h"
#include "tests/Support/RacineTests.h"
#include "tests/console/messagerie/ConfigurationSmtpEssai.h"

// Named: the file shares a unity batch with the program's other tests.
namespace FrameParametresMessagerieEssai {

namespace fs = std::filesystem;
using namespace configuration_smtp_essai;
using ::testing::HasSubstr;
using ::testing::Not;
using G = TypeGenreAuthentificationSmtp;

constexpr char kSucces[] = "!La communication a été établie avec succès.";

class FrameParametresMessagerie : public TConfigurationSmtpEssai {
 protected:
  // Every connection of the frame's queries goes to APort of the loopback, whatever the port.
  static void Rediriger(TFrameParametresMessagerie& AFrame, uint16_t APort) {
    // The address is copied and only its port replaced, so the frame goes on working with the port
    // it displays: a form set to 465 still chooses implicit TLS, while the socket reaches the test
    // server's own port. Ports such as 465 and 587 usually need privileges to listen on, which the
    // tests thus avoid. APort is captured by value because the factory is called after this method
    // has returned.
    AFrame.TransportSmtp.CreerPointDAttache = [APort](const TAdresseSocket& AAdresse) {
      TAdresseSocket adresse = AAdresse;
      adresse.DefinirPort(APort);
      return CreerReference<IPointDAttacheCanauxCommunication, TPointDAttacheClientSocket>(adresse);
    };
  }
  // As the user's click does.
  static void Cocher(TKzCheckBox& ACase, bool ACoche) {
    CocherAvecEvenement(ACase, ACoche ? cbChecked : cbUnchecked);
  }
  // The state is set before Click so that the handler sees the new choice when it decides which
  // panel to show.
  static void Choisir(TKzRadioButton& ARadio) {
    ARadio.SetChecked(true);
    ARadio.Click();
  }
  // Each search resumes one character after the previous match, so overlapping matches count: "aa"
  // is found twice in "aaa". The patterns used here cannot overlap themselves.
  static size_t Occurrences(const std::string& ATexte, const std::string& AMotif) {
    size_t nombre = 0;
    for (size_t i = ATexte.find(AMotif); i != std::string::npos; i = ATexte.find(AMotif, i + 1))
      ++nombre;
    return nombre;
  }
  // A missing file gives an empty text, so a test that counts on a trace line fails on the count
  // and not here.
  static std::string Lire(const fs::path& AChemin) {
    std::ifstream fichier(AChemin);
    return {std::istreambuf_iterator<char>(fichier), {}};
  }
};

// Shows a configuration whose settings are mostly not the usual ones, then changes a few entries
// and reads the whole back over a prepared structure.
TEST_F(FrameParametresMessagerie, ShowsAndReadsAConfiguration) {
  TypeParametresSmtp parametres = ParametresEssai(2525, true);
  TypeConfigSmtp& config = parametres.ConfigSmtp;
  config.NomServeur = u"smtp.lycee.test";
  // The login is emptied on purpose, to see what the frame displays in its place.
  config.Identifiant.AffecterEnClair(u"");
  config.TLSImplicite = true;
  config.AccepterAnciennesVersionsTLS = true;
  config.GenreAuthentification = G::gasOAuth;
  config.ConfigOAuth.AvecJetons = true;
  // The parameters are in milliseconds and the bar in seconds: 25000 shows as position 25 and is
  // read back as 25000.
  config.TimeOut = 25000;
  TFrameParametresMessagerie& frame = *Fiche(parametres).Frame;
  EXPECT_EQ(frame.EditSmtp->GetText(), u"smtp.lycee.test");
  EXPECT_EQ(frame.EditPortSmtp->GetValue(), 2525);
  EXPECT_EQ(frame.EditNomClient->GetText(), u"poste.lycee.test");
  EXPECT_EQ(frame.RegletteTimeout->GetPosition(), 25);
  EXPECT_EQ(frame.LabelValeurTimeout->GetCaption(), u"25 secondes");
  EXPECT_TRUE(frame.rbTLSImplicite->GetChecked());
  EXPECT_TRUE(frame.cbAccepterAnciennesVersionsTLS->GetChecked());
  EXPECT_TRUE(frame.rbOAuth->GetChecked());
  // Without a login of its own, the account's address stands for it.
  EXPECT_EQ(frame.EditNomCompteSMTP->GetText(), u"vie.scolaire@lycee.test");
  // The password is loaded even though OAuth is selected and its panel hidden, so switching to the
  // password kind later finds it again.
  EXPECT_EQ(frame.EditMotDePasseSMTP->GetText(), u"sésame");
  EXPECT_EQ(frame.lbOAuth->GetCaption(),
            u"Il y a un jeton d'accès et un jeton d'actualisation OAuth.");
  EXPECT_TRUE(frame.pnOAuth->GetVisible());
  EXPECT_FALSE(frame.pnMotDePasse->GetVisible());

  // Blanks and tabs around the server's name are dropped when it is read.
  frame.EditSmtp->SetText(u"  smtp.autre.test\t");
  frame.EditNomCompteSMTP->SetText(u"Jean.Dupont");
  Choisir(*frame.rbIdMdp);
  // Starts from the given settings with two fields altered, to tell what LireConfigSmtp writes
  // from what it leaves. Etendue has no entry in the frame and must survive, whereas Confirmes
  // must become true.
  TypeConfigSmtp lue = config;
  lue.ConfigOAuth.Etendue = u"gardée";
  lue.Confirmes = false;
  frame.LireConfigSmtp(lue);
  EXPECT_EQ(lue.NomServeur, u"smtp.autre.test");
  EXPECT_EQ(lue.PortTcpServeur, 2525);
  EXPECT_EQ(lue.TimeOut, 25000);
  EXPECT_FALSE(lue.SansChiffrement);
  EXPECT_TRUE(lue.TLSImplicite);
  // The radio button clicked above decides the kind; the OAuth settings stay in the structure all
  // the same.
  EXPECT_EQ(lue.GenreAuthentification, G::gasIdentifiantMotDePasse);
  EXPECT_EQ(lue.Identifiant.GetLoginEnClair(), u"Jean.Dupont");
  // The login read compares case-sensitively: another case is another login.
  TypeLoginOffusque autreCasse;
  autreCasse.AffecterEnClair(u"jean.dupont");
  autreCasse.ModeComparaison = {};
  EXPECT_FALSE(lue.Identifiant.MemeValeurQue(autreCasse));
  EXPECT_EQ(lue.MotDePasse.GetMotDePasseEnClair(), u"sésame");
  EXPECT_TRUE(lue.Confirmes);
  EXPECT_EQ(lue.ConfigOAuth.Etendue, u"gardée");
  EXPECT_TRUE(frame.pnMotDePasse->GetVisible());
  EXPECT_FALSE(frame.pnOAuth->GetVisible());
}

// Time-outs out of range come back at the nearest end of the bar, and are saved so.
TEST_F(FrameParametresMessagerie, TimeOutsAreKeptWithinTheBar) {
  // The bar runs from 10 to 60 seconds. 9999 is one millisecond short of its start and comes back
  // as 10000; 60000 is its end and stays; 3600000, an hour, comes back as 60000.
  for (const auto& [avant, apres] : {std::pair{0, 10000}, std::pair{9999, 10000},
                                     std::pair{60000, 60000}, std::pair{3600000, 60000}}) {
    SCOPED_TRACE(avant);
    TypeParametresSmtp parametres = ParametresEssai(25);
    parametres.ConfigSmtp.TimeOut = avant;
    // Nothing is moved on the form: showing the value and reading it back is enough to bring it
    // within range.
    EXPECT_EQ(Fiche(parametres).GetConfigSmtp().TimeOut, apres);
  }
}

// The settings accept old TLS versions, but the form is created without offering that option. The
// hidden box must then read as false, or the user would keep a setting that is neither visible nor
// changeable.
TEST_F(FrameParametresMessagerie, OldTlsOptionOnlyWhenOffered) {
  TypeParametresSmtp parametres = ParametresEssai(25);
  parametres.ConfigSmtp.AccepterAnciennesVersionsTLS = true;
  TFicheConfigurationSmtp& fiche = Fiche(parametres, {}, false);
  EXPECT_FALSE(fiche.Frame->cbAccepterAnciennesVersionsTLS->GetVisible());
  EXPECT_FALSE(fiche.GetConfigSmtp().AccepterAnciennesVersionsTLS);
}

// Goes through the two sources of visibility: the server's name, which enables the query and the
// settings, and the boxes and radio buttons, which show their own panels.
TEST_F(FrameParametresMessagerie, VisibilityFollowsTheEntries) {
  TypeParametresSmtp parametres = ParametresEssai(25, true);
  TFrameParametresMessagerie& frame = *Fiche(parametres).Frame;
  struct TCas {
    const char16_t* Serveur;
    bool Actif;
    bool AvertissementGMail;
  };
  // A name made of blanks counts as none. The Gmail warning compares the trimmed name without
  // regard to case, and compares it whole: "smtp.gmail.com.exemple.test" begins with the Gmail
  // server's name but is another host.
  for (const TCas& c :
       {TCas{u"", false, false}, TCas{u"   ", false, false}, TCas{u"smtp.gmail.com", true, true},
        TCas{u" SMTP.GMail.COM\t", true, true}, TCas{u"smtp.gmail.com.exemple.test", true, false},
        TCas{u"smtp.lycee.test", true, false}}) {
    SCOPED_TRACE(EnUtf8(c.Serveur));
    // No handler is called afterwards: the frame has to react to the change of text by itself.
    frame.EditSmtp->SetText(c.Serveur);
    EXPECT_EQ(frame.btnInterroger->GetEnabled(), c.Actif);
    EXPECT_EQ(frame.gbConfig->GetEnabled(), c.Actif);
    EXPECT_EQ(frame.lbMdpGMail->GetVisible(), c.AvertissementGMail);
  }
  Cocher(*frame.cbChiffrement, false);
  EXPECT_FALSE(frame.pnChiffrement->GetVisible());
  Cocher(*frame.CheckBoxRequiertAuthentification, false);
  EXPECT_FALSE(frame.pnAuthentification->GetVisible());
  // Authentication is asked for again before OAuth is chosen, so that both the outer panel and the
  // one for the kind can be checked as visible.
  Cocher(*frame.CheckBoxRequiertAuthentification, true);
  Choisir(*frame.rbOAuth);
  EXPECT_TRUE(frame.pnAuthentification->GetVisible());
  EXPECT_TRUE(frame.pnOAuth->GetVisible());
  EXPECT_FALSE(frame.pnMotDePasse->GetVisible());
}

// Valider stops at the first missing entry. The same frame is corrected step by step, and the
// messages are compared once at the end.
TEST_F(FrameParametresMessagerie, ValidationNamesTheMissingEntry) {
  TypeParametresSmtp parametres = ParametresEssai(25, true);
  TFrameParametresMessagerie& frame = *Fiche(parametres).Frame;
  frame.EditSmtp->SetText(u"  ");
  EXPECT_FALSE(frame.Valider());
  frame.EditSmtp->SetText(u"smtp.lycee.test");
  frame.EditNomCompteSMTP->SetText(u" ");
  EXPECT_FALSE(frame.Valider());
  // The refused entry receives the focus, so the user can type at once.
  EXPECT_TRUE(frame.EditNomCompteSMTP->Focused());
  // Without authentication the login is not needed, and the blank one no longer prevents
  // validation.
  Cocher(*frame.CheckBoxRequiertAuthentification, false);
  EXPECT_TRUE(frame.Valider());
  // Two messages for three calls: the accepted one adds nothing.
  EXPECT_EQ(FMessages.Service->Messages,
            (std::vector<std::string>{
                "!Vous devez spécifier le nom ou l'adresse IP du serveur SMTP dans la rubrique "
                "\"Courrier sortant (SMTP)\".",
                "!Vous devez spécifier un identifiant pour la connexion au serveur SMTP."}));
}

// aiosmtpd set up four ways, and what the form shows after each query: the port's TLS, whether
// authentication is required, and which kind is kept.
TEST_F(FrameParametresMessagerie, QueriesARealServer) {
  // The fields ending in Avant, with Port and Chiffrement, describe the form before the query;
  // those ending in Apres, what it must show afterwards.
  struct TCas {
    const char* Nom;
    std::string Serveur;
    uint16_t Port;  // 0: the peer's own
    bool Chiffrement;
    G GenreAvant;
    bool AuthentificationApres;
    G GenreApres;
    bool TLSImpliciteApres;
  };
  // In the clear the server offers no AUTH, so the requirement is dropped. Over TLS it is kept,
  // and OAuth survives only where XOAUTH2 is offered, which needs a token in the server's
  // settings; otherwise the form falls back to login and password. The last two cases start
  // without encryption and show that ports 587 and 465 turn it on, the first through STARTTLS, the
  // second with TLS from the start.
  const TCas cas[] = {
      {"sans AUTH", Json("aiosmtpd"), 0, false, G::gasIdentifiantMotDePasse, false,
       G::gasIdentifiantMotDePasse, false},
      {"AUTH PLAIN, OAuth non offert", Json("aiosmtpd"), 0, true, G::gasOAuth, true,
       G::gasIdentifiantMotDePasse, false},
      {"XOAUTH2 offert, OAuth gardé", Json("aiosmtpd", ",\"jeton\":\"j\""), 0, true, G::gasOAuth,
       true, G::gasOAuth, false},
      {"587 en STARTTLS", Json("aiosmtpd"), 587, false, G::gasIdentifiantMotDePasse, true,
       G::gasIdentifiantMotDePasse, false},
      {"465 en TLS implicite", Json("aiosmtpd", ",\"implicite\":true"), 465, false,
       G::gasIdentifiantMotDePasse, true, G::gasIdentifiantMotDePasse, true},
  };
  for (const TCas& c : cas) {
    SCOPED_TRACE(c.Nom);
    TServeurSmtpEssai serveur(c.Serveur);
    ASSERT_NE(serveur.Port(), 0);
    // A port of its own, 587 or 465, is what the form shows and reasons about; Rediriger then
    // sends the connection to the server's actual port.
    TypeParametresSmtp parametres = ParametresEssai(c.Port == 0 ? serveur.Port() : c.Port, true);
    parametres.ConfigSmtp.SansChiffrement = !c.Chiffrement;
    parametres.ConfigSmtp.GenreAuthentification = c.GenreAvant;
    TFicheConfigurationSmtp& fiche = Fiche(parametres);
    TFrameParametresMessagerie& frame = *fiche.Frame;
    Rediriger(frame, serveur.Port());
    FMessages.Service->Messages.clear();
    frame.btnInterrogerClick(nullptr);
    EXPECT_EQ(FMessages.Service->Messages, std::vector<std::string>{kSucces});
    EXPECT_EQ(frame.CheckBoxRequiertAuthentification->GetChecked(), c.AuthentificationApres);
    EXPECT_EQ(frame.rbOAuth->GetChecked(), c.GenreApres == G::gasOAuth);
    EXPECT_EQ(frame.rbTLSImplicite->GetChecked(), c.TLSImpliciteApres);
    // Encryption ends up checked if it was asked for at the start or if the case uses a well-known
    // port. For the first case both are false, and the box stays unchecked.
    EXPECT_EQ(frame.cbChiffrement->GetChecked(), c.Chiffrement || c.Port != 0);
    EXPECT_EQ(frame.pnAuthentification->GetVisible(), c.AuthentificationApres);
    // What the form shows is what it gives.
    const TypeConfigSmtp apres = fiche.GetConfigSmtp();
    EXPECT_EQ(apres.AvecAuthentification, c.AuthentificationApres);
    EXPECT_EQ(apres.TLSImplicite, c.TLSImpliciteApres);
    // The redirection concerns the socket alone and must not leak into the saved port.
    EXPECT_EQ(apres.PortTcpServeur, c.Port == 0 ? serveur.Port() : c.Port);
    // A query reads what the server offers and does not sign in, so the server has seen no AUTH.
    EXPECT_TRUE(Filtrer(serveur.Evenements(), "AUTH ").empty());
    // The form goes before the server of this case does, since its socket factory still points to
    // that server's port.
    Detruire(&fiche);
  }
}

// A server that cannot be reached: its error is the message, and no wait window stays.
TEST_F(FrameParametresMessagerie, AFailedQueryShowsItsError) {
  // Port 1 is expected to have no listener, which makes the connection fail without any server to
  // set up.
  TFicheConfigurationSmtp& fiche = Fiche(ParametresEssai(1));
  fiche.Frame->btnInterrogerClick(nullptr);
  ASSERT_EQ(FMessages.Service->Messages.size(), 1u);
  // The wording of the error is not fixed here: it must differ from the success and have some text
  // after its first character.
  EXPECT_NE(FMessages.Service->Messages[0], kSucces);
  EXPECT_GT(FMessages.Service->Messages[0].size(), 1u);
  // Searches the application's forms for a visible one other than the tested form; a wait window
  // left open by the failure would be found here and named in the output.
  for (int32_t i = 0; i < Screen()->GetFormCount(); ++i)
    EXPECT_TRUE(Screen()->GetForms(i) == &fiche || !Screen()->GetForms(i)->GetVisible())
        << EnUtf8(Screen()->GetForms(i)->ClassName());
}

// Every message line of a session, in one message; the session's trace lines are not shown.
TEST_F(FrameParametresMessagerie, MessagesOfAQueryAreJoined) {
  const auto callBack = CreerReference<TCallBackClientSmtpInterrogateurServeur>(false);
  // A mail is put in the list beforehand so that the next check shows the callback emptying it: a
  // query must not send anything.
  TypeCourriersSmtp courriers{Courrier(u"m1", u"paul@lycee.test")};
  callBack->DemanderApprovisionement(courriers);
  EXPECT_TRUE(courriers.empty());
  callBack->TraiterTrace(u">> EHLO poste.lycee.test");
  callBack->TraiterErreur(u"Connexion refusée");
  callBack->TraiterErreur(u"Fin de la session");
  callBack->Terminer();
  EXPECT_EQ(FMessages.Service->Messages,
            std::vector<std::string>{"!Connexion refusée\r\nFin de la session"});
  // Built with false, the callback keeps no trace, so it has no path to give.
  EXPECT_TRUE(callBack->CheminTrace().empty());
}

// With Shift and Ctrl, the session's trace goes to a private file of the console's temporary
// folder, which the desktop then opens; a link planted at its name is replaced, not followed, and
// no credential is written.
TEST_F(FrameParametresMessagerie, TraceOfAQueryWithShiftAndCtrl) {
  TBureauEssai bureau;
  fs::remove(TBureauEssai::Sortie());
  const fs::path dossier(EnUtf8(DossierTemporaireApplication()));
  const fs::path trace = dossier / "InterrogateurServeur.log";
  const fs::path cible = RacineTests() / "cible-lien-trace.txt";
  // The stream is a temporary: it is flushed and closed at the end of this statement, before the
  // link and the query come into play.
  std::ofstream(cible) << "intact";
  // create_symlink throws if the name is already taken, so a trace from an earlier run has to go
  // first.
  fs::remove(trace);
  fs::create_symlink(cible, trace);
  TServeurSmtpEssai serveur(Json("aiosmtpd"));
  ASSERT_NE(serveur.Port(), 0);
  TFicheConfigurationSmtp& fiche = Fiche(ParametresEssai(serveur.Port(), true));
  Rediriger(*fiche.Frame, serveur.Port());
  TenirMajCtrl(true);
  fiche.Frame->btnInterrogerClick(nullptr);
  TenirMajCtrl(false);
  EXPECT_EQ(FMessages.Service->Messages, std::vector<std::string>{kSucces});
  EXPECT_EQ(TBureauEssai::ArgumentsRecus(), std::vector<std::string>{trace.string()});
  // Had the trace been written through the link, this text would have been overwritten.
  EXPECT_EQ(Lire(cible), "intact");
  // Must hold before the permissions are read: stat follows links and would otherwise report the
  // mode of the target.
  ASSERT_FALSE(fs::is_symlink(trace));
  struct stat etat;
  ASSERT_EQ(stat(trace.c_str(), &etat), 0);
  // The mask leaves the permission bits only; 0600 lets the owner read and write, and nobody else.
  EXPECT_EQ(etat.st_mode & 0777, 0600u);
  const std::string contenu = Lire(trace);
  EXPECT_THAT(contenu, HasSubstr("STARTTLS"));
  EXPECT_THAT(contenu, Not(HasSubstr("sésame")));
  EXPECT_THAT(contenu, Not(HasSubstr(">> AUTH")));
  // One QUIT marks one session, which gives the next query something to be compared with.
  EXPECT_EQ(Occurrences(contenu, ">> QUIT"), 1u);
  // A second query starts its trace afresh.
  TenirMajCtrl(true);
  fiche.Frame->btnInterrogerClick(nullptr);
  TenirMajCtrl(false);
  TBureauEssai::ArgumentsRecus();
  // Still one and not two: the file was replaced, since appending would have kept the first
  // session's QUIT.
  EXPECT_EQ(Occurrences(Lire(trace), ">> QUIT"), 1u);
  // Without the keys, no trace is made.
  fs::remove(trace);
  // The file was removed just before, so its absence afterwards shows that this query created
  // none.
  fiche.Frame->btnInterrogerClick(nullptr);
  EXPECT_FALSE(fs::exists(trace));
}

// Clicks the OAuth button four times and checks the request made each time, above all whether it
// offers the choice of scenario.
TEST_F(FrameParametresMessagerie, OAuthButtonOpensTheOAuthForm) {
  std::vector<TypeDemandeConfigOAuthSmtp> demandes;
  std::optional<TypeConfigOAuthSmtp> reponse;
  // Takes the place of the OAuth form. Each request is recorded, and the answer is whatever
  // reponse holds at that moment, so the test prepares the next one by changing the variable; an
  // empty optional stands for a cancelled form.
  DefinirEditionConfigOAuthSmtp([&](const TypeDemandeConfigOAuthSmtp& ADemande) {
    demandes.push_back(ADemande);
    return reponse;
  });
  TypeParametresSmtp parametres = ParametresEssai(25, true);
  parametres.ConfigSmtp.GenreAuthentification = G::gasOAuth;
  parametres.ConfigSmtp.ConfigOAuth.Scenario = TypeScenarioOAuth::soaCodeGrant;
  parametres.ConfigSmtp.ConfigOAuth.AvecJetons = false;
  TFicheConfigurationSmtp& fiche = Fiche(parametres);
  TFrameParametresMessagerie& frame = *fiche.Frame;
  // Typed after the form was filled: the request must carry what the entries hold now, not the
  // parameters given at the start.
  frame.EditSmtp->SetText(u"smtp.office365.com");
  // Cancelled: nothing changes.
  frame.btnOAuthClick(nullptr);
  ASSERT_EQ(demandes.size(), 1u);
  EXPECT_EQ(demandes[0].Proprietaire, &fiche);
  EXPECT_EQ(demandes[0].Parametres.ConfigSmtp.NomServeur, u"smtp.office365.com");
  EXPECT_EQ(demandes[0].UrlPasserelle, OptionsCommunProduits().UrlPasserelleNavigateur);
  EXPECT_NE(demandes[0].Session, nullptr);
  // The account uses the code grant and the keys are not held, so there is no reason to offer the
  // choice.
  EXPECT_FALSE(demandes[0].AvecChoixScenario);
  EXPECT_EQ(frame.lbOAuth->GetCaption(), u"Il n'y a pas de jeton OAuth pour l'instant");
  // Validated: the account takes the new settings, and they choose the device grant next time.
  reponse = parametres.ConfigSmtp.ConfigOAuth;
  // Two fields differ from the current settings: the scenario, which the following request depends
  // on, and the tokens, which the caption and GetConfigSmtp make visible at once.
  reponse->Scenario = TypeScenarioOAuth::soaDeviceGrant;
  reponse->AvecJetons = true;
  frame.btnOAuthClick(nullptr);
  EXPECT_EQ(frame.lbOAuth->GetCaption(),
            u"Il y a un jeton d'accès et un jeton d'actualisation OAuth.");
  EXPECT_TRUE(fiche.GetConfigSmtp().ConfigOAuth.AvecJetons);
  // This click serves to look at the third request, made while the account is on the device grant.
  frame.btnOAuthClick(nullptr);
  ASSERT_EQ(demandes.size(), 3u);
  EXPECT_TRUE(demandes[2].AvecChoixScenario);
  // Shift and Ctrl show the choice as well.
  reponse.reset();
  // A second form starts again from the code grant, for which the first request offered no choice.
  // The keys are then the only reason for it to appear.
  TypeParametresSmtp codeGrant = parametres;
  TFicheConfigurationSmtp& autre = Fiche(codeGrant);
  TenirMajCtrl(true);
  autre.Frame->btnOAuthClick(nullptr);
  TenirMajCtrl(false);
  ASSERT_EQ(demandes.size(), 4u);
  EXPECT_TRUE(demandes[3].AvecChoixScenario);
}

}  // namespace FrameParametresMessagerieEssai
