/*
 * Checks that LireParametres reads exactly the bytes a given version stored, no more and no fewer.
 * Bloc builds a block of name, filler values and end marker; the test sets the version, lets the
 * parameters read, then reads the marker from the same formatter. Damaged blocks must make the
 * read throw.
 */
#include "relay/utilisateurs/ParametresSaisieMotsDePasseAvantV10.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <memory>

#include "CommunProduits/Serialisation/BinaryFormatter.h"
#include "relay/base/Erreurs/ExceptionsNet.h"
#include "tests/Support/InfosNetBaseEssai.h"
#include "tests/Support/Support.h"
#include "tests/relay/base/EssaiNetBase.h"

namespace {

class ParametresSaisieMotsDePasseAvantV10 : public TEssaiNetBase {};

// The name "psm", the values, then a marker that must be read next.
TBytes Bloc(size_t AOctetsValeurs) {
  // Filled in place: GCC 12 sees an overflow that is not there in inserts after a short list.
  const uint8_t nom[] = {3, 0, 0, 0, 'p', 's', 'm'};
  // Little-endian form of 0xDEADBEEF. A reader stopping one byte early would get 0xADBEEF11
  // instead, because the filler is 0x11.
  const uint8_t marque[] = {0xEF, 0xBE, 0xAD, 0xDE};
  // For 22 value bytes the block is 7 + 22 + 4 = 33 bytes long.
  TBytes octets(sizeof nom + AOctetsValeurs + sizeof marque, 0x11);
  std::copy(std::begin(nom), std::end(nom), octets.begin());
  std::copy(std::begin(marque), std::end(marque), octets.end() - sizeof marque);
  return octets;
}

TEST_F(ParametresSaisieMotsDePasseAvantV10, EachVersionConsumesItsValuesAndStopsBeforeTheNext) {
  const struct {
    TypeVersion Version;
    // Size of the values alone, without the name. From version 10 on it is 0, yet the name is
    // still consumed, or the marker would not come next.
    size_t Octets;
  } cas[] = {{{9, 3}, 22},    {{8, 0, 7}, 22}, {{8, 0, 3}, 21}, {{8, 0, 1}, 21},
             {{8, 0, 0}, 18}, {{7, 2}, 13},    {{6, 0, 1}, 13}, {{6, 0, 0}, 8},
             {{6}, 8},        {{10}, 0},       {{10, 0}, 0},    {{14}, 0}};
  for (const auto& c : cas) {
    SCOPED_TRACE(EnUtf8(c.Version.EnChaine()));
    const auto infos = CreerReference<TInfosNetBaseEssai>();
    infos->Version = c.Version;
    auto lecteur = CreerPossede<TBinaryFormatter>(TEncodage::UTF8(),
                                                  std::make_unique<TFluxMemoire>(Bloc(c.Octets)));
    IBinaryFormatter& formateur = *lecteur;
    TNetParametresSaisieMotsDePasseAvantV10 parametres(*infos);
    parametres.LireParametres(formateur);
    EXPECT_EQ(formateur.LireNaturel32(), 0xDEADBEEFu);
  }
}

TEST_F(ParametresSaisieMotsDePasseAvantV10, AWrongNameOrAShortBlockFails) {
  const auto infos = CreerReference<TInfosNetBaseEssai>();
  infos->Version = {9};
  TBytes autre = Bloc(22);
  // Index 6 is the last letter of the name, after the four length bytes. The length stays 3, so
  // just the comparison of the text can reject it.
  autre[6] = 'n';
  auto lecteur =
      CreerPossede<TBinaryFormatter>(TEncodage::UTF8(), std::make_unique<TFluxMemoire>(autre));
  TNetParametresSaisieMotsDePasseAvantV10 parametres(*infos);
  IBinaryFormatter& formateur = *lecteur;
  EXPECT_THROW(parametres.LireParametres(formateur), EExceptionLectureFichier);
  const TBytes bloc = Bloc(22);
  // 20 bytes hold the whole name and 13 of the 22 value bytes, so the failure comes while reading
  // values, not the name.
  auto tronque = CreerPossede<TBinaryFormatter>(
      TEncodage::UTF8(), std::make_unique<TFluxMemoire>(TBytes(bloc.begin(), bloc.begin() + 20)));
  IBinaryFormatter& formateurTronque = *tronque;
  EXPECT_ANY_THROW(parametres.LireParametres(formateurTronque));
}

}  // namespace
