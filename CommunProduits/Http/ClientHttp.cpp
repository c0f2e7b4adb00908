/*
 * Runs an HTTP request as a libcurl transfer on a worker while the calling thread waits in
 * Executer. The worker's callbacks store headers and body and post records to a queue guarded by
 * FSectionCritique; the caller drains it, supplies further body chunks and stops on an error or on
 * the closing record. A 407 answer can bring new proxy credentials and another send of the same
 * data. The request keeps its client locked from construction to destruction. An interruption is a
 * flag that the callbacks test and that a new send does not clear.
 */
#include "CommunProduits/Http/ClientHttp.h"

#include <algorithm>
#include <cstring>

#include "CommunProduits/Base/Format.h"
#include "CommunProduits/Execution/ArretApplication.h"
#include "CommunProduits/Http/AncresConfianceHttp.h"
#include "CommunProduits/Http/ExceptionWinhttp.h"
#include "CommunProduits/Http/ProxiesHttp.h"
#include "CommunProduits/Http/TravailleursHttp.h"
#include "CommunProduits/Objets/Modele/ObjetInterfacable.h"
#include "CommunProduits/Objets/Texte/Casse.h"
#include "CommunProduits/Objets/Temps/Horodatage.h"
#include "CommunProduits/Securite/Crypto/Effacement.h"

namespace {

constexpr uint32_t kParametreIncorrect = 87;
// A body announced larger than this is not reserved ahead: it grows as it arrives.
constexpr uint64_t kReservationMax = 256ull << 20;

// Holds when the worker has queued a record, or, with the interruption's address, when the
// request is interrupted or the application stops.
class TConditionFinDAttenteRequeteHttp
    : public TImplemente<TObjetInterfacable, IConditionFinDAttente> {
 public:
  KZ_CLASSE(TConditionFinDAttenteRequeteHttp, TObjetInterfacable)
  TConditionFinDAttenteRequeteHttp(const std::atomic<bool>& ANotificationEnAttente,
                                   const std::atomic<bool>* AInterrompue)
      : TImplemente(true),
        FNotificationEnAttente(ANotificationEnAttente),
        FInterrompue(AInterrompue) {}

  bool EstAtteinte(bool AArretDemande, bool AApresTraitements) override {
    (void)AApresTraitements;
    // Without the interruption's address, neither an interruption nor the application's stop ends
    // the wait. ArreterTravailleur needs this, as it has to stay until the worker has closed.
    return FNotificationEnAttente.load() ||
           (FInterrompue != nullptr && (AArretDemande || FInterrompue->load()));
  }

 private:
  const std::atomic<bool>& FNotificationEnAttente;
  const std::atomic<bool>* FInterrompue;
};

// Names the step that failed when the transfer's result does not name a call itself.
const char16_t* NomApi(uint32_t AApi) {
  switch (AApi) {
    case ApisHttp::RecevoirReponse:
      return u"API_RECEIVE_RESPONSE";
    case ApisHttp::LireDonnees:
      return u"API_READ_DATA";
    case ApisHttp::EcrireDonnees:
      return u"API_WRITE_DATA";
    case ApisHttp::EnvoyerRequete:
      return u"API_SEND_REQUEST";
    default:
      return u"";
  }
}

// The scheme is the first word of the header, in any case: "Basic realm=x" gives "basic". Without
// a space the whole text is taken; an unknown scheme gives 0.
uint32_t SchemaNomme(StringView AEntete) {
  const String nom = MinusculesInvariantes(AEntete.substr(0, AEntete.find(u' ')));
  if (nom == u"basic") return SchemasAuthHttp::Basic;
  if (nom == u"ntlm") return SchemasAuthHttp::Ntlm;
  if (nom == u"passport1.4") return SchemasAuthHttp::Passport;
  if (nom == u"digest") return SchemasAuthHttp::Digest;
  if (nom == u"negotiate") return SchemasAuthHttp::Negotiate;
  return 0;
}

TypeNotificationCallbackWinHttp Notification(uint32_t AGenre, uint64_t AOctets = 0) {
  TypeNotificationCallbackWinHttp notification;
  notification.Genre = AGenre;
  notification.Octets = AOctets;
  return notification;
}

// Splits on either CR or LF and drops empty pieces. "A: 1\r\nB: 2" is cut at 4, gives nothing at 5
// between CR and LF, then yields "B: 2" from 6.
std::vector<std::string> LignesEntetes(StringView ATexte) {
  std::vector<std::string> lignes;
  size_t debut = 0;
  while (debut <= ATexte.size()) {
    size_t fin = ATexte.find_first_of(u"\r\n", debut);
    if (fin == StringView::npos) fin = ATexte.size();
    if (fin > debut) lignes.push_back(EnUtf8(ATexte.substr(debut, fin - debut)));
    // Moving past the end, to size + 1, is what stops the loop after the last line.
    debut = fin + 1;
  }
  return lignes;
}

[[noreturn]] void RaiserInterruption() { throw EAbort(u"La requête HTTP a été interrompue."); }

}  // namespace

