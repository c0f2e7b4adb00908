/*
 * Opens a database file under two lock files and replaces its content whole by renaming over the
 * path. Both path constructors go through OuvrirAvecEssais; each attempt, in Ouvrir, takes the
 * locks, replaces the file if asked, then opens the descriptor. Remplacer relies on the write lock
 * taken there and repeats only the last step. An object built over a stream leaves FFluxFichier
 * null, which the file operations test first.
 */
#include "relay/base/Fichier/FichierReseau.h"

#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "CommunProduits/Base/Format.h"
#include "CommunProduits/Objets/Fichiers/ErreursFlux.h"
#include "CommunProduits/Plateforme/ErreursSysteme.h"
#include "CommunProduits/Plateforme/Evenement.h"
#include "CommunProduits/Plateforme/Horloge.h"
#include "CommunProduits/Plateforme/RemplacementFichier.h"
#include "CommunProduits/Serialisation/Encodage.h"
#include "CommunProduits/Serialisation/Textes/FluxFichier.h"

namespace {

// Counted after the first attempt: four tries and three pauses at most, so about 600 ms of
// waiting.
constexpr int kEssaisSupplementaires = 3;
constexpr int64_t kPauseEssaiMs = 200;

// "/x/b" gives "/x", "/b" gives "/" and a bare "b" gives ".", so the result is never empty.
String DossierDe(const String& AChemin) {
  const size_t barre = AChemin.rfind(u'/');
  if (barre == String::npos) return u".";
  return barre == 0 ? String(u"/") : AChemin.substr(0, barre);
}

// Lock files beside a database are only trusted in a folder others cannot write.
bool DossierOuvertATous(const String& ADossier) {
  struct stat etat;
  return stat(EnUtf8(ADossier).c_str(), &etat) == 0 && (etat.st_mode & S_IWOTH) != 0;
}

}  // namespace

TFichierReseau::TFichierReseau(TFluxFormateur AFlux)
    : FFormateur(CreerPossede<TBinaryFormatter>(TEncodage::UTF8(), std::move(AFlux))) {}

TFichierReseau::TFichierReseau(StringView AChemin, TypeModeOuvertureFichier AMode,
                               bool ACreerSiAbsent, bool ARemplacer, bool AReessayer)
    : FChemin(AChemin), FMode(AMode) {
  OuvrirAvecEssais(ACreerSiAbsent, ARemplacer, nullptr, AReessayer);
}

TFichierReseau::TFichierReseau(StringView AChemin, TypeModeOuvertureFichier AMode,
                               TFichierReseau& ASource)
    : FChemin(AChemin), FMode(AMode) {
  // Read before the target is locked or replaced, so a source that cannot be read in full leaves
  // the target untouched.
  const TBytes contenu = ASource.Contenu();
  OuvrirAvecEssais(true, true, &contenu, false);
}

TFichierReseau::~TFichierReseau() = default;

void TFichierReseau::OuvrirAvecEssais(bool ACreerSiAbsent, bool ARemplacer, const TBytes* AContenu,
                                      bool AReessayer) {
  bool creation = false;
  uint32_t erreur = Ouvrir(ACreerSiAbsent, ARemplacer, AContenu, creation);
  for (int essai = 0; erreur != 0 && AReessayer && essai < kEssaisSupplementaires; ++essai) {
    TEvenement jamais;
    Horloge().AttendreEvenement(jamais, kPauseEssaiMs);
    erreur = Ouvrir(ACreerSiAbsent, ARemplacer, AContenu, creation);
  }
  if (erreur == 0) return;
  if (creation) throw EFCreateError(Format(kMessageCreationFichier, {FChemin}));
  RaiserErreurOuverture(FChemin, erreur, false);
}

