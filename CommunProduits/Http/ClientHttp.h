#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <future>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "CommunProduits/Base/String.h"
#include "CommunProduits/Execution/Attente.h"
#include "CommunProduits/Http/EntetesHttp.h"
#include "CommunProduits/Http/InfoProxyHttp.h"
#include "CommunProduits/Objets/Nombres/Octets.h"
#include "CommunProduits/Plateforme/TransfertHttp.h"
#include "CommunProduits/Securite/Crypto/LoginOffusque.h"
#include "CommunProduits/Securite/Crypto/MotDePasseOffusque.h"

// The synchronous HTTP client: a session (user agent, proxy, TLS versions), a connection to one
// server and port, and a request sent and read to its end by Executer. Executer waits through the
// application's wait service while a worker thread runs the transfer, so the application keeps
// running meanwhile.

struct TypeInfoCreationSessionClientsHttp {
  String UserAgent;
  TypeInfoProxyHttp InfoProxy;
  bool UtiliserVersionsTLSDuSysteme = false;
  bool SansSupportTls1_3 = false;
  bool AnciennesVersionsTLS = false;  // TLS 1.0 and 1.1 allowed too
};

// Proxy credentials, kept obfuscated; made clear only for a transfer, and wiped after it.
struct TypeInfoAuthHttp {
  uint32_t Schema = 0;  // one SchemasAuthHttp bit
  TypeLoginOffusque Identifiant;
  TypeMotDePasseOffusque MotDePasse;
};

// What the worker reports, in WinHTTP's status numbers.
namespace NotificationsHttp {
inline constexpr uint32_t FermetureHandle = 0x800;
inline constexpr uint32_t EntetesDisponibles = 0x20000;
inline constexpr uint32_t LectureTerminee = 0x80000;
inline constexpr uint32_t EcritureTerminee = 0x100000;
inline constexpr uint32_t ErreurRequete = 0x200000;
inline constexpr uint32_t EnvoiTermine = 0x400000;
}  // namespace NotificationsHttp

// The asynchronous call that failed, as WinHTTP numbers it.
namespace ApisHttp {
inline constexpr uint32_t RecevoirReponse = 1;
inline constexpr uint32_t LireDonnees = 3;
inline constexpr uint32_t EcrireDonnees = 4;
inline constexpr uint32_t EnvoyerRequete = 5;
}  // namespace ApisHttp

struct TypeNotificationCallbackWinHttp {
  uint32_t Genre = 0;
  uint64_t Octets = 0;  // read complete: bytes read; write complete: bytes written
  uint32_t Api = 0;     // request error: the failed call, its name, code and text
  String Appel;
  uint32_t Code = 0;
  String Texte;
};

// The body bytes to send from AOffset on; called on the thread running Executer.
using TGetDonneesAEnvoyer = std::function<TBytes(uint64_t AOffset)>;

// Thread: the main thread, as the requests that use it. The four hooks let the HTTP-client
// configuration supply proxies, credentials and serialisation.
class TSessionClientsHttp {
 public:
  explicit TSessionClientsHttp(const TypeInfoCreationSessionClientsHttp& AInfoCreation);
  virtual ~TSessionClientsHttp();

  const TypeInfoCreationSessionClientsHttp& InfoCreation() const { return FInfoCreation; }
  TPartageHttp& Partage() { return FPartage; }

  // Keeps new proxy settings and TLS choice for the requests made from now on.
  void Reconfigurer(const TypeInfoProxyHttp& AInfoProxy, bool AAnciennesVersionsTLS);

  virtual void Verrouiller() {}
  virtual void Deverrouiller() {}
  virtual bool GetProxyPourServeur(StringView ANomServeur, uint16_t APortTcp, bool AHttps,
                                   const IPtr<IAttente>& AAttente, String& AProxy);
  virtual bool GetInfoAuthProxy(StringView AProxy, uint32_t ASchemasSupportes,
                                uint32_t APremierSchema, TypeInfoAuthHttp& AInfoAuth);

 private:
  TypeInfoCreationSessionClientsHttp FInfoCreation;
  TPartageHttp FPartage;
};

