#pragma once

#include <cstdint>

#include "relay/utilisateurs/GroupesUtilisateurs.h"
#include "relay/utilisateurs/ServeursDonnees.h"
#include "relay/utilisateurs/Utilisateurs.h"

// Which group's rights a user has on a data server or a data-server model, and the users a data
// server knows by a GUID of its own.

struct TypeAffectationUtilisateur {
  uint32_t Ident = 0;
  uint32_t NumeroServeurDonnees = 0;
  uint32_t NumeroGroupeUtilisateurs = 0;
  uint32_t NumeroUtilisateur = 0;
  bool Synchronise = false;
};
KZ_DECRIRE_ENREGISTREMENT(TypeAffectationUtilisateur, KZ_CHAMP(Ident),
                          KZ_CHAMP(NumeroServeurDonnees), KZ_CHAMP(NumeroGroupeUtilisateurs),
                          KZ_CHAMP(NumeroUtilisateur), KZ_CHAMP(Synchronise))

// Views: server and user (unique), group, user.
class TXiAffectationUtilisateur_Base : public TXiTableUTI<TypeAffectationUtilisateur> {
 public:
  KZ_CLASSE(TXiAffectationUtilisateur_Base, TXiTableUTI<TypeAffectationUtilisateur>)

  TXiAffectationUtilisateur_Base(TXiGroupeUtilisateurs* AGroupes,
                                 TXiServeurDonnees* AServeursDonnees,
                                 TXiUtilisateur* AUtilisateurs);

  static const TypeDescriptionTableUTI& DescriptionTable();

  TXiGroupeUtilisateurs* Groupes() const { return FGroupes; }
  TXiServeurDonnees* ServeursDonnees() const { return FServeursDonnees; }
  TXiUtilisateur* Utilisateurs() const { return FUtilisateurs; }

 private:
  TXiGroupeUtilisateurs* FGroupes;
  TXiServeurDonnees* FServeursDonnees;
  TXiUtilisateur* FUtilisateurs;
};

class TXiAffectationUtilisateur : public TXiAffectationUtilisateur_Base {
 public:
  KZ_CLASSE(TXiAffectationUtilisateur, TXiAffectationUtilisateur_Base)
  using TXiAffectationUtilisateur_Base::TXiAffectationUtilisateur_Base;

  void InitialiserContenu(TypeAffectationUtilisateur& AContenu) override;
  // The user's assignment on the server, 0 when none. AAffectation receives the lookup values,
  // then the assignment's content when there is one.
  uint32_t LireAffectation(uint32_t ANumeroUtilisateur, uint32_t ANumeroServeurDonnees,
                           TypeAffectationUtilisateur& AAffectation);
  // The supervisor on any server; else an assignment there with a GA_Admin group.
  bool EstAdministrateurServeur(uint32_t ANumeroUtilisateur, uint32_t ANumeroServeurDonnees);
};

struct TypeModeleAffectationUtilisateur {
  uint32_t Ident = 0;
  uint32_t NumeroModeleServeurDonnees = 0;
  uint32_t NumeroGroupeUtilisateurs = 0;
  uint32_t NumeroUtilisateur = 0;
  bool Synchronise = false;
};
KZ_DECRIRE_ENREGISTREMENT(TypeModeleAffectationUtilisateur, KZ_CHAMP(Ident),
                          KZ_CHAMP(NumeroModeleServeurDonnees), KZ_CHAMP(NumeroGroupeUtilisateurs),
                          KZ_CHAMP(NumeroUtilisateur), KZ_CHAMP(Synchronise))

// Views: model and user (unique), group, user.
class TXiModeleAffectationUtilisateur_Base : public TXiTableUTI<TypeModeleAffectationUtilisateur> {
 public:
  KZ_CLASSE(TXiModeleAffectationUtilisateur_Base, TXiTableUTI<TypeModeleAffectationUtilisateur>)
  TXiModeleAffectationUtilisateur_Base(TXiGroupeUtilisateurs* AGroupes,
                                       TXiModeleServeurDonnees* AModeles,
                                       TXiUtilisateur* AUtilisateurs);
  static const TypeDescriptionTableUTI& DescriptionTable();
};
class TXiModeleAffectationUtilisateur : public TXiModeleAffectationUtilisateur_Base {
 public:
  KZ_CLASSE(TXiModeleAffectationUtilisateur, TXiModeleAffectationUtilisateur_Base)
  using TXiModeleAffectationUtilisateur_Base::TXiModeleAffectationUtilisateur_Base;
};

struct TypeUtilisateurServeurDonnees {
  uint32_t Ident = 0;
  TGUID Identifiant{};
  String Nom;
  uint32_t NumeroServeurDonnees = 0;
};
KZ_DECRIRE_ENREGISTREMENT(TypeUtilisateurServeurDonnees, KZ_CHAMP(Ident), KZ_CHAMP(Identifiant),
                          KZ_CHAMP(Nom), KZ_CHAMP(NumeroServeurDonnees))

// Views: identifier (unique), data server.
class TXiUtilisateurServeurDonnees_Base : public TXiTableUTI<TypeUtilisateurServeurDonnees> {
 public:
  KZ_CLASSE(TXiUtilisateurServeurDonnees_Base, TXiTableUTI<TypeUtilisateurServeurDonnees>)
  explicit TXiUtilisateurServeurDonnees_Base(TXiServeurDonnees* AServeursDonnees);
  static const TypeDescriptionTableUTI& DescriptionTable();
};
class TXiUtilisateurServeurDonnees : public TXiUtilisateurServeurDonnees_Base {
 public:
  KZ_CLASSE(TXiUtilisateurServeurDonnees, TXiUtilisateurServeurDonnees_Base)
  using TXiUtilisateurServeurDonnees_Base::TXiUtilisateurServeurDonnees_Base;
};

// The questions about users that the administration rights ask. Holds its tables (not owned).
class TRequetesUtilisateur : public TRequetesXi {
 public:
  KZ_CLASSE(TRequetesUtilisateur, TRequetesXi)

  TRequetesUtilisateur(TXiUtilisateur* AUtilisateurs, TXiGroupeUtilisateurs* AGroupes,
                       TXiAffectationUtilisateur* AAffectations,
                       TXiServeurDonnees* AServeursDonnees)
      : FUtilisateurs(AUtilisateurs),
        FGroupes(AGroupes),
        FAffectations(AAffectations),
        FServeursDonnees(AServeursDonnees) {}

  // False for a number without article.
  bool EstSuperAdministrateur(uint32_t ANumeroUtilisateur) const;

  TXiGroupeUtilisateurs* Groupes() const { return FGroupes; }
  TXiAffectationUtilisateur* Affectations() const { return FAffectations; }
  TXiServeurDonnees* ServeursDonnees() const { return FServeursDonnees; }

 private:
  TXiUtilisateur* FUtilisateurs;
  TXiGroupeUtilisateurs* FGroupes;
  TXiAffectationUtilisateur* FAffectations;
  TXiServeurDonnees* FServeursDonnees;
};
