#pragma once

#include "CommunProduits/Affichage/Dialogues/PatienceInterlocuteur.h"

class TGestionServeurAdministre;

// The wait handler of a managed server's calls: its wait window stays hidden while one of the
// server's own progress windows shows, which tells the user more.
//
// Thread: main thread. The entity detaches itself at its end: the handler may outlive it in the
// connector's invoker factory.
class TPatienceInterlocuteurAS final : public TPatienceInterlocuteur {
 public:
  KZ_CLASSE(TPatienceInterlocuteurAS, TPatienceInterlocuteur)
  explicit TPatienceInterlocuteurAS(TGestionServeurAdministre& AEntite);

  void Detacher() { FEntite = nullptr; }

 protected:
  bool PatienceAutorisee() override;

 private:
  TGestionServeurAdministre* FEntite;  // null once detached
};
