#pragma once

#include <cstdint>

#include "CommunProduits/Base/String.h"
#include "CommunProduits/Communication/Interlocuteurs/InvocateursMultiples.h"

// A keyboard shortcut: the virtual key in the low byte plus the modifier bits. Its text comes from
// one French table of our own ("Ctrl+N", "Maj+Suppr"), read back case ignored. Thread: any.
using TShortCut = uint16_t;
inline constexpr TShortCut scNone = 0;
inline constexpr TShortCut scShift = 0x2000;
inline constexpr TShortCut scCtrl = 0x4000;
inline constexpr TShortCut scAlt = 0x8000;

using TShiftState = uint8_t;
inline constexpr TShiftState ssShift = 1;
inline constexpr TShiftState ssAlt = 2;
inline constexpr TShiftState ssCtrl = 4;
// The mouse buttons held, beside the modifiers, and the second press of a double click.
inline constexpr TShiftState ssLeft = 8;
inline constexpr TShiftState ssRight = 16;
inline constexpr TShiftState ssMiddle = 32;
inline constexpr TShiftState ssDouble = 64;
enum TMouseButton : uint8_t { mbLeft, mbRight, mbMiddle };
// A button pressed or released at a point of the sender's client area.
using TMouseEvent = TDelegue<void(TObject* Sender, TMouseButton AButton, TShiftState AShift,
                                  int32_t AX, int32_t AY)>;

// The modifiers held now, from the layer's key state (main thread).
TShiftState EtatModificateurs();

TShortCut ShortCut(uint16_t AKey, TShiftState AShift);
void ShortCutToKey(TShortCut AShortCut, uint16_t& AKey, TShiftState& AShift);
// Empty for a key the table does not name.
String ShortCutToText(TShortCut AShortCut);
// scNone for a text that names no key of the table.
TShortCut TextToShortCut(StringView AText);
