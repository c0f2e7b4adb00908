#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <vector>

#include "CommunProduits/Objets/Modele/ObjetInterfacable.h"
#include "CommunProduits/Plateforme/DocumentXml.h"
#include "CommunProduits/Securite/Droits/UtilitaireAuthentification.h"
#include "CommunProduits/Serialisation/FormatsSerialisation.h"

// How a person logging in through a delegation for the first time is linked to a user of the
// server's base: the mode, the provider's attribute names and the values telling each category.

using TypeNomsAttributs = std::array<String, auIdProduit + 1>;

struct TypeFiltreValeursAttribut {
  std::vector<String> Valeurs;

  friend bool operator==(const TypeFiltreValeursAttribut&,
                         const TypeFiltreValeursAttribut&) = default;
};
using TypeFiltresCategories = std::array<TypeFiltreValeursAttribut, puPersonnelsTechniques + 1>;

// The elements of the categories' values, by category ("FiltresPersonnelsTechinques" as stored).
extern const std::array<const char16_t*, puPersonnelsTechniques + 1> kElementsFiltresCategories;

// Each category's "Valeur" children, in order, under its element; AAvecVides writes the element
// of an empty list too.
void EcrireFiltresCategories(TNoeudXml ANoeud, const TypeFiltresCategories& AFiltres,
                             bool AAvecVides);
// The texts of each category's "Valeur" children (an absent element gives no value).
TypeFiltresCategories LireFiltresCategories(const TNoeudXml& ANoeud);
// Per category, the same values with the same counts.
bool MemesFiltres(const TypeFiltresCategories& A, const TypeFiltresCategories& B);

inline constexpr uint8_t kIntegrateurAucun = 0;
inline constexpr uint8_t kIntegrateurKosmos = 1;

class IReconnaissancePremiereConnexion : public IInterface {
 public:
  static constexpr TGUID IID{"{ED1EA7D5-38C6-46B5-BBE3-4B9C9A181018}"};
  using Parent = IInterface;

  virtual TypeModePremiereConnexion GetModePremiereConnexion() = 0;
  virtual void SetModePremiereConnexion(TypeModePremiereConnexion AValeur) = 0;
  virtual TypeNomsAttributs GetNomsAttributs() = 0;
  // An empty name takes its default.
  virtual void SetNomsAttributs(const TypeNomsAttributs& AValeur) = 0;
  virtual TypeFiltresCategories GetFiltresCategories() = 0;
  virtual void SetFiltresCategories(const TypeFiltresCategories& AValeur) = 0;
  virtual uint8_t GetIdentifiantIntegrateur() = 0;
  virtual void SetIdentifiantIntegrateur(uint8_t AValeur) = 0;
  // Appends the elements to ANoeudPere.
  virtual void EcrireXml(TNoeudXml ANoeudPere) = 0;
  virtual void LireXml(TNoeudXml ANoeud) = 0;
  virtual bool EstEgal(IReconnaissancePremiereConnexion* AAutre) = 0;
  // For each value, the categories it designates.
  virtual std::map<String, TypeProfilsUtilisateur> ProfilsParValeur() = 0;
};

class TReconnaissancePremiereConnexion
    : public TImplemente<TObjetInterfacable, IFSTout, IReconnaissancePremiereConnexion> {
 public:
  KZ_CLASSE(TReconnaissancePremiereConnexion, TObjetInterfacable)

  TReconnaissancePremiereConnexion();

  TypeModePremiereConnexion GetModePremiereConnexion() override { return FModePremiereConnexion; }
  void SetModePremiereConnexion(TypeModePremiereConnexion AValeur) override {
    FModePremiereConnexion = AValeur;
  }
  TypeNomsAttributs GetNomsAttributs() override { return FNomsAttributs; }
  void SetNomsAttributs(const TypeNomsAttributs& AValeur) override;
  TypeFiltresCategories GetFiltresCategories() override { return FFiltresCategories; }
  void SetFiltresCategories(const TypeFiltresCategories& AValeur) override {
    FFiltresCategories = AValeur;
  }
  uint8_t GetIdentifiantIntegrateur() override { return FIdentifiantIntegrateur; }
  void SetIdentifiantIntegrateur(uint8_t AValeur) override { FIdentifiantIntegrateur = AValeur; }
  void EcrireXml(TNoeudXml ANoeudPere) override;
  void LireXml(TNoeudXml ANoeud) override;
  bool EstEgal(IReconnaissancePremiereConnexion* AAutre) override;
  std::map<String, TypeProfilsUtilisateur> ProfilsParValeur() override;

  void Serialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void Deserialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;

 private:
  TypeModePremiereConnexion FModePremiereConnexion = mpcRefuserAcces;
  TypeNomsAttributs FNomsAttributs;
  TypeFiltresCategories FFiltresCategories;
  uint8_t FIdentifiantIntegrateur = kIntegrateurAucun;
};
