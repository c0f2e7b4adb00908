/*
 * Checks spelling with Hunspell while keeping per-language user word lists on disk. Construction
 * scans the user's dictionary folder into FDictionnaires, then activates a language, which builds
 * a Hunspell object and feeds it that language's words and the ignored ones. Verifier cuts text
 * into words with ICU and asks that object about them; AjouterMot updates the object, the list in
 * memory and the file. FDictionnaireCourant points into objects owned by FDictionnaires, so
 * entries are marked absent rather than erased. The two functions at the end probe for
 * dictionaries at start-up and choose between this checker and the inert one.
 */
#include "CommunProduits/Bureautique/Orthographe/KzMSVeskSpellChecker.h"

#include <unicode/brkiter.h>
#include <unicode/uchar.h>
#include <unicode/uloc.h>
#include <unicode/unistr.h>

#include <algorithm>

#include "CommunProduits/Application/Traduction/PreferencesLinguistiques.h"
#include "CommunProduits/Base/Exception.h"
#include "CommunProduits/Base/Format.h"
#include "CommunProduits/Objets/Texte/Casse.h"
#include "CommunProduits/Plateforme/DossiersUtilisateur.h"
#include "CommunProduits/Plateforme/Fichiers.h"
#include "CommunProduits/Securite/Systeme/RestrictionsApiWindows.h"

namespace {

// Used to match folder names with tags, so a folder "fr-fr" and the tag "fr-FR" are one language.
bool EgalSansCasse(StringView A, StringView B) {
  return MajusculesInvariantes(A) == MajusculesInvariantes(B);
}

// Turns a tag such as "fr-FR" into ICU's "fr_FR"; a failed conversion gives an empty string.
std::string LocaleIcu(StringView ATag) {
  char locale[ULOC_FULLNAME_CAPACITY] = {};
  UErrorCode statut = U_ZERO_ERROR;
  uloc_forLanguageTag(EnUtf8(ATag).c_str(), locale, sizeof locale, nullptr, &statut);
  return U_FAILURE(statut) ? std::string() : std::string(locale);
}

// Strips both ends of everything up to U+0020, control characters included, not just spaces.
String Rogne(String ATexte) {
  const auto blanc = [](char16_t c) { return c <= u' '; };
  while (!ATexte.empty() && blanc(ATexte.back())) ATexte.pop_back();
  size_t debut = 0;
  while (debut < ATexte.size() && blanc(ATexte[debut])) ++debut;
  return ATexte.substr(debut);
}

// The language's name in the user's first display language; empty when unknown.
String NomAffiche(StringView ATag) {
  const std::string locale = LocaleIcu(ATag);
  if (locale.empty()) return {};
  const std::vector<String> preferees = GetNomsLanguesPreferees();
  const std::string affichage = preferees.empty() ? std::string() : LocaleIcu(preferees[0]);
  UChar nom[256];
  UErrorCode statut = U_ZERO_ERROR;
  const int32_t taille =
      uloc_getDisplayName(locale.c_str(), affichage.c_str(), nom, 256, &statut);
  // A name of exactly 256 units fills the buffer and yields a warning, which U_FAILURE does not
  // catch, so it is tested separately and refused like a longer one.
  if (U_FAILURE(statut) || statut == U_STRING_NOT_TERMINATED_WARNING) return {};
  return Rogne(String(reinterpret_cast<const char16_t*>(nom), static_cast<size_t>(taille)));
}

// What may separate a word from its repeat: spaces, tabs and line breaks only.
bool EstBlancEntreMots(char16_t ACaractere) {
  return ACaractere == u' ' || ACaractere == u'\t' || ACaractere == u'\r' || ACaractere == u'\n';
}

String LangueParDefaut() {
  const std::vector<String> preferees = GetNomsLanguesPreferees();
  return preferees.empty() ? String() : preferees[0];
}

}  // namespace

