/*
 * Drives the token retriever through the device, code and refresh grants against two scripted
 * peers, and checks the requests sent, the launch form, the tokens returned and the trace lines.
 * An interactive grant does not return until its form is done, so a test first queues the peers'
 * answers, then posts its steps with Plus, and calls the grant last; the steps run inside that
 * call and move the clock to make the form poll. Requests are mostly examined after the grant
 * returns. The peers keep them for the whole test, so a test that loops looks at the newest ones.
 */
#include "console/messagerie/RecuperateurJetonsOAuth2ClientGraphique.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "CommunProduits/Base/Exception.h"
#include "CommunProduits/Objets/Declarations/FormulaireHttp.h"
#include "CommunProduits/Objets/Nombres/Hexa.h"
#include "CommunProduits/Objets/Temps/Horodatage.h"
#include "CommunProduits/Securite/Crypto/Hachage.h"
#include "CommunProduits/Serialisation/Json/JSONUtilitaire.h"
#include "CommunProduits/Serialisation/Textes/Base64.h"
#include "tests/console/messagerie/OAuthEssai.h"

namespace {

using testing::HasSubstr;
using testing::Not;

// Distinct texts, because leaks are looked for as substrings in traces and bodies. The lengths of
// the two tokens matter too: 17 and 25 characters are what the masked messages of the refresh test
// show as ***(17) and ***(25).
const std::string kSecretClient = "secret-client-essai";
const std::string kJetonAcces = "jeton-acces-essai";
const std::string kJetonActualisation = "jeton-actualisation-essai";
const std::string kCodeAutorisation = "code-autorisation-essai";
const std::string kCodeAppareil = "code-appareil-essai";
// Built from the tokens above, so it must stay below them: strings at namespace scope in one file
// are initialised in their order.
const std::string kReponseJetons = R"({"access_token":")" + kJetonAcces +
                                   R"(","expires_in":3600,"refresh_token":")" +
                                   kJetonActualisation + R"(","token_type":"Bearer"})";

// The parts of a form-encoded text or a query, in their order.
std::vector<std::pair<std::string, std::string>> Elements(const std::string& ATexte) {
  std::vector<std::pair<std::string, std::string>> elements;
  size_t debut = 0;
  // With <=, an empty piece at the end is kept: "a=1&" gives ("a", "1") and ("", ""), so a stray
  // separator shows up in the comparisons. An empty text gives one empty pair.
  while (debut <= ATexte.size()) {
    size_t fin = ATexte.find('&', debut);
    if (fin == std::string::npos) fin = ATexte.size();
    const std::string element = ATexte.substr(debut, fin - debut);
    // Splits at the first '=' and decodes nothing, so expected values are written in their encoded
    // form.
    const size_t egal = element.find('=');
    elements.emplace_back(element.substr(0, egal),
                          egal == std::string::npos ? "" : element.substr(egal + 1));
    debut = fin + 1;
  }
  return elements;
}

// Keeps order and duplicates, so comparing with a list of names also fixes the order of the
// parameters and rules out extra ones.
std::vector<std::string> Noms(const std::vector<std::pair<std::string, std::string>>& AElements) {
  std::vector<std::string> noms;
  for (const auto& [nom, valeur] : AElements) noms.push_back(nom);
  return noms;
}

// Takes the first match. A parameter sent with an empty value gives "", which "<absent>" keeps
// apart from one that was not sent.
std::string Valeur(const std::vector<std::pair<std::string, std::string>>& AElements,
                   const std::string& ANom) {
  for (const auto& [nom, valeur] : AElements)
    if (nom == ANom) return valeur;
  return "<absent>";
}

// The form PKCE uses for its challenge: '-' and '_' in place of '+' and '/', without padding. A
// SHA-256 digest of 32 bytes takes 44 characters in Base64, one of them '=', so 43 remain.
std::string Base64Url(const TBytes& AOctets) {
  std::string texte = EnUtf8(EncoderBase64(AOctets, 0));
  std::replace(texte.begin(), texte.end(), '+', '-');
  std::replace(texte.begin(), texte.end(), '/', '_');
  texte.erase(std::remove(texte.begin(), texte.end(), '='), texte.end());
  return texte;
}

