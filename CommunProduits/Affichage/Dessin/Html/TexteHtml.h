#pragma once

#include <cstdint>

#include "CommunProduits/Base/String.h"

// HTML carried in ordinary strings (list cells, hints, drag images) behind the marker
// "<veskohtml!>" and a layout width in brackets, and HTML read back as plain text. These texts
// come from many places: every reading takes any text. Stateless: any thread.

inline constexpr StringView kMarqueurHtml = u"<veskohtml!>";

// "<veskohtml!>[width]" before the text; empty for an empty text.
String MarquerTexteHtml(StringView ATexte, int32_t ALargeur);
bool EstTexteHtml(StringView ATexte);
// The HTML without its marker and width; AWidth the bracketed width (96 dpi), ADefaut for none or
// 0. Without a bracket only the marker goes; a width too long for an Integer saturates.
String ExtraireTexteHtml(StringView ATexte, int32_t& AWidth, int32_t ADefaut);
// Tags deleted, or a space for the line and block tags followed by more than 6 characters;
// entities decoded (an unknown or unended one stays as written), no-break spaces as spaces,
// trimmed.
String HtmlToPlainText(StringView ATexte);
// Trimmed, each run of spaces one space.
String CollapseSpaces(StringView ATexte);
// The characters of ACaracteres deleted; without AGarderEspaces a space after a kept space too.
void RemoveChars(String& ATexte, StringView ACaracteres, bool AGarderEspaces);
