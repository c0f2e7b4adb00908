/*
 * Runs support requests against a fake environment and a local SMTP server, from contact data to
 * the mail that arrives. A test first writes the key store, the SMTP parameters or the options,
 * then builds the request, because the expected values show how it picks up what was there before
 * it. Results are read back through the request's getters, the raw store, the recorded messages,
 * the events of the server or the file system. The later tests cover the temporary folder, whose
 * life is tied to that of the request, and the condition for a second step.
 */
#include "console/assistance/CourrierAssistance.h"

#include "tests/console/assistance/CourrierAssistanceEssai.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "CommunProduits/Affichage/Plateforme/Application.h"
#include "CommunProduits/Application/DossierSpecial.h"
#include "CommunProduits/Bureautique/Assistance/PiecesJointesFichiersLibres.h"
#include "CommunProduits/Execution/ServicesApplication.h"
#include "CommunProduits/Internet/ConvertisseurEMail.h"
#include "CommunProduits/Internet/GestionnaireMethodeEnvoiEMail.h"
#include "CommunProduits/Internet/MethodeSmtp.h"
#include "CommunProduits/Objets/Modele/SingletonDictionnaireExtensions.h"
#include "CommunProduits/Objets/Options/OptionsCommunProduits.h"
#include "CommunProduits/Plateforme/MagasinCles.h"
#include "CommunProduits/Serialisation/Json/RefJsonObject.h"
#include "console/configuration/EditeurParametresEMails.h"
#include "tests/CommunProduits/Internet/ClientSmtpEssai.h"
#include "tests/CommunProduits/Internet/JetonsOAuthEssai.h"
#include "tests/Support/AttenteEssai.h"
#include "tests/Support/PortsLibres.h"
#include "tests/Support/ProgrammeEnfantEssai.h"
#include "tests/Support/RacineTests.h"
#include "tests/console/coquille/MessagesRepondusEssai.h"

using ::testing::HasSubstr;