// One server and port; forwards the hooks to its session (not owned, outlives it).
class TClientHttp {
 public:
  TClientHttp(TSessionClientsHttp& ASession, StringView ANomServeur, uint16_t APortTcp);

  TSessionClientsHttp& Session() const { return FSession; }
  const String& NomServeur() const { return FNomServeur; }
  uint16_t PortTcp() const { return FPortTcp; }

  void Verrouiller() { FSession.Verrouiller(); }
  void Deverrouiller() { FSession.Deverrouiller(); }
  bool GetProxyPourServeur(bool AHttps, const IPtr<IAttente>& AAttente, String& AProxy) {
    return FSession.GetProxyPourServeur(FNomServeur, FPortTcp, AHttps, AAttente, AProxy);
  }
  bool GetInfoAuthProxy(StringView AProxy, uint32_t ASchemasSupportes, uint32_t APremierSchema,
                        TypeInfoAuthHttp& AInfoAuth) {
    return FSession.GetInfoAuthProxy(AProxy, ASchemasSupportes, APremierSchema, AInfoAuth);
  }

 private:
  TSessionClientsHttp& FSession;
  String FNomServeur;
  uint16_t FPortTcp;
};

// One request, executed once. Thread: the thread that made it (the wait service's), but
// Interrompre, from any thread. The session stays locked (Verrouiller) from creation to
// destruction; destruction waits for the worker's end, so no callback outlives the request.
class TRequeteHttp : private IRappelsTransfertHttp {
 public:
  // AVersionHttp: "HTTP/1.0" or "HTTP/1.1" (empty: 1.1); another raises EExceptionWinhttp(87,
  // "WinHttpOpenRequest").
  TRequeteHttp(TClientHttp& AClient, const IPtr<IAttente>& AAttente, StringView AMethode,
               StringView AParamUrl, bool AHttps, bool APragmaNoCache, StringView AVersionHttp);
  ~TRequeteHttp() override;
  TRequeteHttp(const TRequeteHttp&) = delete;
  TRequeteHttp& operator=(const TRequeteHttp&) = delete;

  void SetInfoAuthProxy(const TypeInfoAuthHttp& AInfoAuthProxy);
  // Milliseconds, 0 for none. Send and receive: no byte moved for that long (12002).
  void AffecterTimeOuts(int32_t AnResolveTimeout, int32_t AnConnectTimeout,
                        int32_t AnSendTimeout, int32_t AnReceiveTimeout);

  // Sends the request with ADonnees as body, then the chunks of ADonneesAEnvoyerCallback up to
  // ATailleTotale bytes in all (0: the size of ADonnees), and reads the response to its end.
  // Statuses are no errors: read StatutReponse. Raises EExceptionWinhttp on a failure, EAbort
  // when interrupted or when the application stops.
  void Executer(const TBytes& ADonnees, StringView AEntetesSupplementaires,
                bool AVerifierVersionHttp, uint64_t ATailleTotale,
                const TGetDonneesAEnvoyer& ADonneesAEnvoyerCallback);
  void Interrompre();
  // A response body above AOctets fails the transfer (12184) before it is held; 0: no bound.
  void LimiterTailleReponse(uint64_t AOctets) { FTailleReponseMax = AOctets; }

  String GetEnteteHttpParNumero(uint32_t ANumero) const;
  String GetEnteteHttpParNom(StringView ANom) const;

