/*
 * Checks the binary form of routing declarations in both directions, against bytes spelled out by
 * hand. One example message and its expected hex text are built separately, so a mistake shared by
 * the writer and the reader would still show. The refusal tests then damage that text or lengthen
 * the example's itinerary, and expect the same format error whatever the damage. The example and
 * its hex text must therefore be changed together.
 */
#include "CommunProduits/Communication/Interlocuteurs/DeclarationsRoutage.h"

#include <gtest/gtest.h>

#include "tests/Support/OctetsHexa.h"
#include "tests/Support/Support.h"

namespace {

const TGUID kX{"{00112233-4455-6677-8899-AABBCCDDEEFF}"};
// The first three groups of the GUID are written low byte first and the last eight bytes in
// reading order, so 00112233 gives 33 22 11 00 while 8899 stays 88 99.
const char* const kGuidX = "33 22 11 00 55 44 77 66 88 99 AA BB CC DD EE FF ";
const char* const kGuidNul = "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 ";
const String kFormatIncorrect = u"Les informations de routage ont un format incorrect";

// X declares itself through the channel I: its description, its step, then I's.
TypeInfoInterlocuteursConnectesPortableEtDeclarant ExempleX() {
  // The two steps cover both shapes: this one names an interlocutor and has no protection JSON,
  // the next has JSON and no identifier.
  TypeInfoEtapeItineraire etapeX{nullptr, true, kX, nullptr};
  TypeInfoEtapeItineraire etapeI{NouveauRefJsonObject({{"canal", "I"}}), false, TGUID(), nullptr};
  TypeInfoInterlocuteurConnectePortable entree{
      kX,      kX,
      kX,      TGUID(),
      3,       NouveauRefJsonObject({{"type", "endpoint"}}),
      TGUID(), {etapeX, etapeI}};
  return {kX, {entree}};
}

// Layout: version 2, the declarer's GUID, the entry count, then for the entry four GUIDs, the
// roles, the JSON preceded by its byte length (hex 13 is 19 characters), one more GUID and the
// step count. A step is its JSON length, the JSON, then a flag byte. The GUID follows only when
// the flag is 1: the first step has length 0, flag 01 and kX, the second has length 0D (13
// characters) and ends at its flag 00.
std::string OctetsExempleX() {
  return std::string("02 00 00 00 ") + kGuidX + "01 00 00 00 " + kGuidX + kGuidX + kGuidX +
         kGuidNul + "03 00 00 00 " + "13 00 00 00 " +
         EnHexa(TBytes{'{', '"', 't', 'y', 'p', 'e', '"', ':', '"', 'e', 'n', 'd', 'p', 'o', 'i',
                       'n', 't', '"', '}'}) +
         " " + kGuidNul + "02 00 00 00 " + "00 00 00 00 01 " + kGuidX + "0D 00 00 00 " +
         EnHexa(TBytes{'{', '"', 'c', 'a', 'n', 'a', 'l', '"', ':', '"', 'I', '"', '}'}) + " 00";
}

TEST(DeclarationsRoutage, TheExampleEntryIsWrittenFieldByFieldAndReadBack) {
  const TBytes octets = EcrireDeclarationsRoutage(ExempleX());
  EXPECT_EQ(EnHexa(octets), OctetsExempleX());

  const TypeInfoInterlocuteursConnectesPortableEtDeclarant lu = LireDeclarationsRoutage(octets);
  EXPECT_EQ(lu.IdInterlocuteurDeclarant, kX);
  ASSERT_EQ(lu.InfoConnectes.size(), 1u);
  const TypeInfoInterlocuteurConnectePortable& entree = lu.InfoConnectes[0];
  EXPECT_EQ(entree.IdInterlocuteurOrig, kX);
  EXPECT_EQ(entree.IdInterlocuteurDeclarant, TGUID());
  EXPECT_EQ(entree.Roles, 3);
  EXPECT_EQ(entree.InfoProtection->GetObjetJson().dump(), R"({"type":"endpoint"})");
  ASSERT_EQ(entree.InfoItineraire.size(), 2u);
  EXPECT_TRUE(entree.InfoItineraire[0].EstInterlocuteur);
  EXPECT_EQ(entree.InfoItineraire[0].IDInterlocuteur, kX);
  EXPECT_FALSE(entree.InfoItineraire[0].InfoProtection_);
  EXPECT_FALSE(entree.InfoItineraire[1].EstInterlocuteur);
  EXPECT_EQ(entree.InfoItineraire[1].InfoProtection_->GetObjetJson().dump(), R"({"canal":"I"})");
  // Writing the object just read must give the same bytes, which also covers the fields not
  // compared one by one above.
  EXPECT_EQ(EcrireDeclarationsRoutage(lu), octets);
}

TEST(DeclarationsRoutage, TheFixedTargetIsWrittenInTheFormattersGuidLayout) {
  // With no entries the payload stops after the zero count, leaving 4 + 16 + 4 = 24 bytes.
  TypeInfoInterlocuteursConnectesPortableEtDeclarant message{kCibleDeclarationsRoutage, {}};
  EXPECT_EQ(EnHexa(EcrireDeclarationsRoutage(message)),
            "02 00 00 00 A5 F1 10 96 31 46 BF 47 9B E7 42 95 80 2E 5F 43 00 00 00 00");
}

TEST(DeclarationsRoutage, AnythingButAWholeVersion2PayloadIsRefused) {
  const std::string exemple = OctetsExempleX();
  const std::string entete = std::string("02 00 00 00 ") + kGuidX;
  // The example's step count, at its place, made negative.
  std::string etapesNegatives = exemple;
  // The search includes the first step's zero JSON length and its flag 01, because "02 00 00 00"
  // alone would match the version at the start.
  const size_t positionEtapes = exemple.find("02 00 00 00 00 00 00 00 01");
  // Eleven characters are the four hex pairs of the count with their three spaces; the replacement
  // reads as -1.
  etapesNegatives.replace(positionEtapes, 11, "FF FF FF FF");
  // In order: versions 1 and 3, one announced entry with nothing behind it, the largest positive
  // entry count, an entry count of -1, the negative step count, one byte too many, and no bytes at
  // all.
  const std::vector<std::string> cas = {
      "01" + exemple.substr(2), "03" + exemple.substr(2),
      entete + "01 00 00 00",   entete + "FF FF FF 7F",
      entete + "FF FF FF FF",   etapesNegatives,
      exemple + " 00",          "",
  };
  for (const std::string& hexa : cas) {
    SCOPED_TRACE(hexa);
    EXPECT_RAISES_MESSAGE(LireDeclarationsRoutage(OctetsHexa(hexa)), Exception, kFormatIncorrect);
  }
  const TBytes octets = OctetsHexa(exemple);
  // Cuts the valid payload at every length short of the whole, so the end falls inside each field
  // in turn and between fields.
  for (size_t longueur = 0; longueur < octets.size(); ++longueur) {
    SCOPED_TRACE(longueur);
    EXPECT_RAISES_MESSAGE(
        LireDeclarationsRoutage(std::span<const uint8_t>(octets.data(), longueur)), Exception,
        kFormatIncorrect);
  }
}

// X's entry with AEtapes steps of its own before the channel's.
TBytes ExempleXAvecEtapes(size_t AEtapes) {
  // AEtapes must be at least 1, since the example already holds one such step and the unsigned
  // subtraction would wrap at 0. The channel's step stays last, so the itinerary has AEtapes + 1
  // steps.
  TypeInfoInterlocuteursConnectesPortableEtDeclarant message = ExempleX();
  TypeItineraire& itineraire = message.InfoConnectes[0].InfoItineraire;
  itineraire.insert(itineraire.begin(), AEtapes - 1, itineraire[0]);
  return EcrireDeclarationsRoutage(message);
}

TEST(DeclarationsRoutage, AnItineraryLongerThanTheBoundIsRefusedAsMalformed) {
  struct TCas {
    size_t Etapes;
    size_t Borne;
    bool Lu;
  };
  // The bound counts the channel's step too and is itself accepted: with a bound of 2, one own
  // step makes 2 and is read, two make 3 and are refused. Likewise 63 own steps pass under the
  // default bound and 64 do not.
  const TCas cas[] = {{63, kEtapesItineraireMaxParDefaut, true},
                      {64, kEtapesItineraireMaxParDefaut, false},
                      {100000, kEtapesItineraireMaxParDefaut, false},
                      {1, 2, true},
                      {2, 2, false}};
  for (const TCas& c : cas) {
    SCOPED_TRACE(c.Etapes);
    const TBytes octets = ExempleXAvecEtapes(c.Etapes);
    if (c.Lu)
      EXPECT_EQ(LireDeclarationsRoutage(octets, c.Borne).InfoConnectes[0].InfoItineraire.size(),
                c.Etapes + 1);
    else
      EXPECT_RAISES_MESSAGE(LireDeclarationsRoutage(octets, c.Borne), Exception, kFormatIncorrect);
  }
}

}  // namespace
