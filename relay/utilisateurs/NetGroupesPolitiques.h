/*
 * Defines how user groups and the security policy are stored, with two older group layouts that
 * can still be read. The current group class converts both ways, while one template reads both
 * older layouts, since the fields it uses bear the same names in each. Whatever the layout, the
 * result is the same in-memory group, with a single rights array. The policy uses its in-memory
 * type as its stored type and adjusts one value on reading.
 */
#pragma once

#include "relay/utilisateurs/NetXiBaseUtilisateurs.h"

// The arrays over the kinds of business client (GCM_QOV, GCM_ROVOZOZEZAD) are stored as their
// elements in a row: one field per element.
// The stored group: Autorisations is the enumeration's ordinal on 32 bits.
struct TypeNetGroupeUtilisateurs {
  uint32_t Ident = 0;
  String Nom;
  // Wider than the in-memory enumeration needs: the readers keep its low 8 bits only.
  uint32_t Autorisations = 0;
  bool ConnexionAutoriseeQOV = false;
  bool ConnexionAutoriseeROVOZOZEZAD = false;
  // A single rights array for the group, where the older layouts below have one per kind of
  // client.
  TBytes Droits;
  bool DeconnexionAuto = false;
  uint32_t DelaiDeconnexion = 0;
  TypeOrigineCreationGroupeUtilisateur OrigineCreation = OCGU_Utilisateur;
};
// Lists the fields in declaration order, with the two connection flags side by side as the
// elements of the in-memory array.
KZ_DECRIRE_ENREGISTREMENT(TypeNetGroupeUtilisateurs, KZ_CHAMP(Ident), KZ_CHAMP(Nom),
                          KZ_CHAMP(Autorisations), KZ_CHAMP(ConnexionAutoriseeQOV),
                          KZ_CHAMP(ConnexionAutoriseeROVOZOZEZAD), KZ_CHAMP(Droits),
                          KZ_CHAMP(DeconnexionAuto), KZ_CHAMP(DelaiDeconnexion),
                          KZ_CHAMP(OrigineCreation))

// Older groups kept one rights array per kind of business client.
struct TypeNetGroupeUtilisateursAvant_8_0_4 {
  uint32_t Ident = 0;
  String Nom;
  uint32_t Autorisations = 0;
  bool ConnexionAutoriseeQOV = false;
  bool ConnexionAutoriseeROVOZOZEZAD = false;
  // The one rights array that can reach memory from this layout, and then only under the product
  // test in TNetGroupeUtilisateursAncien.
  TBytes DroitsQOV;
  TBytes DroitsROVOZOZEZAD;
  bool DeconnexionAuto = false;
  uint32_t DelaiDeconnexion = 0;
  // Present in this layout alone. It is declared so that the record matches what was stored, but
  // the conversion does not copy it.
  uint32_t IdentO365 = 0;
  TypeOrigineCreationGroupeUtilisateur OrigineCreation = OCGU_Utilisateur;
};
// IdentO365 must stay listed between DelaiDeconnexion and OrigineCreation, since it holds a place
// in this stored record even though its value is not used.
KZ_DECRIRE_ENREGISTREMENT(TypeNetGroupeUtilisateursAvant_8_0_4, KZ_CHAMP(Ident), KZ_CHAMP(Nom),
                          KZ_CHAMP(Autorisations), KZ_CHAMP(ConnexionAutoriseeQOV),
                          KZ_CHAMP(ConnexionAutoriseeROVOZOZEZAD), KZ_CHAMP(DroitsQOV),
                          KZ_CHAMP(DroitsROVOZOZEZAD), KZ_CHAMP(DeconnexionAuto),
                          KZ_CHAMP(DelaiDeconnexion), KZ_CHAMP(IdentO365),
                          KZ_CHAMP(OrigineCreation))

struct TypeNetGroupeUtilisateursAvant_9_0_0 {
  uint32_t Ident = 0;
  String Nom;
  uint32_t Autorisations = 0;
  bool ConnexionAutoriseeQOV = false;
  bool ConnexionAutoriseeROVOZOZEZAD = false;
  TBytes DroitsQOV;
  // Described as part of the record and then left behind: the conversion copies nothing from it.
  TBytes DroitsROVOZOZEZAD;
  bool DeconnexionAuto = false;
  uint32_t DelaiDeconnexion = 0;
  TypeOrigineCreationGroupeUtilisateur OrigineCreation = OCGU_Utilisateur;
};
// Differs from the layout before it only by the absence of IdentO365, so the two descriptions
// cannot be exchanged.
KZ_DECRIRE_ENREGISTREMENT(TypeNetGroupeUtilisateursAvant_9_0_0, KZ_CHAMP(Ident), KZ_CHAMP(Nom),
                          KZ_CHAMP(Autorisations), KZ_CHAMP(ConnexionAutoriseeQOV),
                          KZ_CHAMP(ConnexionAutoriseeROVOZOZEZAD), KZ_CHAMP(DroitsQOV),
                          KZ_CHAMP(DroitsROVOZOZEZAD), KZ_CHAMP(DeconnexionAuto),
                          KZ_CHAMP(DelaiDeconnexion), KZ_CHAMP(OrigineCreation))

