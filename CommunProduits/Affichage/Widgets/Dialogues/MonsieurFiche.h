#pragma once

#include "CommunProduits/Affichage/Controles/InterfaceMonsieurFiche.h"
#include "CommunProduits/Objets/Modele/ObjetInterfacable.h"

// The tip service: a tip is a publisher message (MessageEditeur.h) whose "titre" is also the hint
// of the button that opens it. The program registers one under IMonsieurFiche; callers do nothing
// without it. Main thread (it shows modal boxes).
class TMonsieurFiche final : public TImplemente<TObjetInterfacable, IMonsieurFiche> {
 public:
  KZ_CLASSE(TMonsieurFiche, TObjetInterfacable)
  TMonsieurFiche() : TImplemente(true) {}

  // The box of the tip run modally; 0 for an empty name, a missing resource, a message that asks
  // for no box or any error.
  int32_t AfficherFiche(const String& ANom) override;
  // "titre" of the tip; empty for a text that is not a JSON object. Raises EResNotFound for a
  // missing resource.
  String TitreFiche(const String& ANom) override;
};
