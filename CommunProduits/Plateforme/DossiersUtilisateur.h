#pragma once

#include "CommunProduits/Base/String.h"

// The user's documents and temporary folders, under the same root override as DossiersSysteme.h.

// The user's documents: the service user has none (empty); under the override
// <root>/home/Documents; else XDG_DOCUMENTS_DIR of the user's user-dirs.dirs when absolute, else
// ~/Documents. Empty when the user has no home folder.
String DossierDocumentsUtilisateur();

// The user's data folder: $XDG_DATA_HOME when absolute, else ~/.local/share; under the override
// <root>/home/.local/share. Empty when the user has no home folder.
String DossierDonneesUtilisateur();

// $TMPDIR when absolute, else /tmp; under the override <root>/home/tmp.
String DossierTemporaire();
