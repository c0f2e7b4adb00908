#include "CommunProduits/Serialisation/ModuleSerialisation.h"

#include "CommunProduits/Serialisation/Descriptions/MetaInfoDescriptions.h"
#include "CommunProduits/Serialisation/ExceptionSerialisable.h"
#include "CommunProduits/Serialisation/FormatsSerialisation.h"
#include "CommunProduits/Serialisation/InfosGlobales.h"
#include "CommunProduits/Serialisation/ObjetSerialisable.h"
#include "CommunProduits/Serialisation/Resultats.h"
#include "CommunProduits/Serialisation/Textes/SerialisationXml.h"

namespace {

void InitialiserSerialisation() {
  EnregistrerMetaInfoFormatsSerialisation();
  EnregistrerMetaInfoObjetSerialisable();
  EnregistrerMetaInfoExceptionsSerialisables();
  EnregistrerMetaInfoResultats();
  EnregistrerMetaInfoSerialisationXml();
  EnregistrerMetaInfoDescriptions();
  TInfosGlobalesComparateurs::Initialiser();
  TInfosGlobalesSerialiseurs::Initialiser();
  TInfosGlobalesStringRepr::Initialiser();
}

void FinaliserSerialisation() {
  TInfosGlobalesStringRepr::Finaliser();
  TInfosGlobalesSerialiseurs::Finaliser();
  TInfosGlobalesComparateurs::Finaliser();
}

}  // namespace

const TModule ModuleSerialisation{"Serialisation", &InitialiserSerialisation,
                                  &FinaliserSerialisation};
