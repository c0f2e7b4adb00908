#pragma once

#include "CommunProduits/Communication/Services/InterfacesServicesInvocables.h"
#include "CommunProduits/Serialisation/ObjetSerialisable.h"

// The client-kind mask of a proxy read back: every kind.
inline constexpr uint32_t kTypeClientTous = 0xFFFFFFFF;

// Base of the proxies: one service of one process, by GUID. On the serving side it holds the
// implementation; on the calling side its invoker. Serialised form: the GUID (16 bytes in memory
// order in the binary form), then AsynchronePossible (1 byte); the mask and the references do not
// travel. Thread: the application's.
class TProxyServiceInvocable
    : public TImplemente<TObjetSerialisable, IProxyServiceInvocable, IFSPourTrace> {
 public:
  KZ_CLASSE(TProxyServiceInvocable, TObjetSerialisable)

  // Read back: every client kind, no implementation, no invoker.
  explicit TProxyServiceInvocable(TCreationVirtuelle ACreation) : TImplemente(ACreation) {}
  // Frees itself at its last release.
  TProxyServiceInvocable(const TGUID& AGuid, uint32_t ATypeClient, bool AAsynchrone)
      : TImplemente(TCreationVirtuelle{true}),
        FGuidService(AGuid),
        FTypeClient(ATypeClient),
        FAsynchronePossible(AAsynchrone) {}

  TGUID GetGuidService() override { return FGuidService; }
  IPtr<IInterface> GetImplementation() override { return FImplementation; }
  // The object whose interface of the GUID serves the calls; with an empty GUID, the service
  // interface itself.
  void SetImplementation(IPtr<IInterface> AImplementation) override {
    FImplementation = std::move(AImplementation);
  }
  uint32_t GetTypeClient() override { return FTypeClient; }
  bool GetAsynchronePossible() override { return FAsynchronePossible; }
  IPtr<IInvocateurService> GetInvocateur() override { return FInvocateur; }
  void SetInvocateur(IPtr<IInvocateurService> AInvocateur) override {
    FInvocateur = std::move(AInvocateur);
  }

  // Whether no method has an output or a result.
  virtual bool ServiceSansSortie() = 0;

  // Hands a marshalled call to the invoker, which takes the parameter block; returns the answer
  // block. "Service non recensé {…}" without invoker.
  TBytes Invoquer(int32_t ANumero, TBytes ABlocParametres, int32_t AAutorisations);

  void Serialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void Deserialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;
  // "Classe", "Service", "AsynchronePossible".
  void SerialiserPourTrace(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;

 protected:
  TGUID FGuidService;
  IPtr<IInterface> FImplementation;
  uint32_t FTypeClient = kTypeClientTous;
  bool FAsynchronePossible = false;
  IPtr<IInvocateurService> FInvocateur;
};
