/*
 * Drives the HTTP client against a small server whose answers are written by hand, to reach cases
 * a real server seldom produces: an old proxy, a body that stalls, an oversized answer, an
 * interruption. Each test gives the server a function that receives the socket and the request,
 * runs a TRequeteHttp through Executer, then examines the status, the exception or the raw
 * requests the server kept. Several tests use a second thread to stop the request or to overlap
 * two of them; those threads are joined before the objects they use are destroyed.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "CommunProduits/Execution/ArretApplication.h"
#include "CommunProduits/Http/ClientHttp.h"
#include "CommunProduits/Http/ExceptionWinhttp.h"
#include "CommunProduits/Plateforme/Horloge.h"
#include "tests/Support/AttenteEssai.h"
#include "tests/Support/ServeurScripteHttp.h"

namespace {

using namespace std::chrono_literals;

// A request on the scripted server, in its own session.
struct TRequeteScriptee {
  // Client is built on Session and Requete on Client. Members are initialised in declaration order
  // and destroyed in reverse, so the declarations below must keep this order for the request to go
  // away before what it uses.
  explicit TRequeteScriptee(uint16_t APort, const IPtr<IAttente>& AAttente,
                            StringView AMethode = u"GET")
      : Client(Session, u"127.0.0.1", APort),
        Requete(Client, AAttente, AMethode, u"/x", false, false, u"HTTP/1.1") {}

  TSessionClientsHttp Session{{u"essai", {1, u"", u""}, false, false, false}};
  TClientHttp Client;
  TRequeteHttp Requete;
};

// Returns "(rien)" when nothing is thrown, so a missing exception fails the caller's comparison
// instead of passing unnoticed. Exceptions outside the Exception family go through to googletest.
String Message(const std::function<void()>& AAction) {
  try {
    AAction();
  } catch (const Exception& e) {
    return e.Message();
  }
  return u"(rien)";
}

TEST(ClientHttpScripte, NtlmSurProxyHttp10SelonLaVersionDeSquid) {
  const std::string entetesCommuns =
      "Proxy-Authenticate: NTLM\r\nContent-Length: 0\r\nConnection: close\r\n";
  // Attendu is the start of the message, not all of it. The version is taken from the Via header
  // and cut to two numbers, 3.1.20 giving 3.1; version 4.0 gets the general sentence about a proxy
  // without HTTP 1.1, with no number.
  struct TCas {
    std::string Serveur;
    std::u16string Attendu;
  };
  const TCas cas[] = {
      {"Server: x\r\nVia: 1.0 p (squid/2.6.STABLE18)\r\n",
       u"L'authentification Windows a échoué car vous utilisez la version 2.6 de Squid qui ne gère "
       u"pas HTTP version 1.1\r\nEntêtes HTTP :\r\nHTTP/1.0 407 Proxy Authentication Required\r\n"},
      {"Via: 1.0 p (squid/3.1.20)\r\n",
       u"L'authentification Windows a échoué car vous utilisez la version 3.1 de Squid"},
      {"Via: 1.0 p (squid/4.0)\r\n",
       u"L'authentification Windows a échoué car vous utilisez un proxy qui ne gère pas HTTP "
       u"version 1.1\r\nEntêtes HTTP :\r\nHTTP/1.0 407"},
  };
  for (const TCas& c : cas) {
    // The function holds c by reference, which stays valid because the server is destroyed at the
    // end of the same loop turn.
    TServeurScripteHttp serveur([&](TServeurScripteHttp&, int ASocket, const std::string&) {
      TServeurScripteHttp::Ecrire(ASocket, "HTTP/1.0 407 Proxy Authentication Required\r\n" +
                                               c.Serveur + entetesCommuns + "\r\n");
    });
    TRequeteScriptee r(serveur.Port, CreerReference<IAttente, TAttenteEssai>());
    const String message = Message([&] { r.Requete.Executer({}, u"", true, 0, nullptr); });
    EXPECT_TRUE(message.starts_with(c.Attendu)) << EnUtf8(message);
    // The headers are quoted in the message, including those beyond the prefix compared above.
    EXPECT_NE(message.find(u"Proxy-Authenticate: NTLM\r\n"), String::npos);
    // Without the check, the 407 is an answer like any other.
    TRequeteScriptee sansVerification(serveur.Port, CreerReference<IAttente, TAttenteEssai>());
    sansVerification.Requete.Executer({}, u"", false, 0, nullptr);
    EXPECT_EQ(sansVerification.Requete.StatutReponse(), u"407");
  }
}

TEST(ClientHttpScripte, CorpsQuiNeVientPlusDonneLeDelaiDeReception) {
  // The clock is declared before its substitution, so it outlives it, and both must exist before
  // the request starts measuring its delay.
  THorlogeManuelle horloge(1000000, 0);
  TSubstitutionHorloge substitution(horloge);
  TServeurScripteHttp serveur([](TServeurScripteHttp& AServeur, int ASocket, const std::string&) {
    TServeurScripteHttp::Ecrire(ASocket, "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\ndebut");
    // The answer announces 100 bytes and sends 5. Holding the socket open makes the client see
    // silence; closing it would show a cut connection instead of a delay that runs out.
    AServeur.AttendreFermeture(ASocket, 20000);
  });
  // Each sleep of the wait moves the clock by 1 s: the 30 s pass in a few real milliseconds.
  TRequeteScriptee r(serveur.Port, CreerReference<IAttente, TAttenteEssai>(&horloge, 1000));
  try {
    r.Requete.Executer({}, u"", false, 0, nullptr);
    FAIL();
  } catch (const EExceptionWinhttp& e) {
    EXPECT_EQ(e.Code(), CodesWinhttp::DelaiDepasse);
    // The name in the message tells that the delay ran out while reading the body, not while
    // connecting or waiting for the headers.
    EXPECT_NE(e.Message().find(u"API_READ_DATA"), String::npos) << EnUtf8(e.Message());
  }
}

// A bounded response fails as soon as its announced or received size passes the bound, whether
// the server announces it, sends it in chunks or sends more than it announced; the bound itself
// is accepted.
TEST(ClientHttpScripte, CorpsAuDelaDeLaBorneRefuseSansEtreGarde) {
  const std::string mille(1000, 'x');
  struct TCas {
    const char* Nom;
    std::string Reponse;
    bool Refusee;
  };
  // The three refused cases all carry 1001 bytes, one more than the bound. In the chunked one, 3e8
  // is hexadecimal for 1000 and a second chunk adds 1. In the one without a length, the end of the
  // body is marked by closing the connection, so its size is known from the received bytes alone.
  const std::vector<TCas> cas = {
      {"annoncée", "HTTP/1.1 200 OK\r\nContent-Length: 1001\r\n\r\n" + mille + "x", true},
      {"par morceaux",
       "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n3e8\r\n" + mille +
           "\r\n1\r\nx\r\n0\r\n\r\n",
       true},
      {"sans longueur", "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + mille + "x", true},
      {"à la borne", "HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\n" + mille, false},
  };
  for (const TCas& c : cas) {
    SCOPED_TRACE(c.Nom);
    TServeurScripteHttp serveur([&c](TServeurScripteHttp&, int ASocket, const std::string&) {
      TServeurScripteHttp::Ecrire(ASocket, c.Reponse);
    });
    TRequeteScriptee r(serveur.Port, CreerReference<IAttente, TAttenteEssai>());
    // The bound must be set before Executer, which applies it while the answer comes in.
    r.Requete.LimiterTailleReponse(1000);
    try {
      r.Requete.Executer({}, u"", false, 0, nullptr);
      // Reached when nothing was thrown, so a case that should be refused fails here.
      EXPECT_FALSE(c.Refusee);
      EXPECT_EQ(r.Requete.Reponse().size(), 1000u);
    } catch (const EExceptionWinhttp& e) {
      EXPECT_TRUE(c.Refusee) << EnUtf8(e.Message());
      EXPECT_EQ(e.Code(), CodesWinhttp::ReponseTropGrande);
      // Even after a refusal, what was kept of the body stays within the bound.
      EXPECT_LE(r.Requete.Reponse().size(), 1000u);
    }
  }
}

TEST(ClientHttpScripte, InterruptionDepuisUnAutreFilPuisDestruction) {
  TServeurScripteHttp serveur([](TServeurScripteHttp& AServeur, int ASocket, const std::string&) {
    TServeurScripteHttp::Ecrire(ASocket, "HTTP/1.1 200 OK\r\nContent-Length: 1000000\r\n\r\n");
    // Four bytes every 2 ms would need 250000 writes, over 500 s, to fill the announced million:
    // the request cannot finish by itself before the interruption at 50 ms. The loop ends when the
    // server is stopped or a write fails.
    while (!AServeur.Arrete() && TServeurScripteHttp::Ecrire(ASocket, "lent"))
      std::this_thread::sleep_for(2ms);
  });
  // Held by a pointer so that the test chooses the moment of destruction, with r.reset() at the
  // end.
  auto r = std::make_unique<TRequeteScriptee>(serveur.Port, CreerReference<IAttente, TAttenteEssai>());
  std::thread interrupteur([&] {
    std::this_thread::sleep_for(50ms);
    r->Requete.Interrompre();
  });
  EXPECT_EQ(Message([&] { r->Requete.Executer({}, u"", false, 0, nullptr); }),
            u"La requête HTTP a été interrompue.");
  // The thread uses r by reference, so it must be finished before r is reset.
  interrupteur.join();
  // Executed again, it stays interrupted instead of starting a second worker over the first.
  EXPECT_EQ(Message([&] { r->Requete.Executer({}, u"", false, 0, nullptr); }),
            u"La requête HTTP a été interrompue.");
  r.reset();  // waits for the worker: ASan and TSan see any callback reaching a freed request
}

TEST(ClientHttpScripte, ArretDeLApplicationPendantLaRequete) {
  TServeurScripteHttp serveur([](TServeurScripteHttp& AServeur, int ASocket, const std::string&) {
    AServeur.AttendreFermeture(ASocket, 20000);
  });
  // Kept under its concrete type, because the test calls Arreter on it while the request holds the
  // same object as its wait.
  const IPtr<TAttenteEssai> attente = CreerReference<TAttenteEssai, TAttenteEssai>();
  TRequeteScriptee r(serveur.Port, attente);
  std::thread arret([&] {
    std::this_thread::sleep_for(50ms);
    attente->Arreter();
  });
  try {
    r.Requete.Executer({}, u"", false, 0, nullptr);
    // FAIL would return at once and destroy a thread not yet joined, which ends the whole program;
    // ADD_FAILURE lets control reach the join below.
    ADD_FAILURE();
  } catch (const EAbort& e) {
    // Stopping the application raises EAbort with its own text, which sets it apart from a request
    // stopped by Interrompre.
    EXPECT_EQ(e.Message(), TexteArretApplication());
  }
  arret.join();
}

TEST(ClientHttpScripte, EnvoiParMorceauxOctetPourOctet) {
  TServeurScripteHttp serveur([](TServeurScripteHttp&, int ASocket, const std::string&) {
    TServeurScripteHttp::Ecrire(ASocket, "HTTP/1.1 201 Created\r\nContent-Length: 2\r\n\r\nok");
  });
  const TBytes tete = {'T', 'E', 'T', 'E'};
  // The total counts the 4 bytes of tete as well as the bytes supplied by morceau.
  constexpr uint64_t kTotal = 300000;
  std::vector<uint64_t> offsets;
  // AOffset is a position in the whole body, so the first call gets 4, just after tete. Pieces
  // hold 70000 bytes until the last, at 280004, which holds the remaining 19996. Each byte is its
  // own position modulo 251; as 70000 is no multiple of 251, a piece repeated, lost or swapped
  // shows up in the comparison.
  const auto morceau = [&](uint64_t AOffset) {
    offsets.push_back(AOffset);
    TBytes octets(std::min<uint64_t>(70000, kTotal - AOffset));
    for (size_t i = 0; i < octets.size(); ++i) octets[i] = static_cast<uint8_t>((AOffset + i) % 251);
    return octets;
  };
  TRequeteScriptee r(serveur.Port, CreerReference<IAttente, TAttenteEssai>(), u"PUT");
  r.Requete.Executer(tete, u"X-Essai: 1\r\nContent-Type: application/octet-stream", false, kTotal,
                     morceau);
  EXPECT_EQ(r.Requete.StatutReponse(), u"201");
  // Each offset is the previous one plus the size returned, so no piece is asked for twice or
  // skipped.
  EXPECT_EQ(offsets, (std::vector<uint64_t>{4, 70004, 140004, 210004, 280004}));
  const std::vector<std::string> requetes = serveur.Requetes();
  ASSERT_EQ(requetes.size(), 1u);
  const std::string& requete = requetes[0];
  EXPECT_TRUE(requete.starts_with("PUT /x HTTP/1.1\r\n"));
  EXPECT_NE(requete.find("Content-Length: 300000\r\n"), std::string::npos);
  EXPECT_NE(requete.find("X-Essai: 1\r\n"), std::string::npos);
  // With an Expect header, the client could wait for an interim answer that this server never
  // writes.
  EXPECT_EQ(requete.find("Expect:"), std::string::npos);
  // The body starts 4 characters after the blank line is found, past its two line breaks.
  const std::string corps = requete.substr(requete.find("\r\n\r\n") + 4);
  ASSERT_EQ(corps.size(), kTotal);
  EXPECT_EQ(corps.substr(0, 4), "TETE");
  // ASSERT stops at the first wrong byte; EXPECT could report hundreds of thousands of them.
  for (size_t i = 4; i < corps.size(); ++i)
    ASSERT_EQ(static_cast<uint8_t>(corps[i]), i % 251) << i;
}

// Gives the passwords of its list one by one, and records the password of the record that the
// request passes back at each question.
class TSessionMotsDePasse : public TSessionClientsHttp {
 public:
  TSessionMotsDePasse(uint16_t APortProxy, std::vector<String> AMotsDePasse)
      : TSessionClientsHttp({u"essai",
                             {3, u"127.0.0.1:" + DepuisLatin1(std::to_string(APortProxy)), u""},
                             false, false, false}),
        FMotsDePasse(std::move(AMotsDePasse)) {}

  // The push comes first, so the size of RendusParLaRequete is the number of the current question,
  // and the answer is found one index lower. With p1 and p2, question 1 records an empty text and
  // gives p1, question 2 records p1 and gives p2, question 3 records p2 and returns false.
  bool GetInfoAuthProxy(StringView, uint32_t, uint32_t, TypeInfoAuthHttp& AInfoAuth) override {
    // A schema of 0 means that no credentials have been tried yet, so there is no password to
    // read.
    RendusParLaRequete.push_back(
        AInfoAuth.Schema == 0 ? u"" : AInfoAuth.MotDePasse.GetMotDePasseEnClair());
    if (RendusParLaRequete.size() > FMotsDePasse.size()) return false;
    AInfoAuth.Schema = SchemasAuthHttp::Basic;
    AInfoAuth.Identifiant = TypeLoginOffusque::Create(u"u");
    AInfoAuth.MotDePasse =
        TypeMotDePasseOffusque::Create(FMotsDePasse[RendusParLaRequete.size() - 1]);
    return true;
  }

  std::vector<String> RendusParLaRequete;

 private:
  std::vector<String> FMotsDePasse;
};

// A proxy refusing every credential: each refusal ends its transfer and comes back to the session
// with the refused credentials, until the session has no others (plain request and CONNECT).
TEST(ClientHttpScripte, IdentifiantsRefusesParLeProxyRendusALaSession) {
  for (const bool https : {false, true}) {
    TServeurScripteHttp proxy([](TServeurScripteHttp&, int ASocket, const std::string&) {
      TServeurScripteHttp::Ecrire(ASocket,
                                  "HTTP/1.1 407 Proxy Authentication Required\r\n"
                                  "Proxy-Authenticate: Basic realm=\"p\"\r\n"
                                  "Content-Length: 0\r\n\r\n");
    });
    TSessionMotsDePasse session(proxy.Port, {u"p1", u"p2"});
    // The .invalid domain is reserved and never resolves, so an answer can come from the proxy
    // alone.
    TClientHttp client(session, u"origine.invalid", 80);
    TRequeteHttp requete(client, CreerReference<IAttente, TAttenteEssai>(), u"GET", u"/x", https,
                         false, u"HTTP/1.1");
    requete.Executer({}, u"", false, 0, nullptr);
    // When the session runs out of passwords, the last 407 becomes the result of the request and
    // no exception is thrown.
    EXPECT_EQ(requete.StatutReponse(), u"407");
    // The first 407 follows a request without credentials; each next one hands back those refused.
    EXPECT_EQ(session.RendusParLaRequete, (std::vector<String>{u"", u"p1", u"p2"}));
    const std::vector<std::string> requetes = proxy.Requetes();
    // One request without credentials, then one for each password.
    ASSERT_EQ(requetes.size(), 3u);
    EXPECT_EQ(requetes[0].find("Proxy-Authorization:"), std::string::npos);
    // Basic encodes the identifier and the password together, so the two values differ although
    // the identifier is the same.
    EXPECT_NE(requetes[1].find("Proxy-Authorization: Basic dTpwMQ==\r\n"), std::string::npos);
    EXPECT_NE(requetes[2].find("Proxy-Authorization: Basic dTpwMg==\r\n"), std::string::npos);

    // The next request's transfer reuses the handle: nothing of those credentials stays on it.
    TRequeteHttp suivante(client, CreerReference<IAttente, TAttenteEssai>(), u"GET", u"/y", https,
                          false, u"HTTP/1.1");
    suivante.Executer({}, u"", false, 0, nullptr);
    // The session's list is used up, so the new request gets its 407, is declined at once and adds
    // a single exchange to the three before.
    ASSERT_EQ(proxy.Requetes().size(), 4u);
    EXPECT_EQ(proxy.Requetes()[3].find("Proxy-Authorization:"), std::string::npos);
  }
}

// The requests of one session reuse their transfer handles: nothing of one request's method or
// body reaches the next.
TEST(ClientHttpScripte, RequetesSuccessivesDUneSessionIndependantes) {
  TServeurScripteHttp serveur([](TServeurScripteHttp&, int ASocket, const std::string&) {
    TServeurScripteHttp::Ecrire(ASocket, "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok");
  });
  TSessionClientsHttp session({u"", {1, u"", u""}, false, false, false});
  TClientHttp client(session, u"127.0.0.1", serveur.Port);
  const IPtr<IAttente> attente = CreerReference<IAttente, TAttenteEssai>();
  // PUT comes first because it has a body: a method, length or content left on the handle would
  // show in the three requests that follow.
  for (const char16_t* methode : {u"PUT", u"HEAD", u"GET", u"DELETE"}) {
    TRequeteHttp requete(client, attente, methode, u"/x", false, false, u"HTTP/1.1");
    // The literal is wrapped in a String so that the texts are compared, not the addresses of two
    // pointers.
    requete.Executer(methode == String(u"PUT") ? TBytes{'a', 'b', 'c'} : TBytes{}, u"", false, 0,
                     nullptr);
  }
  const std::vector<std::string> requetes = serveur.Requetes();
  ASSERT_EQ(requetes.size(), 4u);
  EXPECT_TRUE(requetes[0].starts_with("PUT /x HTTP/1.1\r\n"));
  EXPECT_TRUE(requetes[0].ends_with("\r\n\r\nabc"));
  const char* const suivantes[] = {"HEAD /x ", "GET /x ", "DELETE /x "};
  // Request i is matched with suivantes[i - 1], since the PUT was checked apart. Ending with the
  // blank line means that no body followed the headers.
  for (size_t i = 1; i < 4; ++i) {
    EXPECT_TRUE(requetes[i].starts_with(suivantes[i - 1])) << requetes[i];
    EXPECT_EQ(requetes[i].find("Content-Length"), std::string::npos) << requetes[i];
    EXPECT_TRUE(requetes[i].ends_with("\r\n\r\n")) << requetes[i];
  }
}

// Transfers run at once never wait for one another's thread: the first server answers only once
// the second request has reached the other server (or gives up after 10 s).
TEST(ClientHttpScripte, TransfertsSimultanesSurDesFilsDistincts) {
  // The flags are written by the servers' functions and read from other threads, hence atomic.
  // They are declared before the servers that use them, so they are destroyed after them.
  std::atomic<bool> premiereRecue{false};
  std::atomic<bool> secondeRecue{false};
  TServeurScripteHttp second([&](TServeurScripteHttp&, int ASocket, const std::string&) {
    secondeRecue = true;
    TServeurScripteHttp::Ecrire(ASocket, "HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n");
  });
  std::atomic<bool> secondeVueAvant{false};
  TServeurScripteHttp premier([&](TServeurScripteHttp&, int ASocket, const std::string&) {
    premiereRecue = true;
    // At most 1000 waits of 10 ms, so a client that makes its transfers queue up fails the test
    // after 10 s instead of blocking it for good.
    for (int i = 0; i < 1000 && !secondeRecue; ++i) std::this_thread::sleep_for(10ms);
    // The state is copied before answering: once the first answer is sent, the second request
    // could get through in any case, and secondeRecue would no longer prove anything.
    secondeVueAvant = secondeRecue.load();
    TServeurScripteHttp::Ecrire(ASocket, "HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n");
  });
  // The first request runs on its own thread because it stays blocked until the second is
  // received. The loop below waits until its server has it, which makes sure that the two
  // transfers overlap.
  std::thread autre([&] {
    TRequeteScriptee r(premier.Port, CreerReference<IAttente, TAttenteEssai>());
    r.Requete.Executer({}, u"", false, 0, nullptr);
  });
  while (!premiereRecue) std::this_thread::sleep_for(1ms);
  TRequeteScriptee r(second.Port, CreerReference<IAttente, TAttenteEssai>());
  r.Requete.Executer({}, u"", false, 0, nullptr);
  // Joined before the check, so the first server has already stored secondeVueAvant when it is
  // read.
  autre.join();
  EXPECT_TRUE(secondeVueAvant);
}

}  // namespace
