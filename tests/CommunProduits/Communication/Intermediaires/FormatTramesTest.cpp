/*
 * Checks the bytes of frames, clear blocks, older messages and compressed streams, and the refusal
 * of damaged ones. Expected bytes are mostly written out by hand with Entier and Concatener, and
 * what a builder gives is then handed to the matching reader. Damaged copies must raise
 * kFormatIncorrect, which keeps one message for truncated, overlong and inconsistent input alike.
 * The compression tests reuse one object over several calls, so they also show that an earlier
 * stream or a failure leaves nothing behind. Two tests measure the peak of allocations, because
 * there the point is what hostile sizes cost and not just that they fail.
 */
#include "CommunProduits/Communication/Intermediaires/FormatTrames.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <utility>

#include "CommunProduits/Base/Exception.h"
#include "CommunProduits/Communication/Intermediaires/CompressionTrames.h"
#include "CommunProduits/Objets/Options/OptionsLibrairies.h"
#include "CommunProduits/Serialisation/BinaryFormatter.h"
#include "tests/Support/MesureAllocations.h"
#include "tests/Support/OctetsHexa.h"
#include "tests/Support/Support.h"

namespace {

const String kFormatIncorrect = kMessageFormatIncorrect;

// Low byte first. The passage through uint32_t keeps the shifts well defined for negative values:
// Entier(-4) gives FC FF FF FF.
TBytes Entier(int32_t AValeur) {
  const auto v = static_cast<uint32_t>(AValeur);
  return {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16),
          static_cast<uint8_t>(v >> 24)};
}

// Joins the parts in order with nothing between them, so lengths have to be given as parts of
// their own.
TBytes Concatener(std::initializer_list<TBytes> AParties) {
  TBytes tout;
  for (const TBytes& partie : AParties) tout.insert(tout.end(), partie.begin(), partie.end());
  return tout;
}

TEST(FormatTrames, UneTrameSeRelitEnSesSousMessagesDansLOrdre) {
  // Each length counts the four bytes of flags as well as the data: three bytes of data give 7, a
  // single one gives 5.
  const std::vector<TypeSousMessage> sousMessages{{0x20, {1, 2, 3}}, {0x4, {6}}, {0x8, {9}}};
  const TBytes trame = ConstruireTrame(17, sousMessages);
  const TBytes attendue = Concatener({Entier(17),
                                      Entier(3),
                                      Entier(7),
                                      Entier(0x20),
                                      {1, 2, 3},
                                      Entier(5),
                                      Entier(4),
                                      {6},
                                      Entier(5),
                                      Entier(8),
                                      {9}});
  EXPECT_EQ(trame, attendue);
  const auto lus = DecouperTrame(trame);
  ASSERT_EQ(lus.size(), 3u);
  // The views start at the flags, after the length, and point into the frame; they are copied here
  // just to be compared.
  EXPECT_EQ(TBytes(lus[0].begin(), lus[0].end()), Concatener({Entier(0x20), {1, 2, 3}}));
  EXPECT_EQ(TBytes(lus[1].begin(), lus[1].end()), Concatener({Entier(4), {6}}));
  EXPECT_EQ(TBytes(lus[2].begin(), lus[2].end()), Concatener({Entier(8), {9}}));
}

TEST(FormatTrames, UnSousMessageSeulAvecSaPlaceDevientSaTrameSurPlace) {
  // The third member says how many leading bytes are room and not data. The 0xEE filler makes any
  // of that room that leaked into the frame visible.
  TypeSousMessage avecPlace{0x104, TBytes(kPlaceEnTeteSousMessage, 0xEE), kPlaceEnTeteSousMessage};
  avecPlace.Chiffre.insert(avecPlace.Chiffre.end(), {1, 2, 3});
  // Taken after the insertion, which may reallocate. Moving a vector keeps its buffer, so the same
  // address at the end proves that the header was written into the room.
  const uint8_t* octets = avecPlace.Chiffre.data();
  std::vector<TypeSousMessage> seul;
  seul.push_back(std::move(avecPlace));
  const TBytes trame = ConstruireTrame(17, std::move(seul));
  EXPECT_EQ(trame, ConstruireTrame(17, {{0x104, {1, 2, 3}}}));
  EXPECT_EQ(trame.data(), octets) << "the lone sub-message was copied";
  // Beside others, the room is skipped.
  const TypeSousMessage place{0x8, Concatener({TBytes(kPlaceEnTeteSousMessage, 0xEE), {9}}),
                              kPlaceEnTeteSousMessage};
  // With two sub-messages the result must equal the one built without any room, so the filler is
  // left out of both the length and the data.
  EXPECT_EQ(ConstruireTrame(17, {{0x20, {1}}, place}),
            ConstruireTrame(17, {{0x20, {1}}, {0x8, {9}}}));
}

