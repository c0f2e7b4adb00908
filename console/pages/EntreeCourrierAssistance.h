#pragma once

// The one way in to the support-mail wizard for the console's pages: the wizard's unit registers
// its entry at start-up; until it does, nothing can be sent and the pages hide their buttons.
// Main thread.

#include <functional>
#include <vector>

#include "CommunProduits/Application/InformationApplication.h"
#include "CommunProduits/Application/PieceJointeCourrierAssistance.h"
#include "CommunProduits/Execution/Attente.h"
#include "CommunProduits/Internet/SessionsClientsHttp.h"

class TEntreeCourrierAssistance {
 public:
  using TPiecesJointes = std::vector<IPtr<IPieceJointeCourrierAssistance>>;
  // Runs the wizard with the attachments, no database; whether the mail was sent.
  using TLanceur =
      std::function<bool(const IPtr<IInformationApplication>&, const IPtr<ISessionsClientsHttp>&,
                         const IPtr<IAttente>&, const TPiecesJointes&)>;

  // An empty entry removes the registered one.
  static void Enregistrer(TLanceur ALanceur);
  static bool Disponible();
  // False, and nothing shown, while no wizard is registered.
  static bool Lancer(const IPtr<IInformationApplication>& AInformation,
                     const IPtr<ISessionsClientsHttp>& ASessions, const IPtr<IAttente>& AAttente,
                     const TPiecesJointes& APieces);
};
