#pragma once

#include <cstdint>

#include "CommunProduits/Base/String.h"
#include "CommunProduits/Objets/TypeInfo/Ensembles.h"
#include "CommunProduits/Objets/TypeInfo/TypeInfo.h"

// The maker's products, in their stored order (one byte on the wire and in files).
enum class TypeProduitMorvane : uint8_t {
  PKW_NONASSIGNE,
  PKW_BRIMEX,
  PKW_QOV,
  PKW_VORNET,
  PKW_ZX,
  PKW_BASEUTILISATEUR,
  PKW_CSTEST,
  PKW_PROTECTION,
  PKW_OUTIL,
  PKW_CONSOLEHEBZX,
  PKW_CONSOLEHEBVRN,
  PKW_VORNETPRIM,
  PKW_CONSOLEHEBVRNPRIM,
  PKW_CONNECTEURSAVBASECLIENT,
  PKW_ANONYMISATEUR,
  PKW_INSTALLATEURKZ,
  PKW_CONSOLEHEBQOV,
  PKW_CONSOLEHEBKJ
};
KZ_DECRIRE_ENUMERATION(TypeProduitMorvane, PKW_NONASSIGNE, PKW_BRIMEX, PKW_QOV, PKW_VORNET, PKW_ZX,
                       PKW_BASEUTILISATEUR, PKW_CSTEST, PKW_PROTECTION, PKW_OUTIL, PKW_CONSOLEHEBZX,
                       PKW_CONSOLEHEBVRN, PKW_VORNETPRIM, PKW_CONSOLEHEBVRNPRIM,
                       PKW_CONNECTEURSAVBASECLIENT, PKW_ANONYMISATEUR, PKW_INSTALLATEURKZ,
                       PKW_CONSOLEHEBQOV, PKW_CONSOLEHEBKJ)

// The upper-case code word ("QOV"); empty for PKW_NONASSIGNE and values out of the table.
String CodeProduit(TypeProduitMorvane AProduit);
// The display name: the code word, except for the two products that have a name of their own.
String LibelleProduit(TypeProduitMorvane AProduit);
using TypeProduitsMorvane = TEnsembleDe<TypeProduitMorvane>;

// The state of a client's connection, in its stored order (one byte).
enum class TypeStatutConnexion : uint8_t {
  AutoriseModif,
  AutoriseModifRestreinte,
  AutoriseConsult,
  DemandeModif,
  DemandeModifRestreinte,
  DemandeConsult,
  NonAutorise,
  DemandeInvite,
  DemandeAdmin,
  DemandeAutomatique
};
KZ_DECRIRE_ENUMERATION(TypeStatutConnexion, AutoriseModif, AutoriseModifRestreinte, AutoriseConsult,
                       DemandeModif, DemandeModifRestreinte, DemandeConsult, NonAutorise,
                       DemandeInvite, DemandeAdmin, DemandeAutomatique)

// "Connecté en modification", "Connecté en consultation", or "Connexion en cours" for every state
// of a connection being asked for.
String LibelleStatutConnexion(TypeStatutConnexion AStatut);

// The kind of base a client works on; travels in the main server's login calls and session
// records, numbered in this order.
enum TypeGenreBaseDemandee : uint8_t {
  GBD_Nul,
  GBD_BasePubliee,
  GBD_BaseAnneePrecedente,
  GBD_BaseArchive,
  GBD_BaseSauvegarde,
  GBD_BaseLocaleClient,
  GBD_BaseSnapshot
};
KZ_DECRIRE_ENUMERATION(TypeGenreBaseDemandee, GBD_Nul, GBD_BasePubliee, GBD_BaseAnneePrecedente,
                       GBD_BaseArchive, GBD_BaseSauvegarde, GBD_BaseLocaleClient, GBD_BaseSnapshot)