// Session

TSessionClientsHttp::TSessionClientsHttp(const TypeInfoCreationSessionClientsHttp& AInfoCreation)
    : FInfoCreation(AInfoCreation) {}

TSessionClientsHttp::~TSessionClientsHttp() = default;

// Options reads these settings at each send, so a change reaches the next send and not a transfer
// whose options are already built.
void TSessionClientsHttp::Reconfigurer(const TypeInfoProxyHttp& AInfoProxy,
                                       bool AAnciennesVersionsTLS) {
  FInfoCreation.InfoProxy = AInfoProxy;
  FInfoCreation.AnciennesVersionsTLS = AAnciennesVersionsTLS;
}

// Names no proxy and leaves the output string untouched.
bool TSessionClientsHttp::GetProxyPourServeur(StringView, uint16_t, bool, const IPtr<IAttente>&,
                                              String&) {
  return false;
}

// Offers no credentials and leaves the output structure untouched.
bool TSessionClientsHttp::GetInfoAuthProxy(StringView, uint32_t, uint32_t, TypeInfoAuthHttp&) {
  return false;
}

// Connection

TClientHttp::TClientHttp(TSessionClientsHttp& ASession, StringView ANomServeur, uint16_t APortTcp)
    : FSession(ASession), FNomServeur(ANomServeur), FPortTcp(APortTcp) {}

// Request

TRequeteHttp::TRequeteHttp(TClientHttp& AClient, const IPtr<IAttente>& AAttente,
                           StringView AMethode, StringView AParamUrl, bool AHttps,
                           bool APragmaNoCache, StringView AVersionHttp)
    : FClient(AClient),
      FAttente(AAttente),
      FMethode(AMethode.empty() ? u"GET" : AMethode),
      FParamUrl(AParamUrl),
      FHttps(AHttps),
      FPragmaNoCache(APragmaNoCache),
      FVersionHttpAttendue(AVersionHttp.empty() ? u"HTTP/1.1" : AVersionHttp) {
  // Checked before the client is locked, so this throw has nothing to release.
  if (FVersionHttpAttendue != u"HTTP/1.0" && FVersionHttpAttendue != u"HTTP/1.1")
    throw EExceptionWinhttp(kParametreIncorrect, u"WinHttpOpenRequest");
  FClient.Verrouiller();
  // The destructor does not run for an object whose constructor throws, so the lock must be
  // released here.
  try {
    if (!FClient.GetProxyPourServeur(AHttps, FAttente, FProxy)) FProxy.clear();
    TypeInfoAuthHttp info;
    // Credentials are asked for ahead of any 407, with 0 for both scheme arguments because no
    // proxy has stated its schemes yet.
    if (!FProxy.empty() && FClient.GetInfoAuthProxy(FProxy, 0, 0, info)) SetInfoAuthProxy(info);
  } catch (...) {
    FClient.Deverrouiller();
    throw;
  }
}

// The worker uses this object and its client, so it must have ended before the client is unlocked
// and the members go.
TRequeteHttp::~TRequeteHttp() {
  ArreterTravailleur();
  FClient.Deverrouiller();
}

// Interrupts a running transfer and waits for its closing record, discarding the others. Does
// nothing when no worker was started or when it was already joined.
void TRequeteHttp::ArreterTravailleur() {
  if (!FTravailleur.valid()) return;
  Interrompre();
  bool fermee = false;
  // Waits without the interruption test: the flag has just been set, and testing it would make
  // each wait return at once and turn this loop into a spin.
  while (!fermee)
    for (const TypeNotificationCallbackWinHttp& n : Attendre(false))
      fermee = fermee || n.Genre == NotificationsHttp::FermetureHandle;
  Rejoindre();
}

