#include "CommunProduits/Execution/ArretApplication.h"

#include "CommunProduits/Base/ChainesRessources.h"

KZ_CHAINE_RESSOURCE(ArretApplication, TexteArretApplication, u"Arrêt de l'application en cours...");

String TexteArretApplication() { return ChargerChaine(ArretApplication_RS_TexteArretApplication); }

EAbort CreerExceptionArretApplication() { return EAbort(TexteArretApplication()); }