  String VersionReponse() const { return GetEnteteHttpParNumero(RequetesEntetesHttp::Version); }
  String StatutReponse() const { return GetEnteteHttpParNumero(RequetesEntetesHttp::Statut); }
  String StrStatutReponse() const {
    return GetEnteteHttpParNumero(RequetesEntetesHttp::TexteStatut);
  }
  String TypeMimeReponse() const { return GetEnteteHttpParNumero(RequetesEntetesHttp::TypeMime); }
  String TousLesEntetesReponse() const { return GetEnteteHttpParNumero(RequetesEntetesHttp::Brut); }
  String EncodageContenu() const {
    return GetEnteteHttpParNumero(RequetesEntetesHttp::EncodageContenu);
  }
  String SetCookie() const { return GetEnteteHttpParNumero(RequetesEntetesHttp::SetCookie); }
  String ContentRange() const {
    return GetEnteteHttpParNumero(RequetesEntetesHttp::PlageContenu);
  }
  String Range() const { return GetEnteteHttpParNumero(RequetesEntetesHttp::Plage); }
  String Location() const { return GetEnteteHttpParNumero(RequetesEntetesHttp::Emplacement); }
  String LastModified() const {
    return GetEnteteHttpParNumero(RequetesEntetesHttp::DerniereModification);
  }
  const TBytes& Reponse() const { return FReponse; }
  // Moves the body out, leaving Reponse empty.
  TBytes ExtraireReponse() { return std::move(FReponse); }

 private:
  // One run of the transfer on the worker; the last record it queues is FermetureHandle.
  void Envoyer(const TBytes& ADonnees, std::vector<std::string> AEntetes, uint64_t ATailleTotale);
  void Travailler();
  void Poster(TypeNotificationCallbackWinHttp ANotification, bool AReveiller = true);
  std::vector<TypeNotificationCallbackWinHttp> Attendre(bool AAvecInterruption);
  void Rejoindre();
  // Interrupts a running transfer and waits (ignoring the application's stop) for its end.
  void ArreterTravailleur();
  // The proxy's answer asked for credentials: true when the session gave some to try.
  bool RepondreAuthProxy();
  void VerifierVersion();
  TOptionsTransfertHttp Options();

  bool EnteteRecu(std::string_view ALigne) noexcept override;
  bool CorpsRecu(std::span<const uint8_t> AOctets) noexcept override;
  int64_t CorpsAEnvoyer(std::span<uint8_t> ADestination) noexcept override;
  bool Progression(int64_t ARecus, int64_t AEnvoyes) noexcept override;
  void RequetePartie() noexcept override;
  bool PreparerContexteTls(void* AContexte) noexcept override;

  TClientHttp& FClient;
  IPtr<IAttente> FAttente;
  String FMethode;
  String FParamUrl;
  bool FHttps;
  bool FPragmaNoCache;
  String FVersionHttpAttendue;
  String FProxy;          // named by the session for this server
  String FProxyEffectif;  // the proxy the transfer goes through, empty for none
  std::optional<TypeInfoAuthHttp> FInfoAuthProxy;
  int64_t FDelaiConnexion = 60000;
  int64_t FDelaiEnvoi = 30000;
  int64_t FDelaiReception = 30000;
  uint64_t FTailleReponseMax = 0;
  TBytes FReponse;

  // Shared with the worker, under FSectionCritique.
  mutable std::mutex FSectionCritique;
  std::condition_variable FMorceauDisponible;
  std::vector<TypeNotificationCallbackWinHttp> FNotifications;
  TEntetesHttp FEntetes;
  TBytes FMorceau;                 // the chunk handed to the worker
  bool FMorceauPret = false;
  std::atomic<bool> FNotificationEnAttente{false};
  std::atomic<bool> FInterrompue{false};

  // The current transfer: set before the worker starts, read by it; then the worker's own until
  // its last record.
  std::future<void> FTravailleur;  // the worker's run, ready once it touches nothing here
  TOptionsTransfertHttp FOptions;
  TBytes FDonnees;  // a copy: the worker may outlive an interrupted Executer
  uint64_t FTailleTotale = 0;
  uint64_t FEnvoyes = 0;      // body bytes handed to libcurl
  TBytes FMorceauEnCours;
  size_t FPositionMorceau = 0;
  TBytes FCorps;              // the body being received
  TResultatTransfertHttp FResultat;
  uint32_t FEchec = 0;        // a failure met by a callback (12002), 0: none
  bool FPartie = false;       // the request left
  bool FEntetesRecues = false;  // a header block ended
  int64_t FDernierMouvement = 0;
  int64_t FRecus = -1;
  int64_t FEmis = -1;
};
