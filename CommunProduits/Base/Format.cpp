#include "CommunProduits/Base/Format.h"

#include <optional>

#include "CommunProduits/Base/Exception.h"
#include "CommunProduits/Base/Flottants.h"

namespace {

constexpr char16_t kChiffres[] = u"0123456789ABCDEF";

[[noreturn]] void FormatIncorrect(StringView APattern) {
  throw EConvertError(u"Format '" + String(APattern) + u"' incorrect ou incompatible avec l'argument");
}

[[noreturn]] void ArgumentManquant(StringView APattern) {
  throw EConvertError(u"Aucun argument pour le format '" + String(APattern) + u"'");
}

String EnBase(uint64_t AValeur, unsigned ABase) {
  String chiffres;
  do {
    chiffres.insert(chiffres.begin(), kChiffres[AValeur % ABase]);
    AValeur /= ABase;
  } while (AValeur != 0);
  return chiffres;
}

String CompleterZeros(String AChiffres, int APrecision) {
  if (APrecision > 0 && AChiffres.size() < static_cast<size_t>(APrecision))
    AChiffres.insert(0, static_cast<size_t>(APrecision) - AChiffres.size(), u'0');
  return AChiffres;
}

class Formateur {
 public:
  Formateur(StringView APattern, std::span<const ArgFormat> AArgs,
            const TParametresRegionaux& AParametres)
      : FPattern(APattern), FArgs(AArgs), FParametres(AParametres) {}

  String Executer() {
    String resultat;
    resultat.reserve(FPattern.size() + 16 * FArgs.size());
    size_t i = 0;
    while (i < FPattern.size()) {
      const size_t pourcent = FPattern.find(u'%', i);
      if (pourcent == StringView::npos) {
        resultat.append(FPattern.substr(i));
        break;
      }
      resultat.append(FPattern.substr(i, pourcent - i));
      i = pourcent + 1;
      if (i < FPattern.size() && FPattern[i] == u'%') {
        resultat.push_back(u'%');
        ++i;
        continue;
      }
      i = Specification(i, resultat);
    }
    return resultat;
  }

 private:
  // Reads digits or "*" at APos; nullopt when neither is there.
  std::optional<int> Nombre(size_t& APos) {
    if (APos < FPattern.size() && FPattern[APos] == u'*') {
      ++APos;
      const ArgFormat& arg = Suivant();
      if (arg.GenreArg() != ArgFormat::Genre::Entier) FormatIncorrect(FPattern);
      const auto valeur = static_cast<int64_t>(arg.Bits());
      return valeur < 0 || valeur > 1'000'000 ? 0 : static_cast<int>(valeur);
    }
    if (APos >= FPattern.size() || FPattern[APos] < u'0' || FPattern[APos] > u'9')
      return std::nullopt;
    int64_t valeur = 0;
    while (APos < FPattern.size() && FPattern[APos] >= u'0' && FPattern[APos] <= u'9') {
      valeur = valeur * 10 + (FPattern[APos] - u'0');
      if (valeur > 1'000'000) FormatIncorrect(FPattern);
      ++APos;
    }
    return static_cast<int>(valeur);
  }

  const ArgFormat& Suivant() {
    if (FIndex >= FArgs.size()) ArgumentManquant(FPattern);
    return FArgs[FIndex++];
  }

  size_t Specification(size_t APos, String& AResultat) {
    std::optional<int> largeur = Nombre(APos);
    if (largeur && APos < FPattern.size() && FPattern[APos] == u':') {
      FIndex = static_cast<size_t>(*largeur);
      ++APos;
      largeur.reset();
    }
    bool aGauche = false;
    if (!largeur && APos < FPattern.size() && FPattern[APos] == u'-') {
      aGauche = true;
      ++APos;
    }
    if (!largeur) largeur = Nombre(APos);
    std::optional<int> precision;
    if (APos < FPattern.size() && FPattern[APos] == u'.') {
      ++APos;
      precision = Nombre(APos);
      if (!precision) precision = 0;
    }
    if (APos >= FPattern.size()) FormatIncorrect(FPattern);
    const char16_t type = FPattern[APos++];
    if (StringView(u"dDuUxXpPsSeEfFgGnNmM").find(type) == StringView::npos) FormatIncorrect(FPattern);
    String texte = Convertir(type, Suivant(), precision);
    const size_t l = static_cast<size_t>(largeur.value_or(0));
    if (texte.size() < l) {
      if (aGauche)
        texte.append(l - texte.size(), u' ');
      else
        texte.insert(0, l - texte.size(), u' ');
    }
    AResultat.append(texte);
    return APos;
  }

