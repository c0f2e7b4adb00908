#include "CommunProduits/Plateforme/AppelsSockets.h"

#include <atomic>

namespace {

class TAppelsSystemeSockets final : public IAppelsSockets {
 public:
  ssize_t Recevoir(int ADescripteur, void* ATampon, size_t ATaille, int AFlags) override {
    return recv(ADescripteur, ATampon, ATaille, AFlags);
  }
  ssize_t EnvoyerMessage(int ADescripteur, const msghdr* AMessage, int AFlags) override {
    return sendmsg(ADescripteur, AMessage, AFlags);
  }
  int Accepter(int ADescripteur, int AFlags) override {
    return accept4(ADescripteur, nullptr, nullptr, AFlags);
  }
};

TAppelsSystemeSockets KAppelsSysteme;
std::atomic<IAppelsSockets*> FAppels{nullptr};

}  // namespace

IAppelsSockets& AppelsSocketsSysteme() { return KAppelsSysteme; }

IAppelsSockets* DefinirAppelsSockets(IAppelsSockets* AAppels) { return FAppels.exchange(AAppels); }

IAppelsSockets& AppelsSockets() {
  IAppelsSockets* appels = FAppels.load(std::memory_order_acquire);
  return appels ? *appels : KAppelsSysteme;
}
