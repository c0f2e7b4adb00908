#pragma once

#include <cstdint>

#include "relay/utilisateurs/Utilisateurs.h"

// What identifies a user outside the product's own login: the sources it connected from and its
// identifiers in outside identity sources.

enum TypeGenreSourceConnexion : uint8_t { GSC_ClientLourd, GSC_ApplicationMobile, GSC_Navigateur };
KZ_DECRIRE_ENUMERATION(TypeGenreSourceConnexion, GSC_ClientLourd, GSC_ApplicationMobile,
                       GSC_Navigateur)

struct TypeSourceConnexionConnue {
  uint32_t Ident = 0;
  uint32_t NumeroUtilisateur = 0;
  TypeGenreSourceConnexion Genre = GSC_ClientLourd;
  TypeChaineChiffree IdentifiantSysteme;
  TypeChaineChiffree LibelleSysteme;
  TypeChaineChiffree LibelleSaisi;
  TDateTime DatePremiereConnexion;
  TDateTime DateDerniereConnexion;
};
KZ_DECRIRE_ENREGISTREMENT(TypeSourceConnexionConnue, KZ_CHAMP(Ident), KZ_CHAMP(NumeroUtilisateur),
                          KZ_CHAMP(Genre), KZ_CHAMP(IdentifiantSysteme), KZ_CHAMP(LibelleSysteme),
                          KZ_CHAMP(LibelleSaisi), KZ_CHAMP(DatePremiereConnexion),
                          KZ_CHAMP(DateDerniereConnexion))

// Two unique views, the ciphered fields compared by clear text: user, kind and system
// identifier; user, kind and both labels.
class TXiSourceConnexionConnue_Base : public TXiTableUTI<TypeSourceConnexionConnue> {
 public:
  KZ_CLASSE(TXiSourceConnexionConnue_Base, TXiTableUTI<TypeSourceConnexionConnue>)
  explicit TXiSourceConnexionConnue_Base(TXiUtilisateur* AUtilisateurs);
  static const TypeDescriptionTableUTI& DescriptionTable();
};
class TXiSourceConnexionConnue : public TXiSourceConnexionConnue_Base {
 public:
  KZ_CLASSE(TXiSourceConnexionConnue, TXiSourceConnexionConnue_Base)
  using TXiSourceConnexionConnue_Base::TXiSourceConnexionConnue_Base;
};

enum TypeSrcIdentifiant : uint8_t { SI_WsFed, SI_Cas, SI_LDap, SI_BaseHeberge, SI_Saml };
KZ_DECRIRE_ENUMERATION(TypeSrcIdentifiant, SI_WsFed, SI_Cas, SI_LDap, SI_BaseHeberge, SI_Saml)

struct TypeIdSourceIdentifiant {
  uint32_t Ident = 0;
  uint32_t NumeroUtilisateur = 0;
  TypeSrcIdentifiant SourceIdentifiant = SI_WsFed;
  TypeLoginOffusque Identifiant;
};
KZ_DECRIRE_ENREGISTREMENT(TypeIdSourceIdentifiant, KZ_CHAMP(Ident), KZ_CHAMP(NumeroUtilisateur),
                          KZ_CHAMP(SourceIdentifiant), KZ_CHAMP(Identifiant))

// Identifiers compare without case and accents, whatever options the values carry. Views: source
// and identifier (unique), user and source (unique).
class TXiIdSourceIdentifiant_Base : public TXiTableUTI<TypeIdSourceIdentifiant> {
 public:
  KZ_CLASSE(TXiIdSourceIdentifiant_Base, TXiTableUTI<TypeIdSourceIdentifiant>)
  explicit TXiIdSourceIdentifiant_Base(TXiUtilisateur* AUtilisateurs);
  static const TypeDescriptionTableUTI& DescriptionTable();

 protected:
  void PreparerChamps() override;
};

class TXiIdSourceIdentifiant : public TXiIdSourceIdentifiant_Base {
 public:
  KZ_CLASSE(TXiIdSourceIdentifiant, TXiIdSourceIdentifiant_Base)
  using TXiIdSourceIdentifiant_Base::TXiIdSourceIdentifiant_Base;

  // 0 when the user has no identifier for the source.
  uint32_t NumeroIdSource(uint32_t ANumeroUtilisateur, TypeSrcIdentifiant ASource);
};
