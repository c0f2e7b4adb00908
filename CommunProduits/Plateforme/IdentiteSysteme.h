#pragma once

#include <cstdint>

#include "CommunProduits/Base/String.h"

// What the system says about itself, the user and the session. Any thread.

// uname's kernel release ("6.1.0-18-amd64") and machine ("x86_64"); empty when uname fails.
void LireNoyau(String& ARelease, String& AMachine);

// PRETTY_NAME of os-release (/etc/os-release, else /usr/lib/os-release, under the root
// override); empty when neither gives it.
String NomJoliSysteme();

// The effective user's login name; empty when the user database does not know it.
String NomConnexionUtilisateur();

// The process's audit session (/proc/self/sessionid), 0 when unset (services, daemons) or when
// the kernel keeps none. 0 on success, else the Windows code of the failure.
uint32_t LireSessionAudit(uint32_t& ASession);

// The host name cut at its first "." and the rest as domain; without a dot in the host name, the
// "domain" line of resolv.conf (under the root override), else empty. Nothing is asked of the
// network. 0 on success, else the Windows code of the failure.
uint32_t LireNomsReseau(String& AHote, String& ADomaine);
