#pragma once

#include <cstdint>

#include "CommunProduits/Base/String.h"
#include "CommunProduits/Http/ClientHttp.h"

// The proxy that a PAC file gives one URL. The file is downloaded directly (no proxy, no
// credentials) and kept per address for a while; its FindProxyForURL runs in the evaluator
// program, never in this process. Failures raise EExceptionWinhttp with "WinHttpGetProxyForUrl":
// 12167 for a file that does not download, 12166 for a script that fails or answers nothing usable.

namespace CodesAutoProxy {
inline constexpr uint32_t ScriptEnEchec = 12166;
inline constexpr uint32_t TelechargementImpossible = 12167;
inline constexpr uint32_t DetectionSansResultat = 12180;
}  // namespace CodesAutoProxy

inline constexpr StringView kAppelAutoProxy = u"WinHttpGetProxyForUrl";

// The evaluator program: "vevezoqov-pac" beside the running program unless one was set.
String CheminEvaluateurPac();
// Tests and installations that keep it elsewhere.
void DefinirCheminEvaluateurPac(StringView AChemin);

// Forgets the downloaded PAC files.
void ViderCacheScriptsPac();

// The PAC answer ("PROXY a:1; SOCKS s:2; DIRECT") as a proxy list: the addresses of the PROXY,
// HTTP and HTTPS entries in order, joined by ";"; empty for a direct connection (first entry
// DIRECT, or no such entry).
String ListeProxiesDeReponsePac(StringView AReponse);

// The proxy list for AUrl from the PAC file at AUrlConfig, downloaded with the user agent and
// TLS choice of AInfoSession. Thread: any, with AAttente its own.
String EvaluerProxiesPac(const TypeInfoCreationSessionClientsHttp& AInfoSession,
                         const IPtr<IAttente>& AAttente, StringView AUrlConfig, StringView AUrl);
