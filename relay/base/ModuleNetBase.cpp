#include "relay/base/ModuleNetBase.h"

#include "relay/base/ExceptionsNet.h"

namespace {

void InitialiserNetBase() { EnregistrerExceptionsNet(); }

}  // namespace

const TModule ModuleNetBase{"NetBase", &InitialiserNetBase, nullptr};
