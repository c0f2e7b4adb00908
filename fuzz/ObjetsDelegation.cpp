// Reads arbitrary formatter bytes into the delegation settings whose binary form carries an XML
// record from the peer (the first byte chooses CAS or WS-Federation); errors are the readers' own
// exceptions, and what was read writes itself again.

#include <cstddef>
#include <cstdint>

#include "CommunProduits/Serialisation/BinaryFormatter.h"
#include "CommunProduits/Serialisation/ModuleSerialisation.h"
#include "CommunProduits/ServicesServeur/AuthentificationDeleguee/ParametresDelegationCas.h"
#include "CommunProduits/ServicesServeur/AuthentificationDeleguee/ParametresDelegationWsFed.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  ModuleSerialisation.Initialiser();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AOctets, size_t ATaille) {
  if (ATaille == 0) return 0;
  const IPtr<IParametresDelegationAuthentification> parametres =
      AOctets[0] % 2 == 0
          ? CreerReference<IParametresDelegationAuthentification, TParametresDelegationCas>(
                TGUID(), u"", TGUID(), nullptr)
          : CreerReference<IParametresDelegationAuthentification, TParametresDelegationWsFed>(
                TGUID(), u"", TGUID(), nullptr, nullptr, nullptr, nullptr);
  auto formateur = CreerPossede<TBinaryFormatter>(
      TEncodage::UTF8(), std::make_unique<TFluxMemoire>(TBytes(AOctets + 1, AOctets + ATaille)));
  try {
    As<IFSTout>(parametres)
        ->Deserialiser(static_cast<IBinaryFormatter&>(*formateur), TFSTout::Classe());
  } catch (const Exception&) {
    return 0;
  }
  parametres->EcrireXml(TDocumentXml::NouveauAvecRacine(u"Delegation")->Racine(), true);
  return 0;
}
