/*
 * Adapts the life cycle to console programs by adding a wait service and turning step failures
 * into a line of text and an exit code. The line builder is also available to other application
 * flavours.
 */
#include "CommunProduits/Application/ApplicationVeskConsole.h"

#include <cstdio>

#include "CommunProduits/Execution/AttenteApplicationConsole.h"
#include "CommunProduits/Plateforme/CodesSortie.h"

namespace {

void EcrireLigne(const String& ALigne) {
  std::fprintf(stdout, "%s\n", EnUtf8(ALigne).c_str());
  // Output sent to a pipe or file is buffered, so the flush makes the line visible at once.
  std::fflush(stdout);
}

}  // namespace

// Prefix "Échec - ", class "EAbort" and message "stop" give "Échec - [EAbort] stop".
String LigneEchecEtape(StringView APrefixe, StringView AClasse, StringView AMessage) {
  String ligne(APrefixe);
  ligne += u"[";
  ligne += AClasse;
  ligne += u"] ";
  ligne += AMessage;
  return ligne;
}

void TApplicationVeskConsole::Initialiser() {
  TApplicationVesk::Initialiser();
  AjouterExtension(IAttente::IID, CreerReference<IAttente, TAttenteApplicationConsole>());
}

void TApplicationVeskConsole::Finaliser() {
  // Releasing the console wait stops the idle services.
  SupprimerExtension(IAttente::IID);
  TApplicationVesk::Finaliser();
}

void TApplicationVeskConsole::SurEchecInitialisation(StringView AClasse, StringView AMessage) {
  EcrireLigne(LigneEchecEtape(u"Échec à l'initialisation - ", AClasse, AMessage));
  // Executer is skipped after this, so only a failing stop step can still replace 1, with 3.
  DefinirCodeSortieProcessus(1);
}

void TApplicationVeskConsole::SurEchecExecution(StringView AClasse, StringView AMessage) {
  EcrireLigne(LigneEchecEtape(u"Échec - ", AClasse, AMessage));
  DefinirCodeSortieProcessus(2);
}

void TApplicationVeskConsole::SurEchecFinalisation(StringView AClasse, StringView AMessage) {
  EcrireLigne(LigneEchecEtape(u"Échec à la finalisation - ", AClasse, AMessage));
  DefinirCodeSortieProcessus(3);
}
