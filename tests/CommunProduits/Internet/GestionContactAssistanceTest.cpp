/*
 * Exercises the sending of a support request, with its attachments, to an HTTP service scripted on
 * a loopback port. The client uploads attachments with PUT requests, in chunks when they are
 * large, then posts the message as JSON with the names and identifiers the service returned.
 * TServiceAssistanceEssai answers and keeps the requests, which the tests take apart with Membre
 * and Corps. The fixture writes a valid configuration file holding the API key before a test and
 * removes it afterwards; without that file no request leaves.
 */
#include "CommunProduits/Internet/GestionContactAssistance.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "CommunProduits/Internet/ServicesEditeur.h"
#include "CommunProduits/Objets/Options/OptionsCommunProduits.h"
#include "CommunProduits/Plateforme/DossiersExecution.h"
#include "tests/CommunProduits/Internet/JetonsOAuthEssai.h"
#include "tests/Support/AttenteEssai.h"
#include "tests/Support/ServicesScriptes.h"

namespace {

namespace fs = std::filesystem;

const std::string kCle(116, 'A');

fs::path FichierConfig() { return EnUtf8(CheminSysteme(kCheminConfigServicesEditeur)); }

// Removing the file first matters when a test left a symbolic link there: opening the link would
// write to its target and keep the link. The mode is set once the stream is closed, and replaces
// whatever the umask gave.
void EcrireConfig(const std::string& AContenu, fs::perms AMode) {
  fs::create_directories(FichierConfig().parent_path());
  fs::remove(FichierConfig());
  std::ofstream(FichierConfig()) << AContenu;
  fs::permissions(FichierConfig(), AMode);
}

// The leading line break ties the name to the start of a line, and the 4 added to its length
// covers that break and the colon with its space: for Cookie the value starts 10 characters after
// the match. Case counts, and a missing header gives <absent>, which differs from an empty value.
std::string Membre(const std::string& ARequete, const std::string& AEntete) {
  const size_t debut = ARequete.find("\r\n" + AEntete + ": ");
  if (debut == std::string::npos) return "<absent>";
  const size_t valeur = debut + AEntete.size() + 4;
  return ARequete.substr(valeur, ARequete.find("\r\n", valeur) - valeur);
}

std::string Corps(const std::string& ARequete) {
  return ARequete.substr(ARequete.find("\r\n\r\n") + 4);
}

// The support service: chunks short of the end get a 206 and a cookie; a last chunk is stored,
// or reported infected when its name says so; "Mail" answers what the test set. Each answer says
// the connection closes, as it does: a client that reused it before seeing the close would have
// to send its chunk again, which a streamed body cannot.
class TServiceAssistanceEssai {
 public:
  TServiceAssistanceEssai()
      : FServeur([this](TServeurScripteHttp&, int ASocket, const std::string& ARequete) {
          std::string reponse;
          const std::string nom = Membre(ARequete, "X-Upload-Content-Name");
          const std::string plage = Membre(ARequete, "Content-Range");
          // A chunk is not the last when its end differs from the total minus 1. For bytes
          // 0-262143/262145 the last byte would be 262144, so the answer is 206; bytes
          // 262144-262144/262145 falls through to the JSON answer, as does an upload without
          // Content-Range.
          if (ARequete.starts_with("PUT /svc/Upload ") && plage != "<absent>" &&
              plage.substr(plage.find('-') + 1, plage.find('/') - plage.find('-') - 1) !=
                  std::to_string(std::stoull(plage.substr(plage.find('/') + 1)) - 1)) {
            reponse = "HTTP/1.1 206 Suite\r\nSet-Cookie: session=" + std::to_string(++FSessions) +
                      "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
          } else {
            // The stored name and identifier get a prefix, so a test can tell the service's values
            // from the client's own.
            std::string json;
            if (ARequete.starts_with("PUT "))
              json = nom == "virus.txt"
                         ? R"({"Statut":0,"UploadStatus":1,"NomInfection":"Eicar"})"
                         : R"({"Statut":0,"UploadStatus":0,"NomFichier":"recu-)" + nom +
                               R"(","IdentifiantFichier":"id-)" + nom + "\"}";
            else
              json = ReponseMail();
            reponse =
                "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nConnection: close\r\n"
                "Content-Length: " +
                std::to_string(json.size()) + "\r\n\r\n" + json;
          }
          TServeurScripteHttp::Ecrire(ASocket, reponse);
        }) {}

  void SetReponseMail(std::string AReponse) {
    std::lock_guard verrou(FVerrou);
    FReponseMail = std::move(AReponse);
  }
  std::string ReponseMail() {
    std::lock_guard verrou(FVerrou);
    return FReponseMail;
  }
  std::vector<std::string> Requetes() const { return FServeur.Requetes(); }
  String Url() const {
    return DepuisUtf8("http://127.0.0.1:" + std::to_string(FServeur.Port) + "/svc/");
  }

