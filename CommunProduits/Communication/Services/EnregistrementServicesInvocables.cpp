#include "CommunProduits/Communication/Services/EnregistrementServicesInvocables.h"

#include "CommunProduits/Communication/Services/DonneesAnnexesComposees.h"
#include "CommunProduits/Communication/Services/ProxyGeneriqueServiceInvocable.h"
#include "CommunProduits/Serialisation/Descriptions/SerialisateurRecord.h"
#include "CommunProduits/Serialisation/Descriptions/SerialisateurTickCountRel.h"
#include "CommunProduits/Serialisation/Descriptions/SerialisateursTableaux.h"

void EnregistrerClassesSerialisateursParametres() {
  TObjetSerialisable::DeclarerMetaInfoClasse<TProxyGeneriqueServiceInvocable>();
  TObjetSerialisable::DeclarerMetaInfoClasse<TSerialisateurParametreFlottant>();
  TObjetSerialisable::DeclarerMetaInfoClasse<TSerialisateurParametreInterface>();
  TObjetSerialisable::DeclarerMetaInfoClasse<TSerialisateurParametreObject>();
  TObjetSerialisable::DeclarerMetaInfoClasse<TSerialisateurParametreRaw>();
  TObjetSerialisable::DeclarerMetaInfoClasse<TSerialisateurParametreRecord>();
  TObjetSerialisable::DeclarerMetaInfoClasse<TSerialisateurParametreString>();
  TObjetSerialisable::DeclarerMetaInfoClasse<TSerialisateurParametreTableauDynamique>();
  TObjetSerialisable::DeclarerMetaInfoClasse<TSerialisateurParametreTableauOuvert>();
  TObjetSerialisable::DeclarerMetaInfoClasse<TSerialisateurParametreTableauTailleFixe>();
  TObjetSerialisable::DeclarerMetaInfoClasse<TSerialisateurParametreTickCountRel>();
  TObjetSerialisable::DeclarerMetaInfoClasse<TGestionDonneesAnnexesComposee>();
  TRegistreServicesInvocables::Enregistrer<IServiceGestionProxies>();
  TRegistreServicesInvocables::Enregistrer<IServiceVerificationContraintesApplicatives>();
}

void RetirerDeclarationsServicesInvocables() {
  TRegistreServicesInvocables::Retirer(IServiceVerificationContraintesApplicatives::IID);
  TRegistreServicesInvocables::Retirer(IServiceGestionProxies::IID);
}
