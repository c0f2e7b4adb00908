#include "relay/base/ModuleNetBase.h"

#include "relay/base/CommandeModification.h"
#include "relay/base/CommandesArticles.h"
#include "relay/base/CustomArray.h"
#include "relay/base/ExceptionsNet.h"
#include "relay/base/FSFichierCommandes.h"
#include "relay/base/FormatsNetBase.h"
#include "relay/base/Parametres.h"
#include "relay/base/RapportVerificationListeNumeros.h"
#include "relay/base/ResultatsTables.h"

namespace {

void InitialiserNetBase() {
  EnregistrerExceptionsNet();
  EnregistrerMetaInfoFormatsNetBase();
  EnregistrerMetaInfoParametres();
  EnregistrerMetaInfoArrays();
  EnregistrerResultatsTables();
  EnregistrerRapportsVerification();
  EnregistrerMetaInfoFSFichierCommandes();
  EnregistrerMetaInfoCommandes();
  EnregistrerCommandesModification();
}

}  // namespace

const TModule ModuleNetBase{"NetBase", &InitialiserNetBase, nullptr};
