/*
 * Keeps parameters by unique name, and passes each read or write of a whole parameter set to the
 * persistence object attached to that set.
 */
#include "relay/base/Parametres/ParametresBase.h"

void TDictionnaireParametres::Ajouter(const String& ANom, IPtr<ICustomParametre> AParametre) {
  // try_emplace does not touch an existing entry, so the first parameter stays in place when the
  // exception is raised.
  if (!FParametres.try_emplace(ANom, std::move(AParametre)).second)
    throw EListError(u"Doublons non autorisés");
}

bool TDictionnaireParametres::TryGetValue(StringView ANom,
                                          IPtr<ICustomParametre>& AParametre) const {
  const auto trouve = FParametres.find(ANom);
  // The output is overwritten even on a miss, so a caller loses what it held before.
  AParametre = trouve == FParametres.end() ? nullptr : trouve->second;
  return trouve != FParametres.end();
}

bool TDictionnaireParametres::Retirer(StringView ANom) {
  const auto trouve = FParametres.find(ANom);
  if (trouve == FParametres.end()) return false;
  FParametres.erase(trouve);
  return true;
}

IEnAttendantPassageDeTousLesParametresSousCrc& TParametresBase::Passage() const {
  // Asked again on each call, so a change made by SetPersistance counts from the next read or
  // write.
  IPtr<IEnAttendantPassageDeTousLesParametresSousCrc> passage =
      Supports<IEnAttendantPassageDeTousLesParametresSousCrc>(FPersistance);
  if (!passage) throw EIntfCastError(u"Interface non supportée");
  // The persistence object holds the interface as long as the set holds the object.
  return *passage;
}

void TParametresBase::Ecrire(IFormatter& AFormateur) { Passage().EcrireParametres(AFormateur); }

void TParametresBase::Lire(IFormatter& AFormateur) { Passage().LireParametres(AFormateur); }