 private:
  std::mutex FVerrou;
  std::string FReponseMail = R"({"Statut":0})";
  int FSessions = 0;
  // Declared last so that the members its handler uses are built before it and destroyed after it.
  TServeurScripteHttp FServeur;
};

// An upload counts as stored when Statut and UploadStatus are both the number 0: a missing Statut
// or the text "0" is a refusal. A missing identifier is not, and leaves Identifiant empty. Raison
// carries the infection name and stays empty for the other refusals.
TEST(LireReponseUpload, StockeeInfecteeOuRefusee) {
  struct TCas {
    std::string Reponse;
    bool Refusee;
    const char16_t* Raison;
    const char16_t* Identifiant;
  };
  const TCas cas[] = {
      {R"({"Statut":0,"UploadStatus":0,"NomFichier":"a","IdentifiantFichier":"id"})", false, u"",
       u"id"},
      {R"({"Statut":0,"UploadStatus":0,"NomFichier":"a"})", false, u"", u""},
      {R"({"Statut":0,"UploadStatus":1,"NomInfection":"Eicar"})", true, u"Eicar", u""},
      {R"({"Statut":0,"UploadStatus":2})", true, u"", u""},
      {R"({"UploadStatus":0,"IdentifiantFichier":"id"})", true, u"", u""},
      {R"({"Statut":"0","UploadStatus":0})", true, u"", u""},
      {"<html/>", true, u"", u""},
  };
  for (const TCas& c : cas) {
    const TypeReponseUpload lue = LireReponseUpload(TBytes(c.Reponse.begin(), c.Reponse.end()));
    EXPECT_EQ(lue.Refusee, c.Refusee) << c.Reponse;
    EXPECT_EQ(lue.Raison, c.Raison) << c.Reponse;
    EXPECT_EQ(lue.Identifiant, c.Identifiant) << c.Reponse;
  }
}

class GestionContactAssistance : public TEnvironnementServices {
 protected:
  GestionContactAssistance() {
    EcrireConfig(R"({"CleApiAssistance":")" + kCle + "\"}", fs::perms(0640));
  }
  ~GestionContactAssistance() override {
    fs::remove(FichierConfig());
    // The options outlive the test, so a test URL left active would redirect the sends of the next
    // ones.
    OptionsCommunProduits().CourrierAssistance = FOptions;
  }

  IPtr<IResultat> Envoyer(TMailAssistance& AMail) {
    TGestionContactAssistance gestion(FSessions, FAttente, FService.Url());
    return gestion.EnvoyerAttente(AMail);
  }
  static TMailAssistance Mail() {
    TMailAssistance mail;
    mail.Sujet = u"Problème d'emploi du temps";
    mail.Produit = u"QOV";
    mail.ClientId = u"C42";
    mail.Expediteur = u"vs@lycee.fr";
    mail.Destinataire = u"support@morvane.invalid";
    mail.Description = u"Bonjour,\r\nle cours « maths » disparaît.";
    return mail;
  }
  // The stream is destroyed on return, before the mail is sent, so the mail has to hold the
  // content itself.
  void AjouterFlux(TMailAssistance& AMail, StringView ANom, size_t ATaille) {
    TFluxMemoire flux(TBytes(ATaille, 'x'));
    AMail.AjouterFlux(ANom, flux);
  }

  const TypeOptionsCommunProduitsCourrierAssistance FOptions =
      OptionsCommunProduits().CourrierAssistance;
  TServiceAssistanceEssai FService;
  IPtr<ISessionsClientsHttp> FSessions = SessionsHttpEssai("assistance");
  IPtr<IAttente> FAttente = CreerReference<IAttente, TAttenteEssai>();
};

TEST_F(GestionContactAssistance, MessageSansPieceJointeUnSeulPost) {
  TMailAssistance mail = Mail();
  const IPtr<IResultat> resultat = Envoyer(mail);
  EXPECT_FALSE(resultat->EstErreur()) << EnUtf8(resultat->GetMessage());
  EXPECT_EQ(resultat->GetMessage(), u"Votre demande a été envoyée avec succès.");
  const std::vector<std::string> requetes = FService.Requetes();
  ASSERT_EQ(requetes.size(), 1u);
  EXPECT_TRUE(requetes[0].starts_with("POST /svc/Mail HTTP/1.1\r\n"));
  EXPECT_EQ(Membre(requetes[0], "Content-Type"), "application/json; charset=utf-8");
  EXPECT_EQ(Membre(requetes[0], "Api-Key"), kCle);
  EXPECT_EQ(Membre(requetes[0], "Cookie"), "<absent>");
  // Compared as one string, so member order counts, accents must go out as UTF-8 rather than
  // escapes, and PiecesJointes must be absent without attachments.
  EXPECT_EQ(Corps(requetes[0]),
            "{\"AdresseExpediteur\":\"vs@lycee.fr\",\"AdresseDestinataire\":"
            "\"support@morvane.invalid\",\"ClientId\":\"C42\",\"NomProduit\":\"QOV\",\"Sujet\":"
            "\"Problème d'emploi du temps\",\"Corps\":\"Bonjour,\\r\\nle cours « maths » "
            "disparaît.\"}");
}

