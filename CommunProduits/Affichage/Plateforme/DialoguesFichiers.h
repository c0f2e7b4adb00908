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

using TFileDialogOptions = uint32_t;
inline constexpr TFileDialogOptions fdoOverWritePrompt = 0x00000002;
inline constexpr TFileDialogOptions fdoPickFolders = 0x00000020;
inline constexpr TFileDialogOptions fdoAllowMultiSelect = 0x00000200;
inline constexpr TFileDialogOptions fdoPathMustExist = 0x00000800;
inline constexpr TFileDialogOptions fdoFileMustExist = 0x00001000;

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
  void SetFilter(StringView AFilter) {
    this->FileTypes.clear();
    size_t debut = 0;
    std::vector<String> parties;
    while (debut <= AFilter.size()) {
      const size_t fin = std::min(AFilter.find(u'|', debut), AFilter.size());
      parties.emplace_back(AFilter.substr(debut, fin - debut));
      debut = fin + 1;
    }
    for (size_t i = 0; i + 1 < parties.size(); i += 2)
      this->FileTypes.push_back({parties[i], parties[i + 1]});
  }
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
