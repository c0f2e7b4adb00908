/*
 * Builds the proxies through which the relay calls its consoles, and declares them in a multicast
 * manager. One small class per pushed interface supplies its proxy from DefinirProxies, and the
 * template above them gives those proxies the same authorisation flags. DeclarerNotifieursConsoles
 * then passes each class the same manager and invoker.
 */
#include "relay/administration/NotifieursConsoles.h"

#include "CommunProduits/Communication/Services/ProxyGeneriqueServiceInvocable.h"

namespace {

constexpr int32_t kAutorisationsService = 128;
constexpr int32_t kAutorisationsMethodes = 256;

// Every method of I flagged 256, on a service flagged 128.
template <class I>
IPtr<IProxyServiceInvocable> ProxyNotification() {
  const auto info = CreerReference<IInfoServiceInvocable, TInfoServiceInvocableAuto>(
      KzDeclarationDe<I>::Declaration(), kAutorisationsService);
  // Indexes 0 to 2 keep their flags because the interface's own methods start at 3. With 5 methods
  // in the description, 3 and 4 are flagged; with 3 or fewer the loop does nothing.
  for (int32_t i = 3; i < info->NombreMethodes(); ++i)
    info->GetMethode(i)->SetAutorisationsSpeciales(kAutorisationsMethodes);
  return TProxyGeneriqueServiceInvocable::CreerPour<I>(info, kTypeClientTous, false);
}

// To push another interface, add a class like this one and declare it in
// DeclarerNotifieursConsoles; without that second step its proxy is not declared here.
class TImplNotifieurCSAdministrationApplicatifServeur final : public TDeclProxyNotification {
 public:
  using TDeclProxyNotification::TDeclProxyNotification;

 protected:
  void DefinirProxies() override {
    Declarer(ProxyNotification<INotifieurCSAdministrationApplicatifServeur>());
  }
};

class TImplNotifieurCSProgression final : public TDeclProxyNotification {
 public:
  using TDeclProxyNotification::TDeclProxyNotification;

 protected:
  void DefinirProxies() override { Declarer(ProxyNotification<IFabriqueProgressionAsync>()); }
};

class TImplNotifieurCSMessagesServeur final : public TDeclProxyNotification {
 public:
  using TDeclProxyNotification::TDeclProxyNotification;

 protected:
  void DefinirProxies() override { Declarer(ProxyNotification<INotificationMessagesServeur>()); }
};

}  // namespace

void DeclarerNotifieursConsoles(TGestionnaireInvocateursMultiplesCS& AGestionnaire,
                                const IPtr<IInvocateurService>& AInvocateur,
                                bool AMessagesServeur) {
  TDeclProxyNotification::Declarer<TImplNotifieurCSProgression>(AGestionnaire, AInvocateur);
  TDeclProxyNotification::Declarer<TImplNotifieurCSAdministrationApplicatifServeur>(AGestionnaire,
                                                                                    AInvocateur);
  // Only server messages depend on the flag; progress and label changes are declared in either
  // case.
  if (AMessagesServeur)
    TDeclProxyNotification::Declarer<TImplNotifieurCSMessagesServeur>(AGestionnaire, AInvocateur);
}
