// Reads objects and values from arbitrary bytes with the binary formatter, every serialisable
// class of the library registered (results, exceptions, parameter serialisers, callbacks,
// proxies, annex data, the AES cipher, the session and login exceptions, the delegated-
// authentication settings): the first byte chooses how, the rest is the stream.

#include <cstddef>
#include <cstdint>

#include "CommunProduits/Communication/ModuleCommunication.h"
#include "CommunProduits/Objets/TypeInfo/Ensembles.h"
#include "CommunProduits/Securite/Crypto/ChiffreurAESSerialisable.h"
#include "CommunProduits/Securite/Droits/DelegationAuthentification.h"
#include "CommunProduits/Securite/Droits/ExceptionDeconnexionClient.h"
#include "CommunProduits/Securite/Droits/ServiceASAuthentification.h"
#include "CommunProduits/Securite/Droits/SessionUtilisateur.h"
#include "CommunProduits/Serialisation/BinaryFormatter.h"
#include "CommunProduits/Serialisation/ModuleSerialisation.h"
#include "CommunProduits/Serialisation/Resultats.h"

namespace {

enum class TypeLettre : uint8_t { A, B, C, D, E, F, G, H, I, J };
KZ_DECRIRE_ENUMERATION(TypeLettre, A, B, C, D, E, F, G, H, I, J)

void LireValeurs(IBinaryFormatter& AFormateur, OptionsValeur AOptions) {
  TMethodesParametreesFormateur& valeurs = AFormateur.GetMethodesParametrees();
  while (AFormateur.GetFlux().OctetsRestants() > 0) {
    valeurs.Lire<TypeLettre>(AOptions);
    valeurs.Lire<TEnsembleDe<TypeLettre>>(AOptions);
    valeurs.Lire<TEnsembleDe<TIntervalle<3, 250>>>(AOptions);
    valeurs.Lire<std::vector<String>>(AOptions);
    valeurs.Lire<std::vector<std::vector<int16_t>>>(AOptions);
    AFormateur.LireTableauCardinaux();
    AFormateur.LireOctets();
    AFormateur.TesterChaine(u"TERREUR");
    AFormateur.LireClasse();
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  ModuleSerialisation.Initialiser();
  ModuleCommunication.Initialiser();
  EnregistrerMetaInfoChiffreurAESSerialisable();
  EnregistrerExceptionDroitsInsuffisants();
  EnregistrerExceptionDeconnexionClient();
  EnregistrerExceptionsAuthentification();
  EnregistrerMetaInfoDelegationsAuthentification();
  TObjetSerialisable::DeclarerMetaInfoClasse<TResultat>();
  TObjetSerialisable::DeclarerMetaInfoClasse<TErreur_>();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AOctets, size_t ATaille) {
  if (ATaille == 0) return 0;
  const uint8_t mode = AOctets[0];
  auto formateur = CreerPossede<TBinaryFormatter>(
      TEncodage::UTF8(), std::make_unique<TFluxMemoire>(TBytes(AOctets + 1, AOctets + ATaille)));
  IBinaryFormatter& lecteur = *formateur;
  try {
    switch (mode % 4) {
      case 0:
        while (lecteur.GetFlux().OctetsRestants() > 0) lecteur.LireObjet(TFSTout::Classe());
        break;
      case 1:
        while (lecteur.GetFlux().OctetsRestants() > 0)
          lecteur.LireObjetInterface(TFSSerialisationGeneriqueV1SousParametre::Classe());
        break;
      case 2:
        LireValeurs(lecteur, OptionsValeur::Aucune);
        break;
      default:
        LireValeurs(lecteur, OptionsValeur::ParNom | OptionsValeur::Tolerant);
        break;
    }
  } catch (const Exception&) {
    // Refusing bad bytes with a clear error is the expected outcome.
  }
  return 0;
}
