/*
 * Runs the customer-space and forum access services against a scripted local sign-on endpoint and
 * compares what the user would see. A request leaves the service, the endpoint checks its
 * signature and returns the queued answer, and the service then asks the exploitant to open a page
 * or show an error. The fixture writes a secret to the configuration file and points the global
 * options at the endpoint, so both must be in place before a service starts and are undone
 * afterwards. Tests queue an answer first, wait for the service to become idle, and then read the
 * recorded actions and requests.
 */
#include "CommunProduits/Internet/ServiceAccesSiteClient.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

#include "CommunProduits/Internet/ServicesEditeur.h"
#include "CommunProduits/Objets/Nombres/Hexa.h"
#include "CommunProduits/Objets/Options/OptionsCommunProduits.h"
#include "CommunProduits/Plateforme/DossiersExecution.h"
#include "CommunProduits/Securite/Crypto/Hachage.h"
#include "tests/CommunProduits/Internet/JetonsOAuthEssai.h"
#include "tests/Support/ServicesScriptes.h"

namespace {

namespace fs = std::filesystem;

// The accented letter is deliberate input for the signature: it takes two bytes in UTF-8, and both
// the configuration and the expected token work on bytes, not characters.
const std::string kSecret = "secret partagé";

// Records what the answer asked for, one line each.
class TExploitantEssai final
    : public TImplemente<TObjetInterfacable, IExploitantReponseAccesSiteClient> {
 public:
  TExploitantEssai() : TImplemente(true) {}
  void OuvrirPage(StringView AUrl) override { Actions.push_back("ouvrir " + EnUtf8(AUrl)); }
  void AfficherErreur(StringView ATitre, StringView AMessage) override {
    Actions.push_back(EnUtf8(ATitre) + " | " + EnUtf8(AMessage));
  }
  std::vector<std::string> Actions;
};

// Returns a header's value from a raw request, or "<absent>" so that a failed comparison shows
// what is missing. The leading line break in the search keeps the name from matching inside
// another header's name. The match is case-sensitive.
std::string Entete(const std::string& ARequete, const std::string& ANom) {
  const size_t debut = ARequete.find("\r\n" + ANom + ": ");
  if (debut == std::string::npos) return "<absent>";
  // The 4 covers the line break before the name plus the colon and space after it: for "X-Token",
  // 7 letters long, the value starts 11 characters after the match.
  const size_t valeur = debut + ANom.size() + 4;
  return ARequete.substr(valeur, ARequete.find("\r\n", valeur) - valeur);
}

// The sign-on endpoint: checks the X-Token against the body it received and the shared secret,
// then answers what the test queued.
class TPointConnexionEssai {
 public:
  // The expected token is the SHA-256 of the body followed by the secret, in hexadecimal. It is
  // computed from the bytes received, so a body changed after signing would be recorded as false.
  // The handler records its verdict and does not assert; the tests read the verdicts later.
  TPointConnexionEssai()
      : FServeur([this](TServeurScripteHttp&, int ASocket, const std::string& ARequete) {
          // The body starts after the blank line that ends the headers, hence the 4 characters
          // skipped.
          std::string corps = ARequete.substr(ARequete.find("\r\n\r\n") + 4);
          const std::string signe = corps + kSecret;
          const std::string attendu =
              EnUtf8(OctetsEnHexa(Sha256Octets(TBytes(signe.begin(), signe.end())), false));
          std::string reponse;
          {
            // The lock covers the verdict and the copy of the answer, and is released before the
            // socket is written, so a slow client does not block a test calling Repondre or
            // JetonsValides.
            std::lock_guard verrou(FVerrou);
            FJetonsValides.push_back(Entete(ARequete, "X-Token") == attendu);
            reponse = FReponse;
          }
          TServeurScripteHttp::Ecrire(ASocket, reponse);
        }) {}

