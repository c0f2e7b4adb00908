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
  int Creer(int ADomaine, int AType, int AProtocole) override {
    return socket(ADomaine, AType, AProtocole);
  }
  int Lier(int ADescripteur, const sockaddr* AAdresse, socklen_t ALongueur) override {
    return bind(ADescripteur, AAdresse, ALongueur);
  }
  int DefinirOption(int ADescripteur, int ANiveau, int ANom, const void* AValeur,
                    socklen_t ALongueur) override {
    return setsockopt(ADescripteur, ANiveau, ANom, AValeur, ALongueur);
  }
  ssize_t RecevoirMessage(int ADescripteur, msghdr* AMessage, int AFlags) override {
    return recvmsg(ADescripteur, AMessage, AFlags);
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
