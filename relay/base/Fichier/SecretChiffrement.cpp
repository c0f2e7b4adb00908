/*
 * Keeps the encryption secret of a database file, which is stored as a block of fixed size just
 * after a canary. An object is made from a known key, from a stored block or with a new secret,
 * and holds two sets of ciphers, one to read existing contents and one to write. ConstruireBloc
 * turns its state into a block and keeps what it wrote, so that later calls go on from there.
 * RecopierAvecNouveauBloc and MettreAJourBloc find the canary in a stream and put a new block of
 * the same length in place of the old one, so what follows keeps its offsets.
 */
#include "relay/base/Fichier/SecretChiffrement.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "CommunProduits/Base/Exception.h"
#include "CommunProduits/Base/Format.h"
#include "CommunProduits/Plateforme/Horloge.h"
#include "CommunProduits/Securite/Crypto/Effacement.h"
#include "CommunProduits/Securite/Crypto/FabriqueChiffreurs.h"
#include "CommunProduits/Securite/Crypto/Hachage.h"
#include "CommunProduits/Securite/Crypto/Offuscation.h"
#include "CommunProduits/Serialisation/BinaryFormatter.h"
#include "relay/base/Fichier/FormatFichierNet.h"
#include "relay/base/Fichier/PositionRestauree.h"

namespace {

constexpr size_t kTailleMorceau = 0x10000;

TypeStrategieCertificatChiffrement Strategie(uint8_t AMode) {
  return static_cast<TypeStrategieCertificatChiffrement>(AMode);
}

// Works directly on AFlux from its current position. LireBloc and the callers that read a count
// count on the stream itself having moved by just the bytes read.
TPossede<TBinaryFormatter> FormateurSur(TFlux& AFlux) {
  return CreerPossede<TBinaryFormatter>(TEncodage::UTF8(), TFluxFormateur(AFlux));
}

// Copies ASource from its position up to AFin (its end when AFin is past it) into ACible.
void Copier(TFlux& ASource, uint64_t AFin, TFlux& ACible) {
  TBytes morceau(kTailleMorceau);
  while (ASource.Position() < AFin) {
    // 150000 bytes go as pieces of 65536, 65536 and 18928.
    const size_t voulus =
        static_cast<size_t>(std::min<uint64_t>(kTailleMorceau, AFin - ASource.Position()));
    const size_t lus = ASource.Lire(morceau.data(), voulus);
    if (lus == 0) return;
    if (ACible.Ecrire(morceau.data(), lus) != lus) throw Exception(u"Erreur d'écriture du flux");
  }
}

}  // namespace

// Gives the offset just after the first canary and leaves the stream there, so the caller reads
// the block's length next. Gives -1 when there is none, with the stream left at its end.
int64_t TrouverCanary(TFlux& AFlux) {
  constexpr size_t taille = sizeof Const_CanaryChiffrement;
  AFlux.SetPosition(0);
  // Each piece keeps the last bytes of the one before, so a canary across two pieces is found.
  TBytes fenetre;
  // Offset in the stream of the window's first byte, needed to turn an index in the window into a
  // stream position.
  uint64_t debutFenetre = 0;
  TBytes morceau(kTailleMorceau);
  for (;;) {
    const size_t lus = AFlux.Lire(morceau.data(), morceau.size());
    if (lus == 0) return -1;
    fenetre.insert(fenetre.end(), morceau.begin(), morceau.begin() + lus);
    const auto trouve =
        std::search(fenetre.begin(), fenetre.end(), std::begin(Const_CanaryChiffrement),
                    std::end(Const_CanaryChiffrement));
    if (trouve != fenetre.end()) {
      const uint64_t fin = debutFenetre + (trouve - fenetre.begin()) + taille;
      AFlux.SetPosition(fin);
      return static_cast<int64_t>(fin);
    }
    // One byte less than a canary cannot hold a whole one, so nothing already searched can match
    // again. After a first full piece and a canary of n bytes, the window starts at 65536 - (n -
    // 1). A window still shorter than a canary is kept whole.
    if (fenetre.size() >= taille) {
      const size_t gardes = taille - 1;
      debutFenetre += fenetre.size() - gardes;
      fenetre.erase(fenetre.begin(), fenetre.end() - gardes);
    }
  }
}

