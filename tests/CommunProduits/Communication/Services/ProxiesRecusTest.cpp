/*
 * Checks what becomes of a service proxy when it crosses to another process, first by writing
 * proxies to bytes and reading them back, then by loading a peer's whole list through a loop
 * invoker. Pair plays the remote side and Local the receiving one, both in this process. Reading
 * compares the received description with the service declared here and settles a state:
 * concordant, opaque or refused. That state decides whether loading registers the proxy and
 * whether Local hands out its service.
 */
#include <gtest/gtest.h>

#include "tests/CommunProduits/Communication/Services/ProxiesEnOctetsEssai.h"
#include "tests/CommunProduits/Communication/Services/ServicesEssai.h"
#include "tests/Support/PairGestionProxies.h"

namespace {

using namespace ServicesEssai;

class ProxiesRecus : public TTestServices {
 protected:
  // Both lists are members and so outlive TearDown. Emptying them here lets go of their proxies
  // before the base class compares its count of living services; otherwise a service still held
  // through Pair could be reported as a leak.
  void LibererTout() override {
    Pair.Vider();
    Local.Vider();
  }

  TListeProxiesServicesInvocables Pair;
  TListeProxiesServicesInvocables Local;
};

TEST_F(ProxiesRecus, AProxyTravelsAsGuidAsynchronousFlagThenItsDescription) {
  IPtr<IInfoServiceInvocable> info = DescriptionEssai(0x10);
  IPtr<IProxyServiceInvocable> proxy =
      TProxyGeneriqueServiceInvocable::CreerPour<IServiceEssai>(info, 64, true);
  const TBytes octets = EcrireObjet(proxy.get());
  const TBytes description = EcrireObjet(info.get());
  // The first 16 bytes are the GUID with its first three groups in little-endian order: 5A0C3E21
  // gives 21 3E 0C 5A and 8F4B gives 4B 8F, while the last eight bytes keep their reading order.
  // The seventeenth, 01, is the asynchronous flag passed as true.
  EXPECT_EQ(EnHexa(std::span(octets).first(17)),
            "21 3E 0C 5A 4B 8F 6A 4D B1 C2 3D 4E 5F 60 71 82 01");
  EXPECT_EQ(TBytes(octets.begin() + 17, octets.end()), description);

  IPtr<TProxyGeneriqueServiceInvocable> relu = LireProxy(octets);
  EXPECT_EQ(relu->GetGuidService(), IServiceEssai::IID);
  EXPECT_TRUE(relu->GetAsynchronePossible());
  // The client type 64 is not in the bytes checked above, nor is an invoker or an implementation:
  // a proxy just read holds 0xFFFFFFFF and two null references. Loading a peer's list is what sets
  // the invoker.
  EXPECT_EQ(relu->GetTypeClient(), 0xFFFFFFFFu);
  EXPECT_FALSE(relu->GetInvocateur());
  EXPECT_FALSE(relu->GetImplementation());
  EXPECT_EQ(relu->GetEtatRecu(), eprConcorde);
  EXPECT_EQ(relu->GetInfoServiceInvocable()->GetAutorisationsSpeciales(), 0x10);
  EXPECT_TRUE(Supports<IServiceEssai>(relu->CommeInterface()));
}

TEST_F(ProxiesRecus, TheTraceFormNamesClassServiceAndFlag) {
  IPtr<IProxyServiceInvocable> proxy =
      TProxyGeneriqueServiceInvocable::CreerPour<IServiceEssai>(DescriptionEssai(), 1, false);
  // The trace format puts the class name in front, which the default format does not write. The
  // reads below must keep the order of writing.
  const TBytes trace = EcrireObjet(proxy.get(), TFSPourTrace::Classe());
  // Binary elements carry no names: class name, GUID, flag.
  auto lecteur =
      CreerPossede<TBinaryFormatter>(TEncodage::UTF8(), std::make_unique<TFluxMemoire>(trace));
  IBinaryFormatter& f = *lecteur;
  EXPECT_EQ(f.LireChaine(), u"TProxyGeneriqueServiceInvocable");
  EXPECT_EQ(f.LireGuid(), IServiceEssai::IID);
  EXPECT_FALSE(f.LireBooleen());
}

TEST_F(ProxiesRecus, AReceivedDescriptionConcordsIsOpaqueOrIsRefused) {
  IPtr<IInfoServiceInvocable> info = DescriptionEssai();
  const TBytes origine =
      EcrireObjet(TProxyGeneriqueServiceInvocable::CreerPour<IServiceEssai>(info, 1, false).get());
  // F's parameter C (out double) is parameter 3 of method 4: its modes byte, and the serialiser
  // size of the double, are found by rewriting the description with them changed.
  auto avec = [&](const std::function<void(TInfoServiceInvocable&)>& AChanger) {
    // A fresh description for each case, so that one change does not carry over into the next.
    IPtr<IInfoServiceInvocable> autre = DescriptionEssai();
    AChanger(static_cast<TInfoServiceInvocable&>(*autre));
    return EcrireObjet(
        TProxyGeneriqueServiceInvocable::CreerPour<IServiceEssai>(autre, 1, false).get());
  };
  struct TCas {
    const char* Nom;
    TBytes Octets;
    TypeEtatProxyRecu Etat;
  };
  // Concordance is one-sided: the peer may offer an extra method or other special authorisations,
  // but the methods declared here must be found with the same signature. Taking one off the count
  // drops the last method, Lever; index 4 is F, whose int32_t result no longer matches once the
  // return value is removed.
  const TCas cas[] = {
      {"same", origine, eprConcorde},
      {"other flags",
       avec([](TInfoServiceInvocable& I) { I.GetMethode(3)->SetAutorisationsSpeciales(0x100); }),
       eprConcorde},
      {"an added method",
       avec([](TInfoServiceInvocable& I) { I.SetNombreMethodes(I.NombreMethodes() + 1); }),
       eprConcorde},
      {"a method fewer",
       avec([](TInfoServiceInvocable& I) { I.SetNombreMethodes(I.NombreMethodes() - 1); }),
       eprRefuse},
      {"another result",
       avec([](TInfoServiceInvocable& I) { I.GetMethode(4)->SetAvecValeurRetour(false); }),
       eprRefuse},
  };
  for (const TCas& c : cas) {
    SCOPED_TRACE(c.Nom);
    IPtr<TProxyGeneriqueServiceInvocable> relu = LireProxy(c.Octets);
    EXPECT_EQ(relu->GetEtatRecu(), c.Etat) << EnUtf8(relu->GetDifferenceRecue());
    EXPECT_EQ(static_cast<bool>(Supports<IServiceEssai>(relu->CommeInterface())),
              c.Etat == eprConcorde);
  }
  // A GUID this process does not declare.
  auto inconnu = CreerReference<IInfoServiceInvocable, TInfoServiceInvocableAuto>(
      KzDeclarationDe<IServiceInconnu>::Declaration(), 0);
  IPtr<TProxyGeneriqueServiceInvocable> opaque = LireProxy(EcrireObjet(
      TProxyGeneriqueServiceInvocable::CreerPour<IServiceInconnu>(inconnu, 1, false).get()));
  EXPECT_EQ(opaque->GetEtatRecu(), eprOpaque);
  Local.AjouterProxy(IPtr<IProxyServiceInvocable>(opaque.get()));
  IPtr<IInterface> service;
  EXPECT_FALSE(Local.TryGetServiceDeGuid(IServiceInconnu::IID, service));
}

TEST_F(ProxiesRecus, LoadingAPeerRegistersItsProxiesWithTheInvokerAndVerifies) {
  IPtr<IGestionDonneesAnnexes> gestionPair = TGestionDonneesAnnexesComposee::CreerAvec({});
  IPtr<TServiceGestionProxiesEssai> gestion =
      CreerServiceInvocable<TServiceGestionProxiesEssai>(Pair, gestionPair);
  IPtr<TServiceEssai> essai = CreerServiceInvocable<TServiceEssai>(Pair, 0, 1u);
  IPtr<TServiceVerificationEssai> verification =
      CreerServiceInvocable<TServiceVerificationEssai>(Pair, u"contraintes non respectées");
  // Calls made through this invoker are answered by Pair. Its client type, 1, is what the peer's
  // management service records below, and it is also the type under which TServiceEssai was
  // published.
  auto boucle = CreerReference<TInvocateurBoucle>(Pair, 1u);
  std::vector<String> traces;
  Local.SetTrace([&](const String& ALigne) { traces.push_back(ALigne); });

  // The verification is a call of the peer's: the peer's manager is there before it, for its
  // annex data.
  IPtr<IGestionDonneesAnnexes> recue;
  EXPECT_RAISES_MESSAGE(Local.ChargerProxiesDistants(boucle, TFSTout::Classe(), recue),
                        EExceptionSerialisable, u"contraintes non respectées");
  // The refusal comes after recue was assigned and the proxies were registered, and the exception
  // undoes neither: a caller that catches it still has a filled list.
  EXPECT_TRUE(dynamic_cast<TGestionDonneesAnnexesComposee*>(recue.get()));
  EXPECT_EQ(gestion->TypesDeClientRecus, std::vector<uint32_t>{1u});
  EXPECT_EQ(verification->Appels, 1);
  std::vector<TGUID> ordre;
  for (const auto& p : Local.TableauProxies(kTypeClientTous)) {
    ordre.push_back(p->GetGuidService());
    EXPECT_EQ(p->GetInvocateur().get(), static_cast<IInvocateurService*>(boucle.get()));
  }
  // The proxies stand in the order in which the peer published them, without the management
  // service that was also created on Pair.
  EXPECT_EQ(ordre, (std::vector<TGUID>{IServiceEssai::IID,
                                       IServiceVerificationContraintesApplicatives::IID}));
  EXPECT_TRUE(traces.empty());

  // Without the verification's refusal, the peer's manager comes back and its services answer.
  Local.Vider();
  Pair.SetProxy(IServiceVerificationContraintesApplicatives::IID, nullptr);
  // Cleared so that the check after the second load cannot pass on the manager left by the first.
  recue = nullptr;
  Local.ChargerProxiesDistants(boucle, TFSTout::Classe(), recue);
  EXPECT_TRUE(dynamic_cast<TGestionDonneesAnnexesComposee*>(recue.get()));
  EXPECT_EQ(boucle->Autorisations, 0x8100);
  String b = u"é";
  double c = 0;
  EXPECT_EQ(Local.TryGetService<IServiceEssai>()->F(7, b, c), 9);
  EXPECT_EQ(essai->Appels, 1);
}

TEST_F(ProxiesRecus, ARefusedProxyIsTracedAndSkippedWhileTheOthersOfTheAnswerLoad) {
  IPtr<TServiceGestionProxiesEssai> gestion =
      CreerServiceInvocable<TServiceGestionProxiesEssai>(Pair, nullptr);
  // The peer declares IServiceEssai with a method fewer, a service this process does not know,
  // then one that concords.
  IPtr<IInfoServiceInvocable> amputee = DescriptionEssai();
  // Drops Lever, so that IServiceEssai as declared here needs more than the peer offers.
  static_cast<TInfoServiceInvocable&>(*amputee).SetNombreMethodes(amputee->NombreMethodes() - 1);
  Pair.AjouterProxy(
      TProxyGeneriqueServiceInvocable::CreerPour<IServiceEssai>(amputee, kTypeClientTous, false));
  Pair.AjouterProxy(TProxyGeneriqueServiceInvocable::CreerPour<IServiceInconnu>(
      CreerReference<IInfoServiceInvocable, TInfoServiceInvocableAuto>(
          KzDeclarationDe<IServiceInconnu>::Declaration(), 0),
      kTypeClientTous, false));
  Pair.AjouterProxy(TProxyGeneriqueServiceInvocable::CreerPour<INotificationEssai>(
      CreerReference<IInfoServiceInvocable, TInfoServiceInvocableAuto>(
          KzDeclarationDe<INotificationEssai>::Declaration(), 0),
      kTypeClientTous, false));
  auto boucle = CreerReference<TInvocateurBoucle>(Pair, kTypeClientTous);
  std::vector<String> traces;
  Local.SetTrace([&](const String& ALigne) { traces.push_back(ALigne); });

  IPtr<IGestionDonneesAnnexes> recue;
  Local.ChargerProxiesDistants(boucle, TFSTout::Classe(), recue);
  EXPECT_FALSE(recue);
  // Neither a refused nor an opaque proxy makes the load raise: each gives one trace line, in the
  // order of the peer's list, and the concordant third gives none, hence two. The assertion stops
  // the test here on another count, since both entries are indexed below.
  ASSERT_EQ(traces.size(), 2u);
  // The GUID, then the first difference, which is not empty.
  const String prefixe = u"Proxy refusé {5A0C3E21-8F4B-4D6A-B1C2-3D4E5F607182} : ";
  EXPECT_TRUE(traces[0].starts_with(prefixe) && traces[0].size() > prefixe.size())
      << EnUtf8(traces[0]);
  EXPECT_EQ(traces[1], u"Proxy opaque {5A0C3E21-8F4B-4D6A-B1C2-3D4E5F607184} : service inconnu");
  // A refused proxy does not enter the list, so asking for its service by GUID raises the same
  // error as an unregistered one.
  EXPECT_FALSE(Local.ProxyRecense(IServiceEssai::IID));
  EXPECT_RAISES_MESSAGE(Local.GetServiceDeGuid(IServiceEssai::IID),
                        EProxyNonRecense_GraveNePasIgnorer,
                        u"Service non recensé {5A0C3E21-8F4B-4D6A-B1C2-3D4E5F607182}");
  // The opaque one is registered but never callable; the concording one is.
  EXPECT_TRUE(Local.ProxyRecense(IServiceInconnu::IID));
  EXPECT_FALSE(Local.TryGetService<IServiceInconnu>());
  ASSERT_TRUE(Local.TryGetService<INotificationEssai>());
  EXPECT_EQ(gestion->TypesDeClientRecus, std::vector<uint32_t>{kTypeClientTous});
}

}  // namespace
