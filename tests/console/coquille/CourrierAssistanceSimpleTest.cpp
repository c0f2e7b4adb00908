/*
 * Checks the assistance mail from its subject and HTML body to its dispatch. A subclass opens the
 * request's fields so that a test can fill them directly, and the text tests compare what is built
 * without sending anything. The service tests add a scripted server and a message recorder:
 * attachments are uploaded first, the mail request then refers to them by name, and the user is
 * told the outcome. Session, waiting object and application information come from the common
 * fixture and are passed to each mail object.
 */
#include "console/coquille/CourrierAssistanceSimple.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "CommunProduits/Bureautique/Assistance/PiecesJointesFichiersLibres.h"
#include "CommunProduits/Internet/ServicesEditeur.h"
#include "CommunProduits/Objets/Options/OptionsCommunProduits.h"
#include "CommunProduits/Plateforme/DossiersExecution.h"
#include "tests/CommunProduits/Internet/JetonsOAuthEssai.h"
#include "tests/Support/AttenteEssai.h"
#include "tests/Support/RacineTests.h"
#include "tests/Support/ServeurScripteHttp.h"
#include "tests/Support/ServicesScriptes.h"
#include "tests/console/coquille/MessagesRepondusEssai.h"
#include "tests/console/coquille/ServiceContactAssistanceEssai.h"

namespace {

namespace fs = std::filesystem;

// The request's data set as the contact form would.
class TCourrierSimpleEssai final : public TCourrierAssistanceSimple {
 public:
  using TCourrierAssistanceSimple::FCodeFonction;
  using TCourrierAssistanceSimple::FDescription;
  using TCourrierAssistanceSimple::FFonctionDemande;
  using TCourrierAssistanceSimple::FInformationClient;
  using TCourrierAssistanceSimple::FNomEtablissement;
  using TCourrierAssistanceSimple::FNomExpediteur;
  using TCourrierAssistanceSimple::FNumTicket;
  using TCourrierAssistanceSimple::FObjetDemande;
  using TCourrierAssistanceSimple::FPiecesJointes;
  using TCourrierAssistanceSimple::FPortable;
  using TCourrierAssistanceSimple::FRneEtablissement;
  using TCourrierAssistanceSimple::FTelephone;
  using TCourrierAssistanceSimple::FTelephoneDirect;
  using TCourrierAssistanceSimple::TCourrierAssistanceSimple;

  String Serveur;