// What a grant writes through its reference parameters. Ok starts true so that a test expecting
// false proves that the call cleared it, even when the call then raised an exception.
struct TypeJetons {
  bool Ok = true;
  bool AvecJetons = false;
  TypeMotDePasseOffusque Acces;
  TypeMotDePasseOffusque Actualisation;
  int64_t Expiration = 0;
};

class RecuperateurJetonsOAuth2 : public TOAuthEssai {
 protected:
  // The settings a test may vary. Tests name only the ones they change, as in {.Secret = "",
  // .Etendue = ""}, and C++ wants those names in the order of declaration.
  struct TypeReglages {
    std::string Secret = kSecretClient;
    std::string Etendue = "https://mail.exemple.invalid/.default offline_access";
    std::string LoginHint = "prof@ecole.invalid";
    bool Pkce = true;
    bool BasicAuth = false;
    String PointTermJeton;  // empty: the scripted server's "/token"
  };

  // The scenario passed is the code grant throughout; the device and refresh tests simply call
  // their own method on the object. The authorization address already holds a query, so the
  // parameters added to it have to follow an '&' and not a second '?'.
  std::unique_ptr<TRecuperateurJetonsOAuth2ClientGraphique> Recuperateur(
      const TypeReglages& AReglages) {
    TypeLoginOffusque id;
    id.AffecterEnClair(u"id-client");
    TypeMotDePasseOffusque secret;
    secret.AffecterEnClair(DepuisUtf8(AReglages.Secret));
    return std::make_unique<TRecuperateurJetonsOAuth2ClientGraphique>(
        FAttente, FSession, TypeScenarioOAuth::soaCodeGrant, FPasserelle.Url("/passerelle"),
        FServeur.Url("/authorize?tenant=t1"), FServeur.Url("/device"),
        AReglages.PointTermJeton.empty() ? FServeur.Url("/token") : AReglages.PointTermJeton, id,
        secret, DepuisUtf8(AReglages.Etendue), DepuisUtf8(AReglages.LoginHint), AReglages.Pkce,
        u"<p>Connectez-vous avec votre compte.</p>", AReglages.BasicAuth);
  }
  void CodeGrant(TRecuperateurJetonsOAuth2ClientGraphique& ARecuperateur, TypeJetons& AJetons) {
    ARecuperateur.DemanderJetonsCodeGrant(nullptr, &FTraceur, AJetons.Ok, AJetons.AvecJetons,
                                          AJetons.Acces, AJetons.Actualisation, AJetons.Expiration);
  }
  void DeviceGrant(TRecuperateurJetonsOAuth2ClientGraphique& ARecuperateur, TypeJetons& AJetons) {
    ARecuperateur.DemanderJetonsDeviceGrant(nullptr, &FTraceur, AJetons.Ok, AJetons.AvecJetons,
                                            AJetons.Acces, AJetons.Actualisation,
                                            AJetons.Expiration);
  }
  // The message the grant raised; empty when it raised nothing.
  template <class F>
  static std::string Message(F AGrant) {
    // Catches the library's Exception alone; another type goes through and fails the test.
    try {
      AGrant();
    } catch (const Exception& AErreur) {
      return EnUtf8(AErreur.Message());
    }
    return {};
  }
  // Matches the path exactly, query included, and keeps the order in which the peer listed the
  // requests.
  std::vector<TypeRequeteRecue> RequetesDe(const TPairOAuthEssai& APair,
                                           const std::string& AChemin) const {
    std::vector<TypeRequeteRecue> requetes;
    for (const auto& requete : APair.Requetes())
      if (requete.Chemin == AChemin) requetes.push_back(requete);
    return requetes;
  }
  // Both arguments are raw JSON. AAdresse is one or more members without outer commas, while
  // AIntervalle is empty or brings its own leading comma: ,"interval":1 ends the body with
  // "expires_in":900,"interval":1}.
  void AjouterReponseAppareil(const std::string& AAdresse, const std::string& AIntervalle) {
    FServeur.AjouterJson("/device", 200,
                         R"({"device_code":")" + kCodeAppareil + R"(","user_code":"WXYZ-1234",)" +
                             AAdresse + R"(,"expires_in":900)" + AIntervalle + "}");
  }
};