TEST(FormatTrames, LaTrameVideFaitHuitOctetsEtNeDonneRien) {
  EXPECT_EQ(ConstruireTrame(17, {}), Concatener({Entier(17), Entier(0)}));
  EXPECT_TRUE(DecouperTrame(ConstruireTrame(17, {})).empty());
}

TEST(FormatTrames, UneTrameIncompleteOuTropLongueEstRefusee) {
  // The smallest sub-message takes 9 bytes: 4 of length, 4 of flags, 1 of data. In the third case
  // the frame has 21 bytes, (21 - 8) / 9 is 1, and a count of 2 is refused. A length must thus be
  // at least 5, and the last sub-message must end exactly where the frame does.
  const struct {
    const char* Cas;
    TBytes Trame;
  } cas[] = {
      {"moins de 8 octets", {17, 0, 0, 0, 0, 0, 0}},
      {"un octet après la trame vide", Concatener({Entier(17), Entier(0), {0}})},
      {"N au-delà de (longueur - 8) / 9",
       Concatener({Entier(17), Entier(2), Entier(5), TBytes(9, 0)})},
      {"N négatif", Concatener({Entier(17), Entier(-1)})},
      {"N immense sans les octets", Concatener({Entier(17), Entier(0x7FFFFFFF), Entier(0)})},
      {"longueur négative", Concatener({Entier(17), Entier(1), Entier(-4), TBytes(5, 0)})},
      {"longueur 0", Concatener({Entier(17), Entier(1), Entier(0), TBytes(5, 0)})},
      {"longueur 4, les drapeaux seuls", Concatener({Entier(17), Entier(1), Entier(4), Entier(0)})},
      {"longueurs 1 à 3",
       Concatener(
           {Entier(17), Entier(3), Entier(1), {0}, Entier(2), {0, 0}, Entier(3), {0, 0, 0}})},
      {"longueur au-delà de la fin",
       Concatener({Entier(17), Entier(1), Entier(6), {1, 2, 3, 4, 5}})},
      {"octet après le dernier", Concatener({Entier(17), Entier(1), Entier(5), TBytes(5, 1), {2}})},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.Cas);
    EXPECT_RAISES_MESSAGE(DecouperTrame(c.Trame), Exception, kFormatIncorrect);
  }
}

TEST(FormatTrames, UneTrameDeSousMessagesTropCourtsEstRefuseeSansRienReserver) {
  // 1 MiB of 4-byte sub-messages: each view would take 16 bytes, four times the frame.
  TBytes trame = Concatener({Entier(17), Entier(0)});
  // 8 bytes of header and 131071 times 8 bytes make exactly 1 MiB. At 9 bytes or more each, such a
  // frame could hold 116507 sub-messages at most, so the count alone is enough to refuse it.
  const int32_t nombre = 131071;
  for (int32_t i = 0; i < nombre; ++i) {
    const TBytes sousMessage = Concatener({Entier(4), Entier(0x20)});
    trame.insert(trame.end(), sousMessage.begin(), sousMessage.end());
  }
  const TBytes compte = Entier(nombre);
  // The count sits at offset 4, after the version; it was written as 0 and is replaced once the
  // frame is complete.
  std::copy(compte.begin(), compte.end(), trame.begin() + 4);
  TMesureAllocations mesure;
  EXPECT_RAISES_MESSAGE(MesurerAllocations(mesure, [&] { DecouperTrame(trame); }), Exception,
                        kFormatIncorrect);
  // Under 1 KiB at the peak: the refusal comes before any table of views is reserved for the
  // announced count.
  EXPECT_LT(mesure.Pic, 1024u);
}

