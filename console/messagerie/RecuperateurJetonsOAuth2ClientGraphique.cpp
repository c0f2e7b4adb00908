/*
 * Obtains OAuth 2.0 tokens over HTTP and stores them in the caller's variables. The two
 * interactive grants first obtain a code, then hand a modal form the code, an address for the user
 * and the request to poll with; what the form brings back leads to the tokens. A refresh needs no
 * form and sends one request. Token answers from all three routes go through InterpreterReponse,
 * which checks them before storing anything. Secrets in plain text are kept in locals watched by
 * wiping guards, so a return and an exception are covered alike.
 */
#include "console/messagerie/RecuperateurJetonsOAuth2ClientGraphique.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "CommunProduits/Base/ChainesRessources.h"
#include "CommunProduits/Base/Exception.h"
#include "CommunProduits/Base/Format.h"
#include "CommunProduits/Http/UrlDecomposee.h"
#include "CommunProduits/Internet/ServicesEditeur.h"
#include "CommunProduits/Internet/UrlSecrets.h"
#include "CommunProduits/Objets/Declarations/FormulaireHttp.h"
#include "CommunProduits/Objets/Temps/Horodatage.h"
#include "CommunProduits/Securite/Crypto/Aleatoire.h"
#include "CommunProduits/Securite/Crypto/Effacement.h"
#include "CommunProduits/Securite/Crypto/Hachage.h"
#include "CommunProduits/Serialisation/Json/JSONUtilitaire.h"
#include "CommunProduits/Serialisation/Textes/Base64.h"
#include "CommunProduits/Serialisation/Textes/ConversionsTexte.h"
#include "console/messagerie/FicheLancementAuthNavigateur.h"
#include "console/messagerie/MasquageSecretsOAuth.h"
#include "console/messagerie/SignatureControle.h"

// Ends with a colon because VerifierStatut appends the server's masked answer on the next line.
KZ_CHAINE_RESSOURCE(RecuperateurJetonsOAuth2, Rejet,
                    u"Rejet de la demande de jeton (code %0:s, %1:s). Message du serveur :");
KZ_CHAINE_RESSOURCE(RecuperateurJetonsOAuth2, TypeMedia,
                    u"Le serveur a répondu avec le type média %0:s et non %1:s.");
KZ_CHAINE_RESSOURCE(RecuperateurJetonsOAuth2, ParametreAbsent,
                    u"La réponse du serveur ne contient pas le paramètre \"%s\" :");
KZ_CHAINE_RESSOURCE(RecuperateurJetonsOAuth2, CodeAbsent,
                    u"Réponse incorrecte du serveur, le code d'autorisation n'est pas spécifié.");

