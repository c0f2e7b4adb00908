#include "CommunProduits/Internet/ThreadTraitementConfigClientsHttp.h"

TThreadTraitementConfigClientsHttp::TThreadTraitementConfigClientsHttp(
    TThreadConfigClientsHttp& AThreadConfig)
    : TKzThread(nullptr, false), FThreadConfig(AThreadConfig) {}

void TThreadTraitementConfigClientsHttp::Execute() {
  try {
    Travailler();
  } catch (...) {
    FExceptionTravail = std::current_exception();
  }
  FTermine.store(true);
  FThreadConfig.SignalerEvenement();
}
