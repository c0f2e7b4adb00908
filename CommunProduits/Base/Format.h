#pragma once

#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <span>

#include "CommunProduits/Base/ParametresRegionaux.h"
#include "CommunProduits/Base/String.h"

// One argument of Format. Texts are viewed, not copied: arguments live for the call only.
class ArgFormat {
 public:
  enum class Genre { Entier, Reel, Texte, Pointeur };

  template <std::integral T>
    requires(!std::same_as<T, bool> && !std::same_as<T, char16_t> && !std::same_as<T, char>)
  ArgFormat(T AValeur)
      : FGenre(Genre::Entier),
        FEntier(static_cast<uint64_t>(AValeur)),
        FSigne(std::is_signed_v<T>),
        FLargeur64(sizeof(T) > 4) {}
  ArgFormat(double AValeur) : FGenre(Genre::Reel), FReel(AValeur) {}
  ArgFormat(float AValeur) : FGenre(Genre::Reel), FReel(AValeur) {}
  ArgFormat(StringView AValeur) : FGenre(Genre::Texte), FTexte(AValeur) {}
  ArgFormat(const String& AValeur) : FGenre(Genre::Texte), FTexte(AValeur) {}
  ArgFormat(const char16_t* AValeur) : FGenre(Genre::Texte), FTexte(AValeur) {}
  ArgFormat(const char16_t& AValeur) : FGenre(Genre::Texte), FTexte(&AValeur, 1) {}
  ArgFormat(const void* AValeur)
      : FGenre(Genre::Pointeur), FEntier(reinterpret_cast<uintptr_t>(AValeur)) {}
  // Booleans are not formattable on the platform either: a pattern fed one is refused.
  ArgFormat(bool) : FGenre(Genre::Pointeur), FBooleen(true) {}

  Genre GenreArg() const { return FGenre; }
  bool EstBooleen() const { return FBooleen; }
  uint64_t Bits() const { return FEntier; }
  bool Signe() const { return FSigne; }
  bool Largeur64() const { return FLargeur64; }
  double Reel() const { return FReel; }
  StringView Texte() const { return FTexte; }

 private:
  Genre FGenre;
  uint64_t FEntier = 0;
  bool FSigne = false;
  bool FLargeur64 = false;
  bool FBooleen = false;
  double FReel = 0;
  StringView FTexte;
};

// The platform's Format: "%" [index ":"] ["-"] [width] ["." precision] type, with the types
// d u e f g n m p s x (either case; hexadecimal digits are upper-case) and "*" for an index,
// width or precision taken from the arguments. Patterns are translated texts, so a wrong pattern
// or argument raises EConvertError, never undefined behaviour.
String Format(StringView APattern, std::span<const ArgFormat> AArgs,
              const TParametresRegionaux& AParametres);
String Format(StringView APattern, std::initializer_list<ArgFormat> AArgs);
String Format(const TParametresRegionaux& AParametres, StringView APattern,
              std::initializer_list<ArgFormat> AArgs);
