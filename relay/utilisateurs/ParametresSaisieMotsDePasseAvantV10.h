#pragma once

#include "relay/base/Fichier/InfosNetBase.h"
#include "relay/base/Parametres/NetParametresBase.h"

// The "PSM" block of user databases written before version 10: password-entry values that no
// longer serve. Reading checks the name, then consumes the values the file's version wrote and
// throws them away, so that what follows is read at its place. Never written by this system.
class TNetParametresSaisieMotsDePasseAvantV10 : public TNetParametresBase {
 public:
  KZ_CLASSE(TNetParametresSaisieMotsDePasseAvantV10, TNetParametresBase)

  // The database is not counted: it owns its parameter blocks while it reads.
  explicit TNetParametresSaisieMotsDePasseAvantV10(IInfosNetBase& ANetBase)
      : TNetParametresBase(u"PSM"), FNetBase(ANetBase) {}

  void LireParametres(IFormatter& AFormateur) override;

 private:
  IInfosNetBase& FNetBase;
};