TGestionSecretChiffrementSymetrique::TGestionSecretChiffrementSymetrique(
    TypeEchangeur AEchangeur, ISourceOctetsAleatoires& ASource)
    : TImplemente(true), FEchangeur(std::move(AEchangeur)), FSource(ASource) {}

// The given key serves only to read, at position 0; writing gets a new secret at once, so an
// exchanger is required.
IPtr<IGestionSecretChiffrementSymetrique> TGestionSecretChiffrementSymetrique::CreerDepuisCle(
    TypeEchangeur AEchangeur, const TBytes& ACleOffusquee, const TBytes& AVecteurOffusque,
    bool AHacherCle, ISourceOctetsAleatoires& ASource) {
  auto gestion =
      CreerReference<TGestionSecretChiffrementSymetrique>(std::move(AEchangeur), ASource);
  TBytes cle = Desoffusquer(ACleOffusquee);
  TBytes vecteur = Desoffusquer(AVecteurOffusque);
  TEffacementEnFin effacement(cle, vecteur);
  if (AHacherCle) {
    TBytes empreinte = HacherOctets(ALGO_MD5, cle);
    // Wiped by hand because the move replaces the buffer, and the guard above would then see only
    // the digest. MD5 gives 16 bytes whatever the key's length, which is an AES-128 key.
    Effacer(cle);
    cle = std::move(empreinte);
  }
  gestion->FLecture[0] = CreerChiffreurAES(cle, vecteur);
  gestion->NouveauSecret(0);
  return gestion;
}

IPtr<IGestionSecretChiffrementSymetrique> TGestionSecretChiffrementSymetrique::CreerDepuisBloc(
    TypeEchangeur AEchangeur, const TBytes& ABloc, uint8_t AModeRenouvellement,
    IGestionSecretChiffrementSymetrique* ACourant, ISourceOctetsAleatoires& ASource) {
  auto gestion =
      CreerReference<TGestionSecretChiffrementSymetrique>(std::move(AEchangeur), ASource);
  const bool tropAncien = gestion->LireBloc(ABloc, ACourant);
  bool renouveler = false;
  // Mode 2 asks for a new secret whatever the age, mode 1 only when LireBloc found it too old,
  // other modes not at all. The exchanger's parameters then decide whether it is allowed.
  if (AModeRenouvellement == 2 || (AModeRenouvellement == 1 && tropAncien)) {
    int32_t ageMaximum = 0;
    gestion->ParametresRenouvellement(renouveler, ageMaximum);
  }
  if (renouveler) {
    // Replaces only the write side; the read ciphers stay, so the existing contents can still be
    // read.
    gestion->NouveauSecret(0);
  } else {
    // A write cipher already set came from ACourant and must stay: it differs from the read one if
    // ACourant has renewed its secret.
    for (size_t i = 0; i < gestion->FEcriture.size(); ++i)
      if (!gestion->FEcriture[i]) gestion->FEcriture[i] = gestion->FLecture[i];
  }
  return gestion;
}

IPtr<IGestionSecretChiffrementSymetrique> TGestionSecretChiffrementSymetrique::CreerNouveau(
    TypeEchangeur AEchangeur, uint8_t AMode, ISourceOctetsAleatoires& ASource) {
  auto gestion =
      CreerReference<TGestionSecretChiffrementSymetrique>(std::move(AEchangeur), ASource);
  gestion->NouveauSecret(AMode);
  return gestion;
}

IGestionChiffrementAsymSecretChiffrementSymetrique&
TGestionSecretChiffrementSymetrique::Echangeur() {
  // An object may exist without an exchanger, for instance to parse a block; the operations that
  // need one stop here.
  if (!FEchangeur) throw Exception(kMessageChiffreurNonAssigne);
  return *FEchangeur;
}

