#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "CommunProduits/Base/String.h"

// Detection of a PAC address (WPAD). DHCP has no counterpart here and finds nothing. By DNS the
// candidates are "wpad." before the machine's domain, then before that domain without its first
// label, and so on, down to the registrable domain: never "wpad." before a public suffix, whose
// server would belong to someone else.

namespace CiblesWpad {
inline constexpr uint32_t Dhcp = 1;
inline constexpr uint32_t Dns = 2;
}  // namespace CiblesWpad

// The candidate names for ADomaine, longest first; none for a public suffix or a single label.
std::vector<String> CandidatsWpad(StringView ADomaine);

// "http://" + the first candidate that AResoudre finds + "/wpad.dat"; empty when none.
String DetecterWpadDns(StringView ADomaine, const std::function<bool(StringView)>& AResoudre);

// The PAC address detected with the targets ACibles (CiblesWpad bits); empty when none.
using TDetecteurWpad = std::function<String(uint32_t ACibles)>;
String DetecterUrlWpad(uint32_t ACibles);
// Tests put their own detector; an empty one restores the machine's (its domain, its resolver).
void DefinirDetecteurWpad(TDetecteurWpad ADetecteur);
