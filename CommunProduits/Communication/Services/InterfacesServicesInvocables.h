#pragma once

// The interfaces through which a remotely callable service is published, called and executed:
// what a peer's proxies, the interlocutors and their invokers exchange.

#include "CommunProduits/Serialisation/Descriptions/MacrosDeclaration.h"

KZ_DECLARER_EXCEPTION(EProxyNonRecense_GraveNePasIgnorer, Exception);

// "Service non recensé {…}" for that GUID.
[[noreturn]] void LeverProxyNonRecense(const TGUID& AGuid);

// Carries a marshalled call to the peer behind it. Implemented by the interlocutor's invokers.
class IInvocateurService : public IInterface {
 public:
  static constexpr TGUID IID{"{CE9E0713-0EB7-4B55-BEE5-1635DC1EADD8}"};
  using Parent = IInterface;

  // The client-kind mask of the peer.
  virtual uint32_t TypeDeClient() = 0;
  virtual bool EstSansReponse() = 0;
  virtual IPtr<IContexteSerialisation> GetContexteSerialisation() = 0;
  // The answer block; one way (AAsynchrone), an empty block at once.
  virtual TBytes Invoquer(const TGUID& AGuidService, int32_t ANumero, TBytes ABlocParametres,
                          int32_t AAutorisations, bool AAsynchrone) = 0;
};

// Told of the executions of a proxy list and of their failures.
class IJournalInvocationsServices : public IInterface {
 public:
  static constexpr TGUID IID{"{7812A69C-CBA2-4EAC-B44F-EE8B3F307E04}"};
  using Parent = IInterface;

  virtual void SurInvocation(const String& ANomService, const String& ANomMethode) = 0;
  virtual void SurException(const Exception& AException, const TGUID& AGuidService, int32_t ANumero,
                            int32_t AAutorisations) = 0;
};

// The bracket around one execution, opened with the annex data of the request.
class ITransactionBackendServices : public IInterface {
 public:
  static constexpr TGUID IID{"{64581BE2-A6FB-4FC4-ADB0-9FC845844877}"};
  using Parent = IInterface;

  virtual void Debuter(IJournalInvocationsServices* AJournal) = 0;
  virtual void Terminer(bool ASucces) = 0;
};

// The annex data of calls: the calling side writes them, the called side reads them back and
// opens the transaction of the execution (null when none is needed).
class IGestionDonneesAnnexes : public IInterface {
 public:
  static constexpr TGUID IID{"{92CBCDB6-8F4A-44B7-BB23-2BEBB36FE65E}"};
  using Parent = IInterface;

  virtual void EcrireDonneesAnnexes(IFormatter& AFormateur, int32_t AAutorisations) = 0;
  virtual IPtr<ITransactionBackendServices> CreerTransaction(IFormatter& AFormateur,
                                                             int32_t AAutorisations) = 0;
  // The same, also given the serving side's own flags for the called method (its local
  // description's), which a request cannot set differently. A provider whose checks read flags
  // reads these; the others keep the request's.
  virtual IPtr<ITransactionBackendServices> CreerTransactionPourMethode(
      IFormatter& AFormateur, int32_t AAutorisations, int32_t AAutorisationsLocales) {
    (void)AAutorisationsLocales;
    return CreerTransaction(AFormateur, AAutorisations);
  }
};

// One service of one process: executes the calls that arrive for its GUID on its implementation,
// or, on the calling side, hands them to its invoker.
class IProxyServiceInvocable : public IInterface {
 public:
  static constexpr TGUID IID{"{B670E164-117C-42AD-A167-7BED7ED77EDA}"};
  using Parent = IInterface;

  virtual TGUID GetGuidService() = 0;
  virtual IPtr<IInterface> GetImplementation() = 0;
  virtual void SetImplementation(IPtr<IInterface> AImplementation) = 0;
  virtual uint32_t GetTypeClient() = 0;
  virtual bool GetAsynchronePossible() = 0;
  virtual IPtr<IInvocateurService> GetInvocateur() = 0;
  virtual void SetInvocateur(IPtr<IInvocateurService> AInvocateur) = 0;
  // Executes a received call; returns the answer block.
  virtual TBytes ExecuterAppel(int32_t ANumero, const IPtr<IContexteSerialisation>& AContexte,
                               TBytes ABlocParametres, int32_t AAutorisations,
                               IJournalInvocationsServices* AJournal) = 0;
};

using TypeTableauProxies = std::vector<IPtr<IProxyServiceInvocable>>;

// Offered by every interlocutor: the proxies a client kind may use, the annex-data manager its
// calls must write for, and the notification proxies.
KZ_INTERFACE_INVOCABLE(IServiceGestionProxies, "{0EC02013-FAA4-4916-BCD2-556B43D6F34E}", IInterface,
                       (RecupererProxies, void, (Valeur, uint32_t, ATypeDeClient),
                        (Out, TypeTableauProxies, ATableauProxies),
                        (Out, IPtr<IGestionDonneesAnnexes>, AGestion),
                        (Out, TypeTableauProxies, ATableauProxiesNotif)));

KZ_INTERFACE_INVOCABLE(IServiceVerificationContraintesApplicatives,
                       "{2B4A0BFE-B59B-4C21-BDD7-CF45DED5021E}", IInterface,
                       (VerifierContraintesApplicatives, void));
