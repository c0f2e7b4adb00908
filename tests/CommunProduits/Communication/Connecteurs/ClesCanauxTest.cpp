#include "CommunProduits/Communication/Connecteurs/ClesCanaux.h"

#include <gtest/gtest.h>

#include "CommunProduits/Communication/Interlocuteurs/MessagesInterlocuteur.h"
#include "tests/CommunProduits/Communication/Interlocuteurs/LiaisonInterlocuteursEssai.h"
#include "tests/Support/Support.h"

namespace {

using namespace InterlocuteursEssai;

// Its last byte is zero, and IdEtape changes only that byte: the step at position 0 therefore has
// this very GUID, while the steps after it differ from it.
const TGUID kPropre{"{11111111-0000-0000-0000-000000000000}"};

// The step of position AIndex: "I" an interlocutor whose GUID ends with AIndex, "C" a channel end.
TGUID IdEtape(size_t AIndex) {
  TGUID id = kPropre;
  id.D4[7] = static_cast<uint8_t>(AIndex);
  return id;
}

TypeItineraire Itineraire(const std::string& AEtapes) {
  TypeItineraire itineraire;
  for (size_t i = 0; i < AEtapes.size(); ++i)
    itineraire.push_back(AEtapes[i] == 'I'
                             ? TypeInfoEtapeItineraire{nullptr, true, IdEtape(i), nullptr}
                             : TypeInfoEtapeItineraire{});
  return itineraire;
}

TEST(IdentifierCanalAChiffrer, FindsTheLastChannelAndTheInterlocutorThatFollowsIt) {
  constexpr int kEchec = -2;
  constexpr int kPropreId = -1;
  struct Cas {
    const char* Etapes;
    int Attendu;  // the position of the owner's step, kPropreId or kEchec
  } const kCas[] = {
      {"ICC", kPropreId},  // ends with a channel after a channel end: our own channel
      {"ICCI", 3},         // an interlocutor after the channel owns it
      {"II", kEchec},      // no channel
      {"", kEchec},       {"C", kEchec},         {"I", kEchec},   {"CC", kPropreId},
      {"CCI", 2},         {"ICCICC", kPropreId}, {"ICCICCI", 6},  {"ICCCI", 4},
      {"ICI", kEchec},    {"ICIC", kEchec},      {"IIC", kEchec}, {"ICCII", 3},
  };
  for (const Cas& cas : kCas) {
    // No row has a step 99, so a success that left this output unwritten would fail the
    // comparisons below.
    TGUID canal = IdEtape(99);
    const bool trouve = IdentifierCanalAChiffrer(kPropre, Itineraire(cas.Etapes), canal);
    EXPECT_EQ(trouve, cas.Attendu != kEchec) << cas.Etapes;
    if (cas.Attendu == kPropreId) {
      EXPECT_EQ(canal, kPropre) << cas.Etapes;
    } else if (cas.Attendu >= 0) {
      EXPECT_EQ(canal, IdEtape(static_cast<size_t>(cas.Attendu))) << cas.Etapes;
    }
  }
}

// A non-image interlocutor whose origin lies beyond a recording hop, along a given itinerary.
class ClesCanaux : public ::testing::Test {
 protected:
  // The body runs before the members are destroyed: both interlocutors are closed while the hop
  // and the other end of the route still exist.
  ~ClesCanaux() override {
    Interlocuteur->Fermer();
    Autre->Fermer();
  }

  // The route is entered under kOrigine, the origin given to Interlocuteur, with Etape as its hop.
  // Only the itinerary varies between tests.
  void Router(const std::string& AEtapes) {
    Interlocuteur->GetTableRoutage().Inserer(
        kOrigine, {IPtr<IInterlocuteur>(Autre.get()), TGUID(),
                   IPtr<IIntermediaire>(static_cast<IIntermediaire*>(Etape.get())),
                   Itineraire(AEtapes), false});
  }

  const TGUID kOrigine{"{22222222-0000-0000-0000-000000000000}"};
  IPtr<TInterlocuteur> Interlocuteur =
      CreerReference<TInterlocuteur>(TypeOptionsInterlocuteur{.Roles = 3, .IdOrig = kOrigine});
  IPtr<TInterlocuteur> Autre = NouvelInterlocuteur();
  IPtr<TIntermediaireEssai> Etape = CreerReference<TIntermediaireEssai>();
};

TEST_F(ClesCanaux, AKeyForOurOwnChannelIsInstalledOnItsHopAndAnEmptyOneRemovesIt) {
  Router("ICC");
  const IPtr<IInterlocuteur> interlocuteur(Interlocuteur.get());
  // ICC ends with its channel, so the key goes straight to the hop and no message is sent.
  EXPECT_TRUE(DefinirCleCanal(interlocuteur, {1, 2, 3}));
  EXPECT_EQ(Etape->Cle, (TBytes{1, 2, 3}));
  EXPECT_TRUE(EffacerCleCanal(interlocuteur));
  EXPECT_TRUE(Etape->Cle.empty());
  EXPECT_TRUE(Etape->Messages.empty());
}

TEST_F(ClesCanaux, AKeyForAFartherChannelTravelsToItsOwnerAsAChannelKeyMessage) {
  Router("ICCI");
  DefinirCleCanalOuErreur(IPtr<IInterlocuteur>(Interlocuteur.get()), {7});
  ASSERT_EQ(Etape->Messages.size(), 1u);
  const TIntermediaireEssai::TMessage& message = Etape->Messages[0];
  EXPECT_EQ(message.Source, Interlocuteur->GetIdentifiant());
  EXPECT_EQ(message.Cible, kOrigine);
  EXPECT_EQ(message.Autorisations, kMessageCleCanal);
  const TBytes cle{7};
  // The message is addressed to the origin but names the owner inside: in ICCI that is the step at
  // position 3, hence IdEtape(3). The hop only carries it, and its own key stays empty.
  EXPECT_EQ(message.Octets, EcrireMessageCleCanal(IdEtape(3), cle));
  EXPECT_TRUE(Etape->Cle.empty());
}

TEST_F(ClesCanaux, WithoutAChannelNothingIsSentAndTheRaisingFormsSaySo) {
  Router("II");
  const IPtr<IInterlocuteur> interlocuteur(Interlocuteur.get());
  // The plain forms report the missing channel by returning false, the raising forms by an
  // exception, and neither may leave a trace on the hop.
  EXPECT_FALSE(DefinirCleCanal(interlocuteur, {1}));
  EXPECT_FALSE(EffacerCleCanal(interlocuteur));
  EXPECT_RAISES_MESSAGE(DefinirCleCanalOuErreur(interlocuteur, {1}), Exception,
                        u"Le canal de communication à chiffrer n'a pas pu être identifié.");
  EXPECT_RAISES_MESSAGE(EffacerCleCanalOuErreur(interlocuteur), Exception,
                        u"Le canal de communication à chiffrer n'a pas pu être identifié.");
  EXPECT_TRUE(Etape->Messages.empty());
  EXPECT_TRUE(Etape->Cle.empty());
  // An interlocutor that is its own origin has no route to a channel at all.
  EXPECT_FALSE(DefinirCleCanal(IPtr<IInterlocuteur>(Autre.get()), {1}));
}

}  // namespace