namespace {

constexpr StringView kEnteteFormulaire = u"Content-Type: application/x-www-form-urlencoded";
constexpr StringView kEnteteJson = u"Content-Type: application/json; charset=utf-8";
constexpr StringView kTypeJson = u"application/json";
constexpr StringView kGrantDevice = u"urn:ietf:params:oauth:grant-type:device_code";
// Five seconds is also the interval RFC 8628 prescribes when the device answer gives none; the
// gateway is polled at the same pace.
constexpr uint32_t kIntervalleParDefautMs = 5000;
// A device answer's interval is taken within these bounds: 0 would poll without a pause.
constexpr int32_t kIntervalleMinS = 1;
constexpr int32_t kIntervalleMaxS = 3600;
// Beyond, the expiry would overflow the tick clock.
constexpr int64_t kDureeValiditeMaxS = std::numeric_limits<int32_t>::max();
// 10 random bytes become 14 characters of base64url once the padding is removed.
constexpr size_t kOctetsEtat = 10;
// 32 bytes become 43 characters without padding, the shortest verifier that PKCE (RFC 7636)
// accepts.
constexpr size_t kOctetsVerificateur = 32;
// Larger answers are no token answers; they are refused before they are held.
constexpr uint64_t kTailleReponseMax = 1 << 20;

// An answer detached from the request or form that received it. It is filled by position in
// several places, so the order of the fields must not change.
struct TypeReponseHttp {
  String CodeStatut;
  String TexteStatut;
  String TypeContenu;
  TBytes Corps;
};

String TexteUtf8(const TBytes& AOctets) {
  return DepuisUtf8({reinterpret_cast<const char*>(AOctets.data()), AOctets.size()});
}

// The intermediate UTF-8 string is wiped here because the text may hold a secret; wiping the
// returned bytes is up to the caller.
TBytes OctetsUtf8(StringView ATexte) {
  std::string utf8 = EnUtf8(ATexte);
  TBytes octets(utf8.begin(), utf8.end());
  Effacer(utf8);
  return octets;
}

// The URL alphabet of base64: "-" and "_" need no percent-encoding, so the result can be placed in
// a URL or a form body as it stands.
String Base64UrlSansRemplissage(const TBytes& AOctets) {
  String texte = EncoderBase64(AOctets, 0);
  std::replace(texte.begin(), texte.end(), u'+', u'-');
  std::replace(texte.begin(), texte.end(), u'/', u'_');
  texte.erase(std::remove(texte.begin(), texte.end(), u'='), texte.end());
  return texte;
}

String TexteAleatoire(size_t AOctets) {
  TBytes octets = OctetsAleatoires(AOctets);
  String texte = Base64UrlSansRemplissage(octets);
  // The raw bytes are worth as much as the text made from them, so they do not outlive the call.
  Effacer(octets);
  return texte;
}

// Empty for an empty value: no parameter at all is sent then.
String ParametreEncode(StringView ANom, StringView AValeur) {
  // ANom brings its own "&" and "=", which lets callers concatenate optional parameters without
  // testing them: an empty scope adds nothing, not even "&scope=".
  if (AValeur.empty()) return {};
  return String(ANom) + EncoderValeurFormulaire(AValeur);
}

// The member's text (a number as written), or the alternate member's; empty when both are absent.
String LireValeurJson(const TJson& AJson, const char* ANom, const char* ANomAlternatif) {
  for (const char* nom : {ANom, ANomAlternatif}) {
    if (nom == nullptr) continue;
    const auto membre = AJson.find(nom);
    if (membre == AJson.end()) continue;
    // A string is read without its quotes, while a number goes through dump: 3600 gives "3600".
    // Callers can thus convert an interval or a duration sent in either form.
    return DepuisUtf8(membre->is_string() ? membre->get_ref<const std::string&>() : membre->dump());
  }
  return {};
}

String LireValeurJsonObligatoire(const TJson& AJson, const char* ANom, const char* ANomAlternatif,
                                 const TBytes& ACorps) {
  // Presence alone is tested, under either name. The exception quotes the whole answer, hence the
  // masking before it is put in the message.
  if (AJson.contains(ANom) || (ANomAlternatif != nullptr && AJson.contains(ANomAlternatif)))
    return LireValeurJson(AJson, ANom, ANomAlternatif);
  throw Exception(
      Format(ChargerChaine(RecuperateurJetonsOAuth2_RS_ParametreAbsent), {DepuisUtf8(ANom)}) +
      u"\r\n" + MasquerSecretsOAuth(TexteUtf8(ACorps)));
}

void VerifierStatut(const TypeReponseHttp& AReponse) {
  // Only 200 passes; another success code such as 204 is refused, since every caller needs a body.
  if (AReponse.CodeStatut == u"200") return;
  throw Exception(Format(ChargerChaine(RecuperateurJetonsOAuth2_RS_Rejet),
                         {AReponse.CodeStatut, AReponse.TexteStatut}) +
                  u"\r\n" + MasquerSecretsOAuth(TexteUtf8(AReponse.Corps)));
}

void VerifierTypeJson(StringView ATypeContenu) {
  // A prefix test, so that "application/json; charset=utf-8" is accepted as well.
  if (ATypeContenu.starts_with(kTypeJson)) return;
  throw Exception(
      Format(ChargerChaine(RecuperateurJetonsOAuth2_RS_TypeMedia), {ATypeContenu, kTypeJson}));
}

// The answer's object; an answer that is no JSON object reads as one without members.
TJson ObjetJson(const TBytes& ACorps) {
  String texte = TexteUtf8(ACorps);
  std::optional<TJson> json = TJSONUtilitaire::Parse(texte);
  // The decoded copy holds the same tokens as the body and is wiped as soon as it has been parsed.
  Effacer(texte);
  // With an empty object, the later search for a mandatory member fails and raises the usual
  // message with the answer quoted, so malformed JSON needs no error path of its own.
  return json ? std::move(*json) : TJson::object();
}

// Wipes every string member: the tokens live there too.
struct TEffacementJson {
  // A reference, so the guard must be declared after the object it wipes: destruction runs in
  // reverse order and the members still exist when the destructor visits them.
  TJson& Json;
  ~TEffacementJson() {
    for (auto& membre : Json.items())
      if (membre.value().is_string()) Effacer(membre.value().get_ref<std::string&>());
  }
};

// Sends one POST and returns the answer whatever its status; callers apply VerifierStatut
// themselves, because the cancellation request ignores the outcome.
TypeReponseHttp Poster(TClientHttp& AClient, const IPtr<IAttente>& AAttente, StringView AChemin,
                       bool AHttps, const TBytes& ACorps, StringView AEntetes) {
  TRequeteHttp requete(AClient, AAttente, u"POST", AChemin, AHttps, false, u"HTTP/1.1");
  // Must come before Executer, as the limit has to be known while the answer is being received.
  requete.LimiterTailleReponse(kTailleReponseMax);
  requete.Executer(ACorps, AEntetes, false, 0, nullptr);
  return {requete.StatutReponse(), requete.StrStatutReponse(), requete.TypeMimeReponse(),
          requete.ExtraireReponse()};
}

struct TypeResultatFiche {
  TModalResult Resultat = mrCancel;
  TypeReponseHttp Reponse;
};

// Runs the form modally and returns its result with the last answer it holds. AClient is passed on
// to the form and must stay alive until the form is closed, as must ACorps.
TypeResultatFiche AttendreAutorisation(TCustomForm* AOwnerForm, StringView ACode, StringView AUrl,
                                       TClientHttp& AClient, const IPtr<IAttente>& AAttente,
                                       StringView AChemin, bool AHttps, StringView AEntetes,
                                       const TBytes& ACorps, uint32_t AIntervalle,
                                       TCustomTraceur* ATraceur, StringView AHtmlExplications) {
  auto* fiche = CreerComposant<TFicheLancementAuthNavigateur>(
      AOwnerForm, ACode, AUrl, AClient, AAttente, AChemin, AHttps, AEntetes, ACorps, AIntervalle,
      ATraceur, AHtmlExplications);
  // Destroys the form on every way out, including an exception from ShowModal. The answer is
  // copied into resultat before that happens.
  struct TLiberation {
    TFicheLancementAuthNavigateur* Fiche;
    ~TLiberation() { Detruire(Fiche); }
  } liberation{fiche};
  TypeResultatFiche resultat;
  resultat.Resultat = fiche->ShowModal();
  resultat.Reponse = {fiche->GetCodeStatut(), fiche->GetTexteStatut(), fiche->GetTypeContenu(),
                      fiche->GetReponse()};
  return resultat;
}

}  // namespace

