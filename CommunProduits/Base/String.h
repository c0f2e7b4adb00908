#pragma once

// Texts are UTF-16 in memory; UTF-8 exists only at the edges (files, wire, terminal).

#include <string>
#include <string_view>

using String = std::u16string;
using StringView = std::u16string_view;

// Ill-formed input (lone surrogates, invalid UTF-8) becomes U+FFFD: edges never raise on bad text.
String DepuisUtf8(std::string_view AUtf8);
std::string EnUtf8(StringView ATexte);

// Latin-1 literals and ASCII diagnostics: each byte is one code point.
String DepuisLatin1(std::string_view ATexte);