 protected:
  // Replaces the lookup of the connected server. An empty Serveur, the default, leaves the
  // connection note out of the body.
  String GetServeurConnecte() override { return Serveur; }
};

// Fixed values that reappear in the expected body: the four version numbers as 2026.2.6.0, win64
// as 64bit, France as FR.
IPtr<IInformationApplication> InformationEssai() {
  return CreerReference<IInformationApplication, TInformationApplication>(
      u"AdminVevezoQov", TypeProduitMorvane::PKW_QOV, TypeGenreApplicationVesk::GAI_AdminVevezo,
      TypeVersion{2026, 2, 6, 0}, TypePlateforme::win64, TypePaysDistribution::FRANCE,
      kSourceEnvironnementAucune);
}

// 2,500 letters without a blank.
String MotLong() {
  String mot;
  // The letter depends on the position, so a shifted cut shows: the second piece starts at index
  // 998 with k (998 % 26 = 10), the third at 1996 with u (1996 % 26 = 20).
  for (int i = 0; i < 2500; ++i) mot += static_cast<char16_t>(u'a' + i % 26);
  return mot;
}

// The values are picked to need work: accents for the US-ASCII entities, angle brackets and an
// ampersand for escaping, a line break that becomes a br tag, and a word too long for one line.
void RemplirFixture(TCourrierSimpleEssai& ACourrier) {
  ACourrier.FInformationClient.NumeroClient = u"0012345";
  ACourrier.FNomEtablissement = u"Lycée d'été";
  ACourrier.FNumTicket = u"1234-A564";
  ACourrier.FCodeFonction = 3;
  ACourrier.FFonctionDemande = u"Bulletins";
  ACourrier.FObjetDemande = u"Moyennes <fausses>";
  ACourrier.FNomExpediteur = u"Jeanne Proviseur";
  ACourrier.FTelephone = TypeTelephone(u"33", u"0612345678");
  ACourrier.FTelephoneDirect = true;
  ACourrier.FDescription = u"Les élèves & leurs notes\r\n" + MotLong();
}

// Replaces the first occurrence. ACherche must be present: otherwise find returns npos and replace
// throws std::out_of_range.
std::string Remplacer(std::string ATexte, const std::string& ACherche, const std::string& APar) {
  ATexte.replace(ATexte.find(ACherche), ACherche.size(), APar);
  return ATexte;
}

class CourrierAssistanceSimple : public TEnvironnementServices {
 protected:
  const IPtr<IInformationApplication> FInformation = InformationEssai();
  const IPtr<ISessionsClientsHttp> FSessions = SessionsHttpEssai("courrier-assistance-simple");
  const IPtr<IAttente> FAttente = CreerReference<IAttente, TAttenteEssai>();
};

// The golden message: meta entries in their order, every value escaped and in US-ASCII, the
// rows in their order, the 2,500-letter word cut into 998, 998 and 504 with nothing lost.
TEST_F(CourrierAssistanceSimple, FixtureGivesTheGoldenSubjectAndBody) {
  TCourrierSimpleEssai courrier(FInformation, FSessions, FAttente);
  RemplirFixture(courrier);
  // The subject is plain text and keeps its angle brackets, whereas the title element of the body
  // carries the same text escaped.
  EXPECT_EQ(EnUtf8(courrier.ConstruireSujet(false)),
            "QOV - Client : 0012345 - SAV - Moyennes <fausses>");
  const std::string mot = EnUtf8(MotLong());
  // MOT1 to MOT3 stand for the pieces of the long word and are filled in below. The telephone row
  // shows the formatting rule: country code 33 is padded to four places after the plus sign, and
  // the number is split into pairs. An empty mobile number still gets its row, with an empty
  // value.
  std::string attendu = R"(<!DOCTYPE HTML PUBLIC "-//W3C//DTD HTML 4.0 Transitional//EN">
<html>
  <head>
    <meta http-equiv="Content-Type"
          content="text/html; charset=us-ascii">
<meta name="ref_client" content="0012345"/>
<meta name="cbcdirect" content="False"/>
<meta name="etablissement" content="Lyc&eacute;e d'&eacute;t&eacute;"/>
<meta name="heberge" content="False"/>
<meta name="logiciel_version" content="2026.2.6.0"/>
<meta name="plateforme" content="64bit"/>
<meta name="gamme" content="AdminVevezoQov"/>
<meta name="pays_distribution" content="FR"/>
<meta name="langue_logiciel" content="fr-FR"/>
<meta name="fonction" content="3|Bulletins"/>
<meta name="ref_ticket" content="1234-A564"/>
    <title>QOV - Client : 0012345 - SAV - Moyennes &lt;fausses&gt;</title>
  </head>
  <body>
<table>
   <tr>
      <td>Num&eacute;ro de ticket :</td>
      <td><b>1234-A564</b></td>
   </tr>
</table>
<br>
<table>
   <tr>
      <td>N&deg; de compte :</td>
      <td><b>0012345</b></td>
   </tr>
   <tr>
      <td>&Eacute;tablissement :</td>
      <td><b>Lyc&eacute;e d'&eacute;t&eacute;</b></td>
   </tr>
   <tr>
      <td>Exp&eacute;diteur :</td>
      <td><b>Jeanne Proviseur</b></td>
   </tr>
   <tr>
      <td>Ligne directe :</td>
      <td><b>(+  33) 06 12 34 56 78</b></td>
   </tr>
   <tr>
      <td>Portable :</td>
      <td><b></b></td>
   </tr>
</table>
<br><br>
<p><b>Administration Vevezo QOV</b></p>
<table>
   <tr>
      <td>Version du logiciel :</td>
      <td><b>QOV 2026.2.6.0 (64bit)</b></td>
   </tr>
   <tr>
      <td>Fonction :</td>
      <td><b>Bulletins</b></td>
   </tr>
</table>
<br><br>
<p>Description du probl&egrave;me :</p>
<p><b>Les &eacute;l&egrave;ves &amp; leurs notes<br>
MOT1
MOT2
MOT3</b></p>
  </body>
</html>)";
  attendu = Remplacer(attendu, "MOT1", mot.substr(0, 998));
  attendu = Remplacer(attendu, "MOT2", mot.substr(998, 998));
  attendu = Remplacer(attendu, "MOT3", mot.substr(1996));
  std::string lignesCrLf;
  // The raw string has bare line feeds while the body uses CRLF, so each line feed is expanded
  // before the comparison.
  for (char c : attendu) lignesCrLf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  const std::string corps = EnUtf8(courrier.ConstruireCorpsHtml(false, u""));
  EXPECT_EQ(corps, lignesCrLf);
  // Measures each line that ends in CRLF, without counting the CRLF itself. 998 is the limit for a
  // line of Internet mail, which is why the long word has to be cut.
  for (size_t debut = 0, fin; (fin = corps.find("\r\n", debut)) != std::string::npos;
       debut = fin + 2)
    EXPECT_LE(fin - debut, 998u);
}

