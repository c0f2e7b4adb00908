// Reads arbitrary bytes as the user hive of the key store: its keys and values are looked up,
// listed and read (key paths, the typed values, the hexadecimal form of binary data); a write
// to a hive that does not parse, or is no object, must be refused and leave the file as it was.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "CommunProduits/Plateforme/Json.h"
#include "CommunProduits/Plateforme/MagasinCles.h"
#include "fuzz/RacineFuzz.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  RacineFuzz();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AOctets, size_t ATaille) {
  const std::filesystem::path ruche = EnUtf8(TMagasinCles::CheminRuche(TypeRucheCles::HKCU));
  EcrireEntree(ruche, AOctets, ATaille);
  for (const char16_t* cle : {u"", u"a", u"SOFTWARE\\Morvane", u"software\\morvane\\x\\y"}) {
    TMagasinCles::OuvrirCle(TypeRucheCles::HKCU, cle);
    std::vector<TValeurNommeeCles> valeurs;
    if (TMagasinCles::ListerValeurs(TypeRucheCles::HKCU, cle, valeurs) == 0)
      for (const TValeurNommeeCles& valeur : valeurs) valeur.second.ImageOctets();
    TValeurCles valeur;
    if (TMagasinCles::LireValeur(TypeRucheCles::HKCU, cle, u"v", valeur) == 0)
      valeur.ImageOctets();
  }
  // Only a damaged hive is written to, as writing a sound one is slow (a synced replacement).
  nlohmann::ordered_json document;
  if (AnalyserJson(std::string_view(reinterpret_cast<const char*>(AOctets), ATaille), document) &&
      document.is_object())
    return 0;
  if (TMagasinCles::EcrireValeur(TypeRucheCles::HKCU, u"SOFTWARE\\Morvane", u"w",
                                 TValeurCles::Chaine(u"x")) != kErreurRucheEndommagee)
    __builtin_trap();
  std::ifstream fichier(ruche, std::ios::binary);
  const std::vector<uint8_t> reste((std::istreambuf_iterator<char>(fichier)), {});
  if (reste != std::vector<uint8_t>(AOctets, AOctets + ATaille)) __builtin_trap();
  return 0;
}