// The device grant: the request, the code and address shown, the polls at the answer's interval
// through two pending answers, and the tokens stored obfuscated.
TEST_F(RecuperateurJetonsOAuth2, DeviceGrantPollsAtTheIntervalUntilTheTokensCome) {
  AjouterReponseAppareil(
      R"("verification_uri":"https://login.exemple.invalid/device","verification_uri_complete":"https://login.exemple.invalid/device?code=WXYZ-1234")",
      R"(,"interval":1)");
  FServeur.AjouterJson("/token", 400, R"({"error":"authorization_pending"})");
  FServeur.AjouterJson("/token", 400, R"({"error":"authorization_pending"})");
  FServeur.AjouterJson("/token", 200, kReponseJetons);
  auto recuperateur = Recuperateur({});
  // One step: a step posted after it would run inside its first wait.
  Plus([] {});
  Plus([this] {
    auto* fiche = FicheOuverte<TFicheLancementAuthNavigateur>();
    // ASSERT leaves this step alone: the grant and the checks after it still run.
    ASSERT_NE(fiche, nullptr);
    EXPECT_EQ(fiche->edCode->GetText(), u"WXYZ-1234");
    EXPECT_EQ(fiche->edUrl->GetText(), u"https://login.exemple.invalid/device?code=WXYZ-1234");
    // The interval of 1 s is tested at its edge: nothing at 999 ms, the first poll at 1000 ms. The
    // next two come at 2000 and 3000 ms and take the second pending answer, then the tokens.
    Attendre(999);
    EXPECT_TRUE(RequetesDe(FServeur, "/token").empty());
    Attendre(1);
    EXPECT_EQ(RequetesDe(FServeur, "/token").size(), 1u);
    Attendre(1000);
    // Two pending answers have come by now and the form must still be open.
    EXPECT_EQ(fiche->ModalResult, mrNone);
    Attendre(1000);
  });
  TypeJetons jetons;
  DeviceGrant(*recuperateur, jetons);
  // Read as soon as the grant returns, before a step can move the clock again, so the expiry
  // compares exactly: 3600 s add 3,600,000 ms.
  const int64_t tickFin = MaintenantTick();
  // Steps that had not run would leave the expectations inside them unchecked without a sign.
  EXPECT_TRUE(EtapesFinies());

  ASSERT_TRUE(jetons.Ok);
  EXPECT_TRUE(jetons.AvecJetons);
  EXPECT_EQ(EnUtf8(jetons.Acces.GetMotDePasseEnClair()), kJetonAcces);
  EXPECT_EQ(EnUtf8(jetons.Actualisation.GetMotDePasseEnClair()), kJetonActualisation);
  EXPECT_EQ(jetons.Expiration, tickFin + 3600 * 1000);
  const auto appareil = RequetesDe(FServeur, "/device");
  ASSERT_EQ(appareil.size(), 1u);
  EXPECT_EQ(Noms(Elements(appareil[0].Corps)),
            (std::vector<std::string>{"client_id", "scope", "login_hint"}));
  // %40 is the '@' of the hint as sent, since Elements does not decode.
  EXPECT_EQ(Valeur(Elements(appareil[0].Corps), "login_hint"), "prof%40ecole.invalid");
  EXPECT_THAT(appareil[0].Entetes, HasSubstr("Content-Type: application/x-www-form-urlencoded"));
  const auto polls = RequetesDe(FServeur, "/token");
  ASSERT_EQ(polls.size(), 3u);
  EXPECT_EQ(Noms(Elements(polls[0].Corps)),
            (std::vector<std::string>{"client_id", "client_secret", "device_code", "grant_type"}));
  EXPECT_EQ(Valeur(Elements(polls[0].Corps), "grant_type"),
            "urn%3Aietf%3Aparams%3Aoauth%3Agrant-type%3Adevice_code");
  // Covers the whole exchange, whose bodies carried these three texts.
  EXPECT_FALSE(TracesContiennent({kJetonAcces, kJetonActualisation, kSecretClient}));
}

