#pragma once

#include <memory>
#include <optional>

#include "CommunProduits/Communication/Services/ConcentrateurDInterface.h"
#include "CommunProduits/Communication/Services/ProxyServiceInvocable.h"

// What became of the description of a proxy read from a peer.
enum TypeEtatProxyRecu : uint8_t {
  eprLocal,     // made in this process
  eprConcorde,  // marshalled with the local description of its GUID
  eprOpaque,    // a GUID this process does not declare: never callable
  eprRefuse,    // its description does not marshal as the local one: not to be registered
};

// Implemented by the proxies read from peers.
class IProxyRecu : public IInterface {
 public:
  static constexpr TGUID IID{"{B46CF7A4-BAE6-4FD7-9B1D-EF0868891D96}"};
  using Parent = IInterface;

  virtual TypeEtatProxyRecu GetEtatRecu() = 0;
  // The first difference from the local description; empty unless refused.
  virtual String GetDifferenceRecue() = 0;
};

// The one proxy class: any declared service, driven by its description. The calling side hands
// out the service interface, generated (asking the proxy for the service GUID gives it); each of
// its calls is marshalled to the invoker. The serving side executes received calls on the
// implementation. References taken on the generated interface count on the proxy.
//
// Serialised form: that of TProxyServiceInvocable, then the description in the form of the format
// class. A description read back never drives the marshalling: the proxy marshals with the local
// description of its GUID, carrying the received flags (the serving side's policy), when both
// concord; otherwise it is opaque or refused (IProxyRecu).
class TProxyGeneriqueServiceInvocable
    : public TImplemente<TProxyServiceInvocable, IAvecInfoServiceInvocable, IProxyRecu> {
 public:
  KZ_OBJET_SERIALISABLE(TProxyGeneriqueServiceInvocable, TProxyServiceInvocable)

  // Empty, to be read back.
  explicit TProxyGeneriqueServiceInvocable(TCreationVirtuelle ACreation);
  // Over AInfo, the description of AEntree's declaration; AFormat null is TFSTout.
  TProxyGeneriqueServiceInvocable(const TEntreeServiceInvocable& AEntree,
                                  IPtr<IInfoServiceInvocable> AInfo, uint32_t ATypeClient,
                                  bool AAsynchrone, TypeClasseFormatSerialisation AFormat);
  ~TProxyGeneriqueServiceInvocable() override;

  template <class I>
  static IPtr<IProxyServiceInvocable> CreerPour(IPtr<IInfoServiceInvocable> AInfo,
                                                uint32_t ATypeClient, bool AAsynchrone,
                                                TypeClasseFormatSerialisation AFormat = nullptr) {
    return CreerReference<IProxyServiceInvocable, TProxyGeneriqueServiceInvocable>(
        EntreeServiceInvocable<I>(), std::move(AInfo), ATypeClient, AAsynchrone, AFormat);
  }

  // The description calls are marshalled with (the received one for an opaque or refused proxy).
  IPtr<IInfoServiceInvocable> GetInfoServiceInvocable() override { return FInfoService; }
  // What the peer sent, null for a proxy made here.
  IPtr<IInfoServiceInvocable> GetInfoRecue() { return FInfoRecue; }
  TypeClasseFormatSerialisation GetFormat() const { return FFormat; }
  TypeEtatProxyRecu GetEtatRecu() override { return FEtat; }
  String GetDifferenceRecue() override { return FDifference; }

  // Strict: no method has an output or a result.
  bool ServiceSansSortie() override;

  // Client marshalling of method ANumero of the generated interface.
  void AppelerMethode(int32_t ANumero, void* const* AArguments);

  TBytes ExecuterAppel(int32_t ANumero, const IPtr<IContexteSerialisation>& AContexte,
                       TBytes ABlocParametres, int32_t AAutorisations,
                       IJournalInvocationsServices* AJournal) override;

  void Serialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void Deserialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;

 protected:
  bool TrouverInterface(const TGUID& AIid, void** AObjet) override;

 private:
  void SetInfoService(const TEntreeServiceInvocable& AEntree, IPtr<IInfoServiceInvocable> AInfo);

  IPtr<IInfoServiceInvocable> FInfoService;
  IPtr<IInfoServiceInvocable> FInfoRecue;
  std::optional<TEntreeServiceInvocable> FEntree;  // none for an opaque or refused proxy
  TypeClasseFormatSerialisation FFormat;
  TypeEtatProxyRecu FEtat = eprLocal;
  String FDifference;
  std::unique_ptr<TConcentrateurDInterface> FConcentrateur;
};
