/*
 * Replays received command batches on a replica, one at a time. LireCommandes is the entry: it
 * either keeps the batch, when updates are locked or a replay is running, or replays the backlog,
 * then the batch, then whatever arrived meanwhile. Two buffers hold what waits: one for batches
 * that arrived at the wrong time, one for those a transaction refused. RejouerListe empties a
 * buffer through Rejouer, which executes the commands and puts back what was refused.
 */
#include "relay/base/Commandes/LectureEcritureCommandes.h"

#include <iterator>

#include "relay/base/Erreurs/AccumulationErreurs.h"
#include "relay/base/Erreurs/ExceptionsNet.h"
#include "relay/base/Fichier/CommandeModification.h"
#include "relay/base/Fichier/NetDonnee.h"
#include "relay/base/Fichier/NetDonneeNotification.h"

namespace {

// The subscribers are told; what they raise is not the replay's business.
template <class F>
void Prevenir(TGestionnaireInvocateursMultiples& AEvenements, F&& AAppel) {
  try {
    AAppel(*AEvenements.GetInvocateur<IAbonneExecutionCommandesSurClient>()
                ->GetInvocateurDe<IAbonneExecutionCommandesSurClient>());
  } catch (const std::exception&) {
  }
}

}  // namespace

// The formatter is created on FStreamTravail and reused for each batch, so a batch has to be
// copied into that stream to be read. The stream is declared before the formatter and thus built
// first.
TLectureEcritureCommandesModifications::TLectureEcritureCommandesModifications(
    const TListeNetFormatterClass& AFormats, IPtr<IContexteSerialisation> AContexte,
    IInfosNetBase* AInfos)
    : FContexte(std::move(AContexte)),
      FNetFormatter(AFormats.ClasseEcriture().Creer(FStreamTravail, AInfos, nullptr)) {
  FNetFormatter->SetContexte(FContexte);
}

void TLectureEcritureCommandesModifications::DeverrouillerMAJ(
    TGestionnaireInvocateursMultiples& AEvenements) {
  while (!FBufferCommandes.empty()) RejouerListe(FBufferCommandes, AEvenements, true);
  // The lock is lifted only once the buffer is empty: batches arriving during the replay are still
  // kept and taken by the next turn of the loop. If a replay throws, updates stay locked.
  FMajVerrouillee = false;
}

void TLectureEcritureCommandesModifications::LireCommandes(
    TBytes ACommandes, TGestionnaireInvocateursMultiples& AEvenements, bool AEmetteur) {
  if (FMajVerrouillee || FEnRejeu) {
    FBufferCommandes.push_back(std::move(ACommandes));
    return;
  }
  try {
    // The backlog goes first, since the new batch may build on its changes.
    ExecuterCommandesNonTraiteesCarTransaction(AEvenements);
    Rejouer(ACommandes, AEvenements, AEmetteur, false);
    while (!FBufferCommandes.empty()) RejouerListe(FBufferCommandes, AEvenements, false);
  } catch (const EExceptionArretClientNecessaire&) {
    // Passed on as it is, so that the handler below does not wrap it a second time.
    throw;
  } catch (const Exception& e) {
    throw EExceptionArretClientNecessaire(CreerErreur(e.Message()));
  }
}

void TLectureEcritureCommandesModifications::ExecuterCommandesNonTraiteesCarTransaction(
    TGestionnaireInvocateursMultiples& AEvenements) {
  // One pass, not a loop: while the transaction stays open, the refused batch comes back into this
  // same buffer, and looping until it is empty would not end.
  if (!FBufferCommandesNonJoueesCarTransaction.empty())
    RejouerListe(FBufferCommandesNonJoueesCarTransaction, AEvenements, false);
  while (!FBufferCommandes.empty()) RejouerListe(FBufferCommandes, AEvenements, false);
}