// Only stores the settings: no URL is checked and nothing is sent until one of the grants or the
// refresh is called.
TRecuperateurJetonsOAuth2ClientGraphique::TRecuperateurJetonsOAuth2ClientGraphique(
    IPtr<IAttente> AAttente, TSessionClientsHttp& ASessionHttp, TypeScenarioOAuth AScenario,
    StringView AUrlPasserelle, StringView APointTermAutorisation, StringView APointTermPeripherique,
    StringView APointTermJeton, const TypeLoginOffusque& AIdClient,
    const TypeMotDePasseOffusque& ASecretClient, StringView AEtendue, StringView ALoginHint,
    bool AAvecPkce, StringView AHtmlExplications, bool AUtiliserBasicAuth)
    : FAttente(std::move(AAttente)),
      FSessionHttp(ASessionHttp),
      FScenario(AScenario),
      FUrlPasserelle(AUrlPasserelle),
      FPointTermAutorisation(APointTermAutorisation),
      FPointTermPeripherique(APointTermPeripherique),
      FPointTermJeton(APointTermJeton),
      FIdClient(AIdClient),
      FSecretClient(ASecretClient),
      FEtendue(AEtendue),
      FLoginHint(ALoginHint),
      FAvecPKCE(AAvecPkce),
      FHtmlExplications(AHtmlExplications),
      FUtiliserBasicAuth(AUtiliserBasicAuth) {}

