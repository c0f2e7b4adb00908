/*
 * Carries the reports of an SMTP session from the thread that runs it to the controlling thread,
 * and mails in the opposite direction. The client run by Execute reports to a proxy, which turns
 * its calls into notification objects and queues them through EmpilerParam; the controlling thread
 * collects them with RecupererParam and replays them on its real callback. Mails deposited by
 * Approvisionner are taken as one batch when the client asks, and taking a batch queues the
 * request for the next. One mutex guards both containers, and strings are rebuilt character by
 * character before they cross.
 */
#include "CommunProduits/Internet/ThreadClientSmtp.h"

#include <utility>

namespace {

// Strings copied character by character: nothing of them is shared with the other thread.
String CopiePrivee(const String& ATexte) { return String(ATexte.begin(), ATexte.end()); }

TypeCourrierSmtp CopiePrivee(const TypeCourrierSmtp& ACourrier) {
  TypeCourrierSmtp copie = ACourrier.Dupliquer();
  // The duplicate's strings may still share storage with the original, so the listed ones are
  // rebuilt. A String field added to the mail type must be added here too.
  for (String* texte : {&copie.Identifiant, &copie.Objet, &copie.Donnees, &copie.ComplErreur,
                        &copie.Expediteur.Nom, &copie.Expediteur.Adresse})
    *texte = CopiePrivee(*texte);
  return copie;
}

// Replayed on the controlling thread, this notification goes back through the SMTP thread object:
// Approvisionner asks the real callback for mails and deposits them.
class TParamDemanderApprovisionement final : public TParamThreadClientSmtp {
 public:
  KZ_CLASSE(TParamDemanderApprovisionement, TParamThreadClientSmtp)
  explicit TParamDemanderApprovisionement(TThreadClientSmtp& AThread) : FThread(AThread) {}
  void InvoquerCallBack(ICallBackClientSmtp& ACallBack) override {
    FThread.Approvisionner(ACallBack);
  }

 private:
  TThreadClientSmtp& FThread;
};

class TParamTraiterTrace final : public TParamThreadClientSmtp {
 public:
  KZ_CLASSE(TParamTraiterTrace, TParamThreadClientSmtp)
  explicit TParamTraiterTrace(const String& ATrace) : FTrace(CopiePrivee(ATrace)) {}
  void InvoquerCallBack(ICallBackClientSmtp& ACallBack) override { ACallBack.TraiterTrace(FTrace); }

 private:
  const String FTrace;
};

class TParamTraiterErreur final : public TParamThreadClientSmtp {
 public:
  KZ_CLASSE(TParamTraiterErreur, TParamThreadClientSmtp)
  explicit TParamTraiterErreur(const String& AErreur) : FErreur(CopiePrivee(AErreur)) {}
  void InvoquerCallBack(ICallBackClientSmtp& ACallBack) override {
    ACallBack.TraiterErreur(FErreur);
  }

 private:
  const String FErreur;
};

class TParamTraiterEchecCourrierEnvoye final : public TParamThreadClientSmtp {
 public:
  KZ_CLASSE(TParamTraiterEchecCourrierEnvoye, TParamThreadClientSmtp)
  TParamTraiterEchecCourrierEnvoye(const String& AErreur, const TypeCourrierSmtp& ACourrier)
      : FErreur(CopiePrivee(AErreur)), FCourrier(CopiePrivee(ACourrier)) {}
  void InvoquerCallBack(ICallBackClientSmtp& ACallBack) override {
    ACallBack.TraiterEchecCourrierEnvoye(FErreur, FCourrier);
  }

 private:
  const String FErreur;
  const TypeCourrierSmtp FCourrier;
};

class TParamTraiterSuccesCourrierEnvoye final : public TParamThreadClientSmtp {
 public:
  KZ_CLASSE(TParamTraiterSuccesCourrierEnvoye, TParamThreadClientSmtp)
  explicit TParamTraiterSuccesCourrierEnvoye(const TypeCourrierSmtp& ACourrier)
      : FCourrier(CopiePrivee(ACourrier)) {}
  void InvoquerCallBack(ICallBackClientSmtp& ACallBack) override {
    ACallBack.TraiterSuccesCourrierEnvoye(FCourrier);
  }

