#include "CommunProduits/Affichage/Impression/CibleRapportMailEva.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "CommunProduits/Affichage/Impression/Documents.h"
#include "CommunProduits/Affichage/Impression/ListeCibleRapport.h"
#include "CommunProduits/Affichage/Plateforme/Qt/Chaines.h"
#include "CommunProduits/Plateforme/DocumentXml.h"
#include "CommunProduits/Serialisation/Textes/Base64.h"
#include "tests/CommunProduits/Affichage/Controles/MessagesSimplesEssai.h"
#include "tests/CommunProduits/Affichage/Impression/ImpressionEssai.h"
#include "tests/Support/Impression/CibleEssai.h"
#include "tests/Support/Impression/CibleMailEvaEssai.h"
#include "tests/Support/Impression/ImprimablesEssai.h"
#include "tests/Support/SortieCommande.h"

namespace fs = std::filesystem;

namespace {

// Set as the reply in place of mrOui when a test declines the confirmation.
constexpr int32_t kNon = 7;

// The name goes both into FNom and into the postal fields. APays left out means an empty country,
// which VerifierPays accepts.
TypeDestinataireImpressionCourrier Destinataire(StringView ACiv, StringView ANom,
                                                StringView APrenom, StringView APays = u"") {
  TypeDestinataireImpressionCourrier destinataire;
  destinataire.FNom = String(ANom);
  destinataire.FChampsMaileva.Civ = String(ACiv);
  destinataire.FChampsMaileva.Nom = String(ANom);
  destinataire.FChampsMaileva.Prenom = String(APrenom);
  destinataire.FChampsMaileva.Pays = String(APays);
  return destinataire;
}

// A report of one page per recipient, archived, for the stand-in postal target: green letters,
// two-sided; the user answers Yes.
class CibleRapportMailEvaTest : public ::testing::Test {
 protected:
  // Rapport and Messages are members, so they already exist when this body configures them. The
  // reply is Yes from the start; a test that wants a refusal changes it before Lancer.
  CibleRapportMailEvaTest() {
    ListerImprimantesEssai(false, "cible-maileva");
    OptionsPageNue(Rapport.Options());
    Rapport.Options().NomDuJob = u"Bulletins";
    Cible = &InstallerCibleEssai<TCibleMailEvaEssai>(Rapport, impCibleMaileva);
    Cible->Regler(false, true, TypeAffranchissementMailevaMorvane::AMKZ_LETTRE_VERTE);
    TParametresImprimableEssai parametres;
    // Two lines of 400 keep each letter on one page. The tests count on it: three accepted letters
    // are announced as 3 pages, and an envelope gives NPages 2 once its cover page is added.
    parametres.NombreLignes = 2;
    parametres.HauteurLigne = 400;
    CreerImprimableEssai(Rapport, parametres);
    Messages.Service->Reponse = mrOui;
  }

  // A recipient with its postal fields and a source of one page for it.
  void Lettre(StringView ACiv, StringView ANom, StringView APrenom, StringView APays) {
    // The fields are stored under the same name as the source added next, so each letter of a test
    // needs a name of its own: a second "Dupont" would overwrite the fields of the first.
    Rapport.Champs[String(ANom)] = Destinataire(ACiv, ANom, APrenom, APays).FChampsMaileva;
    Rapport.AjouterSourceImprimable(CreerSourceEssai(ANom));
  }