// Builds and signs the authorisation URL, registers it with the gateway through "/init", lets the
// form poll "/pull" until the user has finished, then exchanges the code received for tokens at
// the token endpoint. The gateway thus handles the authorisation code, while the client secret
// goes only to the token endpoint.
void TRecuperateurJetonsOAuth2ClientGraphique::DemanderJetonsCodeGrant(
    TCustomForm* AOwnerForm, TCustomTraceur* ATraceur, bool& ARecuperationOk, bool& AAvecJetons,
    TypeMotDePasseOffusque& AJetonAcces, TypeMotDePasseOffusque& AJetonActualisation,
    int64_t& AExpirationJetonAcces) {
  // Set first, so that the early return after a cancellation already reports that no token was
  // obtained.
  ARecuperationOk = false;
  FTraceur = ATraceur;
  TBytes secretControle = LireConfigServicesEditeur().SecretControlePasserelleOffusque;
  const TEffacementEnFin effacementControle(secretControle);
  if (secretControle.empty()) throw Exception(MessageServiceNonConfigure());
  VerifierUrlSecrets(FPointTermJeton);
  const TypeUrlDecomposee passerelle(FUrlPasserelle);
  const TypeUrlDecomposee pointJeton(FPointTermJeton);

  String idClient = FIdClient.GetLoginEnClair();
  String secret = FSecretClient.GetMotDePasseEnClair();
  String parametreSecret;
  String verificateur;
  String parametreVerificateur;
  String parametreCode;
  String corpsJeton;
  String reponsePoll;
  // Declared while the strings are still empty: whatever they receive later is wiped, even if a
  // request throws.
  const TEffacementEnFin effacement(idClient, secret, parametreSecret, verificateur,
                                    parametreVerificateur, parametreCode, corpsJeton, reponsePoll);
  const String parametreIdClient = ParametreEncode(u"&client_id=", idClient);
  parametreSecret = ParametreEncode(u"&client_secret=", secret);
  // Sent twice, in the authorisation URL and in the token request; OAuth requires the two values
  // to be identical, so both use this one string.
  const String parametreRedirection =
      ParametreEncode(u"&redirect_uri=", FUrlPasserelle + u"/callback");
  const String parametreEtendue = ParametreEncode(u"&scope=", FEtendue);
  const String parametreLoginHint = ParametreEncode(u"&login_hint=", FLoginHint);
  const String parametreEtat = u"state=" + TexteAleatoire(kOctetsEtat);
  String parametreDefi;
  // PKCE: the URL carries only the SHA-256 of the verifier, and the verifier itself is revealed in
  // the token request, which proves that both come from the same client. Without PKCE both
  // parameters stay empty and add nothing.
  if (FAvecPKCE) {
    verificateur = TexteAleatoire(kOctetsVerificateur);
    parametreDefi = u"&code_challenge_method=S256&code_challenge=" +
                    Base64UrlSansRemplissage(Sha256Chaine(verificateur));
    parametreVerificateur = u"&code_verifier=" + verificateur;
  }
  // An endpoint that already has a query is extended with "&"; otherwise "?" opens one. The
  // parameters after response_type bring their own "&", except the state, which is also used alone
  // and so gets its "&" here.
  const String urlAutorisation =
      FPointTermAutorisation + (FPointTermAutorisation.find(u'?') != String::npos ? u"&" : u"?") +
      u"response_type=code" + parametreIdClient + parametreRedirection + parametreEtendue + u"&" +
      parametreEtat + parametreDefi + parametreLoginHint;
  // Computed once the URL and the state are final: changing either afterwards would leave the
  // signature out of step with what "/init" sends.
  const String controle = SignatureControle(urlAutorisation, parametreEtat, secretControle);

  // Declared outside the block so that the form's answer outlives the gateway client, which is no
  // longer needed for the token request.
  TypeResultatFiche fin;
  {
    TClientHttp clientPasserelle(FSessionHttp, passerelle.NomServeur, passerelle.PortTcp);
    TJson init = TJson::object();
    init["urlredirect"] = EnUtf8(urlAutorisation);
    init["paramcallback"] = EnUtf8(parametreEtat);
    init["control"] = EnUtf8(controle);
    const std::string texteInit = init.dump();
    const TypeReponseHttp reponseInit =
        Poster(clientPasserelle, FAttente, passerelle.ParamUrl + u"/init", passerelle.Https,
               TBytes(texteInit.begin(), texteInit.end()), kEnteteJson);
    // Only the status is checked, not the media type: the body is taken whole as the gateway's
    // code, not parsed as JSON.
    VerifierStatut(reponseInit);
    const String codePasserelle = TexteUtf8(reponseInit.Corps);

    TJson poll = TJson::object();
    poll["code"] = EnUtf8(codePasserelle);
    poll["control"] = EnUtf8(controle);
    const std::string textePoll = poll.dump();
    // The same bytes serve for each "/pull" and for "/cancel", so both name the same request with
    // the same signature.
    const TBytes corpsPoll(textePoll.begin(), textePoll.end());
    fin = AttendreAutorisation(
        AOwnerForm, codePasserelle, FUrlPasserelle + u"?code=" + codePasserelle, clientPasserelle,
        FAttente, passerelle.ParamUrl + u"/pull", passerelle.Https, kEnteteJson, corpsPoll,
        kIntervalleParDefautMs, ATraceur, FHtmlExplications);
    // Any result but mrOk ends the grant without an exception; the tokens of the caller are left
    // untouched.
    if (fin.Resultat != mrOk) {
      try {
        Poster(clientPasserelle, FAttente, passerelle.ParamUrl + u"/cancel", passerelle.Https,
               corpsPoll, kEnteteJson);
      } catch (const std::exception&) {
        // The gateway forgets the request by itself; the user cancelled anyway.
      }
      return;
    }
  }
  TEffacementEnFin effacementFin(fin.Reponse.Corps);
  reponsePoll = TexteUtf8(fin.Reponse.Corps);
  // Walks through the items separated by "&". With "state=x&code=abc", the first item ends at 7,
  // the second runs from 8 to 16 and gives "&code=abc". Testing the start of each item avoids a
  // match inside a longer name.
  for (size_t debut = 0; debut <= reponsePoll.size();) {
    size_t finElement = reponsePoll.find(u'&', debut);
    if (finElement == String::npos) finElement = reponsePoll.size();
    const StringView element = StringView(reponsePoll).substr(debut, finElement - debut);
    if (element.starts_with(u"code=")) {
      // Taken as received, without encoding it again: the value is already in form encoding and
      // goes into another form body.
      parametreCode = u"&" + String(element);
      break;
    }
    debut = finElement + 1;
  }
  if (parametreCode.empty()) throw Exception(ChargerChaine(RecuperateurJetonsOAuth2_RS_CodeAbsent));

  String entetes = String(kEnteteFormulaire);
  String identifiants;
  const TEffacementEnFin effacementEntetes(entetes, identifiants);
  corpsJeton = u"grant_type=authorization_code";
  // The client identifies itself in one place only, as OAuth allows a single authentication method
  // per request: either in the Authorization header or with client_id and client_secret in the
  // body.
  if (FUtiliserBasicAuth) {
    identifiants = idClient + u":" + secret;
    entetes += u"\r\nAuthorization: Basic " + EncoderBase64Ansi(identifiants);
    corpsJeton += parametreRedirection + parametreCode + parametreVerificateur;
  } else {
    corpsJeton += parametreIdClient + parametreSecret + parametreRedirection + parametreCode +
                  parametreVerificateur;
  }
  TBytes corps = OctetsUtf8(corpsJeton);
  const TEffacementEnFin effacementCorps(corps);
  TClientHttp clientJeton(FSessionHttp, pointJeton.NomServeur, pointJeton.PortTcp);
  TypeReponseHttp reponse =
      Poster(clientJeton, FAttente, pointJeton.ParamUrl + pointJeton.ExtraInfo, pointJeton.Https,
             corps, entetes);
  const TEffacementEnFin effacementReponse(reponse.Corps);
  // The true argument makes a refresh token mandatory: a first grant without one is treated as a
  // failure.
  InterpreterReponse(reponse.CodeStatut, reponse.TexteStatut, reponse.TypeContenu, reponse.Corps,
                     true, ARecuperationOk, AAvecJetons, AJetonAcces, AJetonActualisation,
                     AExpirationJetonAcces);
}

