/*
 * Gives the remote-call tests a shared service, interfaces to publish and the fixture that
 * prepares them. Building a TServiceEssai raises a static count of living instances and destroying
 * it lowers the count; the fixture notes it before each test and compares it afterwards, once
 * LibererTout has dropped what the test kept. Its suite set-up registers the exception and two of
 * the interfaces before the first test runs.
 */
#pragma once

// Test services published through the remote-call layer, counted so that leaks show.

#include <gtest/gtest.h>

#include "CommunProduits/Communication/ModuleCommunication.h"
#include "CommunProduits/Communication/Services/ServiceInvocable.h"
#include "CommunProduits/Serialisation/ModuleSerialisation.h"
#include "tests/Support/InvocateurBoucle.h"
#include "tests/Support/OctetsHexa.h"
#include "tests/Support/Support.h"

namespace ServicesEssai {

KZ_DECLARER_EXCEPTION_SERIALISABLE(EErreurEssai, EExceptionSerialisable);

KZ_INTERFACE_INVOCABLE(IServiceEssai, "{5A0C3E21-8F4B-4D6A-B1C2-3D4E5F607182}", IInterface,
                       (Vider, void),
                       (F, int32_t, (Valeur, int32_t, A), (Var, String, B), (Out, double, C)),
                       (Lever, void, (Const, String, AMessage)));

KZ_INTERFACE_INVOCABLE(INotificationEssai, "{5A0C3E21-8F4B-4D6A-B1C2-3D4E5F607183}", IInterface,
                       (Signaler, void, (Valeur, int32_t, A)));

// Declared here, never registered: the peer's GUID this process does not know.
KZ_INTERFACE_INVOCABLE(IServiceInconnu, "{5A0C3E21-8F4B-4D6A-B1C2-3D4E5F607184}", IInterface,
                       (Rien, void));

class TServiceEssai : public TImplemente<TServiceInvocable, IServiceEssai> {
 public:
  KZ_CLASSE(TServiceEssai, TServiceInvocable)

  TServiceEssai(TListeProxiesServicesInvocables& AListe, int32_t AAutorisations = 0,
                uint32_t ATypeClient = kTypeClientTous)
      : TImplemente(AListe), FAutorisations(AAutorisations), FTypeClient(ATypeClient) {
    ++Vivants;
  }
  ~TServiceEssai() override { --Vivants; }

  void Vider() override {
    ++Appels;
    // The hook runs inside the call, after the count. Calling an empty std::function would throw,
    // hence the condition.
    if (PendantVider) PendantVider();
  }
  int32_t F(int32_t A, String& B, double& C) override {
    ++Appels;
    // EXPECT marks the test as failed but lets the call go on, so the caller still gets 9, "ok"
    // and 2.5.
    EXPECT_EQ(A, 7);
    EXPECT_EQ(B, u"é");
    B = u"ok";
    C = 2.5;
    return 9;
  }
  void Lever(const String& AMessage) override {
    ++Appels;
    throw EErreurEssai(AMessage);
  }

  int Appels = 0;
  std::function<void()> PendantVider;
  static inline int Vivants = 0;

 protected:
  void DeclarerProxy() override {
    IPtr<IInfoServiceInvocable> info = DecrireService<IServiceEssai>(FAutorisations);
    // Set on Lever alone, before the description goes into the proxy that is published.
    info->ChercherMethode(u"Lever")->SetAutorisationsSpeciales(256);
    Publier(TProxyGeneriqueServiceInvocable::CreerPour<IServiceEssai>(info, FTypeClient, false));
  }

 private:
  int32_t FAutorisations;
  uint32_t FTypeClient;
};

// The library's classes registered as at start-up, and the test declarations.
class TTestServices : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The modules come first, then the test declarations. Googletest runs this once for each suite
    // derived from the fixture, so a binary with several of them repeats it.
    ModuleSerialisation.Initialiser();
    ModuleCommunication.Initialiser();
    EExceptionSerialisable::DeclarerMetaInfoClasse<EErreurEssai>();
    TRegistreServicesInvocables::Enregistrer<IServiceEssai>();
    TRegistreServicesInvocables::Enregistrer<INotificationEssai>();
  }
  void SetUp() override { FVivants = TServiceEssai::Vivants; }
  // Lets go of what the test holds, before the count is checked.
  virtual void LibererTout() {}
  void TearDown() override {
    LibererTout();
    EXPECT_EQ(TServiceEssai::Vivants, FVivants) << "a service outlived its test";
  }

 private:
  int FVivants = 0;
};

// Builds a new description at each call, so a test may alter its own without changing another's.
inline IPtr<IInfoServiceInvocable> DescriptionEssai(int32_t AAutorisations = 0) {
  return CreerReference<IInfoServiceInvocable, TInfoServiceInvocableAuto>(
      KzDeclarationDe<IServiceEssai>::Declaration(), AAutorisations);
}

}  // namespace ServicesEssai
