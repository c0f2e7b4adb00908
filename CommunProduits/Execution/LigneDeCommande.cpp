/*
 * Holds the arguments as one process-wide list and answers switch queries on it. CapturerArguments
 * and DefinirArguments replace the list and reset the cached count; the lookups read through
 * ParamStr, which hides what lies beyond that count. The list itself has no lock, so it must not
 * be replaced while another thread reads it.
 */
#include "CommunProduits/Execution/LigneDeCommande.h"

#include <utility>

#include "CommunProduits/Plateforme/Executable.h"

namespace {

// Without a capture the list holds only the program's path.
std::vector<String>& Arguments() {
  static std::vector<String> arguments{CheminExecutable()};
  return arguments;
}

}  // namespace

std::atomic<int32_t> TLigneDeCommande::FParamCount{-1};

void TLigneDeCommande::CapturerArguments(int AArgc, const char* const* AArgv) {
  std::vector<String> arguments{CheminExecutable()};
  for (int i = 1; i < AArgc; ++i) arguments.push_back(DepuisUtf8(AArgv[i]));
  DefinirArguments(std::move(arguments));
}

void TLigneDeCommande::DefinirArguments(std::vector<String> AArguments) {
  Arguments() = std::move(AArguments);
  // Forces a recount; the old count would be applied to the new list.
  FParamCount = -1;
}

int32_t TLigneDeCommande::ParamCount() {
  int32_t compte = FParamCount;
  if (compte <= 0) {
    const std::vector<String>& arguments = Arguments();
    compte = 0;
    // For the list program, -a, --, -b the count is 1. Threads counting at the same time store the
    // same value.
    while (static_cast<size_t>(compte) + 1 < arguments.size() && arguments[compte + 1] != u"--")
      ++compte;
    FParamCount = compte;
  }
  return compte;
}

String TLigneDeCommande::ParamStr(int32_t AIndex) {
  if (AIndex < 0 || AIndex > ParamCount()) return {};
  const std::vector<String>& arguments = Arguments();
  return static_cast<size_t>(AIndex) < arguments.size() ? arguments[AIndex] : String();
}

bool TLigneDeCommande::IemeParametreEst(int32_t AIndex, StringView aCommutateur) {
  const String parametre = ParamStr(AIndex);
  // The length test comes first: it ensures at least one character, so parametre[0] is not read on
  // an empty parameter.
  return parametre.size() == aCommutateur.size() + 1 &&
         (parametre[0] == u'-' || parametre[0] == u'/') &&
         StringView(parametre).substr(1) == aCommutateur;
}

bool TLigneDeCommande::ParametrePresent(StringView aCommutateur) {
  const int32_t compte = ParamCount();
  for (int32_t i = 0; i <= compte; ++i)
    if (IemeParametreEst(i, aCommutateur)) return true;
  return false;
}

bool TLigneDeCommande::ValeurParam(StringView aCommutateur, String& aValeur) {
  const int32_t compte = ParamCount();
  for (int32_t i = 0; i <= compte; ++i) {
    if (!IemeParametreEst(i, aCommutateur)) continue;
    // When the switch is the last parameter, ParamStr gives an empty string, which is no option,
    // so the result is true.
    aValeur = ParamStr(i + 1);
    return !ParametreEstUneOption(aValeur);
  }
  return false;
}

bool TLigneDeCommande::ParametreEstUneOption(StringView AParam) {
  return !AParam.empty() && (AParam[0] == u'/' || AParam[0] == u'-');
}