TEST_F(GestionContactAssistance, MorceauxPlagesEtCookie) {
  TMailAssistance mail = Mail();
  // Chunks hold 262144 bytes. deux.bin has one byte more and takes two requests, juste.bin fits
  // exactly in one without Content-Range, and vide.bin takes none, which with the final POST makes
  // 4.
  AjouterFlux(mail, u"deux.bin", 262145);
  AjouterFlux(mail, u"juste.bin", 262144);
  AjouterFlux(mail, u"vide.bin", 0);
  AjouterFlux(mail, u"deux.bin", 10);  // same name: dropped
  // 524289 bytes: the 10 of the duplicate are not counted.
  EXPECT_EQ(mail.GetTailleTotale(), 262145 + 262144);
  const IPtr<IResultat> resultat = Envoyer(mail);
  EXPECT_FALSE(resultat->EstErreur()) << EnUtf8(resultat->GetMessage());
  const std::vector<std::string> requetes = FService.Requetes();
  ASSERT_EQ(requetes.size(), 4u);
  EXPECT_TRUE(requetes[0].starts_with("PUT /svc/Upload HTTP/1.1\r\n"));
  EXPECT_EQ(Membre(requetes[0], "Content-Type"), "application/octet-stream");
  EXPECT_EQ(Membre(requetes[0], "Api-Key"), kCle);
  EXPECT_EQ(Membre(requetes[0], "X-Upload-Content-Name"), "deux.bin");
  EXPECT_EQ(Membre(requetes[0], "Content-Range"), "bytes 0-262143/262145");
  EXPECT_EQ(Membre(requetes[0], "Cookie"), "<absent>");
  EXPECT_EQ(Corps(requetes[0]).size(), 262144u);
  EXPECT_EQ(Membre(requetes[1], "Content-Range"), "bytes 262144-262144/262145");
  // The cookie set by the first 206 goes with the next chunk, then with the other file and the
  // final message.
  EXPECT_EQ(Membre(requetes[1], "Cookie"), "session=1");
  EXPECT_EQ(Corps(requetes[1]), "x");
  EXPECT_EQ(Membre(requetes[2], "X-Upload-Content-Name"), "juste.bin");
  EXPECT_EQ(Membre(requetes[2], "Content-Range"), "<absent>");
  EXPECT_EQ(Membre(requetes[2], "Cookie"), "session=1");
  EXPECT_TRUE(requetes[3].starts_with("POST /svc/Mail "));
  EXPECT_EQ(Membre(requetes[3], "Cookie"), "session=1");
  // Names and identifiers come from the upload answers; vide.bin, never uploaded, is not listed.
  EXPECT_NE(Corps(requetes[3]).find(
                R"("PiecesJointes":[{"Nom":"recu-deux.bin","Identifiant":"id-deux.bin"},)"
                R"({"Nom":"recu-juste.bin","Identifiant":"id-juste.bin"}]})"),
            std::string::npos)
      << Corps(requetes[3]);
}

TEST_F(GestionContactAssistance, PieceJointeInfecteeListeeApresLeSucces) {
  TMailAssistance mail = Mail();
  AjouterFlux(mail, u"virus.txt", 68);
  const IPtr<IResultat> resultat = Envoyer(mail);
  EXPECT_FALSE(resultat->EstErreur());
  // One refused attachment does not fail the request: the message still goes out and the success
  // text lists the file with its reason.
  EXPECT_EQ(resultat->GetMessage(),
            u"Votre demande a été envoyée avec succès.\r\nLa pièce jointe suivante n'a pas été "
            u"envoyée :\r\n\tvirus.txt : Eicar");
  // With nothing stored, the POST leaves the member out rather than sending an empty list.
  EXPECT_EQ(Corps(FService.Requetes().back()).find("PiecesJointes"), std::string::npos);
}