uint32_t TFichierReseau::Ouvrir(bool ACreerSiAbsent, bool ARemplacer, const TBytes* AContenu,
                                bool& ACreation) {
  const bool existe = FichierExiste(FChemin);
  const bool remplacer = !existe || ARemplacer || AContenu;
  // Set for a missing file even when creation is not allowed, so that its absence is reported as a
  // creation error.
  ACreation = remplacer;
  if (!existe && !ACreerSiAbsent) return CodesErreur::FichierIntrouvable;
  const String dossier = DossierDe(FChemin);
  if (!existe)
    if (const uint32_t erreur = CreerDossiers(dossier, 0770); erreur != 0) return erreur;
  // Checked before Verrouiller, so that no lock file is made in a refused folder.
  if (DossierOuvertATous(dossier)) return CodesErreur::AccesRefuse;

  const bool ecriture = ModeAvecEcriture(FMode);
  const bool exclusif = FMode == TypeModeOuvertureFichier::GOF_LectureEcritureExclusive;
  uint32_t erreur = 0;
  if (remplacer) {
    // Each mode's locks include at least a shared r, so taking r exclusive fails while another
    // opener holds its locks.
    if ((erreur = Verrouiller(true, true, true)) != 0) return erreur;
    const TBytes vide;
    erreur = RemplacerFichier(FChemin, AContenu ? *AContenu : vide, ModeNouveauFichier(FChemin));
    // Back to the mode's locks; the system does not convert atomically, so another opener may
    // come in between, which this attempt then reports.
    if (erreur == 0) erreur = FVerrouLecture->Changer(exclusif);
    // GOF_LectureSeule gives up w altogether; GOF_LectureSeuleExclusive keeps it shared, which
    // bars writers yet admits other readers.
    if (erreur == 0 && FMode == TypeModeOuvertureFichier::GOF_LectureSeule)
      FVerrouEcriture.reset();
    else if (erreur == 0)
      erreur = FVerrouEcriture->Changer(ecriture);
  } else {
    erreur = Verrouiller(exclusif, ecriture, FMode != TypeModeOuvertureFichier::GOF_LectureSeule);
    // A reader where it may not create the lock files reads without them.
    if (erreur != 0 && erreur != kErreurPartage && !ecriture) erreur = 0;
  }
  ACreation = false;
  // Only a writer holds the write lock, one at a time: any hidden file of this one is what a
  // killed save left.
  if (erreur == 0 && FVerrouEcriture && ecriture) SupprimerTemporairesRemplacement(FChemin);
  if (erreur == 0) erreur = OuvrirDescripteur();
  if (erreur != 0) {
    // A failed attempt keeps no lock, or the next attempt would meet its own flock through a
    // second descriptor.
    FVerrouLecture.reset();
    FVerrouEcriture.reset();
  }
  return erreur;
}

uint32_t TFichierReseau::Verrouiller(bool AExclusifR, bool AExclusifW, bool AAvecW) {
  const uint32_t mode = ModeNouveauFichier(FChemin);
  uint32_t erreur = 0;
  // r comes first and w is tried only once r is held; a refused w gives r back below, so the
  // caller holds the whole set or nothing.
  FVerrouLecture = TVerrouFichier::EssayerPrendre(FChemin + u".lock-r", mode, AExclusifR, erreur);
  if (FVerrouLecture && AAvecW)
    FVerrouEcriture =
        TVerrouFichier::EssayerPrendre(FChemin + u".lock-w", mode, AExclusifW, erreur);
  if (erreur != 0) {
    FVerrouLecture.reset();
    FVerrouEcriture.reset();
  }
  return erreur;
}

uint32_t TFichierReseau::OuvrirDescripteur() {
  uint32_t erreur = 0;
  std::unique_ptr<TFichier> fichier =
      TFichier::Ouvrir(FChemin,
                       ModeAvecEcriture(FMode) ? TypeOuvertureFichier::LectureEcriture
                                               : TypeOuvertureFichier::Lecture,
                       TypePartageFichier::Tout, erreur);
  if (!fichier) return erreur;
  if (FFluxFichier) {
    // Same stream object, new file: references handed out by Formateur and Flux stay valid after a
    // replacement.
    FFluxFichier->ChangerFichier(std::move(fichier));
  } else {
    auto flux = std::make_unique<TFluxFichier>(std::move(fichier));
    FFluxFichier = flux.get();
    FFormateur = CreerPossede<TBinaryFormatter>(TEncodage::UTF8(), std::move(flux));
  }
  return 0;
}

bool TFichierReseau::Valide() {
  if (!FFluxFichier) return false;
  struct stat ouvert, nomme;
  // Device and inode are compared because a rename over the path leaves this descriptor on the
  // former file, still readable but no longer the named one.
  return fstat(FFluxFichier->Fichier().Descripteur(), &ouvert) == 0 &&
         stat(EnUtf8(FChemin).c_str(), &nomme) == 0 && ouvert.st_dev == nomme.st_dev &&
         ouvert.st_ino == nomme.st_ino;
}

uint32_t TFichierReseau::Synchroniser() {
  if (!FFluxFichier) return 0;
  return fsync(FFluxFichier->Fichier().Descripteur()) == 0 ? 0 : DerniereErreurSysteme();
}

TBytes TFichierReseau::Contenu() {
  TFlux& flux = Flux();
  TBytes octets(flux.Taille());
  flux.SetPosition(0);
  // A short read raises rather than returning a truncated copy; on return the stream stands at its
  // end.
  if (flux.Lire(octets.data(), octets.size()) != octets.size()) RaiserErreurLecture();
  return octets;
}

uint32_t TFichierReseau::Remplacer(std::span<const uint8_t> AOctets) {
  if (!FFluxFichier || !ModeAvecEcriture(FMode)) return CodesErreur::AccesRefuse;
  SupprimerTemporairesRemplacement(FChemin);
  if (const uint32_t erreur = RemplacerFichier(FChemin, AOctets, ModeNouveauFichier(FChemin));
      erreur != 0)
    return erreur;
  // The descriptor still refers to the replaced file; without reopening, reads would return the
  // old content and Valide would answer false.
  return OuvrirDescripteur();
}
