/*
 * Writes a set's name and verifies it on reading.
 */
#include "relay/base/Parametres/NetParametresBase.h"

#include "CommunProduits/Objets/Texte/Casse.h"
#include "relay/base/Erreurs/ExceptionsNet.h"

void TNetParametresBase::EcrireParametres(IFormatter& AFormateur) { AFormateur.EcrireChaine(FNom); }

void TNetParametresBase::LireParametres(IFormatter& AFormateur) {
  // Both sides are uppercased, so "Abc" matches "ABC"; the string is consumed even when it
  // differs.
  if (MajusculesInvariantes(AFormateur.LireChaine()) != MajusculesInvariantes(FNom))
    throw EExceptionLectureFichier(
        CreerReference<IErreur, TErreur>(u"Nom de paramètres de base incorrect (décalage ?)"));
}