void TRequeteHttp::SetInfoAuthProxy(const TypeInfoAuthHttp& AInfoAuthProxy) {
  FInfoAuthProxy = AInfoAuthProxy;
}

void TRequeteHttp::AffecterTimeOuts(int32_t AnResolveTimeout, int32_t AnConnectTimeout,
                                    int32_t AnSendTimeout, int32_t AnReceiveTimeout) {
  // libcurl resolves within the connection's time-out.
  (void)AnResolveTimeout;
  // Negative delays become 0. For sending and receiving, 0 switches off the inactivity test in
  // Progression.
  FDelaiConnexion = std::max(AnConnectTimeout, 0);
  FDelaiEnvoi = std::max(AnSendTimeout, 0);
  FDelaiReception = std::max(AnReceiveTimeout, 0);
}

// May be called from another thread. Both sides can be asleep, the worker waiting for a body chunk
// and the caller waiting for a record, so both are woken.
void TRequeteHttp::Interrompre() {
  FInterrompue = true;
  {
    // Taking the lock, even for nothing, closes a gap: a worker that read the flag as false under
    // this lock is asleep by now and will get the notification, instead of missing it just before
    // sleeping.
    std::lock_guard verrou(FSectionCritique);
  }
  FMorceauDisponible.notify_all();
  FAttente->Reveiller(nullptr);
}

// Headers are read under the lock because the worker adds lines to them during the transfer.
String TRequeteHttp::GetEnteteHttpParNumero(uint32_t ANumero) const {
  std::lock_guard verrou(FSectionCritique);
  return FEntetes.ParNumero(ANumero);
}

String TRequeteHttp::GetEnteteHttpParNom(StringView ANom) const {
  std::lock_guard verrou(FSectionCritique);
  return FEntetes.ParNom(ANom);
}

// Gathers everything the worker needs into one structure, so that the transfer does not depend on
// session settings changing meanwhile. Also sets FProxyEffectif, which RepondreAuthProxy uses
// later.
TOptionsTransfertHttp TRequeteHttp::Options() {
  const TypeInfoCreationSessionClientsHttp& info = FClient.Session().InfoCreation();
  TOptionsTransfertHttp options;
  const String& hote = FClient.NomServeur();
  String url = FHttps ? u"https://" : u"http://";
  url += hote.find(u':') == String::npos ? hote : u"[" + hote + u"]";
  // Port 0 is left out, which leaves the scheme's default port.
  if (FClient.PortTcp() != 0) url += Format(u":%d", {FClient.PortTcp()});
  if (!FParamUrl.starts_with(u'/')) url += u'/';
  options.Url = EnUtf8(url + FParamUrl);
  options.Methode = EnUtf8(FMethode);
  options.UserAgent = EnUtf8(info.UserAgent);
  options.Http10 = FVersionHttpAttendue == u"HTTP/1.0";
  if (FPragmaNoCache) {
    options.Entetes.emplace_back("Pragma: no-cache");
    options.Entetes.emplace_back("Cache-Control: no-cache");
  }

  TypeInfoProxyHttp proxy = info.InfoProxy;
  if (proxy.GenreConfig == GenresConfigProxyHttp::ParDefaut)
    proxy = TypeInfoProxyHttp::GetConfigProxyParDefaut();
  // A proxy obtained for this server goes first and skips the exclusion list; the configured one
  // applies only if the host is not excluded.
  FProxyEffectif = FProxy;
  if (FProxyEffectif.empty() && proxy.GenreConfig == GenresConfigProxyHttp::Nomme &&
      !HoteSansProxy(proxy.PasDeProxyPour, hote))
    FProxyEffectif = proxy.ServeurProxy;
  // The text may hold a proxy per protocol; the one for the request's scheme is kept, and an empty
  // result means no named proxy.
  FProxyEffectif =
      AdresseProxyPourProtocole(TexteEnProxiesHttp(FProxyEffectif), FHttps ? u"https" : u"http");
  if (!FProxyEffectif.empty()) {
    options.GenreProxy = TypeProxyTransfertHttp::Nomme;
    options.Proxy = EnUtf8(FProxyEffectif);
  } else if (proxy.GenreConfig == GenresConfigProxyHttp::Automatique) {
    options.GenreProxy = TypeProxyTransfertHttp::Environnement;
  }
  // Passport has no libcurl scheme: those credentials are not applied.
  if (FInfoAuthProxy && FInfoAuthProxy->Schema != SchemasAuthHttp::Passport) {
    options.SchemaAuthProxy = FInfoAuthProxy->Schema;
    String utilisateur = FInfoAuthProxy->Identifiant.GetLoginEnClair();
    String motDePasse = FInfoAuthProxy->MotDePasse.GetMotDePasseEnClair();
    options.UtilisateurProxy = EnUtf8(utilisateur);
    options.MotDePasseProxy = EnUtf8(motDePasse);
    // Wipes the clear-text copies made here. The UTF-8 copies must outlive this call for the
    // transfer, and Rejoindre wipes them.
    Effacer(utilisateur);
    Effacer(motDePasse);
  }

  options.VersionsTlsDuSysteme = info.UtiliserVersionsTLSDuSysteme;
  options.SansTls1_3 = info.SansSupportTls1_3;
  options.AnciennesVersionsTls = info.AnciennesVersionsTLS;
  options.DelaiConnexionMs = FDelaiConnexion;
  return options;
}

