#include "CommunProduits/Serialisation/Descriptions/MetaInfoDescriptions.h"

#include "CommunProduits/Serialisation/Descriptions/SerialisateurRecord.h"
#include "CommunProduits/Serialisation/Descriptions/SerialisateurTickCountRel.h"
#include "CommunProduits/Serialisation/Descriptions/SerialisateursTableaux.h"

void EnregistrerMetaInfoDescriptions() {
  TObjetSerialisable::DeclarerMetaInfoClasse<TSerialisateurParametreInterface>();
  TObjetSerialisable::DeclarerMetaInfoClasse<TSerialisateurParametreObject>();
  TObjetSerialisable::DeclarerMetaInfoClasse<TSerialisateurParametreRaw>();
  TObjetSerialisable::DeclarerMetaInfoClasse<TSerialisateurParametreFlottant>();
  TObjetSerialisable::DeclarerMetaInfoClasse<TSerialisateurParametreRecord>();
  TObjetSerialisable::DeclarerMetaInfoClasse<TSerialisateurParametreString>();
  TObjetSerialisable::DeclarerMetaInfoClasse<TSerialisateurParametreTableauDynamique>();
  TObjetSerialisable::DeclarerMetaInfoClasse<TSerialisateurParametreTableauOuvert>();
  TObjetSerialisable::DeclarerMetaInfoClasse<TSerialisateurParametreTableauTailleFixe>();
  TObjetSerialisable::DeclarerMetaInfoClasse<TSerialisateurParametreTickCountRel>();
}