// Asks the device endpoint for a pair of codes, shows the user code and the address in the form,
// and polls the token endpoint with the device code. No gateway or redirection is involved.
void TRecuperateurJetonsOAuth2ClientGraphique::DemanderJetonsDeviceGrant(
    TCustomForm* AOwnerForm, TCustomTraceur* ATraceur, bool& ARecuperationOk, bool& AAvecJetons,
    TypeMotDePasseOffusque& AJetonAcces, TypeMotDePasseOffusque& AJetonActualisation,
    int64_t& AExpirationJetonAcces) {
  ARecuperationOk = false;
  FTraceur = ATraceur;
  String idClient = FIdClient.GetLoginEnClair();
  String secret = FSecretClient.GetMotDePasseEnClair();
  String codeAppareil;
  String corpsPoll;
  const TEffacementEnFin effacement(idClient, secret, codeAppareil, corpsPoll);
  if (!secret.empty()) VerifierUrlSecrets(FPointTermJeton);
  const TypeUrlDecomposee pointPeripherique(FPointTermPeripherique);
  const TypeUrlDecomposee pointJeton(FPointTermJeton);
  // No leading "&" here, unlike in the other grants: it opens both the device request and the
  // polling body.
  const String parametreIdClient = ParametreEncode(u"client_id=", idClient);
  const String parametreSecret = ParametreEncode(u"&client_secret=", secret);
  const String parametreEtendue = ParametreEncode(u"&scope=", FEtendue);
  const String parametreLoginHint = ParametreEncode(u"&login_hint=", FLoginHint);

  TClientHttp clientPeripherique(FSessionHttp, pointPeripherique.NomServeur,
                                 pointPeripherique.PortTcp);
  // The client secret is not part of this request; it is sent only with the polls to the token
  // endpoint.
  TypeReponseHttp reponse = Poster(
      clientPeripherique, FAttente, pointPeripherique.ParamUrl + pointPeripherique.ExtraInfo,
      pointPeripherique.Https,
      OctetsUtf8(parametreIdClient + parametreEtendue + parametreLoginHint), kEnteteFormulaire);
  TEffacementEnFin effacementReponse(reponse.Corps);
  VerifierStatut(reponse);
  VerifierTypeJson(reponse.TypeContenu);
  TJson json = ObjetJson(reponse.Corps);
  const TEffacementJson effacementJson{json};
  // The device code is wiped at the end because it lets its holder collect the tokens; the user
  // code is meant to be displayed.
  codeAppareil = LireValeurJsonObligatoire(json, "device_code", nullptr, reponse.Corps);
  const String codeUtilisateur =
      LireValeurJsonObligatoire(json, "user_code", nullptr, reponse.Corps);
  // The complete address is preferred since it already includes the user code, which spares typing
  // it. Each lookup also accepts the "url" spelling used by some servers.
  String adresse = LireValeurJson(json, "verification_uri_complete", "verification_url_complete");
  if (adresse.empty())
    adresse =
        LireValeurJsonObligatoire(json, "verification_uri", "verification_url", reponse.Corps);
  // Called for its check alone: an answer without a lifetime is refused before the form opens.
  LireValeurJsonObligatoire(json, "expires_in", nullptr, reponse.Corps);
  uint32_t intervalle = kIntervalleParDefautMs;
  // The bounds keep the product within 32 bits: 0 becomes 1000 ms and 7200 becomes 3,600,000 ms. A
  // text that does not convert leaves the default of 5000 ms.
  if (int32_t secondes = 0; TryTexteEnEntier32(LireValeurJson(json, "interval", nullptr), secondes))
    intervalle =
        static_cast<uint32_t>(std::clamp(secondes, kIntervalleMinS, kIntervalleMaxS)) * 1000;

  // Built once and repeated unchanged by the form at each poll.
  corpsPoll = parametreIdClient + parametreSecret +
              ParametreEncode(u"&device_code=", codeAppareil) +
              ParametreEncode(u"&grant_type=", kGrantDevice);
  TBytes octetsPoll = OctetsUtf8(corpsPoll);
  const TEffacementEnFin effacementPoll(octetsPoll);
  // A second client is created only when the token endpoint has another host or port; otherwise
  // the first one is reused. Both are declared here, outside the form's lifetime, because the form
  // works through a reference.
  std::optional<TClientHttp> clientJeton;
  if (pointJeton.NomServeur != pointPeripherique.NomServeur ||
      pointJeton.PortTcp != pointPeripherique.PortTcp)
    clientJeton.emplace(FSessionHttp, pointJeton.NomServeur, pointJeton.PortTcp);
  TypeResultatFiche fin = AttendreAutorisation(
      AOwnerForm, codeUtilisateur, adresse, clientJeton ? *clientJeton : clientPeripherique,
      FAttente, pointJeton.ParamUrl + pointJeton.ExtraInfo, pointJeton.Https, kEnteteFormulaire,
      octetsPoll, intervalle, ATraceur, FHtmlExplications);
  // Placed before the test of the result, so that the body is wiped after a cancellation too.
  const TEffacementEnFin effacementFin(fin.Reponse.Corps);
  if (fin.Resultat != mrOk) return;
  InterpreterReponse(fin.Reponse.CodeStatut, fin.Reponse.TexteStatut, fin.Reponse.TypeContenu,
                     fin.Reponse.Corps, true, ARecuperationOk, AAvecJetons, AJetonAcces,
                     AJetonActualisation, AExpirationJetonAcces);
}