// Resets all per-transfer state, then starts the worker. No other worker may be running: the
// fields set without the lock belong to it once it starts. FInterrompue is left as it is.
void TRequeteHttp::Envoyer(const TBytes& ADonnees, std::vector<std::string> AEntetes,
                           uint64_t ATailleTotale) {
  FOptions = Options();
  FOptions.Entetes.insert(FOptions.Entetes.end(), std::make_move_iterator(AEntetes.begin()),
                          std::make_move_iterator(AEntetes.end()));
  const bool avecCorps = FMethode == u"POST" || FMethode == u"PUT";
  // -1 means no body at all, 0 an empty one. A GET with a total of 0 gives -1, a POST with 0 gives
  // 0, and a GET with 5 gives 5.
  FOptions.TailleCorps = ATailleTotale > 0 || avecCorps ? static_cast<int64_t>(ATailleTotale) : -1;
  FDonnees = ADonnees;
  FTailleTotale = ATailleTotale;
  FEnvoyes = 0;
  FMorceauEnCours.clear();
  FPositionMorceau = 0;
  FCorps.clear();
  FResultat = {};
  FEchec = 0;
  FPartie = false;
  FEntetesRecues = false;
  FDernierMouvement = MaintenantTick();
  // -1 differs from any real count, so the first Progression registers as movement.
  FRecus = FEmis = -1;
  {
    // The header getters may run on another thread, hence the lock for these fields.
    std::lock_guard verrou(FSectionCritique);
    FEntetes = {};
    FMorceau.clear();
    FMorceauPret = false;
  }
  // Must stay last: the worker reads the fields above as soon as it starts.
  FTravailleur = LancerTravailHttp([this] { Travailler(); });
}

// Body of the worker: runs the transfer, with this object receiving its callbacks, then turns the
// result into a final record followed by the closing one.
void TRequeteHttp::Travailler() {
  FResultat = ExecuterTransfertHttp(FClient.Session().Partage(), FOptions, *this);
  TypeNotificationCallbackWinHttp fin;
  // A proxy refusing CONNECT, or a redirect not followed, answers like any response.
  const bool reponse = FEchec == 0 && (FResultat.CodeCurl == 0 || FResultat.StatutConnect == 407 ||
                                       FResultat.RedirectionRefusee);
  if (reponse) {
    fin.Genre = NotificationsHttp::LectureTerminee;
  } else {
    fin.Genre = NotificationsHttp::ErreurRequete;
    // The failing step is deduced from how far the transfer got: not sent yet, body incomplete, no
    // headers received, or reading the body.
    fin.Api = !FPartie                       ? ApisHttp::EnvoyerRequete
              : FEmis < static_cast<int64_t>(FTailleTotale) && FOptions.TailleCorps > 0
                  ? ApisHttp::EcrireDonnees
              : !FEntetesRecues ? ApisHttp::RecevoirReponse
                                : ApisHttp::LireDonnees;
    // A failure decided by a callback, such as a delay or a size limit, takes precedence: libcurl
    // would report no more than an aborted transfer.
    fin.Code = FEchec != 0 ? FEchec : FResultat.Code;
    if (FEchec == 0) fin.Texte = FResultat.Texte;
    fin.Appel = FResultat.Appel.empty() || FEchec != 0 ? String(NomApi(fin.Api)) : FResultat.Appel;
  }
  // Both records go in under one lock, so the caller gets them in the same batch. Executer can
  // then throw on the error without leaving a closing record behind for the next send.
  std::lock_guard verrou(FSectionCritique);
  FNotifications.push_back(std::move(fin));
  FNotifications.push_back(Notification(NotificationsHttp::FermetureHandle));
  FNotificationEnAttente = true;
  FAttente->Reveiller(nullptr);
}

