#pragma once

#include <cstdint>
#include <map>
#include <mutex>

#include "CommunProduits/Base/ModulesProgramme.h"
#include "CommunProduits/Base/String.h"

// The moments of the application object's life on which the library's start-up and shutdown rest.

using TypeProcedureInitialisation = void (*)();

// Installs a deferred-initialisation procedure, run once by the application object at the start of
// its initialise step. Returns the procedure installed before, which the new one must call first.
TypeProcedureInitialisation InstallerInitialisationDifferee(TypeProcedureInitialisation AProcedure);

// Runs the installed procedure once and clears it; exceptions go to the caller.
void ExecuterInitialisationDifferee();

// Early finalisation phase, called at the end of the application object's destruction.
void FinaliserPhasePrecoce();

// Texts that a debugger can read back by number (dumps of in-memory tables).
class TTamponEvaluationsDebogueur {
 public:
  // 0 for an empty text, else the number under which the text is kept.
  static int32_t AjouterEvaluation(const String& AEvaluation);
  // "" for 0; a number never given raises EListError.
  static String GetEvaluation(int32_t ANumero);
  // The length of the text as the debugger shows it, a quoted literal: an apostrophe at each
  // end, inner apostrophes doubled.
  static int32_t TailleEvaluation(int32_t ANumero);
  // At program finalisation; adding afterwards raises.
  static void Detruire();

 private:
  static std::mutex FVerrou;
  static std::map<int32_t, String> FEvaluations;
  static int32_t FDernierNumero;
  static bool FDetruit;
};

// The module of this library: its initialisation reads the class settings of TCustomTime from
// the locale settings; its finalisation runs the late finalisation phase.
extern const TModule ModuleObjets;
