/*
 * Checks how a peer is handed the proxies, the annex-data manager and the notification proxies
 * meant for its client kind. Pair and NotifsPair stand on the serving side, Locale and B on the
 * loading side. The first test goes the whole way, through a looped invoker into Locale, while the
 * second calls the service directly to see what it writes into its output arguments.
 */
#include "CommunProduits/Communication/Interlocuteurs/ServiceGestionProxies.h"

#include "CommunProduits/Communication/Services/DonneesAnnexesComposees.h"
#include "tests/CommunProduits/Communication/Interlocuteurs/InvocateursMultiplesEssai.h"
#include "tests/Support/InvocateurBoucle.h"

namespace InvocateursEssai {
namespace {

// Built from the interface's declaration alone, with no implementation behind it: the tests count
// and compare these proxies but never call one.
IPtr<IProxyServiceInvocable> ProxyNotification(uint32_t ATypeClient) {
  return TProxyGeneriqueServiceInvocable::CreerPour<INotificationMultiple>(
      CreerReference<IInfoServiceInvocable, TInfoServiceInvocableAuto>(
          KzDeclarationDe<INotificationMultiple>::Declaration(), 0),
      ATypeClient, true);
}

// Stands for the interlocutor, whose annex-data manager changes when it links its peer.
class TAvecGestionEssai : public TImplemente<TObjetInterfacable, IAvecGestionDonneesAnnexes> {
 public:
  KZ_CLASSE(TAvecGestionEssai, TObjetInterfacable)
  TAvecGestionEssai() : TImplemente(true) {}
  // Returns whatever Gestion holds at the time of the call, so it is null until a test assigns it.
  IPtr<IGestionDonneesAnnexes> GetGestionDonneesAnnexes() override { return Gestion; }
  IPtr<IGestionDonneesAnnexes> Gestion;
};

class TServiceGestionProxiesTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ModuleSerialisation.Initialiser();
    ModuleCommunication.Initialiser();
    TRegistreServicesInvocables::Enregistrer<INotificationMultiple>();
  }
  // Locale may hold proxies loaded through an invoker built on Pair, so it is emptied while Pair
  // still has its content.
  void TearDown() override {
    Locale.Vider();
    B.ViderListeProxies();
    NotifsPair.ViderListeProxies();
    Pair.Vider();
  }

  TListeProxiesServicesInvocables Pair;
  TGestionnaireInvocateursMultiplesCS NotifsPair;
  TListeProxiesServicesInvocables Locale;
  TGestionnaireInvocateursMultiplesCS B;
};

TEST_F(TServiceGestionProxiesTest,
       APeerLoadsTheProxiesOfItsKindTheCurrentManagerAndTheNotifications) {
  auto avec = CreerReference<TAvecGestionEssai>();
  CreerServiceInvocable<TServiceGestionProxies>(
      Pair, &NotifsPair, IPtr<IAvecGestionDonneesAnnexes>(avec.get()), TFSTout::Classe());
  // Both proxies carry kind 512, the kind the looped invoker below presents itself with.
  Pair.AjouterProxy(ProxyNotification(512));
  NotifsPair.AjouterProxy(ProxyNotification(512), apiInvocateurDelencheProxy);
  // Read when asked, not when the service was made.
  avec->Gestion = TGestionDonneesAnnexesComposee::CreerAvec({});
  auto boucle = CreerReference<TInvocateurBoucle>(Pair, 512);

  IPtr<IGestionDonneesAnnexes> recue;
  Locale.ChargerProxiesDistants(boucle, TFSTout::Classe(), recue, &B);
  EXPECT_TRUE(dynamic_cast<TGestionDonneesAnnexesComposee*>(recue.get()));
  EXPECT_EQ(boucle->Autorisations, 0x8100);
  EXPECT_TRUE(Locale.ProxyRecense(INotificationMultiple::IID));
  EXPECT_FALSE(Locale.ProxyRecense(IServiceGestionProxies::IID))
      << "the built-in service is not offered to ordinary clients";
  // The mask has its 32 bits set, so the one proxy is counted whatever its client kind.
  EXPECT_EQ(B.TableauProxies(0xFFFFFFFF).size(), 1u);

  // Another client kind gets none of them.
  TypeTableauProxies proxies, notifs;
  IPtr<IGestionDonneesAnnexes> gestion;
  // Kind 1 shares no bit with 512, so neither list may let its proxy through.
  Pair.TryGetService<IServiceGestionProxies>()->RecupererProxies(1, proxies, gestion, notifs);
  EXPECT_TRUE(proxies.empty());
  EXPECT_TRUE(notifs.empty());
}

TEST_F(TServiceGestionProxiesTest, WithoutMulticastManagerOrAnnexDataNothingIsHandedOut) {
  IPtr<TServiceGestionProxies> service = CreerServiceInvocable<TServiceGestionProxies>(
      Pair, nullptr, IPtr<IAvecGestionDonneesAnnexes>(), TFSTout::Classe());
  const IPtr<IProxyServiceInvocable> proxy = Pair.GetProxy(IServiceGestionProxies::IID);
  EXPECT_EQ(proxy->GetTypeClient(), 0x80000000u);
  EXPECT_FALSE(proxy->GetAsynchronePossible());
  EXPECT_EQ(dynamic_cast<TProxyGeneriqueServiceInvocable&>(*proxy)
                .GetInfoServiceInvocable()
                ->GetAutorisationsSpeciales(),
            0x8100);
  // The outputs start filled on purpose: finding them empty afterwards proves that the service
  // clears them rather than leaving them untouched.
  TypeTableauProxies proxies, notifs{ProxyNotification(1)};
  IPtr<IGestionDonneesAnnexes> gestion = TGestionDonneesAnnexesComposee::CreerAvec({});
  // This is the built-in proxy's own kind, so here it is handed out, unlike for kind 512 in the
  // first test.
  service->RecupererProxies(0x80000000, proxies, gestion, notifs);
  ASSERT_EQ(proxies.size(), 1u);
  EXPECT_EQ(proxies[0], proxy);
  EXPECT_FALSE(gestion);
  EXPECT_TRUE(notifs.empty());
}

}  // namespace
}  // namespace InvocateursEssai
