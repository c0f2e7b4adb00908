#pragma once

#include <map>
#include <memory>
#include <vector>

#include "CommunProduits/Communication/Services/ListeProxiesServicesInvocables.h"

// The subscriber of one exchange: its answer, its call backs, its exception, its end.
class IAbonneReponseServiceInvocable : public IInterface {
 public:
  static constexpr TGUID IID{"{0F66AA33-B5A6-48C8-8564-EF2C9076DC5E}"};
  using Parent = IInterface;

  // ANumeroMethode -1: the answer; any other: a call back, whose parameters are AOctets.
  virtual void SurReponse(int32_t ANumeroMethode, const IPtr<IContexteSerialisation>& AContexte,
                          TBytes AOctets, int32_t AAutorisations) = 0;
  virtual void SurException(std::unique_ptr<Exception> AException) = 0;
  // After the answer or the exception (false, empty), or on a cancellation.
  virtual void Terminer(bool AAbandon, const String& AMessage) = 0;
};

class IGestionnaireReponsesServicesInvocables : public IInterface {
 public:
  static constexpr TGUID IID{"{CBBD55CE-59C9-4428-91BA-9E91A48FB110}"};
  using Parent = IInterface;

  // The new exchange's number. ASource: the peer whose deliveries it accepts; null, any.
  virtual int32_t Ajouter(IPtr<IAbonneReponseServiceInvocable> AAbonne, const TGUID& ASource) = 0;
  virtual void OublierMarques() = 0;
  virtual void AnnulerMarques(const String& AMessage) = 0;
  virtual void SurReponse(int32_t ANumeroEchange, const TGUID& ASource, int32_t ANumeroMethode,
                          const IPtr<IContexteSerialisation>& AContexte, TBytes AOctets,
                          int32_t AAutorisations) = 0;
  virtual void SurException(int32_t ANumeroEchange, const TGUID& ASource,
                            std::unique_ptr<Exception> AException) = 0;
  // By the program itself; 0 for every exchange.
  virtual void Annuler(int32_t ANumeroEchange, bool AAbandon, const String& AMessage) = 0;
  virtual bool EstVide() = 0;
};

// The pending exchanges of one interlocutor by number (1 to 2147483647, then 1 again). What
// arrives acts only when it comes from the peer the exchange awaits; otherwise it is traced and
// dropped as for a number that is not pending. An exchange leaves the dictionary before its
// subscriber is told. Thread: the application's.
class TGestionnaireReponsesServicesInvocables
    : public TImplemente<TObjetInterfacable, IGestionnaireReponsesServicesInvocables> {
 public:
  KZ_CLASSE(TGestionnaireReponsesServicesInvocables, TObjetInterfacable)

  // Numbers start after ADernierNumero (0: at 1).
  explicit TGestionnaireReponsesServicesInvocables(int32_t ADernierNumero = 0)
      : TImplemente(true), FDernierNumero(ADernierNumero) {}

  int32_t Ajouter(IPtr<IAbonneReponseServiceInvocable> AAbonne, const TGUID& ASource) override;
  void OublierMarques() override { FMarques.clear(); }
  void AnnulerMarques(const String& AMessage) override;
  void SurReponse(int32_t ANumeroEchange, const TGUID& ASource, int32_t ANumeroMethode,
                  const IPtr<IContexteSerialisation>& AContexte, TBytes AOctets,
                  int32_t AAutorisations) override;
  void SurException(int32_t ANumeroEchange, const TGUID& ASource,
                    std::unique_ptr<Exception> AException) override;
  void Annuler(int32_t ANumeroEchange, bool AAbandon, const String& AMessage) override;
  // The cancellation of a call back by the peer: acts only when it comes from the awaited one.
  void AnnulerDepuis(int32_t ANumeroEchange, const TGUID& ASource, bool AAbandon,
                     const String& AMessage);
  bool EstVide() override { return FEnAttente.empty(); }

  const std::vector<int32_t>& Marques() const { return FMarques; }
  void SetTrace(TypeTraceServices ATrace) { FTrace = std::move(ATrace); }

 protected:
  // Within reach of descendants: a full cycle of numbers cannot be run through otherwise.
  int32_t FDernierNumero;

 private:
  struct TEchange {
    IPtr<IAbonneReponseServiceInvocable> Abonne;
    TGUID Source;
  };

  // The subscriber of ANumero when it awaits ASource; traces a delivery from another peer.
  IPtr<IAbonneReponseServiceInvocable> AbonneDe(int32_t ANumero, const TGUID& ASource);
  IPtr<IAbonneReponseServiceInvocable> Retirer(int32_t ANumero);

  std::map<int32_t, TEchange> FEnAttente;
  std::vector<int32_t> FMarques;
  TypeTraceServices FTrace;
};
