#pragma once

#include <cstdint>
#include <vector>

#include "CommunProduits/Application/ApplicationVeskConsole.h"
#include "CommunProduits/Execution/Attente.h"
#include "CommunProduits/Http/ParamConfigAdminWindows.h"

// The administration tool's window-less helper: the console's own executable run as root through
// pkexec with "CONFIG_ADMIN_WINDOWS", the record's text and "--sans-fenetre". It does the record's
// folder, system-proxy, URL and service work and writes each message as one JSON line
// {"genre": kind, "texte": text} on standard output. Exit codes: 0 done, 1 a step failed, 2 a
// record it refuses ("Paramètre incorrect").

inline constexpr char16_t kArgumentSansFenetre[] = u"--sans-fenetre";

struct TypeMessageAideConfigAdmin {
  uint8_t Genre = 0;
  String Texte;
  bool operator==(const TypeMessageAideConfigAdmin&) const = default;
};

class TApplicationAideConfigAdminWindows final : public TApplicationVeskConsole {
 public:
  static constexpr int32_t kCodeEchecEtape = 1;
  static constexpr int32_t kCodeParametreIncorrect = 2;

  TApplicationAideConfigAdminWindows(const IPtr<IInformationApplication>& AInformation,
                                     StringView AParametres);

 protected:
  void Executer() override;
  void SurEchecInitialisation(StringView AClasse, StringView AMessage) override;
  void SurEchecExecution(StringView AClasse, StringView AMessage) override;
  void SurEchecFinalisation(StringView AClasse, StringView AMessage) override;

 private:
  const String FParametres;
};

// One line of the protocol, and the messages of an output (lines that are not one are skipped).
std::string LigneMessageAideConfigAdmin(uint8_t AGenre, StringView ATexte);
std::vector<TypeMessageAideConfigAdmin> LireMessagesAideConfigAdmin(std::string_view ASortie);

// The outcome of a run of the helper through pkexec.
struct TypeResultatAideConfigAdmin {
  // False: no pkexec, the prompt dismissed (126) or not authorised (127), or no start at all.
  bool Eleve = false;
  int32_t CodeSortie = 0;
  std::vector<TypeMessageAideConfigAdmin> Messages;
};

// Runs pkexec on this executable with the record, on a worker thread while AAttente (when given)
// keeps the application running, checked at least every 1000 ms; output bounded to 64 KiB.
// AExecutable: this program's own when empty.
TypeResultatAideConfigAdmin ExecuterAideConfigAdmin(const TypeParamConfigAdminWindows& AParametres,
                                                    const IPtr<IAttente>& AAttente,
                                                    StringView AExecutable = {});
