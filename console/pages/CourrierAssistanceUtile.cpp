/*
 * Keeps one launcher for the whole process, so that callers can start the support mail without
 * knowing who implements it. Registering replaces the launcher, and an empty one makes the feature
 * unavailable.
 */
#include "console/pages/CourrierAssistanceUtile.h"

namespace {

TCourrierAssistanceUtile::TLanceur& Lanceur() {
  static TCourrierAssistanceUtile::TLanceur lanceur;
  return lanceur;
}

}  // namespace

void TCourrierAssistanceUtile::Enregistrer(TLanceur ALanceur) { Lanceur() = std::move(ALanceur); }

bool TCourrierAssistanceUtile::Disponible() { return static_cast<bool>(Lanceur()); }

bool TCourrierAssistanceUtile::Lancer(const IPtr<IInformationApplication>& AInformation,
                                      const IPtr<ISessionsClientsHttp>& ASessions,
                                      const IPtr<IAttente>& AAttente,
                                      const TPiecesJointes& APieces) {
  // A copy: the wizard may register another entry while it runs.
  const TLanceur lanceur = Lanceur();
  // With no launcher the answer is false and nothing is called, so Lancer needs no prior
  // Disponible.
  return lanceur && lanceur(AInformation, ASessions, AAttente, APieces);
}
