#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "CommunProduits/Base/String.h"

class TObject;

// The scoring of the smart search: candidates against the typed words, case and accents ignored.
// Pure functions, any thread.

// How far matching goes: the whole typed text only, also its words in typed order, also in any
// order, or no matching at all (the owner's candidates are shown as they are).
enum TypeSearchDepth : uint8_t { sdExactContains, sdPosDependant, sdPosIndependant, sdCustom };
enum TMatchType : uint8_t { mtPerfect, mtMediumPos, mtLow };

struct TResultInfo {
  TObject* FObject = nullptr;  // not owned
  String FString;              // the candidate as given
  int32_t FMatchLevel = 0;     // higher sorts first
  TMatchType FMatchType = mtPerfect;
  // One entry per character of the candidate: 1 where the typed text or its words matched.
  std::vector<uint8_t> FWordMask;
};

using TSearchResults = std::vector<TResultInfo>;

// Upper case (code point by code point), then no accents.
String NormaliserRecherche(StringView ATexte);
// Without the characters below 33 at both ends.
String RognerRecherche(StringView ATexte);
// The delimited-text split at blanks: runs of blanks and control characters separate, a part in
// double quotes is one word. Never an empty word.
std::vector<String> DecouperMots(StringView ATexte);
// The words joined by single blanks, a word holding a blank or a quote written between quotes.
String JoindreMots(const std::vector<String>& AMots);
// Level first (highest first), then the text with an ASCII-only case-insensitive comparison.
bool AvantDansResultats(const TResultInfo& A, const TResultInfo& B);

struct TCandidatRecherche {
  const String* Texte;      // as given
  const String* Normalise;  // NormaliserRecherche(*Texte)
  TObject* Objet;
};

// The sorted results of ATexteRogne (trimmed, not empty) against the candidates: the whole text
// first (equal: 100 when the candidate is that very text, else 99; inside: 50 - its 1-based
// position, kept above 0), then, while fewer than AMaxResults matched and ADepth goes further,
// the words of every other candidate (minus the sum of their positions; 50 lower out of order).
TSearchResults ChercherCandidats(StringView ATexteRogne,
                                 const std::vector<TCandidatRecherche>& ACandidats,
                                 TypeSearchDepth ADepth, int32_t AMaxResults);

// The 1-based ranges [debut, fin] of ANormalise that hold the words of ARechercheNormalisee, each
// search starting one character after the previous hit: the highlight of rows not scored.
std::vector<std::pair<int32_t, int32_t>> PlagesMots(StringView ARechercheNormalisee,
                                                    StringView ANormalise);
