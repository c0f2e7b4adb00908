#pragma once

#include <cstdint>

#include "CommunProduits/Objets/Declarations/PaysDistribution.h"
#include "CommunProduits/Objets/Declarations/ProduitMorvane.h"
#include "CommunProduits/Systeme/Versions.h"
#include "relay/base/Fichier/SecretChiffrement.h"

class IBinaryFormatter;
class TNetFormatter;

// The application kinds a file names, by ordinal: the kinds' enumeration lives above this
// library.
inline constexpr uint8_t kGenreApplicationClient = 1;
inline constexpr uint8_t kGenreApplicationIndefini = 13;
inline constexpr uint8_t kNombreGenresApplication = 17;

// States of a database the file layer looks at.
inline constexpr int32_t kEtatNetBaseLectureDonnees = 0;  // the data of a file are being read
inline constexpr int32_t kEtatNetBaseLectureFlux = 7;
inline constexpr int32_t kEtatNetBaseSauvegardeFlux = 10;
// The file is not the database's whole image (articles that were not written, appended
// commands); the next full write clears it.
inline constexpr int32_t kEtatNetBaseFichierPartiel = 14;

// One data section of a database file as the file layer sees it: a persisted table or another
// data item. It writes and reads its payload only; the section around it is the formatter's.
class INetDonnee : public IInterface {
 public:
  static constexpr TGUID IID{"{2A109E53-D647-46B9-A4B8-05C63F867DD7}"};
  using Parent = IInterface;

  virtual String GetNomDonnee() = 0;
  virtual String GetNomDeLaClasse() = 0;
  // A data item declared for later versions only: its section is skipped.
  virtual bool EstIgnoree() = 0;
  // Failures the item reports rather than raises: EExceptionSerializationNetDonnee and
  // EExceptionDeserializationNetDonnee, which the formatter turns into non-fatal errors.
  virtual void Serialiser(IBinaryFormatter& AFormateur) = 0;
  virtual void Deserialiser(IBinaryFormatter& AFormateur) = 0;
};

// What the file layer asks of the database it writes or reads.
class IInfosNetBase : public IInterface {
 public:
  static constexpr TGUID IID{"{21D37BB4-E6E1-4725-A068-48BD8F5B9CF1}"};
  using Parent = IInterface;

  virtual TypeVersion GetVersion() = 0;
  // The version this program writes; a file of a lower one is converted when read.
  virtual TypeVersion VersionProgramme() = 0;
  // Whether commands appended to a file of an older version may be replayed over its conversion.
  virtual bool AccepteCommandesSurConversion() = 0;
  // The version read from a file becomes the database's initial version.
  virtual void AffecterVersion(const TypeVersion& AVersion) = 0;
  virtual TypeProduitMorvane GetProduit() = 0;
  virtual void SetProduit(TypeProduitMorvane AProduit) = 0;
  virtual uint8_t GetGenreApplication() = 0;
  virtual TypePaysDistribution GetPays() = 0;
  virtual void SetPays(TypePaysDistribution APays) = 0;
  virtual String GetIdentifiant() = 0;
  virtual void SetIdentifiant(const String& AIdentifiant) = 0;
  virtual uint32_t GetFlags() = 0;
  virtual void SetFlags(uint32_t AFlags) = 0;
  virtual void EntrerEtat(int32_t AEtat) = 0;
  // Whether the state AEtat is in the database's state set.
  virtual bool EstDansEtat(int32_t AEtat) = 0;
  // Bit 0: a working copy, whose tables are not persisted through their data items.
  virtual uint32_t GetOptions() = 0;
  // A read that leaves corrections to a second pass: initial articles are prepared, not created.
  virtual bool LectureAvecCorrection() = 0;
  // Called while reading from a stream, once the header is known.
  virtual void PreparerContenu() = 0;
  virtual IPtr<IGestionSecretChiffrementSymetrique> GetGestionSecret() = 0;
  virtual void SetGestionSecret(IPtr<IGestionSecretChiffrementSymetrique> AGestion) = 0;

  // The data items written, in order; their count is the header's count of DATA sections.
  virtual int32_t NombreNetDonnees() = 0;
  virtual IPtr<INetDonnee> GetNetDonnee(int32_t AIndex) = 0;
  // Null for a name the database does not know.
  virtual IPtr<INetDonnee> NetDonneeParNom(StringView ANom) = 0;

  // The PARAM section's payload.
  virtual void EcrireParametres(IBinaryFormatter& AFormateur) = 0;
  virtual void LireParametres(IBinaryFormatter& AFormateur) = 0;

  // A file's header and parameters are read: the database tells its subscribers.
  virtual void FinLectureParametres() = 0;
  // The formatter reading the database's file, null once the read ends.
  virtual void TenirFormateurLecture(TNetFormatter* AFormateur) = 0;
};
