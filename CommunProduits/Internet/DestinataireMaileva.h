#pragma once

#include <cstdint>

#include "CommunProduits/Base/String.h"
#include "CommunProduits/Plateforme/DocumentXml.h"

// The recipient and the mailing options of one paper letter sent through the postal-mail
// service, as the postal print target hands them over in its XML request.

enum class TypeAffranchissementMailevaMorvane : uint8_t {
  AMKZ_LETTRE_GRAND_COMPTE,
  AMKZ_ECOPLI_GRAND_COMPTE,
  AMKZ_LETTRE_VERTE,
  AMKZ_ECOPLI_ECONOMIQUE,
  AMKZ_STD_LETTRE_PRIORITAIRE
};

inline constexpr TypeAffranchissementMailevaMorvane kAffranchissementParDefaut =
    TypeAffranchissementMailevaMorvane::AMKZ_ECOPLI_GRAND_COMPTE;

// The translated label of a postage.
String LibelleAffranchissement(TypeAffranchissementMailevaMorvane AValeur);

struct TypeDestinataireMaileva {
  String Civ;
  String Nom;
  String Prenom;
  String Civ2;
  String Nom2;
  String Prenom2;
  String NomEntite;
  String AdresseLigne1;
  String AdresseLigne2;
  String AdresseLigne3;
  String AdresseLigne4;
  String CodePostal;
  String Ville;
  String Pays;
  bool Destinataire2AAfficherEnPremier = false;
  bool EnCouleur = false;
  bool AvecReduction = false;
  bool FormatPaysage = false;
  bool RectoVerso = true;
  bool PND = false;
  TypeAffranchissementMailevaMorvane Affranchissement = kAffranchissementParDefaut;
  uint32_t NombrePages = 0;
  String Email;
  bool AjusterAffranchissement = true;
  bool AjoutPageDeGarde = false;

  void Initialiser() { *this = {}; }
  // One child element per field, in the request's order; "Pays" only when not empty.
  void SaveToXMLNode(TNoeudXml ANoeudPere) const;
};
