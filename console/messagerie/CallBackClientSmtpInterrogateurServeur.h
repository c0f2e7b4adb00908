#pragma once

#include <memory>
#include <vector>

#include "CommunProduits/Application/Diagnostics/Traceur.h"
#include "CommunProduits/Internet/ClientSmtp.h"
#include "CommunProduits/Objets/Modele/ObjetInterfacable.h"

// What a query of an SMTP server reports, shown to the user once the session has ended.
class ICallBackClientSmtpInterrogateurServeur : public ICallBackClientSmtp {
 public:
  static constexpr TGUID IID{"{FD9CDD2A-9033-4C53-85D2-BBD2E7589C30}"};
  using Parent = ICallBackClientSmtp;

  // Shows the messages received, or the success; then opens the trace file, if any.
  virtual void Terminer() = 0;
};

// Collects the session's messages; with a trace, also writes them and the session's trace lines
// to "InterrogateurServeur.log" in the console's own temporary folder. Main thread.
class TCallBackClientSmtpInterrogateurServeur final
    : public TImplemente<TObjetInterfacable, ICallBackClientSmtpInterrogateurServeur> {
 public:
  KZ_CLASSE(TCallBackClientSmtpInterrogateurServeur, TObjetInterfacable)
  explicit TCallBackClientSmtpInterrogateurServeur(bool AAvecTrace);

  void DemanderApprovisionement(TypeCourriersSmtp& ACourriers) override;
  void TraiterTrace(const String& ATrace) override;
  void TraiterErreur(const String& AErreur) override;
  void TraiterEchecCourrierEnvoye(const String&, const TypeCourrierSmtp&) override {}
  void TraiterSuccesCourrierEnvoye(const TypeCourrierSmtp&) override {}
  void Terminer() override;

  const std::vector<String>& Messages() const { return FMessages; }
  // Empty without a trace file.
  const String& CheminTrace() const { return FCheminTrace; }

 private:
  std::unique_ptr<TCustomTraceur> FTraceur;
  String FCheminTrace;
  std::vector<String> FMessages;
};