// The result ends with a slash because callers append the tag directly. When it is empty, the scan
// does nothing and an entry made without it has no file path.
String TMSVeskSpellChecker::DossierOrthographe() {
  const String donnees = DossierDonneesUtilisateur();
  return donnees.empty() ? String() : donnees + u"/Morvane/Orthographe/";
}

TMSVeskSpellChecker::TMSVeskSpellChecker(const String& ADossierHunspell) : TImplemente(true) {
  // Throws when the folder holds no pair, so the object is not built and
  // CreerCorrecteurOrthographique falls back to the inert service.
  FFabrique = std::make_unique<TFabriqueHunspell>(ADossierHunspell);
  // The scan must come first: it sets the Default marks that the choice of language looks for.
  ScannerDictionnaires(true);
  ChoisirLangueParDefaut();
}

void TMSVeskSpellChecker::ScannerDictionnaires(bool ADefautEnTete) {
  const String dossier = DossierOrthographe();
  if (dossier.empty()) return;
  // Windows keeps one folder per installed language: so do we, for each Hunspell dictionary.
  if (FFabrique)
    for (const String& tag : FFabrique->Tags()) CreerDossiers(dossier + tag, 0700);
  std::vector<TEntreeDossier> entrees;
  if (ListerDossier(dossier, u"*", entrees) != 0) return;
  const String defaut = LangueParDefaut();
  std::vector<TFileDicObj*> vus;
  for (const TEntreeDossier& entree : entrees) {
    if (!entree.EstDossier) continue;
    const String chemin = dossier + entree.Nom + u"/default.dic";
    const String nomAffiche = NomAffiche(entree.Nom);
    // A folder is kept if its name gives a language name or if it already holds a word file; one
    // with neither is passed over.
    if (nomAffiche.empty() && !FichierExiste(chemin)) continue;
    const auto connu = std::find_if(FDictionnaires.begin(), FDictionnaires.end(), [&](const auto& D) {
      return EgalSansCasse(D->DictLangName, entree.Nom);
    });
    if (connu != FDictionnaires.end()) {
      TFileDicObj& dictionnaire = **connu;
      // An entry whose folder had gone and is back is marked again, and its words are reloaded
      // only if its path has changed.
      if (!dictionnaire.RepertoireDicoIdentifie) {
        if (dictionnaire.FilePath != chemin) {
          dictionnaire.FilePath = chemin;
          dictionnaire.LoadDic();
        }
        dictionnaire.RepertoireDicoIdentifie = true;
      }
      vus.push_back(&dictionnaire);
      continue;
    }
    auto nouveau = std::make_unique<TFileDicObj>();
    nouveau->FilePath = chemin;
    nouveau->LoadDic();
    nouveau->DictLangName = entree.Nom;
    nouveau->UIName = nomAffiche;
    nouveau->Default = EgalSansCasse(entree.Nom, defaut);
    vus.push_back(nouveau.get());
    // The vector holds pointers, so inserting at the front moves no dictionary object and
    // FDictionnaireCourant stays valid.
    if (nouveau->Default && ADefautEnTete)
      FDictionnaires.insert(FDictionnaires.begin(), std::move(nouveau));
    else
      FDictionnaires.push_back(std::move(nouveau));
  }
  // Entries whose folder was not met in this scan lose their mark but stay in the list; Actualiser
  // reads that mark to know that the current language must be replaced.
  for (const auto& dictionnaire : FDictionnaires)
    if (std::find(vus.begin(), vus.end(), dictionnaire.get()) == vus.end())
      dictionnaire->RepertoireDicoIdentifie = false;
  for (const auto& a : FDictionnaires) {
    // A copy, because the loop below rewrites this very entry's name too. Two entries named "X"
    // with tags "a" and "b" become "X (a)" and "X (b)" in one pass, so the second is no longer a
    // duplicate when its turn comes.
    const String nom = a->UIName;
    const bool double_ = std::any_of(FDictionnaires.begin(), FDictionnaires.end(), [&](const auto& B) {
      return B != a && B->UIName == nom;
    });
    if (!double_ || nom.empty()) continue;
    for (const auto& b : FDictionnaires)
      if (b->UIName == nom) b->UIName = Format(u"%s (%s)", {nom, b->DictLangName});
  }
}

