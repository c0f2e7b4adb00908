#pragma once

#include <array>
#include <cstdint>

#include "CommunProduits/Objets/Modele/ObjetInterfacable.h"
#include "CommunProduits/Securite/Crypto/Aleatoire.h"
#include "CommunProduits/Serialisation/Flux.h"
#include "relay/base/Fichier/GestionChiffrementAsymSecretChiffrementSymetrique.h"

// The secret of a database: the ciphering block of its file (FormatFichierNet.h) and the ciphers
// it stands for. Two pairs of ciphers, each with the normal cipher at position 0 and the sensitive
// one at 1: the reading ciphers, of the file as it was read, and the writing ciphers, which values
// in memory and the next write use. The secret changed when the two pairs differ.
//
// Renewal modes (passed to the exchanger as its strategy): 0 never renew, 1 renew a secret older
// than the exchanger's maximum age, 2 always renew; renewal happens only where the exchanger
// allows it.
//
// Messages of its failures, all plain exceptions: kMessageVersionSecretInconnue,
// kMessageCanaryIntrouvable, kMessageIncoherenceTaillesBloc, kMessageChiffreurNonAssigne (an
// operation that needs the exchanger or a cipher that is missing).

inline constexpr char16_t kMessageVersionSecretInconnue[] =
    u"La version du secret de chiffrement (%d) est inconnue";
inline constexpr char16_t kMessageCanaryIntrouvable[] = u"Canary chiffrement introuvable";
inline constexpr char16_t kMessageIncoherenceTaillesBloc[] =
    u"Incohérence entre les tailles de bloc de chiffrement";
inline constexpr char16_t kMessageChiffreurNonAssigne[] = u"Chiffreur non assigné";

class IGestionSecretChiffrementSymetrique : public IInterface {
 public:
  static constexpr TGUID IID{"{9047CF38-CB51-4E08-A8AF-AE9DA1193C1D}"};
  using Parent = IInterface;

  // A new 1024-byte block of the current secret. A date stamp (0: none) asks the exchanger for a
  // second form valid until then and marks the block as dated. AGarderRemplissage keeps the
  // filler, cut or padded with zeros; without it a filler of another length is drawn anew.
  // Nothing changes when the exchanger's forms leave no room (kMessageIncoherenceTaillesBloc).
  virtual TBytes ConstruireBloc(TDateTime ADateLimite, uint8_t AMode, bool AGarderRemplissage) = 0;
  // The SHA-256 of the block: the name of the secret.
  virtual TBytes GetEmpreinte() = 0;
  // Null for a missing cipher or a position other than 0 and 1.
  virtual IPtr<IChiffreur> GetChiffreurLecture(int32_t APosition) = 0;
  virtual IPtr<IChiffreur> GetChiffreurEcriture(int32_t APosition) = 0;
  // A reading normal cipher exists and is not the writing one (the same object when the secret
  // did not change).
  virtual bool SecretChange() = 0;
  virtual void OublierChiffreursLecture() = 0;
  virtual void GetDonneesSecret(TBytes& ASecretChiffre, TBytes& ASecondeForme, TBytes& ARemplissage,
                                TBytes& ADonneesEchangeur) = 0;
  // The exchanger's answer for the secret's certificate under the mode.
  virtual bool RenouvellementNecessaire(uint8_t AMode) = 0;
  // ACible becomes ASource with a new block in place of the one after the canary: the way to
  // renew a file's block is to write such a copy and replace the file with it. The position of
  // ASource is restored.
  virtual void RecopierAvecNouveauBloc(TFlux& ASource, TFluxMemoire& ACible, uint8_t AMode,
                                       TDateTime ADateLimite) = 0;
  // Reads the block after the canary and, when the exchanger asks for a renewal or a date stamp
  // is given, rewrites it in place: 1 when rewritten, else 0. A missing canary gives 0 when
  // tolerated. Rewriting in place is not atomic: never use it on a file. The position of AFlux
  // is restored.
  virtual int32_t MettreAJourBloc(TFlux& AFlux, uint8_t AMode, TDateTime ADateLimite,
                                  bool ATolererAbsenceCanary) = 0;
};

// The position just after the first Const_CanaryChiffrement of AFlux, or -1. The stream is left
// at that position (at its end when there is none).
int64_t TrouverCanary(TFlux& AFlux);