// Queues a record for the calling thread. Without AReveiller it stays until another record, or an
// interruption, ends the wait.
void TRequeteHttp::Poster(TypeNotificationCallbackWinHttp ANotification, bool AReveiller) {
  {
    std::lock_guard verrou(FSectionCritique);
    FNotifications.push_back(std::move(ANotification));
    if (!AReveiller) return;
    FNotificationEnAttente = true;
  }
  FAttente->Reveiller(nullptr);
}

// Returns the queued records in order and empties the queue. With AAvecInterruption, an empty
// result means that an interruption or the application's stop ended the wait.
std::vector<TypeNotificationCallbackWinHttp> TRequeteHttp::Attendre(bool AAvecInterruption) {
  FAttente->Attendre(CreerReference<IConditionFinDAttente, TConditionFinDAttenteRequeteHttp>(
                         FNotificationEnAttente, AAvecInterruption ? &FInterrompue : nullptr),
                     0);
  std::lock_guard verrou(FSectionCritique);
  // The flag is cleared and the queue taken under the same lock; otherwise a record posted in
  // between could sit there with its signal lost.
  FNotificationEnAttente = false;
  return std::exchange(FNotifications, {});
}

void TRequeteHttp::Rejoindre() {
  // Waits for the worker to finish and consumes the future, so a later ArreterTravailleur finds
  // nothing to stop.
  FTravailleur.get();
  Effacer(FOptions.UtilisateurProxy);
  Effacer(FOptions.MotDePasseProxy);
}

void TRequeteHttp::Executer(const TBytes& ADonnees, StringView AEntetesSupplementaires,
                            bool AVerifierVersionHttp, uint64_t ATailleTotale,
                            const TGetDonneesAEnvoyer& ADonneesAEnvoyerCallback) {
  // A transfer left running by an Executer that raised ends first; the request stays interrupted.
  ArreterTravailleur();
  // The announced size may exceed ADonnees, the callback then supplying the rest: 100 bytes of
  // data with a total of 300 leave 200 to ask for. A total of 0 means the size of ADonnees.
  const uint64_t total = ATailleTotale != 0 ? ATailleTotale : ADonnees.size();
  // Kept for the whole call because a proxy authentication sends the same headers again.
  const std::vector<std::string> entetes = LignesEntetes(AEntetesSupplementaires);
  Envoyer(ADonnees, entetes, total);
  bool termine = false;
  while (!termine) {
    const std::vector<TypeNotificationCallbackWinHttp> notifications = Attendre(true);
    // Nothing queued means the wait ended for another reason: this request's interruption, or else
    // the application's stop. The worker is left running; the next Executer or the destructor ends
    // it.
    if (notifications.empty()) {
      if (FInterrompue) RaiserInterruption();
      throw CreerExceptionArretApplication();
    }
    for (const TypeNotificationCallbackWinHttp& n : notifications) {
      switch (n.Genre) {
        case NotificationsHttp::EnvoiTermine:
        case NotificationsHttp::EcritureTerminee: {
          TBytes morceau;
          // The callback receives the count of bytes already sent. With no callback the chunk
          // stays empty, and CorpsAEnvoyer fails the transfer.
          if (ADonneesAEnvoyerCallback) morceau = ADonneesAEnvoyerCallback(n.Octets);
          {
            // The callback ran before this lock, so a slow one does not hold up the other users of
            // the section.
            std::lock_guard verrou(FSectionCritique);
            FMorceau = std::move(morceau);
            FMorceauPret = true;
          }
          FMorceauDisponible.notify_all();
          break;
        }
        case NotificationsHttp::ErreurRequete:
          Rejoindre();
          // An interruption fails the transfer from the worker's callbacks: that failure is it.
          if (FInterrompue) RaiserInterruption();
          throw EExceptionWinhttp(n.Code, n.Appel, n.Texte);
        case NotificationsHttp::FermetureHandle:
          // FCorps belongs to the worker until it is joined, so the body may be moved only after
          // this.
          Rejoindre();
          FReponse = std::move(FCorps);
          // A new send clears FReponse's source and the counters, and asks the callback again for
          // the bytes after ADonnees; the callback must be able to supply them twice.
          if (RepondreAuthProxy())
            Envoyer(ADonnees, entetes, total);
          else
            termine = true;
          break;
        default:
          break;
      }
    }
  }
  if (AVerifierVersionHttp) VerifierVersion();
}

