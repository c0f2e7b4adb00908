#pragma once

#include <cstdint>
#include <vector>

#include "CommunProduits/Application/InformationApplication.h"
#include "CommunProduits/Objets/Declarations/ProduitMorvane.h"
#include "CommunProduits/Objets/Modele/ObjetInterfacable.h"
#include "CommunProduits/Objets/TypeInfo/TypeInfo.h"

// The vocabularies of the console's page of connected users: its columns (stored names, captions,
// default widths) and the image shown for a connected application of a product and kind.

enum class TypeColonneUtilisateurConnecte : uint8_t {
  TCUC_Poste,
  TCUC_NomUtil,
  TCUC_Base,
  TCUC_Mode,
  TCUC_EtatCnx,
  TCUC_DureeCnx,
  TCUC_Appli
};
KZ_DECRIRE_ENUMERATION(TypeColonneUtilisateurConnecte, TCUC_Poste, TCUC_NomUtil, TCUC_Base,
                       TCUC_Mode, TCUC_EtatCnx, TCUC_DureeCnx, TCUC_Appli)

// The value whose declared name ("TCUC_Base") matches, case ignored; TCUC_Poste for any other.
TypeColonneUtilisateurConnecte ColonneUtilisateurConnecteDeNom(StringView ANom);
String NomColonneUtilisateurConnecte(TypeColonneUtilisateurConnecte AColonne);
// Translated; empty for a value outside the enumeration.
String Libelle(TypeColonneUtilisateurConnecte AColonne);
String LibelleLong(TypeColonneUtilisateurConnecte AColonne);
// 80 for a value outside the enumeration.
int32_t LargeurParDefaut(TypeColonneUtilisateurConnecte AColonne);

struct TypeImagesApplications {
  TypeProduitMorvane Produit = TypeProduitMorvane::PKW_NONASSIGNE;
  TypeGenreApplicationVesk Genre = TypeGenreApplicationVesk::GAI_Monoposte;
  String Image;
};

class IGestionColonneApplication : public IInterface {
 public:
  static constexpr TGUID IID{"{379A01A4-502E-47CA-BDA0-F32388B87FEC}"};
  using Parent = IInterface;

  virtual void Initialiser() = 0;
  // The first entry of that product and kind; empty when none.
  virtual String GetNomImage(TypeProduitMorvane AProduit, TypeGenreApplicationVesk AGenre) = 0;
  virtual bool ColonneVisible() = 0;
};

// Empty until Initialiser.
class TGestionColonneApplicationBRX final
    : public TImplemente<TObjetInterfacable, IGestionColonneApplication> {
 public:
  KZ_CLASSE(TGestionColonneApplicationBRX, TObjetInterfacable)
  TGestionColonneApplicationBRX() : TImplemente(true) {}

  void Initialiser() override;
  String GetNomImage(TypeProduitMorvane AProduit, TypeGenreApplicationVesk AGenre) override;
  bool ColonneVisible() override { return true; }

 private:
  std::vector<TypeImagesApplications> FImages;
};