  // Declared before Rapport, hence destroyed after it: the recorder is there for the report's
  // whole life.
  TEnregistrementMessagesEssai Messages;
  TRapportCourrierEssai Rapport;
  // Points at the target that InstallerCibleEssai returned by reference; the fixture does not
  // delete it.
  TCibleMailEvaEssai* Cible = nullptr;
};

TEST(CibleRapportMailEva, CountriesOfThePostageCaseAndAccentsAside) {
  struct TCas {
    const char16_t* Pays;
    bool Accepte;
    int32_t Code;
  };
  // The whole country name counts, not its beginning: "France métropolitaine" is refused with 101,
  // while "FRANCE" passes in the runs below. An empty country passes with 100.
  for (const TCas& c :
       {TCas{u"Guyane française", true, 100}, TCas{u"GUYANE FRANCAISE", true, 100},
        TCas{u"réunion", true, 100}, TCas{u"Monaco", true, 100}, TCas{u"", true, 100},
        TCas{u"BELGIQUE", false, 101}, TCas{u"France métropolitaine", false, 101}}) {
    // Starts at 0, which is neither expected code, so a call that left it untouched would fail the
    // check.
    int32_t code = 0;
    EXPECT_EQ(TCibleRapportMailEva::VerifierPays(Destinataire(u"M.", u"Nom", u"", c.Pays), code),
              c.Accepte)
        << EnUtf8(c.Pays);
    EXPECT_EQ(code, c.Code) << EnUtf8(c.Pays);
  }
}

TEST(CibleRapportMailEva, RecentlySentRecipientsSortedByName) {
  EXPECT_EQ(TCibleRapportMailEva::TexteDejaEnvoyes({}), u"");
  // Without civility and first name the separating spaces remain: the line is "-  Martin ",
  // whereas a full name has two spaces on each side of it.
  EXPECT_EQ(EnUtf8(TCibleRapportMailEva::TexteDejaEnvoyes({Destinataire(u"", u"Martin", u"")})),
            "<strong>Attention un des courriers a déjà été envoyé récemment à Maileva :</strong>"
            "<br />-  Martin <br />");
  // Given as Martin Paul, Dupont Léa, Dupont Jean, the list comes out as Dupont Jean, Dupont Léa,
  // Martin Paul: the first name decides between equal names. From two recipients on, the heading
  // is plural and carries the count.
  EXPECT_EQ(EnUtf8(TCibleRapportMailEva::TexteDejaEnvoyes(
                {Destinataire(u"Mme", u"Martin", u"Paul"), Destinataire(u"M.", u"Dupont", u"Léa"),
                 Destinataire(u"M.", u"Dupont", u"Jean")})),
            "<strong>Attention certains courriers (3) ont déjà été envoyés récemment à Maileva "
            ":</strong><br />- M.  Dupont  Jean<br />- M.  Dupont  Léa<br />- Mme  Martin  "
            "Paul<br />");
}

TEST_F(CibleRapportMailEvaTest, ConfirmedLettersGetOneEnvelopeEach) {
  Lettre(u"M.", u"Dupont", u"Jean", u"FRANCE");
  Lettre(u"Mme", u"Martin", u"Anne", u"Guyane française");
  Lettre(u"M.", u"Peeters", u"Jan", u"BELGIQUE");
  Lettre(u"", u"Leroy", u"", u"");
  // Having been sent before does not hold a letter back. Dupont only adds the warning block to the
  // question, and his letter is still among the three envelopes.
  Cible->DejaEnvoyes = {Destinataire(u"M.", u"Dupont", u"Jean")};

  EXPECT_TRUE(Rapport.Lancer());
  // Title and body are recorded as one string joined by "|". The 3 counts the letters' own pages
  // without the cover pages, and the refused Peeters is left out of it.
  EXPECT_EQ(Messages.Messages(),
            std::vector<std::string>{
                "Envoi par Maileva|Vous allez envoyer <strong>3</strong> pages par Maileva. Cet "
                "envoi sera facturé sur la base de l'affranchissement Lettre Verte J+3.<br />"
                "Certains documents sont au format paysage, Maileva ajoutera des pages porte "
                "adresses <strong>facturées</strong> pour chaque document au format paysage."
                "<br /><strong>Le courrier de 1 destinataire ne sera pas envoyé :</strong><br />"
                "Pays hors affranchissements disponibles :<br />- M.  Peeters  Jan (BELGIQUE)"
                "<br /><br /><br /><strong>Attention un des courriers a déjà été envoyé récemment "
                "à Maileva :</strong><br />- M.  Dupont  Jean<br /><br /> <br />Confirmez-vous "
                "l'envoi ?"});
  // The three envelopes leave in a single send. The refusal is passed on with it, under the same
  // code 101 that VerifierPays gives for BELGIQUE.
  EXPECT_EQ(Cible->Envois, 1);
  EXPECT_EQ(Cible->Refus, (std::vector<std::pair<String, int32_t>>{{u"PLI-Peeters", 101}}));
  ASSERT_EQ(Cible->Enveloppes.size(), 3u);

  // The number may be 1 to 4 because the run has four letters, the refused one included; the test
  // does not fix which envelope gets which number.
  const std::regex entete(
      "<\\?xml version=\"1.0\" encoding=\"UTF-8\"\\?>\n<ObjMaileva Version=\"1.0\" "
      "IDPliProduit=\"PLI-[A-Za-z]+\" IDLettreEnvoyee=\"[1-4]\" NomLettre=\"Bulletins\" "
      "DateTimeEnvoi=\"\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d:\\d\\d:\\d{3}\" "
      "Utilisateur=\"secretariat\"><Destinataire>.*");
  for (const auto& [identifiant, octets] : Cible->Enveloppes) {
    // Drops the four characters of "PLI-": "PLI-Dupont" gives "Dupont", which must equal the Nom
    // element read below.
    const std::string nom = EnUtf8(identifiant).substr(4);
    const std::string texte(octets.begin(), octets.end());
    // regex_match has to cover the entire string, and "." does not cross a line break. Cutting
    // before "<Civ" keeps the address and the long PDF text out of the match.
    EXPECT_TRUE(std::regex_match(texte.substr(0, texte.find("<Civ")), entete))
        << texte.substr(0, 400);
    String erreur;
    const IDocumentXml document = TDocumentXml::Charger(octets, &erreur);
    // An ASSERT leaves the test at once, which the reads below need, since they go through this
    // pointer.
    ASSERT_NE(document, nullptr) << EnUtf8(erreur);
    const TNoeudXml racine = document->Racine();
    const std::vector<TNoeudXml> fils = racine.Fils();
    ASSERT_EQ(fils.size(), 2u);
    EXPECT_TRUE(fils[0].EstElement("Destinataire"));
    EXPECT_TRUE(fils[1].EstElement("PDF"));
    // A missing node reads as "absent", so a failure tells it apart from an element with empty
    // text.
    const auto valeur = [&](const char16_t* AChemin) {
      const TNoeudXml noeud = racine.SelectionnerPremier(AChemin);
      return noeud ? EnUtf8(noeud.Valeur()) : std::string("absent");
    };
    EXPECT_EQ(valeur(u"Destinataire/Nom/text()"), nom);
    EXPECT_EQ(valeur(u"Destinataire/RV/text()"), "true");
    EXPECT_EQ(valeur(u"Destinataire/PND/text()"), "true");
    EXPECT_EQ(valeur(u"Destinataire/Affranchissement/text()"), "2");
    // One page and the cover page that carries the address.
    EXPECT_EQ(valeur(u"Destinataire/AjoutPageGarde/text()"), "true");
    EXPECT_EQ(valeur(u"Destinataire/NPages/text()"), "2");
    const std::string base64 = valeur(u"PDF/text()");
    // The PDF must be one unbroken base64 run, without line ends or spaces.
    EXPECT_EQ(base64.find_first_of("\r\n "), std::string::npos);
    const TBytes pdf = DecoderBase64(DepuisUtf8(base64));
    const fs::path chemin = DossierCaptures() / "cible-maileva" / (nom + ".pdf");
    fs::create_directories(chemin.parent_path());
    // The stream is a temporary, closed at the end of this statement, so the file is complete on
    // disk before qpdf opens it.
    std::ofstream(chemin, std::ios::binary)
        .write(reinterpret_cast<const char*>(pdf.data()), static_cast<std::streamsize>(pdf.size()));
    EXPECT_NE(SortieCommande("qpdf --check '" + chemin.string() + "' 2>&1")
                  .find("No syntax or stream encoding errors"),
              std::string::npos)
        << nom;
  }
  // For an empty country no Pays element is written at all: the search finds nothing, and the name
  // of the resulting node is empty.
  EXPECT_EQ(EnUtf8(TDocumentXml::Charger(Cible->Enveloppes.at(u"PLI-Leroy"))
                       ->Racine()
                       .SelectionnerPremier(u"Destinataire/Pays")
                       .Nom()),
            "");
}

TEST_F(CibleRapportMailEvaTest, OneLetterOfOnePageIsSingularAndNoSendsNothing) {
  Lettre(u"M.", u"Dupont", u"Jean", u"FRANCE");
  // Takes the place of the job name "Bulletins" in the NomLettre attribute checked at the end.
  Cible->NomDonne = u"Bulletin du 1er trimestre";
  Messages.Service->Reponse = kNon;
  EXPECT_FALSE(Rapport.Lancer());
  EXPECT_EQ(Cible->Envois, 0);
  EXPECT_TRUE(Cible->Enveloppes.empty());
  EXPECT_TRUE(Cible->DestinatairesRetenus().empty());

  // The same report is launched again after the No. The recorder keeps both questions, so the
  // second run's text is at index 1.
  Messages.Service->Reponse = mrOui;
  EXPECT_TRUE(Rapport.Lancer());
  ASSERT_EQ(Messages.Messages().size(), 2u);
  EXPECT_TRUE(Messages.Messages()[1].starts_with(
      "Envoi par Maileva|Vous allez envoyer <strong>1</strong> page par Maileva. Cet envoi sera "
      "facturé sur la base de l'affranchissement Lettre Verte J+3.<br />"))
      << Messages.Messages()[1];
  ASSERT_EQ(Cible->Enveloppes.size(), 1u);
  const std::string texte(Cible->Enveloppes.begin()->second.begin(),
                          Cible->Enveloppes.begin()->second.end());
  EXPECT_NE(texte.find("NomLettre=\"Bulletin du 1er trimestre\""), std::string::npos);
}

TEST_F(CibleRapportMailEvaTest, NothingToSendIsToldOnce) {
  Lettre(u"M.", u"Peeters", u"Jan", u"BELGIQUE");
  // With the only recipient refused there is no question to confirm: the refusal text is the sole
  // message of the run, under the title "Aucun courrier à envoyer".
  EXPECT_FALSE(Rapport.Lancer());
  // The refusals of this run only, the second time too.
  EXPECT_FALSE(Rapport.Lancer());
  const std::string refus =
      "Aucun courrier à envoyer|<strong>Le courrier de 1 destinataire ne sera pas envoyé "
      ":</strong><br />Pays hors affranchissements disponibles :<br />- M.  Peeters  Jan "
      "(BELGIQUE)<br /><br />";
  // No document at all (the report refuses such a run before).
  ASSERT_EQ(Cible->Documents().Count(), 0);
  // Launched directly on the target to get past the report's own check, which reaches the message
  // for an empty list.
  EXPECT_FALSE(Cible->Lancer());
  EXPECT_EQ(Messages.Messages(),
            (std::vector<std::string>{
                refus, refus,
                "Aucun courrier à envoyer|Il n'y a pas de destinataires pouvant être contactés par "
                "Maileva."}));
  EXPECT_EQ(Cible->Envois, 0);
  // Refusals are passed on only along with a send, as in the confirmed run above; here nothing is
  // sent and the list stays empty.
  EXPECT_TRUE(Cible->Refus.empty());
}

TEST_F(CibleRapportMailEvaTest, FailuresSendNothing) {
  struct TCas {
    const char* Nom;
    bool Archivee;
    bool ChampsLisibles;
    bool ServiceRefuse;
    int32_t PremierePage;  // past the letter's page: its PDF cannot be made
    std::vector<std::string> Messages;
  };
  const std::string echec =
      "L'envoi via Maileva a échoué.|Veuillez vérifier que tous les destinataires ont une adresse "
      "postale complète et que l'archivage des courriers et impressions est activé (Paramètres > "
      "Communication).";
  Lettre(u"M.", u"Dupont", u"Jean", u"FRANCE");
  // None of the expected lists contains the confirmation, so each failure comes before the user is
  // asked. A refusal by the service adds no message here.
  for (const TCas& c :
       {TCas{"PDF impossible",
             true,
             true,
             false,
             20,
             {"Création de \"\" impossible!|Une erreur est survenue pendant la génération"}},
        TCas{"non archivé", false, true, false, 0, {echec}},
        TCas{"adresse illisible", true, false, false, 0, {echec}},
        TCas{"service indisponible", true, true, true, 0, {}}}) {
    // The recorder accumulates over the cases, so only the messages after this position belong to
    // the current one.
    const size_t avant = Messages.Messages().size();
    // These settings are written on every pass, so a case does not inherit them: the first page 20
    // of the first case is back to 0 in the second.
    Rapport.Archivee = c.Archivee;
    Cible->Connexion->Refus = c.ServiceRefuse;
    if (!c.ChampsLisibles) Rapport.Champs.clear();
    Cible->Options().SetLimiteNumeroPremierePage(c.PremierePage);
    EXPECT_FALSE(Rapport.Lancer()) << c.Nom;
    EXPECT_EQ(std::vector<std::string>(Messages.Messages().begin() + static_cast<ptrdiff_t>(avant),
                                       Messages.Messages().end()),
              c.Messages)
        << c.Nom;
    EXPECT_EQ(Cible->Envois, 0) << c.Nom;
    EXPECT_TRUE(Cible->DestinatairesRetenus().empty()) << c.Nom;
    EXPECT_TRUE(Cible->Enveloppes.empty()) << c.Nom;
  }
}

}  // namespace
