#pragma once

#include <array>
#include <vector>

#include "CommunProduits/Plateforme/DocumentXml.h"
#include "CommunProduits/ServicesServeur/AuthentificationDeleguee/ReconnaissancePremiereConnexion.h"
#include "CommunProduits/ServicesServeur/AuthentificationDeleguee/TypesDelegation.h"

// The record of a WS-Federation delegation and its XML form.

enum TypeAttributUtilisateurWsFed : uint8_t {
  auwfIdentifiantUnique,
  auwfNom,
  auwfPrenom,
  auwfDateNaissance,
  auwfCodePostal,
  auwfGroupe
};
// The claim URI of each datum.
using TypeNamespacesAttributs = std::array<String, auwfGroupe + 1>;
// The group values of each category, kept as the first-connection rules keep theirs.
using TypeFiltresGroupes = TypeFiltresCategories;

struct TypeParamAuthWsFed {
  String FEmpreinteSHA1Chiffrement;
  String FEntityId;
  bool RechercheParIdentite = false;
  bool LoginDirect = false;
  bool DirectToutLeTemps = false;
  bool DirectPasDeReponse = false;
  bool AccesInviteSansWsFed = false;
  TypeNamespacesAttributs NamespacesAttributs;
  std::vector<TypeClaim> Claims;
  TypeFiltresGroupes FiltresGroupes;
  String URLMetadataServeur;
  String UrlLogin;

  friend bool operator==(const TypeParamAuthWsFed&, const TypeParamAuthWsFed&) = default;
};

// The record's elements appended to ANoeud; the login address and the claims only with
// AComplet.
void EcrireParamAuthWsFed(TNoeudXml ANoeud, const TypeParamAuthWsFed& AParam, bool AComplet);
// Reads the children of ANoeud into AParam. An "Attribut" whose "Type" is no decimal number
// raises EConvertError (what was read before stays); one outside the six data is skipped, as is
// one without text.
void LireParamAuthWsFed(const TNoeudXml& ANoeud, TypeParamAuthWsFed& AParam);