  String Convertir(char16_t AType, const ArgFormat& AArg, std::optional<int> APrecision) {
    using G = ArgFormat::Genre;
    if (AArg.EstBooleen()) FormatIncorrect(FPattern);
    switch (AType) {
      case u'd':
      case u'D':
      case u'u':
      case u'U': {
        if (AArg.GenreArg() != G::Entier) FormatIncorrect(FPattern);
        const bool signe = AArg.Signe() && (AType == u'd' || AType == u'D');
        uint64_t valeur = AArg.Bits();
        if (!AArg.Largeur64() && !signe) valeur &= 0xFFFFFFFFu;
        const bool negatif = signe && static_cast<int64_t>(valeur) < 0;
        // Negating as unsigned keeps INT64_MIN exact.
        String chiffres = CompleterZeros(EnBase(negatif ? 0 - valeur : valeur, 10), APrecision.value_or(0));
        return negatif ? u"-" + chiffres : chiffres;
      }
      case u'x':
      case u'X': {
        if (AArg.GenreArg() != G::Entier) FormatIncorrect(FPattern);
        uint64_t valeur = AArg.Bits();
        if (!AArg.Largeur64()) valeur &= 0xFFFFFFFFu;
        return CompleterZeros(EnBase(valeur, 16), APrecision.value_or(0));
      }
      case u'p':
      case u'P':
        if (AArg.GenreArg() != G::Pointeur) FormatIncorrect(FPattern);
        return CompleterZeros(EnBase(AArg.Bits(), 16), 16);
      case u's':
      case u'S': {
        if (AArg.GenreArg() != G::Texte) FormatIncorrect(FPattern);
        StringView texte = AArg.Texte();
        if (APrecision && static_cast<size_t>(*APrecision) < texte.size())
          texte = texte.substr(0, static_cast<size_t>(*APrecision));
        return String(texte);
      }
      case u'e':
      case u'E':
        return Reel(AArg, TypeFormatFlottant::ffExponent, APrecision.value_or(15), 3);
      case u'f':
      case u'F':
        return Reel(AArg, TypeFormatFlottant::ffFixed, 18, APrecision.value_or(2));
      case u'g':
      case u'G':
        return Reel(AArg, TypeFormatFlottant::ffGeneral, APrecision.value_or(15), 3);
      case u'n':
      case u'N':
        return Reel(AArg, TypeFormatFlottant::ffNumber, 18, APrecision.value_or(2));
      case u'm':
      case u'M':
        return Reel(AArg, TypeFormatFlottant::ffCurrency, 18,
                    APrecision.value_or(FParametres.DecimalesMonetaires));
      default:
        FormatIncorrect(FPattern);
    }
  }

  String Reel(const ArgFormat& AArg, TypeFormatFlottant AFormat, int APrecision, int AChiffres) {
    if (AArg.GenreArg() != ArgFormat::Genre::Reel) FormatIncorrect(FPattern);
    return FloatToStrF(AArg.Reel(), AFormat, APrecision, AChiffres, FParametres);
  }

  StringView FPattern;
  std::span<const ArgFormat> FArgs;
  const TParametresRegionaux& FParametres;
  size_t FIndex = 0;
};

}  // namespace

String Format(StringView APattern, std::span<const ArgFormat> AArgs,
              const TParametresRegionaux& AParametres) {
  return Formateur(APattern, AArgs, AParametres).Executer();
}

String Format(StringView APattern, std::initializer_list<ArgFormat> AArgs) {
  return Format(APattern, std::span(AArgs.begin(), AArgs.size()), ParametresRegionaux());
}

String Format(const TParametresRegionaux& AParametres, StringView APattern,
              std::initializer_list<ArgFormat> AArgs) {
  return Format(APattern, std::span(AArgs.begin(), AArgs.size()), AParametres);
}
