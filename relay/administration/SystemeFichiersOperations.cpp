/*
 * Carries out the file operations on the local disk: access test, folder listings, and reading and
 * replacing a whole file. Both listings go through ParcourirEntrees, which applies the rule on
 * links and dot-entries, and differ in what they keep and in how they treat an error. Failures
 * come back in three ways: false from the access test and the write, an exception from
 * RepertoiresFils and the read, an empty list from RepertoiresEtFichiers. No state is kept between
 * calls.
 */
#include "relay/administration/SystemeFichiersOperations.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <system_error>

#include "CommunProduits/Base/Exception.h"
#include "CommunProduits/Base/Format.h"
#include "CommunProduits/Objets/Options/OptionsLibrairies.h"
#include "CommunProduits/Plateforme/EntreesSystemeFichiers.h"
#include "CommunProduits/Plateforme/ErreursSysteme.h"
#include "CommunProduits/Plateforme/Fichiers.h"
#include "CommunProduits/Plateforme/Horloge.h"
#include "CommunProduits/Plateforme/RemplacementFichier.h"

String JoindreChemin(StringView ABase, StringView ANom) {
  String chemin(ABase);
  // An empty base gives a path from the root: "" and "a" make "/a", as do "/" and "a".
  if (chemin.empty() || chemin.back() != u'/') chemin.push_back(u'/');
  chemin.append(ANom);
  return chemin;
}

bool VerifierAccessibiliteChemin(StringView AChemin, bool ACheminEstUnFichier,
                                 bool AVerifierDroitEcrire) {
  if (AChemin.empty()) return false;
  TStatutEntree statut;
  // The kind must match too: a folder fails when a file is asked for, and the reverse.
  if (LireStatutEntree(AChemin, true, statut) != 0 || statut.EstDossier == ACheminEstUnFichier)
    return false;
  if (!AVerifierDroitEcrire) return true;
  // A fresh GUID as the name keeps the trial file from colliding with an existing entry.
  if (!ACheminEstUnFichier)
    return EssayerCreerFichier(JoindreChemin(AChemin, NouveauGuid().Texte())) == 0;
  // Tested before opening, because a privileged process can open a file that has no write bit.
  if (statut.SansEcriture) return false;
  uint32_t erreur = 0;
  return TFichier::Ouvrir(AChemin, TypeOuvertureFichier::Ecriture,
                          TypePartageFichier::RefuserEcriture, erreur) != nullptr;
}

namespace {

// Calls AGarder(name, status) for each entry that may be shown: never a symbolic link, a
// dot-entry only when asked. The listing's code.
template <class F>
uint32_t ParcourirEntrees(StringView ADossier, bool AFichiersCaches, F AGarder) {
  std::vector<TEntreeDossier> entrees;
  const uint32_t erreur = ListerDossier(ADossier, u"*", entrees);
  if (erreur != 0) return erreur;
  for (const TEntreeDossier& entree : entrees) {
    if (!AFichiersCaches && entree.Nom.starts_with(u'.')) continue;
    TStatutEntree statut;
    // The status is that of the entry itself, not of a link's target, otherwise EstLien could not
    // exclude links. An entry that vanished since the listing is skipped rather than failing the
    // whole list.
    if (LireStatutEntree(JoindreChemin(ADossier, entree.Nom), false, statut) != 0 ||
        statut.EstLien)
      continue;
    AGarder(entree.Nom, statut);
  }
  return 0;
}

}  // namespace

std::vector<String> RepertoiresFils(StringView ARepertoirePere, bool AFichiersCaches) {
  std::vector<String> fils;
  const uint32_t erreur =
      ParcourirEntrees(ARepertoirePere, AFichiersCaches, [&](const String& ANom, const auto& AStatut) {
        if (AStatut.EstDossier) fils.push_back(JoindreChemin(ARepertoirePere, ANom));
      });
  if (erreur != 0) throw Exception(MessageErreurSysteme(erreur));
  return fils;
}

TypeFichiersOuRepertoires RepertoiresEtFichiers(StringView ARepertoirePere,
                                                const std::vector<String>& AFiltres,
                                                bool AFichiersCaches) {
  std::vector<String> masques;
  masques.reserve(AFiltres.size());
  // ".txt" becomes "*.txt" and an empty filter becomes "*", which lets every file through. With no
  // filter at all no mask matches, so only folders are listed.
  for (const String& filtre : AFiltres) masques.push_back(u"*" + filtre);
  TypeFichiersOuRepertoires entrees;
  ParcourirEntrees(ARepertoirePere, AFichiersCaches, [&](const String& ANom, const auto& AStatut) {
    if (!AStatut.EstDossier &&
        std::none_of(masques.begin(), masques.end(),
                     [&](const String& AMasque) { return CorrespondAuMasque(ANom, AMasque); }))
      return;
    entrees.push_back({!AStatut.EstDossier, ANom, AStatut.Taille,
                       UTCMsEnDateTime(kEcartMs1601A1970 + AStatut.ModificationUTCMs, false)});
  });
  return entrees;
}

uint64_t TailleMaxContenuFichier() {
  constexpr uint64_t kMarge = 1024 * 1024;
  const uint64_t taille = OptionsLibrairies().Interlocuteur.TailleMaxMessage;
  // Stops at 0 instead of wrapping round the unsigned type: 4 MiB gives 3 MiB, while 1 MiB or less
  // gives 0, and then only empty files can be read.
  return taille > kMarge ? taille - kMarge : 0;
}

TBytes LireContenuFichier(StringView AChemin, uint64_t ATailleMax) {
  TStatutEntree statut;
  uint32_t erreur = LireStatutEntree(AChemin, true, statut);
  if (erreur == CodesErreur::FichierIntrouvable || erreur == CodesErreur::CheminIntrouvable)
    return {};
  // The Windows code of EISDIR would read as a refused access.
  if (erreur == 0 && statut.EstDossier)
    throw Exception(DepuisUtf8(std::generic_category().message(EISDIR)));
  if (erreur == 0 && static_cast<uint64_t>(statut.Taille) > ATailleMax)
    throw Exception(Format(u"Le fichier est trop volumineux pour être transmis (%d octets).",
                           {statut.Taille}));
  TBytes contenu;
  // The limit is passed again because the file may have grown since its status was read.
  if (erreur == 0) erreur = LireFichierEntier(AChemin, contenu, ATailleMax);
  // The file may also have been removed in between; it then counts as missing, as above.
  if (erreur == CodesErreur::FichierIntrouvable) return {};
  if (erreur != 0) throw Exception(MessageErreurSysteme(erreur));
  return contenu;
}

bool EcrireContenuFichier(StringView AChemin, std::span<const uint8_t> AContenu) {
  std::filesystem::path chemin(EnUtf8(AChemin));
  std::error_code erreur;
  if (std::filesystem::is_symlink(chemin, erreur)) {
    // Resolved first, so that the folder creation and the replacement below work on the target's
    // path and not on the link's.
    chemin = std::filesystem::weakly_canonical(chemin, erreur);
    if (erreur) return false;
  }
  const String dossier = DepuisUtf8(chemin.parent_path().string());
  // A bare file name has no parent path, so there is no folder to create.
  if (!dossier.empty() && CreerDossiers(dossier, 0750) != 0) return false;
  return RemplacerFichier(DepuisUtf8(chemin.string()), AContenu, 0640) == 0;
}
