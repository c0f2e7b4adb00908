#pragma once

// The box of the assertion dialog in the GUI programs, which the start step hands to
// DefinirBoiteMessageAssertions: a skinned dialog whose buttons carry the names the handler gives
// ("Arrêter (INT3)", "Continuer", "Tjs ignorer"). The handler consults it on the main thread only.
// Main thread.

#include <cstdint>

#include "CommunProduits/Application/Diagnostics/Assertions.h"

// A general dialog captioned ATitre showing ATexte, with the buttons of AStyle's group (OK; OK,
// Cancel; Yes, No, Cancel; Yes, No; Retry, Cancel), each captioned by its name in ANoms when one
// is given; the identifier of the button pressed, 0 when the box closed otherwise.
int32_t BoiteMessageSkinnee(StringView ATitre, StringView ATexte, uint32_t AStyle,
                            const TypeNomsBoutons& ANoms);
