#pragma once

#include <cstdint>

#include "CommunProduits/Base/String.h"

// Line-break styles, numbered as the platform numbers them.
enum class TypeStyleFinDeLigne : uint8_t { LF = 0, CRLF = 1 };

inline constexpr TypeStyleFinDeLigne StyleFinDeLigneParDefaut = TypeStyleFinDeLigne::CRLF;

// LF, or CR LF.
StringView FinDeLigne(TypeStyleFinDeLigne AStyle);

// Every CR LF, lone CR and lone LF becomes the style's line break.
String AjusterFinsDeLigne(StringView ATexte, TypeStyleFinDeLigne AStyle);
String AjusterFinsDeLigneParDefaut(StringView ATexte);

// Wraps ATexte to lines of at most ALargeur characters where possible: existing ACoupure breaks
// stay, a too long line is cut after its last blank within the first ALargeur characters, or at
// ALargeur when it has none (a surrogate pair is never split). A width <= 0 leaves the text as it
// is.
String CouperLignes(StringView ATexte, StringView ACoupure, int ALargeur);
String CouperLignesStyle(StringView ATexte, TypeStyleFinDeLigne AStyle, int ALargeur);
String CouperLignesParDefaut(StringView ATexte, int ALargeur);