// Without "interval" the form polls every 5 s; an answer with only "verification_url" shows it.
TEST_F(RecuperateurJetonsOAuth2, DeviceGrantFallsBackOnTheUrlAndFiveSeconds) {
  // The empty second argument leaves "interval" out of the answer altogether.
  AjouterReponseAppareil(R"("verification_url":"https://login.exemple.invalid/lien")", "");
  FServeur.AjouterJson("/token", 200, kReponseJetons);
  auto recuperateur = Recuperateur({});
  Plus([] {});
  Plus([this] {
    auto* fiche = FicheOuverte<TFicheLancementAuthNavigateur>();
    ASSERT_NE(fiche, nullptr);
    EXPECT_EQ(fiche->edUrl->GetText(), u"https://login.exemple.invalid/lien");
    // One millisecond short of 5 s nothing has been sent; the next one triggers the poll, which
    // gets the tokens at once and ends the grant.
    Attendre(4999);
    EXPECT_TRUE(RequetesDe(FServeur, "/token").empty());
    Attendre(1);
  });
  TypeJetons jetons;
  DeviceGrant(*recuperateur, jetons);
  EXPECT_TRUE(jetons.Ok);
  EXPECT_EQ(RequetesDe(FServeur, "/token").size(), 1u);
}

// Empty secret, scope and hint send no parameter at all; Cancel sends no token request.
TEST_F(RecuperateurJetonsOAuth2, EmptyValuesSendNoParameterAndCancelStops) {
  AjouterReponseAppareil(R"("verification_uri":"https://login.exemple.invalid/lien")",
                         R"(,"interval":1)");
  auto recuperateur = Recuperateur({.Secret = "", .Etendue = "", .LoginHint = ""});
  Plus([] {});
  // Clicked before the clock moves, so no poll has come due.
  Plus([] { FicheOuverte<TFicheLancementAuthNavigateur>()->btnAnnuler->Click(); });
  TypeJetons jetons;
  DeviceGrant(*recuperateur, jetons);
  EXPECT_FALSE(jetons.Ok);
  EXPECT_EQ(FServeur.Chemins(), std::vector<std::string>{"/device"});
  // The whole body is compared, so that an empty setting sent as "scope=" would fail.
  EXPECT_EQ(FServeur.Requetes()[0].Corps, "client_id=id-client");
}

// The code grant through the gateway: what "/init" receives, the polls, the token request with
// the verifier that gives the challenge, and no secret but in the token request.
TEST_F(RecuperateurJetonsOAuth2, CodeGrantGoesThroughTheGateway) {
  // Both passes use the same peers, and the second differs in how the client identifies itself to
  // the token endpoint: in the body or in the Authorization header.
  for (const bool basique : {false, true}) {
    SCOPED_TRACE(basique);
    FPasserelle.Ajouter("/passerelle/init", 200, "text/plain", "code-passerelle");
    // Each path has its own queue, so the first pull gets 428, the sign that the user is not done
    // yet, and the second gets the code placed between two other parameters.
    FPasserelle.Ajouter("/passerelle/pull", 428, "text/plain", "");
    FPasserelle.Ajouter("/passerelle/pull", 200, "text/plain",
                        "state=x&code=" + kCodeAutorisation + "&session_state=s");
    FServeur.AjouterJson("/token", 200, kReponseJetons);
    auto recuperateur = Recuperateur({.BasicAuth = basique});
    // Marks where this pass begins in the request lists, which still hold those of the pass
    // before.
    const size_t avant = FPasserelle.Requetes().size();
    const size_t avantJeton = RequetesDe(FServeur, "/token").size();
    Plus([] {});
    Plus([this] {
      auto* fiche = FicheOuverte<TFicheLancementAuthNavigateur>();
      ASSERT_NE(fiche, nullptr);
      EXPECT_EQ(fiche->edCode->GetText(), u"code-passerelle");
      EXPECT_EQ(fiche->edUrl->GetText(), FPasserelle.Url("/passerelle?code=code-passerelle"));
      // The gateway is polled every 5 s: the 428 leaves the form open, and the second wait brings
      // the code.
      Attendre(5000);
      EXPECT_EQ(fiche->ModalResult, mrNone);
      Attendre(5000);
    });
    TypeJetons jetons;
    CodeGrant(*recuperateur, jetons);
    ASSERT_TRUE(jetons.Ok);
    EXPECT_EQ(EnUtf8(jetons.Acces.GetMotDePasseEnClair()), kJetonAcces);

    const auto requetes = FPasserelle.Requetes();
    // One init and two pulls: a grant that succeeds sends no cancel. It is an ASSERT because the
    // indexes below depend on it.
    ASSERT_EQ(requetes.size() - avant, 3u);
    const TypeRequeteRecue& init = requetes[avant];
    EXPECT_EQ(init.Chemin, "/passerelle/init");
    EXPECT_THAT(init.Entetes, HasSubstr("Content-Type: application/json; charset=utf-8"));
    auto json = TJSONUtilitaire::Parse(DepuisUtf8(init.Corps));
    ASSERT_TRUE(json);
    std::vector<std::string> membres;
    for (const auto& membre : json->items()) membres.push_back(membre.key());
    // An exact list, so a further member sent to the gateway would fail here.
    EXPECT_EQ(membres, (std::vector<std::string>{"urlredirect", "paramcallback", "control"}));
    const std::string url = (*json)["urlredirect"];
    const std::string etat = (*json)["paramcallback"];
    // The control value is the SHA-256, in hexadecimal, of address, '|', state parameter and
    // shared secret, with nothing between the last two: "U|state=S" followed by the secret. The
    // secret takes part in the hash and is not itself a member of the body.
    EXPECT_EQ(EnUtf8(OctetsEnHexa(
                  Sha256Chaine(DepuisUtf8(url + "|" + etat + kSecretPasserelleEssai)), true)),
              std::string((*json)["control"]));
    // Ends in '&' because "tenant=t1" is already there; the parameters compared below start right
    // after it.
    const std::string prefixe = EnUtf8(FServeur.Url("/authorize?tenant=t1&"));
    ASSERT_TRUE(url.starts_with(prefixe)) << url;
    const auto parametres = Elements(url.substr(prefixe.size()));
    EXPECT_EQ(Noms(parametres), (std::vector<std::string>{
                                    "response_type", "client_id", "redirect_uri", "scope", "state",
                                    "code_challenge_method", "code_challenge", "login_hint"}));
    // The expected address is encoded here, as Elements leaves the received one encoded.
    EXPECT_EQ(Valeur(parametres, "redirect_uri"),
              EnUtf8(EncoderValeurFormulaire(FPasserelle.Url("/passerelle/callback"))));
    // The gateway gets the whole pair "state=..." as paramcallback, while the address carries the
    // same value under its own name.
    EXPECT_EQ("state=" + Valeur(parametres, "state"), etat);
    EXPECT_EQ(Valeur(parametres, "state").size(), 14u);
    EXPECT_EQ(requetes[avant + 1].Chemin, "/passerelle/pull");
    // The pull repeats the control value of the init beside the gateway's code.
    EXPECT_EQ(requetes[avant + 1].Corps,
              R"({"code":"code-passerelle","control":")" + std::string((*json)["control"]) + "\"}");

    const auto jeton = RequetesDe(FServeur, "/token");
    // Exactly one token request in this pass, so back() below is that request.
    ASSERT_EQ(jeton.size() - avantJeton, 1u);
    const auto corps = Elements(jeton.back().Corps);
    const std::string verificateur = Valeur(corps, "code_verifier");
    EXPECT_EQ(verificateur.size(), 43u);
    // The address opened in the browser holds the hash and the token request holds the verifier,
    // so hashing the verifier again must give the challenge.
    EXPECT_EQ(Base64Url(Sha256Chaine(DepuisUtf8(verificateur))),
              Valeur(parametres, "code_challenge"));
    EXPECT_EQ(Valeur(corps, "code"), kCodeAutorisation);
    // With Basic authentication both client_id and client_secret leave the body; the header
    // carries them joined by ':' and encoded in Base64.
    if (basique) {
      EXPECT_EQ(Noms(corps),
                (std::vector<std::string>{"grant_type", "redirect_uri", "code", "code_verifier"}));
      EXPECT_THAT(jeton.back().Entetes,
                  HasSubstr("Authorization: Basic " +
                            EnUtf8(EncoderBase64Ansi(DepuisUtf8("id-client:" + kSecretClient)))));
    } else {
      EXPECT_EQ(Noms(corps), (std::vector<std::string>{"grant_type", "client_id", "client_secret",
                                                       "redirect_uri", "code", "code_verifier"}));
    }
    for (const auto& requete : requetes) EXPECT_THAT(requete.Corps, Not(HasSubstr(kSecretClient)));
    // The verifier is not a constant of the test: it is read from the token request, then looked
    // for in the traces.
    EXPECT_FALSE(TracesContiennent(
        {kJetonAcces, kJetonActualisation, kSecretClient, kCodeAutorisation, verificateur}));
  }
}