// Exchanges the stored refresh token for a new access token without involving the user.
// AJetonActualisation is both input and output: it is read here and overwritten only after the
// answer has passed its checks.
void TRecuperateurJetonsOAuth2ClientGraphique::ActualiserJetons(
    bool& ARecuperationOk, bool& AAvecJetons, TypeMotDePasseOffusque& AJetonAcces,
    TypeMotDePasseOffusque& AJetonActualisation, int64_t& AExpirationJetonAcces) {
  ARecuperationOk = false;
  VerifierUrlSecrets(FPointTermJeton);
  const TypeUrlDecomposee pointJeton(FPointTermJeton);
  String idClient = FIdClient.GetLoginEnClair();
  String secret = FSecretClient.GetMotDePasseEnClair();
  String jeton = AJetonActualisation.GetMotDePasseEnClair();
  String corps;
  const TEffacementEnFin effacement(idClient, secret, jeton, corps);
  corps = u"grant_type=refresh_token" + ParametreEncode(u"&client_id=", idClient) +
          ParametreEncode(u"&client_secret=", secret) + ParametreEncode(u"&refresh_token=", jeton);
  TBytes octets = OctetsUtf8(corps);
  const TEffacementEnFin effacementOctets(octets);
  TClientHttp client(FSessionHttp, pointJeton.NomServeur, pointJeton.PortTcp);
  TypeReponseHttp reponse = Poster(client, FAttente, pointJeton.ParamUrl + pointJeton.ExtraInfo,
                                   pointJeton.Https, octets, kEnteteFormulaire);
  const TEffacementEnFin effacementReponse(reponse.Corps);
  // The false argument makes the refresh token optional, since a server may answer a refresh with
  // an access token alone.
  InterpreterReponse(reponse.CodeStatut, reponse.TexteStatut, reponse.TypeContenu, reponse.Corps,
                     false, ARecuperationOk, AAvecJetons, AJetonAcces, AJetonActualisation,
                     AExpirationJetonAcces);
}

