#pragma once

#include <cstddef>
#include <ctime>
#include <string>
#include <string_view>

// Runs a PAC script's FindProxyForURL in a duktape heap whose only bindings are the standard PAC
// functions. The script comes from the network: it sees no file, no process and no clock but the
// time given, and its heap is bounded.

// The time the date functions see: the local time and its offset from UTC.
struct TMomentPac {
  std::tm Local{};
  long DecalageUtcSecondes = 0;
};

// "2026-12-14T21:05:00+01:00" (the offset may be "Z"); false when the text is not so.
bool LireMomentPac(std::string_view ATexte, TMomentPac& AMoment);

// The answer of FindProxyForURL(AUrl, AHote) of AScript, in AReponse; false with the reason in
// AErreur when the script does not compile, has no such function, raises, answers no string, or
// goes past AOctetsTasMax bytes of heap.
bool EvaluerFindProxyForUrl(std::string_view AScript, std::string_view AUrl, std::string_view AHote,
                            const TMomentPac& AMoment, size_t AOctetsTasMax, std::string& AReponse,
                            std::string& AErreur);
