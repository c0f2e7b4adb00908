/*
 * Lays out the stored records of families, sub-families, relations, countries, regions and cities,
 * and converts them to and from their in-memory forms. Each class overrides the same pair of
 * methods: ConvertirDepuisNet fills the memory record from the stored one, and ConvertirVersNet
 * does the reverse. Plain fields are copied as they are. A link is an Ident when stored and an
 * article number in memory, so converting it takes a look-up in a table of BaseUTI(), which must
 * already hold the linked record for the link to be found.
 */
#pragma once

#include "relay/utilisateurs/NetXiBaseUtilisateurs.h"

// Stored families, sub-families, their relations, and the geography tables.
struct TypeNetFamilleBU {
  uint32_t Ident = 0;
  TGUID GUID{};
  String Nom;
  TypeGenresFamillesBU GenresFamilles;
};
// The description repeats the fields in the order of their declaration; a field added to the
// structure needs its KZ_CHAMP here as well.
KZ_DECRIRE_ENREGISTREMENT(TypeNetFamilleBU, KZ_CHAMP(Ident), KZ_CHAMP(GUID), KZ_CHAMP(Nom),
                          KZ_CHAMP(GenresFamilles))

struct TypeNetSousFamilleBU {
  uint32_t Ident = 0;
  TGUID GUID{};
  String Nom;
  // The parent family's Ident, not its article number: TNetSousFamilleBU translates it in both
  // directions through the FamilleBU table.
  uint32_t IdentFamille = 0;
};
KZ_DECRIRE_ENREGISTREMENT(TypeNetSousFamilleBU, KZ_CHAMP(Ident), KZ_CHAMP(GUID), KZ_CHAMP(Nom),
                          KZ_CHAMP(IdentFamille))

struct TypeNetRelationFamilleBU {
  uint32_t Ident = 0;
  TypeGenreFamilleBU GenreElement = GFBU_Utilisateur;
  // Only meaningful together with GenreElement: Ident 5 is one record in the user table and
  // another in the group table.
  uint32_t IdentElement = 0;
  uint32_t IdentFamille = 0;
  uint32_t IdentSousFamille = 0;
};
KZ_DECRIRE_ENREGISTREMENT(TypeNetRelationFamilleBU, KZ_CHAMP(Ident), KZ_CHAMP(GenreElement),
                          KZ_CHAMP(IdentElement), KZ_CHAMP(IdentFamille),
                          KZ_CHAMP(IdentSousFamille))

struct TypeNetPaysBU {
  uint32_t Ident = 0;
  String Code;
  String Nom;
  String Nationalite;
};
KZ_DECRIRE_ENREGISTREMENT(TypeNetPaysBU, KZ_CHAMP(Ident), KZ_CHAMP(Code), KZ_CHAMP(Nom),
                          KZ_CHAMP(Nationalite))

// Regions and cities: an Ident and a name.
struct TypeNetNomBU {
  // One layout serves both tables, so a field added for cities would also change how regions are
  // stored.
  uint32_t Ident = 0;
  String Nom;
};
KZ_DECRIRE_ENREGISTREMENT(TypeNetNomBU, KZ_CHAMP(Ident), KZ_CHAMP(Nom))

class TNetFamilleBU : public TNetXiBaseUtilisateursType<TypeFamilleBU, TypeNetFamilleBU> {
 public:
  KZ_CLASSE(TNetFamilleBU, TNetXiBaseUtilisateurs)
  using TNetXiBaseUtilisateursType::TNetXiBaseUtilisateursType;

 protected:
  void ConvertirDepuisNet(IPtr<IResultat>&, const TypeNetFamilleBU& ANet,
                          TypeFamilleBU& AContenu) override {
    // The braces fill the record by position, so this list has to follow the field order of
    // TypeFamilleBU.
    AContenu = {ANet.Ident, ANet.GUID, ANet.Nom, ANet.GenresFamilles};
  }
  void ConvertirVersNet(IPtr<IResultat>&, const TypeFamilleBU& AContenu,
                        TypeNetFamilleBU& ANet) override {
    ANet = {AContenu.Ident, AContenu.GUID, AContenu.Nom, AContenu.GenresFamilles};
  }
};