void TGestionSecretChiffrementSymetrique::ParametresRenouvellement(bool& ARenouvellementAutorise,
                                                                   int32_t& AAgeMaximum) {
  // Asked of the exchanger once, then kept. Without an exchanger the fields' present values are
  // given.
  if (!FParametresConnus && FEchangeur) {
    FEchangeur->GetParametresRenouvellement(FRenouvellementAutorise, FAgeMaximum);
    FParametresConnus = true;
  }
  ARenouvellementAutorise = FRenouvellementAutorise;
  AAgeMaximum = FAgeMaximum;
}

void TGestionSecretChiffrementSymetrique::NouveauSecret(uint8_t AMode) {
  // Fetched first, so that a missing exchanger throws before the current secret is cleared.
  IGestionChiffrementAsymSecretChiffrementSymetrique& echangeur = Echangeur();
  FDonneesEchangeur.clear();
  FEcriture = {};
  FSecretChiffre.clear();
  FSecondeForme.clear();
  echangeur.GenererSecretChiffrementSymetrique(kTailleClesSecret, kTailleIVSecret, Strategie(AMode),
                                               FDonneesEchangeur, FEcriture, FSecretChiffre,
                                               FSecondeForme);
}

// Parses a block and opens its secret, in the order ConstruireBloc writes it: version, dated flag,
// two counted forms, digest, padding. True only when the secret was opened through its first form
// and is older than the exchanger's maximum age.
bool TGestionSecretChiffrementSymetrique::LireBloc(const TBytes& ABloc,
                                                   IGestionSecretChiffrementSymetrique* ACourant) {
  TFluxMemoire flux(ABloc);
  TPossede<TBinaryFormatter> lecteur = FormateurSur(flux);
  const int32_t version = lecteur->LireEntier32();
  if (version != kVersionBlocChiffrement)
    throw Exception(Format(kMessageVersionSecretInconnue, {version}));
  FFormeDatee = lecteur->LireBooleen();
  // The formatter checks both counts against the bytes left before sizing anything.
  FSecretChiffre = lecteur->LireOctets();
  FSecondeForme = lecteur->LireOctets();
  FEmpreinte.resize(32);
  lecteur->LireTampon(FEmpreinte.data(), FEmpreinte.size());
  FRemplissage.assign(ABloc.begin() + static_cast<ptrdiff_t>(flux.Position()), ABloc.end());

  // Same digest, same block: the ciphers ACourant already holds are shared and the exchanger is
  // not asked to decrypt again.
  if (ACourant && HachagesEgaux(ACourant->GetEmpreinte(), FEmpreinte)) {
    for (int32_t i = 0; i < 2; ++i) {
      FLecture[i] = ACourant->GetChiffreurLecture(i);
      FEcriture[i] = ACourant->GetChiffreurEcriture(i);
    }
    // Replaces the forms just parsed. If ACourant has renewed its secret since, its write ciphers
    // go with its own forms, not with those in the block.
    ACourant->GetDonneesSecret(FSecretChiffre, FSecondeForme, FRemplissage, FDonneesEchangeur);
    return false;
  }
  // Without an exchanger the block is parsed but no cipher is set.
  if (!FEchangeur) return false;
  FLecture = {};
  // A dated block is opened by its second form when that is supported; its age is not looked at
  // and FDonneesEchangeur stays as it was.
  if (FFormeDatee && SecondeFormeSupportee()) {
    FEchangeur->DechiffrerBlocSAV(kVersionBlocChiffrement, FSecondeForme, kTailleClesSecret,
                                  kTailleIVSecret, FLecture);
    return false;
  }
  TDateTime dateSecret;
  FDonneesEchangeur.clear();
  FEchangeur->DechiffrerBlocClient(kVersionBlocChiffrement, FEmpreinte, FSecretChiffre,
                                   kTailleClesSecret, kTailleIVSecret, FDonneesEchangeur,
                                   dateSecret, FLecture);
  bool renouvellementAutorise = false;
  int32_t ageMaximum = 0;
  ParametresRenouvellement(renouvellementAutorise, ageMaximum);
  // A maximum of 0 or less means no limit.
  if (ageMaximum <= 0) return false;
  // Whole seconds, compared strictly: with a maximum of 86400, an age of 86400.9 s is cut to 86400
  // and is not too old, while 90000 is.
  const int64_t ageSecondes = (Horloge().UTCMs() - DateTimeEnUTCMs(dateSecret, true)) / 1000;
  return ageSecondes > ageMaximum;
}

