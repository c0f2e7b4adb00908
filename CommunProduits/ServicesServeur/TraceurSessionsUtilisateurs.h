#pragma once

// The session trace journal: one line per event of a session's life, for the diagnosis of
// reconnections. The sessions and the registry call it; a null tracer means no tracing.

#include <cstdint>

#include "CommunProduits/Application/Diagnostics/JournalCommun.h"
#include "CommunProduits/Securite/Droits/Qui.h"
#include "CommunProduits/Securite/Droits/SessionUtilisateur.h"

class ITraceurSessionsUtilisateurs : public IInterface {
 public:
  static constexpr TGUID IID{"{FA6F8C2F-5FC8-449F-8308-87563947DF04}"};
  using Parent = IInterface;

  // The first four never raise.
  virtual void TracerCreation(ISessionUtilisateur* ASession) = 0;
  virtual void TracerSessionLocale(const TypeIdSession& AIdSession) = 0;
  virtual void TracerRemplissage(ISessionUtilisateur* ASession, TQui* AQui,
                                 int32_t ANbRestants) = 0;
  virtual void TracerRelanceRemplissage(ISessionUtilisateur* ASession, TQui* AQui,
                                        int32_t ANbRestants) = 0;
  // The counts are the registry's open and frozen sessions after the change.
  virtual void TracerSessionMemorisee(const TypeIdSession& AIdSession, int32_t ANbOuvertes,
                                      int32_t ANbGelees) = 0;
  virtual void TracerPurge(int32_t ANbOuvertes, int32_t ANbGelees) = 0;
  virtual void TracerInvalidation(const TypeIdSession& AIdSession) = 0;
  virtual void TracerRevalidation(ISessionUtilisateur* ASession, bool AJetonChange) = 0;
  virtual void TracerDegel(const TypeIdSession& AIdSession, int32_t ANbOuvertes,
                           int32_t ANbGelees) = 0;
  virtual void TracerGel(const TypeIdSession& AIdSession, int32_t ANbOuvertes,
                         int32_t ANbGelees) = 0;
  virtual void TracerDesenregistrement(const TypeIdSession& AIdSession, int32_t ANbOuvertes,
                                       int32_t ANbGelees) = 0;
  virtual void TracerSuppression(const TypeIdSession& AIdSession) = 0;
  virtual void TracerAccesSessionInvalide(const TypeIdSession& AIdSession) = 0;
};

// Where the trace journal goes: its base folder.
class IConfigurationTraceSessions : public IInterface {
 public:
  static constexpr TGUID IID{"{217EB670-3772-4A16-BBE6-D1A541EFAA62}"};
  using Parent = IInterface;

  virtual String GetDossierBase() = 0;
};

// One file a day in <base>/Journaux/SessionsUtilisateurs/, lines stamped with the local ISO 8601
// time, "Trace activée" when switched on, 10 MB in all. Created inactive. A reconnection token
// lets whoever holds it revive its session: lines show its fingerprint ("#" and the first 16
// digits of its freezing key), never the token.
class TTraceurSessionsUtilisateurs final
    : public TImplemente<TJournalHttpPeriodiqueSimple, ITraceurSessionsUtilisateurs> {
 public:
  KZ_CLASSE(TTraceurSessionsUtilisateurs, TJournalHttpPeriodiqueSimple)
  explicit TTraceurSessionsUtilisateurs(IConfigurationTraceSessions& AConfiguration);

  void TracerCreation(ISessionUtilisateur* ASession) override;
  void TracerSessionLocale(const TypeIdSession& AIdSession) override;
  void TracerRemplissage(ISessionUtilisateur* ASession, TQui* AQui, int32_t ANbRestants) override;
  void TracerRelanceRemplissage(ISessionUtilisateur* ASession, TQui* AQui,
                                int32_t ANbRestants) override;
  void TracerSessionMemorisee(const TypeIdSession& AIdSession, int32_t ANbOuvertes,
                              int32_t ANbGelees) override;
  void TracerPurge(int32_t ANbOuvertes, int32_t ANbGelees) override;
  void TracerInvalidation(const TypeIdSession& AIdSession) override;
  void TracerRevalidation(ISessionUtilisateur* ASession, bool AJetonChange) override;
  void TracerDegel(const TypeIdSession& AIdSession, int32_t ANbOuvertes,
                   int32_t ANbGelees) override;
  void TracerGel(const TypeIdSession& AIdSession, int32_t ANbOuvertes, int32_t ANbGelees) override;
  void TracerDesenregistrement(const TypeIdSession& AIdSession, int32_t ANbOuvertes,
                               int32_t ANbGelees) override;
  void TracerSuppression(const TypeIdSession& AIdSession) override;
  void TracerAccesSessionInvalide(const TypeIdSession& AIdSession) override;

 protected:
  ~TTraceurSessionsUtilisateurs() override = default;
};