namespace {

using E = TypeErreurConformiteInfos;

// GoogleTest builds a new fixture object for each test, so the members of the environment start
// afresh every time. Protected inheritance is enough for the test bodies, which are compiled as
// classes derived from this one.
class CourrierAssistance : public ::testing::Test, protected TEnvironnementCourrierEssai {};

// --- Contact data kept in the key store

TEST_F(CourrierAssistance, AFreshProfileThenWhatOneRequestStoresTheNextReads) {
  // Port 25 is not contacted on purpose here: the test sets and reads properties, without a
  // connection check or a sending.
  FStockage->Parametres = ParametresVers(25);
  {
    // The block destroys the first request before the second is built, so the second cannot owe
    // its values to a first one still alive.
    const auto premier = Courrier();
    EXPECT_EQ(premier->NumeroClient(), u"");
    EXPECT_EQ(premier->NomExpediteur(), u"");
    EXPECT_EQ(premier->Telephone().GetNumero(), u"");
    // The two flags have opposite defaults on a fresh profile: direct telephone is true, hosted
    // version is false. A reader that took every missing flag as false would fail here.
    EXPECT_TRUE(premier->TelephoneDirect());
    EXPECT_FALSE(premier->VersionHebergee());
    EXPECT_EQ(premier->GetMethodeEnvoi(), M::me_Http);
    EXPECT_EQ(premier->AdresseExpediteur(), u"vie.scolaire@lycee.test");

    // The blanks at both ends go, the leading zeros stay: the number is text and must come back as
    // 0012345, not as 12345.
    premier->SetNumeroClient(u"  0012345 ");
    premier->SetTypeDeVersion(u"Compte RUZ");
    premier->SetVersionHebergee(true);
    premier->SetNomEtablissement(u" Lycée d'été ");
    premier->SetRneEtablissement(u"0751234X");
    premier->SetNomExpediteur(u"Jeanne Proviseur");
    // The digits are 3301234567890123, sixteen of them. Keeping the last twelve drops 3301 and
    // leaves 234567890123, the value expected from the second request.
    premier->SetTelephone(TypeTelephone(u"", u"+33 (0)1 23-45-67-89-01-23"));
    // The dialling code has its own setter, and the number passed with it must not replace the one
    // stored just before. Of "+ 33" only the digits 33 come back.
    premier->SetTelephoneInd(TypeTelephone(u"+ 33", u""));
    premier->SetPortable(TypeTelephone(u"", u"06 12 34 56 78"));
    premier->SetTelephoneDirect(false);
    premier->SetMethodeEnvoi(M::me_Smtp);
    // Kept for this request only.
    premier->SetNumTicket(u" 1234-A564 ");
    premier->SetObjetDemande(u"Moyennes");
    premier->SetEmailContact(u"autre-sav@morvane.test");
    premier->SetAdresseExpediteur(u" autre@lycee.test");
    EXPECT_EQ(premier->NumTicket(), u"1234-A564");
    // The leading blank is still there: unlike the ticket number, the sender address is kept
    // exactly as given.
    EXPECT_EQ(premier->AdresseExpediteur(), u" autre@lycee.test");
    // Read again at once by the store.
    EXPECT_EQ(Stocke(u"NumeroClient"), u"0012345");
  }
  // Built on the same store as the first, so each value below shows either that a setter wrote
  // through or that it did not.
  const auto second = Courrier();
  EXPECT_EQ(second->NumeroClient(), u"0012345");
  EXPECT_EQ(second->TypeDeVersion(), u"Compte RUZ");
  EXPECT_TRUE(second->VersionHebergee());
  EXPECT_EQ(second->NomEtablissement(), u"Lycée d'été");
  EXPECT_EQ(second->RneEtablissement(), u"0751234X");
  EXPECT_EQ(second->NomExpediteur(), u"Jeanne Proviseur");
  // Sixteen digits: the last twelve.
  EXPECT_EQ(second->Telephone().GetNumero(), u"234567890123");
  EXPECT_EQ(second->Telephone().GetIndicatif(), u"33");
  EXPECT_EQ(second->Portable().GetNumero(), u"0612345678");
  EXPECT_FALSE(second->TelephoneDirect());
  EXPECT_EQ(second->GetMethodeEnvoi(), M::me_Smtp);
  EXPECT_EQ(second->NumTicket(), u"");
  EXPECT_EQ(second->ObjetDemande(), u"");
  // The default support address is not fixed by this test, so it is enough that the one given to
  // the first request did not survive.
  EXPECT_NE(second->EmailContact(), u"autre-sav@morvane.test");
  // The address set on the first request was not stored, so the second one again shows the address
  // seen on the fresh profile.
  EXPECT_EQ(second->AdresseExpediteur(), u"vie.scolaire@lycee.test");
  EXPECT_EQ(Stocke(u"AdresseExpediteur"), u"");
}

TEST_F(CourrierAssistance, HostileStoredValuesReadAsTheirSafeMeaning) {
  // The key alone, no value: the defaults.
  ASSERT_EQ(TMagasinCles::CreerCle(TypeRucheCles::HKCU, Clef()), 0u);
  EXPECT_TRUE(Courrier()->TelephoneDirect());

  // Letters and signs are skipped and the digits joined: 01, 23 and 45 give 012345.
  Stocker(u"Telephone", u"tel: 01-AB-23 x45");
  Stocker(u"PortableIndicatif", u"+(33)");
  // A name that matches no sending method must not stop the request from being built; it reads as
  // me_Http, the same result as on a fresh profile.
  Stocker(u"MethodeEnvoiCourrier", u"me_Fax");
  // Text that is not a recognised flag value reads as false here, even though the word means yes
  // in French.
  Stocker(u"VersionHebergee", u"oui");
  Stocker(u"TelephoneDirect", u"");
  const auto courrier = Courrier();
  EXPECT_EQ(courrier->Telephone().GetNumero(), u"012345");
  EXPECT_EQ(courrier->Portable().GetIndicatif(), u"33");
  EXPECT_EQ(courrier->GetMethodeEnvoi(), M::me_Http);
  EXPECT_FALSE(courrier->VersionHebergee());
  EXPECT_TRUE(courrier->TelephoneDirect());
  // A flag written only when it changes.
  courrier->SetVersionHebergee(false);
  // The flag already read as false, so setting false is no change and the raw text "oui" survives.
  // A setter that wrote each time would have replaced it.
  EXPECT_EQ(Stocke(u"VersionHebergee"), u"oui");
}

// --- Sending method

TEST_F(CourrierAssistance, StrategyAndStoredMethodDecideTheChannel) {
  // One row gives the strategy asked for, the answer of the registered calculator if there is one,
  // the stored method and whether the support service is out of reach, then the strategy and
  // method expected from them.
  struct TCas {
    S Strategie;
    std::optional<S> Calculateur;
    const char16_t* Stockee;
    bool SansService;
    S StrategieResolue;
    M Methode;
  };
  // A forced HTTP strategy wins over a stored me_Smtp, and even over a missing service. When the
  // choice is open the stored method counts, except that me_Http turns into me_Smtp without a
  // service. SME_Applicative hands the decision to the calculator; with no calculator, or with one
  // that answers SME_Applicative again, it resolves to SME_ForcerEnvoiHttp instead of delegating
  // for ever.
  const TCas cas[] = {
      {S::SME_ForcerEnvoiHttp, {}, u"me_Smtp", false, S::SME_ForcerEnvoiHttp, M::me_Http},
      {S::SME_PermettreChoix, {}, u"me_Smtp", false, S::SME_PermettreChoix, M::me_Smtp},
      {S::SME_PermettreChoix, {}, u"me_Http", false, S::SME_PermettreChoix, M::me_Http},
      // No support service to reach: mail.
      {S::SME_PermettreChoix, {}, u"me_Http", true, S::SME_PermettreChoix, M::me_Smtp},
      {S::SME_ForcerEnvoiHttp, {}, u"me_Http", true, S::SME_ForcerEnvoiHttp, M::me_Http},
      {S::SME_Applicative, {}, u"me_Smtp", false, S::SME_ForcerEnvoiHttp, M::me_Http},
      {S::SME_Applicative, S::SME_PermettreChoix, u"me_Smtp", false, S::SME_PermettreChoix,
       M::me_Smtp},
      {S::SME_Applicative, S::SME_Applicative, u"me_Smtp", false, S::SME_ForcerEnvoiHttp,
       M::me_Http},
  };
  for (const TCas& c : cas) {
    // The distance from the start of the array is the index of the row, so a failure in the first
    // row without a service is reported with 3.
    SCOPED_TRACE(static_cast<int>(&c - cas));
    // Rows without a calculator register nullptr explicitly, so their result does not depend on
    // what was registered earlier. This comes before the request is built, since the expected
    // strategy depends on it.
    EnregistrerCalculateurStrategieMethodeEnvoiCA(
        c.Calculateur
            ? CreerReference<ICalculateurStrategieApplicativeMethodeEnvoiCA,
                             TCalculateurStrategieApplicativeMethodeEnvoiCAStatique>(*c.Calculateur)
            : nullptr);
    // Test mode with a cleared test URL is how a row makes the support service unreachable. The
    // options outlive the request, so both are set again in each row; otherwise the true of the
    // fifth row would leak into the sixth.
    OptionsCommunProduits().CourrierAssistance.urltestactive = c.SansService;
    OptionsCommunProduits().CourrierAssistance.urltest.clear();
    Stocker(u"MethodeEnvoiCourrier", c.Stockee);
    const auto courrier = Courrier(c.Strategie);
    EXPECT_EQ(courrier->StrategieMethodeEnvoi(), c.StrategieResolue);
    EXPECT_EQ(courrier->GetMethodeEnvoi(), c.Methode);
  }
}

// --- Mandatory data

TEST_F(CourrierAssistance, EachMissingDataIsNamedInItsOrder) {
  // Each step below supplies just the datum reported missing and expects the next one:
  // description, sender's name, telephone, e-mail, function, then nothing.
  const auto courrier = Courrier();
  // The address is made invalid from the start, yet the e-mail error comes fourth: the order of
  // the checks decides which error is reported, not the order in which the data went wrong.
  courrier->SetAdresseExpediteur(u"");
  EXPECT_EQ(courrier->VerificationConformiteInfos(), E::TECIDescription);
  courrier->Description() = u"Les moyennes sont fausses.";
  EXPECT_EQ(courrier->VerificationConformiteInfos(), E::TECINomExpediteur);
  courrier->SetNomExpediteur(u"Jeanne");
  EXPECT_EQ(courrier->VerificationConformiteInfos(), E::TECITelephone);
  // A mobile number alone is enough to satisfy the telephone check; the fixed line stays unset.
  courrier->SetPortable(TypeTelephone(u"", u"0612345678"));
  courrier->SetEmailContact(u"sav@morvane.test");
  EXPECT_EQ(courrier->VerificationConformiteInfos(), E::TECIEmail);
  courrier->SetAdresseExpediteur(u"pas une adresse");
  EXPECT_EQ(courrier->VerificationConformiteInfos(), E::TECIEmail);
  courrier->SetAdresseExpediteur(u"jeanne@lycee.test");
  // Now the sender is valid and the support address is not. Both ends of the mail share the code
  // TECIEmail, so a caller cannot tell from it which address is at fault.
  courrier->SetEmailContact(u"sav@");
  EXPECT_EQ(courrier->VerificationConformiteInfos(), E::TECIEmail);
  courrier->SetEmailContact(u"sav@morvane.test");
  ASSERT_FALSE(courrier->FonctionsDemandes().empty());
  EXPECT_EQ(courrier->VerificationConformiteInfos(), E::TECIFonctionDemande);
  // A code of no function changes nothing.
  courrier->SetCodeFonctionDemande(3);
  EXPECT_EQ(courrier->VerificationConformiteInfos(), E::TECIFonctionDemande);
  // The code is taken from the list itself, because the 3 tried above is not in it and was
  // ignored. The SMTP test below adds a function with code 3 before choosing it.
  courrier->SetCodeFonctionDemande(courrier->FonctionsDemandes()[1].CodeTRQ);
  EXPECT_EQ(courrier->CodeFonctionDemande(), courrier->FonctionsDemandes()[1].CodeTRQ);
  EXPECT_EQ(courrier->VerificationConformiteInfos(), E::TECIAucun);
}

// --- The SMTP check

// Incomplete parameters, then a server that refuses the connection, then one that answers: the
// user is told each failure and offered the editor until the test passes; nothing stays shown.
TEST_F(CourrierAssistance, SmtpCheckLoopsThroughTheEditorUntilTheServerAnswers) {
  // No SMTP parameters are given in this test, which is what makes the first pass fail as
  // incomplete before a connection is tried.
  Stocker(u"MethodeEnvoiCourrier", u"me_Smtp");
  // A free port has no listener, so connecting to it fails: this is the second failure of the
  // loop.
  const uint16_t portMort = PortLibreEssai();
  // Declared outside the steps because it is started in the second one but must still run when the
  // check connects, and is asked for its events at the end.
  std::unique_ptr<TServeurSmtpEssai> serveur;
  // Each step stands for one opening of the editor: it fills the parameters through the reference
  // and returns true as a user who confirms. The path is incomplete parameters, first step, dead
  // port, second step, live server, hence two openings and two messages.
  FStockage->Editeur->Etapes = {[&](TypeParametresSmtp& AParametres) {
                                  AParametres = ParametresVers(portMort);
                                  return true;
                                },
                                [&](TypeParametresSmtp& AParametres) {
                                  serveur = std::make_unique<TServeurSmtpEssai>(Json("aiosmtpd"));
                                  AParametres = ParametresVers(serveur->Port());
                                  // Port 0 means that the server did not start; the step then
                                  // answers false, like a cancel, instead of confirming parameters
                                  // that cannot work.
                                  return serveur->Port() != 0;
                                }};
  const auto courrier = Courrier();
  ASSERT_EQ(courrier->GetMethodeEnvoi(), M::me_Smtp);
  EXPECT_TRUE(courrier->VerifierConnectionInternet());
  EXPECT_EQ(FStockage->Editeur->Appels, 2);
  // ASSERT rather than EXPECT, since the messages are read by index just below.
  ASSERT_EQ(FMessages.Service->Messages.size(), 2u);
  EXPECT_EQ(FMessages.Service->Messages[0], "!Les paramètres d'envoi des e-mails sont incomplets.");
  // The reason between the parentheses depends on the system and the library, so the test compares
  // what stands before and after it.
  EXPECT_THAT(FMessages.Service->Messages[1],
              ::testing::StartsWith("!La connexion avec le serveur SMTP a échoué ("));
  EXPECT_THAT(FMessages.Service->Messages[1],
              ::testing::EndsWith(").\r\nVeuillez compléter vos paramètres de connexion."));
  EXPECT_TRUE(AucuneFicheVisible());
  // No mail left: the check only connected.
  EXPECT_TRUE(Filtrer(serveur->Evenements(), "COURRIER ").empty());
}

// The parameters are complete but lead to a port without a listener, so the one message is about
// the connection. No editor steps are given, and the check must end with false after a single
// opening instead of trying again.
TEST_F(CourrierAssistance, ACancelInTheEditorEndsTheCheckWithTheWindowClosed) {
  Stocker(u"MethodeEnvoiCourrier", u"me_Smtp");
  FStockage->Parametres = ParametresVers(PortLibreEssai());
  const auto courrier = Courrier();
  EXPECT_FALSE(courrier->VerifierConnectionInternet());
  EXPECT_EQ(FStockage->Editeur->Appels, 1);
  EXPECT_EQ(FMessages.Service->Messages.size(), 1u);
  EXPECT_TRUE(AucuneFicheVisible());
}

// --- Sending over SMTP

// Python's own e-mail parser on the mail aiosmtpd received: its headers as "name: value" lines,
// then for each part "part <type> <file name> <size>".
std::string LireAvecPython(const std::string& ADonnees) {
  // The compat32 policy gives header values without decoding them, while get_payload(decode=True)
  // undoes the transfer encoding, so sizes and line lengths are those of the decoded body. For the
  // HTML part the script adds the longest line, split at CRLF, and whether the accented e was
  // written as an entity.
  TProgrammeEnfantEssai python("/usr/bin/python3", {"-c", R"PY(
import email, email.policy, sys
m = email.message_from_bytes(sys.stdin.buffer.read(), policy=email.policy.compat32)
for nom, valeur in m.items():
    print(nom + ": " + valeur)
for partie in m.walk():
    if partie.is_multipart():
        continue
    corps = partie.get_payload(decode=True) or b""
    print("part", partie.get_content_type(), partie.get_filename(), len(corps))
    if partie.get_content_type() == "text/html":
        print("html", max(len(l) for l in corps.split(b"\r\n")), b"&eacute;" in corps)
)PY"});
  python.Ecrire(ADonnees);
  // The script reads its input to the end before it parses, so without this close it would go on
  // waiting and print nothing.
  python.FermerEntree();
  std::string texte;
  // Each line gets its line feed back, which lets a caller search for a value together with its
  // end: "X-NClient: 0012345\n" does not match a longer number.
  for (const std::string& ligne : python.LireLignes(20000)) texte += ligne + "\n";
  python.AttendreFin(10000);
  return texte;
}

// One request is really delivered to a local server and read in two ways: the raw text for the
// exact form of the ticket header, and Python's parser for the other headers and the parts.
TEST_F(CourrierAssistance, SmtpMailCarriesItsHeadersBodyAndAttachments) {
  TServeurSmtpEssai serveur(Json("aiosmtpd"));
  // Without a running server the sending would fail for a reason foreign to this test, so it stops
  // here.
  ASSERT_NE(serveur.Port(), 0);
  FStockage->Parametres = ParametresVers(serveur.Port());
  Stocker(u"MethodeEnvoiCourrier", u"me_Smtp");
  const fs::path dossier = RacineTests() / "courrier-assistance-smtp";
  fs::create_directories(dossier);
  std::ofstream(dossier / "a.txt") << "premier fichier";
  const auto fichiers = CreerReference<TPieceJointeFichiersLibres>();
  fichiers->Ajouter(DepuisUtf8((dossier / "a.txt").string()));

  TCourrierFonctionsEssai courrier(FInformation, FSessions, FAttente, S::SME_PermettreChoix);
  // The function has to be in the list before SetCodeFonctionDemande(3), as a code outside the
  // list is ignored.
  courrier.AjouterFonction(3, u"Bulletins");
  courrier.AjouterPieceJointe(fichiers);
  courrier.SetNumeroClient(u"0012345");
  courrier.SetNomEtablissement(u"Lycée d'été");
  courrier.SetNumTicket(u"1234-A564");
  courrier.SetCodeFonctionDemande(3);
  courrier.SetEmailContact(u"sav@morvane.test");
  // The accents test the HTML entities and the 2500 letters without a blank test the line length.
  // SMTP allows 998 characters before the CRLF, so a line this long has to be cut even where there
  // is no word break.
  courrier.Description() = u"Les élèves\r\n" + String(2500, u'z');
  ASSERT_TRUE(courrier.EnvoyerMailAssistance(false, u""));

  const std::vector<std::string> courriers = Filtrer(serveur.Evenements(), "COURRIER ");
  ASSERT_EQ(courriers.size(), 1u);
  // What Filtrer returns parses as JSON: an object with the recipients under "a" and the whole raw
  // mail under "donnees".
  const TJson recu = TJson::parse(courriers[0]);
  EXPECT_EQ(recu["a"], TJson::array({"sav@morvane.test"}));
  const std::string donnees = recu["donnees"].get<std::string>();
  // Present even empty in other requests; the blank before the colon is kept.
  EXPECT_THAT(donnees, HasSubstr("\r\nX-NTicket : 1234-A564\r\n"));
  const std::string lu = LireAvecPython(donnees);
  // The free file does not travel as a.txt but inside PiecesJointesUtilisateur.zip. The size of
  // that part is left out, which is why its entry ends with a blank and not a line feed. "html 998
  // True" gives the longest line after the cut and the presence of the entity.
  for (const char* ligne :
       {"X-NClient: 0012345\n", "X-Gamme: AdminVevezoQov\n", "X-Fonction: 3|Bulletins\n",
        "X-PaysDistribution: FR\n", "X-LangueLogiciel: fr-FR\n",
        "Subject: QOV - Client : 0012345 - SAV\n",
        "part application/zip PiecesJointesUtilisateur.zip ", "html 998 True\n"})
    EXPECT_THAT(lu, HasSubstr(ligne)) << lu;
  // The whole list is compared, so a second message, such as a warning before the success, would
  // fail the test.
  EXPECT_EQ(FMessages.Service->Messages,
            std::vector<std::string>{"!Envoi d'e-mails : 1\r\n\r\nL'envoi s'est bien déroulé."});
}

// Name, telephone and function are left unset, yet the sending succeeds: EnvoyerMailAssistance
// does not demand what VerificationConformiteInfos demands. A caller that wants complete requests
// has to run that check first, as the form does before it closes.
TEST_F(CourrierAssistance, WithoutTicketTheHeaderStaysEmpty) {
  TServeurSmtpEssai serveur(Json("aiosmtpd"));
  ASSERT_NE(serveur.Port(), 0);
  FStockage->Parametres = ParametresVers(serveur.Port());
  Stocker(u"MethodeEnvoiCourrier", u"me_Smtp");
  const auto courrier = Courrier();
  courrier->SetEmailContact(u"sav@morvane.test");
  courrier->Description() = u"x";
  ASSERT_TRUE(courrier->EnvoyerMailAssistance(false, u""));
  const std::vector<std::string> courriers = Filtrer(serveur.Evenements(), "COURRIER ");
  ASSERT_EQ(courriers.size(), 1u);
  const std::string donnees = TJson::parse(courriers[0])["donnees"].get<std::string>();
  EXPECT_THAT(donnees, HasSubstr("\r\nX-NTicket : \r\n"));
  EXPECT_THAT(donnees, ::testing::Not(HasSubstr("ref_ticket")));
}

// --- Working folder and database copy

TEST_F(CourrierAssistance, ACopyGoesIntoThePrivateFolderWhichGoesWithTheRequest) {
  const auto infoBase = CreerReference<TInfoBaseEssai>();
  // Blanks and accents are there to show how the archive is named: "Base Lycée été.qov" becomes
  // "Base_Lycee_ete.zip", with underscores for the blanks, plain letters for the accented ones and
  // the extension replaced.
  const fs::path base = RacineTests() / "courrier-assistance-base" / "Base Lycée été.qov";
  fs::create_directories(base.parent_path());
  std::ofstream(base) << "base";
  infoBase->NomBase = DepuisUtf8(base.string());
  // Declared outside the block, because the path is needed after the request has gone, to check
  // that its folder went too.
  String dossier;
  {
    TCourrierAssistanceUtile courrier(FInformation, FSessions, FAttente, infoBase, {});
    dossier = courrier.RepertoireTempAssistance();
    ASSERT_FALSE(dossier.empty());
    EXPECT_TRUE(fs::is_directory(EnUtf8(dossier)));
    // No setter was called: the request takes these values from the database object it was built
    // with.
    EXPECT_EQ(courrier.NumeroClient(), u"0012345");
    EXPECT_EQ(courrier.ExtensionBase(), u".qov");
    EXPECT_EQ(courrier.NomEtablissement(), u"Lycée d'été");
    courrier.CopierBase(5);
    EXPECT_EQ(infoBase->NbJours, 5);
    // The name follows the folder directly, so RepertoireTempAssistance must end with a separator.
    // Code that joins paths this way relies on it.
    EXPECT_EQ(courrier.NomFichierZip(), dossier + u"Base_Lycee_ete.zip");
    EXPECT_TRUE(fs::exists(EnUtf8(courrier.NomFichierZip())));
    // Same version as the application: no row for it.
    EXPECT_EQ(courrier.ConstruireCorpsHtml(false, u"").find(u"Version de la base"), String::npos);
    // Changing the version of the database is followed by ActualiserVersionBase before the body is
    // built, so that the request compares the new version with that of the application.
    infoBase->Version = TypeVersion{2025, 1, 0, 0};
    courrier.ActualiserVersionBase();
    EXPECT_NE(courrier.ConstruireCorpsHtml(false, u"").find(u"Version de la base :"), String::npos);
  }
  EXPECT_FALSE(fs::exists(EnUtf8(dossier)));

  // A failed copy attaches nothing.
  infoBase->Copie = false;
  TCourrierAssistanceUtile echec(FInformation, FSessions, FAttente, infoBase, {});
  echec.CopierBase(0);
  EXPECT_EQ(echec.NomFichierZip(), u"");
}

// A "SAV" left as a link to another folder: the link goes, never what it points to.
TEST_F(CourrierAssistance, AnExistingLinkIsRemovedNotFollowed) {
  // A first request serves to learn the path. It is a temporary that dies at the end of its
  // statement and takes its folder with it, leaving the place free for the link.
  String dossier;
  { dossier = Courrier()->RepertoireTempAssistance(); }
  ASSERT_FALSE(dossier.empty());
  // As the path ends with a separator, parent_path takes off that separator and does not climb a
  // level: ".../SAV/" gives ".../SAV".
  const fs::path sav = fs::path(EnUtf8(dossier)).parent_path();
  const fs::path cible = RacineTests() / "courrier-assistance-cible";
  fs::create_directories(cible);
  std::ofstream(cible / "precieux.txt") << "garder";
  // This throws if something still stands at that path, so it also depends on the first request
  // having removed its folder.
  fs::create_directory_symlink(cible, sav);
  {
    const auto courrier = Courrier();
    // symlink_status looks at the entry itself. A plain is_directory on the path would follow the
    // link and succeed even if the link were still there.
    EXPECT_TRUE(fs::is_directory(fs::symlink_status(sav)));
    EXPECT_TRUE(fs::exists(cible / "precieux.txt"));
  }
  // Checked again after the request is destroyed, because removing the folder is the other moment
  // when its content could be deleted through the link.
  EXPECT_TRUE(fs::exists(cible / "precieux.txt"));
}

// A data-access attachment that does nothing.
class TPieceAccesEssai final
    : public TImplemente<TObjetInterfacable, IPieceJointeInfosAccesBaseClient> {
 public:
  TPieceAccesEssai() : TImplemente(true) {}
  bool GetSelectionnee() override { return true; }
  void SetSelectionnee(bool) override {}
  bool EstActivee() override { return true; }
  bool AvecCaseACocher() override { return false; }
  String GetLibelle() override { return u"Acces"; }
  String GetNomFichier() override { return u"acces.xml"; }
  bool EcrireContenu(TFlux&) override { return false; }
  void SetNom(StringView) override {}
  void SetDescription(StringView) override {}
  void SetNumTicket(StringView) override {}
  void SetNbJours(int32_t) override {}
  void AutoriserEnTantQueMoiMeme() override {}
  void RetirerEnTantQueMoiMeme() override {}
  void AutoriserAutresPersonnes() override {}
  void RetirerAutresPersonnes() override {}
  bool AttestationRequise() override { return false; }
};

// The first request has no data-access attachment, so its answer follows the database option: no
// for objSansBaseJointe, yes for the two options that join one.
TEST_F(CourrierAssistance, ADataAccessAttachmentOrADatabaseMakesASecondStep) {
  const auto courrier = Courrier();
  EXPECT_FALSE(courrier->EtapeSuivante(TypeOptionBaseJointe::objSansBaseJointe));
  EXPECT_TRUE(courrier->EtapeSuivante(TypeOptionBaseJointe::objBaseJointeAChoisir));
  EXPECT_TRUE(courrier->EtapeSuivante(TypeOptionBaseJointe::objBaseJointeEnMemoire));
  // There is no database here and the option is objSansBaseJointe, so the attachment is the one
  // thing left that can call for a second step.
  TCourrierAssistanceUtile avecAcces(FInformation, FSessions, FAttente, nullptr,
                                     {CreerReference<TPieceAccesEssai>()});
  EXPECT_TRUE(avecAcces.EtapeSuivante(TypeOptionBaseJointe::objSansBaseJointe));
}

}  // namespace
