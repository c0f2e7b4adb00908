/*
 * Forwards wake-ups from any thread to one process-wide target kept behind a mutex.
 */
#include "CommunProduits/Execution/ReveilThreadPrincipal.h"

#include <cassert>
#include <mutex>

#include "CommunProduits/Plateforme/ThreadPrincipal.h"

namespace {

std::mutex GVerrouReveil;
IReveilThread* GReveil = nullptr;  // guarded by GVerrouReveil

}  // namespace

void InstallerReveilThreadPrincipal(IReveilThread* AReveil) {
  assert(EstThreadPrincipal());
  std::lock_guard verrou(GVerrouReveil);
  GReveil = AReveil;
}

void ReveillerThreadPrincipal(TObject* ASender) {
  // Held during the call, so Reveiller must not come back to this hook: std::mutex is not
  // recursive.
  std::lock_guard verrou(GVerrouReveil);
  if (GReveil) GReveil->Reveiller(ASender);
}
