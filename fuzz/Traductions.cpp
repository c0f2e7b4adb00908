// The readers of translations over arbitrary bytes: the first byte chooses the CHAINES reader
// (UTF-8), the DRC reader (Latin-1) or the language module's header; none may crash or loop.

#include <cstddef>
#include <cstdint>

#include "CommunProduits/Application/Traduction/AnalyseTraductions.h"
#include "CommunProduits/Application/Traduction/ModuleLangue.h"
#include "CommunProduits/Base/Exception.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AOctets, size_t ATaille) {
  if (ATaille == 0) return 0;
  const std::string_view texte(reinterpret_cast<const char*>(AOctets + 1), ATaille - 1);
  try {
    switch (AOctets[0] % 3) {
      case 0:
        AnalyserChaines(DepuisUtf8(texte), [](const String&, const String&, const String&) {});
        break;
      case 1: {
        const String drc = DepuisLatin1(texte);
        TLecteurDrc lecteur(drc);
        String nom;
        int32_t identifiant;
        while (lecteur.Suivante(nom, identifiant)) lecteur.LireValeur(nom);
        break;
      }
      default:
        if (const auto module = TModuleLangue::Analyser({AOctets + 1, AOctets + ATaille})) {
          for (const TypeLangue langue : module->LanguesChaines()) module->Chaines(langue);
          module->Version();
        }
    }
  } catch (const Exception&) {
    // Malformed entities and numbers are reported, not crashes.
  }
  return 0;
}
