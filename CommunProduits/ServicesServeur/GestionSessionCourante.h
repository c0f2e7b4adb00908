#pragma once

// The current-session holder: which session the code that runs now works in.

#include "CommunProduits/Securite/Droits/SessionUtilisateur.h"

class IAccesseurIdSessionCourante : public IInterface {
 public:
  static constexpr TGUID IID{"{0EE6CD42-D6DE-4AEA-AEA9-919C9EDEFAC8}"};
  using Parent = IInterface;

  // The null GUID when there is no current session.
  virtual TypeIdSession GetIdSessionCourante() = 0;
};

class IAccesseurLectureSessionCourante : public IInterface {
 public:
  static constexpr TGUID IID{"{7709DBD2-3D9A-46E2-AEDB-C080106D0DA7}"};
  using Parent = IInterface;

  // Raises "Impossible d'utiliser cette session" while forbidden.
  virtual IPtr<ISessionUtilisateur> GetSessionCourante() = 0;
};

class IAccesseurLectureEcritureSessionCourante : public IAccesseurLectureSessionCourante {
 public:
  static constexpr TGUID IID{"{212ED293-A281-4E8F-B336-3F102D3BCBAE}"};
  using Parent = IAccesseurLectureSessionCourante;

  virtual void SetSessionCourante(const IPtr<ISessionUtilisateur>& ASession) = 0;
  virtual void Interdire() = 0;
  virtual void Autoriser() = 0;
};

class TGestionSessionCourante final
    : public TImplemente<TObjetInterfacable, IAccesseurLectureEcritureSessionCourante,
                         IAccesseurIdSessionCourante> {
 public:
  KZ_CLASSE(TGestionSessionCourante, TObjetInterfacable)

  // With a parent: a private holder whose current session starts as ASession; the parent is
  // allowed again when it goes with another session current.
  TGestionSessionCourante(IPtr<IAccesseurLectureEcritureSessionCourante> AParent,
                          IPtr<ISessionUtilisateur> ASession);

  TypeIdSession GetIdSessionCourante() override;
  IPtr<ISessionUtilisateur> GetSessionCourante() override;
  void SetSessionCourante(const IPtr<ISessionUtilisateur>& ASession) override;
  void Interdire() override { FInterdite = true; }
  void Autoriser() override { FInterdite = false; }

 protected:
  ~TGestionSessionCourante() override;

 private:
  IPtr<ISessionUtilisateur> FSessionCourante;
  bool FInterdite = false;
  const IPtr<IAccesseurLectureEcritureSessionCourante> FParent;
  const IPtr<ISessionUtilisateur> FSessionInitiale;
};

// A holder without parent, no current session, not forbidden.
IPtr<IAccesseurLectureEcritureSessionCourante> CreerGestionSessionCourante();
