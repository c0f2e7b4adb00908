// Reads arbitrary bytes as stored secrets: the first byte chooses the hexadecimal form of an
// obfuscated login or password, or a serialised AES cipher (its key and vector obfuscated),
// which must cipher and decipher back once read.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "CommunProduits/Securite/Crypto/ChiffreurAESSerialisable.h"
#include "CommunProduits/Securite/Crypto/ValeurOffusquee.h"
#include "CommunProduits/Serialisation/BinaryFormatter.h"
#include "CommunProduits/Serialisation/ModuleSerialisation.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  ModuleSerialisation.Initialiser();
  EnregistrerMetaInfoChiffreurAESSerialisable();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AOctets, size_t ATaille) {
  if (ATaille == 0) return 0;
  try {
    if (AOctets[0] % 2 == 0) {
      const String hexa =
          DepuisUtf8(std::string_view(reinterpret_cast<const char*>(AOctets + 1), ATaille - 1));
      TBytes valeur;
      TCompareOptions mode;
      HexaEnValeurOffusquee(hexa, valeur, mode);
      TBytes relue;
      TCompareOptions modeRelu;
      HexaEnValeurOffusquee(ValeurOffusqueeEnHexa(valeur, mode), relue, modeRelu);
      if (relue != valeur || modeRelu != mode) __builtin_trap();
    } else {
      auto formateur = CreerPossede<TBinaryFormatter>(
          TEncodage::UTF8(),
          std::make_unique<TFluxMemoire>(TBytes(AOctets + 1, AOctets + ATaille)));
      auto chiffreur = CreerReference<TChiffreurAESSerialisable>(TCreationVirtuelle{true});
      IBinaryFormatter& lecteur = *formateur;
      chiffreur->Deserialiser(lecteur, TFSTout::Classe());
      if (chiffreur->PeutDechiffrer()) {
        const TBytes clair{'c', 'l', 'a', 'i', 'r'};
        if (chiffreur->Dechiffrer(chiffreur->Chiffrer(clair)) != clair) __builtin_trap();
      }
    }
  } catch (const Exception&) {
    // A clear error is the expected refusal.
  }
  return 0;
}
