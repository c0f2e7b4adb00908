#pragma once

// A multi-line text asked for in a small modal dialog ("Valider", "Annuler"): its label above, a
// help line below. Main thread.

#include <cstdint>

#include "CommunProduits/Base/String.h"

// The names of the dialog's parts, for those who drive it.
inline constexpr char16_t kNomMemoSaisie[] = u"MemoTexte";
inline constexpr char16_t kNomLibelleSaisie[] = u"LabelMemo";

// True, with ATexte replaced by what was typed, only when the user validates; ALongueurMax 0 sets
// no limit; read only unless AModifiable (nothing to validate then); without AEntreeRetourLigne
// Enter does not break the line.
bool SaisirMemo(StringView ATitre, StringView ALibelle, int32_t ALongueurMax, String& ATexte,
                bool AModifiable, StringView AAide, bool AEntreeRetourLigne);