TEST_F(GestionContactAssistance, StatutsDeLaReponseMail) {
  // Statut 1 shows the service's own text, 4 inserts the address, a body that is not JSON gets a
  // format message, and an unknown value such as 9 counts as success.
  const std::pair<std::string, std::u16string> cas[] = {
      {R"({"Statut":1,"Exception":"Erreur interne du service"})",
       u"Votre demande n'a pas pu être envoyée.\r\nErreur interne du service"},
      {R"({"Statut":2})",
       u"Votre demande n'a pas pu être envoyée.\r\nImpossible de se connecter à la base de "
       u"données assistance"},
      {R"({"Statut":4,"Adresse":"x@lycee.fr"})",
       u"Votre demande n'a pas pu être envoyée.\r\nImpossible d'envoyer le courrier à "
       u"l'adresse x@lycee.fr"},
      {"<html>Portail captif</html>",
       u"Votre demande n'a pas pu être envoyée.\r\nLa réponse du service n'est pas au format "
       u"attendu."},
      {R"({"Statut":9})", u"Votre demande a été envoyée avec succès."},
  };
  for (const auto& [reponse, message] : cas) {
    FService.SetReponseMail(reponse);
    TMailAssistance mail = Mail();
    const IPtr<IResultat> resultat = Envoyer(mail);
    EXPECT_EQ(resultat->EstErreur(), message.starts_with(u"Votre demande n'a")) << reponse;
    EXPECT_EQ(resultat->GetMessage(), message) << reponse;
  }
}

TEST_F(GestionContactAssistance, SansCleDeConfianceAucuneRequete) {
  const std::string config = R"({"CleApiAssistance":")" + kCle + "\"}";
  // The file is missing, readable by others, writable by the group, holds a refused key, or is a
  // symbolic link. Each case gives the same message.
  const std::function<void()> preparations[] = {
      [] { fs::remove(FichierConfig()); },
      [&] { EcrireConfig(config, fs::perms(0644)); },
      [&] { EcrireConfig(config, fs::perms(0660)); },
      [&] { EcrireConfig(R"({"CleApiAssistance":"abc"})", fs::perms(0640)); },
      [&] {
        // The target keeps a good key and mode 0640, so the link itself is the reason for the
        // refusal.
        EcrireConfig(config, fs::perms(0640));
        fs::rename(FichierConfig(), FichierConfig().string() + ".vrai");
        fs::create_symlink(FichierConfig().string() + ".vrai", FichierConfig());
      },
  };
  for (const auto& preparer : preparations) {
    preparer();
    TMailAssistance mail = Mail();
    const IPtr<IResultat> resultat = Envoyer(mail);
    EXPECT_TRUE(resultat->EstErreur());
    EXPECT_EQ(resultat->GetMessage(),
              u"Votre demande n'a pas pu être envoyée.\r\nCe service n'est pas configuré sur ce "
              u"poste.");
  }
  // Removing the link in the destructor leaves its target, which therefore goes here.
  fs::remove(FichierConfig().string() + ".vrai");
  EXPECT_TRUE(FService.Requetes().empty());
}

TEST_F(GestionContactAssistance, HttpVersUnHoteDistantRefuseEtUrlDeTest) {
  OptionsCommunProduits().CourrierAssistance.urltestactive = true;
  OptionsCommunProduits().CourrierAssistance.urltest = u"http://assistance.exemple/svc/";
  TMailAssistance mail = Mail();
  TGestionContactAssistance gestion(FSessions, FAttente, FService.Url());
  // The active test URL takes the place of the one passed to the constructor.
  EXPECT_EQ(gestion.Url(), u"http://assistance.exemple/svc/");
  const IPtr<IResultat> resultat = gestion.EnvoyerAttente(mail);
  EXPECT_TRUE(resultat->EstErreur());
  EXPECT_TRUE(resultat->GetMessage().starts_with(u"Votre demande n'a pas pu être envoyée.\r\n"))
      << EnUtf8(resultat->GetMessage());
  // The same mail succeeds over plain http once the host is the loopback one, so the scheme alone
  // is not refused, and a failed send leaves the mail usable.
  OptionsCommunProduits().CourrierAssistance.urltest = FService.Url();
  EXPECT_FALSE(Envoyer(mail)->EstErreur());
}

TEST_F(GestionContactAssistance, FichierIllisibleEchoueEtFichierLuDepuisLeDisque) {
  const fs::path dossier = RacineTests() / "assistance-fichiers";
  fs::create_directories(dossier);
  std::ofstream(dossier / "notes.txt") << "cinq.";
  TMailAssistance mail = Mail();
  mail.AjouterFichier(DepuisUtf8((dossier / "notes.txt").string()));
  mail.AjouterFichier(DepuisUtf8((dossier / "absent.txt").string()));
  // The 5 bytes of notes.txt; the absent file adds nothing and causes no error until the send.
  EXPECT_EQ(mail.GetTailleTotale(), 5);
  const IPtr<IResultat> resultat = Envoyer(mail);
  EXPECT_TRUE(resultat->EstErreur());
  const std::vector<std::string> requetes = FService.Requetes();
  // notes.txt is uploaded, then absent.txt cannot be read and the send stops, so the message is
  // never posted.
  ASSERT_EQ(requetes.size(), 1u);
  EXPECT_EQ(Corps(requetes[0]), "cinq.");
}

}  // namespace
