/*
 * Answers whether the program runs as a service, from a process-wide value when one was set and
 * otherwise from the command line, which is read again at each call.
 */
#include "CommunProduits/Application/ModeService.h"

#include <atomic>
#include <cstdint>

#include "CommunProduits/Execution/LigneDeCommande.h"

namespace {

// -1 unset, else 0 or 1.
std::atomic<int8_t> GLanceCommeService{-1};

}  // namespace

bool EstLanceCommeService() {
  const int8_t lance = GLanceCommeService.load();
  if (lance >= 0) return lance != 0;
  return TLigneDeCommande::ParametrePresent(u"svc");
}

void DefinirLanceCommeService(std::optional<bool> ALance) {
  GLanceCommeService.store(ALance ? static_cast<int8_t>(*ALance) : int8_t{-1});
}
