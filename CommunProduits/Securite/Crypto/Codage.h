#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "CommunProduits/Base/String.h"
#include "CommunProduits/Objets/Modele/ClasseFinalisable.h"
#include "CommunProduits/Objets/TypeInfo/Ensembles.h"
#include "CommunProduits/Objets/TypeInfo/TypeInfo.h"
#include "CommunProduits/Securite/Crypto/Aleatoire.h"

// Character classes of generated passwords and codes.
enum TypePwdChar : uint8_t { tcNum, tcLet, tcMin, tcMaj, tcSpe };
KZ_DECRIRE_ENUMERATION(TypePwdChar, tcNum, tcLet, tcMin, tcMaj, tcSpe)
using TypesPwdChar = TEnsembleDe<TypePwdChar>;
inline constexpr int kNombreTypesPwdChar = 5;
// One limit per class, -1 for none.
using TypeOccurences = std::array<int32_t, kNombreTypesPwdChar>;
inline constexpr TypeOccurences kOccurencesSansLimite{-1, -1, -1, -1, -1};

// Generation alphabet: characters easy to tell apart (no 0, 1, i, l, o, I, L, O).
inline constexpr char16_t kCaracteresGeneration[kNombreTypesPwdChar][47] = {
    u"23456789",
    u"abcdefghjkmnpqrstuvwxyzABCDEFGHJKMNPQRSTUVWXYZ",
    u"abcdefghjkmnpqrstuvwxyz",
    u"ABCDEFGHJKMNPQRSTUVWXYZ",
    u"&$*%!?#@+=",
};

// Generator and checker of passwords and codes. Characters are drawn from the system's
// cryptographic generator, each draw uniform (rejection sampling), so generated passwords cannot
// be predicted.
class TCustomCodage : public TClasseNonInstanciable {
 public:
  // ANombreCaracteres characters from APossibles and AObligatoires, each class of AObligatoires
  // at least once, a class of limit n at most n times; with ASansRepetition no character twice
  // (classes overlap: tcLet holds tcMin and tcMaj). Raises EArgumentOutOfRangeException when the
  // length is below the number of mandatory classes, or when the classes cannot fill it (the
  // distinct characters available without repetition, or classes used up by their limits).
  static String GetRandomString(int32_t ANombreCaracteres, bool ASansRepetition,
                                TypesPwdChar APossibles, TypesPwdChar AObligatoires,
                                const TypeOccurences& AOccurencesMax);
  static String GetRandomString(int32_t ANombreCaracteres, bool ASansRepetition,
                                TypesPwdChar APossibles, TypesPwdChar AObligatoires);
  // The same with the bytes of ASource.
  static String GetRandomString(int32_t ANombreCaracteres, bool ASansRepetition,
                                TypesPwdChar APossibles, TypesPwdChar AObligatoires,
                                const TypeOccurences& AOccurencesMax,
                                ISourceOctetsAleatoires& ASource);

  // Checks a typed string; true when no error is set. Classes are counted with the full ASCII
  // alphabets (a letter counts in tcLet and in tcMin or tcMaj; tcSpe is anything else), and only
  // when AObligatoires is not empty: a class is missing when it is mandatory and absent, or when
  // it appears fewer times than its minimum (-1: none). Forbidden strings are compared ignoring
  // case.
  static bool VerifierString(StringView AString, int32_t ANbCaracteresMin, bool ASansRepetition,
                             TypesPwdChar AObligatoires, std::span<const String> AChainesInterdites,
                             const TypeOccurences& AOccurencesMin, TypesPwdChar& AErrTypesManquants,
                             bool& AErrTropCourt, bool& AErrRepetitions, bool& AErrChaines);
};