// Counted (made by its Creer* functions). Thread: the database's.
class TGestionSecretChiffrementSymetrique
    : public TImplemente<TObjetInterfacable, IGestionSecretChiffrementSymetrique> {
 public:
  KZ_CLASSE(TGestionSecretChiffrementSymetrique, TObjetInterfacable)

  using TypeEchangeur = IPtr<IGestionChiffrementAsymSecretChiffrementSymetrique>;

  // Without an exchanger a manager only parses blocks: making or renewing a secret raises
  // kMessageChiffreurNonAssigne. ASource gives the fillers and must outlive the manager.
  TGestionSecretChiffrementSymetrique(TypeEchangeur AEchangeur, ISourceOctetsAleatoires& ASource);

  // Files before the ciphering block: the reading normal cipher is AES over the de-obfuscated
  // key (its MD5 digest when AHacherCle) and vector; then a new secret (mode 0).
  static IPtr<IGestionSecretChiffrementSymetrique> CreerDepuisCle(
      TypeEchangeur AEchangeur, const TBytes& ACleOffusquee, const TBytes& AVecteurOffusque,
      bool AHacherCle, ISourceOctetsAleatoires& ASource = SourceOctetsSysteme());
  // From a file's block: ACourant, when it holds the same secret, gives its ciphers without
  // asking the exchanger. Then a renewal when the mode and the exchanger ask for one; else the
  // missing writing ciphers are the reading ones.
  static IPtr<IGestionSecretChiffrementSymetrique> CreerDepuisBloc(
      TypeEchangeur AEchangeur, const TBytes& ABloc, uint8_t AModeRenouvellement,
      IGestionSecretChiffrementSymetrique* ACourant,
      ISourceOctetsAleatoires& ASource = SourceOctetsSysteme());
  // A new database's secret.
  static IPtr<IGestionSecretChiffrementSymetrique> CreerNouveau(
      TypeEchangeur AEchangeur, uint8_t AMode,
      ISourceOctetsAleatoires& ASource = SourceOctetsSysteme());

  TBytes ConstruireBloc(TDateTime ADateLimite, uint8_t AMode, bool AGarderRemplissage) override;
  TBytes GetEmpreinte() override { return FEmpreinte; }
  IPtr<IChiffreur> GetChiffreurLecture(int32_t APosition) override;
  IPtr<IChiffreur> GetChiffreurEcriture(int32_t APosition) override;
  bool SecretChange() override;
  void OublierChiffreursLecture() override;
  void GetDonneesSecret(TBytes& ASecretChiffre, TBytes& ASecondeForme, TBytes& ARemplissage,
                        TBytes& ADonneesEchangeur) override;
  bool RenouvellementNecessaire(uint8_t AMode) override;
  void RecopierAvecNouveauBloc(TFlux& ASource, TFluxMemoire& ACible, uint8_t AMode,
                               TDateTime ADateLimite) override;
  int32_t MettreAJourBloc(TFlux& AFlux, uint8_t AMode, TDateTime ADateLimite,
                          bool ATolererAbsenceCanary) override;

 private:
  IGestionChiffrementAsymSecretChiffrementSymetrique& Echangeur();
  // Asked of the exchanger once, when first needed; (false, 0) without an exchanger.
  void ParametresRenouvellement(bool& ARenouvellementAutorise, int32_t& AAgeMaximum);
  void NouveauSecret(uint8_t AMode);
  // Parses ABloc into this manager; true when the secret is older than the maximum age.
  bool LireBloc(const TBytes& ABloc, IGestionSecretChiffrementSymetrique* ACourant);
  bool SecondeFormeSupportee() { return Echangeur().EstDansUnContexteEmploye(); }

  TypeEchangeur FEchangeur;
  ISourceOctetsAleatoires& FSource;
  bool FParametresConnus = false;
  bool FRenouvellementAutorise = false;
  int32_t FAgeMaximum = 0;
  bool FFormeDatee = false;
  TBytes FEmpreinte;
  TBytes FSecretChiffre;
  TBytes FSecondeForme;
  TBytes FRemplissage;
  TBytes FDonneesEchangeur;
  TypeTableauChiffreurs FLecture;
  TypeTableauChiffreurs FEcriture;
};
