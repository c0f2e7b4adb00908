/*
 * Asks the update client, from a queued processing, to bring the console to the version fixed at
 * construction.
 */
#include "console/application/TraitementDiffereMiseAJour.h"

#include <utility>

TTraitementDiffereMiseAJour::TTraitementDiffereMiseAJour(const TypeVersion& AVersion,
                                                         IPtr<IClientSvcMaj> AClientMiseAJour,
                                                         bool ACompatible)
    : FVersion(AVersion), FClientMiseAJour(std::move(AClientMiseAJour)), FCompatible(ACompatible) {
  FNom = u"MiseAJour";
}

void TTraitementDiffereMiseAJour::Executer() {
  // Only a strictly higher target stops here: a client already aiming at FVersion itself is still
  // asked.
  if (FClientMiseAJour->GetVersionCible() > FVersion) return;
  if (const IPtr<IClientSvcMajSecondaire> client = As<IClientSvcMajSecondaire>(FClientMiseAJour))
    client->MettreAJourVersVersion(FVersion, FCompatible, true);
}
