#pragma once

#include <cstdint>
#include <set>
#include <vector>

#include "relay/utilisateurs/GeographieBU.h"
#include "relay/utilisateurs/SecretAuthentification.h"

enum TypeFonctionUtilisateur : uint8_t {
  FU_UtilisateurBase,
  FU_AdministrateurReseau,
  FU_AdminBasePotentiel,
  FU_Enseignant,
  FU_Directeur,
  FU_Supprime,
  FU_SuperAdministrateur,
  FU_SPRHistorique
};
KZ_DECRIRE_ENUMERATION(TypeFonctionUtilisateur, FU_UtilisateurBase, FU_AdministrateurReseau,
                       FU_AdminBasePotentiel, FU_Enseignant, FU_Directeur, FU_Supprime,
                       FU_SuperAdministrateur, FU_SPRHistorique)
using TypeFonctionsUtilisateur = TEnsembleDe<TypeFonctionUtilisateur>;

enum TypeCaracteristiqueUtilisateur : uint8_t { CU_ConnexionInterdite };
KZ_DECRIRE_ENUMERATION(TypeCaracteristiqueUtilisateur, CU_ConnexionInterdite)
using TypeCaracteristiquesUtilisateur = TEnsembleDe<TypeCaracteristiqueUtilisateur>;

struct TypeUtilisateur {
  uint32_t Ident = 0;
  TypeFonctionsUtilisateur FonctionsUtilisateur;
  TypeCaracteristiquesUtilisateur CaracteristiquesUtilisateur;
  String Civilite;
  String Nom;
  String Prenom;
  TypeSecretAuthentification SecretAuthentification;
  TypeGestionDoubleAuthentification GestionDoubleAuthentification;
  TypeChaineChiffree Adresse1;
  TypeChaineChiffree Adresse2;
  TypeChaineChiffree Adresse3;
  TypeChaineChiffree Adresse4;
  TypeChaineChiffree CodePostal;
  uint32_t NumeroVille = 0;   // 0: none
  uint32_t NumeroRegion = 0;  // 0: none
  uint32_t NumeroPays = 0;    // 0: none
  TypeChaineChiffreeSensible Email;
  TypeTelephoneChiffre TelephoneFixe;
  TypeTelephoneChiffre TelephonePortable;
  bool AutorisationAccesConsoleHebergement = false;
  TypeMotDePasseOffusque MotDePasseTelechargementCertificat;
  TDateTime DateGenerationMotDePasseTelechargementCertificat;
  bool Synchronise = false;
};
KZ_DECRIRE_ENREGISTREMENT(
    TypeUtilisateur, KZ_CHAMP(Ident), KZ_CHAMP(FonctionsUtilisateur),
    KZ_CHAMP(CaracteristiquesUtilisateur), KZ_CHAMP(Civilite), KZ_CHAMP(Nom), KZ_CHAMP(Prenom),
    KZ_CHAMP(SecretAuthentification), KZ_CHAMP(GestionDoubleAuthentification), KZ_CHAMP(Adresse1),
    KZ_CHAMP(Adresse2), KZ_CHAMP(Adresse3), KZ_CHAMP(Adresse4), KZ_CHAMP(CodePostal),
    KZ_CHAMP(NumeroVille), KZ_CHAMP(NumeroRegion), KZ_CHAMP(NumeroPays), KZ_CHAMP(Email),
    KZ_CHAMP(TelephoneFixe), KZ_CHAMP(TelephonePortable),
    KZ_CHAMP(AutorisationAccesConsoleHebergement), KZ_CHAMP(MotDePasseTelechargementCertificat),
    KZ_CHAMP(DateGenerationMotDePasseTelechargementCertificat), KZ_CHAMP(Synchronise))

// Views: login digest (unique), name then first name (unique), country, region, city. The
// address references accept 0.
class TXiUtilisateur_Base : public TXiTableUTI<TypeUtilisateur> {
 public:
  KZ_CLASSE(TXiUtilisateur_Base, TXiTableUTI<TypeUtilisateur>)