void TLectureEcritureCommandesModifications::RejouerListe(
    std::vector<TBytes>& ALots, TGestionnaireInvocateursMultiples& AEvenements,
    bool ASansNotifications) {
  // The list is taken out first because Rejouer may add to either buffer, even the one being
  // emptied, which would invalidate iterators into it.
  std::vector<TBytes> lots = std::move(ALots);
  ALots.clear();
  for (size_t i = 0; i < lots.size(); ++i) {
    const size_t refusesAvant = FBufferCommandesNonJoueesCarTransaction.size();
    try {
      Rejouer(lots[i], AEvenements, false, ASansNotifications);
    } catch (...) {
      // The batches not replayed yet stay kept, ahead of any that came meanwhile.
      ALots.insert(ALots.begin(), std::make_move_iterator(lots.begin() + long(i) + 1),
                   std::make_move_iterator(lots.end()));
      throw;
    }
    // Growth of the refused buffer is how Rejouer reports a refusal. With batches A, B, C and B
    // refused midway, the buffer receives the rest of B, then C.
    if (FBufferCommandesNonJoueesCarTransaction.size() > refusesAvant) {
      // A transaction refused it: the later ones wait behind it, in order.
      FBufferCommandesNonJoueesCarTransaction.insert(
          FBufferCommandesNonJoueesCarTransaction.end(),
          std::make_move_iterator(lots.begin() + long(i) + 1), std::make_move_iterator(lots.end()));
      return;
    }
  }
}

void TLectureEcritureCommandesModifications::Rejouer(const TBytes& ACommandes,
                                                     TGestionnaireInvocateursMultiples& AEvenements,
                                                     bool AEmetteur, bool ASansNotifications) {
  // The replay runs from here: a batch its subscribers bring in waits for it to end.
  FEnRejeu = true;
  // A destructor does the cleanup so that it also runs when a command throws; otherwise FEnRejeu
  // would stay true and later batches would only pile up.
  struct TFinRejeu {
    TLectureEcritureCommandesModifications& Lecture;
    ~TFinRejeu() {
      Lecture.FStreamTravail.Detacher();
      Lecture.FStreamTravail.SetPosition(0);
      Lecture.FEnRejeu = false;
    }
  } fin{*this};
  Prevenir(AEvenements, [&](IAbonneExecutionCommandesSurClient& AAbonnes) {
    AAbonnes.SurAvantExecutionCommandes(AEmetteur);
  });
  FStreamTravail.Detacher();
  FStreamTravail.Ecrire(ACommandes.data(), ACommandes.size());
  FStreamTravail.SetPosition(0);
  for (;;) {
    const uint64_t debut = FStreamTravail.Position();  // the command section's start
    if (!FNetFormatter->CommandeSuivante()) break;
    TObjetPossede objet;
    // A non-null result is a reading error. Thrown from here, it leaves Rejouer and abandons the
    // batch, unlike a command that runs and reports a failure.
    if (const IPtr<IResultat> erreur = FNetFormatter->LireCommandeSuivante(objet))
      throw Exception(erreur->GetMessage());
    auto* commande = dynamic_cast<TCommandeModification*>(objet.get());
    // Objects that are not modification commands, and commands whose target is not known here, are
    // passed over and the batch goes on.
    if (!commande || !commande->GetCible()) continue;
    if (ASansNotifications &&
        Supports<ICommandeNotification>(IPtr<IInterface>(commande->CommeInterface())))
      continue;
    try {
      const IPtr<IResultat> resultat =
          commande->GetCible()->ExecuterCommande(commande->CommeInterface());
      if (resultat && resultat->EstErreur()) {
        ++FNombreEchecsExecution;
        if (FSurEchecExecution) FSurEchecExecution(*commande);
      }
    } catch (const EExceptionTraitementCommandeSousTransaction&) {
      // The copy starts at the refused section: with sections at 0, 120 and 300 in a 500-byte
      // batch, a refusal of the second keeps 380 bytes. Leaving by break lets the subscribers
      // still be told of the end.
      FBufferCommandesNonJoueesCarTransaction.emplace_back(ACommandes.begin() + long(debut),
                                                           ACommandes.end());
      break;
    }
  }
  Prevenir(AEvenements, [&](IAbonneExecutionCommandesSurClient& AAbonnes) {
    AAbonnes.SurApresExecutionCommandes(AEmetteur);
  });
}
