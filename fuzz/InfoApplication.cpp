// Reads arbitrary bytes as a client's identification: the first byte chooses the JSON object
// that describes the application (LireInfoApp), a version text or a version's byte form; a
// version read must write back to what reads again the same.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "CommunProduits/Application/UtilitaireInfoProtection.h"
#include "CommunProduits/Systeme/Versions.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AOctets, size_t ATaille) {
  if (ATaille == 0) return 0;
  const std::span<const uint8_t> reste(AOctets + 1, ATaille - 1);
  try {
    switch (AOctets[0] % 3) {
      case 0: {
        uint8_t options = 0;
        const IPtr<IRefJsonObject> objet = RefJsonObjectDepuisOctets(reste);
        TUtilitaireInfoProtection::LireInfoApp(objet, options);
        break;
      }
      case 1: {
        TypeVersion version;
        const String texte = DepuisUtf8(
            std::string_view(reinterpret_cast<const char*>(reste.data()), reste.size()));
        if (!TypeVersion::TryDepuisChaine(texte, version)) break;
        TypeVersion relue;
        if (!TypeVersion::TryDepuisChaine(version.EnChaine(), relue) || relue != version)
          __builtin_trap();
        break;
      }
      default: {
        const TypeVersion version = TypeVersion::DepuisOctets(TBytes(reste.begin(), reste.end()));
        if (TypeVersion::DepuisOctets(version.EnOctets()) != version) __builtin_trap();
        break;
      }
    }
  } catch (const Exception&) {
    // A clear error is the expected refusal.
  }
  return 0;
}