 private:
  const TypeCourrierSmtp FCourrier;
};

// The client's callback on the SMTP thread: everything becomes a queued notification.
class TProxyCallBackClientSmtp final
    : public TImplemente<TObjetInterfacableAtomique, ICallBackClientSmtp> {
 public:
  KZ_CLASSE(TProxyCallBackClientSmtp, TObjetInterfacableAtomique)
  explicit TProxyCallBackClientSmtp(TThreadClientSmtp& AThread)
      : TImplemente(true), FThread(AThread) {}

  void DemanderApprovisionement(TypeCourriersSmtp& ACourriers) override {
    ACourriers = FThread.RecupererCourriersNonSoumis();
    // An empty batch queues no request, so a client that asks again while nothing is deposited
    // does not pile requests up. The first batch therefore has to come from a direct call of
    // Approvisionner.
    if (!ACourriers.empty()) FThread.EmpilerParam(new TParamDemanderApprovisionement(FThread));
  }
  void TraiterTrace(const String& ATrace) override {
    FThread.EmpilerParam(new TParamTraiterTrace(ATrace));
  }
  void TraiterErreur(const String& AErreur) override {
    FThread.EmpilerParam(new TParamTraiterErreur(AErreur));
  }
  void TraiterEchecCourrierEnvoye(const String& AErreur,
                                  const TypeCourrierSmtp& ACourrier) override {
    FThread.EmpilerParam(new TParamTraiterEchecCourrierEnvoye(AErreur, ACourrier));
  }
  void TraiterSuccesCourrierEnvoye(const TypeCourrierSmtp& ACourrier) override {
    FThread.EmpilerParam(new TParamTraiterSuccesCourrierEnvoye(ACourrier));
  }

 private:
  TThreadClientSmtp& FThread;
};

}  // namespace

// The proxy only stores the reference to this object, whose mutex and queue are constructed after
// FClientSmtp.
TThreadClientSmtp::TThreadClientSmtp(const IPtr<IReveilThread>& AReveilThreadControle,
                                     const TypeConfigSmtp& AConfigSmtp,
                                     TTransportClientSmtp ATransport)
    : TKzThread(AReveilThreadControle, false),
      FClientSmtp(std::make_unique<TClientSmtp>(
          AConfigSmtp.Dupliquer(),
          CreerReference<ICallBackClientSmtp, TProxyCallBackClientSmtp>(*this), false,
          std::move(ATransport))) {}

TThreadClientSmtp::~TThreadClientSmtp() {
  // The client goes first, while the mutex and queue its proxy uses still exist. A notification
  // queued during its destruction is then emptied with the rest.
  FClientSmtp.reset();
  FPileParam.Vider(true);
}

// The callback is called and its mails are copied before the lock is taken, so a slow answer does
// not hold up the SMTP thread. New mails are appended: with two still waiting and three arriving,
// the client's next batch holds five, oldest first.
void TThreadClientSmtp::Approvisionner(ICallBackClientSmtp& ACallBack) {
  TypeCourriersSmtp courriers;
  ACallBack.DemanderApprovisionement(courriers);
  if (courriers.empty()) return;
  TypeCourriersSmtp copies;
  copies.reserve(courriers.size());
  for (const TypeCourrierSmtp& courrier : courriers) copies.push_back(CopiePrivee(courrier));
  std::lock_guard verrou(FSectionCritique);
  for (TypeCourrierSmtp& courrier : copies) FCourriers.push_back(std::move(courrier));
}

void TThreadClientSmtp::RecupererParam(TPileObjetsEmpilables& APileParam) {
  std::lock_guard verrou(FSectionCritique);
  APileParam.TransfererDepuis(FPileParam);
}

void TThreadClientSmtp::DemanderInterruption(StringView ARaison) {
  // A plain bool is enough because only the controlling thread calls this. The reason given by a
  // later call is dropped.
  if (std::exchange(FInterruptionDemandee, true)) return;
  FClientSmtp->DemanderInterruption(ARaison);
}

void TThreadClientSmtp::EmpilerParam(TParamThreadClientSmtp* AParam) {
  bool etaitVide;
  {
    std::lock_guard verrou(FSectionCritique);
    etaitVide = FPileParam.EstVide();
    FPileParam.Empiler(AParam);
  }
  // Only the notification that finds the queue empty wakes the controlling thread: three queued
  // before a collection cause one wake-up. This relies on RecupererParam taking the whole queue.
  // The wake-up comes after the lock is released, so the woken thread does not run into it.
  if (etaitVide) ReveillerThreadPrincipal();
}

TypeCourriersSmtp TThreadClientSmtp::RecupererCourriersNonSoumis() {
  std::lock_guard verrou(FSectionCritique);
  // The deposit is left empty, so a mail is handed to the client once.
  return std::exchange(FCourriers, {});
}

// The base wakes the controlling thread once more when this ends, whatever ended the session.
void TThreadClientSmtp::Execute() { FClientSmtp->EnvoyerTout(); }