// Cancel tells the gateway and asks no token; a definitive answer without a code is refused.
TEST_F(RecuperateurJetonsOAuth2, CodeGrantCancelledOrWithoutCode) {
  // Nothing is queued for "/passerelle/cancel", so the peer answers it with a 500, and the grant
  // must still end as a plain cancellation, without an exception.
  FPasserelle.Ajouter("/passerelle/init", 200, "text/plain", "code-passerelle");
  FPasserelle.Ajouter("/passerelle/pull", 428, "text/plain", "");
  auto recuperateur = Recuperateur({});
  Plus([] {});
  Plus([this] {
    // Lets the first pull happen, so the cancellation comes while the gateway is being polled.
    Attendre(5000);
    FicheOuverte<TFicheLancementAuthNavigateur>()->btnAnnuler->Click();
  });
  TypeJetons jetons;
  CodeGrant(*recuperateur, jetons);
  EXPECT_FALSE(jetons.Ok);
  EXPECT_EQ(FPasserelle.Chemins(), (std::vector<std::string>{"/passerelle/init", "/passerelle/pull",
                                                             "/passerelle/cancel"}));
  // The cancel names the same code and control value as the pull.
  EXPECT_EQ(FPasserelle.Requetes()[2].Corps, FPasserelle.Requetes()[1].Corps);
  EXPECT_TRUE(FServeur.Requetes().empty());

  // Second case on the same object: the pull is answered 200, which ends the polling, but no
  // parameter is named "code".
  FPasserelle.Ajouter("/passerelle/init", 200, "text/plain", "code-passerelle");
  FPasserelle.Ajouter("/passerelle/pull", 200, "text/plain", "state=x&session_state=s");
  Plus([] {});
  Ticks(1, 5000);
  EXPECT_EQ(Message([&] { CodeGrant(*recuperateur, jetons); }),
            "Réponse incorrecte du serveur, le code d'autorisation n'est pas spécifié.");
  // Holds for both cases, as the list was never reset.
  EXPECT_TRUE(FServeur.Requetes().empty());
}

