#pragma once

#include <cstdint>
#include <vector>

#include "CommunProduits/Objets/Modele/Possede.h"
#include "CommunProduits/Serialisation/BinaryFormatter.h"
#include "CommunProduits/Serialisation/CustomFormateur.h"
#include "relay/base/Erreurs/ExceptionsNet.h"
#include "relay/base/Fichier/InfosNetBase.h"

class TNetFormatter;
class TCommandeModification;
using TypeEchangeurSecret = IPtr<IGestionChiffrementAsymSecretChiffrementSymetrique>;

// A format of database files: static, stateless, one object per format, a pointer to it being
// the class reference.
class TNetFormatterClass {
 public:
  virtual uint16_t SignatureFichier() const = 0;
  // Whether a file whose first word is ASignature is of this format.
  virtual bool EstSignature(uint16_t ASignature) const { return ASignature == SignatureFichier(); }
  virtual bool GestionEnteteNetBase() const { return true; }
  virtual TypeProduitMorvane ProduitFormat() const = 0;
  virtual int32_t InfoClasse() const { return 0; }
  // A formatter of this format over AFlux, for the database AInfos (none for a probe).
  virtual TPossede<TNetFormatter> Creer(TFluxFormateur AFlux, IInfosNetBase* AInfos,
                                        TypeEchangeurSecret AEchangeur) const = 0;

  // Reads the header of AFlux from its start: 1 with its version and secret, -1 on any failure.
  // The position is restored.
  int32_t LireInfosEntete(TFlux& AFlux, TypeEchangeurSecret AEchangeur, uint8_t AMode,
                          TypeVersion& AVersion,
                          IPtr<IGestionSecretChiffrementSymetrique>& AGestion) const;

 protected:
  ~TNetFormatterClass() = default;
};

// The binary formatter of database files (UTF-8 strings), with the operations of a format, which
// do nothing here. Owned by its creator.
class TNetFormatter : public TBinaryFormatter {
 public:
  KZ_CLASSE(TNetFormatter, TBinaryFormatter)

  TNetFormatter(const TNetFormatterClass& AClasse, TFluxFormateur AFlux, IInfosNetBase* AInfos,
                TypeEchangeurSecret AEchangeur);

  const TNetFormatterClass& ClasseFormat() const { return FClasse; }
  // The file's name, for the messages of a read.
  const String& GetNomFichier() const { return FNomFichier; }
  void SetNomFichier(String ANom) { FNomFichier = std::move(ANom); }

  // Each returns the non-fatal errors (null when none); fatal ones raise EExceptionNet classes.
  IPtr<IResultat> LireEntete(uint8_t AModeRenouvellement) {
    return LireEnteteFichier(AModeRenouvellement, false);
  }
  // With AEnteteSeulement, stops once the version and the secret are read (a probe, which needs
  // no database).
  virtual IPtr<IResultat> LireEnteteFichier(uint8_t AModeRenouvellement, bool AEnteteSeulement);
  virtual bool DonneeSuivante() { return false; }
  virtual IPtr<IResultat> LireDonnee(IPtr<INetDonnee>& ADonnee);
  virtual IPtr<IResultat> EcrireEntete(uint8_t AMode, TDateTime ADateLimite);
  virtual IPtr<IResultat> EcrireDonnee(INetDonnee& ADonnee);
  // True when a command section follows (its marker consumed).
  virtual bool CommandeSuivante() { return false; }
  // Reads the command section after its marker into ACommande (a TCommandeModification).
  virtual IPtr<IResultat> LireCommandeSuivante(TObjetPossede& ACommande);
  // Appends one command section at the end of the stream.
  virtual IPtr<IResultat> EcrireCommande(TCommandeModification& ACommande);
  // The name under which a data item is looked up.
  virtual String TranslaterNomNetDonnee(const String& ANom) { return ANom; }
  // After LireEntete: the version and secret read, false when the format reads none.
  virtual bool InfosEntete(TypeVersion& AVersion,
                           IPtr<IGestionSecretChiffrementSymetrique>& AGestion);

 protected:
  ~TNetFormatter() override = default;

  IInfosNetBase& Infos();
  IInfosNetBase* InfosOuNul() const { return FInfos; }
  const TypeEchangeurSecret& Echangeur() const { return FEchangeur; }

  // A length-prefixed section: DebutBloc writes a 0 Int32 and gives its position, FinBloc writes
  // there the count of the bytes after it and moves back to the end.
  uint64_t DebutBloc();
  void FinBloc(uint64_t ADebut);

 private:
  const TNetFormatterClass& FClasse;
  IInfosNetBase* FInfos;
  TypeEchangeurSecret FEchangeur;
  String FNomFichier;
};

// The formats one kind of database accepts: the one new files are written in, and those that are
// read, asked in order.
class TListeNetFormatterClass {
 public:
  TListeNetFormatterClass(const TNetFormatterClass& AClasseEcriture,
                          std::vector<const TNetFormatterClass*> AClassesLecture,
                          TypeEchangeurSecret ASource);

  const TNetFormatterClass& ClasseEcriture() const { return FClasseEcriture; }
  const TypeEchangeurSecret& GetSource() const { return FSource; }
  // The first format that recognises the stream's first word (0 when it has fewer than 2 bytes),
  // else null. The position is restored.
  const TNetFormatterClass* ClassePourFlux(TFlux& AFlux) const;
  // 1 with the format, version and secret; -1 for no format or an empty version (no number, or a
  // first number 0), or an unreadable header. The position is restored.
  int32_t LireVersionFlux(TFlux& AFlux, uint8_t AMode, const TNetFormatterClass*& AClasse,
                          TypeVersion& AVersion,
                          IPtr<IGestionSecretChiffrementSymetrique>& AGestion) const;
  // As LireVersionFlux on a file; -3 when it does not exist, -2 when it cannot be read.
  int32_t LireVersionFichier(StringView AChemin, uint8_t AMode, const TNetFormatterClass*& AClasse,
                             TypeVersion& AVersion,
                             IPtr<IGestionSecretChiffrementSymetrique>& AGestion) const;

 private:
  const TNetFormatterClass& FClasseEcriture;
  std::vector<const TNetFormatterClass*> FClassesLecture;
  TypeEchangeurSecret FSource;
};
