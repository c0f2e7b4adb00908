#pragma once

#include <memory>
#include <mutex>

#include "CommunProduits/Base/String.h"
#include "CommunProduits/Execution/Attente.h"
#include "CommunProduits/Execution/KzThread.h"
#include "CommunProduits/Internet/ClientSmtp.h"
#include "CommunProduits/Objets/Modele/PileObjetsEmpilables.h"

// One notification of the SMTP thread, replayed on the controlling thread's real callback.
class TParamThreadClientSmtp : public TObjetEmpilable {
 public:
  KZ_CLASSE(TParamThreadClientSmtp, TObjetEmpilable)
  virtual void InvoquerCallBack(ICallBackClientSmtp& ACallBack) = 0;
};

// Runs one SMTP session on a thread of its own. What the client reports is queued as
// notifications and replayed by the controlling thread when it is woken; mails go the other way,
// deposited by the controlling thread and taken by the client when it asks for a batch.
//
// Thread: Approvisionner, RecupererParam and DemanderInterruption on the controlling thread;
// the client and its callback proxy on the SMTP thread. FSectionCritique guards only the deposited
// mails and the queue; callbacks are never called under it. The controlling thread is woken when
// the queue stops being empty, and once more when the session has ended.
class TThreadClientSmtp : public TKzThread {
 public:
  KZ_CLASSE(TThreadClientSmtp, TKzThread)
  // Created suspended. Errors of the client's construction propagate.
  TThreadClientSmtp(const IPtr<IReveilThread>& AReveilThreadControle,
                    const TypeConfigSmtp& AConfigSmtp, TTransportClientSmtp ATransport = {});

  // Asks ACallBack for a batch and deposits it for the client.
  void Approvisionner(ICallBackClientSmtp& ACallBack);
  // Moves every queued notification, in order, to the end of APileParam.
  void RecupererParam(TPileObjetsEmpilables& APileParam);
  // The first call only.
  void DemanderInterruption(StringView ARaison);

  // SMTP thread.
  void EmpilerParam(TParamThreadClientSmtp* AParam);
  TypeCourriersSmtp RecupererCourriersNonSoumis();

 protected:
  ~TThreadClientSmtp() override;
  void Execute() override;

 private:
  std::unique_ptr<TClientSmtp> FClientSmtp;
  std::mutex FSectionCritique;
  TypeCourriersSmtp FCourriers;
  TPileObjetsEmpilables FPileParam;
  bool FInterruptionDemandee = false;
};
