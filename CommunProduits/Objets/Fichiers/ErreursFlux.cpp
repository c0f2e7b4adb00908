#include "CommunProduits/Objets/Fichiers/ErreursFlux.h"

#include "CommunProduits/Base/ChainesRessources.h"
#include "CommunProduits/Base/Format.h"
#include "CommunProduits/Plateforme/Fichiers.h"

KZ_CHAINE_RESSOURCE(ErreursFlux, CreationImpossible, u"Impossible de créer le fichier \"%s\". %s");
KZ_CHAINE_RESSOURCE(ErreursFlux, OuvertureImpossible, u"Impossible d'ouvrir le fichier \"%s\". %s");
KZ_CHAINE_RESSOURCE(ErreursFlux, ErreurLecture, u"Erreur de lecture du flux");
KZ_CHAINE_RESSOURCE(ErreursFlux, ErreurEcriture, u"Erreur d'écriture dans le flux");

void RaiserErreurOuverture(StringView AChemin, uint32_t ACode, bool ACreation) {
  const String texte = TexteErreurFichier(ACode);
  if (ACreation)
    throw EFCreateError(Format(ChargerChaine(ErreursFlux_RS_CreationImpossible), {AChemin, texte}));
  throw EFOpenError(Format(ChargerChaine(ErreursFlux_RS_OuvertureImpossible), {AChemin, texte}));
}

void RaiserErreurLecture() { throw EReadError(ChargerChaine(ErreursFlux_RS_ErreurLecture)); }

void RaiserErreurEcriture() { throw EWriteError(ChargerChaine(ErreursFlux_RS_ErreurEcriture)); }
