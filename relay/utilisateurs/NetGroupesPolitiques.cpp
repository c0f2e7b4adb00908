/*
 * Copies user groups between their stored and in-memory forms without any look-up, since a group
 * holds no link that is translated here. The two methods mirror each other except for
 * Autorisations, which changes width, and Synchronise, which exists only in memory.
 */
#include "relay/utilisateurs/NetGroupesPolitiques.h"

void TNetGroupeUtilisateurs::ConvertirDepuisNet(IPtr<IResultat>&,
                                                const TypeNetGroupeUtilisateurs& ANet,
                                                TypeGroupeUtilisateurs& AContenu) {
  AContenu.Ident = ANet.Ident;
  AContenu.Nom = ANet.Nom;
  // Only the low byte is kept before the cast: a stored 0x00000102 is read as 0x02.
  AContenu.Autorisations = static_cast<TypeGenreAutorisation>(ANet.Autorisations & 0xFF);
  // The two stored flags go back into the array by named index, so the result does not depend on
  // the order of the enumeration.
  AContenu.ConnexionAutorisee[GCM_QOV] = ANet.ConnexionAutoriseeQOV;
  AContenu.ConnexionAutorisee[GCM_ROVOZOZEZAD] = ANet.ConnexionAutoriseeROVOZOZEZAD;
  AContenu.Droits = ANet.Droits;
  AContenu.DeconnexionAuto = ANet.DeconnexionAuto;
  AContenu.DelaiDeconnexion = ANet.DelaiDeconnexion;
  AContenu.OrigineCreation = ANet.OrigineCreation;
  // Not taken from the file: a group that had false in memory comes back with true.
  AContenu.Synchronise = true;
}

void TNetGroupeUtilisateurs::ConvertirVersNet(IPtr<IResultat>&,
                                              const TypeGroupeUtilisateurs& AContenu,
                                              TypeNetGroupeUtilisateurs& ANet) {
  ANet.Ident = AContenu.Ident;
  ANet.Nom = AContenu.Nom;
  // The enumeration widens to 32 bits here, which is the width the reading side masks.
  ANet.Autorisations = AContenu.Autorisations;
  ANet.ConnexionAutoriseeQOV = AContenu.ConnexionAutorisee[GCM_QOV];
  ANet.ConnexionAutoriseeROVOZOZEZAD = AContenu.ConnexionAutorisee[GCM_ROVOZOZEZAD];
  ANet.Droits = AContenu.Droits;
  ANet.DeconnexionAuto = AContenu.DeconnexionAuto;
  ANet.DelaiDeconnexion = AContenu.DelaiDeconnexion;
  ANet.OrigineCreation = AContenu.OrigineCreation;
}
