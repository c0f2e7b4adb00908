#pragma once

#include <cstdint>

#include "CommunProduits/Affichage/Noyau/Composants.h"
#include "CommunProduits/Affichage/Plateforme/DialoguesFichiers.h"
#include "CommunProduits/Objets/Texte/ListeChaines.h"

// The console's file dialogs: files to open, a file to save, the save-as flow of the PDF target
// (which prepares its folder and tidies it afterwards), deleting a file and showing a folder in
// the desktop's file manager. Main thread.

// The older dialogs' options, one bit each in their declaration order.
using TOpenOptions = uint32_t;
inline constexpr TOpenOptions ofReadOnly = 1u << 0;
inline constexpr TOpenOptions ofOverwritePrompt = 1u << 1;
inline constexpr TOpenOptions ofHideReadOnly = 1u << 2;
inline constexpr TOpenOptions ofNoChangeDir = 1u << 3;
inline constexpr TOpenOptions ofShowHelp = 1u << 4;
inline constexpr TOpenOptions ofNoValidate = 1u << 5;
inline constexpr TOpenOptions ofAllowMultiSelect = 1u << 6;
inline constexpr TOpenOptions ofExtensionDifferent = 1u << 7;
inline constexpr TOpenOptions ofPathMustExist = 1u << 8;
inline constexpr TOpenOptions ofFileMustExist = 1u << 9;
inline constexpr TOpenOptions ofCreatePrompt = 1u << 10;
inline constexpr TOpenOptions ofShareAware = 1u << 11;
inline constexpr TOpenOptions ofNoReadOnlyReturn = 1u << 12;
inline constexpr TOpenOptions ofNoTestFileCreate = 1u << 13;
inline constexpr TOpenOptions ofNoNetworkButton = 1u << 14;
inline constexpr TOpenOptions ofNoLongNames = 1u << 15;
inline constexpr TOpenOptions ofOldStyleDialog = 1u << 16;
inline constexpr TOpenOptions ofNoDereferenceLinks = 1u << 17;
inline constexpr TOpenOptions ofEnableIncludeNotify = 1u << 18;
inline constexpr TOpenOptions ofEnableSizing = 1u << 19;
inline constexpr TOpenOptions ofDontAddToRecent = 1u << 20;
inline constexpr TOpenOptions ofForceShowHidden = 1u << 21;

// The dialog options of the older options that have one; the others are dropped.
TFileDialogOptions OptionsDialogueFichiers(TOpenOptions AOptions);
// Whether AChemin is ADossier or lies below it, compared by whole path components.
bool CheminDansDossier(StringView AChemin, StringView ADossier);

class TKzDialogueFichiers {
 public:
  TKzDialogueFichiers() = delete;

  // Files to open. The first file of AFiles gives the starting folder, else AInitialRep; empty
  // texts leave the dialog's own title and button. On a choice AFiles holds the files chosen.
  static bool ChoisirFichiers(TStrings& AFiles, StringView AFilter, StringView AExtension,
                              StringView AInitialRep, StringView ATitre, StringView ALabelButton,
                              TOpenOptions AOptions, TComponent* AOwner);
  // A file to save, proposed as the name part of ANomFile in its folder (else AInitialRep); the
  // default extension loses its first ".". On a choice ANomFile holds the full name chosen.
  static bool ChoisirFichierPourSauvegarde(String& ANomFile, StringView AFilter,
                                           StringView AExtension, StringView AInitialRep,
                                           StringView ATitre, StringView ALabelButton,
                                           TOpenOptions AOptions, TComponent* AOwner);
  // Asks where to save ANomFichier (made a file name first), starting in ANomRepertoire, which is
  // created for the dialog when missing and removed afterwards unless the file chosen lies in it.
  // On a choice ANomRepertoire holds the folder chosen and ANomFichier the full name chosen
  // without its extension; on a cancel ANomRepertoire is empty. Never raises: False instead.
  static bool EnregistrerLeFichierSous(String& ANomRepertoire, String& ANomFichier,
                                       bool AConfirmationEcrasement, StringView ATypeFichier,
                                       StringView AExtension);
  // Whether an existing file was deleted.
  static bool SupprimerFichierExistant(StringView ANomFichier);
  // Hands the folder to the desktop's file manager; raises when it cannot be started.
  static void OuvertureExplorateur(StringView ARepertoire);

 private:
  // Makes AFolder exist; True when this call created it. When it cannot be created, the
  // application's folder for ATypeFichier takes its place (empty when that fails too).
  static bool PreparerDossier(String& AFolder, StringView ATypeFichier, bool AAvecRepli = true);
};
