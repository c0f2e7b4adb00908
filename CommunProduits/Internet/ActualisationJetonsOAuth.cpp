/*
 * Renews an SMTP account's OAuth access token by posting a form and reading the new tokens and
 * expiry from the JSON answer. ActualiserJetonsOAuth does this while its caller waits; the service
 * sends from another thread, takes the answer in TraiterResultat, then checks the settings again
 * in ApresTraitement. Both ways share the body builder and the answer reader. The service
 * remembers the URL and body digest of its last request, both to hold back a repeat after a
 * failure and to drop an answer whose settings have changed.
 */
#include "CommunProduits/Internet/ActualisationJetonsOAuth.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <optional>
#include <string>
#include <utility>

#include "CommunProduits/Base/Exception.h"
#include "CommunProduits/Http/ClientHttp.h"
#include "CommunProduits/Http/UrlDecomposee.h"
#include "CommunProduits/Internet/UrlSecrets.h"
#include "CommunProduits/Objets/Declarations/FormulaireHttp.h"
#include "CommunProduits/Plateforme/Horloge.h"
#include "CommunProduits/Securite/Crypto/Effacement.h"
#include "CommunProduits/Securite/Crypto/Hachage.h"
#include "CommunProduits/Serialisation/Json/JSONUtilitaire.h"

namespace {

constexpr StringView kEnteteFormulaire = u"Content-Type: application/x-www-form-urlencoded";
// The token stays usable for more than this: no refresh yet.
constexpr int64_t kMargeExpirationMs = 300000;
constexpr int64_t kDelaiApresEchecReseauMs = 600000;
// As a retry time, this is a tick the clock does not reach, so the same request stays blocked.
constexpr int64_t kJamais = std::numeric_limits<int64_t>::max();
// This bound also keeps the lifetime small enough to be multiplied by 1000 in 64 bits.
constexpr int64_t kDureeValiditeMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kDelaiConnexionMs = 60000;
constexpr int32_t kDelaiEnvoiMs = 30000;
constexpr int32_t kDelaiReceptionMs = 30000;

// "expires_in" as a JSON integer or a decimal string, in seconds clamped to 0..2^31-1.
bool LireDureeValidite(const TJson& AJson, int64_t& ASecondes) {
  const auto membre = AJson.find("expires_in");
  if (membre == AJson.end()) return false;
  // Tested before is_number_integer, which accepts unsigned numbers too. The limit is applied
  // before the cast, so a huge value cannot turn negative.
  if (membre->is_number_unsigned()) {
    ASecondes = static_cast<int64_t>(
        std::min<uint64_t>(membre->get<uint64_t>(), static_cast<uint64_t>(kDureeValiditeMax)));
    return true;
  }
  if (membre->is_number_integer()) {
    // A negative lifetime becomes 0, which makes the token expired at once.
    ASecondes = std::clamp<int64_t>(membre->get<int64_t>(), 0, kDureeValiditeMax);
    return true;
  }
  if (!membre->is_string()) return false;
  const std::string& texte = membre->get_ref<const std::string&>();
  // Digits only: "3600" is read, while "-5", " 60" and "3600.5" are refused.
  if (texte.empty() || !std::all_of(texte.begin(), texte.end(),
                                    [](char c) { return c >= '0' && c <= '9'; }))
    return false;
  uint64_t valeur = 0;
  const auto [fin, erreur] = std::from_chars(texte.data(), texte.data() + texte.size(), valeur);
  (void)fin;
  // On overflow from_chars leaves valeur at 0, so that case is mapped to the maximum by hand;
  // otherwise a 30-digit lifetime would read as zero seconds.
  ASecondes = erreur == std::errc::result_out_of_range
                  ? kDureeValiditeMax
                  : static_cast<int64_t>(std::min<uint64_t>(valeur, kDureeValiditeMax));
  return true;
}

// Wipes every string member of the answer: the tokens live there too.
class TEffacementMembres {
 public:
  // Keeps a reference, so the JSON must outlive this object.
  explicit TEffacementMembres(std::optional<TJson>& AJson) : FJson(AJson) {}
  ~TEffacementMembres() {
    if (!FJson || !FJson->is_object()) return;
    for (auto& membre : FJson->items())
      if (membre.value().is_string()) Effacer(membre.value().get_ref<std::string&>());
  }
  TEffacementMembres(const TEffacementMembres&) = delete;
  TEffacementMembres& operator=(const TEffacementMembres&) = delete;

 private:
  std::optional<TJson>& FJson;
};

}  // namespace

