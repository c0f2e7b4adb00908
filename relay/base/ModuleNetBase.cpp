/*
 * Defines the engine's program module by joining its name to a start-up function that runs the
 * registration routines one after the other.
 */
#include "relay/base/ModuleNetBase.h"

#include "relay/base/Commandes/CommandesArticles.h"
#include "relay/base/Erreurs/ExceptionsNet.h"
#include "relay/base/Fichier/CommandeModification.h"
#include "relay/base/Fichier/FSFichierCommandes.h"
#include "relay/base/Parametres/CustomArray.h"
#include "relay/base/Parametres/FormatsNetBase.h"
#include "relay/base/Parametres/Parametres.h"
#include "relay/base/Tables/RapportVerificationListeNumeros.h"
#include "relay/base/Tables/ResultatsTables.h"

namespace {

// Nothing is caught here, so an exception from one registration leaves the later ones undone.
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