// Decides whether a 407 deserves another send. False leaves the 407 as the request's answer.
bool TRequeteHttp::RepondreAuthProxy() {
  if (StatutReponse() != u"407") return false;
  const uint32_t premier = SchemaNomme(GetEnteteHttpParNom(u"Proxy-Authenticate"));
  // The credentials just refused go with the question: a session that would give the same ones
  // again answers false instead, or asks for others, and the request is not sent without end.
  TypeInfoAuthHttp info = FInfoAuthProxy.value_or(TypeInfoAuthHttp{});
  if (!FClient.GetInfoAuthProxy(FProxyEffectif, FResultat.SchemasProxy, premier, info))
    return false;
  SetInfoAuthProxy(info);
  return true;
}

// Throws for one case only: an HTTP/1.0 answer with status 407 to an HTTP/1.1 request, from a
// proxy offering NTLM. Any other answer returns quietly.
void TRequeteHttp::VerifierVersion() {
  const String statut = StatutReponse();
  const String version = VersionReponse();
  if (statut == u"200" || !(version < FVersionHttpAttendue) ||
      FVersionHttpAttendue != u"HTTP/1.1" || version != u"HTTP/1.0" || statut != u"407")
    return;
  const String entetes = TousLesEntetesReponse();
  if (entetes.find(u"Proxy-Authenticate: NTLM") == String::npos) return;
  // The version is matched as a prefix after "(squid/", so "(squid/2.7.STABLE9)" is reported as
  // 2.7.
  for (const char16_t* versionSquid : {u"2.4", u"2.5", u"2.6", u"2.7", u"3.0", u"3.1"})
    if (entetes.find(u"(squid/" + String(versionSquid)) != String::npos)
      throw Exception(Format(u"L'authentification Windows a échoué car vous utilisez la version "
                             u"%0:s de Squid qui ne gère pas HTTP version 1.1\r\nEntêtes HTTP "
                             u":\r\n%1:s",
                             {versionSquid, entetes}));
  throw Exception(Format(u"L'authentification Windows a échoué car vous utilisez un proxy qui ne "
                         u"gère pas HTTP version 1.1\r\nEntêtes HTTP :\r\n%s",
                         {entetes}));
}

// Worker callbacks

bool TRequeteHttp::EnteteRecu(std::string_view ALigne) noexcept {
  // False from a callback makes the transfer fail; Executer then sees the flag and raises the
  // interruption in place of that error.
  if (FInterrompue) return false;
  bool finBloc = false;
  String longueur;
  {
    std::lock_guard verrou(FSectionCritique);
    // True marks the end of a header block; the length is read under the same lock, while the
    // block is complete.
    finBloc = FEntetes.AjouterLigne(ALigne);
    if (finBloc) longueur = FEntetes.ParNom(u"Content-Length");
  }
  if (finBloc) {
    FEntetesRecues = true;
    // The announced size is reserved once, within a bound: the body is then never moved.
    uint64_t taille = 0;
    // Twelve digits at most keep the number below 10^12, far from overflowing 64 bits. A longer or
    // non-numeric length is ignored, and CorpsRecu still enforces the limit.
    bool lisible = !longueur.empty() && longueur.size() <= 12;
    for (char16_t c : longueur) {
      lisible = lisible && c >= u'0' && c <= u'9';
      taille = taille * 10 + (c - u'0');
    }
    // Refuses as soon as the size is announced, before any of that body is stored. A limit of 0
    // means none.
    if (lisible && FTailleReponseMax != 0 && taille > FTailleReponseMax) {
      FEchec = CodesWinhttp::ReponseTropGrande;
      return false;
    }
    if (lisible && taille <= kReservationMax && FCorps.empty()) FCorps.reserve(taille);
    // Nothing waits for it: it goes with the next record instead of waking the thread.
    Poster(Notification(NotificationsHttp::EntetesDisponibles), false);
  }
  return true;
}

