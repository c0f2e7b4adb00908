#pragma once

#include <vector>

#include "CommunProduits/Base/String.h"

// The file types a program opens, declared to the desktop the freedesktop.org way: a
// shared-mime-info package and a hidden desktop entry per type, under the machine's XDG data
// folder.

struct Type_AssociationExtension {
  String CLIArg;       // the switch placed before the file ("ouvrir" gives "-ouvrir"); may be empty
  String Extension;    // ".qovx"
  String Nom;          // the type's key name
  String Description;  // its description
};

// "application/x-" and the name in lower case.
String TypeMimeAssociation(const Type_AssociationExtension& AAssociation);

// The Exec line's value: the executable quoted as the Desktop Entry rules say ('"', '`', '$' and
// '\' escaped inside the quotes, then the string escapes), "-" and the switch when given, "%f".
String LigneExecAssociation(StringView AExecutable, const Type_AssociationExtension& AAssociation);

// Writes "mime/packages/<Nom>.xml" and "applications/<Nom>.desktop" under ADossierDonnees (each
// atomically, 0644); 0 or the Windows code of the first failure.
uint32_t EcrireAssociation(StringView ADossierDonnees, StringView AExecutable,
                           const Type_AssociationExtension& AAssociation);

// update-mime-database and update-desktop-database on those folders, when installed; their
// failures are ignored.
void ActualiserBasesAssociations(StringView ADossierDonnees);
