/*
 * Keeps one process-wide entry to the support-mail wizard, which one part of the program registers
 * and the pages query and run.
 */
#include "console/pages/EntreeCourrierAssistance.h"

namespace {

// Built at the first call, so an entry can be registered even during the start-up of another unit.
TEntreeCourrierAssistance::TLanceur& Lanceur() {
  static TEntreeCourrierAssistance::TLanceur lanceur;
  return lanceur;
}

}  // namespace

void TEntreeCourrierAssistance::Enregistrer(TLanceur ALanceur) { Lanceur() = std::move(ALanceur); }

bool TEntreeCourrierAssistance::Disponible() { return static_cast<bool>(Lanceur()); }

bool TEntreeCourrierAssistance::Lancer(const IPtr<IInformationApplication>& AInformation,
                                       const IPtr<ISessionsClientsHttp>& ASessions,
                                       const IPtr<IAttente>& AAttente,
                                       const TPiecesJointes& APieces) {
  // A copy: the wizard may register another entry while it runs.
  const TLanceur lanceur = Lanceur();
  // Testing first matters: calling an empty std::function throws.
  return lanceur && lanceur(AInformation, ASessions, AAttente, APieces);
}
