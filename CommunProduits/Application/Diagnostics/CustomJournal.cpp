/*
 * Base of the journals kept as files in one folder. A derived class writes the line itself in
 * TracerLigne and can name the current file by overriding GetNomFichierCourant; FormateurCourant
 * turns that name into an open formatter, creating the folder and purging old files when the name
 * changes. The public tracing methods test FActif first, whereas TracerLigne does not. Listing,
 * path building and purging all derive the folder and extension from FNomFichier, so they see the
 * same set of files.
 */
#include "CommunProduits/Application/Diagnostics/CustomJournal.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>

#include "CommunProduits/Application/Diagnostics/HorodatageDiagnostics.h"
#include "CommunProduits/Objets/Fichiers/KzPath.h"
#include "CommunProduits/Plateforme/Fichiers.h"
#include "CommunProduits/Plateforme/Json.h"
#include "CommunProduits/Serialisation/Textes/CacheFormateurFichierTexte.h"

namespace {

constexpr int64_t kOctetsParMo = 1048576;

// The length 2 is given explicitly so that the NUL belongs to the searched set; as a plain literal
// the text would end at "/".
bool EstNomSimple(StringView ANom) {
  return !ANom.empty() && ANom != u"." && ANom != u".." &&
         ANom.find_first_of(StringView(u"/\0", 2)) == StringView::npos;
}

}  // namespace

TCustomJournal::TCustomJournal(StringView ANom, StringView AModele, uint8_t AOrdreTri,
                               bool ALibererAZero, bool AActif, int32_t ATailleMaxMo,
                               bool AIndicateurAdministration)
    : TImplemente(ALibererAZero),
      FNom(ANom),
      FNomFichier(AModele),
      FActif(AActif),
      FTailleMaxMo(ATailleMaxMo),
      FIndicateurAdministration(AIndicateurAdministration),
      FOrdreTri(AOrdreTri) {}

TCustomJournal::~TCustomJournal() = default;

void TCustomJournal::Tracer(StringView ATexte) {
  if (FActif) TracerLigne(ATexte);
}

void TCustomJournal::TracerJson(nlohmann::ordered_json AJson) {
  if (FActif) TracerLigne(DepuisUtf8(JsonEnTexte(AJson)));
}

void TCustomJournal::FormatterEtTracer(StringView AFormat, std::span<const ArgFormat> AArgs) {
  if (!FActif) return;
  String texte;
  try {
    texte = Format(AFormat, AArgs, TParametresRegionaux::Invariants());
  } catch (const std::exception&) {
    return;  // a wrong pattern loses the line, as a failed write does
  }
  TracerLigne(texte);
}

String TCustomJournal::Dossier() const {
  const size_t barre = FNomFichier.rfind(u'/');
  return barre == String::npos ? String() : FNomFichier.substr(0, barre);
}

String TCustomJournal::Extension() const {
  const size_t point = FNomFichier.rfind(u'.');
  const size_t barre = FNomFichier.rfind(u'/');
  if (point == String::npos || (barre != String::npos && point < barre)) return String();
  return FNomFichier.substr(point);
}

