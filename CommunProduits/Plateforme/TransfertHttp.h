#pragma once

#include <array>
#include <cstdint>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "CommunProduits/Base/String.h"

// libcurl behind the HTTP client: a cache shared by the transfers of one session and one transfer
// run to its end on the calling thread. No exception crosses a libcurl callback: the callbacks
// below are noexcept, and a failure they meet is theirs to record before they stop the transfer.

// WinHTTP's authentication scheme bits, the ones sessions and proxies exchange.
namespace SchemasAuthHttp {
inline constexpr uint32_t Basic = 1;
inline constexpr uint32_t Ntlm = 2;
inline constexpr uint32_t Passport = 4;
inline constexpr uint32_t Digest = 8;
inline constexpr uint32_t Negotiate = 16;
}  // namespace SchemasAuthHttp

// DNS answers, TLS sessions, connections and cookies kept between the transfers that share it;
// any thread (libcurl takes its locks). It also keeps a few transfer handles between transfers:
// making one costs more than a small request.
class TPartageHttp {
 public:
  TPartageHttp();
  ~TPartageHttp();
  TPartageHttp(const TPartageHttp&) = delete;
  TPartageHttp& operator=(const TPartageHttp&) = delete;

  void* Handle() const { return FPartage; }

  // A transfer handle, null when none can be made. ANeuf: made now; a kept one holds the options
  // of its last transfer, but for its credentials.
  void* PrendreTransfert(bool& ANeuf);
  void RendreTransfert(void* AEasy);

 private:
  static void Verrouiller(void* AEasy, int ADonnees, int AAcces, void* AUtilisateur);
  static void Deverrouiller(void* AEasy, int ADonnees, void* AUtilisateur);

  void* FPartage = nullptr;
  std::array<std::mutex, 8> FVerrous;  // one per kind of shared data
  std::mutex FVerrouTransferts;
  std::vector<void*> FTransfertsLibres;  // guarded by FVerrouTransferts
};

enum class TypeProxyTransfertHttp { Aucun, Nomme, Environnement };

struct TOptionsTransfertHttp {
  std::string Url;
  std::string Methode = "GET";
  std::string UserAgent;
  bool Http10 = false;
  std::vector<std::string> Entetes;  // extra request lines, without CR LF
  int64_t TailleCorps = -1;          // bytes sent through CorpsAEnvoyer; -1: no body
  TypeProxyTransfertHttp GenreProxy = TypeProxyTransfertHttp::Aucun;
  std::string Proxy;  // host:port of a named HTTP proxy
  // Clear only for the transfer: the caller wipes them once it returns.
  uint32_t SchemaAuthProxy = 0;  // one SchemasAuthHttp bit, 0: none
  std::string UtilisateurProxy;
  std::string MotDePasseProxy;
  // TLS 1.2 up to 1.3 unless the system's versions are kept; 1.0 up when older ones are asked.
  bool VersionsTlsDuSysteme = false;
  bool SansTls1_3 = false;
  bool AnciennesVersionsTls = false;
  int64_t DelaiConnexionMs = 60000;  // 0: none
};

// Called on the transferring thread.
class IRappelsTransfertHttp {
 public:
  virtual ~IRappelsTransfertHttp() = default;
  // Each response line as received (status lines included, CR LF kept): false stops.
  virtual bool EnteteRecu(std::string_view ALigne) noexcept = 0;
  virtual bool CorpsRecu(std::span<const uint8_t> AOctets) noexcept = 0;
  // Fills ADestination with the next body bytes: their count, 0 at the end, -1 to stop.
  virtual int64_t CorpsAEnvoyer(std::span<uint8_t> ADestination) noexcept = 0;
  // Bytes moved so far; false stops.
  virtual bool Progression(int64_t ARecus, int64_t AEnvoyes) noexcept = 0;
  // The connection is ready and the request is about to leave.
  virtual void RequetePartie() noexcept = 0;
  // Gives the new TLS context (an OpenSSL SSL_CTX) its trust anchors; false refuses it.
  virtual bool PreparerContexteTls(void* AContexte) noexcept = 0;
};

struct TResultatTransfertHttp {
  int CodeCurl = 0;  // 0: the transfer completed
  // The failure as a WinHTTP code and its text (libcurl's, then its detail).
  uint32_t Code = 0;
  String Texte;
  // Not empty when the transfer could not be set up: the WinHTTP call the failure stands for.
  String Appel;
  long StatutConnect = 0;   // the proxy's answer to CONNECT, 0 when none was made
  // A redirect to a scheme not allowed (https to http) was not followed: its 3xx is the answer.
  bool RedirectionRefusee = false;
  uint32_t SchemasProxy = 0;  // SchemasAuthHttp bits the proxy offered
};

// Runs the transfer on the calling thread. Redirects are followed (at most 10), never from https
// to http; only http and https are spoken; peer and host are always verified.
TResultatTransfertHttp ExecuterTransfertHttp(TPartageHttp& APartage,
                                             const TOptionsTransfertHttp& AOptions,
                                             IRappelsTransfertHttp& ARappels);