// Without the gateway's secret on this station nothing is sent.
TEST_F(RecuperateurJetonsOAuth2, CodeGrantWithoutTheControlSecretSendsNothing) {
  // Replaces the file written by the fixture's constructor with a readable one that lacks the
  // secret. No step is posted, since the refusal must come before a form opens.
  EcrireConfig("{}");
  auto recuperateur = Recuperateur({});
  TypeJetons jetons;
  EXPECT_EQ(Message([&] { CodeGrant(*recuperateur, jetons); }),
            "Ce service n'est pas configuré sur ce poste.");
  EXPECT_FALSE(jetons.Ok);
  EXPECT_TRUE(FPasserelle.Requetes().empty());
}

// A token endpoint in clear on another host gets no secret: refused before any connection.
TEST_F(RecuperateurJetonsOAuth2, HttpTokenEndpointElsewhereIsRefused) {
  auto recuperateur = Recuperateur({.PointTermJeton = u"http://jetons.exemple.invalid/token"});
  TypeJetons jetons;
  // Both grants must refuse before their first request, to "/init" or "/device", and not just when
  // the token request is due. The peers' empty lists at the end show it.
  for (const bool code : {true, false}) {
    const std::string message = Message(
        [&] { code ? CodeGrant(*recuperateur, jetons) : DeviceGrant(*recuperateur, jetons); });
    EXPECT_FALSE(message.empty());
    EXPECT_FALSE(jetons.Ok);
  }
  // The refresh grant also sends the client secret, so the same refusal is expected of it.
  EXPECT_FALSE(Message([&] {
                 recuperateur->ActualiserJetons(jetons.Ok, jetons.AvecJetons, jetons.Acces,
                                                jetons.Actualisation, jetons.Expiration);
               }).empty());
  EXPECT_TRUE(FServeur.Requetes().empty());
  EXPECT_TRUE(FPasserelle.Requetes().empty());
}