  TXiUtilisateur_Base(TXiPaysBU* APays, TXiRegionBU* ARegions, TXiVilleBU* AVilles);

  static const TypeDescriptionTableUTI& DescriptionTable();
  enum : size_t { kVueEmpreinteLogin, kVueNom, kVuePays, kVueRegion, kVueVille };

  TXiPaysBU* Pays() const { return FPays; }
  TXiRegionBU* Regions() const { return FRegions; }
  TXiVilleBU* Villes() const { return FVilles; }

 private:
  TXiPaysBU* FPays;
  TXiRegionBU* FRegions;
  TXiVilleBU* FVilles;
};

// The users. The table protects some articles (the supervisor) from modification and deletion;
// the supervisor's number and the protected set roll back with the articles. Every query answers
// its "none" value for a number without article.
class TXiUtilisateur : public TXiUtilisateur_Base {
 public:
  KZ_CLASSE(TXiUtilisateur, TXiUtilisateur_Base)
  using TXiUtilisateur_Base::TXiUtilisateur_Base;

  // A new user: an initialised secret, no second factor, Synchronise, and the functions
  // {FU_UtilisateurBase, FU_AdminBasePotentiel}.
  void InitialiserContenu(TypeUtilisateur& AContenu) override;
  void Vider() override;
  bool PeutModifier(uint32_t ANumero) override;
  bool PeutSupprimer(uint32_t ANumero) override;

  void ProtegerUtilisateur(uint32_t ANumero) { FProteges.insert(ANumero); }
  bool EstProtege(uint32_t ANumero) const { return FProteges.contains(ANumero); }
  uint32_t Superviseur() const { return FSuperviseur; }
  void SetSuperviseur(uint32_t ANumero) { FSuperviseur = ANumero; }

  uint32_t NumeroDepuisEmpreinteEmpreinteLogin(const TBytes& AEmpreinte);
  static bool EstSuperAdministrateur(const TypeUtilisateur& AUtilisateur) {
    return AUtilisateur.FonctionsUtilisateur.Contient(FU_SuperAdministrateur);
  }
  static bool ConnexionInterdite(const TypeUtilisateur& AUtilisateur) {
    return AUtilisateur.CaracteristiquesUtilisateur.Contient(CU_ConnexionInterdite);
  }
  bool EstAdminBasePotentiel(uint32_t ANumero) const;
  TypeLoginOffusque GetLogin(uint32_t ANumero) const;
  TypeMotDePasseOffusque GetEmpreinteMotDePasse(uint32_t ANumero) const;
  // The formatted name, or the clear login for a user without family name.
  String GetNomAffiche(uint32_t ANumero, uint8_t AStyle) const;
  // The clear e-mail address (sensitive cipher).
  String GetEmail(uint32_t ANumero);
  bool EstSuperviseur(uint32_t ANumero) const { return ANumero == FSuperviseur; }
  // In number order.
  uint32_t PremierUtilisateurAvecFonction(TypeFonctionUtilisateur AFonction) const;
  // Super-administrators allowed to connect and holding a password, in creation order.
  std::vector<uint32_t> SuperAdministrateursUtilisables() const;
  bool ExisteSuperAdministrateurUtilisable(bool AExclureInterdits) const;
  // The first usable super-administrator, else the supervisor.
  uint32_t NumeroSuperAdministrateurPrincipal() const;

 protected:
  std::unique_ptr<TSauvegardeXi> Sauvegarder() const override;
  void CopierEtat(const TSauvegardeXi& ASource) override;

 private:
  struct TEtatUtilisateurs {
    uint32_t Superviseur = 0;
    std::set<uint32_t> Proteges;
  };

  uint32_t FSuperviseur = 0;
  std::set<uint32_t> FProteges;
};
