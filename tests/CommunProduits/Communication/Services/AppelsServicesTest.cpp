/*
 * Calls a test service through a calling-side proxy and a loopback invoker, then checks both ends.
 * A call goes from the typed interface to its proxy, on to the invoker, and from there to the
 * service published in the list. The invoker exposes the blocks, method number and flags it was
 * handed, and the service's own counter tells whether it really ran. Some tests leave the invoker
 * out and use ExecuterAppel on a proxy directly, to see which calls are refused before the
 * implementation is reached.
 */
#include <gtest/gtest.h>

#include "tests/CommunProduits/Communication/Services/ServicesEssai.h"

namespace {

using namespace ServicesEssai;

// A service published in the serving list, and a calling-side proxy over the loopback invoker.
class AppelsServices : public TTestServices {
 protected:
  void SetUp() override {
    TTestServices::SetUp();
    Service = CreerServiceInvocable<TServiceEssai>(Serveur, 0x10);
    Boucle = CreerReference<TInvocateurBoucle>(Serveur, kTypeClientTous);
    Client = ProxyClient(false);
    Appel = Supports<IServiceEssai>(Client);
  }
  // Releases the calling side first, from the typed interface down to the invoker, then the
  // service and the list that published it.
  void LibererTout() override {
    Appel = nullptr;
    Client = nullptr;
    Boucle = nullptr;
    Service = nullptr;
    Serveur.Vider();
  }

  // The calling side has its own description, separate from the one the service published. Lever
  // gets its flag 256 here so that the proxy can send it with the service's 0x10.
  IPtr<IProxyServiceInvocable> ProxyClient(bool AAsynchrone) {
    IPtr<IInfoServiceInvocable> info = DescriptionEssai(0x10);
    info->ChercherMethode(u"Lever")->SetAutorisationsSpeciales(256);
    IPtr<IProxyServiceInvocable> proxy = TProxyGeneriqueServiceInvocable::CreerPour<IServiceEssai>(
        info, kTypeClientTous, AAsynchrone);
    proxy->SetInvocateur(Boucle);
    return proxy;
  }