TBytes CorpsRequeteActualisation(const TypeConfigOAuthSmtp& AConfig) {
  String idClient = AConfig.IdClient.GetLoginEnClair();
  String secret = AConfig.SecretClient.GetMotDePasseEnClair();
  String jeton = AConfig.JetonActualisation.GetMotDePasseEnClair();
  String corps;
  TEffacementEnFin effacement(idClient, secret, jeton, corps);
  corps = u"grant_type=refresh_token&client_id=" + EncoderValeurFormulaire(idClient) +
          u"&client_secret=" + EncoderValeurFormulaire(secret) + u"&refresh_token=" +
          EncoderValeurFormulaire(jeton);
  // Form encoding leaves ASCII only.
  return TBytes(corps.begin(), corps.end());
}

bool LireReponseJetons(const TBytes& AReponse, StringView AStatut, StringView ATypeMime,
                       TypeConfigOAuthSmtp& AConfig) {
  // The prefix test lets parameters through, as in "application/json; charset=utf-8".
  if (AStatut != u"200" || !ATypeMime.starts_with(u"application/json")) return false;
  try {
    String texte =
        DepuisUtf8({reinterpret_cast<const char*>(AReponse.data()), AReponse.size()});
    String jeton;
    TEffacementEnFin effacement(texte, jeton);
    std::optional<TJson> json = TJSONUtilitaire::Parse(texte);
    // Declared after json, hence destroyed before it, while the strings still exist. Being a
    // local, it also wipes them on early returns and exceptions.
    const TEffacementMembres effacementMembres(json);
    if (!json) return false;
    if (!TJSONUtilitaire::GetStringNative(&*json, u"access_token", jeton)) return false;
    // AConfig is filled in as the answer is read, so a later failure can leave a new token beside
    // the old expiry. Callers must not store AConfig on false.
    AConfig.JetonAcces.AffecterEnClair(jeton);
    int64_t secondes = 0;
    if (!LireDureeValidite(*json, secondes)) return false;
    // The clock counts in milliseconds: at tick 1000000, a lifetime of 3600 seconds gives 4600000.
    AConfig.ExpirationJetonAcces = Horloge().Tick() + secondes * 1000;
    if (json->contains("refresh_token")) {
      // A refresh token that is present but cannot be read fails the whole answer, rather than
      // silently keeping the old one.
      if (!TJSONUtilitaire::GetStringNative(&*json, u"refresh_token", jeton)) return false;
      AConfig.JetonActualisation.AffecterEnClair(jeton);
    }
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

bool ActualiserJetonsOAuth(ISessionsClientsHttp& ASessionsHttp, const IPtr<IAttente>& AAttente,
                           TypeConfigOAuthSmtp& AConfig) {
  // Checked before the body is built, so a refused endpoint costs no decryption of the secrets.
  if (!UrlAccepteSecrets(AConfig.PointTermJeton)) return false;
  try {
    TBytes corps = CorpsRequeteActualisation(AConfig);
    TEffacementEnFin effacement(corps);
    const TypeUrlDecomposee url(AConfig.PointTermJeton);
    TClientHttp client(ASessionsHttp.GetSession(), url.NomServeur, url.PortTcp);
    TRequeteHttp requete(client, AAttente, u"POST", url.ParamUrl + url.ExtraInfo, url.Https, false,
                         u"HTTP/1.1");
    requete.Executer(corps, kEnteteFormulaire, false, 0, nullptr);
    TBytes reponse = requete.ExtraireReponse();
    TEffacementEnFin effacementReponse(reponse);
    return LireReponseJetons(reponse, requete.StatutReponse(), requete.TypeMimeReponse(), AConfig);
  } catch (const std::exception&) {
    return false;
  }
}

uint8_t TServiceVeskActualisationJetonsOAuthSmtp::ActualiserJetons(
    IStockageParametresInternet& AStockage, const IPtr<ISessionsClientsHttp>& ASessionsHttp) {
  if (AStockage.GetComptesExpediteur().EnvoyerSurLeServeur) return emjEnvoiParServeur;
  const TypeConfigSmtp config = AStockage.GetConfigSmtp();
  if (config.ParametresIncomplets()) return emjConfigIncomplete;
  if (!config.AvecAuthentification ||
      config.GenreAuthentification != TypeGenreAuthentificationSmtp::gasOAuth)
    return emjSansOAuth;
  const int64_t maintenant = Horloge().Tick();
  const int64_t expiration = config.ConfigOAuth.ExpirationJetonAcces;
  // At tick 1000000, an expiry of 1300001 is still far enough off, while 1300000 starts a refresh.
  if (maintenant + kMargeExpirationMs < expiration) return emjJetonUtilisable;
  // Inside the margin a refresh is attempted, but its state is reported only once the token has
  // expired. With two minutes left the caller still gets emjJetonUtilisable and can go on working.
  uint8_t etat = emjActualisationEnCours;
  // A stop request prevents new requests only; one already under way is still reported as running.
  if (FArretDemande && !GetActif())
    etat = emjActualisationImpossible;
  else if (!GetActif())
    etat = DemarrerRequete(config, AStockage, ASessionsHttp);
  // About to expire, but still usable.
  if (maintenant < expiration) return emjJetonUtilisable;
  return etat;
}

uint8_t TServiceVeskActualisationJetonsOAuthSmtp::DemarrerRequete(
    const TypeConfigSmtp& AConfig, IStockageParametresInternet& AStockage,
    const IPtr<ISessionsClientsHttp>& ASessionsHttp) {
  TBytes corps = CorpsRequeteActualisation(AConfig.ConfigOAuth);
  TEffacementEnFin effacement(corps);
  // Taken now because corps is moved into the thread below.
  TBytes empreinte = Sha256Octets(corps);
  const String& url = AConfig.ConfigOAuth.PointTermJeton;
  // All three conditions must hold to refuse: a new URL, or a body changed by another secret or
  // refresh token, is sent at once whatever the delay.
  if (Horloge().Tick() < FNePasReessayerAvant && url == FUrlDerniereRequete &&
      empreinte == FEmpreinteDerniereRequete)
    return emjActualisationImpossible;
  // Recorded before the endpoint check, so that a refusal is remembered for this exact URL and
  // body.
  FUrlDerniereRequete = url;
  FEmpreinteDerniereRequete = std::move(empreinte);
  if (!UrlAccepteSecrets(url)) {
    // Refused before any byte leaves, as an answer without tokens would be.
    FNePasReessayerAvant = kJamais;
    return emjActualisationImpossible;
  }
  auto* thread = new TThreadRequeteHttp(*ASessionsHttp, url, u"POST", kEnteteFormulaire,
                                        std::move(corps), {}, 0, kDelaiConnexionMs,
                                        kDelaiEnvoiMs, kDelaiReceptionMs);
  try {
    thread->Demarrer();
  } catch (...) {
    // The thread is handed over only by Enregistrer, so until then a failed start must destroy it
    // here.
    Detruire(thread);
    throw;
  }
  // Set only after a successful start, so that a failure leaves no store behind. The answer cannot
  // come in between, as it is handled on this same main thread.
  FStockage = &AStockage;
  FSessionsHttp = ASessionsHttp;
  Enregistrer(thread);
  return emjActualisationEnCours;
}

void TServiceVeskActualisationJetonsOAuthSmtp::TraiterResultat(
    const TBytes& AReponse, StringView AStatut, StringView, StringView ATypeMime,
    const TypeTabEntetesReponse&, std::exception_ptr& AException) {
  // Read again from the store, not kept from the start, so that edits made during the request are
  // seen and not overwritten. The body is rebuilt only to compare its digest.
  TypeConfigSmtp config = FStockage->GetConfigSmtp();
  TBytes corps = CorpsRequeteActualisation(config.ConfigOAuth);
  TEffacementEnFin effacement(corps);
  // Settings edited meanwhile: the answer is for settings that are gone.
  if (config.ConfigOAuth.PointTermJeton != FUrlDerniereRequete ||
      Sha256Octets(corps) != FEmpreinteDerniereRequete)
    return;
  if (AException) {
    FNePasReessayerAvant = Horloge().Tick() + kDelaiApresEchecReseauMs;
  } else if (LireReponseJetons(AReponse, AStatut, ATypeMime, config.ConfigOAuth)) {
    FNePasReessayerAvant = 0;
    // Reached only when the whole answer was read, so a half-filled config is never stored.
    FStockage->SetConfigSmtp(config);
  } else {
    // An answer without usable tokens blocks this request until its URL or body changes, unlike a
    // network failure, which only delays it.
    FNePasReessayerAvant = kJamais;
  }
}

void TServiceVeskActualisationJetonsOAuthSmtp::ApresTraitement() {
  // Both fields are emptied before ActualiserJetons, which may start a request that sets them
  // again; clearing them afterwards would erase the new request's store.
  IStockageParametresInternet* stockage = std::exchange(FStockage, nullptr);
  const IPtr<ISessionsClientsHttp> sessions = std::move(FSessionsHttp);
  // Starts a further request only when the settings changed during this one.
  if (!FArretDemande) ActualiserJetons(*stockage, sessions);
}

IPtr<IServiceVeskActualisationJetonsOAuthSmtp> CreerServiceActualisationJetonsOAuthSmtp() {
  return CreerReference<IServiceVeskActualisationJetonsOAuthSmtp,
                        TServiceVeskActualisationJetonsOAuthSmtp>();
}