// Unlike a family, a sub-family carries a link, so its conversions need AErreur to report a parent
// that cannot be resolved.
class TNetSousFamilleBU
    : public TNetXiBaseUtilisateursType<TypeSousFamilleBU, TypeNetSousFamilleBU> {
 public:
  KZ_CLASSE(TNetSousFamilleBU, TNetXiBaseUtilisateurs)
  using TNetXiBaseUtilisateursType::TNetXiBaseUtilisateursType;

 protected:
  void ConvertirDepuisNet(IPtr<IResultat>& AErreur, const TypeNetSousFamilleBU& ANet,
                          TypeSousFamilleBU& AContenu) override {
    // The first three values are copied and the last is the look-up's result, placed fourth
    // because the record is filled by position.
    AContenu = {ANet.Ident, ANet.GUID, ANet.Nom,
                NumeroDeIdent(*BaseUTI().FamilleBU, ANet.IdentFamille, AErreur)};
  }
  void ConvertirVersNet(IPtr<IResultat>& AErreur, const TypeSousFamilleBU& AContenu,
                        TypeNetSousFamilleBU& ANet) override {
    // The reverse look-up: the article number held in memory becomes the family's Ident again
    // before it is stored.
    ANet = {AContenu.Ident, AContenu.GUID, AContenu.Nom,
            IdentDeNumero(*BaseUTI().FamilleBU, AContenu.NumeroFamille, AErreur)};
  }
};

// The element is a user or a group by GenreElement; another kind reads and writes 0 with an error.
class TNetRelationFamilleBU
    : public TNetXiBaseUtilisateursType<TypeRelationFamilleBU, TypeNetRelationFamilleBU> {
 public:
  KZ_CLASSE(TNetRelationFamilleBU, TNetXiBaseUtilisateurs)
  using TNetXiBaseUtilisateursType::TNetXiBaseUtilisateursType;

 protected:
  void ConvertirDepuisNet(IPtr<IResultat>& AErreur, const TypeNetRelationFamilleBU& ANet,
                          TypeRelationFamilleBU& AContenu) override;
  void ConvertirVersNet(IPtr<IResultat>& AErreur, const TypeRelationFamilleBU& AContenu,
                        TypeNetRelationFamilleBU& ANet) override;

 private:
  // Shared by both conversions so that reading and writing agree on which table a kind uses; null
  // means that the kind has none.
  TXiClientServeur_* TableElement(TypeGenreFamilleBU AGenre) const;
};

class TNetPaysBU : public TNetXiBaseUtilisateursType<TypePaysBU, TypeNetPaysBU> {
 public:
  KZ_CLASSE(TNetPaysBU, TNetXiBaseUtilisateurs)
  using TNetXiBaseUtilisateursType::TNetXiBaseUtilisateursType;

 protected:
  void ConvertirDepuisNet(IPtr<IResultat>&, const TypeNetPaysBU& ANet,
                          TypePaysBU& AContenu) override {
    // Code, Nom and Nationalite are all texts filled by position: swapping two of them would still
    // compile and would put the values in the wrong fields.
    AContenu = {ANet.Ident, ANet.Code, ANet.Nom, ANet.Nationalite};
  }
  void ConvertirVersNet(IPtr<IResultat>&, const TypePaysBU& AContenu,
                        TypeNetPaysBU& ANet) override {
    // Must list the fields in the same order as the reading side, or a country would change each
    // time it is stored and read back.
    ANet = {AContenu.Ident, AContenu.Code, AContenu.Nom, AContenu.Nationalite};
  }
};

// Regions (T TypeRegionBU) and cities (TypeVilleBU).
template <class T>
class TNetNomBU : public TNetXiBaseUtilisateursType<T, TypeNetNomBU> {
  using Base = TNetXiBaseUtilisateursType<T, TypeNetNomBU>;

 public:
  KZ_CLASSE(TNetNomBU, Base)
  using Base::Base;

 protected:
  // T is only asked to accept an Ident and a name in braces, in that order, which is why one
  // template covers both aliases below.
  void ConvertirDepuisNet(IPtr<IResultat>&, const TypeNetNomBU& ANet, T& AContenu) override {
    AContenu = {ANet.Ident, ANet.Nom};
  }
  void ConvertirVersNet(IPtr<IResultat>&, const T& AContenu, TypeNetNomBU& ANet) override {
    ANet = {AContenu.Ident, AContenu.Nom};
  }
};
using TNetRegionBU = TNetNomBU<TypeRegionBU>;
using TNetVilleBU = TNetNomBU<TypeVilleBU>;
