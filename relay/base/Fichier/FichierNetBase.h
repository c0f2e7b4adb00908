#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "CommunProduits/Objets/TypeInfo/Ensembles.h"
#include "CommunProduits/Serialisation/ContexteSerialisation.h"
#include "relay/base/Fichier/FichierReseau.h"
#include "relay/base/Fichier/NetFormatter.h"

// What becomes of a serialised command leaving a transaction.
enum class TypeActionCommandeSerialisee : uint8_t { ACS_EcritureDansFichier, ACS_DiffusionClient };
KZ_DECRIRE_ENUMERATION(TypeActionCommandeSerialisee, ACS_EcritureDansFichier, ACS_DiffusionClient)
using TypeActionsCommandeSerialisee = TEnsembleDe<TypeActionCommandeSerialisee>;

// One command as bytes: one or more command sections of the file format.
struct TypeCommandeSerialisee {
  TBytes Flux;
  TypeActionsCommandeSerialisee Actions;
};

// Told what a database file's writes put in it (a debugging aid): before a save the file as it
// was, after it the new content; after an append, the bytes appended and the file.
class IDebugNetBase : public IInterface {
 public:
  static constexpr TGUID IID{"{AB1B0FD9-1226-4CF4-8A6A-4A78298636BD}"};
  using Parent = IInterface;

  virtual void SurContenuFichier(TFlux& AContenu) = 0;
  virtual void SurCommandesAjoutees(std::span<const uint8_t> ACommandes,
                                    TFichierReseau& AFichier) = 0;
};

// What an archive keeps of a database file besides its bytes.
struct TypeInfosArchive {
  String Nom;  // relative to the archive's base folder when the file lies under it
  uint64_t Taille = 0;
  int64_t ModificationUTCMs = 0;  // milliseconds since 1601-01-01 UTC; 0 for transformed content
};

// Receives the files of an archive.
class IEcrivainArchiveNetBase : public IInterface {
 public:
  static constexpr TGUID IID{"{BF44C4BF-9D78-4756-8419-6D9607160887}"};
  using Parent = IInterface;

  virtual void AjouterFichier(const String& ANomFichier, TFlux& AContenu,
                              const TypeInfosArchive& AInfos) = 0;
};

// Turns a database file into the content an archive keeps of it (an older form, a cut at a
// date).
class ITransformateurArchiveNetBase : public IInterface {
 public:
  static constexpr TGUID IID{"{E9BEBC80-F03F-4705-B723-2DCE735C2496}"};
  using Parent = IInterface;

  virtual bool TransformationDemandee(uint8_t AMode) = 0;
  virtual void Transformer(TFlux& ASource, TFlux& ACible, uint8_t AMode, TDateTime ADateLimite) = 0;
};

inline constexpr char16_t kMessageFichierInexistant[] = u"Le fichier %s n'existe pas";
inline constexpr char16_t kMessageOuvertureFichier[] = u"Impossible d'ouvrir le fichier %s";
inline constexpr char16_t kMessageCopieFichier[] = u"Impossible de copier le fichier %s en %s";
inline constexpr char16_t kMessageFormatInconnu[] = u"TNetFichier.Lire : Format de fichier inconnu";
inline constexpr char16_t kMessageTailleEcrite[] = u"Taille écrite non valide";
inline constexpr char16_t kMessageErreurFlush[] = u"Erreur Flush";
inline constexpr char16_t kMessageFichierOuvertInvalide[] = u"Fichier ouvert invalide";
inline constexpr char16_t kMessageReouverture[] = u"RéOuverture fichier impossible";

// The file of one database: its name and extension, the open file, and the whole-file
// operations. A save never rewrites the file in place: the new content goes to a hidden file
// that replaces it (TFichierReseau::Remplacer), so that a crash or a full disk leaves the old
// content whole; appended commands go the same way. The database (IInfosNetBase) owns it and
// gives it its format list and serialisation context. One thread at a time.
class TFichierNetBase {
 public:
  TFichierNetBase(IInfosNetBase& AProprietaire, const TListeNetFormatterClass& AFormats,
                  IPtr<IContexteSerialisation> AContexte, String AExtension = {});
  virtual ~TFichierNetBase();
  TFichierNetBase(const TFichierNetBase&) = delete;
  TFichierNetBase& operator=(const TFichierNetBase&) = delete;

  // The extension, and the name's extension, become AExtension.
  void SetExtension(const String& AExtension);
  const String& GetExtension() const { return FExtension; }
  const String& GetNomFichier() const { return FNomFichier; }
  // The name with its extension replaced by the file's; with AAdopterExtension, a name's own
  // extension first becomes the file's. An empty name changes nothing.
  IPtr<IResultat> SetNomFichier(const String& ANom, bool AAdopterExtension);

