/*
 * Equips a relay's entity with its communication settings, its remote-administration settings and
 * its security cache, and makes the services of that area known to the remote-call layer.
 * Attaching starts with the registration of the services, then creates each object for the entity
 * and registers it there. The two settings managers share a helper that covers a failed
 * registration, while the cache lives by reference counting.
 */
#include "console/application/GestionsParametresRelais.h"

#include "CommunProduits/Internet/ServicesMessagerieServeur.h"
#include "CommunProduits/Serialisation/Descriptions/RegistreServicesInvocables.h"
#include "CommunProduits/ServicesServeur/Administration/InterfaceServiceASConfigMaj.h"
#include "CommunProduits/ServicesServeur/Administration/InterfaceServiceASOptionsDynamiquesServeur.h"
#include "CommunProduits/ServicesServeur/Administration/InterfaceServiceFournisseurJournalEvenements.h"
#include "CommunProduits/ServicesServeur/ErreursServeur.h"
#include "CommunProduits/ServicesServeur/InterfaceServiceInfosServeur.h"
#include "console/application/GestionASAdministrationADistance.h"
#include "console/application/GestionASConfCommunication.h"
#include "console/pages/GestionASCacheParametresSecurite.h"

namespace {

// T is built from the entity alone. The raw pointer belongs to this function until the
// registration has succeeded.
template <class T>
void AttacherGestionRelais(TGestionServeurAdministreSignale& AEntite) {
  auto* gestion = Creer<T>(AEntite);
  try {
    AEntite.EnregistrerObjet(gestion, true, true, true);
  } catch (...) {
    // A registration that raises has not taken the object over, so it is destroyed here before the
    // exception goes on to the caller.
    Detruire(gestion);
    throw;
  }
}

}  // namespace

// The attachments are not undone as a group: if a later one raises, the earlier ones stay
// registered in the entity.
void AttacherGestionsParametresRelais(TGestionServeurAdministreSignale& AEntite) {
  // First, so that the services are known before any of the objects below is created.
  EnregistrerServicesParametresRelais();
  AttacherGestionRelais<TGestionASConfCommunication>(AEntite);
  AttacherGestionRelais<TGestionASAdministrationADistance>(AEntite);
  // The cache frees itself at its last release: the refresh list holds it, the entity only
  // lends it out.
  const IPtr<TGestionASCacheParametresSecurite> cache =
      CreerReference<TGestionASCacheParametresSecurite>(AEntite, kMasqueRolesCacheSecuriteRelais);
  // Registered under the class TGestionCacheParametresSecurite, not its own, so that a lookup by
  // that class finds this relay's cache. The local reference keeps the cache alive during the
  // call.
  AEntite.EnregistrerObjet(TGestionCacheParametresSecurite::Classe(), cache.get(), true, true,
                           false);
}

void EnregistrerServicesParametresRelais() {
  EnregistrerErreursServeur();
  TRegistreServicesInvocables::Enregistrer<IServiceASConfCommunication>();
  TRegistreServicesInvocables::Enregistrer<IServiceASAdministrationDistance>();
  TRegistreServicesInvocables::Enregistrer<IServiceSecuriteServeurTCP>();
  TRegistreServicesInvocables::Enregistrer<IServiceASOptionsDynamiquesServeur>();
  TRegistreServicesInvocables::Enregistrer<IServiceASConfigMaj>();
  TRegistreServicesInvocables::Enregistrer<IServiceInfosServeur>();
  TRegistreServicesInvocables::Enregistrer<INotifInfosClients>();
  TRegistreServicesInvocables::Enregistrer<IServiceFournisseurJournalEvenements>();
  EnregistrerServicesMessagerieServeur();
}
