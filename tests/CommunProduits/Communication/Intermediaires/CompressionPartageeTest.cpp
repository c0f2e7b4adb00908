// The intermediaries of one thread deflate and inflate through one pair of zlib streams: a block
// must come out as if its channel had streams of its own, and a damaged block must not spoil the
// streams for the next channel.

#include <gtest/gtest.h>

#include <random>

#include "CommunProduits/Objets/Nombres/Hexa.h"
#include "CommunProduits/Securite/Crypto/Hachage.h"
#include "tests/CommunProduits/Communication/Intermediaires/IntermediairesEssai.h"

namespace IntermediairesEssai {
namespace {

// The same size and seed give the same bytes everywhere, since the standard fixes the output of
// mt19937; the captured digests depend on it. Words are added until ATaille is reached, then the
// excess is cut, so the last word may be incomplete. The modulus must match the number of words.
TBytes TexteDeMots(size_t ATaille, uint32_t AGraine) {
  static const char* const kMots[] = {"emploi ", "du ",    "temps ", "salle ", "classe ",
                                      "cours ",  "lundi ", "8h00 ",  "prof ",  "groupe "};
  std::mt19937 generateur(AGraine);
  TBytes octets;
  while (octets.size() < ATaille) {
    const std::string_view mot = kMots[generateur() % 10];
    octets.insert(octets.end(), mot.begin(), mot.end());
  }
  octets.resize(ATaille);
  return octets;
}

// The size is also the seed, so equal sizes give equal bytes. Unlike the word text, this leaves
// deflate almost nothing to shorten.
TBytes OctetsAuHasard(size_t ATaille) {
  std::mt19937 generateur(static_cast<uint32_t>(ATaille));
  TBytes octets(ATaille);
  for (uint8_t& octet : octets) octet = static_cast<uint8_t>(generateur());
  return octets;
}

// Adds two intermediaries to the one of the base fixture, on channels kCanal + 1 and kCanal + 2.
// The three share the interlocutor, the connector and the session key, so a test tells them apart
// by channel number alone.
class CompressionPartagee : public Intermediaire {
 protected:
  void SetUp() override {
    Intermediaire::SetUp();
    for (const uint64_t canal : {kCanal + 1, kCanal + 2})
      Autres.push_back(CreerReference<TIntermediaireServiceCommunication>(
          IPtr<IInterlocuteur>(Interlocuteur.get()), Liste,
          IPtr<IConnecteurServiceCommunication>(Connecteur.get()), Aiguillage, canal,
          u"{\"type\":\"essai\"}"));
    for (TIntermediaireServiceCommunication* intermediaire : Canaux())
      intermediaire->SetCle(CleSessionEssai());
  }
  // The added intermediaries were given the base fixture's interlocutor and connector, so they are
  // closed and released before the base takes those down.
  void TearDown() override {
    for (const auto& autre : Autres) autre->Fermer();
    Autres.clear();
    Intermediaire::TearDown();
  }

  // The index is the offset from kCanal, which the tests rely on to match an intermediary with its
  // channel. The pointers are borrowed from the fixture and end with it.
  std::vector<TIntermediaireServiceCommunication*> Canaux() {
    return {Intermediaire_.get(), Autres[0].get(), Autres[1].get()};
  }

