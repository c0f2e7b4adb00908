#include "CommunProduits/Systeme/Registre.h"

#include "CommunProduits/Base/Format.h"

void TRegistre::Echec(String AMessage) {
  FErrorMessage = std::move(AMessage);
  FWasError = true;
}

String TRegistre::Lire(TypeRucheCles ARuche, StringView APath, StringView AName) {
  FWasError = false;
  if (TMagasinCles::OuvrirCle(ARuche, APath) != 0) {
    Echec(Format(u"OpenKey failed for path \"%s\"", {APath}));
    return {};
  }
  TValeurCles valeur;
  const bool trouvee = TMagasinCles::LireValeur(ARuche, APath, AName, valeur) == 0;
  std::vector<uint8_t> image = trouvee ? valeur.ImageOctets() : std::vector<uint8_t>();
  if (!trouvee || image.size() > kTailleValeurMax) {
    Echec(Format(u"Key \"%s\" not found in path \"%s\"", {AName, APath}));
    return {};
  }
  // The room is zeroed: an odd last byte pairs with a zero.
  image.resize(image.size() + 2, 0);
  String resultat;
  for (size_t i = 0; i + 1 < image.size(); i += 2) {
    const char16_t c = static_cast<char16_t>(image[i] | image[i + 1] << 8);
    if (c == 0) break;
    resultat += c;
  }
  return resultat;
}

String TRegistre::LireClef(StringView APath, StringView AName) {
  return Lire(TypeRucheCles::HKLM, APath, AName);
}

String TRegistre::LireUserClef(StringView APath, StringView AName) {
  return Lire(TypeRucheCles::HKCU, APath, AName);
}

void TRegistre::EcrireUserClef(StringView APath, StringView AName, StringView AValue) {
  FWasError = false;
  if (TMagasinCles::CreerCle(TypeRucheCles::HKCU, APath) != 0) {
    Echec(Format(u"CreateKey failed for path \"%s\"", {APath}));
    return;
  }
  if (TMagasinCles::EcrireValeur(TypeRucheCles::HKCU, APath, AName, TValeurCles::Chaine(AValue)) !=
      0)
    Echec(Format(u"RegSetValueEx failed for path \"%s\" key \"%s\"", {APath, AName}));
}
