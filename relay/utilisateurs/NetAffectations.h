/*
 * Declares three stored record layouts and, for each, the table class that converts it to and from
 * its in-memory type. A layout is a plain struct followed by a KZ_DECRIRE_ENREGISTREMENT list of
 * its fields. The class passes both types to TNetXiBaseUtilisateursType and overrides the two
 * conversions, adding no state of its own. A new field therefore has to be added to the struct, to
 * the list and to both conversions.
 */
#pragma once

#include "relay/utilisateurs/NetXiBaseUtilisateurs.h"

// Stored assignments, assignment models and data-server users: their references as Idents.
struct TypeNetAffectationUtilisateur {
  uint32_t Ident = 0;
  uint32_t IdentServeurDonnees = 0;
  uint32_t IdentUtilisateur = 0;
  uint32_t IdentGroupeUtilisateurs = 0;
};
// The list names the fields one by one, in the order of the struct; a field missing from it is not
// part of the description.
KZ_DECRIRE_ENREGISTREMENT(TypeNetAffectationUtilisateur, KZ_CHAMP(Ident),
                          KZ_CHAMP(IdentServeurDonnees), KZ_CHAMP(IdentUtilisateur),
                          KZ_CHAMP(IdentGroupeUtilisateurs))

struct TypeNetModeleAffectationUtilisateur {
  uint32_t Ident = 0;
  uint32_t IdentModeleServeurDonnees = 0;
  uint32_t IdentGroupeUtilisateurs = 0;
  uint32_t IdentUtilisateur = 0;
  // Stored, unlike the flag of a plain assignment, so the value read is the value that was
  // written.
  bool Synchronise = false;
};
KZ_DECRIRE_ENREGISTREMENT(TypeNetModeleAffectationUtilisateur, KZ_CHAMP(Ident),
                          KZ_CHAMP(IdentModeleServeurDonnees), KZ_CHAMP(IdentGroupeUtilisateurs),
                          KZ_CHAMP(IdentUtilisateur), KZ_CHAMP(Synchronise))

struct TypeNetUtilisateurServeurDonnees {
  uint32_t Ident = 0;
  // Copied unchanged in both directions. The braces zero it, so a fresh record holds no
  // indeterminate bytes.
  TGUID Identifiant{};
  String Nom;
  uint32_t IdentServeurDonnees = 0;
};
KZ_DECRIRE_ENREGISTREMENT(TypeNetUtilisateurServeurDonnees, KZ_CHAMP(Ident), KZ_CHAMP(Identifiant),
                          KZ_CHAMP(Nom), KZ_CHAMP(IdentServeurDonnees))

// Synchronise is set on reading and not stored.
class TNetAffectationUtilisateur
    : public TNetXiBaseUtilisateursType<TypeAffectationUtilisateur, TypeNetAffectationUtilisateur> {
 public:
  KZ_CLASSE(TNetAffectationUtilisateur, TNetXiBaseUtilisateurs)
  using TNetXiBaseUtilisateursType::TNetXiBaseUtilisateursType;

 protected:
  // Protected, as are the other conversions: they are reached through the base class and not
  // called directly by users of the table.
  void ConvertirDepuisNet(IPtr<IResultat>& AErreur, const TypeNetAffectationUtilisateur& ANet,
                          TypeAffectationUtilisateur& AContenu) override;
  void ConvertirVersNet(IPtr<IResultat>& AErreur, const TypeAffectationUtilisateur& AContenu,
                        TypeNetAffectationUtilisateur& ANet) override;
};

// Differs from the plain assignment in two ways: the server link goes to the data-server models,
// and Synchronise is carried both ways.
class TNetModeleAffectationUtilisateur
    : public TNetXiBaseUtilisateursType<TypeModeleAffectationUtilisateur,
                                        TypeNetModeleAffectationUtilisateur> {
 public:
  KZ_CLASSE(TNetModeleAffectationUtilisateur, TNetXiBaseUtilisateurs)
  using TNetXiBaseUtilisateursType::TNetXiBaseUtilisateursType;

 protected:
  void ConvertirDepuisNet(IPtr<IResultat>& AErreur, const TypeNetModeleAffectationUtilisateur& ANet,
                          TypeModeleAffectationUtilisateur& AContenu) override;
  void ConvertirVersNet(IPtr<IResultat>& AErreur, const TypeModeleAffectationUtilisateur& AContenu,
                        TypeNetModeleAffectationUtilisateur& ANet) override;
};

// Only the data server needs a lookup; Identifiant and Nom are copied as they are.
class TNetUtilisateurServeurDonnees
    : public TNetXiBaseUtilisateursType<TypeUtilisateurServeurDonnees,
                                        TypeNetUtilisateurServeurDonnees> {
 public:
  KZ_CLASSE(TNetUtilisateurServeurDonnees, TNetXiBaseUtilisateurs)
  using TNetXiBaseUtilisateursType::TNetXiBaseUtilisateursType;

 protected:
  void ConvertirDepuisNet(IPtr<IResultat>& AErreur, const TypeNetUtilisateurServeurDonnees& ANet,
                          TypeUtilisateurServeurDonnees& AContenu) override;
  void ConvertirVersNet(IPtr<IResultat>& AErreur, const TypeUtilisateurServeurDonnees& AContenu,
                        TypeNetUtilisateurServeurDonnees& ANet) override;
};
