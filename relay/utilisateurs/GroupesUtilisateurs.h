#pragma once

#include <cstdint>
#include <vector>

#include "CommunProduits/Objets/Conteneurs/TableauIndexe.h"
#include "CommunProduits/Objets/Nombres/Octets.h"
#include "relay/utilisateurs/TableUTI.h"

enum TypeGenreAutorisation : uint8_t { GA_Admin, GA_Modif, GA_ModifRestreinte, GA_Consult };
KZ_DECRIRE_ENUMERATION(TypeGenreAutorisation, GA_Admin, GA_Modif, GA_ModifRestreinte, GA_Consult)

enum TypeGenreClientMetier : uint8_t { GCM_QOV, GCM_ROVOZOZEZAD };
KZ_DECRIRE_ENUMERATION(TypeGenreClientMetier, GCM_QOV, GCM_ROVOZOZEZAD)
// Per kind of business client, whether the members may connect with it.
using TypeConnexionAutoriseeGenreClientMetier = TTableauIndexe<bool, TypeGenreClientMetier>;

// Values 1 to 9 mark the group made for that role; 0 a group a user made.
enum TypeOrigineCreationGroupeUtilisateur : uint8_t {
  OCGU_Utilisateur,
  OCGU_Admin,
  OCGU_CPE,
  OCGU_Surveillant,
  OCGU_Conseiller,
  OCGU_Encadrement,
  OCGU_Infirmerie,
  OCGU_Medecin,
  OCGU_ConseildeClasse,
  OCGU_Mairie
};
KZ_DECRIRE_ENUMERATION(TypeOrigineCreationGroupeUtilisateur, OCGU_Utilisateur, OCGU_Admin, OCGU_CPE,
                       OCGU_Surveillant, OCGU_Conseiller, OCGU_Encadrement, OCGU_Infirmerie,
                       OCGU_Medecin, OCGU_ConseildeClasse, OCGU_Mairie)

struct TypeGroupeUtilisateurs {
  uint32_t Ident = 0;
  String Nom;
  TypeGenreAutorisation Autorisations = GA_Admin;
  TypeConnexionAutoriseeGenreClientMetier ConnexionAutorisee{};
  TBytes Droits;  // stored unread
  bool DeconnexionAuto = false;
  uint32_t DelaiDeconnexion = 0;
  bool Synchronise = false;
  TypeOrigineCreationGroupeUtilisateur OrigineCreation = OCGU_Utilisateur;
};
KZ_DECRIRE_ENREGISTREMENT(TypeGroupeUtilisateurs, KZ_CHAMP(Ident), KZ_CHAMP(Nom),
                          KZ_CHAMP(Autorisations), KZ_CHAMP(ConnexionAutorisee), KZ_CHAMP(Droits),
                          KZ_CHAMP(DeconnexionAuto), KZ_CHAMP(DelaiDeconnexion),
                          KZ_CHAMP(Synchronise), KZ_CHAMP(OrigineCreation))

// Views: by name (unique), by access level then name, by role origin (ModeVueOrigine).
class TXiGroupeUtilisateurs_Base : public TXiTableUTI<TypeGroupeUtilisateurs> {
 public:
  KZ_CLASSE(TXiGroupeUtilisateurs_Base, TXiTableUTI<TypeGroupeUtilisateurs>)

  TXiGroupeUtilisateurs_Base();

  static const TypeDescriptionTableUTI& DescriptionTable();

 protected:
  virtual TypeModeIndexation ModeVueOrigine(const TypeGroupeUtilisateurs& AContenu) = 0;
  TypeModeIndexation ModeVueRegle(const TypeGroupeUtilisateurs& AContenu) override {
    return ModeVueOrigine(AContenu);
  }
};

// The user groups: at most one group per role origin, any number made by users.
class TXiGroupeUtilisateurs : public TXiGroupeUtilisateurs_Base {
 public:
  KZ_CLASSE(TXiGroupeUtilisateurs, TXiGroupeUtilisateurs_Base)

  // The table set's second option, kept unread.
  explicit TXiGroupeUtilisateurs(bool AOption) : FOption(AOption) {}

  // 0 for OCGU_Utilisateur or an origin without group.
  uint32_t NumeroGroupeDOrigine(TypeOrigineCreationGroupeUtilisateur AOrigine);
  // By name, then number.
  std::vector<uint32_t> NumerosGroupesDAutorisation(TypeGenreAutorisation AAutorisation);
  bool Option() const { return FOption; }

  void InitialiserContenu(TypeGroupeUtilisateurs& AContenu) override;

 protected:
  TypeModeIndexation ModeVueOrigine(const TypeGroupeUtilisateurs& AContenu) override;

 private:
  bool FOption;
};
