#pragma once

#include <vector>

#include "CommunProduits/Affichage/Noyau/Composants.h"

// The file open and save dialogs: the toolkit's own dialog (not the desktop's, so that it is the
// same everywhere, offscreen too), opened without a loop of its own and awaited with the
// application's HandleMessage. File types show as "Texte (*.txt *.csv)" for the masks
// "*.txt;*.csv"; FileTypeIndex counts from 1; DefaultExtension is added to a name typed without
// one.
//
// Thread: main thread.

struct TFileTypeItem {
  String DisplayName;
  String FileMask;  // masks separated by ";"
};
// The filter the dialog shows for a file type.
String FiltreTypeFichier(const TFileTypeItem& AType);
// "Texte|*.txt;*.csv|Tous|*.*" as file types in order; a last name without mask is dropped.
std::vector<TFileTypeItem> TypesFichiersDepuisFiltre(StringView AFiltre);

using TFileDialogOptions = uint32_t;
inline constexpr TFileDialogOptions fdoOverWritePrompt = 0x00000002;
inline constexpr TFileDialogOptions fdoPickFolders = 0x00000020;
inline constexpr TFileDialogOptions fdoAllowMultiSelect = 0x00000200;
inline constexpr TFileDialogOptions fdoPathMustExist = 0x00000800;
inline constexpr TFileDialogOptions fdoFileMustExist = 0x00001000;
inline constexpr TFileDialogOptions fdoForceShowHidden = 0x10000000;
// Kept in Options for the callers that set them; the dialog has nothing they would change.
inline constexpr TFileDialogOptions fdoStrictFileTypes = 0x00000004;
inline constexpr TFileDialogOptions fdoNoChangeDir = 0x00000008;
inline constexpr TFileDialogOptions fdoNoValidate = 0x00000100;
inline constexpr TFileDialogOptions fdoCreatePrompt = 0x00002000;
inline constexpr TFileDialogOptions fdoShareAware = 0x00004000;
inline constexpr TFileDialogOptions fdoNoReadOnlyReturn = 0x00008000;
inline constexpr TFileDialogOptions fdoNoTestFileCreate = 0x00010000;
inline constexpr TFileDialogOptions fdoNoDereferenceLinks = 0x00100000;
inline constexpr TFileDialogOptions fdoDontAddToRecent = 0x02000000;

class TCustomFileDialog : public TComponent {
 public:
  KZ_CLASSE(TCustomFileDialog, TComponent)
  using TComponent::TComponent;

  std::vector<TFileTypeItem> FileTypes;
  int32_t FileTypeIndex = 1;
  String DefaultExtension;  // without its dot
  String DefaultFolder;
  String FileName;
  std::vector<String> Files;
  String Title;
  String OkButtonLabel;  // empty: the dialog's own
  TFileDialogOptions Options = 0;

  // True when the user chose; FileName, Files and FileTypeIndex then say what.
  bool Execute();

 protected:
  virtual bool Enregistrement() const = 0;
};

class TFileOpenDialog : public TCustomFileDialog {
 public:
  KZ_CLASSE(TFileOpenDialog, TCustomFileDialog)
  using TCustomFileDialog::TCustomFileDialog;

 protected:
  bool Enregistrement() const override { return false; }
};

class TFileSaveDialog : public TCustomFileDialog {
 public:
  KZ_CLASSE(TFileSaveDialog, TCustomFileDialog)
  using TCustomFileDialog::TCustomFileDialog;

 protected:
  bool Enregistrement() const override { return true; }
};

// The older dialogs' names and their "Texte|*.txt;*.csv|Tous|*.*" filter over the same dialog.
template <class TBase>
class TDialogueFiltre : public TBase {
 public:
  using TBase::TBase;
  void SetFilter(StringView AFilter) { this->FileTypes = TypesFichiersDepuisFiltre(AFilter); }
};

class TOpenDialog : public TDialogueFiltre<TFileOpenDialog> {
 public:
  KZ_CLASSE(TOpenDialog, TFileOpenDialog)
  using TDialogueFiltre::TDialogueFiltre;
};

class TSaveDialog : public TDialogueFiltre<TFileSaveDialog> {
 public:
  KZ_CLASSE(TSaveDialog, TFileSaveDialog)
  using TDialogueFiltre::TDialogueFiltre;
};
