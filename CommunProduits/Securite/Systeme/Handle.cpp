#include "CommunProduits/Securite/Systeme/Handle.h"

void TObjHandle::SetHandle(int AHandle) {
  if (AHandle == FHandle) return;
  FermerDescripteur(FHandle);
  FHandle = AHandle;
}

TObjHandle::~TObjHandle() { SetHandle(kDescripteurInvalide); }

IPtr<IHandle> CreerHandle(int AHandle) { return CreerReference<TObjHandle>(AHandle); }