TEST(FormatTrames, LeBlocClairPorteSesChampsEtRefuseCeQuiNeConcordePas) {
  const TGUID source{"{11111111-2222-3333-4455-66778899AABB}"};
  const TGUID cible{"{CCCCCCCC-DDDD-EEEE-FF00-112233445566}"};
  const TBytes bloc = EcrireBlocClair(0x404, source, cible, -5, TBytes{7, 8});
  // 44 bytes come before the data: the flags (4), two identifiers (32), the exchange number (4)
  // and the length of the data (4). Two bytes of data make 46.
  ASSERT_EQ(bloc.size(), 46u);
  const TypeBlocClair lu = LireBlocClair(bloc, 0x404);
  EXPECT_EQ(lu.IdSource, source);
  EXPECT_EQ(lu.IdCible, cible);
  EXPECT_EQ(lu.IdEchange, -5);
  EXPECT_EQ(TBytes(lu.Donnees.begin(), lu.Donnees.end()), (TBytes{7, 8}));

  const TBytes vide = EcrireBlocClair(0x4, source, cible, 1, {});
  ASSERT_EQ(vide.size(), 44u);
  EXPECT_TRUE(LireBlocClair(vide, 0x4).Donnees.empty());

  // The reader is told which flags to expect; a block written with 0x404 is refused when read for
  // 0x4, though it is otherwise intact.
  EXPECT_RAISES_MESSAGE(LireBlocClair(bloc, 0x4), Exception, kFormatIncorrect);
  // One byte less than the 44 that an empty block needs.
  EXPECT_RAISES_MESSAGE(LireBlocClair(std::span(vide).first(43), 0x4), Exception, kFormatIncorrect);
  TBytes longueurFausse = bloc;
  // Offset 40 is the low byte of the data length: 3 bytes are announced where 2 follow.
  longueurFausse[40] = 3;
  EXPECT_RAISES_MESSAGE(LireBlocClair(longueurFausse, 0x404), Exception, kFormatIncorrect);
  // With bytes 40 and 43 at FF the length reads 0xFF0000FF, which is negative as a signed integer
  // and must not pass for a small one.
  longueurFausse[40] = 0xFF;
  longueurFausse[43] = 0xFF;
  EXPECT_RAISES_MESSAGE(LireBlocClair(longueurFausse, 0x404), Exception, kFormatIncorrect);
}

TEST(FormatTrames, LaReponseAncienneEstReecriteDansLesDeuxSens) {
  // The leading byte and the four bytes after it change places, and three bytes of padding follow
  // the leading byte: 8 bytes become 11.
  const TBytes reponse{0x01, 0x03, 0x00, 0x00, 0x00, 'x', 'y', 'z'};
  const TBytes corps = CorpsReponseAncien(reponse);
  EXPECT_EQ(corps, (TBytes{0x03, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 'x', 'y', 'z'}));
  TBytes bourrageQuelconque = corps;
  // Offset 5 is the first byte of the padding. Reading skips it whatever its value, so the round
  // trip still gives the first response.
  bourrageQuelconque[5] = 0xAA;
  EXPECT_EQ(ReponseDepuisCorpsAncien(bourrageQuelconque), reponse);
  // A body too short for its padding gives what it has, without reading past its end.
  EXPECT_EQ(ReponseDepuisCorpsAncien(TBytes{0, 0, 0, 0, 1, 9}), (TBytes{1, 0, 0, 0, 0}));
  // Four bytes cannot hold both the integer and the single byte, so both directions refuse them.
  EXPECT_RAISES_MESSAGE(CorpsReponseAncien(TBytes{1, 0, 0, 0}), Exception, kFormatIncorrect);
  EXPECT_RAISES_MESSAGE(ReponseDepuisCorpsAncien(TBytes{1, 0, 0, 0}), Exception, kFormatIncorrect);
}

