/*
 * Writes delegation objects to their binary form, reads them back and compares both the bytes and
 * the fields. Creer gives the objects fixed modes, spaces and indicators, so that the tests vary
 * only the class, the kind and the entries. CasSansEntree is the smallest such object and the
 * basis of the tests that count byte positions. Ecrire and Lire come from the base fixture, which
 * registers the classes before the suite runs and also reports bytes left unread.
 */
#include "CommunProduits/Securite/Droits/DelegationAuthentification.h"

#include <gtest/gtest.h>

#include <functional>

#include "tests/CommunProduits/Securite/Droits/OutilsObjetsDroits.h"
#include "tests/Support/Support.h"

namespace {

// The lowest and highest ordinals of a 256-bit set, which takes 32 bytes: 255 / 8 is byte 31 and
// 255 % 8 is bit 7, hence the final 80 in the expected bytes.
const TypeOrdinauxEspaces kEspacesBornes{TypeOrdinalEspace{0}, TypeOrdinalEspace{255}};

// The two entries are opposites: one has a text, sets with members and flags true then false, the
// other an empty text, empty sets and flags false then true. A swapped flag or a mishandled empty
// value would show up in the comparison.
std::vector<TypeParametresASDelegation> DeuxEntrees() {
  return {{TGUID("{00112233-4455-6677-8899-AABBCCDDEEFF}"), u"Académie", true,
           TypeModesDeLogin{ML_ModeEnseignant, ML_RovOzozezad},
           TypeOrdinauxEspaces{TypeOrdinalEspace{3}, TypeOrdinalEspace{200}}, false},
          {TGUID("{FFEEDDCC-BBAA-9988-7766-554433221100}"), u"", false, TypeModesDeLogin{},
           TypeOrdinauxEspaces{}, true}};
}

class DelegationAuthentification : public TTestObjetsDroits {
 protected:
  // The two indicators get different values, true then false, so exchanging them in the stream
  // would be noticed.
  template <class T>
  static TPossede<T> Creer(TypeDelegationAuthentification AGenre,
                           std::vector<TypeParametresASDelegation> AParametres) {
    TPossede<T> objet = CreerPossede<T>(TCreationVirtuelle{false});
    objet->Definir(AGenre, {ML_ModeAdministratif}, kEspacesBornes, true, false,
                   std::move(AParametres));
    return objet;
  }
  static TPossede<TDelegationCASAS> CasSansEntree() {
    TPossede<TDelegationCASAS> cas = Creer<TDelegationCASAS>(daCAS, {});
    cas->SetTexteSpecifique(u"x");
    return cas;
  }
  // Class descriptors are compared by address, so the object read must be of the very same class,
  // not a base of it. The specific text is not compared here, as the common base does not give
  // access to it.
  static void ExpectMemesChamps(TDelegationAuthentificationAS& ALu,
                                TDelegationAuthentificationAS& AEcrit) {
    EXPECT_EQ(&ALu.ClasseType(), &AEcrit.ClasseType());
    EXPECT_EQ(ALu.GetGenre(), AEcrit.GetGenre());
    EXPECT_EQ(ALu.GetModesDeLogin(), AEcrit.GetModesDeLogin());
    EXPECT_EQ(ALu.GetEspaces(), AEcrit.GetEspaces());
    EXPECT_EQ(ALu.GetIndicateur1(), AEcrit.GetIndicateur1());
    EXPECT_EQ(ALu.GetIndicateur2(), AEcrit.GetIndicateur2());
    EXPECT_EQ(ALu.GetParametres(), AEcrit.GetParametres());
  }
  // Offset of the entries' count in the bytes of CasSansEntree.
  static constexpr size_t kPositionNombre = 4 + 16 + 4 + 1 + 32 + 1 + 1;
};

// With no entries the layout is fixed: 20 bytes of name, 4 of kind, 1 of modes, 32 of spaces, 2 of
// indicators, 4 for the count of entries, then the text as a 4-byte length and its letter, 0x78
// for x.
TEST_F(DelegationAuthentification, ACasObjectIsItsKindModesSpacesIndicatorsEntriesThenItsText) {
  TPossede<TDelegationCASAS> cas = CasSansEntree();
  const TBytes octets = Ecrire(cas.get());
  // The spaces: bit 0 of the first byte and bit 7 of the last of 32.
  const std::string espaces = "01 " + EnHexa(TBytes(30, 0)) + " 80";
  EXPECT_EQ(EnHexa(octets), HexaNom("TDELEGATIONCASAS") + " 01 00 00 00 01 " + espaces +
                                " 01 00 00 00 00 00 01 00 00 00 78");

  const TObjetPossede lu = Lire(octets);
  // The class must be confirmed first, because the static_cast below does not check it.
  ASSERT_TRUE(lu && lu->ClasseType().HeriteDe(TDelegationCASAS::Classe()));
  auto& relu = static_cast<TDelegationCASAS&>(*lu);
  ExpectMemesChamps(relu, *cas);
  EXPECT_TRUE(relu.GetEspaces().Contient(TypeOrdinalEspace{0}));
  EXPECT_TRUE(relu.GetEspaces().Contient(TypeOrdinalEspace{255}));
  EXPECT_TRUE(relu.GetParametres().empty());
  EXPECT_EQ(relu.GetTexteSpecifique(), u"x");
  // The text must also be reachable through the interface, not just through the class.
  EXPECT_EQ(Supports<IDelegationCASAS>(static_cast<IDelegationCASAS*>(&relu))->GetTexteSpecifique(),
            u"x");
}

TEST_F(DelegationAuthentification, EveryKindRoundTripsWithItsEntriesAndOnlyThreeWriteAText) {
  // Serialiser is called directly on a base object, which gives the fields without the class name
  // that EcrireObjet puts in front. These bytes serve as the reference for the six classes below.
  const TBytes entrees = [] {
    TPossede<TBinaryFormatter> formateur = NouveauFormateur();
    TPossede<TDelegationAuthentificationAS> temoin =
        Creer<TDelegationAuthentificationAS>(daAucune, DeuxEntrees());
    temoin->Serialiser(Binaire(formateur), TFSTout::Classe());
    return OctetsEcrits(Binaire(formateur));
  }();
  const struct {
    std::function<TPossede<TDelegationAuthentificationAS>()> Creer;
    const char* Nom;
    bool AvecTexte;
  } cas[] = {
      {[] { return Creer<TDelegationAuthentificationAS>(daAucune, DeuxEntrees()); },
       "TDELEGATIONAUTHENTIFICATIONAS", false},
      {[] { return Creer<TDelegationCASAS>(daCAS, DeuxEntrees()); }, "TDELEGATIONCASAS", true},
      {[] { return Creer<TDelegationWsFedAS>(daWsFed, DeuxEntrees()); }, "TDELEGATIONWSFEDAS",
       true},
      {[] { return Creer<TDelegationSamlAS>(daSAML, DeuxEntrees()); }, "TDELEGATIONSAMLAS", true},
      {[] { return Creer<TDelegationEduConnectAS>(daEduConnect, DeuxEntrees()); },
       "TDELEGATIONEDUCONNECTAS", false},
      {[] { return Creer<TDelegationOidcAS>(daOidc, DeuxEntrees()); }, "TDELEGATIONOIDCAS", false},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.Nom);
    TPossede<TDelegationAuthentificationAS> objet = c.Creer();
    const TBytes octets = Ecrire(objet.get());
    // The class name, the fields with the entries (the kind aside), the text's empty count.
    const TBytes nom = OctetsHexa(HexaNom(c.Nom));
    // An empty text still costs 4 bytes for its length, so the size alone tells which classes
    // write one: CAS, WsFed and SAML do, the other three do not.
    ASSERT_EQ(octets.size(), nom.size() + entrees.size() + (c.AvecTexte ? 4 : 0));
    EXPECT_TRUE(std::equal(entrees.begin() + 4, entrees.end(), octets.begin() + nom.size() + 4));
    const TObjetPossede lu = Lire(octets);
    ASSERT_TRUE(lu);
    ExpectMemesChamps(static_cast<TDelegationAuthentificationAS&>(*lu), *objet);
  }
}

