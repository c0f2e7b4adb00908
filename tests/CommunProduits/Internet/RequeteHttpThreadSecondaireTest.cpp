#include "CommunProduits/Internet/RequeteHttpThreadSecondaire.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <mutex>
#include <optional>

#include "CommunProduits/Http/ExceptionWinhttp.h"
#include "tests/Support/RacineTests.h"
#include "tests/Support/ServeurScripteHttp.h"
#include "tests/Support/ServeursHttpEssai.h"
#include "tests/Support/ServicesScriptes.h"

namespace {

using Tab = std::vector<String>;

struct TReponseRecue {
  String Corps;
  String TypeMime;
  TypeTabEntetesReponse Entetes;
  std::optional<String> Erreur;  // the message; none for a success
  bool ErreurWinhttp = false;
};

class TServiceEssai final : public TServiceRequeteHttpThreadSecondaire {
 public:
  explicit TServiceEssai(std::optional<TReponseRecue>& AReponse) : FReponse(AReponse) {}

 protected:
  void TraiterReponse(const TBytes& AReponse, StringView ATypeMime,
                      const TypeTabEntetesReponse& AEntetesReponse,
                      std::exception_ptr AException) override {
    TReponseRecue recue{
        DepuisUtf8({reinterpret_cast<const char*>(AReponse.data()), AReponse.size()}),
        String(ATypeMime), AEntetesReponse, std::nullopt, false};
    if (AException) {
      try {
        std::rethrow_exception(AException);
      } catch (const Exception& e) {
        recue.Erreur = e.Message();
        recue.ErreurWinhttp = dynamic_cast<const EExceptionWinhttp*>(&e) != nullptr;
      }
    }
    FReponse = recue;
  }

 private:
  std::optional<TReponseRecue>& FReponse;
};

class RequeteHttpThreadSecondaire : public TEnvironnementServices {
 protected:
  RequeteHttpThreadSecondaire()
      : FServeur([this](TServeurScripteHttp&, int ASocket, const std::string& ARequete) {
          {
            std::lock_guard verrou(FVerrou);
            FRequetes.push_back(ARequete);
          }
          std::string reponse;
          if (ARequete.starts_with("GET /204"))
            reponse = "HTTP/1.1 204 No Content\r\n\r\n";
          else if (ARequete.starts_with("GET /302"))
            // Without a Location the client cannot follow it: the 302 is the answer.
            reponse = "HTTP/1.1 302 Ailleurs\r\nContent-Length: 0\r\n\r\n";
          else if (ARequete.starts_with("GET /404"))
            reponse = "HTTP/1.1 404 Pas ici\r\nContent-Length: 0\r\n\r\n";
          else
            reponse =
                "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nX-Essai: valeur\r\n"
                "Content-Length: 5\r\n\r\nbravo";
          TServeurScripteHttp::Ecrire(ASocket, reponse);
        }) {
    static int numero = 0;
    const std::filesystem::path dossier = RacineTests() / ("requetes-" + std::to_string(++numero));
    std::filesystem::create_directories(dossier);
    const Tab urls;
    FSessions = CreerReference<ISessionsClientsHttp, TSessionsClientsHttp>(
        DepuisUtf8(dossier.string() + "/"), u"UA/1", urls, SourceProxyParDefautSysteme());
  }

  // The answer as the service hands it over on the main thread.
  TReponseRecue Executer(StringView AUrl, StringView AEntetes = u"") {
    std::optional<TReponseRecue> reponse;
    const IPtr<TServiceEssai> service = CreerReference<TServiceEssai>(reponse);
    const Tab souhaites{u"X-Essai", u"Absent"};
    auto* thread = new TThreadRequeteHttp(*FSessions, AUrl, u"GET", AEntetes, {}, souhaites, 5000,
                                          5000, 5000, 5000);
    thread->Demarrer();
    service->Enregistrer(thread);
    thread->AttendreFin();
    TServicesApplication::Invoquer(dsiIdle);
    EXPECT_TRUE(reponse.has_value());
    return reponse.value_or(TReponseRecue{});
  }

  String Url(std::string_view AChemin) const {
    return DepuisUtf8("http://127.0.0.1:" + std::to_string(FServeur.Port) + std::string(AChemin));
  }

  std::mutex FVerrou;
  std::vector<std::string> FRequetes;
  TServeurScripteHttp FServeur;
  IPtr<ISessionsClientsHttp> FSessions;
};

TEST(EstStatutSucces, TroisCaracteresCommencantPar2) {
  for (StringView statut : {u"200", u"204", u"299"}) EXPECT_TRUE(EstStatutSucces(statut));
  for (StringView statut : {u"", u"2", u"20", u"2000", u"302", u"404", u" 20"})
    EXPECT_FALSE(EstStatutSucces(statut));
}

TEST_F(RequeteHttpThreadSecondaire, SuccesEtEntetesSouhaites) {
  const TReponseRecue reponse = Executer(Url("/ok"));
  EXPECT_FALSE(reponse.Erreur.has_value());
  EXPECT_EQ(reponse.Corps, u"bravo");
  EXPECT_EQ(reponse.TypeMime, u"text/plain");
  ASSERT_EQ(reponse.Entetes.size(), 2u);
  EXPECT_EQ(reponse.Entetes[0].Valeur, u"valeur");
  EXPECT_EQ(reponse.Entetes[1].Valeur, u"");
  EXPECT_FALSE(Executer(Url("/204")).Erreur.has_value());
}

TEST_F(RequeteHttpThreadSecondaire, StatutsEnEchecDonnentLeTexteDuStatut) {
  EXPECT_EQ(Executer(Url("/302")).Erreur, String(u"Ailleurs"));
  EXPECT_EQ(Executer(Url("/404")).Erreur, String(u"Pas ici"));
}

TEST_F(RequeteHttpThreadSecondaire, ConnexionRefuseeTransmiseTelleQuelle) {
  const uint16_t port = PortLibreEssai();  // nobody listens there
  const TReponseRecue reponse =
      Executer(DepuisUtf8("http://127.0.0.1:" + std::to_string(port) + "/"));
  EXPECT_TRUE(reponse.Erreur.has_value());
  EXPECT_TRUE(reponse.ErreurWinhttp);
}

TEST_F(RequeteHttpThreadSecondaire, AuthentificationBasiqueDeLAdresse) {
  Executer(DepuisUtf8("http://jean:secret@127.0.0.1:" + std::to_string(FServeur.Port) + "/a"));
  Executer(DepuisUtf8("http://jean:secret@127.0.0.1:" + std::to_string(FServeur.Port) + "/b"),
           u"X-Autre: 1");
  std::lock_guard verrou(FVerrou);
  ASSERT_EQ(FRequetes.size(), 2u);
  // "jean:secret" in Base64.
  for (const std::string& requete : FRequetes)
    EXPECT_NE(requete.find("\r\nAuthorization: Basic amVhbjpzZWNyZXQ=\r\n"), std::string::npos)
        << requete;
  EXPECT_NE(FRequetes[1].find("\r\nX-Autre: 1\r\n"), std::string::npos);
  EXPECT_EQ(FRequetes[0].find("\r\n\r\nAuthorization"), std::string::npos);
}

}  // namespace
