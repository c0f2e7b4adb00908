#pragma once

// The Unicode classes of one code point, locale-independent.
bool EstLettreOuChiffre(char32_t ACaractere);
// Of a punctuation, symbol or separator category.
bool EstPonctuationSymboleOuSeparateur(char32_t ACaractere);
