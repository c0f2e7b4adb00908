#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "CommunProduits/Communication/Interlocuteurs/GestionnaireInvocateursMultiples.h"
#include "CommunProduits/Serialisation/Descriptions/MacrosDeclaration.h"
#include "relay/base/Fichier/NetFormatter.h"

// Told around the replay of each batch of commands, with whether the batch came from its sender
// (kept batches are replayed as not).
KZ_INTERFACE_INVOCABLE(IAbonneExecutionCommandesSurClient, "{B38C1CAD-FBC3-4393-B243-D9046B2B2EE1}",
                       IInterface, (SurAvantExecutionCommandes, void, (Valeur, bool, AEmetteur)),
                       (SurApresExecutionCommandes, void, (Valeur, bool, AEmetteur)));

// Raised by a table that refuses a command while one of its transactions is open.
KZ_DECLARER_EXCEPTION(EExceptionTraitementCommandeSousTransaction, Exception);
inline constexpr char16_t kMessageCommandeSousTransaction[] =
    u"Tentative de modification de la base pendant une transaction.";

// The replay of the command batches a replica receives, each batch the bytes of command sections.
// While updates are locked, or while a batch is being replayed, incoming batches are kept and
// replayed later in arrival order. A batch a transaction refused is kept from the refused command
// on, so that no command of it runs twice, and replayed first next time. Any other failure raises
// EExceptionArretClientNecessaire; the kept batches stay.
//
// A command that runs but reports a failure does not stop its batch: it is counted, since the
// replica then differs from its source. Belongs to its database's thread.
class TLectureEcritureCommandesModifications {
 public:
  TLectureEcritureCommandesModifications(const TListeNetFormatterClass& AFormats,
                                         IPtr<IContexteSerialisation> AContexte,
                                         IInfosNetBase* AInfos);

  void VerrouillerMAJ() { FMajVerrouillee = true; }
  // Replays the kept batches without their notification commands, then unlocks.
  void DeverrouillerMAJ(TGestionnaireInvocateursMultiples& AEvenements);
  void LireCommandes(TBytes ACommandes, TGestionnaireInvocateursMultiples& AEvenements,
                     bool AEmetteur);
  // The batches a transaction held back, then those kept meanwhile.
  void ExecuterCommandesNonTraiteesCarTransaction(TGestionnaireInvocateursMultiples& AEvenements);

  bool MajVerrouillee() const { return FMajVerrouillee; }
  int32_t NombreLotsEnAttente() const {
    return static_cast<int32_t>(FBufferCommandes.size() +
                                FBufferCommandesNonJoueesCarTransaction.size());
  }
  // Commands that ran and reported a failure, since creation.
  int32_t NombreEchecsExecution() const { return FNombreEchecsExecution; }
  // Told of each such command once it is counted.
  void SetSurEchecExecution(std::function<void(TCommandeModification&)> ASurEchec) {
    FSurEchecExecution = std::move(ASurEchec);
  }

 private:
  void Rejouer(const TBytes& ACommandes, TGestionnaireInvocateursMultiples& AEvenements,
               bool AEmetteur, bool ASansNotifications);
  void RejouerListe(std::vector<TBytes>& ALots, TGestionnaireInvocateursMultiples& AEvenements,
                    bool ASansNotifications);

  IPtr<IContexteSerialisation> FContexte;
  TFluxMemoire FStreamTravail;
  TPossede<TNetFormatter> FNetFormatter;
  bool FMajVerrouillee = false;
  bool FEnRejeu = false;
  std::vector<TBytes> FBufferCommandes;
  std::vector<TBytes> FBufferCommandesNonJoueesCarTransaction;
  int32_t FNombreEchecsExecution = 0;
  std::function<void(TCommandeModification&)> FSurEchecExecution;
};
