#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>

#include "CommunProduits/Base/String.h"

// Replaces a whole file so that a reader, or the next start after a crash, finds the old content
// or the new one, never a part: a hidden file is written in the same folder, flushed, given the
// old file's access, renamed over it, and the folder is flushed.

// The system calls of the writing (and of AjouterEnEntier's), replaceable by tests to make one of
// them fail. Each answers as the system call does: -1 with errno set on failure.
class IAppelsRemplacementFichier {
 public:
  virtual ~IAppelsRemplacementFichier() = default;
  virtual ssize_t Ecrire(int ADescripteur, const void* ATampon, size_t ATaille) = 0;  // write
  virtual int Synchroniser(int ADescripteur) = 0;                                     // fsync
  virtual int Renommer(const char* AAncien, const char* ANouveau) = 0;                // rename
  // linkat, for the writing that replaces nothing.
  virtual int Lier(const char* AAncien, const char* ANouveau);
};

// Makes AAppels the calls of every later replacement (null: the system's again) and returns the
// previous ones, null for the system's. AAppels must outlive its use; set it while no replacement
// runs.
IAppelsRemplacementFichier* DefinirAppelsRemplacementFichier(IAppelsRemplacementFichier* AAppels);

// The replacement itself: AAcces gives the hidden file its access before it is flushed, and
// answers 0 or the Windows code of a failure, which abandons the replacement. 0, or the Windows
// code of the failure, the old file then being untouched and the hidden file gone.
uint32_t RemplacerFichierAvecAcces(StringView AChemin, std::span<const uint8_t> AOctets,
                                   const std::function<uint32_t(int ADescripteur)>& AAcces);

// The file gets the mode and group of the file it replaces (its owner too when running as root,
// who alone may give a file away; an owner or group that cannot be kept is no error), never write
// access for others; a new file gets AModeNouveau. The folder must exist. 0, or the Windows code
// of the failure, the old file then being untouched and the hidden file gone.
uint32_t RemplacerFichier(StringView AChemin, std::span<const uint8_t> AOctets,
                          uint32_t AModeNouveau);

// As RemplacerFichier, but for a new file only: the hidden file is linked under its final name,
// which replaces nothing (linkat), then the hidden name is removed. A taken name gives the code
// of EEXIST, the file there untouched.
uint32_t CreerFichierSansRemplacer(StringView AChemin, std::span<const uint8_t> AOctets,
                                   uint32_t AModeNouveau);

// The mode of a new file of the programs' own at AChemin: 0660 where the folder lets its group
// write (the administrators' folders), else 0600.
uint32_t ModeNouveauFichier(StringView AChemin);

// Appends AOctets to the end of the file open for appending, whole or not at all: a write cut short
// (a full disk) is undone by cutting the file back to its size before. 0, or the Windows code of
// the failure.
uint32_t AjouterEnEntier(int ADescripteur, std::span<const uint8_t> AOctets);

// Removes the hidden files that replacements of AChemin left when their process was killed
// (".<name>.XXXXXX" beside it). Only while no other process may be replacing that file: under its
// lock, or by the program that alone writes it, at its start.
void SupprimerTemporairesRemplacement(StringView AChemin);