bool TMSVeskSpellChecker::Activer(TFileDicObj& ADictionnaire) {
  // Tested before anything is released: asking for an unsupported language leaves the current
  // checker at work.
  if (!FFabrique || !FFabrique->EstSupporte(ADictionnaire.DictLangName)) return false;
  // Released before the next is built, so that two dictionaries are not in memory together.
  FVerificateur.reset();
  FVerificateur = FFabrique->Creer(ADictionnaire.DictLangName);
  if (!FVerificateur) return false;
  FDictionnaireCourant = &ADictionnaire;
  // Words added to Hunspell last only as long as its object, so a new one has to be given the
  // user's words and the ignored words again.
  for (const String& mot : ADictionnaire.FileLines) FVerificateur->Ajouter(mot);
  for (const String& mot : FMotsIgnores) FVerificateur->Ajouter(mot);
  return true;
}

// Tries in order the language in use, the entries marked as default, then a new entry for the
// user's first preferred language. Activer sets FDictionnaireCourant only on success, which is why
// it is cleared first and then tested after each attempt.
void TMSVeskSpellChecker::ChoisirLangueParDefaut() {
  FVerificateur.reset();
  TFileDicObj* courant = FDictionnaireCourant;
  FDictionnaireCourant = nullptr;
  if (courant) Activer(*courant);
  for (const auto& dictionnaire : FDictionnaires) {
    if (FDictionnaireCourant) break;
    if (dictionnaire->Default) Activer(*dictionnaire);
  }
  if (FDictionnaireCourant) return;
  const String defaut = LangueParDefaut();
  if (defaut.empty()) return;
  auto nouveau = std::make_unique<TFileDicObj>();
  nouveau->DictLangName = defaut;
  nouveau->UIName = NomAffiche(defaut);
  if (nouveau->UIName.empty()) nouveau->UIName = defaut;
  nouveau->Default = true;
  const String dossier = DossierOrthographe();
  if (!dossier.empty()) nouveau->FilePath = dossier + defaut + u"/default.dic";
  // The entry joins the list only if it could be activated. Activer has then stored its address,
  // which moving the unique_ptr does not change; on failure the entry is simply destroyed.
  if (Activer(*nouveau)) FDictionnaires.push_back(std::move(nouveau));
}

// Writes through to the store when there is one, so both hold the same value.
void TMSVeskSpellChecker::SetCorrectionActive(bool AValeur) {
  FCorrectionActive = AValeur;
  if (FStockageCorrectionActive) FStockageCorrectionActive->SetCorrectionActive(AValeur);
}

void TMSVeskSpellChecker::SetStockageCorrectionActive(
    const IPtr<IStockageCorrectionActive>& AStockage) {
  FStockageCorrectionActive = AStockage;
  // The store's value replaces the current one when it is attached; a null store detaches and
  // leaves the value as it is.
  if (FStockageCorrectionActive)
    FCorrectionActive = FStockageCorrectionActive->GetCorrectionActive();
}

String TMSVeskSpellChecker::GetNomLangueAffiche() {
  return FDictionnaireCourant ? FDictionnaireCourant->UIName : String();
}

String TMSVeskSpellChecker::GetNomLangue() {
  return FDictionnaireCourant ? FDictionnaireCourant->DictLangName : String();
}

// The tag must match exactly, case included, unlike in the scan. An unknown tag changes nothing.
void TMSVeskSpellChecker::SelectionnerLangue(StringView ATag) {
  for (const auto& dictionnaire : FDictionnaires)
    if (dictionnaire->DictLangName == ATag) {
      Activer(*dictionnaire);
      return;
    }
}

