/*
 * Puts the update service's errors, journal events and invocable interfaces into their registries,
 * so that both ends of the channel can name them.
 */
#include "CommunProduits/ServicesServeur/MiseAJour/EnregistrementSvcMaj.h"

#include "CommunProduits/Serialisation/Descriptions/RegistreServicesInvocables.h"
#include "CommunProduits/ServicesServeur/MiseAJour/AbonneClientSvcMaj.h"
#include "CommunProduits/ServicesServeur/MiseAJour/ErreursSvcMaj.h"
#include "CommunProduits/ServicesServeur/MiseAJour/EvenementsSvcMaj.h"
#include "CommunProduits/ServicesServeur/MiseAJour/NotifClientSvcMaj.h"
#include "CommunProduits/ServicesServeur/MiseAJour/ServiceClientSvcMaj.h"
#include "CommunProduits/ServicesServeur/MiseAJour/ServiceSvcMaj.h"
#include "CommunProduits/ServicesServeur/MiseAJour/ServiceSvcMajMajeure.h"

void EnregistrerInterfacesSvcMaj() {
  // The initialiser of a local static runs once, even when several threads arrive together; the
  // others wait for it. If it throws, the variable stays uninitialised and the next call runs the
  // whole list again.
  static const bool enregistre = [] {
    RecenserErreursSvcMaj();
    RecenserEvenementsSvcMaj();
    TRegistreServicesInvocables::Enregistrer<IServiceSvcMaj>();
    TRegistreServicesInvocables::Enregistrer<IServiceSvcMajMajeure>();
    TRegistreServicesInvocables::Enregistrer<INotifClientSvcMaj>();
    TRegistreServicesInvocables::Enregistrer<IServiceClientSvcMaj>();
    TRegistreServicesInvocables::Enregistrer<IAbonneClientSvcMaj>();
    return true;
  }();
  (void)enregistre;
}
