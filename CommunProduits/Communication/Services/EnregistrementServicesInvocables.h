#pragma once

// At start-up, once: declares the class meta-information of the remote-call layer's serialisable
// classes, so that proxies and serialisers received from peers can be read back, in this order:
// TProxyGeneriqueServiceInvocable, TSerialisateurParametreFlottant,
// TSerialisateurParametreInterface, TSerialisateurParametreObject, TSerialisateurParametreRaw,
// TSerialisateurParametreRecord, TSerialisateurParametreString,
// TSerialisateurParametreTableauDynamique, TSerialisateurParametreTableauOuvert,
// TSerialisateurParametreTableauTailleFixe, TSerialisateurParametreTickCountRel; then
// TGestionDonneesAnnexesComposee; then registers the declarations of IServiceGestionProxies and
// IServiceVerificationContraintesApplicatives, whose proxies peers send.
void EnregistrerClassesSerialisateursParametres();

// At the end: removes the two declarations registered above.
void RetirerDeclarationsServicesInvocables();