TBytes TGestionSecretChiffrementSymetrique::ConstruireBloc(TDateTime ADateLimite, uint8_t AMode,
                                                           bool AGarderRemplissage) {
  // Once dated, a block stays dated, even when it is rebuilt without a limit.
  const bool formeDatee = FFormeDatee || ADateLimite != 0;
  // Worked on as copies, since the exchanger may throw; the fields change together at the end and
  // so keep describing one block.
  TBytes secretChiffre = FSecretChiffre;
  TBytes donneesEchangeur = FDonneesEchangeur;
  // Mode 2 keeps the first form as it is, and so does mode 0 for a dated block whose second form
  // is supported. Mode 1, or mode 0 on an undated block, encrypts it again.
  if (AMode != 2 && !(AMode == 0 && formeDatee && SecondeFormeSupportee()))
    secretChiffre = Echangeur().ChiffrerBlocClient(
        Strategie(AMode), FSecretChiffre, kTailleClesSecret, kTailleIVSecret, donneesEchangeur);
  // Must follow the step above: the limited form is made from the first form that will be written.
  // Without a limit the earlier second form is kept.
  TBytes secondeForme = ADateLimite != 0
                            ? Echangeur().ChiffrerBlocSAVDureeLimitee(
                                  secretChiffre, kTailleClesSecret, kTailleIVSecret, ADateLimite)
                            : FSecondeForme;
  // The padding length below is an unsigned difference, which forms too long for the block would
  // make wrap to a huge value.
  if (secretChiffre.size() + secondeForme.size() >
      kTailleBlocChiffrement - kTailleFixeBlocChiffrement)
    throw Exception(kMessageIncoherenceTaillesBloc);

  TPossede<TBinaryFormatter> ecrivain = CreerPossede<TBinaryFormatter>(TEncodage::UTF8());
  ecrivain->EcrireEntier32(kVersionBlocChiffrement);
  ecrivain->EcrireBooleen(formeDatee);
  ecrivain->EcrireOctets(secretChiffre);
  ecrivain->EcrireOctets(secondeForme);
  auto& flux = static_cast<TFluxMemoire&>(ecrivain->GetFlux());
  // Taken before the digest and the padding are written, so it covers the version, the flag and
  // both forms; other padding does not change it.
  TBytes empreinte = Sha256Octets(flux.Octets());
  ecrivain->EcrireTampon(empreinte.data(), empreinte.size());
  const size_t longueurRemplissage = kTailleBlocChiffrement - flux.Octets().size();
  // Keeping cuts the old padding or extends it with zeros. Otherwise padding of the right length
  // is reused, and only a change of length draws new random bytes.
  if (AGarderRemplissage)
    FRemplissage.resize(longueurRemplissage, 0);
  else if (FRemplissage.size() != longueurRemplissage) {
    FRemplissage.assign(longueurRemplissage, 0);
    FSource.Remplir(FRemplissage.data(), FRemplissage.size());
  }
  ecrivain->EcrireTampon(FRemplissage.data(), FRemplissage.size());

  FFormeDatee = formeDatee;
  FSecretChiffre = std::move(secretChiffre);
  FSecondeForme = std::move(secondeForme);
  FDonneesEchangeur = std::move(donneesEchangeur);
  FEmpreinte = std::move(empreinte);
  return flux.Detacher();
}

// A position other than 0 or 1 gives null instead of an access outside the pair.
IPtr<IChiffreur> TGestionSecretChiffrementSymetrique::GetChiffreurLecture(int32_t APosition) {
  return APosition == 0 || APosition == 1 ? FLecture[APosition] : nullptr;
}

IPtr<IChiffreur> TGestionSecretChiffrementSymetrique::GetChiffreurEcriture(int32_t APosition) {
  return APosition == 0 || APosition == 1 ? FEcriture[APosition] : nullptr;
}