TEST(FormatTrames, LaRequeteAncienneCommenceParLeGuidFixeQuiEstIgnoreALaLecture) {
  const TBytes corps = CorpsRequeteAncien(TBytes{5, 6});
  EXPECT_EQ(corps, Concatener({OctetsHexa("EACA7617FEEAE141B08C067413C03608"), {5, 6}}));
  TBytes autrePrefixe = corps;
  // The 16 bytes of the prefix are skipped by their length and not compared; a changed first byte
  // alters nothing in what is read.
  autrePrefixe[0] ^= 0xFF;
  EXPECT_EQ(RequeteDepuisCorpsAncien(autrePrefixe), (TBytes{5, 6}));
  // One byte short of the prefix. A body too short to hold it is refused, even though its value
  // would not matter.
  EXPECT_RAISES_MESSAGE(RequeteDepuisCorpsAncien(std::span(corps).first(15)), Exception,
                        kFormatIncorrect);
}

TEST(FormatTrames, LEnTeteAncienFait36OctetsEtAnnonceExactementLeCorps) {
  TBytes message;
  EcrireEnTeteAncien(message, 0x104, 9, kGenreReponseAncien, 3);
  // Five fields of 4 bytes and 16 closing bytes make the 36.
  EXPECT_EQ(message, Concatener({Entier(3),
                                 Entier(0x104),
                                 Entier(9),
                                 Entier(3),
                                 {1, 0, 0, 0},
                                 OctetsHexa("092EDC7A0C7363498A5E92A1C1D75FB8")}));
  message.insert(message.end(), {1, 2, 3});
  const TypeEnTeteAncien lu = LireMessageAncien(message);
  EXPECT_EQ(lu.Autorisations, 0x104);
  EXPECT_EQ(lu.IdEchange, 9);
  EXPECT_EQ(lu.Genre, kGenreReponseAncien);
  EXPECT_EQ(TBytes(lu.Corps.begin(), lu.Corps.end()), (TBytes{1, 2, 3}));

  // The header announces 3 bytes of body and 4 now follow: an excess is refused just like a lack.
  message.push_back(4);
  EXPECT_RAISES_MESSAGE(LireMessageAncien(message), Exception, kFormatIncorrect);
  // 35 bytes cut into the header itself, before any body.
  EXPECT_RAISES_MESSAGE(LireMessageAncien(std::span(message).first(35)), Exception,
                        kFormatIncorrect);
}

TEST(CompressionTrames, UnFluxReutiliseDonneLesOctetsDUnFluxNeuf) {
  TCompressionTrames reutilise;
  const TBytes premier(3000, 'a');
  TBytes second;
  for (int i = 0; i < 500; ++i) second.push_back(static_cast<uint8_t>(i * 7));
  // The first stream fills the compressor's history with 'a'. If any of it survived into the next
  // call, the second stream could differ from that of a new object.
  reutilise.Compresser(premier);
  TCompressionTrames neuf;
  EXPECT_EQ(reutilise.Compresser(second), neuf.Compresser(second));
  // Python's zlib.compress(b"abc"), the default level.
  EXPECT_EQ(reutilise.Compresser(TBytes{'a', 'b', 'c'}), OctetsHexa("789C4B4C4A0600024D0127"));
  // The second argument is the largest size accepted, and the exact size of 500 still passes.
  EXPECT_EQ(reutilise.Decompresser(reutilise.Compresser(second), 500), second);
}

