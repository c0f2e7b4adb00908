#pragma once

// Declares the meta-information and factories of the parameter serialisers, so that the service
// descriptions of peers can be read, in this order: TSerialisateurParametreInterface,
// TSerialisateurParametreObject, TSerialisateurParametreRaw, TSerialisateurParametreFlottant,
// TSerialisateurParametreRecord, TSerialisateurParametreString,
// TSerialisateurParametreTableauDynamique, TSerialisateurParametreTableauOuvert,
// TSerialisateurParametreTableauTailleFixe, TSerialisateurParametreTickCountRel.
void EnregistrerMetaInfoDescriptions();
