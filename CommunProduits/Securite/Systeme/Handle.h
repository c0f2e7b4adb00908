#pragma once

#include "CommunProduits/Objets/Modele/Interfaces.h"
#include "CommunProduits/Objets/Modele/ObjetInterfacable.h"
#include "CommunProduits/Plateforme/Descripteurs.h"

// An owned file descriptor (a process's pidfd, a file...), closed when released. -1
// (kDescripteurInvalide) stands for no descriptor.
class IHandle : public IInterface {
 public:
  static constexpr TGUID IID{"{AD9C2B7A-7D89-4872-9E95-5E5D01FB0FC9}"};
  using Parent = IInterface;

  virtual int GetHandle() = 0;
  // The descriptor held is closed unless it is the new one.
  virtual void SetHandle(int AHandle) = 0;
};

class TObjHandle : public TImplemente<TObjetInterfacable, IHandle> {
 public:
  KZ_CLASSE(TObjHandle, TObjetInterfacable)

  explicit TObjHandle(int AHandle) : TImplemente(true), FHandle(AHandle) {}

  int GetHandle() override { return FHandle; }
  void SetHandle(int AHandle) override;

 protected:
  ~TObjHandle() override;

 private:
  int FHandle;
};

// Takes ownership of the descriptor.
IPtr<IHandle> CreerHandle(int AHandle);
