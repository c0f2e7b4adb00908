#include "relay/base/ModuleNetBase.h"

#include "relay/base/ExceptionsNet.h"
#include "relay/base/FormatsNetBase.h"
#include "relay/base/Parametres.h"

namespace {

void InitialiserNetBase() {
  EnregistrerExceptionsNet();
  EnregistrerMetaInfoFormatsNetBase();
  EnregistrerMetaInfoParametres();
}

}  // namespace

const TModule ModuleNetBase{"NetBase", &InitialiserNetBase, nullptr};
