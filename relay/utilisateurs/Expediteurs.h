/*
 * Declares two linked tables and the records they hold. TypeInformationsExpediteur points to a
 * sender account and to a data server by number, and to a user by a number and a kind that are
 * read together. The accounts table has to exist before the information table, whose constructor
 * takes a pointer to it.
 */
#pragma once

#include <cstdint>

#include "relay/utilisateurs/AffectationsUtilisateurs.h"

// The mail-sending accounts, and for each user and data server the account it sends with.

struct TypeCompteExpediteur {
  uint32_t Ident = 0;
  // No view covers Nom, so two accounts may carry the same one; Adresse is what the unique view
  // keeps apart.
  TypeLoginOffusque Nom;
  TypeChaineChiffree Adresse;
  TypeChaineChiffree CleRecuperation;
  bool EstPartage = false;
};
KZ_DECRIRE_ENREGISTREMENT(TypeCompteExpediteur, KZ_CHAMP(Ident), KZ_CHAMP(Nom), KZ_CHAMP(Adresse),
                          KZ_CHAMP(CleRecuperation), KZ_CHAMP(EstPartage))

// A unique view on the address (clear text).
class TXiCompteExpediteur_Base : public TXiTableUTI<TypeCompteExpediteur> {
 public:
  KZ_CLASSE(TXiCompteExpediteur_Base, TXiTableUTI<TypeCompteExpediteur>)
  TXiCompteExpediteur_Base();
  static const TypeDescriptionTableUTI& DescriptionTable();
};
class TXiCompteExpediteur : public TXiCompteExpediteur_Base {
 public:
  KZ_CLASSE(TXiCompteExpediteur, TXiCompteExpediteur_Base)
};

// Which table a user number names.
enum TypeGenreUtilisateur : uint8_t { GU_BaseUti, GU_ServeurDonnees };
// A new kind has to be added here and in the reference by kind of
// TXiInformationsExpediteur_Base::DescriptionTable.
KZ_DECRIRE_ENUMERATION(TypeGenreUtilisateur, GU_BaseUti, GU_ServeurDonnees)

struct TypeInformationsExpediteur {
  uint32_t Ident = 0;
  uint32_t NumeroUtilisateur = 0;  // after GenreUtilisateur
  TypeChaineChiffree AdresseReponse;
  uint32_t NumeroCompteExpediteur = 0;
  // False in a bare record, but true, like EnvoyerSurLeServeur, once
  // TXiInformationsExpediteur::InitialiserContenu has run on it.
  bool TousEnCopieCachee = false;
  bool EnvoyerSurLeServeur = false;
  bool Utilise = false;
  bool AUneQuestionSecrete = false;
  uint32_t NumeroServeurDonnees = 0;
  // Change it together with NumeroUtilisateur: number 7 under GU_BaseUti and number 7 under
  // GU_ServeurDonnees are looked up in different tables.
  TypeGenreUtilisateur GenreUtilisateur = GU_BaseUti;
};
KZ_DECRIRE_ENREGISTREMENT(TypeInformationsExpediteur, KZ_CHAMP(Ident), KZ_CHAMP(NumeroUtilisateur),
                          KZ_CHAMP(AdresseReponse), KZ_CHAMP(NumeroCompteExpediteur),
                          KZ_CHAMP(TousEnCopieCachee), KZ_CHAMP(EnvoyerSurLeServeur),
                          KZ_CHAMP(Utilise), KZ_CHAMP(AUneQuestionSecrete),
                          KZ_CHAMP(NumeroServeurDonnees), KZ_CHAMP(GenreUtilisateur))

// Views: account, user, kind and server (unique); account, user and kind; user and kind; server.
class TXiInformationsExpediteur_Base : public TXiTableUTI<TypeInformationsExpediteur> {
 public:
  KZ_CLASSE(TXiInformationsExpediteur_Base, TXiTableUTI<TypeInformationsExpediteur>)
  TXiInformationsExpediteur_Base(TXiCompteExpediteur* AComptes, TXiServeurDonnees* AServeursDonnees,
                                 TXiUtilisateur* AUtilisateurs,
                                 TXiUtilisateurServeurDonnees* AUtilisateursServeurs);
  static const TypeDescriptionTableUTI& DescriptionTable();
};

class TXiInformationsExpediteur : public TXiInformationsExpediteur_Base {
 public:
  KZ_CLASSE(TXiInformationsExpediteur, TXiInformationsExpediteur_Base)
  using TXiInformationsExpediteur_Base::TXiInformationsExpediteur_Base;

  void InitialiserContenu(TypeInformationsExpediteur& AContenu) override;
};
