#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "CommunProduits/Objets/Modele/Interfaces.h"

// Spell checking behind the console's rich-text edits: one process-wide service (TSpellVesk), the
// languages' user dictionaries ("default.dic" in one folder per language tag), and the errors of a
// text. Main thread only.

// One language and its user dictionary.
class TFileDicObj {
 public:
  String DicFileHeaderLangID;  // the file's first line when it holds "#LID", apart from the words
  String DictLangName;         // the language tag, the folder's name ("fr-FR")
  String UIName;               // its display name
  String FilePath;             // ".../<tag>/default.dic"
  std::vector<String> FileLines;  // the words, in file order
  bool Modified = false;          // set by the dictionary editor
  bool Default = false;           // the user's first preferred display language
  bool RepertoireDicoIdentifie = true;  // the folder was found at the last scan

  bool DicIsPresent() const;
  bool IsALang() const { return !UIName.empty(); }
  // The words of the file when it exists (UTF-8, or UTF-16 by its byte-order mark).
  void LoadDic();
  // FileLines alone, UTF-8 with LF, replaced atomically; false when it could not be written.
  bool SaveDic() const;
};

// Error codes of the system's checker kept for callers: 1 is "get suggestions", 3 "delete" (a word
// repeating the one before it).
inline constexpr uint32_t kCorrectiveActionSuggestions = 1;
inline constexpr uint32_t kCorrectiveActionDelete = 3;

struct TSpellingErrorRec {
  uint32_t Start = 0;   // in UTF-16 code units of the checked text, CR LF counted as one
  uint32_t Length = 0;
  uint32_t CorrectiveAction = 0;
  String Word;  // lower-cased
};

class IStockageCorrectionActive : public IInterface {
 public:
  static constexpr TGUID IID{"{1F0C5A3E-8D2B-4C67-9E41-6B7A2D9C3F10}"};
  using Parent = IInterface;
  virtual void SetCorrectionActive(bool AValeur) = 0;
  virtual bool GetCorrectionActive() = 0;
};

class IVeskSpellChecker : public IInterface {
 public:
  static constexpr TGUID IID{"{2CD1C397-CB5B-4A25-9CCE-0CBAB7FCD836}"};
  using Parent = IInterface;

  virtual void SetCorrectionActive(bool AValeur) = 0;
  virtual bool GetCorrectionActive() = 0;
  virtual String GetNomLangueAffiche() = 0;
  // The first dictionary whose tag is exactly ATag; nothing when none.
  virtual void SelectionnerLangue(StringView ATag) = 0;
  virtual String GetNomLangue() = 0;
  virtual bool EstPret() = 0;
  // The list, owned by the checker.
  virtual bool GetDictionnaires(const std::vector<std::unique_ptr<TFileDicObj>>*& AListe) = 0;
  // Into the current language's user dictionary, saved.
  virtual void AjouterMot(StringView AMot) = 0;
  virtual bool Suggerer(StringView AMot, std::vector<String>& ASuggestions) = 0;
  virtual bool Verifier(StringView ATexte, std::vector<TSpellingErrorRec>& AErreurs) = 0;
  // For this run, whatever the language.
  virtual void IgnorerMots(const std::vector<String>& AMots) = 0;
  // 0: rescan the folders; 1: reload every file, then rescan; 2: forget the ignored words.
  virtual bool Actualiser(uint8_t AMode) = 0;
  virtual void SetStockageCorrectionActive(const IPtr<IStockageCorrectionActive>& AStockage) = 0;
};

class TSpellVesk {
 public:
  static void Init(const IPtr<IVeskSpellChecker>& AService);
  static void SetNil();
  static bool TryGet(IPtr<IVeskSpellChecker>& AService);
};

struct TGenHTML {
  // The text shown when a language's checker cannot be loaded; AParametreWnd is the address of
  // the system's language settings, which the caller chooses.
  static String SpellCheckerNotSupported(StringView ALangue, StringView AParametreWnd);
};
