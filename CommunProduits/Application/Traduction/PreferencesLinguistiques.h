#pragma once

#include <cstdint>
#include <vector>

#include "CommunProduits/Base/String.h"

// 16-bit language identifiers (LANGID: primary language in the low 10 bits, sub-language above).
using TypeLangue = uint16_t;
using TypeListeLangues = std::vector<TypeLangue>;

// The neutral language of a LANGID: the same primary language without sub-language.
constexpr TypeLangue LangueNeutre(TypeLangue ALangue) { return ALangue & 0x3FF; }

// The languages a text should come out in, most wanted first: the calling thread's own list, the
// process's, the user's (TParametresRegionaux), then the user's default language, each followed by
// its neutral language, repeats dropped and languages without primary part removed. When nothing
// remains: the user's default language and its neutral, when it has a primary part.
// Thread: any. The process list is guarded; the thread list is the calling thread's own.
TypeListeLangues GetLanguesPreferees();
// The same into AResultat, whose storage is reused: for the paths run at every call.
void GetLanguesPreferees(TypeListeLangues& AResultat);
// The calling thread's own list alone, as set by DefinirLanguesPrefereesThread.
TypeListeLangues GetLanguesPrefereesThread();
void DefinirLanguesPrefereesThread(const TypeListeLangues& ALangues);
// Exchanges the calling thread's own list with ALangues, without copying either.
void EchangerLanguesPrefereesThread(TypeListeLangues& ALangues);
// The process's list, read by every thread; set at start-up by the language switching.
void DefinirLanguesPreferees(const TypeListeLangues& ALangues);
// GetLanguesPreferees as language tags ("fr-FR" for 0x040C, "fr" for 0x000C).
std::vector<String> GetNomsLanguesPreferees();

// The system's multi-string form: per language four upper-case hexadecimal digits and a NUL, then
// one more NUL (two NULs for an empty list).
String EncoderListeLangues(const TypeListeLangues& ALangues);
// ANombre languages read from the four digits at character 5k; a language without primary part
// is dropped.
TypeListeLangues DecoderListeLangues(StringView ATexte, int32_t ANombre);
