/*
 * Keeps one settings file per folder level in a map, the key being read from the file itself.
 */
#include "CommunProduits/Application/ListePersistanceParametresApplicatif.h"

IPtr<IPersistanceParametresApplicatif> TListePersistanceParametresApplicatif::GetPersistance(
    TypeNiveauDossierSpecial ANiveau) {
  const auto trouve = FPersistances.find(ANiveau);
  return trouve == FPersistances.end() ? nullptr : trouve->second;
}

void TListePersistanceParametresApplicatif::AjouterPersistance(
    const IPtr<IPersistanceParametresApplicatif>& APersistance) {
  // try_emplace leaves the first entry untouched on a duplicate. APersistance must not be null.
  if (!FPersistances.try_emplace(APersistance->GetNiveauDossierSpecial(), APersistance).second)
    throw EListError(u"Doublons non autorisés");
}
