#pragma once

// The session trace journal: one line per event of a session's life, for the diagnosis of
// reconnections. The sessions and the registry call it; a null tracer means no tracing.

#include <cstdint>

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
