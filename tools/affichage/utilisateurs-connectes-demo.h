#pragma once

#include <array>
#include <cstdint>

#include "CommunProduits/Affichage/Plateforme/Controles.h"
#include "CommunProduits/ServicesServeur/ColonnesUtilisateursConnectes.h"

class TKzSkinListe;

// The columns, in the page's order.
inline constexpr std::array kColonnesUtilisateursConnectes{
    TypeColonneUtilisateurConnecte::TCUC_Poste,   TypeColonneUtilisateurConnecte::TCUC_NomUtil,
    TypeColonneUtilisateurConnecte::TCUC_Base,    TypeColonneUtilisateurConnecte::TCUC_Mode,
    TypeColonneUtilisateurConnecte::TCUC_EtatCnx, TypeColonneUtilisateurConnecte::TCUC_DureeCnx,
    TypeColonneUtilisateurConnecte::TCUC_Appli};

// The demo's list of connected users: AUtilisateurs fixture sessions (machine, user, database,
// mode, state, duration, application) under the columns of the console's page, with their
// captions and default widths. Its objects belong to AParent.
TKzSkinListe* CreerListeUtilisateursConnectes(TWinControl& AParent, int32_t AUtilisateurs = 60);

// The CSV text of a cell: a data row in display order (from 0) of a list made above.
String TexteCelluleUtilisateur(TKzSkinListe& AListe, int32_t ALigne,
                               TypeColonneUtilisateurConnecte AColonne);
int32_t NombreUtilisateurs(TKzSkinListe& AListe);
