#include "CommunProduits/Objets/Fichiers/ErreursFlux.h"

#include "CommunProduits/Base/Format.h"
#include "CommunProduits/Plateforme/Fichiers.h"

void RaiserErreurOuverture(StringView AChemin, uint32_t ACode, bool ACreation) {
  const String texte = TexteErreurFichier(ACode);
  if (ACreation)
    throw EFCreateError(Format(u"Impossible de créer le fichier \"%s\". %s", {AChemin, texte}));
  throw EFOpenError(Format(u"Impossible d'ouvrir le fichier \"%s\". %s", {AChemin, texte}));
}

void RaiserErreurLecture() { throw EReadError(u"Erreur de lecture du flux"); }

void RaiserErreurEcriture() { throw EWriteError(u"Erreur d'écriture dans le flux"); }
