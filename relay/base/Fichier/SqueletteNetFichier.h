#pragma once

// A map of a database file (FormatFichierNet.h) made without loading any table: the header values
// and the byte ranges of the parameters, of each data section and of the run of command sections.
// TNetDatabaseFormatter builds it and writes a new file from it, copying chosen ranges byte for
// byte with a fresh ciphering block.

#include <cstdint>
#include <memory>
#include <vector>

#include "CommunProduits/Objets/TypeInfo/Ensembles.h"
#include "CommunProduits/Systeme/Versions.h"
#include "relay/base/Fichier/InfosNetBase.h"
#include "relay/base/Fichier/SecretChiffrement.h"

enum TypeGenreElementSquelette : uint8_t {
  GES_EnteteNetFichier,
  GES_EnteteNetBase,
  GES_ParametresBase,
  GES_NetDonnee,
  GES_Commandes
};
KZ_DECRIRE_ENUMERATION(TypeGenreElementSquelette, GES_EnteteNetFichier, GES_EnteteNetBase,
                       GES_ParametresBase, GES_NetDonnee, GES_Commandes)
// The empty set means every kind.
using TypeGenresElementSquelette = TEnsembleDe<TypeGenreElementSquelette>;

enum TypeModeDecoupage : uint8_t { MD_Statique, MD_FonctionInfosClient };

// One piece of an element as a cutter sees it.
struct TypeInfosDonneesBrute {
  int32_t Ordre = 0;
  int64_t Debut = 0;
  int64_t Taille = 0;
  uint32_t IdentDebut = 0;
  uint32_t IdentFin = 0;
  TBytes Empreinte;
};
using TypeTableauInfosDonneesBrute = std::vector<TypeInfosDonneesBrute>;

// Splits an element's bytes into fingerprinted pieces when a skeleton is built. None is supplied
// within this system.
class IDecoupeurDonneesBrutes : public IInterface {
 public:
  static constexpr TGUID IID{"{6F0C2B41-8E3A-4C1D-9B57-2A64D0E9F3C8}"};
  using Parent = IInterface;

  virtual TypeModeDecoupage GetModeDecoupage(TypeGenreElementSquelette AGenre,
                                             const String& ANom) = 0;
  virtual int32_t GetTailleEmpreinte() = 0;
  virtual TypeTableauInfosDonneesBrute DecouperDonnees(TypeGenreElementSquelette AGenre,
                                                       const String& ANom, int64_t ADebut,
                                                       const TBytes& AOctets) = 0;
  virtual void TraiterInfosClient(TypeGenreElementSquelette AGenre, const String& ANom,
                                  const TypeTableauInfosDonneesBrute& AInfos) = 0;
};

struct TypeEnteteNetFichier {
  uint16_t Signature = 0;
  uint8_t VersionFichier = 0;
  uint8_t SousVersionFichier = 0;
};

// The base header as read: its three values, and its bytes for a file of version 1.6.
struct TypeEnteteNetBase {
  int32_t NombreNetDonnees = 0;
  uint32_t Flags = 0;
  String Identifiant;
  TBytes Octets;
};

// One byte range of the source file.
struct TElementSquelette {
  int64_t Debut = 0;
  int64_t Taille = 0;
  String Nom;
  TypeGenreElementSquelette Genre = GES_ParametresBase;
  TypeTableauInfosDonneesBrute InfosDonneesBrute;
  TypeModeDecoupage ModeDecoupage = MD_Statique;
  IPtr<IDecoupeurDonneesBrutes> DecoupeurDonneesBrutes;
};

inline constexpr char16_t kNomElementParametres[] = u"PARAMETRES";
inline constexpr char16_t kNomElementCommandes[] = u"COMMANDES";

class TSqueletteNetFichier {
 public:
  // The elements of the kinds in AGenres; all of them for an empty set.
  int32_t GetNombreElements(TypeGenresElementSquelette AGenres) const;
  void AjouterElement(std::unique_ptr<TElementSquelette> AElement) {
    FElementsSquelette.push_back(std::move(AElement));
  }
  TElementSquelette& GetElement(int32_t APosition) { return *FElementsSquelette.at(APosition); }

  TypeEnteteNetFichier EnteteNetFichier;
  bool GestionEnteteNetBase = false;
  TypeProduitMorvane ProduitEcrivain = TypeProduitMorvane::PKW_NONASSIGNE;
  uint8_t TypeLogicielEcrivain = kGenreApplicationIndefini;
  TypePaysDistribution PaysDistribution = TypePaysDistribution::FRANCE;
  TypeVersion VersionBase;
  TypeEnteteNetBase EnteteNetBase;
  IPtr<IGestionSecretChiffrementSymetrique> GestionSecretChiffrement;
  int32_t TailleEmpreinte = 0;

 private:
  std::vector<std::unique_ptr<TElementSquelette>> FElementsSquelette;
};

inline bool GenreRetenu(TypeGenresElementSquelette AGenres, TypeGenreElementSquelette AGenre) {
  return AGenres.EstVide() || AGenres.Contient(AGenre);
}
