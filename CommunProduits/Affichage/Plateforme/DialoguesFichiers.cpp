/*
 * Turns a "name|masks" filter string into file types, and runs the toolkit's file dialog for both
 * opening and saving. Execute copies the component's fields into a fresh dialog, waits by pumping
 * the application's messages, then copies the choice back. Only the virtual Enregistrement tells
 * saving from opening. The fields therefore serve as both input and output, and a second Execute
 * starts from the last choice.
 */
#include "CommunProduits/Affichage/Plateforme/DialoguesFichiers.h"

#include <QFileDialog>

#include <algorithm>

#include "CommunProduits/Affichage/Plateforme/Application.h"
#include "CommunProduits/Affichage/Plateforme/Qt/Chaines.h"
#include "CommunProduits/Affichage/Plateforme/Qt/FenetresBoiteAOutils.h"

String FiltreTypeFichier(const TFileTypeItem& AType) {
  String masques = AType.FileMask;
  std::replace(masques.begin(), masques.end(), u';', u' ');
  return AType.DisplayName + u" (" + masques + u")";
}

// "Texte|*.txt|Tous" splits into three parts, and the loop by pairs keeps one type. An empty
// filter gives one empty part and so no type.
std::vector<TFileTypeItem> TypesFichiersDepuisFiltre(StringView AFiltre) {
  std::vector<String> parties;
  for (size_t debut = 0; debut <= AFiltre.size();) {
    const size_t fin = std::min(AFiltre.find(u'|', debut), AFiltre.size());
    parties.emplace_back(AFiltre.substr(debut, fin - debut));
    debut = fin + 1;
  }
  std::vector<TFileTypeItem> types;
  for (size_t i = 0; i + 1 < parties.size(); i += 2) types.push_back({parties[i], parties[i + 1]});
  return types;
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
  if (Options & fdoForceShowHidden) dialogue.setFilter(dialogue.filter() | QDir::Hidden);
  if (!OkButtonLabel.empty()) dialogue.setLabelText(QFileDialog::Accept, EnQString(OkButtonLabel));
  QStringList filtres;
  for (const TFileTypeItem& type : FileTypes) filtres << EnQString(FiltreTypeFichier(type));
  if (!filtres.isEmpty()) {
    dialogue.setNameFilters(filtres);
    // FileTypeIndex counts from 1 and the list from 0; out of range it is brought to the nearest
    // end, so with three types 0 selects the first and 9 the third.
    dialogue.selectNameFilter(
        filtres.value(std::clamp<qsizetype>(FileTypeIndex - 1, 0, filtres.size() - 1)));
  }
  if (!DefaultExtension.empty()) dialogue.setDefaultSuffix(EnQString(DefaultExtension));
  if (!FileName.empty()) dialogue.selectFile(EnQString(FileName));
  bool fini = false;
  QObject::connect(&dialogue, &QDialog::finished, &dialogue, [&fini] { fini = true; });
  const TFenetreBoiteAOutils fenetre(dialogue, u"#32770");
  // open() returns at once. If the application ends first, the result is not Accepted and the call
  // gives false.
  dialogue.open();
  while (!fini && !Application()->GetTerminated()) Application()->HandleMessage();
  // A cancelled dialog leaves FileName, Files and FileTypeIndex as they were.
  if (dialogue.result() != QDialog::Accepted) return false;
  Files.clear();
  for (const QString& fichier : dialogue.selectedFiles()) Files.push_back(DepuisQString(fichier));
  if (Files.empty()) return false;
  FileName = Files.front();
  if (!filtres.isEmpty())
    FileTypeIndex = static_cast<int32_t>(filtres.indexOf(dialogue.selectedNameFilter())) + 1;
  return true;
}
