#pragma once

#include <functional>
#include <string>

#include "CommunProduits/Affichage/Plateforme/Fiches.h"

// The demo's print page: the list of connected users on AFiche and, beside it, its printing form:
// the print-settings panel of lists over the parametrable list of the printed columns. "Aperçu"
// previews the list on the chosen output, "Imprimer" runs it: on the printer, or as a protected
// PDF written straight into ADossierPdf (no save dialog). Each run is written as a line:
// "apercu <imprime|ferme>", "impression <Imprimante|PDF> <ok|echec>", "erreur <message>"; each
// form that becomes active tells where its buttons are (tools/affichage/annonce-boutons.h). Its
// objects belong to AFiche.
void CreerPageImpression(TForm& AFiche, const std::string& ADossierPdf,
                         std::function<void(const std::string&)> ALigne);
