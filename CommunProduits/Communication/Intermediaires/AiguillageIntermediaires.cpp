/*
 * Keeps, per channel, the pair of delegates to call, and stands as a single subscriber in the
 * connector's two lists for as long as one channel is registered. A channel event is looked up by
 * its number and passed on, or dropped when the channel is unknown. Turns follow two other paths:
 * the requests noted per option, and the inactivity deadlines, held both sorted by tick and by
 * channel so that one can be found from the other. Delegates may change these tables while they
 * are called, so each loop works on a list taken beforehand.
 */
#include "CommunProduits/Communication/Intermediaires/AiguillageIntermediaires.h"

#include <vector>

#include "CommunProduits/Plateforme/Horloge.h"

void TAiguillageIntermediaires::Inscrire(
    uint64_t ACanal, IPtr<IAbonneCommunication> AAbonne,
    IPtr<IAbonneServiceAvecDemandesDifferees> AAbonneDemandes) {
  if (FInscrits.empty()) {
    FConnecteur->GetAbonnes()->Ajouter(IPtr<IInterface>(static_cast<IAbonneCommunication*>(this)));
    // If the second subscription fails the first is undone: FInscrits is still empty, so the next
    // call would otherwise subscribe this object twice.
    try {
      FConnecteur->GetAbonnesDemandesDifferees()->Ajouter(
          IPtr<IInterface>(static_cast<IAbonneServiceAvecDemandesDifferees*>(this)));
    } catch (...) {
      FConnecteur->GetAbonnes()->Retirer(
          IPtr<IInterface>(static_cast<IAbonneCommunication*>(this)));
      throw;
    }
  }
  FInscrits.insert_or_assign(ACanal, TInscrit{std::move(AAbonne), std::move(AAbonneDemandes)});
  // Comes after the insertion, since a deadline for an unregistered channel is ignored.
  DefinirEcheanceInactivite(ACanal, 0);
}

void TAiguillageIntermediaires::Desinscrire(uint64_t ACanal) {
  const auto position = FInscrits.find(ACanal);
  if (position == FInscrits.end()) return;
  // Released once the tables are consistent: a delegate's end may come back here.
  const TInscrit inscrit = std::move(position->second);
  FInscrits.erase(position);
  FDemandes[0].erase(ACanal);
  FDemandes[1].erase(ACanal);
  RetirerEcheance(ACanal);
  if (!FInscrits.empty()) return;
  // Holds a reference to this object until both withdrawals are done, in case the connector's
  // lists held the last ones.
  const IPtr<IInterface> garde(static_cast<IAbonneCommunication*>(this));
  FConnecteur->GetAbonnesDemandesDifferees()->Retirer(
      IPtr<IInterface>(static_cast<IAbonneServiceAvecDemandesDifferees*>(this)));
  FConnecteur->GetAbonnes()->Retirer(IPtr<IInterface>(static_cast<IAbonneCommunication*>(this)));
}

void TAiguillageIntermediaires::DemanderExecutionDifferee(
    uint64_t ACanal, TypeOptionExecutionDemandeDiffereeService AOption) {
  // Noted before the connector is asked, so that the request is already there whenever the
  // execution comes. The option serves as index and must be 0 or 1.
  FDemandes[AOption].insert(ACanal);
  FConnecteur->DemanderExecutionDifferee(AOption);
}

void TAiguillageIntermediaires::DefinirEcheanceInactivite(uint64_t ACanal, int64_t AEcheance) {
  if (!FInscrits.contains(ACanal)) return;
  // The old pair must go first: a channel moved from tick 500 to 900 would otherwise stay due at
  // 500 as well.
  RetirerEcheance(ACanal);
  FEcheances.emplace(AEcheance, ACanal);
  FEcheanceDe[ACanal] = AEcheance;
}

void TAiguillageIntermediaires::RetirerEcheance(uint64_t ACanal) {
  const auto position = FEcheanceDe.find(ACanal);
  if (position == FEcheanceDe.end()) return;
  FEcheances.erase({position->second, ACanal});
  FEcheanceDe.erase(position);
}

IPtr<IAbonneCommunication> TAiguillageIntermediaires::AbonneDe(uint64_t ACanal) const {
  const auto position = FInscrits.find(ACanal);
  return position == FInscrits.end() ? nullptr : position->second.Abonne;
}

void TAiguillageIntermediaires::TraiterFermetureCanal(uint64_t ACanal) {
  if (const IPtr<IAbonneCommunication> abonne = AbonneDe(ACanal))
    abonne->TraiterFermetureCanal(ACanal);
}

void TAiguillageIntermediaires::TraiterEnvoiDonnees(uint64_t ACanal, int32_t AIdEchange) {
  if (const IPtr<IAbonneCommunication> abonne = AbonneDe(ACanal))
    abonne->TraiterEnvoiDonnees(ACanal, AIdEchange);
}

void TAiguillageIntermediaires::TraiterReceptionDonnees(uint64_t ACanal, TBytes& ADonnees) {
  if (const IPtr<IAbonneCommunication> abonne = AbonneDe(ACanal))
    abonne->TraiterReceptionDonnees(ACanal, ADonnees);
}

void TAiguillageIntermediaires::ExecuterDemandesDifferees(
    TypeOptionExecutionDemandeDiffereeService AOption) {
  std::set<uint64_t> canaux;
  // The set is emptied before the calls, so a request made during one of them waits for the next
  // execution instead of prolonging this loop.
  canaux.swap(FDemandes[AOption]);
  for (const uint64_t canal : canaux) {
    const auto position = FInscrits.find(canal);
    // A delegate called earlier in the loop may have unregistered this channel.
    if (position == FInscrits.end()) continue;
    const IPtr<IAbonneServiceAvecDemandesDifferees> abonne = position->second.AbonneDemandes;
    abonne->ExecuterDemandesDifferees(AOption);
  }
}

void TAiguillageIntermediaires::VerifierInactivite() {
  const int64_t maintenant = Horloge().Tick();
  std::vector<uint64_t> dus;
  for (const auto& [echeance, canal] : FEcheances) {
    // The pairs are sorted by tick, so the first future one ends the search: at tick 700,
    // deadlines 500 and 700 are due and 900 is not.
    if (echeance > maintenant) break;
    dus.push_back(canal);
  }
  for (const uint64_t canal : dus) {
    const auto position = FInscrits.find(canal);
    if (position == FInscrits.end()) continue;
    // Checked once until the intermediary names its next deadline.
    RetirerEcheance(canal);
    const IPtr<IAbonneServiceAvecDemandesDifferees> abonne = position->second.AbonneDemandes;
    abonne->VerifierInactivite();
  }
}
