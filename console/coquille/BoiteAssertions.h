#pragma once

// The assertion dialog of the GUI programs: the handler by option installed with a skinned box,
// whose buttons carry the names the handler gives ("Arrêter (INT3)", "Continuer", "Tjs ignorer").
// The box is consulted on the main thread only. Main thread.

#include <cstdint>

#include "CommunProduits/Application/Diagnostics/Assertions.h"

// The GUI start step's installation and the stop step's removal.
void InstallerAssertionsGraphiques();
void RetirerAssertionsGraphiques();

// A general dialog captioned ATitre showing ATexte, with the buttons of AStyle's group (OK; OK,
// Cancel; Yes, No, Cancel; Yes, No; Retry, Cancel), each captioned by its name in ANoms when one
// is given; the identifier of the button pressed, 0 when the box closed otherwise.
int32_t BoiteMessageSkinnee(StringView ATitre, StringView ATexte, uint32_t AStyle,
                            const TypeNomsBoutons& ANoms);
