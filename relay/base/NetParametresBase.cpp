/*
 * Writes the parameters' name and, when reading, compares the stored one with it regardless of
 * case, so that a block read out of step raises.
 */
#include "relay/base/NetParametresBase.h"

#include "CommunProduits/Objets/Texte/Casse.h"
#include "relay/base/ExceptionsNet.h"

void TNetParametresBase::EcrireParametres(IFormatter& AFormateur) { AFormateur.EcrireChaine(FNom); }

void TNetParametresBase::LireParametres(IFormatter& AFormateur) {
  if (MajusculesInvariantes(AFormateur.LireChaine()) != MajusculesInvariantes(FNom))
    throw EExceptionLectureFichier(
        CreerReference<IErreur, TErreur>(u"Nom de paramètres de base incorrect (décalage ?)"));
}
