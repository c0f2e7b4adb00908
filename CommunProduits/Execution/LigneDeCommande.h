#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "CommunProduits/Base/String.h"
#include "CommunProduits/Objets/Modele/ClasseFinalisable.h"

// The program's switches. A switch is named without its leading "-" or "/", and compared exactly
// (case-sensitive). A "--" parameter ends the program's own parameters: it and all that follow
// are invisible here, left to another program.
//
// The arguments are captured once at the top of main (CapturerArguments), before any other thread
// exists; reading them is then safe from any thread.
class TLigneDeCommande : public TClasseNonInstanciable {
 public:
  // Position 0 is the program's full path; the others are decoded from UTF-8.
  static void CapturerArguments(int AArgc, const char* const* AArgv);
  // The whole list, position 0 included: for tests, which give their own.
  static void DefinirArguments(std::vector<String> AArguments);

  // The parameters before the first "--". Counted once, again while the count is 0.
  static int32_t ParamCount();
  // The parameter at AIndex (0: the program's path); empty beyond ParamCount.
  static String ParamStr(int32_t AIndex);
  static bool IemeParametreEst(int32_t AIndex, StringView aCommutateur);
  // At positions 0 to ParamCount.
  static bool ParametrePresent(StringView aCommutateur);
  // At the first position holding the switch, aValeur receives the next parameter (empty beyond
  // ParamCount), and the result is true unless that value is an option itself. Absent switch:
  // false, aValeur unchanged.
  static bool ValeurParam(StringView aCommutateur, String& aValeur);
  static bool ParametreEstUneOption(StringView AParam);

 private:
  static std::atomic<int32_t> FParamCount;  // -1 until counted
};
