/*
 * Wraps the platform's open and save dialogs behind static calls. A dialog lives for one call: it
 * is filled from the arguments, executed, then destroyed by its holder, and the caller's strings
 * or list take the result after a confirmed choice. The save-as flow builds on this: it prepares a
 * folder, runs the save dialog, then removes the folder again when it made it for nothing. The
 * path helpers work on the text alone, with "/" as the separator.
 */
#include "CommunProduits/Affichage/Widgets/ChoixFichiers.h"

#include <filesystem>
#include <memory>

#include "CommunProduits/Application/DossierSpecial.h"
#include "CommunProduits/Application/ProcessusExternes.h"
#include "CommunProduits/Objets/Fichiers/NomsFichiers.h"
#include "CommunProduits/Objets/Modele/SingletonDictionnaireExtensions.h"
#include "CommunProduits/Objets/Texte/Casse.h"
#include "CommunProduits/Plateforme/Fichiers.h"

namespace {

struct TCorrespondanceOption {
  TOpenOptions Ancienne;
  TFileDialogOptions Dialogue;
};

// Options without a row, such as ofHideReadOnly or ofEnableSizing, have no effect on the dialog.
// The order of the rows does not matter, since the matches are ORed together.
constexpr TCorrespondanceOption kCorrespondancesOptions[] = {
    {ofOverwritePrompt, fdoOverWritePrompt},
    {ofNoChangeDir, fdoNoChangeDir},
    {ofNoValidate, fdoNoValidate},
    {ofAllowMultiSelect, fdoAllowMultiSelect},
    {ofExtensionDifferent, fdoStrictFileTypes},
    {ofPathMustExist, fdoPathMustExist},
    {ofFileMustExist, fdoFileMustExist},
    {ofCreatePrompt, fdoCreatePrompt},
    {ofShareAware, fdoShareAware},
    {ofNoReadOnlyReturn, fdoNoReadOnlyReturn},
    {ofNoTestFileCreate, fdoNoTestFileCreate},
    {ofNoDereferenceLinks, fdoNoDereferenceLinks},
    {ofDontAddToRecent, fdoDontAddToRecent},
    {ofForceShowHidden, fdoForceShowHidden},
};

// The folder part of a path, without its last "/"; empty for a bare name.
String DossierDuChemin(StringView AChemin) {
  // "/a/b.txt" has its last "/" at index 2 and gives "/a".
  const size_t barre = AChemin.rfind(u'/');
  return barre == StringView::npos ? String() : String(AChemin.substr(0, barre));
}

// Without a "/", rfind returns npos and adding 1 wraps it to 0, so a bare name comes back whole.
// "/a/" gives an empty name.
String NomDuChemin(StringView AChemin) { return String(AChemin.substr(AChemin.rfind(u'/') + 1)); }

// A dot counts only after the last "/": "/a/c.pdf" becomes "/a/c", while "/a.b/c" stays as it is.
String SansExtension(StringView AChemin) {
  const size_t point = AChemin.rfind(u'.');
  const size_t barre = AChemin.rfind(u'/');
  if (point == StringView::npos || (barre != StringView::npos && point < barre))
    return String(AChemin);
  return String(AChemin.substr(0, point));
}

// Creates the folder with mode 0700, open to its owner alone, then checks that a folder really
// stands there. An empty path is refused before anything is touched.
bool CreerDossierComplet(StringView AChemin) {
  return !AChemin.empty() && CreerDossiers(AChemin, 0700) == 0 && DossierExiste(AChemin);
}

// Removes an empty folder; a folder holding anything, or anything else, stays.
void RetirerDossierVide(StringView AChemin) {
  const std::filesystem::path chemin(EnUtf8(AChemin));
  std::error_code erreur;
  // symlink_status does not follow links, so a link to a folder is left alone. Removing a folder
  // that still holds something fails, and the error goes into erreur instead of being raised.
  if (std::filesystem::is_directory(std::filesystem::symlink_status(chemin, erreur)))
    std::filesystem::remove(chemin, erreur);
}

void PreparerDialogue(TCustomFileDialog& ADialogue, StringView AFilter, StringView ATitre,
                      StringView ALabelButton, TOpenOptions AOptions) {
  ADialogue.FileTypes = TypesFichiersDepuisFiltre(AFilter);
  if (!ATitre.empty()) ADialogue.Title = String(ATitre);
  if (!ALabelButton.empty()) ADialogue.OkButtonLabel = String(ALabelButton);
  // Added to the options the dialog already has, so its own defaults stay set.
  ADialogue.Options |= OptionsDialogueFichiers(AOptions);
}

// A dialog owned by AOwner, or by the caller when there is none.
template <class T>
struct TDialogueTemporaire {
  explicit TDialogueTemporaire(TComponent* AOwner) : Dialogue(CreerComposant<T>(AOwner)) {}
  // Runs on every way out of the calling method, a cancel or an exception included, so a dialog
  // with an owner does not pile up there until the owner goes.
  ~TDialogueTemporaire() { Detruire(Dialogue); }
  // A copy would destroy the same dialog twice.
  TDialogueTemporaire(const TDialogueTemporaire&) = delete;
  TDialogueTemporaire& operator=(const TDialogueTemporaire&) = delete;
  T* operator->() const { return Dialogue; }
  T* Dialogue;
};

}  // namespace