bool TMSVeskSpellChecker::GetDictionnaires(
    const std::vector<std::unique_ptr<TFileDicObj>>*& AListe) {
  // Lends the checker's own list: the pointer is valid while this object lives, and a later scan
  // may add to the list.
  AListe = &FDictionnaires;
  return true;
}

void TMSVeskSpellChecker::AjouterMot(StringView AMot) {
  if (!FVerificateur || !FDictionnaireCourant) return;
  // Given to Hunspell for immediate effect and to FileLines for later activations; without a file
  // path the word stays in memory only.
  FVerificateur->Ajouter(AMot);
  TFileDicObj& dictionnaire = *FDictionnaireCourant;
  dictionnaire.FileLines.emplace_back(AMot);
  if (dictionnaire.FilePath.empty()) return;
  // A new file names its language first, as the system's own files do.
  if (dictionnaire.DicFileHeaderLangID.empty() && !dictionnaire.DicIsPresent())
    dictionnaire.DicFileHeaderLangID =
        Format(u"#LID %d", {uloc_getLCID(LocaleIcu(dictionnaire.DictLangName).c_str())});
  // Cuts ".../fr-FR/default.dic" to ".../fr-FR". An entry made by ChoisirLangueParDefaut may not
  // have its folder yet; 0700 gives access to its owner alone.
  CreerDossiers(dictionnaire.FilePath.substr(0, dictionnaire.FilePath.rfind(u'/')), 0700);
  // The header line is put into a copy that is then saved, so it does not join the live FileLines,
  // which Activer feeds to Hunspell as words.
  TFileDicObj fichier = dictionnaire;
  if (!fichier.DicFileHeaderLangID.empty())
    fichier.FileLines.insert(fichier.FileLines.begin(), fichier.DicFileHeaderLangID);
  fichier.SaveDic();
}

// False covers both the lack of a checker and a word without suggestions.
bool TMSVeskSpellChecker::Suggerer(StringView AMot, std::vector<String>& ASuggestions) {
  ASuggestions.clear();
  if (!FVerificateur) return false;
  ASuggestions = FVerificateur->Suggerer(AMot);
  return !ASuggestions.empty();
}

// The result tells whether the check could run, not whether the text is correct: true with an
// empty AErreurs means nothing was found.
bool TMSVeskSpellChecker::Verifier(StringView ATexte, std::vector<TSpellingErrorRec>& AErreurs) {
  AErreurs.clear();
  if (!FVerificateur) return false;
  String texte;
  texte.reserve(ATexte.size());
  for (size_t i = 0; i < ATexte.size(); ++i) {
    // A CR LF pair becomes one space, and the reported positions count it as one character: in
    // "a\r\nb" the b is at 2, not 3. A lone CR or LF is kept.
    if (ATexte[i] == u'\r' && i + 1 < ATexte.size() && ATexte[i + 1] == u'\n') {
      texte += u' ';
      ++i;
    } else {
      texte += ATexte[i];
    }
  }
  UErrorCode statut = U_ZERO_ERROR;
  const std::string locale = FDictionnaireCourant ? LocaleIcu(FDictionnaireCourant->DictLangName) : "";
  std::unique_ptr<icu::BreakIterator> mots(
      icu::BreakIterator::createWordInstance(icu::Locale(locale.c_str()), statut));
  if (U_FAILURE(statut)) return false;
  // The false flag makes ICU use texte's memory without copying it and without expecting a
  // terminator, so texte must neither change nor go away before the walk ends.
  const icu::UnicodeString unicode(false, reinterpret_cast<const UChar*>(texte.data()),
                                   static_cast<int32_t>(texte.size()));
  mots->setText(unicode);
  // The word before, for repeats: Hunspell does not report them, the system's checker does.
  String precedent;
  size_t finPrecedent = 0;
  for (int32_t debut = mots->first(), fin = mots->next(); fin != icu::BreakIterator::DONE;
       debut = fin, fin = mots->next()) {
    const StringView mot(texte.data() + debut, static_cast<size_t>(fin - debut));
    // ICU also returns the spaces, punctuation and numbers between words. Those are skipped
    // without touching precedent, so they end up in the gap examined for a repeat.
    const bool lettres = std::any_of(mot.begin(), mot.end(), [](char16_t c) { return u_isalpha(c); });
    if (!lettres) continue;
    String minuscules = MinusculesInvariantes(mot);
    const StringView entre(texte.data() + finPrecedent, static_cast<size_t>(debut) - finPrecedent);
    // In "le Le" the second word starts at 3, the gap is one space and the lower-cased forms
    // agree, so it is a repeat at 3 of length 2. In "le, le" the comma in the gap prevents it.
    const bool repete = !precedent.empty() && minuscules == precedent &&
                        std::all_of(entre.begin(), entre.end(), EstBlancEntreMots);
    // Updated after the gap has been measured and before minuscules is moved into an error. As a
    // repeat becomes the previous word in turn, "le le le" gives two errors.
    precedent = minuscules;
    finPrecedent = static_cast<size_t>(fin);
    // A repeat takes precedence: a misspelt word written twice is reported once for its spelling,
    // then once for deletion.
    if (repete)
      AErreurs.push_back({static_cast<uint32_t>(debut), static_cast<uint32_t>(fin - debut),
                          kCorrectiveActionDelete, std::move(minuscules)});
    else if (!FVerificateur->Correct(mot))
      AErreurs.push_back({static_cast<uint32_t>(debut), static_cast<uint32_t>(fin - debut),
                          kCorrectiveActionSuggestions, std::move(minuscules)});
  }
  return true;
}

