#pragma once

#include "relay/base/Parametres/ParametresBase.h"

// The persistence of a named parameter set in its database's file: it writes the set's name and
// checks it when reading back (ignoring case), so that a shifted PARAM section is caught. The
// database gives it to the set (TParametresBase::SetPersistance).
class TNetParametresBase
    : public TImplemente<TObjetInterfacable, IEnAttendantPassageDeTousLesParametresSousCrc> {
 public:
  KZ_CLASSE(TNetParametresBase, TObjetInterfacable)

  explicit TNetParametresBase(String ANom) : TImplemente(true), FNom(std::move(ANom)) {}

  const String& Nom() const { return FNom; }

  void LireParametres(IFormatter& AFormateur) override;
  void EcrireParametres(IFormatter& AFormateur) override;

 private:
  String FNom;
};
