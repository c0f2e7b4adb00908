#pragma once

#include <cstdint>
#include <span>

#include "CommunProduits/Affichage/Controles/GestionSaisies.h"

class TVeskListe;

// TCP ports edited in place, over a control or in a list cell: a number or a service name, checked
// against the reserved and the forbidden ports, what is wrong shown in an information box (when
// AMessage). Main thread.

// Whether the port is accepted; a refusal or a warning shown.
bool ValiderPortSaisi(uint16_t APort, bool AAccepterReserve, bool AMessage,
                      std::span<const uint16_t> AInterdits);
// ATexte loses its blanks ("80 80" is 8080), then is read as a number or a service name.
bool ValiderPortTexteSaisi(String& ATexte, bool AAccepterReserve,
                           std::span<const uint16_t> AInterdits, uint16_t& APort, bool AMessage);

// Edits APort over ARect of AControl: as text with AEnTexte, else as a number from 0 to 65535, where
// 0 passes unchecked unless AObligatoire. False when another edit was running (it is ended), when
// cancelled or refused.
bool SaisirPort(uint16_t& APort, TControl* AControl, const TRect& ARect,
                TypeToucheDeValidation& AToucheFin, bool AEnTexte, bool AAccepterReserve,
                bool AMessage, bool AObligatoire, std::span<const uint16_t> AInterdits);
// The same as text in the list's current cell, reserved ports accepted, problems shown.
bool SaisirPortDansCellule(uint16_t& APort, TVeskListe* AListe, TypeToucheDeValidation& AToucheFin,
                           std::span<const uint16_t> AInterdits);