  std::vector<IPtr<TIntermediaireServiceCommunication>> Autres;
};

// Frames captured from intermediaries that each had streams of their own: the same messages,
// interleaved over three channels, must give the same bytes (SHA-256 of each frame).
TEST_F(CompressionPartagee, LesTramesDeTroisCanauxEntrelacesSontInchangees) {
  const struct {
    size_t Canal;
    int32_t Genre;
    TBytes Charge;
    const char16_t* Empreinte;
  } envois[] = {
      {0, 0x404, TexteDeMots(70000, 1),
       u"B30D80D47411B0AE445227D334D06A0625FC212F8FFEF91DB1B04FE59C5CF8CF"},
      {1, 0x404, {1, 2, 3}, u"D6D89EE562078AA9B4942F70846D9711BD28D6C61F6615799F5CD55B455BFE08"},
      {2, 0x408, TexteDeMots(300, 2),
       u"AE9A1693DA9204CB70C6425B96C88772A88D9CBA81B393B8D9366D570FDD65A9"},
      {0, 0x504, OctetsAuHasard(2000),
       u"E8F006C794F6C8DD5FC392F8AAA1C738934146F696AE12319DE3C487DA316D9B"},
      {1, 0x404, TexteDeMots(70000, 1),
       u"A4F1C0EAC631B0D174C17DA32B46E4658663384CFE729F2C53E3F12A1212C17D"},
      {2, 0x404, {}, u"7F0B58F7E73E5AD21FE41F4C5F33AE6272B10B3508974BF189D1242BCC014817"},
      {0, 0x408, TexteDeMots(5000, 3),
       u"32DED764373E80C21FDD516BDA93D75A4443B55CDBB650A7293BE15320BF2065"},
      {1, 0x504, TexteDeMots(300, 2),
       u"C93937F8BA6901A1CC51750216510C76987902E5DC0ECEB83ADFB9885078A78B"},
      {2, 0x404, OctetsAuHasard(70000),
       u"25D804981C914AFFBD42E7A36EDC2B1B7D97E35AB62BB5309BDB04421FBAF92F"},
  };
  // Exchange numbers follow the rows, 1 to 9, across all channels. The rows at indexes 0 and 4
  // send the same text, but as exchanges 1 and 5 and on different channels, hence different
  // digests. Moving a row would invalidate captured values.
  int32_t echange = 1;
  for (const auto& envoi : envois)
    Canaux()[envoi.Canal]->TraiterMessage(nullptr, kSource, kCible, echange++, envoi.Genre,
                                          envoi.Charge);

  // Stops the test here if a message gave no frame or several, since the loop below pairs frames
  // and rows by index.
  ASSERT_EQ(Connecteur->Envois.size(), std::size(envois));
  for (size_t i = 0; i < std::size(envois); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(Connecteur->Envois[i].Canal, kCanal + envois[i].Canal);
    EXPECT_EQ(OctetsEnHexa(Sha256Octets(Connecteur->Envois[i].Donnees), true), envois[i].Empreinte);
  }
}

// A block that stops inflating half-way, or inflates to garbage, closes its own channel; the
// thread's streams then inflate the next channel's block as if nothing had happened.
TEST_F(CompressionPartagee, UnBlocEndommageFermeSonCanalEtLeSuivantPasse) {
  const TBytes charge = TexteDeMots(20000, 4);
  const TBytes compresse =
      Compression.Compresser(EcrireBlocClair(0x404, kSource, kCible, 1, charge));
  TBytes altere = compresse;
  // The first eight bytes stay intact, then offsets 8, 13, 18 and so on change. XOR with a
  // non-zero value alters each byte it touches.
  for (size_t i = 8; i < altere.size(); i += 5) altere[i] ^= 0x5A;
  const struct {
    const char* Cas;
    size_t Canal;
    TBytes Bloc;
  } cas[] = {
      {"tronqué", 1, TBytes(compresse.begin(), compresse.begin() + compresse.size() / 2)},
      {"altéré", 2, altere},
  };
  const IPtr<IChiffreur> chiffreur = ChiffreurDepuisSecret(CleSessionEssai());
  // Built once and received in both passes, on the base channel, which must stay open throughout.
  const TBytes bon = ConstruireTrame(17, {SousMessage(0x404, charge, 2)});
  for (const auto& c : cas) {
    SCOPED_TRACE(c.Cas);
    Connecteur->Fermetures.clear();
    Interlocuteur->Recus.clear();
    // The block is damaged before it is encrypted, so it decrypts to exactly those damaged bytes
    // and the fault is met at inflating. Each case has its own channel because the failure closes
    // it.
    Connecteur->Recevoir(
        kCanal + c.Canal,
        ConstruireTrame(17, {TypeSousMessage{0x404, chiffreur->Chiffrer(c.Bloc)}}));
    ASSERT_EQ(Connecteur->Fermetures.size(), 1u);
    EXPECT_EQ(Connecteur->Fermetures[0].Canal, kCanal + c.Canal);
    EXPECT_EQ(Connecteur->Fermetures[0].Raison, kMessageFormatIncorrect);
    EXPECT_TRUE(Interlocuteur->Recus.empty());

    Connecteur->Recevoir(kCanal, bon);
    // Still the one closure of the damaged channel: the good frame added none.
    EXPECT_EQ(Connecteur->Fermetures.size(), 1u);
    ASSERT_EQ(Interlocuteur->Recus.size(), 1u);
    EXPECT_EQ(Interlocuteur->Recus[0].Octets, charge);
  }
}

}  // namespace
}  // namespace IntermediairesEssai
