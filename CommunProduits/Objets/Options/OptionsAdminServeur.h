#pragma once

#include "CommunProduits/Objets/TypeInfo/Attributs.h"
#include "CommunProduits/Objets/TypeInfo/TypeInfo.h"

// The console's developer options ("Options Admin Serveur"), one process-wide record. Defaults
// are the member initialisers.
struct TypeOptionsAdminServeur {
  bool debug = false;
  bool ForcerVisibiliteBarre = false;
};
KZ_DECRIRE_ENREGISTREMENT_ATTRIBUTS(
    TypeOptionsAdminServeur, (DeclNomOptions(u"Options Admin Serveur")),
    KZ_CHAMP(debug, DeclOption(u"active le mode de debug")),
    KZ_CHAMP(ForcerVisibiliteBarre, DeclOption(u"Force la visibilité de la barre de contrôle")))

// The process-wide record, at its defaults until the option file is read.
TypeOptionsAdminServeur& OptionsAdminServeur();