// The optional parts, each present exactly when its data is.
TEST_F(CourrierAssistanceSimple, OptionalPartsFollowTheirData) {
  // With no object the subject stops after SAV, leaving no trailing separator.
  TCourrierSimpleEssai sansTicket(FInformation, FSessions, FAttente);
  sansTicket.FInformationClient.NumeroClient = u"0012345";
  sansTicket.FDescription = u"x";
  EXPECT_EQ(EnUtf8(sansTicket.ConstruireSujet(false)), "QOV - Client : 0012345 - SAV");
  const String corps = sansTicket.ConstruireCorpsHtml(false, u"");
  for (const char16_t* absent : {u"ref_ticket", u"ticket :", u"\"rne\"", u"etablissement",
                                 u"identifiant_saviste", u"Fonction :", u"Version de la base"})
    EXPECT_EQ(corps.find(absent), String::npos) << EnUtf8(absent);
  // FTelephoneDirect is not set here, which turns the label from the direct line into the standard
  // one.
  EXPECT_NE(corps.find(u"<td>Ligne standard :</td>"), String::npos);

  TCourrierSimpleEssai complet(FInformation, FSessions, FAttente);
  // The three values are the client number, the account label and the hosted flag. A label takes
  // the place of the number in the subject, and the flag shows up both in the heberge entry and
  // beside the account name.
  complet.FInformationClient = {u"0012345", u"Compte \"RUZ\"", true};
  complet.FRneEtablissement = u"0751234X";
  // An object made of blanks counts as empty, so the subject ends with the direct-send wording and
  // not with spaces.
  complet.FObjetDemande = u"   ";
  // Without a country code the number is printed with no bracketed prefix.
  complet.FPortable = TypeTelephone(u"", u"0712345678");
  complet.Serveur = u"srv<1>";
  EXPECT_EQ(EnUtf8(complet.ConstruireSujet(true)), "QOV - Compte \"RUZ\" - SAV - Envoi RUZ direct");
  // The quick form takes a technician identifier, which must come out escaped in its meta entry:
  // tech&1 becomes tech&amp;1.
  const String rapide = complet.ConstruireCorpsHtml(true, u"tech&1");
  for (const char16_t* present :
       {u"<meta name=\"cbcdirect\" content=\"True\"/>",
        u"<meta name=\"identifiant_saviste\" "
        u"content=\"tech&amp;1\"/>",
        u"<meta name=\"rne\" content=\"0751234X\"/>", u"<meta name=\"heberge\" content=\"True\"/>",
        u"<td><b>Compte &quot;RUZ&quot; (H&eacute;berg&eacute;)</b></td>", u"<td>N&deg; UAI :</td>",
        u"<td>Id technicien</td>", u"<td><b>07 12 34 56 78</b></td>",
        u"<p><b>Administration Vevezo QOV ( connect&eacute; &agrave; un serveur srv&lt;1&gt; )"
        u"</b></p>",
        u"<p><b>Envoi RUZ direct</b></p>"})
    EXPECT_NE(rapide.find(present), String::npos) << EnUtf8(present);
  EXPECT_EQ(rapide.find(u"Description du probl"), String::npos);
}

// An attachment of the test: its name, its content, whether it may and does go.
class TPieceJointeEssai final
    : public TImplemente<TObjetInterfacable, IPieceJointeCourrierAssistance> {
 public:
  TPieceJointeEssai(String ANom, std::string AContenu, bool AActive, bool ASelectionnee,
                    bool AEcrit = true)
      : TImplemente(true),
        FNom(std::move(ANom)),
        FContenu(std::move(AContenu)),
        FActive(AActive),
        FSelectionnee(ASelectionnee),
        FEcrit(AEcrit) {}
  bool GetSelectionnee() override { return FSelectionnee; }
  void SetSelectionnee(bool AValeur) override { FSelectionnee = AValeur; }
  bool EstActivee() override { return FActive; }
  bool AvecCaseACocher() override { return true; }
  String GetLibelle() override { return FNom; }
  String GetNomFichier() override { return FNom; }
  // Writes the content before reporting the result, so a failing attachment has already put bytes
  // in the stream when it returns false. The caller has to discard them.
  bool EcrireContenu(TFlux& AFlux) override {
    AFlux.Ecrire(FContenu.data(), FContenu.size());
    return FEcrit;
  }

 private:
  String FNom;
  std::string FContenu;
  bool FActive, FSelectionnee, FEcrit;
};

