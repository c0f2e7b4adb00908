// Reads arbitrary bytes as the local copy of an identity provider's document, through the four
// readers of the delegation settings: none may raise, crash or expand what the document declares.

#include <cstddef>
#include <cstdint>

#include "CommunProduits/ServicesServeur/AuthentificationDeleguee/InterpreteurMetadataSaml.h"
#include "CommunProduits/ServicesServeur/AuthentificationDeleguee/InterpreteurMetadataWsFed.h"
#include "CommunProduits/ServicesServeur/AuthentificationDeleguee/InterpreteurOidc.h"
#include "fuzz/RacineFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AOctets, size_t ATaille) {
  static const std::filesystem::path chemin = RacineFuzz() / "copies" / "document";
  EcrireEntree(chemin, AOctets, ATaille);
  const String nom = DepuisUtf8(chemin.string());
  TInterpreteurOidc::InterpreterWellKnown(nom, u"");
  TInterpreteurOidc::InterpreterJwks(nom, u"");
  TInterpreteurMetadataSaml::Interpreter(nom, u"");
  TInterpreteurMetadataWsFed::Interpreter(nom, u"");
  return 0;
}