// True when contents read with one cipher are to be written with another. CreerDepuisBloc shares
// the same object on both sides when it does not renew, which gives false, as does a new secret
// with nothing to read.
bool TGestionSecretChiffrementSymetrique::SecretChange() {
  return FLecture[0] && FLecture[0] != FEcriture[0];
}

// SecretChange answers false from here on; the write ciphers stay.
void TGestionSecretChiffrementSymetrique::OublierChiffreursLecture() { FLecture = {}; }

void TGestionSecretChiffrementSymetrique::GetDonneesSecret(TBytes& ASecretChiffre,
                                                           TBytes& ASecondeForme,
                                                           TBytes& ARemplissage,
                                                           TBytes& ADonneesEchangeur) {
  ASecretChiffre = FSecretChiffre;
  ASecondeForme = FSecondeForme;
  ARemplissage = FRemplissage;
  ADonneesEchangeur = FDonneesEchangeur;
}

// Judged on FDonneesEchangeur, so the secret must have been read or generated first.
bool TGestionSecretChiffrementSymetrique::RenouvellementNecessaire(uint8_t AMode) {
  return Echangeur().StrategieNecessiteRechiffrement(FDonneesEchangeur, Strategie(AMode));
}

void TGestionSecretChiffrementSymetrique::RecopierAvecNouveauBloc(TFlux& ASource,
                                                                  TFluxMemoire& ACible,
                                                                  uint8_t AMode,
                                                                  TDateTime ADateLimite) {
  TPositionRestauree position(ASource);
  ACible = TFluxMemoire();
  const int64_t finCanary = TrouverCanary(ASource);
  if (finCanary < 0) throw Exception(kMessageCanaryIntrouvable);
  // The copy skips the stored block: it must be one of the length written in its place.
  if (FormateurSur(ASource)->LireEntier32() != static_cast<int32_t>(kTailleBlocChiffrement))
    throw Exception(kMessageIncoherenceTaillesBloc);
  // Built before the copy begins, and stored in this object's fields as well, while ASource itself
  // is not written to.
  const TBytes bloc = ConstruireBloc(ADateLimite, AMode, false);
  ASource.SetPosition(0);
  Copier(ASource, static_cast<uint64_t>(finCanary), ACible);
  FormateurSur(ACible)->EcrireOctets(bloc);
  // Jumps over the old count and block: with the canary ending at 100, bytes 0 to 99 come from the
  // source, then the new block, then the source again from 100 plus the stored size.
  ASource.SetPosition(static_cast<uint64_t>(finCanary) + kTailleBlocChiffrementStocke);
  Copier(ASource, ASource.Taille(), ACible);
}

// Rewrites the block in place: 1 when it was written, 0 when there was nothing to do or a missing
// canary is tolerated.
int32_t TGestionSecretChiffrementSymetrique::MettreAJourBloc(TFlux& AFlux, uint8_t AMode,
                                                             TDateTime ADateLimite,
                                                             bool ATolererAbsenceCanary) {
  TPositionRestauree position(AFlux);
  const int64_t finCanary = TrouverCanary(AFlux);
  if (finCanary < 0) {
    if (!ATolererAbsenceCanary) throw Exception(kMessageCanaryIntrouvable);
    return 0;
  }
  const TBytes ancien = FormateurSur(AFlux)->LireOctets();
  // Has to come before the test below, which depends on the exchanger data this fills. No current
  // object is passed, so the secret is opened from the block itself.
  LireBloc(ancien, nullptr);
  // A date limit forces a rewrite even when the strategy asks for none.
  if (!RenouvellementNecessaire(AMode) && ADateLimite == 0) return 0;
  const TBytes nouveau = ConstruireBloc(ADateLimite, AMode, false);
  // In place, a block of another length would overwrite the data after it or leave old bytes
  // behind.
  if (nouveau.size() != ancien.size()) throw Exception(kMessageIncoherenceTaillesBloc);
  // Back to the count, which the read above has passed, since EcrireOctets writes count and block
  // together.
  AFlux.SetPosition(static_cast<uint64_t>(finCanary));
  FormateurSur(AFlux)->EcrireOctets(nouveau);
  return 1;
}