  // A 200 of type XML with ACorps, or the whole answer when it starts with "HTTP/".
  void Repondre(const std::string& ACorps) {
    std::lock_guard verrou(FVerrou);
    // The length counts bytes, as HTTP requires: "<autre/>" gives Content-Length 8, and an
    // accented letter counts for two. The "HTTP/" form lets a test choose its own status line. The
    // answer stays queued until replaced, so several requests may receive the same one.
    FReponse = ACorps.starts_with("HTTP/")
                   ? ACorps
                   : "HTTP/1.1 200 OK\r\nContent-Type: application/xml\r\nContent-Length: " +
                         std::to_string(ACorps.size()) + "\r\n\r\n" + ACorps;
  }
  // Returns a copy taken under the lock, with one verdict per request received, in order of
  // arrival.
  std::vector<bool> JetonsValides() {
    std::lock_guard verrou(FVerrou);
    return FJetonsValides;
  }
  std::vector<std::string> Requetes() const { return FServeur.Requetes(); }
  String Url() const {
    return DepuisUtf8("http://127.0.0.1:" + std::to_string(FServeur.Port) + "/spr-connect.php");
  }

 private:
  std::mutex FVerrou;
  std::string FReponse;
  std::vector<bool> FJetonsValides;
  // Declared last so that it is built after the mutex, the answer and the verdicts its handler
  // uses, and destroyed before them.
  TServeurScripteHttp FServeur;
};

// Ties the service, the endpoint and the global options together for one test. The options are
// shared by the whole process, so a test may change them freely as long as the saved values are
// put back by the destructor.
class ServiceAccesSiteClient : public TEnvironnementServices {
 protected:
  ServiceAccesSiteClient() {
    // The file holds the secret as hexadecimal of its bytes, while the endpoint hashes the bytes
    // themselves. The signature check therefore also covers the service's reading of this setting.
    EcrireConfig("{\"SecretJetonAcces\":\"" +
                 EnUtf8(OctetsEnHexa(TBytes(kSecret.begin(), kSecret.end()), true)) + "\"}");
    OptionsCommunProduits().EspaceClientTest = {true, FPoint.Url()};
    OptionsCommunProduits().DemandeAccesForum.urlactive = true;
    OptionsCommunProduits().DemandeAccesForum.url = FPoint.Url();
  }
  ~ServiceAccesSiteClient() override {
    // A test may already have removed the file; fs::remove just returns false then.
    fs::remove(Fichier());
    OptionsCommunProduits().EspaceClientTest = FEspaceClient;
    OptionsCommunProduits().DemandeAccesForum = FForum;
  }

  static fs::path Fichier() { return EnUtf8(CheminSysteme(kCheminConfigServicesEditeur)); }
  static void EcrireConfig(const std::string& AContenu) {
    fs::create_directories(Fichier().parent_path());
    // Removing the old file first makes the new one start with fresh permissions and content.
    fs::remove(Fichier());
    std::ofstream(Fichier()) << AContenu;
    // Set after the write: the temporary stream is closed at the end of its own statement. Mode
    // 0640 lets the owner read and write, the group read, and others nothing.
    fs::permissions(Fichier(), fs::perms(0640));
  }

  // The customer-space request, handled to its end; what the exploitant was asked.
  std::vector<std::string> EspaceClient(bool ANominatif = true, StringView APage = u"factures") {
    // A new service is made per call, while the sessions and the exploitant are those of the
    // fixture.
    const auto service = CreerReference<TServiceAccesSiteClient>(
        FSessions, ReferenceVers<IExploitantReponseAccesSiteClient>(FExploitant.get()));
    service->DemanderAccesEspaceClient(u"C42", u"FR", u"QOV", TypeVersion{2025, 1}, APage,
                                       ANominatif, u"Martin", u"Léa", u"lea@lycee.fr");
    // The request ends asynchronously, so the actions are complete only once the service is idle.
    EXPECT_TRUE(AttendreServiceInactif(*service));
    // Taking the list empties it, so a second call in the same test returns its own actions alone.
    return std::exchange(FExploitant->Actions, {});
  }