// Common end of the three routes. Status and media type are checked before the body is parsed, so
// an HTML error page is reported as such and not as a missing parameter.
void TRecuperateurJetonsOAuth2ClientGraphique::InterpreterReponse(
    StringView ACodeStatut, StringView ATexteStatut, StringView ATypeContenu,
    const TBytes& AReponse, bool AJetonActualisationObligatoire, bool& ARecuperationOk,
    bool& AAvecJetons, TypeMotDePasseOffusque& AJetonAcces,
    TypeMotDePasseOffusque& AJetonActualisation, int64_t& AExpirationJetonAcces) {
  // Stays false until the last line. Callers must rely on it before using the tokens, because the
  // access token is stored before a mandatory refresh token is looked for.
  ARecuperationOk = false;
  VerifierStatut({String(ACodeStatut), String(ATexteStatut), String(ATypeContenu), AReponse});
  VerifierTypeJson(ATypeContenu);
  // FTraceur is set by the two interactive grants; a retriever used only for a refresh keeps it
  // null and traces nothing.
  if (FTraceur) {
    FTraceur->TracerChaine(u"[TRecuperateurJetonsOAuth2ClientGraphique.InterpreterReponse]");
    FTraceur->TracerChaine(MasquerSecretsOAuth(TexteUtf8(AReponse)));
  }
  TJson json = ObjetJson(AReponse);
  const TEffacementJson effacementJson{json};
  String jeton = LireValeurJsonObligatoire(json, "access_token", nullptr, AReponse);
  const TEffacementEnFin effacement(jeton);
  // The mandatory lifetime is read before any output changes. A negative value becomes 0, so the
  // token counts as expired at once, and 9999999999 is brought down to 2147483647.
  const int64_t duree = std::clamp<int64_t>(
      TexteEnEntier64(LireValeurJsonObligatoire(json, "expires_in", nullptr, AReponse)), 0,
      kDureeValiditeMaxS);
  AJetonAcces.AffecterEnClair(jeton);
  // Seconds become milliseconds on the tick clock: 3600 puts the expiry 3,600,000 ticks from now.
  AExpirationJetonAcces = MaintenantTick() + duree * 1000;
  if (AJetonActualisationObligatoire) {
    jeton = LireValeurJsonObligatoire(json, "refresh_token", nullptr, AReponse);
    AJetonActualisation.AffecterEnClair(jeton);
    // Reached only when the refresh token is present, since its absence raises an exception just
    // above.
    AAvecJetons = true;
  } else if (jeton = LireValeurJson(json, "refresh_token", nullptr); !jeton.empty()) {
    AJetonActualisation.AffecterEnClair(jeton);
  }
  ARecuperationOk = true;
}
