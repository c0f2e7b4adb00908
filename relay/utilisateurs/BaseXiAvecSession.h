#pragma once

#include <cstdint>

#include "CommunProduits/ServicesServeur/GestionSessionCourante.h"
#include "CommunProduits/ServicesServeur/NotifieursSession.h"
#include "relay/base/Tables/BaseXi.h"

// The in-memory base of a server's database: it tells the sessions when it becomes loaded, and
// carries the current-session reader its tables consult.
class TBaseXiAvecSession : public TBaseXi {
 public:
  KZ_CLASSE(TBaseXiAvecSession, TBaseXi)

  TBaseXiAvecSession(uint32_t ANumeroBase, IPtr<IAccesseurLectureSessionCourante> AAccesseurSession,
                     IPtr<INotifieurEventImpactantSession> ANotifieur, String ANom);

  // State 1 (loaded) is announced as EIS_ChargementBase, after the inherited step.
  void SetEtatChargement(int32_t AEtat) override;

  const IPtr<IAccesseurLectureSessionCourante>& AccesseurSession() const {
    return FAccesseurSession;
  }

  // Only the user database sets and reads these.
  bool RepliqueNonAJour = false;
  uint8_t PremiereOption = 0;
  bool SecondeOption = false;

 private:
  IPtr<INotifieurEventImpactantSession> FNotifieur;
  IPtr<IAccesseurLectureSessionCourante> FAccesseurSession;
};
