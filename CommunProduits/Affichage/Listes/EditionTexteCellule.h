#pragma once

#include <cstdint>

#include "CommunProduits/Affichage/Controles/ChampsSaisie.h"

class TVeskListe;

// The text editor the columns that edit text open over a cell of a list: the program's inline
// editor over the grid's rectangle of the cell in edition (the element's, in a split cell). Main
// thread.

// The keys that end an edit of the creation row: Return (not with Shift), Tab either way and
// Right arrow with Ctrl or at the end of the text, each taken as a Return.
bool ValidationLigneCreation(uint16_t AKey, TShiftState AShift, bool ACurseurAuDebut,
                             bool ACurseurALaFin, TypeToucheDeValidation& ATouche);

// True when the edit was validated, ATexte then the new text and AToucheValidation the key that
// ended it. AValidation decides which keys end the edit (nil: Return), but in the creation row,
// where ValidationLigneCreation does and an unchanged text taken by a click elsewhere still
// validates. AOption1 selects the whole text at the start, AOption2 refuses an empty text.
// AControleur is held until the edit ends.
bool EditerTexteCellule(TVeskListe& AListe, int32_t ALongueurMax, bool AOption1, bool AOption2,
                        const TypeFonctionValidationSaisie& AValidation,
                        TypeToucheDeValidation& AToucheValidation, String& ATexte,
                        const IPtr<IInterface>& AControleur);
