#include "CommunProduits/Affichage/Plateforme/DialoguesFichiers.h"

#include <QFileDialog>

#include <algorithm>

#include "CommunProduits/Affichage/Plateforme/Application.h"
#include "CommunProduits/Affichage/Plateforme/Qt/Chaines.h"

String FiltreTypeFichier(const TFileTypeItem& AType) {
  String masques = AType.FileMask;
  std::replace(masques.begin(), masques.end(), u';', u' ');
  return AType.DisplayName + u" (" + masques + u")";
}

bool TCustomFileDialog::Execute() {
  const bool enregistrement = Enregistrement();
  QFileDialog dialogue(nullptr, EnQString(Title), EnQString(DefaultFolder));
  dialogue.setOption(QFileDialog::DontUseNativeDialog);
  dialogue.setWindowModality(Qt::ApplicationModal);
  dialogue.setAcceptMode(enregistrement ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  if (enregistrement)
    dialogue.setFileMode(QFileDialog::AnyFile);
  else if (Options & fdoPickFolders)
    dialogue.setFileMode(QFileDialog::Directory);
  else if (Options & fdoAllowMultiSelect)
    dialogue.setFileMode(QFileDialog::ExistingFiles);
  else
    dialogue.setFileMode((Options & fdoFileMustExist) ? QFileDialog::ExistingFile
                                                      : QFileDialog::AnyFile);
  dialogue.setOption(QFileDialog::DontConfirmOverwrite,
                     !enregistrement || !(Options & fdoOverWritePrompt));
  QStringList filtres;
  for (const TFileTypeItem& type : FileTypes) filtres << EnQString(FiltreTypeFichier(type));
  if (!filtres.isEmpty()) {
    dialogue.setNameFilters(filtres);
    dialogue.selectNameFilter(
        filtres.value(std::clamp<qsizetype>(FileTypeIndex - 1, 0, filtres.size() - 1)));
  }
  if (!DefaultExtension.empty()) dialogue.setDefaultSuffix(EnQString(DefaultExtension));
  if (!FileName.empty()) dialogue.selectFile(EnQString(FileName));
  bool fini = false;
  QObject::connect(&dialogue, &QDialog::finished, &dialogue, [&fini] { fini = true; });
  dialogue.open();
  while (!fini && !Application()->GetTerminated()) Application()->HandleMessage();
  if (dialogue.result() != QDialog::Accepted) return false;
  Files.clear();
  for (const QString& fichier : dialogue.selectedFiles()) Files.push_back(DepuisQString(fichier));
  if (Files.empty()) return false;
  FileName = Files.front();
  if (!filtres.isEmpty())
    FileTypeIndex = static_cast<int32_t>(filtres.indexOf(dialogue.selectedNameFilter())) + 1;
  return true;
}