  TListeProxiesServicesInvocables Serveur;
  IPtr<TServiceEssai> Service;
  IPtr<TInvocateurBoucle> Boucle;
  IPtr<IProxyServiceInvocable> Client;
  IPtr<IServiceEssai> Appel;
};

TEST_F(AppelsServices, TheGeneratedProxyCarriesTheExactBlocksBothWays) {
  String b = u"é";
  double c = 0;
  EXPECT_EQ(Appel->F(7, b, c), 9);
  EXPECT_EQ(b, u"ok");
  EXPECT_EQ(c, 2.5);
  // 7 as four little-endian bytes, then the string as a byte count and its UTF-8 bytes: é is one
  // character but counts for 2. c is absent because it only comes back.
  EXPECT_EQ(EnHexa(Boucle->BlocParametres), "07 00 00 00 02 00 00 00 C3 A9");
  // The answer holds c first (2.5 as an eight-byte double), then b with its length 2, and the
  // result 9 last.
  EXPECT_EQ(EnHexa(Boucle->BlocReponse), "00 00 00 00 00 00 04 40 02 00 00 00 6F 6B 09 00 00 00");
  EXPECT_EQ(Boucle->Guid, IServiceEssai::IID);
  EXPECT_EQ(Boucle->Numero, 4);
  EXPECT_EQ(Boucle->Autorisations, 0x10);
  EXPECT_FALSE(Boucle->Asynchrone);
  EXPECT_EQ(Service->Appels, 1);
}

TEST_F(AppelsServices, AProcedureWithoutParametersSendsAndReceivesEmptyBlocks) {
  Appel->Vider();
  EXPECT_EQ(Boucle->Numero, 3);
  EXPECT_TRUE(Boucle->BlocParametres.empty());
  EXPECT_TRUE(Boucle->BlocReponse.empty());
  EXPECT_EQ(Service->Appels, 1);
}

TEST_F(AppelsServices, TheServiceFlagsAreOredWithTheMethodFlags) {
  EXPECT_RAISES_MESSAGE(Appel->Lever(u"raté"), EErreurEssai, u"raté");
  // The service's 0x10 with the method's 256 (0x100) gives 0x110.
  EXPECT_EQ(Boucle->Autorisations, 0x110);
  EXPECT_EQ(Service->Appels, 1);
}

TEST_F(AppelsServices, AnAsynchronousProxyGetsAnEmptyAnswerAtOnce) {
  IPtr<IServiceEssai> appel = Supports<IServiceEssai>(ProxyClient(true));
  appel->Vider();
  EXPECT_TRUE(Boucle->Asynchrone);
  EXPECT_EQ(Service->Appels, 1);
}

TEST_F(AppelsServices, ServiceSansSortieIsTheStrictForm) {
  auto* proxy = static_cast<TProxyGeneriqueServiceInvocable*>(Client.get());
  EXPECT_FALSE(proxy->ServiceSansSortie());
  IPtr<IProxyServiceInvocable> notification =
      TProxyGeneriqueServiceInvocable::CreerPour<INotificationEssai>(
          CreerReference<IInfoServiceInvocable, TInfoServiceInvocableAuto>(
              KzDeclarationDe<INotificationEssai>::Declaration(), 0),
          kTypeClientTous, true);
  EXPECT_TRUE(
      static_cast<TProxyGeneriqueServiceInvocable*>(notification.get())->ServiceSansSortie());
}

TEST_F(AppelsServices, TheGeneratedInterfaceCountsOnItsProxyAndAnswersAsIt) {
  EXPECT_EQ(Supports<IProxyServiceInvocable>(Appel), Client);
  auto* proxy = static_cast<TProxyGeneriqueServiceInvocable*>(Client.get());
  // Client and Appel already hold references, so only the difference from this starting count
  // means anything.
  const int32_t avant = proxy->CompteurReferences();
  {
    IPtr<IServiceEssai> autre = Appel;
    EXPECT_EQ(proxy->CompteurReferences(), avant + 1);
  }
  // The generated interface alone keeps the proxy alive and callable.
  Client = nullptr;
  Appel->Vider();
  EXPECT_EQ(Service->Appels, 1);
}

TEST_F(AppelsServices, AProxyWithoutInvokerRefusesTheCall) {
  Client->SetInvocateur(nullptr);
  EXPECT_RAISES_MESSAGE(Appel->Vider(), EProxyNonRecense_GraveNePasIgnorer,
                        u"Service non recensé {5A0C3E21-8F4B-4D6A-B1C2-3D4E5F607182}");
  EXPECT_EQ(Service->Appels, 0);
}

TEST_F(AppelsServices, AnEmptyGuidCallsTheImplementationDirectly) {
  IPtr<IInfoServiceInvocable> info = DescriptionEssai();
  static_cast<TInfoServiceInvocable*>(info.get())->SetGuidService(TGUID{});
  IPtr<IProxyServiceInvocable> proxy =
      TProxyGeneriqueServiceInvocable::CreerPour<IServiceEssai>(info, kTypeClientTous, false);
  IPtr<IServiceEssai> service = Supports<IServiceEssai>(Service->CommeInterface());
  proxy->SetImplementation(IPtr<IInterface>(service.get()));
  // This proxy has no invoker, so the single call counted below can only come through the
  // implementation it was given.
  proxy->ExecuterAppel(3, nullptr, {}, 0, nullptr);
  EXPECT_EQ(Service->Appels, 1);
}

TEST_F(AppelsServices, AnImplementationWithoutTheInterfaceIsNotACall) {
  IPtr<IProxyServiceInvocable> proxy = TProxyGeneriqueServiceInvocable::CreerPour<IServiceEssai>(
      DescriptionEssai(), kTypeClientTous, false);
  // The loopback object is a real interface but does not provide IServiceEssai, which gives the
  // same error as an unregistered service.
  proxy->SetImplementation(IPtr<IInterface>(Boucle->CommeInterface()));
  EXPECT_RAISES_MESSAGE(proxy->ExecuterAppel(3, nullptr, {}, 0, nullptr),
                        EProxyNonRecense_GraveNePasIgnorer,
                        u"Service non recensé {5A0C3E21-8F4B-4D6A-B1C2-3D4E5F607182}");
}

TEST_F(AppelsServices, RefusedFlagsOrMethodNumbersLeaveTheImplementationUncalled) {
  IPtr<IProxyServiceInvocable> proxy = Serveur.GetProxy(IServiceEssai::IID);
  EXPECT_RAISES_MESSAGE(
      proxy->ExecuterAppel(3, nullptr, {}, 0x10 | 0x100, nullptr), Exception,
      u"Accès refusé, les options de sécurité de communication n'ont pas les valeurs attendues.");
  // The flags match the declared 0x10, so these refusals come from the number alone. Methods 3, 4
  // and 5 are the callable ones.
  for (int32_t numero : {0, 1, 2, 6, -1})
    EXPECT_RAISES_MESSAGE(proxy->ExecuterAppel(numero, nullptr, {}, 0x10, nullptr), ERangeError,
                          u"Erreur de vérification d'étendue");
  // Ignored bits only: executed.
  proxy->ExecuterAppel(3, nullptr, {}, 0x181090 & ~0x10, nullptr);
  // Seven calls were tried and one ran: the last, whose flags 0x181080 even lack the service's own
  // 0x10.
  EXPECT_EQ(Service->Appels, 1);
}

}  // namespace