// The refresh grant and the token answer's checks, with the messages the user reads: bodies
// quoted with their tokens masked.
TEST_F(RecuperateurJetonsOAuth2, RefreshAndTheAnswersChecks) {
  // The last column is the refresh token held after the call: "ancien-jeton" stays when the answer
  // is refused or brings none, and "r2" replaces it. The expiry is accepted as 60 or "60", not as
  // "1.5". The raw strings holding a masked token use the delimiter j because the )" in ***(17)"
  // would end a plain one.
  const struct {
    int Statut;
    std::string TexteStatut;
    std::string Type;
    std::string Corps;
    std::string Message;  // empty: accepted
    std::string Actualisation;
  } cas[] = {
      {200, "OK", "application/json", R"({"access_token":"a2","expires_in":"60"})", "",
       "ancien-jeton"},
      {200, "OK", "application/json",
       R"({"access_token":"a2","expires_in":60,"refresh_token":"r2"})", "", "r2"},
      {401, "Unauthorized", "application/json",
       R"({"error":"invalid_grant","access_token":")" + kJetonAcces + "\"}",
       "Rejet de la demande de jeton (code 401, Unauthorized). Message du serveur :\r\n"
       R"j({"error":"invalid_grant","access_token":"***(17)"})j",
       "ancien-jeton"},
      {200, "OK", "text/html", "<html/>",
       "Le serveur a répondu avec le type média text/html et non application/json.",
       "ancien-jeton"},
      {200, "OK", "application/json", R"({"refresh_token":")" + kJetonActualisation + "\"}",
       "La réponse du serveur ne contient pas le paramètre \"access_token\" :\r\n"
       R"j({"refresh_token":"***(25)"})j",
       "ancien-jeton"},
      {200, "OK", "application/json", R"({"access_token":"a2","expires_in":"1.5"})",
       "'1.5' n'est pas une valeur entière correcte", "ancien-jeton"},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.Corps);
    // One answer for one call, so a row cannot consume the answer of another.
    FServeur.Ajouter("/token", c.Statut, c.Type, c.Corps, c.TexteStatut);
    TypeJetons jetons;
    jetons.Actualisation.AffecterEnClair(u"ancien-jeton");
    // The empty scope keeps "scope" out of the body compared below.
    auto recuperateur = Recuperateur({.Etendue = ""});
    EXPECT_EQ(Message([&] {
                recuperateur->ActualiserJetons(jetons.Ok, jetons.AvecJetons, jetons.Acces,
                                               jetons.Actualisation, jetons.Expiration);
              }),
              c.Message);
    EXPECT_EQ(jetons.Ok, c.Message.empty());
    // Stays false even in the accepted rows, unlike in the device grant.
    EXPECT_FALSE(jetons.AvecJetons);
    EXPECT_EQ(EnUtf8(jetons.Actualisation.GetMotDePasseEnClair()), c.Actualisation);
    // Both accepted rows give 60 s, hence 60000 ms after the current tick.
    if (c.Message.empty()) EXPECT_EQ(jetons.Expiration, MaintenantTick() + 60000);
    // The body carries the old refresh token even in the row whose answer brings "r2", since the
    // replacement happens after the request.
    EXPECT_EQ(RequetesDe(FServeur, "/token").back().Corps,
              "grant_type=refresh_token&client_id=id-client&client_secret=" + kSecretClient +
                  "&refresh_token=ancien-jeton");
  }
}

}  // namespace