TFileDialogOptions OptionsDialogueFichiers(TOpenOptions AOptions) {
  TFileDialogOptions options = 0;
  // ofOverwritePrompt | ofHideReadOnly gives fdoOverWritePrompt alone.
  for (const TCorrespondanceOption& c : kCorrespondancesOptions)
    if (AOptions & c.Ancienne) options |= c.Dialogue;
  return options;
}

bool CheminDansDossier(StringView AChemin, StringView ADossier) {
  // Trailing "/" are dropped so that "/a/b/" and "/a/b" compare alike; a lone "/" is kept as the
  // root.
  String dossier(ADossier);
  while (dossier.size() > 1 && dossier.back() == u'/') dossier.pop_back();
  if (dossier.empty()) return false;
  // The root ends with its own separator, so the test below, which looks for a "/" just after the
  // folder, would not work for it.
  if (dossier == u"/") return AChemin.starts_with(u'/');
  // Equality is tested first, so the index is read only when AChemin is longer than the folder.
  // With "/a/b", "/a/b/c" has "/" at index 4 and matches; "/a/bc" has "c" there and does not.
  return AChemin == dossier || (AChemin.starts_with(dossier) && AChemin[dossier.size()] == u'/');
}

bool TKzDialogueFichiers::ChoisirFichiers(TStrings& AFiles, StringView AFilter,
                                          StringView AExtension, StringView AInitialRep,
                                          StringView ATitre, StringView ALabelButton,
                                          TOpenOptions AOptions, TComponent* AOwner) {
  TDialogueTemporaire<TFileOpenDialog> dialogue(AOwner);
  dialogue->DefaultExtension = String(AExtension);
  PreparerDialogue(*dialogue.Dialogue, AFilter, ATitre, ALabelButton, AOptions);
  // Read before the list is cleared below: the former choice gives the starting folder.
  if (AFiles.GetCount() > 0) dialogue->DefaultFolder = DossierDuChemin(AFiles.Get(0));
  if (dialogue->DefaultFolder.empty()) dialogue->DefaultFolder = String(AInitialRep);
  // A cancel returns before the list is touched, so the former files stay in it.
  if (!dialogue->Execute()) return false;
  AFiles.Clear();
  for (const String& fichier : dialogue->Files) AFiles.Add(fichier);
  return true;
}

bool TKzDialogueFichiers::ChoisirFichierPourSauvegarde(String& ANomFile, StringView AFilter,
                                                       StringView AExtension,
                                                       StringView AInitialRep, StringView ATitre,
                                                       StringView ALabelButton,
                                                       TOpenOptions AOptions, TComponent* AOwner) {
  TDialogueTemporaire<TFileSaveDialog> dialogue(AOwner);
  String extension(AExtension);
  // ".pdf" becomes "pdf"; an extension without a dot is kept as given.
  if (const size_t point = extension.find(u'.'); point != String::npos) extension.erase(point, 1);
  dialogue->DefaultExtension = extension;
  PreparerDialogue(*dialogue.Dialogue, AFilter, ATitre, ALabelButton, AOptions);
  dialogue->DefaultFolder = DossierDuChemin(ANomFile);
  // A bare file name has no folder part, which is when AInitialRep is used.
  if (dialogue->DefaultFolder.empty()) dialogue->DefaultFolder = String(AInitialRep);
  dialogue->FileName = NomDuChemin(ANomFile);
  if (!dialogue->Execute()) return false;
  ANomFile = dialogue->FileName;
  return true;
}