bool TRequeteHttp::CorpsRecu(std::span<const uint8_t> AOctets) noexcept {
  if (FInterrompue) return false;
  // Compares with the room left instead of adding sizes: with a limit of 10 and 8 bytes held, 2
  // more pass and 3 fail. The body held stays within the limit, so the subtraction does not wrap.
  if (FTailleReponseMax != 0 && AOctets.size() > FTailleReponseMax - FCorps.size()) {
    FEchec = CodesWinhttp::ReponseTropGrande;
    return false;
  }
  FCorps.insert(FCorps.end(), AOctets.begin(), AOctets.end());
  return true;
}

// Fills libcurl's buffer from FDonnees first, then from chunks handed over by Executer. Returns
// the bytes written, 0 once the total is sent, or -1 to fail the transfer.
int64_t TRequeteHttp::CorpsAEnvoyer(std::span<uint8_t> ADestination) noexcept {
  size_t donnes = 0;
  while (donnes < ADestination.size() && FEnvoyes < FTailleTotale) {
    if (FInterrompue) return -1;
    const bool depuisDonnees = FEnvoyes < FDonnees.size();
    if (!depuisDonnees && FPositionMorceau == FMorceauEnCours.size()) {
      // Hands over what is already copied before blocking for a chunk. With 100 bytes of data, a
      // total of 300 and a buffer of 64, calls return 64, then 36, and the third asks for a chunk
      // at 100.
      if (donnes > 0) break;
      // The next chunk comes from the thread running Executer.
      Poster(Notification(FEnvoyes == FDonnees.size() ? NotificationsHttp::EnvoiTermine
                                                      : NotificationsHttp::EcritureTerminee,
                          FEnvoyes));
      std::unique_lock verrou(FSectionCritique);
      // An interruption also ends this wait; otherwise a caller that has stopped supplying chunks
      // would leave the worker blocked.
      FMorceauDisponible.wait(verrou, [this] { return FMorceauPret || FInterrompue; });
      if (FInterrompue) return -1;
      // Cleared as the chunk is taken, so the next request waits for a new one instead of reusing
      // this moved-from buffer.
      FMorceauPret = false;
      FMorceauEnCours = std::move(FMorceau);
      FPositionMorceau = 0;
      // An empty chunk before the total is reached means that the announced size cannot be met.
      if (FMorceauEnCours.empty()) return -1;
      continue;
    }
    const std::span<const uint8_t> source =
        depuisDonnees ? std::span<const uint8_t>(FDonnees).subspan(FEnvoyes)
                      : std::span<const uint8_t>(FMorceauEnCours).subspan(FPositionMorceau);
    // Bounded by the source, the room in the buffer and the total; a chunk longer than what
    // remains is cut there.
    const size_t n = static_cast<size_t>(std::min<uint64_t>(
        {source.size(), ADestination.size() - donnes, FTailleTotale - FEnvoyes}));
    std::memcpy(ADestination.data() + donnes, source.data(), n);
    donnes += n;
    FEnvoyes += n;
    if (!depuisDonnees) FPositionMorceau += n;
  }
  return static_cast<int64_t>(donnes);
}

// Serves as the inactivity watchdog: a change in either counter restarts the clock, so a slow but
// moving transfer is not cut off.
bool TRequeteHttp::Progression(int64_t ARecus, int64_t AEnvoyes) noexcept {
  if (FInterrompue) return false;
  const int64_t maintenant = MaintenantTick();
  if (ARecus != FRecus || AEnvoyes != FEmis) {
    FRecus = ARecus;
    FEmis = AEnvoyes;
    FDernierMouvement = maintenant;
    return true;
  }
  // Until the request has gone out, the connection's own time-out applies, not these.
  if (!FPartie) return true;
  const bool envoi = FOptions.TailleCorps > 0 && AEnvoyes < FOptions.TailleCorps;
  const int64_t delai = envoi ? FDelaiEnvoi : FDelaiReception;
  // With a delay of 30000 and the last movement at 1000, 31000 still passes and 31001 fails.
  if (delai > 0 && maintenant - FDernierMouvement > delai) {
    FEchec = CodesWinhttp::DelaiDepasse;
    return false;
  }
  return true;
}

void TRequeteHttp::RequetePartie() noexcept {
  FPartie = true;
  // Restarts the clock so that time spent connecting does not count against the send or receive
  // delay.
  FDernierMouvement = MaintenantTick();
}

bool TRequeteHttp::PreparerContexteTls(void* AContexte) noexcept {
  // May be called from a noexcept method because the installer turns its exceptions into false.
  return InstallerAncresConfianceHttp(AContexte);
}
