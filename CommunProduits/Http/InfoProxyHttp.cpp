/*
 * Loads and stores the machine's default proxy as three values under one key. Reading falls back
 * value by value, to no proxy or to an empty text, whereas a failed write raises an exception.
 */
#include "CommunProduits/Http/InfoProxyHttp.h"

#include <vector>

#include "CommunProduits/Http/ExceptionWinhttp.h"
#include "CommunProduits/Plateforme/MagasinCles.h"

namespace {

constexpr char16_t kCleProxyParDefaut[] = u"SOFTWARE\\Morvane\\WinHttp";
constexpr char16_t kValeurGenre[] = u"GenreConfig";
constexpr char16_t kValeurServeur[] = u"ServeurProxy";
constexpr char16_t kValeurExceptions[] = u"PasDeProxyPour";

// A value that is absent, unreadable or not a string comes back empty, just like a stored empty
// text.
String LireTexte(StringView ANom) {
  TValeurCles valeur;
  if (TMagasinCles::LireValeur(TypeRucheCles::HKLM, kCleProxyParDefaut, ANom, valeur) != 0 ||
      (valeur.Type != TypeValeurCles::REG_SZ && valeur.Type != TypeValeurCles::REG_EXPAND_SZ))
    return {};
  return valeur.Texte;
}

}  // namespace

TypeInfoProxyHttp TypeInfoProxyHttp::GetConfigProxyParDefaut() {
  TypeInfoProxyHttp info;
  // Set explicitly because the structure starts at ParDefaut, which refers to this very setting
  // and would leave the default pointing to itself.
  info.GenreConfig = GenresConfigProxyHttp::Aucun;
  TValeurCles genre;
  if (TMagasinCles::LireValeur(TypeRucheCles::HKLM, kCleProxyParDefaut, kValeurGenre, genre) ==
          0 &&
      genre.Type == TypeValeurCles::REG_DWORD)
    info.GenreConfig = static_cast<uint32_t>(genre.Nombre);
  info.ServeurProxy = LireTexte(kValeurServeur);
  info.PasDeProxyPour = LireTexte(kValeurExceptions);
  return info;
}

void TypeInfoProxyHttp::SetConfigProxyParDefaut(const TypeInfoProxyHttp& AInfoProxy) {
  TValeurCles genre;
  genre.Type = TypeValeurCles::REG_DWORD;
  genre.Nombre = AInfoProxy.GenreConfig;
  const std::vector<TValeurNommeeCles> valeurs = {
      {kValeurGenre, genre},
      {kValeurServeur, TValeurCles::Chaine(AInfoProxy.ServeurProxy)},
      {kValeurExceptions, TValeurCles::Chaine(AInfoProxy.PasDeProxyPour)},
  };
  const uint32_t code =
      TMagasinCles::EcrireValeurs(TypeRucheCles::HKLM, kCleProxyParDefaut, valeurs);
  // No text is passed, so the message carries the fall-back text for the store's code.
  if (code != 0) throw EExceptionWinhttp(code, u"WinHttpSetDefaultProxyConfiguration");
}