bool TKzDialogueFichiers::PreparerDossier(String& AFolder, StringView ATypeFichier,
                                          bool AAvecRepli) {
  // False here means "not made by this call", not a failure: the caller must not remove a folder
  // that was there before.
  if (FichierExiste(AFolder) || DossierExiste(AFolder)) return false;
  if (CreerDossierComplet(AFolder)) return true;
  // The recursive call at the end passes False, so the replacement folder is tried once and the
  // recursion stops there.
  if (!AAvecRepli) return false;
  AFolder = ServiceEnregistre<IDossierSpecial>()->CheminDossier(
      TypeBaseDossierSpecial::bdsDonneesCommunes, TypeNiveauDossierSpecial::NDS_AppliVersionnee,
      odsCreer | odsPays, ATypeFichier);
  if (!CreerDossierComplet(AFolder)) {
    AFolder.clear();
    return false;
  }
  // Made again below, so that the answer says that this call created it.
  RetirerDossierVide(AFolder);
  // If the replacement folder was empty it has just been removed, and this call makes it again and
  // answers True. If it held something it is still there, and the answer is False, so the caller
  // will keep it.
  return PreparerDossier(AFolder, ATypeFichier, false);
}

bool TKzDialogueFichiers::EnregistrerLeFichierSous(String& ANomRepertoire, String& ANomFichier,
                                                   bool AConfirmationEcrasement,
                                                   StringView ATypeFichier, StringView AExtension) {
  ANomFichier = NormaliserNomFichier(ANomFichier);
  try {
    const bool cree = PreparerDossier(ANomRepertoire, ATypeFichier);
    TOpenOptions options = ofHideReadOnly | ofEnableSizing;
    if (AConfirmationEcrasement) options |= ofOverwritePrompt;
    // With the type "pdf" and the extension ".pdf" this gives "Fichiers PDF|*.pdf". AExtension
    // therefore has to come with its dot.
    const String filtre = String(u"Fichiers") + u" " + MajusculesInvariantes(ATypeFichier) + u"|*" +
                          String(AExtension);
    const String titre =
        String(u"Enregistrer les fichiers") + u" *" + String(AExtension) + u" " + u"sous" + u" :";
    // The dialog works on a copy, so a cancel leaves ANomFichier as the normalised name.
    String nom = ANomFichier;
    const bool confirme = ChoisirFichierPourSauvegarde(
        nom, filtre, ATypeFichier, ANomRepertoire + u"/", titre, u"", options, nullptr);
    // Stays empty unless a file is chosen; that is how a cancel empties ANomRepertoire.
    String choisi;
    if (confirme) {
      choisi = DossierDuChemin(nom);
      ANomFichier = SansExtension(nom);
    }
    // By whole components: "/a/bc" is not below "/a/b".
    if (cree && DossierExiste(ANomRepertoire) &&
        !(confirme && CheminDansDossier(choisi, ANomRepertoire)))
      RetirerDossierVide(ANomRepertoire);
    // Assigned last: the tidying above still needs the folder that was prepared.
    ANomRepertoire = choisi;
    return confirme;
  } catch (const std::exception&) {
    return false;
  }
}

bool TKzDialogueFichiers::SupprimerFichierExistant(StringView ANomFichier) {
  // The existence test comes first, so a missing file gives False without an attempt to delete it.
  return FichierExiste(ANomFichier) && DetruireFichier(ANomFichier) == 0;
}

void TKzDialogueFichiers::OuvertureExplorateur(StringView ARepertoire) {
  LancerProcessusExterne(ARepertoire, {}, u"", u"explore", false, 1, true, nullptr, nullptr);
}