  // These copies are made while members are initialised, before the constructor's body overwrites
  // the options. Taking them later would save the test's own values.
  const TypeOptionsUrlActive FEspaceClient = OptionsCommunProduits().EspaceClientTest;
  const TypeOptionsDemandeAcces FForum = OptionsCommunProduits().DemandeAccesForum;
  TPointConnexionEssai FPoint;
  IPtr<ISessionsClientsHttp> FSessions = SessionsHttpEssai("acces-site-client");
  IPtr<TExploitantEssai> FExploitant = CreerReference<TExploitantEssai>();
};

TEST_F(ServiceAccesSiteClient, RequeteSigneeEtPageOuverte) {
  FPoint.Repondre("<login><url>https://espace.morvane.invalid/s/abc</url></login>");
  // Comparing the whole list also proves that no error was shown beside the opened page.
  EXPECT_EQ(EspaceClient(), std::vector<std::string>{"ouvrir https://espace.morvane.invalid/s/abc"});
  const std::vector<std::string> requetes = FPoint.Requetes();
  ASSERT_EQ(requetes.size(), 1u);
  EXPECT_TRUE(requetes[0].starts_with("POST /spr-connect.php HTTP/1.1\r\n"));
  EXPECT_EQ(Entete(requetes[0], "Content-Type"), "application/xml; charset=\"utf-8\"");
  // A SHA-256 is 32 bytes, thus 64 hexadecimal digits.
  EXPECT_EQ(Entete(requetes[0], "X-Token").size(), 64u);
  EXPECT_EQ(FPoint.JetonsValides(), std::vector<bool>{true});
  const std::string corps = requetes[0].substr(requetes[0].find("\r\n\r\n") + 4);
  EXPECT_TRUE(corps.starts_with("<?xml version=\"1.0\" encoding=\"UTF-8\"?>")) << corps;
  // The date changes at each run, so the body is checked on either side of it: the opening up to
  // the date tag here, and all that follows the date below.
  const size_t date = corps.find("<connection version=\"1.0\"><date>");
  ASSERT_NE(date, std::string::npos) << corps;
  // One long match fixes the order of the elements as well as their values. Version {2025, 1}
  // becomes two Numero elements, one per part.
  EXPECT_NE(corps.find("</date><idclient>C42</idclient><distribution>FR</distribution><langue>"
                       "fr-FR</langue><produit>QOV</produit><release><TypeVersion><Numero>2025"
                       "</Numero><Numero>1</Numero></TypeVersion></release><pagecible>factures"
                       "</pagecible><nom>Martin</nom><prenom>Léa</prenom><email>lea@lycee.fr"
                       "</email></connection>"),
            std::string::npos)
      << corps;
  // That element belongs to the forum request, tested further down.
  EXPECT_EQ(corps.find("estadmin"), std::string::npos);
}

TEST_F(ServiceAccesSiteClient, SansInfosNominativesNiPageCible) {
  // A well-formed answer that holds neither an address nor an error leads to no action at all,
  // unlike an empty login element, which shows the unavailable message.
  FPoint.Repondre("<autre/>");
  EXPECT_TRUE(EspaceClient(false, u"").empty());
  const std::string requete = FPoint.Requetes().at(0);
  // Elements without a value must be left out entirely, not sent empty, so the opening tags are
  // searched for.
  for (const char* absent : {"<nom>", "<prenom>", "<email>", "<pagecible>", "<estadmin>"})
    EXPECT_EQ(requete.find(absent), std::string::npos) << absent;
}

TEST_F(ServiceAccesSiteClient, ForumAvecEstAdmin) {
  FPoint.Repondre("<login><url>https://forum.morvane.invalid/t/1</url></login>");
  const auto service = CreerReference<TServiceDemandeAccesForum>(
      FSessions, ReferenceVers<IExploitantReponseAccesSiteClient>(FExploitant.get()));
  // A one-part version and another country than in the customer-space test; the last argument is
  // what becomes estadmin.
  service->DemanderAccesForum(u"C42", u"IT", u"QOV", TypeVersion{2025}, true);
  ASSERT_TRUE(AttendreServiceInactif(*service));
  EXPECT_EQ(FExploitant->Actions,
            std::vector<std::string>{"ouvrir https://forum.morvane.invalid/t/1"});
  const std::string requete = FPoint.Requetes().at(0);
  // Matching from the end of release to the end of connection shows that estadmin comes last and
  // that no page or personal element slips in between.
  EXPECT_NE(requete.find("</release><estadmin>true</estadmin></connection>"), std::string::npos)
      << requete;
  EXPECT_EQ(FPoint.JetonsValides(), std::vector<bool>{true});
}

TEST_F(ServiceAccesSiteClient, ReponsesEtErreursMontrees) {
  const std::string titre = "Accès à l'espace client impossible | ";
  const std::string indisponible =
      "Ce service est momentanément indisponible, veuillez réessayer ultérieurement.";
  // The server's message is the same for all codes, so differences between the first rows come
  // from the code alone.
  const auto erreur = [](const std::string& ACode) {
    return "<erreur><code>" + ACode + "</code><message>Compte suspendu</message></erreur>";
  };
  // Code 150 shows the server's message by itself. Codes 0, 100, 200 and a non-numeric one hide it
  // and give the code. Codes 201 and 500 show both. An HTTP failure adds the reason phrase of its
  // status line, and an answer without a usable web address gives the plain unavailable text.
  const std::pair<std::string, std::string> cas[] = {
      {erreur("150"), "Compte suspendu"},
      {erreur("0"), "Une erreur inattendue s'est produite sur le serveur (code = 0)."},
      {erreur("100"), "Une erreur inattendue s'est produite sur le serveur (code = 100)."},
      {erreur("200"), "Une erreur inattendue s'est produite sur le serveur (code = 200)."},
      {erreur("abc"), "Une erreur inattendue s'est produite sur le serveur (code = abc)."},
      {erreur("201"),
       "Une erreur inattendue s'est produite sur le serveur.\r\n\r\nMessage renvoyé par le "
       "serveur : Compte suspendu (code = 201)."},
      {erreur("500"),
       "Une erreur inattendue s'est produite sur le serveur.\r\n\r\nMessage renvoyé par le "
       "serveur : Compte suspendu (code = 500)."},
      {"HTTP/1.1 404 Introuvable\r\nContent-Length: 0\r\n\r\n", indisponible + "\r\n\r\nIntrouvable"},
      {"pas du XML", indisponible},
      {"<login><url>file:///etc/passwd</url></login>", indisponible},
      {"<login><url>javascript:alert(1)</url></login>", indisponible},
      {"<login/>", indisponible},
  };
  for (const auto& [reponse, message] : cas) {
    FPoint.Repondre(reponse);
    EXPECT_EQ(EspaceClient(), std::vector<std::string>{titre + message}) << reponse;
  }
  FPoint.Repondre(
      "<?xml version=\"1.0\"?><!DOCTYPE login [<!ENTITY e SYSTEM \"file:///etc/passwd\">]>"
      "<login><url>&e;</url></login>");
  // The exact wording is left free here: what matters is that no page opens and that no content of
  // the named file reaches a message.
  for (const std::string& action : EspaceClient()) {
    EXPECT_FALSE(action.starts_with("ouvrir")) << action;
    EXPECT_EQ(action.find("root:"), std::string::npos) << action;
  }
}

TEST_F(ServiceAccesSiteClient, SansSecretOuVersUnHoteDistantRienNEstEnvoye) {
  // The address still points at the endpoint in this first half, so the empty request list at the
  // end shows that the lack of a secret stops the sending.
  fs::remove(Fichier());
  EXPECT_EQ(EspaceClient(),
            std::vector<std::string>{
                "Accès à l'espace client impossible | Ce service est momentanément indisponible, "
                "veuillez réessayer ultérieurement.\r\n\r\nCe service n'est pas configuré sur ce "
                "poste."});
  EcrireConfig(R"({"SecretJetonAcces":"00ff"})");
  OptionsCommunProduits().EspaceClientTest.url = u"http://connexion.exemple/spr-connect.php";
  const std::vector<std::string> actions = EspaceClient();
  ASSERT_EQ(actions.size(), 1u);
  EXPECT_TRUE(actions[0].starts_with(
      "Accès à l'espace client impossible | Ce service est momentanément indisponible, "
      "veuillez réessayer ultérieurement.\r\n\r\n"))
      << actions[0];
  EXPECT_TRUE(FPoint.Requetes().empty());
}

}  // namespace
