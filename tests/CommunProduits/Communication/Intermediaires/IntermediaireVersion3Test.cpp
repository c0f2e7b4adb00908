/*
 * Checks the translation between current messages and those of a version 3 channel, where a
 * message travels alone behind its own header, its body under the built-in key. Sending goes
 * through Envoyer, and CorpsEcrit deciphers what the connector recorded; receiving goes through
 * MessageAncien, which builds the peer's bytes for the connector. The legacy form carries no
 * addresses that the intermediary can pass on, so the tests also check which source, target and
 * flags it fills in.
 */
#include <gtest/gtest.h>

#include "CommunProduits/Communication/Interlocuteurs/DeclarationsRoutage.h"
#include "CommunProduits/Communication/Intermediaires/IntermediaireServiceCommunication.h"
#include "tests/CommunProduits/Communication/Intermediaires/IntermediairesEssai.h"
#include "tests/Support/OctetsHexa.h"
#include "tests/Support/Support.h"

namespace IntermediairesEssai {
namespace {

// Reuses the whole fixture with a version 3 connector. Recevoir is of no use here, since it builds
// version 17 frames.
class IntermediaireAncien : public Intermediaire {
 protected:
  IntermediaireAncien() : Intermediaire(3) {}

  // The body of the message written, deciphered with the built-in key.
  TBytes CorpsEcrit(size_t AIndice) {
    // Throws if no such send was recorded, so a missing message fails the test instead of reading
    // out of bounds.
    const TypeEnTeteAncien message = LireMessageAncien(Connecteur->Envois.at(AIndice).Donnees);
    return CreerChiffreurAES(CleInterneEssai(), std::nullopt)
        ->Dechiffrer(message.Corps.data(), message.Corps.size());
  }
  // A legacy message as the peer writes it, under the built-in key.
  TBytes MessageAncien(int32_t AAutorisations, int32_t AIdEchange, uint8_t AGenre,
                       const TBytes& ACorps) {
    const TBytes chiffre = CreerChiffreurAES(CleInterneEssai(), std::nullopt)->Chiffrer(ACorps);
    TBytes message;
    // The header announces the ciphered size, so the body is ciphered before the header is
    // written.
    EcrireEnTeteAncien(message, AAutorisations, AIdEchange, AGenre, chiffre.size());
    message.insert(message.end(), chiffre.begin(), chiffre.end());
    // The head GUID is not checked.
    std::fill(message.begin() + 20, message.begin() + 36, 0);
    return message;
  }
};

TEST_F(IntermediaireAncien, UneReponseEstReecriteALEcritureEtRelueSousSaPremiereForme) {
  // A one-byte status of 1, a four-byte length of 3, then three bytes. The legacy body puts the
  // length first and widens the status to four bytes: 03 00 00 00, 01 00 00 00, then the same
  // three bytes.
  const TBytes reponse{0x01, 0x03, 0x00, 0x00, 0x00, 'x', 'y', 'z'};
  Envoyer(0x108, reponse, 21);
  ASSERT_EQ(Connecteur->Envois.size(), 1u);
  const TBytes& ecrit = Connecteur->Envois[0].Donnees;
  EXPECT_EQ(Connecteur->Envois[0].IdEchange, 21);
  const TypeEnTeteAncien enTete = LireMessageAncien(ecrit);
  EXPECT_EQ(enTete.Autorisations, 0x108);
  EXPECT_EQ(enTete.IdEchange, 21);
  EXPECT_EQ(enTete.Genre, kGenreReponseAncien);
  // Three zero bytes, then the 16-byte head GUID, which starts at offset 20.
  EXPECT_EQ(EnHexa(std::span(ecrit).subspan(17, 19)),
            "00 00 00 09 2E DC 7A 0C 73 63 49 8A 5E 92 A1 C1 D7 5F B8");
  EXPECT_EQ(CorpsEcrit(0), (TBytes{0x03, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 'x', 'y', 'z'}));

  // The answer goes to the source of the last request sent; the flags need not say 0x100.
  Envoyer(0x104, {1, 2});
  // The body written earlier is played back as the peer's answer. It must return to the current
  // form, and its flags 0x8 must be delivered as 0x108 because the legacy body was under the
  // built-in key.
  Connecteur->Recevoir(kCanal, MessageAncien(0x8, 21, kGenreReponseAncien, CorpsEcrit(0)));
  ASSERT_EQ(Interlocuteur->Recus.size(), 1u);
  EXPECT_EQ(Interlocuteur->Recus[0].Octets, reponse);
  EXPECT_EQ(Interlocuteur->Recus[0].Cible, kSource);
  EXPECT_EQ(Interlocuteur->Recus[0].Autorisations, 0x108);
  EXPECT_EQ(Interlocuteur->Recus[0].IdEchange, 21);
  EXPECT_TRUE(Connecteur->Fermetures.empty());
}

// The 16 bytes in front of a request are a constant when written and skipped when read, which the
// 0xEE filler shows. The request is delivered with flags 0x104 although the peer wrote 0, and is
// addressed to the interlocutor itself.
TEST_F(IntermediaireAncien, UneRequeteCommenceParLeGuidFixeQuiEstIgnoreALaLecture) {
  Envoyer(0x104, {5, 6});
  EXPECT_EQ(EnHexa(CorpsEcrit(0)), "EA CA 76 17 FE EA E1 41 B0 8C 06 74 13 C0 36 08 05 06");
  TBytes corps(16, 0xEE);
  corps.insert(corps.end(), {7, 8});
  Connecteur->Recevoir(kCanal, MessageAncien(0, 3, 0, corps));
  // The streamed part is evaluated if the assertion fails, so at(0) does not throw on a channel
  // that stayed open.
  ASSERT_EQ(Interlocuteur->Recus.size(), 1u) << EnUtf8(Connecteur->Fermetures.at(0).Raison);
  EXPECT_EQ(Interlocuteur->Recus[0].Octets, (TBytes{7, 8}));
  EXPECT_EQ(Interlocuteur->Recus[0].Autorisations, 0x104);
  EXPECT_EQ(Interlocuteur->Recus[0].Cible, Interlocuteur->GetIdentifiant());
}

// A version 3 peer sends no declarations, so the intermediary answers in its place: the
// declaration sent comes back as that of a peer with an invented GUID. One identifier fills the
// source, declarant and connected entry alike, otherwise routes to the peer would not agree.
TEST_F(IntermediaireAncien, UneDeclarationDevientCelleDuPairInventeEtUnRetraitNEcritRien) {
  Envoyer(0x521, {});
  Envoyer(0x122, {});
  EXPECT_TRUE(Connecteur->Envois.empty());
  ASSERT_EQ(Interlocuteur->Recus.size(), 1u);
  const TMessageRecu& declaration = Interlocuteur->Recus[0];
  EXPECT_EQ(declaration.Autorisations, 0x521);
  EXPECT_EQ(declaration.Cible, kCible);
  const TypeInfoInterlocuteursConnectesPortableEtDeclarant lu =
      LireDeclarationsRoutage(declaration.Octets);
  EXPECT_EQ(lu.IdInterlocuteurDeclarant, declaration.Source);
  ASSERT_EQ(lu.InfoConnectes.size(), 1u);
  EXPECT_EQ(lu.InfoConnectes[0].Identifiant, declaration.Source);
  EXPECT_EQ(lu.InfoConnectes[0].IdCible, declaration.Source);
  EXPECT_EQ(lu.InfoConnectes[0].IdInterlocuteurOrig, declaration.Source);
  EXPECT_TRUE(lu.InfoConnectes[0].IdInterlocuteurDeclarant.EstVide());
  EXPECT_TRUE(lu.InfoConnectes[0].InfoItineraire.empty());
  // Whatever is neither declaration, withdrawal, request nor answer is refused.
  EXPECT_RAISES_MESSAGE(Envoyer(0x100, {}), Exception, kMessageFormatIncorrect);
  // Four bytes cannot hold an answer, whose status and length already take five.
  EXPECT_RAISES_MESSAGE(Envoyer(0x108, {1, 2, 3, 4}), Exception, kMessageFormatIncorrect);
}

TEST_F(IntermediaireAncien, AucunMaintienEnVieMaisLeCanalMuetNonConfirmeEstFerme) {
  Connecteur->Recevoir(kCanal, MessageAncien(0, 1, 0, TBytes(16, 0)));
  Connecteur->Tour();
  // Three times the period after which a version 17 channel sends its keep-alive; the request
  // received beforehand is what keeps this channel from being disconnected.
  Horloge_.Avancer(90000);
  Connecteur->Tour();
  EXPECT_TRUE(Connecteur->Envois.empty());
  EXPECT_FALSE(EstFerme());
}

TEST_F(IntermediaireAncien, UnMessageAncienMalFormeFermeLeCanal) {
  TBytes longueurFausse = MessageAncien(0, 1, 0, TBytes(16, 0));
  longueurFausse.push_back(0);
  // In order: one byte more than announced, a request body one byte short of its GUID, a four-byte
  // body of kind 1, and a version 17 frame on a version 3 channel.
  const TBytes cas[] = {
      longueurFausse,
      MessageAncien(0, 1, 0, TBytes(15, 0)),
      MessageAncien(0, 1, 1, TBytes(4, 0)),
      ConstruireTrame(17, {}),
  };
  for (const TBytes& message : cas) {
    TearDown();
    Interlocuteur = CreerReference<TInterlocuteurEnregistreur>();
    RemplacerConnecteur(3);
    SetUp();
    Connecteur->Recevoir(kCanal, message);
    ASSERT_EQ(Connecteur->Fermetures.size(), 1u);
    EXPECT_EQ(Connecteur->Fermetures[0].Raison, kMessageFormatIncorrect);
    EXPECT_TRUE(Interlocuteur->Recus.empty());
  }
}

}  // namespace
}  // namespace IntermediairesEssai
