#pragma once

#include "CommunProduits/Serialisation/Proprietes/Proprietes.h"

// Saves an option tree as XML under the root "Options", replacing the file whole. Print options
// may hold the PDF's user password ("PDFMdP"), so the file is its owner's alone (0600), even
// when it replaces a file others could read. Failure raises the file-opening error.
void SauverOptionsImpression(const TProprietes& AProps, StringView AFichier);