// The pieces are deflated as one stream: the bytes of the stream of their concatenation, however
// they are cut. Inflating grows its output from what the stream gave so far: a block that expands
// a thousandfold comes back whole, and its exact size is still the bound.
TEST(CompressionTrames, DesMorceauxDonnentLeFluxDeLeurConcatenationEtReviennentEntiers) {
  TBytes texte;
  for (int i = 0; i < 200000; ++i) texte.push_back(static_cast<uint8_t>("salle 12 "[i % 9]));
  TBytes aleatoire(70000);
  // A fixed seed gives the same bytes on each run, so a failure can be reproduced.
  std::mt19937 generateur(7);
  for (uint8_t& octet : aleatoire) octet = static_cast<uint8_t>(generateur());
  const TBytes zeros(1 << 20, 0);
  // Text that repeats, bytes that hardly compress and a long run of zeros. as_const gives the
  // three pointers one type, which the braced list needs.
  for (const TBytes* clair : {&std::as_const(texte), &std::as_const(aleatoire), &zeros}) {
    SCOPED_TRACE(clair->size());
    TCompressionTrames compression;
    const TBytes attendu = compression.Compresser(*clair);
    const std::span<const uint8_t> tout(*clair);
    // The second piece is empty: it must neither end the stream nor change its bytes.
    const std::span<const uint8_t> morceaux[] = {tout.first(44), tout.subspan(44, 0),
                                                 tout.subspan(44, 1000), tout.subspan(1044)};
    TTamponOctets compresse;
    compression.Compresser(morceaux, compresse);
    EXPECT_EQ(TBytes(compresse.begin(), compresse.end()), attendu);
    TTamponOctets lu;
    compression.Decompresser(attendu, clair->size(), lu);
    EXPECT_TRUE(TBytes(lu.begin(), lu.end()) == *clair);
    TTamponOctets court;
    // One byte below the real size is refused, so growing the output step by step does not loosen
    // the limit.
    EXPECT_RAISES_MESSAGE(compression.Decompresser(attendu, clair->size() - 1, court), Exception,
                          kFormatIncorrect);
  }
}

TEST(CompressionTrames, LaDecompressionSArreteALaTailleMaximale) {
  TCompressionTrames compression;
  const TBytes clair(100000, 0);
  const TBytes compresse = compression.Compresser(clair);
  EXPECT_EQ(compression.Decompresser(compresse, 100000), clair);
  EXPECT_RAISES_MESSAGE(compression.Decompresser(compresse, 99999), Exception, kFormatIncorrect);
  // The last 6 bytes are the 4 of zlib's checksum and 2 of compressed data. The stream never
  // reaches its end, and this is refused although the limit of 200000 leaves ample room.
  TBytes tronque(compresse.begin(), compresse.end() - 6);
  EXPECT_RAISES_MESSAGE(compression.Decompresser(tronque, 200000), Exception, kFormatIncorrect);
  TBytes abime = compresse;
  // The first byte of a zlib stream names its method; 0 is not deflate, so the header is refused
  // at once.
  abime[0] = 0;
  EXPECT_RAISES_MESSAGE(compression.Decompresser(abime, 200000), Exception, kFormatIncorrect);
  // Still usable after a failure.
  EXPECT_EQ(compression.Decompresser(compresse, 100000), clair);
}

TEST(CompressionTrames, DesZerosQuiSeDecompressentAuPlafondEnChainesVidesTiennentLeBudget) {
  // 64 MiB of zeros read as an array of empty strings: its count, then each string's count.
  const size_t taille = OptionsLibrairies().Interlocuteur.TailleMaxMessage;
  TBytes clair(taille, 0);
  // At 64 MiB this is 16777215 strings. With the 4 bytes of the count they fill the buffer
  // exactly, so the error expected below does not come from missing data.
  const TBytes compte = Entier(static_cast<int32_t>((taille - 4) / 4));
  std::copy(compte.begin(), compte.end(), clair.begin());
  TCompressionTrames compression;
  const TBytes compresse = compression.Compresser(clair);
  // Frees the plain bytes before the measured part, which has to build its own copy.
  clair = TBytes();
  // Deflate shrinks zeros about 1030 times at best, which brings 64 MiB down to some 65000 bytes.
  EXPECT_LT(compresse.size(), 70000u);
  TMesureAllocations mesure;
  // Decompression happens inside the lambda, so the measured peak includes the decompressed bytes
  // as well as the strings built from them.
  const auto lire = [&] {
    auto lecteur = CreerPossede<TBinaryFormatter>(
        TEncodage::UTF8(),
        std::make_unique<TFluxMemoire>(compression.Decompresser(compresse, taille)));
    IBinaryFormatter& formateur = *lecteur;
    formateur.GetMethodesParametrees().Lire<std::vector<String>>();
  };
  EXPECT_RAISES_MESSAGE(MesurerAllocations(mesure, lire), Exception, u"Erreur de lecture du flux");
  // The limit grows with the size of the message: empty strings cost far more in memory than their
  // 4 bytes in the stream, and reading has to stop before that gets out of hand.
  EXPECT_LE(mesure.Pic, kFacteurBudgetLecture * taille + kMargeBudgetLecture);
}

}  // namespace
