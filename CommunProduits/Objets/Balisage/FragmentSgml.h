#pragma once

#include "CommunProduits/Base/String.h"
#include "CommunProduits/Objets/Balisage/EntiteSgml.h"
#include "CommunProduits/Objets/Fichiers/Encodages.h"

// Text operations on character entities and tags.

// "&" -> "&amp;", "<" -> "&lt;", ">" -> "&gt;", and with AGuillemets '"' -> "&quot;". The
// apostrophe is never escaped.
String EchapperTexteXml(StringView ATexte, bool AGuillemets);
// The reverse ("&amp;" last, so that "&amp;lt;" gives "&lt;").
String DesechapperTexteXml(StringView ATexte, bool AGuillemets);

// Replaces the references "&name;" and "&#number;" by their characters. Every "&" must open a
// reference: an "&" without a ";" after it raises an Exception "Une entité n'est pas terminée
// dans la chaîne "%0:s"." (the whole text); the name runs from the "&" to the next ";", and an
// unknown one raises "L'entité '%s' est inconnue". With ASeulementAu127 the references of
// characters up to 127 stay as they are. References are replaced in one pass, so that "&amp;lt;"
// gives "&lt;".
String DecoderEntitesNommees(StringView ATexte, const TEntitesSgml& AEntites, bool ASeulementAu127);

// Every character that AEncodage cannot carry replaced by its named reference in AEntites (a
// numeric one when it has none), in one pass.
String RemplacerCaracteresNonEncodables(StringView ATexte, const TEncodageTexte& AEncodage,
                                        const TEntitesSgml& AEntites);

// Every line longer than AMaximum code units cut, as often as needed, after its last blank or tab
// within the first AMaximum, or at AMaximum when there is none (never inside a surrogate pair),
// with CR LF inserted. Existing line breaks stay as they are. AMaximum below 2 changes nothing.
String CouperLignesLongues(StringView ATexte, size_t AMaximum);

// Every tag ("<", an optional "/", a word character, anything up to ">") replaced by a blank;
// with ACompacter, each pair of blanks then becomes one (one pass) and the text is trimmed.
String SupprimerBalises(StringView AFragment, bool ACompacter);