std::vector<TypeInfosFichier> ListerFichiersTries(StringView ADossier, StringView AMasque,
                                                  bool AParDate) {
  struct TFichierTrie {
    TypeInfosFichier Infos;
    timespec Modification;
  };
  // Dates are compared on the raw seconds and nanoseconds, since Infos.Date is built from whole
  // milliseconds and would make close writes look equal.
  const auto avant = [AParDate](const TFichierTrie& A, const TFichierTrie& B) {
    if (!AParDate) return A.Infos.Nom < B.Infos.Nom;  // code unit by code unit
    if (A.Modification.tv_sec != B.Modification.tv_sec)
      return A.Modification.tv_sec < B.Modification.tv_sec;
    return A.Modification.tv_nsec < B.Modification.tv_nsec;
  };
  std::vector<TEntreeDossier> entrees;
  ListerDossier(ADossier, AMasque, entrees);
  std::vector<TFichierTrie> fichiers;
  for (const TEntreeDossier& entree : entrees) {
    if (entree.EstDossier) continue;
    struct stat etat;
    // A file that vanished since the listing, or that is not a regular file, is passed over
    // without failing the whole list.
    if (stat(EnUtf8(CombinerChemin(ADossier, entree.Nom, false)).c_str(), &etat) != 0 ||
        !S_ISREG(etat.st_mode))
      continue;
    const int64_t ms =
        kEcartMs1601A1970 + int64_t(etat.st_mtim.tv_sec) * 1000 + etat.st_mtim.tv_nsec / 1000000;
    TFichierTrie fichier{{entree.Nom, UTCMsEnDateTime(ms, false), int64_t(etat.st_size)},
                         etat.st_mtim};
    // In front of any file that compares equal.
    fichiers.insert(std::lower_bound(fichiers.begin(), fichiers.end(), fichier, avant),
                    std::move(fichier));
  }
  std::vector<TypeInfosFichier> resultat;
  resultat.reserve(fichiers.size());
  for (TFichierTrie& fichier : fichiers) resultat.push_back(std::move(fichier.Infos));
  return resultat;
}

std::vector<TypeInfosFichier> TCustomJournal::ListerFichiers() {
  return ListerFichiersTries(Dossier(), u"*" + Extension(), FOrdreTri != 0);
}

String TCustomJournal::GetCheminFichier(StringView ANomBase) {
  if (!EstNomSimple(ANomBase)) return String();
  return CombinerChemin(Dossier(), String(ANomBase) + Extension(), false);
}

void TCustomJournal::SupprimerFichier(StringView ANomBase) {
  try {
    const String chemin = GetCheminFichier(ANomBase);
    if (chemin.empty()) return;
    // The cache is dropped before the removal because it holds this file open; otherwise later
    // lines would go to a file that no longer has a name. The next line builds a new cache.
    if (FCacheFormateur && FCacheFormateur->NomFichier() == chemin) FCacheFormateur.reset();
    std::remove(EnUtf8(chemin).c_str());
  } catch (const std::exception&) {
    // Diagnostics never disturb the program.
  }
}

IFormatter& TCustomJournal::FormateurCourant() {
  // FEntete is read only here, so a header set later takes effect once SupprimerFichier has
  // dropped the cache.
  if (!FCacheFormateur)
    FCacheFormateur = std::make_unique<TCacheFormateurFichierTexte>(
        FEntete.empty() ? String() : FEntete + u"\r\n");
  const String chemin = GetNomFichierCourant();
  // This runs for the first line and at each change of period. An existing file, as after a
  // restart within the same period, triggers no purge. FDernierFichier is set afterwards, so if
  // creating the folder raises, the next line tries again.
  if (chemin != FDernierFichier) {
    CreerDossierDiagnostics(Dossier());
    if (!FichierExiste(chemin)) Purger();
  }
  FDernierFichier = chemin;
  return FCacheFormateur->GetFormateur(chemin);
}

bool TCustomJournal::Purger() {
  if (FTailleMaxMo <= 0) return false;
  bool supprime = false;
  try {
    // Widened before multiplying: 2048 MB is already 2^31 bytes, too much for int32_t.
    const int64_t limite = int64_t(FTailleMaxMo) * kOctetsParMo;
    const std::vector<TypeInfosFichier> fichiers = ListerFichiers();
    const String dossier = Dossier();
    int64_t total = 0;
    // Walks from the last file of the sort order, the newest, to the first. The total is not
    // reduced by a deletion, so once the limit is passed every older file goes too. With a limit
    // of 10 MB and sizes 4, 5, 3, 1 from the newest, the totals are 4, 9, 12, 13 and the last two
    // are deleted.
    for (auto it = fichiers.rbegin(); it != fichiers.rend(); ++it) {
      total += it->Taille;
      if (total > limite &&
          std::remove(EnUtf8(CombinerChemin(dossier, it->Nom, false)).c_str()) == 0)
        supprime = true;
    }
  } catch (const std::exception&) {
    // The purge stops silently.
  }
  return supprime;
}
