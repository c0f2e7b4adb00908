#pragma once

#include "relay/base/InterfacesPersonnalisationNetBase.h"

// The user database's answer to a file it could not lock: after the last mode, an
// EExceptionVerrouillageFichier whose message says why, for the file's name without its folder.
// Read-only is access(W_OK) failing on an existing file (the target of a link).
class TGestionnaireResultatVerrouillageFichierUTI
    : public TImplemente<TObjetInterfacable, IGestionResultatVerrouillageFichier> {
 public:
  KZ_CLASSE(TGestionnaireResultatVerrouillageFichierUTI, TObjetInterfacable)
  TGestionnaireResultatVerrouillageFichierUTI() : TImplemente(true) {}

  void SurEchecVerrouillage(TNetBase& ABase, TypeModeOuvertureFichier AMode,
                            TypeModeOuvertureFichier ASuivant, TFichierNetBase& AFichier) override;
  void SurReussiteVerrouillage(TNetBase&, TypeModeOuvertureFichier) override {}

  // The message for the file APath.
  static String MessageEchec(const String& AChemin);
};
