#pragma once

// The description a server answers to UDP discovery, and the rule that says whether a peer suits
// this program. The description is a small XML document (encoding UTF-8) under "Root":
//   "GenreProduit", "GenreApplication", "GenreProcess"   value names
//   "NumeroVersion"                                        one per number, unsigned decimal
//   "StrVersion", "PaysDistribution", "VersionWindows"
//   "NomFichier", "Host", "PortTcp" (decimal), "IdentServeurDonnees" (unsigned decimal),
//   "NomPlanning", "IdentifiantBase", "EstUneBaseClient" ("true"/"false"), "UrlEspace" per URL
// It comes from any host of the network: read without DTD or entities, and a document that
// carries a DOCTYPE is refused.

#include <cstdint>
#include <span>
#include <vector>

#include "CommunProduits/Application/InformationApplication.h"
#include "CommunProduits/Plateforme/DocumentXml.h"

enum class TypeGenreProcess : uint8_t {
  GP_Inconnu,
  GP_Controleur,
  GP_Serveur,
  GP_Client,
  GP_ServeurHttp,
  GP_Vevezo,
  GP_ServiceWeb,
  GP_AdminClientControleur,
  GP_ClientEchangeData
};
KZ_DECRIRE_ENUMERATION(TypeGenreProcess, GP_Inconnu, GP_Controleur, GP_Serveur, GP_Client,
                       GP_ServeurHttp, GP_Vevezo, GP_ServiceWeb, GP_AdminClientControleur,
                       GP_ClientEchangeData)

enum class TypeVersionHostServeur : uint8_t {
  VHS_HostServeurOldVT1,
  VHS_HostServeur1,
  VHS_HostServeurOldVT,
  VHS_HostServeur2,
  VHS_HostServeur3,
  VHS_HostServeur4,
  VHS_HostServeurDer
};

enum class TypeCompatibiliteApplications : uint8_t {
  CA_MiseAJourInutile,
  CA_MiseAJourPossible,
  CA_MiseAJourObligatoire,
  CA_InstallationMillesimeObligatoire,
  CA_VersionsCompatibles,
  CA_VersionsIncompatibles,
  CA_ApplicationsIncompatibles
};

// Whether a client may work with a server of that result (the result as it travels, one byte).
inline bool ApplicationsCompatibles(uint8_t AResultat) {
  const auto resultat = static_cast<TypeCompatibiliteApplications>(AResultat);
  return resultat == TypeCompatibiliteApplications::CA_MiseAJourInutile ||
         resultat == TypeCompatibiliteApplications::CA_MiseAJourPossible ||
         resultat == TypeCompatibiliteApplications::CA_VersionsCompatibles;
}

using TypeGenresApplicationVesk = TEnsembleDe<TypeGenreApplicationVesk>;

TypeGenreProcess GenreProcessDe(TypeGenreApplicationVesk AGenre);
TypeGenreApplicationVesk GenreApplicationDe(TypeGenreProcess AGenre);

// The product part of a description.
class TEnvoiHost {
 public:
  virtual ~TEnvoiHost() = default;

  // Appends the elements to ANoeudPere, in the documented order.
  virtual void SerialiserDansXml(TNoeudXml ANoeudPere) const;
  // False when a mandatory element is missing or a number does not read; reading goes on. A
  // value name it does not know leaves the member at 255, outside its enumeration.
  virtual bool DeserialiserDepuisXml(const TNoeudXml& ANoeud);

  TypeProduitMorvane FGenreProduit{};
  TypeGenreApplicationVesk FGenreApplication{};
  TypeVersion FVersion;
  String FStrVersion;
  TypePaysDistribution FPaysDeDistribution{};
  String FVersionWindows;
};

// With the server part: how to reach it, and what it publishes.
class TEnvoiHostServeurAncien : public TEnvoiHost {
 public:
  // The largest UDP payload.
  static constexpr size_t kTailleMax = 65507;

  void SerialiserDansXml(TNoeudXml ANoeudPere) const override;
  bool DeserialiserDepuisXml(const TNoeudXml& ANoeud) override;

  // The whole document.
  std::string EnXml() const;
  // A datagram's payload: False for one that is not "<?" and more, larger than kTailleMax, that
  // does not parse, that carries a DOCTYPE, or whose reading fails.
  bool Deserialiser(std::span<const uint8_t> ABuffer);

  // EvaluerCompatibiliteApplications of the description.
  TypeCompatibiliteApplications EvaluerCompatibilite(int32_t ANbNumeros, int32_t AEcartSuperieur,
                                                     int32_t AEcartInferieur,
                                                     const TypeProduitsMorvane& AProduits,
                                                     const TypeGenresApplicationVesk& AGenres,
                                                     uint8_t& ARaison) const;

  TypeVersionHostServeur FVersionDeserialisation{};
  String FNomFichier;
  String FHost;
  uint16_t FPortTCP = 0;
  uint32_t FIdentServeurDonnees = 0;
  String FNomPlanning;
  String FIdentifiantBase;
  bool FEstUneBaseClient = false;
  std::vector<String> FUrlsEspaces;
};

// Whether a peer suits this program, whose version and country are those of the application
// information registered in the process-wide dictionary. ARaison, which the caller sets to 0, is
// written only when the peer is refused or must be updated: 1 product, 2 kind, 3 country,
// 4 version.
TypeCompatibiliteApplications EvaluerCompatibiliteApplications(
    const TypeVersion& AVersion, TypePaysDistribution APays, TypeProduitMorvane AProduit,
    TypeGenreApplicationVesk AGenre, int32_t ANbNumeros, int32_t AEcartSuperieur,
    int32_t AEcartInferieur, const TypeProduitsMorvane& AProduits,
    const TypeGenresApplicationVesk& AGenres, uint8_t& ARaison);
