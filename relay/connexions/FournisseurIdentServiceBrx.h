#pragma once

#include <functional>

#include "CommunProduits/Application/ContexteExecution.h"

// The identifier of this relay installation as a service on this machine.
class IFournisseurIdentService : public IInterface {
 public:
  static constexpr TGUID IID{"{4F6B2A83-0D1C-4E95-B7A2-98C3E1F05D64}"};
  using Parent = IInterface;

  // A GUID text, the same on every call.
  virtual String GetIdentService() = 0;
};

// The MD5 digest of the execution context's name followed by the machine's full name (host, then
// "." and the domain when there is one), read as a GUID in memory order.
class TFournisseurIdentServiceBrx final
    : public TImplemente<TObjetInterfacable, IFournisseurIdentService> {
 public:
  KZ_CLASSE(TFournisseurIdentServiceBrx, TObjetInterfacable)

  // ANomMachine: NomCompletMachine unless a test gives its own.
  explicit TFournisseurIdentServiceBrx(const IPtr<IContexteExecution>& AContexte,
                                       std::function<String()> ANomMachine = nullptr);

  String GetIdentService() override;

 private:
  const IPtr<IContexteExecution> FContexte;
  const std::function<String()> FNomMachine;
};

// The machine's full name in lower case, per code point whatever the locale.
String NomCompletPosteMinuscules();