void TMSVeskSpellChecker::IgnorerMots(const std::vector<String>& AMots) {
  // Kept in the set as well, so that a language activated later receives them too.
  FMotsIgnores.insert(AMots.begin(), AMots.end());
  if (FVerificateur)
    for (const String& mot : FMotsIgnores) FVerificateur->Ajouter(mot);
}

bool TMSVeskSpellChecker::Actualiser(uint8_t AMode) {
  switch (AMode) {
    case 0:
    case 1:
      // Mode 1 rereads the word lists before the folder scan that it shares with mode 0.
      if (AMode == 1)
        for (const auto& dictionnaire : FDictionnaires) dictionnaire->LoadDic();
      ScannerDictionnaires(false);
      if (FDictionnaireCourant && !FDictionnaireCourant->RepertoireDicoIdentifie) {
        // Cleared first, or ChoisirLangueParDefaut would begin by activating the very language
        // whose folder has gone.
        FDictionnaireCourant = nullptr;
        ChoisirLangueParDefaut();
      }
      return true;
    case 2: {
      // The Hunspell object still holds the ignored words, so it is rebuilt to forget them. The
      // set must be emptied before that, as Activer would add them back.
      FMotsIgnores.clear();
      TFileDicObj* courant = FDictionnaireCourant;
      return courant && Activer(*courant);
    }
    default:
      return false;
  }
}

void SonderCorrecteurOrthographique(const String& ADossierHunspell) {
  if (RestrictionsApiWindows().SpellCheckerFactoryNonRecense) return;
  try {
    // Built for its constructor alone, which throws when there is no complete pair; the object is
    // dropped at once.
    TFabriqueHunspell fabrique(ADossierHunspell);
  } catch (const Exception&) {
    SignalerFabriqueOrthographeAbsente();
  }
}

IPtr<IVeskSpellChecker> CreerCorrecteurOrthographique(const String& ADossierHunspell) {
  // Once the probe has set the flag, no dictionary is looked for. In the other case an Exception
  // from the constructor leads to the same inert object, so the caller need not handle a missing
  // dictionary.
  if (!RestrictionsApiWindows().SpellCheckerFactoryNonRecense) {
    try {
      return CreerReference<IVeskSpellChecker, TMSVeskSpellChecker>(ADossierHunspell);
    } catch (const Exception&) {
    }
  }
  return CreerReference<IVeskSpellChecker, TVeskSpellCheckerInerte>();
}
