/*
 * Turns the notices of a subscribed interlocutor into journal entries. The constructor builds and
 * activates the journal; afterwards each handler creates one entry and writes it at once, so
 * nothing is held between calls. Connections and disconnections are always journalled, whereas
 * errors and traces first pass the detail level.
 */
#include "relay/administration/JournalCommunicationAdmin.h"

#include "CommunProduits/Base/Format.h"
#include "CommunProduits/Objets/Fichiers/KzPath.h"
#include "relay/journaux/JournalJson.h"
#include "relay/journaux/ThreadJournalAsync.h"

namespace {

constexpr int32_t kTailleMaxKo = 1024;

}  // namespace

TAbonneInterlocuteurTNServeur::TAbonneInterlocuteurTNServeur(StringView ADossierJournaux)
    : FJournal(CreerReference<IJournal, TJournalJson>(
          u"CommunicationAdmin",
          CombinerChemin(ADossierJournaux, u"CommunicationAdmin/*.log", false), pMensuel)) {
  // The purger is attached before activation, so the journal is never active without its total
  // size limit.
  FJournal->AjouterPurgateur(CreerReference<IPurgateur, TPurgateurTailleTotale>(kTailleMaxKo));
  FJournal->Activer(true);
}

void TAbonneInterlocuteurTNServeur::SurConnexion(const IPtr<IInterlocuteur>& AInterlocuteur) {
  EcrireAvecRoles(u"Connexion établie", AInterlocuteur);
}

void TAbonneInterlocuteurTNServeur::SurDeconnexion(const IPtr<IInterlocuteur>& AInterlocuteur) {
  EcrireAvecRoles(u"Connexion rompue", AInterlocuteur);
}

void TAbonneInterlocuteurTNServeur::SurTrace(const String& AMessage) {
  // At the initial level of 1, traces stop here while errors pass their own test.
  if (FNiveauDetail < 2) return;
  FJournal->NouvelleEntree(lnInformation, u"trace", AMessage)->Ecrire();
}

void TAbonneInterlocuteurTNServeur::SurErreur(const IPtr<IInterlocuteur>&, const String& AMessage,
                                              TypeGenresErreurInterlocuteur) {
  if (FNiveauDetail < 1) return;
  FJournal->NouvelleEntree(lnError, AMessage)->Ecrire();
}

void TAbonneInterlocuteurTNServeur::EcrireAvecRoles(StringView AMessage,
                                                    const IPtr<IInterlocuteur>& AInterlocuteur) {
  // A null interlocutor is journalled with roles 0, written "0x0"; roles of 256 give "0x100".
  const int32_t roles = AInterlocuteur ? AInterlocuteur->GetRoles() : 0;
  FJournal->NouvelleEntree(lnInformation, AMessage, u"Rôles", Format(u"0x%x", {roles}))->Ecrire();
}
