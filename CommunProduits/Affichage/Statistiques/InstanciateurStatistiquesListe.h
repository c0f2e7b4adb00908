#pragma once

#include "CommunProduits/Affichage/Listes/I_GenerationStatistiquesListe.h"

// The statistics window's factory, handed out by the application's list-services factory. The
// window belongs to the form holding the control, else to the main form; its caller places and
// shows it. Stateless. Main thread.
class TInstanciateurStatistiquesListe final
    : public TImplemente<TObjetInterfacable, IInstanciateurStatistiquesListe> {
 public:
  KZ_CLASSE(TInstanciateurStatistiquesListe, TObjetInterfacable)
  TInstanciateurStatistiquesListe() : TImplemente(true) {}

  IPtr<IFicheStats> CreerFicheStatistiques(TControl* AControl,
                                           IPtr<IDataSourceListe> ASource) override;
};
