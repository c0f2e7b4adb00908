#pragma once

#include "CommunProduits/Affichage/Plateforme/Actions.h"

// "Mise à jour ...": the update settings frame of the update client registered under
// IClientSvcMaj, in the modal dialog "Mise à jour" with a single close button. Main thread.
class TAction_MiseAJour : public TAction {
 public:
  KZ_CLASSE(TAction_MiseAJour, TAction)
  TAction_MiseAJour(TCleComposant ACle, TComponent* AOwner);

  void Executer(TObject* ASender);
};