// Synchronise is set on reading and not stored.
class TNetGroupeUtilisateurs
    : public TNetXiBaseUtilisateursType<TypeGroupeUtilisateurs, TypeNetGroupeUtilisateurs> {
 public:
  KZ_CLASSE(TNetGroupeUtilisateurs, TNetXiBaseUtilisateurs)
  using TNetXiBaseUtilisateursType::TNetXiBaseUtilisateursType;

 protected:
  // The error parameter comes with the inherited signature; the definition leaves it unnamed
  // because no step of this conversion reports through it.
  void ConvertirDepuisNet(IPtr<IResultat>& AErreur, const TypeNetGroupeUtilisateurs& ANet,
                          TypeGroupeUtilisateurs& AContenu) override;
  void ConvertirVersNet(IPtr<IResultat>& AErreur, const TypeGroupeUtilisateurs& AContenu,
                        TypeNetGroupeUtilisateurs& ANet) override;
};

// The rights of older groups survive only from files written by PKW_ZX, and only those of
// GCM_QOV.
template <class TNet>
class TNetGroupeUtilisateursAncien
    : public TNetXiBaseUtilisateursType<TypeGroupeUtilisateurs, TNet> {
  using Parent = TNetXiBaseUtilisateursType<TypeGroupeUtilisateurs, TNet>;

 public:
  KZ_CLASSE(TNetGroupeUtilisateursAncien, Parent)
  using Parent::Parent;

 protected:
  // Works for any TNet with these field names, so a further old layout needs only its structure
  // and an alias. There is no ConvertirVersNet here: groups are converted for storage by
  // TNetGroupeUtilisateurs.
  void ConvertirDepuisNet(IPtr<IResultat>&, const TNet& ANet,
                          TypeGroupeUtilisateurs& AContenu) override {
    AContenu.Ident = ANet.Ident;
    AContenu.Nom = ANet.Nom;
    // Same narrowing as for current groups, so an old and a new record with the same stored value
    // give the same enumeration value.
    AContenu.Autorisations = static_cast<TypeGenreAutorisation>(ANet.Autorisations & 0xFF);
    AContenu.ConnexionAutorisee[GCM_QOV] = ANet.ConnexionAutoriseeQOV;
    AContenu.ConnexionAutorisee[GCM_ROVOZOZEZAD] = ANet.ConnexionAutoriseeROVOZOZEZAD;
    // Emptied first, so that a file from another product yields a group without rights and not
    // with those AContenu held before.
    AContenu.Droits.clear();
    // The product is asked of the current Base(), not of the record, so that Base() must be in
    // place while groups are being converted.
    if (TCustomNetDonnee::Base()->GetProduit() == TypeProduitMorvane::PKW_ZX)
      AContenu.Droits = ANet.DroitsQOV;
    AContenu.DeconnexionAuto = ANet.DeconnexionAuto;
    AContenu.DelaiDeconnexion = ANet.DelaiDeconnexion;
    AContenu.OrigineCreation = ANet.OrigineCreation;
    AContenu.Synchronise = true;
  }
};
using TNetGroupeUtilisateursAvant_8_0_4 =
    TNetGroupeUtilisateursAncien<TypeNetGroupeUtilisateursAvant_8_0_4>;
using TNetGroupeUtilisateursAvant_9_0_0 =
    TNetGroupeUtilisateursAncien<TypeNetGroupeUtilisateursAvant_9_0_0>;

// The stored policy has the in-memory fields in the same order.
using TypeNetPolitiqueSecurite = TypePolitiqueSecurite;

// A stored maximum password age of 365 days reads as 372; writing keeps the in-memory value.
class TNetPolitiqueSecurite
    : public TNetXiBaseUtilisateursType<TypePolitiqueSecurite, TypeNetPolitiqueSecurite> {
 public:
  KZ_CLASSE(TNetPolitiqueSecurite, TNetXiBaseUtilisateurs)
  using TNetXiBaseUtilisateursType::TNetXiBaseUtilisateursType;

 protected:
  void ConvertirDepuisNet(IPtr<IResultat>&, const TypeNetPolitiqueSecurite& ANet,
                          TypePolitiqueSecurite& AContenu) override {
    AContenu = ANet;
    // The test is for exactly 365: stored values of 364 or 366 pass through unchanged. The
    // replacement is made in the memory record only, and ANet keeps the value read.
    if (AContenu.DureeMaximumMotDePasse == 365) AContenu.DureeMaximumMotDePasse = 372;
  }
  void ConvertirVersNet(IPtr<IResultat>&, const TypePolitiqueSecurite& AContenu,
                        TypeNetPolitiqueSecurite& ANet) override {
    // No reverse adjustment is made, so a policy read as 372 is stored as 372 and stays so. A 365
    // set in memory is stored as 365 and becomes 372 at the next reading.
    ANet = AContenu;
  }
};