// Adds the scripted contact service and the message recorder to the common fixture. The text tests
// stay on the base fixture because they send nothing.
class CourrierAssistanceSimpleService : public CourrierAssistanceSimple,
                                        protected TServiceContactAssistanceEssai {
 protected:
  TEnregistrementMessagesRepondus FMessages;
};

// The user's files as one zip and the kept journal go first, each on its own; the message then
// names them, with the subject and the body; the user reads the service's success.
TEST_F(CourrierAssistanceSimpleService, AttachmentsThenTheMessageThenSuccess) {
  const fs::path dossier = RacineTests() / "courrier-assistance-simple";
  fs::create_directories(dossier);
  // The temporary stream closes at the end of the statement, so the file is complete before it is
  // added to the attachments.
  std::ofstream(dossier / "a.txt") << "premier fichier";
  const auto fichiers = CreerReference<TPieceJointeFichiersLibres>();
  fichiers->Ajouter(DepuisUtf8((dossier / "a.txt").string()));

  TCourrierSimpleEssai courrier(FInformation, FSessions, FAttente);
  RemplirFixture(courrier);
  // Of the five, the first two go. The others are each held back for one reason: not ticked, not
  // active, or a write that fails. None of them stops the mail from being sent.
  courrier.FPiecesJointes = {
      fichiers,
      CreerReference<TPieceJointeEssai>(u"JournalEvenements.xml", "<journal/>", true, true),
      CreerReference<TPieceJointeEssai>(u"decoche.xml", "x", true, false),
      CreerReference<TPieceJointeEssai>(u"inactive.xml", "x", false, true),
      CreerReference<TPieceJointeEssai>(u"illisible.xml", "x", true, true, false)};
  EXPECT_TRUE(courrier.EnvoyerMailAssistance(false, u""));

  const std::vector<std::string> requetes = FServeur.Requetes();
  // Two uploads and one mail request. This is an ASSERT because the checks below index all three.
  ASSERT_EQ(requetes.size(), 3u);
  EXPECT_EQ(Entete(requetes[0], "X-Upload-Content-Name"), "PiecesJointesUtilisateur.zip");
  EXPECT_EQ(Entete(requetes[1], "X-Upload-Content-Name"), "JournalEvenements.xml");
  // Everything after the blank line that closes the headers must be the attachment's bytes,
  // unchanged.
  EXPECT_TRUE(requetes[1].ends_with("\r\n\r\n<journal/>"));
  EXPECT_TRUE(requetes[2].starts_with("POST /svc/Mail "));
  // The mail travels as JSON: quotes inside the HTML body are preceded by a backslash, while the
  // subject keeps its angle brackets.
  for (const char* attendu :
       {R"("ClientId":"0012345")", R"("NomProduit":"AdminVevezoQov")",
        R"("Sujet":"QOV - Client : 0012345 - SAV - Moyennes <fausses>")",
        R"("Nom":"PiecesJointesUtilisateur.zip")", R"("Nom":"JournalEvenements.xml")",
        R"(<meta name=\"fonction\" content=\"3|Bulletins\"/>)"})
    EXPECT_NE(requetes[2].find(attendu), std::string::npos) << attendu;
  EXPECT_EQ(FMessages.Service->Messages,
            std::vector<std::string>{"!Votre demande a été envoyée avec succès."});
}

// A failing status counts even when its body reads as a success.
TEST_F(CourrierAssistanceSimpleService, AServiceFailureIsShownAndNotSent) {
  // Both bodies below are answered with this status. The second would pass for a success if the
  // body were read without looking at the status.
  FStatutMail = "500 Internal Server Error";
  for (const char* corps : {"<html><body>Erreur interne</body></html>", R"({"Statut":0})"}) {
    // The recorder lives for the whole test, so it is emptied to make the count of 1 hold for each
    // pass.
    FMessages.Service->Messages.clear();
    FReponseMail = corps;
    TCourrierSimpleEssai courrier(FInformation, FSessions, FAttente);
    RemplirFixture(courrier);
    EXPECT_FALSE(courrier.EnvoyerMailAssistance(false, u"")) << corps;
    ASSERT_EQ(FMessages.Service->Messages.size(), 1u);
    EXPECT_TRUE(
        FMessages.Service->Messages[0].starts_with("!Votre demande n'a pas pu être envoyée.\r\n"))
        << FMessages.Service->Messages[0];
    // The user's message must also carry the HTTP status, not just the general sentence checked
    // above.
    EXPECT_NE(FMessages.Service->Messages[0].find("erreur HTTP 500"), std::string::npos)
        << FMessages.Service->Messages[0];
  }
}

}  // namespace