TEST_F(DelegationAuthentification, ACountTheBytesLeftCannotHoldFailsBeforeAnyEntryIsRead) {
  TBytes octets = Ecrire(CasSansEntree().get());
  octets.resize(60);
  for (int32_t nombre : {100000, 2, -1, INT32_MAX}) {
    SCOPED_TRACE(nombre);
    for (int i = 0; i < 4; ++i)
      octets[kPositionNombre + i] = static_cast<uint8_t>(static_cast<uint32_t>(nombre) >> (8 * i));
    EXPECT_RAISES_MESSAGE(Lire(octets), Exception, u"Erreur de lecture du flux");
  }
}

TEST_F(DelegationAuthentification, AKindOrSetOutsideItsTypeIsAReadingError) {
  const TBytes octets = Ecrire(CasSansEntree().get());
  // The name takes 4 bytes of length and 16 letters, so the kind starts at byte 20 and the modes
  // at byte 24.
  const size_t positionGenre = 4 + 16;
  const size_t positionModes = positionGenre + 4;
  // Each row spoils one byte. Kind 6 is just outside the accepted values; 0x80 in the fourth byte
  // turns kind 1 into 0x80000001, which shows that all four bytes count; 0x08 sets bit 3 of the
  // modes, which no mode uses.
  for (const auto& [position, valeur] : {std::pair<size_t, uint8_t>{positionGenre, 6},
                                         {positionGenre + 3, 0x80},
                                         {positionModes, 0x08}}) {
    // A fresh copy for each row, so that one spoilt byte does not hide the effect of the next.
    TBytes altere = octets;
    altere[position] = valeur;
    EXPECT_RAISES_MESSAGE(Lire(altere), Exception, u"Erreur de lecture du flux");
  }
}

}  // namespace