  bool FichierOuvertValide();
  bool FichierExiste() const;
  bool SupprimerFichier();
  TFichierReseau* GetFichierReseau() { return FFichier.get(); }
  void SetFichierReseau(std::unique_ptr<TFichierReseau> AFichier);
  // Puts AFichier in the open file's place and gives the latter back (a read from a copy).
  std::unique_ptr<TFichierReseau> EchangerFichierReseau(std::unique_ptr<TFichierReseau> AFichier) {
    FFichier.swap(AFichier);
    return AFichier;
  }
  IInfosNetBase& GetNetBase() { return FProprietaire; }
  // The mode of the last open or creation.
  TypeModeOuvertureFichier GetModeOuverture() const { return FMode; }

  // Empties the file AAutre, when it exists.
  IPtr<IResultat> ViderFichierCible(const String& AAutre);
  // Creates or replaces ACible with this file's content.
  IPtr<IResultat> CopierVers(const String& ACible, bool ACopieSysteme);
  // The whole file into AReceveur: as one block, or its bytes at the receiver's position.
  void CopierDansFlux(IBinaryFormatter& AReceveur, bool ABloc);
  // Gives the open file to AEcrivain: transformed into memory when ATransformateur asks it for
  // AMode or a date limit is given, else as it is. False when no file is open or it does not
  // exist.
  bool Archiver(IEcrivainArchiveNetBase& AEcrivain, ITransformateurArchiveNetBase* ATransformateur,
                uint8_t AMode, TDateTime ADateLimite, const String& ADossierBase);

  // Creates the file empty (replacing it) and opens it in AMode; failures raise.
  virtual IPtr<IResultat> Creer(TypeModeOuvertureFichier AMode);
  IPtr<IResultat> Ouvrir(TypeModeOuvertureFichier AMode, bool AReessayer);
  void Fermer();
  // fsync; raises EExceptionEcritureFichierPhysique "Erreur Flush".
  void ViderTampons();
  uint64_t GetTaille();
  int32_t InfoClasseEcriture() const { return FFormats.ClasseEcriture().InfoClasse(); }
  // Reopens in the last mode when the open file is no longer valid (with AReouvrir), else raises.
  void VerifierOuverture(bool AReouvrir);
  bool CommandesEcrites() const { return FCommandesEcrites; }

  // Appends the commands asking ACS_EcritureDansFichier, all or none.
  IPtr<IResultat> EcrireCommandes(std::span<const TypeCommandeSerialisee> ACommandes);
  // Reads the header, the parameters and every data section, then replays the appended commands;
  // non-fatal errors are returned.
  IPtr<IResultat> Lire(uint8_t AModeRenouvellement);
  // Writes the whole database: over this file without ACible, else into ACible's stream at its
  // position, or as one block with ABloc. Over this file, the observer is shown the old content
  // with ANotifierAvant and the new one with ANotifierApres. A failed write with AReessayer is
  // tried once more.
  IPtr<IResultat> Ecrire(TFichierReseau* ACible, uint8_t AMode, TDateTime ADateLimite, bool ABloc,
                         bool ANotifierAvant, bool ANotifierApres, bool AReessayer);

  // Partial sending: a change is passed on to every data item of the database.
  bool GetEnvoiPartiel() const { return FEnvoiPartiel; }
  void SetEnvoiPartiel(bool AEnvoiPartiel);

  IPtr<IDebugNetBase> GetObservateur() const { return FObservateur; }
  void SetObservateur(IPtr<IDebugNetBase> AObservateur) { FObservateur = std::move(AObservateur); }

 private:
  IPtr<IResultat> LireContenu(uint8_t AModeRenouvellement, const String& AEntete);
  // Replays the commands appended to the file on their data items.
  IPtr<IResultat> LireCommandes(TNetFormatter& AFormateur);
  IPtr<IResultat> EcrireContenu(TFluxMemoire& AMemoire, uint8_t AMode, TDateTime ADateLimite,
                                const String& AEntete);
  // Raises the write error of a read-only handle when this file is open to read only.
  void VerifierEcriture();

  IInfosNetBase& FProprietaire;
  const TListeNetFormatterClass& FFormats;
  IPtr<IContexteSerialisation> FContexte;
  String FExtension;
  String FNomFichier;
  TypeModeOuvertureFichier FMode = TypeModeOuvertureFichier::GOF_Aucun;
  std::unique_ptr<TFichierReseau> FFichier;
  bool FCommandesEcrites = false;
  bool FEnvoiPartiel = false;
  IPtr<IDebugNetBase> FObservateur;
};
