#pragma once

#include <cstdint>
#include <exception>
#include <span>
#include <vector>

#include "CommunProduits/Base/String.h"
#include "CommunProduits/Execution/KzThread.h"
#include "CommunProduits/Execution/ServiceVeskGestionThreadSecondaire.h"
#include "CommunProduits/Internet/SessionsClientsHttp.h"
#include "CommunProduits/Objets/Nombres/Octets.h"

// One HTTP request that must not block the user interface: a worker performs it and keeps the
// answer; a service collects it on the main thread at idle time.

struct TypeEnteteReponse {
  String Nom;
  String Valeur;
};
using TypeTabEntetesReponse = std::vector<TypeEnteteReponse>;

// Three characters beginning with "2".
bool EstStatutSucces(StringView AStatut);

// Every text is the thread's own copy; the answer is read on the main thread once it has ended.
class TThreadRequeteHttp : public TKzThread {
 public:
  KZ_CLASSE(TThreadRequeteHttp, TKzThread)
  // Takes a facade of its own on ASessionsHttp's watcher. AEntetesReponsesSouhaitees: the
  // response headers to keep, by name. Time-outs in ms.
  TThreadRequeteHttp(ISessionsClientsHttp& ASessionsHttp, StringView AUrl, StringView AMethode,
                     StringView AEntetes, TBytes ARequete,
                     std::span<const String> AEntetesReponsesSouhaitees, int32_t AnResolveTimeout,
                     int32_t AnConnectTimeout, int32_t AnSendTimeout, int32_t AnReceiveTimeout);

  const TBytes& Reponse() const { return FReponse; }
  const String& TypeMimeReponse() const { return FTypeMimeReponse; }
  const String& SetCookieReponse() const { return FSetCookieReponse; }
  const String& StatutReponse() const { return FStatutReponse; }
  const String& StrStatutReponse() const { return FStrStatutReponse; }
  const TypeTabEntetesReponse& EntetesReponse() const { return FEntetesReponse; }

 protected:
  void Execute() override;

 private:
  IPtr<ISessionsClientsHttp> FSessionsHttp;
  String FUrl;
  String FMethode;
  String FEntetes;
  TBytes FRequete;
  int32_t FnResolveTimeout;
  int32_t FnConnectTimeout;
  int32_t FnSendTimeout;
  int32_t FnReceiveTimeout;
  TBytes FReponse;
  String FTypeMimeReponse;
  String FSetCookieReponse;
  String FStatutReponse;
  String FStrStatutReponse;
  TypeTabEntetesReponse FEntetesReponse;
};

// A descendant makes and starts its TThreadRequeteHttp, hands it to Enregistrer and does its work
// in TraiterReponse, on the main thread.
class TServiceRequeteHttpThreadSecondaire : public TServiceTraitementLongBloquantThreadSecondaire {
 public:
  KZ_CLASSE(TServiceRequeteHttpThreadSecondaire, TServiceTraitementLongBloquantThreadSecondaire)

 protected:
  // Takes the worker's error, if any, and hands the answer to TraiterResultat.
  virtual void SurFinThread();
  // AException: the worker's error, or the status text of an answer that is no success; null
  // for a success.
  virtual void TraiterReponse(const TBytes& AReponse, StringView ATypeMime,
                              const TypeTabEntetesReponse& AEntetesReponse,
                              std::exception_ptr AException);
  virtual void TraiterResultat(const TBytes& AReponse, StringView AStatut, StringView AStrStatut,
                               StringView ATypeMime, const TypeTabEntetesReponse& AEntetesReponse,
                               std::exception_ptr& AException);

 private:
  void TraiterFinThread() final { SurFinThread(); }
};
