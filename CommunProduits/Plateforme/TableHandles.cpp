#include "CommunProduits/Plateforme/TableHandles.h"

#include <unistd.h>

#include <unordered_map>

#include "CommunProduits/Plateforme/CoeurPortTerminaison.h"

namespace {

struct TTable {
  std::mutex Verrou;
  std::unordered_map<THandle, std::shared_ptr<TObjetHandle>> Handles;
  THandle Dernier = 0;
};

// Never destroyed: handles may be closed by static destructors until the very end.
TTable& Table() {
  static TTable& table = *new TTable;
  return table;
}

}  // namespace

TObjetHandle::TObjetHandle(int AFd, TypeGenreHandle AGenre, bool AModeMessage,
                           uint32_t ATailleMaxMessage)
    : FFd(AFd), FGenre(AGenre), FModeMessage(AModeMessage), FTailleMaxMessage(ATailleMaxMessage) {}

TObjetHandle::~TObjetHandle() {
  const int fd = Fd();
  if (fd >= 0) close(fd);
}

bool TObjetHandle::AttacherA(const std::shared_ptr<TCoeurPortTerminaison>& APort) {
  std::lock_guard verrou(FVerrou);
  if (FPort) return FPort == APort;
  FPort = APort;
  FPortBrut.store(APort.get(), std::memory_order_release);
  return true;
}

THandle EnregistrerHandle(std::shared_ptr<TObjetHandle> AObjet) {
  TTable& table = Table();
  std::lock_guard verrou(table.Verrou);
  const THandle handle = ++table.Dernier;
  AObjet->FHandle = handle;
  table.Handles.emplace(handle, std::move(AObjet));
  return handle;
}

std::shared_ptr<TObjetHandle> TrouverHandle(THandle AHandle) {
  TTable& table = Table();
  std::lock_guard verrou(table.Verrou);
  auto it = table.Handles.find(AHandle);
  return it == table.Handles.end() ? nullptr : it->second;
}

std::shared_ptr<TObjetHandle> RetirerHandle(THandle AHandle) {
  TTable& table = Table();
  std::lock_guard verrou(table.Verrou);
  auto it = table.Handles.find(AHandle);
  if (it == table.Handles.end()) return nullptr;
  std::shared_ptr<TObjetHandle> objet = std::move(it->second);
  table.Handles.erase(it);
  return objet;
}

uint32_t FermerHandle(THandle AHandle) {
  std::shared_ptr<TObjetHandle> objet = RetirerHandle(AHandle);
  if (!objet) return CodesErreur::HandleInvalide;
  if (TCoeurPortTerminaison* port = objet->Port()) port->Fermer(AHandle);
  return 0;
}

uint32_t AnnulerES(THandle AHandle) {
  std::shared_ptr<TObjetHandle> objet = TrouverHandle(AHandle);
  if (!objet) return CodesErreur::HandleInvalide;
  if (TCoeurPortTerminaison* port = objet->Port()) port->Annuler(AHandle);
  return 0;
}
