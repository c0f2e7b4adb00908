#pragma once

#include <cstdint>

#include "CommunProduits/Base/String.h"
#include "CommunProduits/Objets/TypeInfo/Ensembles.h"

enum class TypeGenreTelephone : uint8_t { TGTFixe, TGTMobile, TGTBureau, TGTFax };
KZ_DECRIRE_ENUMERATION(TypeGenreTelephone, TGTFixe, TGTMobile, TGTBureau, TGTFax)
using TypeGenresTelephones = TEnsembleDe<TypeGenreTelephone>;

struct TypeInfoTelephone {
  String Numero;
  String Indicatif;
  TypeGenreTelephone Genre = TypeGenreTelephone::TGTFixe;
};

// The edit masks of the console's telephone fields (the platform's mask syntax): six groups of two
// optional digits, and "+", a blank and three optional digits.
const String& MasqueNumeroTelephone();
inline constexpr char16_t kMasqueIndicatifTelephone[] = u"!\\+\\ 999;0;–";

// The characters "0" to "9" of the text, in order.
String ChiffresSeuls(StringView ATexte);

// The platform's mask formatting, as far as the telephone masks need it: with a leading "!" the
// value's characters fill the mask's digit positions from the right and positions left over are
// blanks; literals (escaped by "\" or any other character) are written as they stand. The value
// holds no literals.
String FormaterAvecMasque(StringView AValeur, StringView AMasque);

// A telephone number and its international dialling code, digits only.
class TypeTelephone {
 public:
  TypeTelephone() = default;
  TypeTelephone(StringView AInd, StringView ANum);

  const String& GetIndicatif() const { return FIndicatif; }
  const String& GetNumero() const { return FNumero; }
  void SetIndicatif(StringView AIndicatif);
  // Digits only; of more than 12, the last 12.
  void SetNumero(StringView ANumero);

  // "06 12 34 56 78".
  String NumeroFormate() const;
  // "(+  33)".
  String IndicatifFormate() const;
  // Digits whose value is not 0.
  bool EstNumeroValable() const;

 private:
  String FIndicatif;
  String FNumero;
};
