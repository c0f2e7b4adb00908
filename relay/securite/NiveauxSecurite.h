#pragma once

// The four security levels: what each sets in the blacklist (delays, limits, exit values, the
// nine counted events and their points) and in the presence-request limits. The two modes and the
// address lists are set apart and keep their values when the level changes.

#include <cstdint>

#include "relay/securite/BlackListageClientServeur.h"
#include "relay/securite/LimitationDemandeDePresence.h"

inline constexpr int32_t kNiveauSecuriteMin = 1;
inline constexpr int32_t kNiveauSecuriteParDefaut = 3;
inline constexpr int32_t kNiveauSecuriteMax = 4;

// The level's values, the events with the level's points, then the modes: with machines, an
// address's limit is ten times a machine's; without, address entries take the machine values; the
// no-blacklisting mode multiplies both limits by 1000, at most 2147483647. The modes always start
// from ALimiteMachine, the machine limit as the last level from 2 to 4 set it (kept by the
// caller), so that applying them again never compounds. Outside 1 to 4 only the modes apply.
void AppliquerNiveauSecurite(TBlackListageClientServeur& AMoteur, int32_t ANiveau,
                             int32_t& ALimiteMachine);

// Levels 1 to 4: 1000/0, 200/5, 100/20 and 50/30 answers a second / seconds of silence; any other
// level changes nothing.
void AppliquerLimitationDemandeDePresence(TLimitationDemandeDePresence& ALimitation,
                                          int32_t ANiveau);
