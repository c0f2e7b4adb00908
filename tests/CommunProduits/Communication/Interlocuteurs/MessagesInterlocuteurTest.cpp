#include "CommunProduits/Communication/Interlocuteurs/MessagesInterlocuteur.h"

#include <gtest/gtest.h>

#include <functional>

#include "CommunProduits/Communication/Interlocuteurs/ExceptionsInterlocuteur.h"
#include "CommunProduits/Communication/ModuleCommunication.h"
#include "CommunProduits/Serialisation/ModuleSerialisation.h"
#include "tests/Support/OctetsHexa.h"
#include "tests/Support/Support.h"

namespace {

constexpr TGUID kGuid{"{01020304-0506-0708-090A-0B0C0D0E0F10}"};
const String kRequeteIncorrecte = u"La requête a un format incorrect.";
const String kReponseIncorrecte = u"La réponse a un format incorrect.";

TBytes Concatener(std::initializer_list<std::string_view> AParties) {
  TBytes octets;
  for (std::string_view partie : AParties) {
    const TBytes morceau = OctetsHexa(partie);
    octets.insert(octets.end(), morceau.begin(), morceau.end());
  }
  return octets;
}

TEST(MessagesInterlocuteur, EachKindIsWrittenAsItsGoldenBytesAndReadBack) {
  const TBytes requete = EcrireMessageRequete(kGuid, -2, OctetsHexa("AA BB"), OctetsHexa("CC"));
  EXPECT_EQ(EnHexa(requete),
            "04 03 02 01 06 05 08 07 09 0A 0B 0C 0D 0E 0F 10 FE FF FF FF 02 00 00 00 01 00 00 00 "
            "AA BB CC");
  const TypeMessageRequete r = LireMessageRequete(requete);
  EXPECT_EQ(r.GuidService, kGuid);
  EXPECT_EQ(r.IndiceMethode, -2);
  EXPECT_EQ(r.Parametres, OctetsHexa("AA BB"));
  EXPECT_EQ(r.DonneesAnnexes, OctetsHexa("CC"));

  const TBytes reponse = EcrireMessageReponse(1, OctetsHexa("12 34 56"));
  EXPECT_EQ(EnHexa(reponse), "01 03 00 00 00 12 34 56");
  const TypeMessageReponse a = LireMessageReponse(reponse);
  EXPECT_EQ(a.Statut, 1);
  EXPECT_EQ(a.Donnees, OctetsHexa("12 34 56"));

  const TBytes cle = EcrireMessageCleCanal(kGuid, OctetsHexa("99"));
  EXPECT_EQ(EnHexa(cle), "04 03 02 01 06 05 08 07 09 0A 0B 0C 0D 0E 0F 10 01 00 00 00 99");
  const TypeMessageCleCanal k = LireMessageCleCanal(cle);
  EXPECT_EQ(k.IdProprietaire, kGuid);
  EXPECT_EQ(k.Cle, OctetsHexa("99"));

  const TBytes fermeture = EcrireMessageFermetureCanal(kGuid);
  EXPECT_EQ(EnHexa(fermeture), "04 03 02 01 06 05 08 07 09 0A 0B 0C 0D 0E 0F 10");
  EXPECT_EQ(LireMessageFermetureCanal(fermeture), kGuid);
}

TEST(MessagesInterlocuteur, EmptyBlocksGiveTheShortestMessagesWhichAreAccepted) {
  const TypeMessageRequete r = LireMessageRequete(EcrireMessageRequete(kGuid, 0, {}, {}));
  EXPECT_TRUE(r.Parametres.empty() && r.DonneesAnnexes.empty());
  EXPECT_EQ(EcrireMessageRequete(kGuid, 0, {}, {}).size(), 28u);
  EXPECT_EQ(LireMessageReponse(OctetsHexa("00 00000000")).Statut, 0);
  EXPECT_TRUE(LireMessageCleCanal(EcrireMessageCleCanal(kGuid, {})).Cle.empty());
}

// Lengths that are short, long, negative or that wrap in 32 bits must not split the message.
TEST(MessagesInterlocuteur, MalformedLengthsRaiseTheKindsOwnText) {
  const std::string_view guid = "04030201 0605 0807 090A0B0C0D0E0F10";
  struct TCas {
    const char* Nom;
    TBytes Octets;
    std::function<void(std::span<const uint8_t>)> Lire;
    String Message;
  };
  const auto requete = [](std::span<const uint8_t> o) { LireMessageRequete(o); };
  const auto reponse = [](std::span<const uint8_t> o) { LireMessageReponse(o); };
  const auto cle = [](std::span<const uint8_t> o) { LireMessageCleCanal(o); };
  const auto fermeture = [](std::span<const uint8_t> o) { LireMessageFermetureCanal(o); };
  const TCas cas[] = {
      {"request of 27 bytes", Concatener({guid, "00000000 00000000 000000"}), requete,
       kRequeteIncorrecte},
      {"request one byte long", Concatener({guid, "00000000 01000000 00000000 AA BB"}), requete,
       kRequeteIncorrecte},
      {"request one byte short", Concatener({guid, "00000000 02000000 00000000 AA"}), requete,
       kRequeteIncorrecte},
      {"negative parameters", Concatener({guid, "00000000 FFFFFFFF 01000000"}), requete,
       kRequeteIncorrecte},
      {"negative annex data", Concatener({guid, "00000000 01000000 FFFFFFFF"}), requete,
       kRequeteIncorrecte},
      // 0x7FFFFFFF + 0x7FFFFFFF + 28 wraps to 26 in 32 bits.
      {"wrapping sum", Concatener({guid, "00000000 FFFFFF7F FFFFFF7F"}), requete,
       kRequeteIncorrecte},
      {"answer of 4 bytes", OctetsHexa("00 000000"), reponse, kReponseIncorrecte},
      {"answer one byte long", OctetsHexa("00 00000000 AA"), reponse, kReponseIncorrecte},
      {"negative answer", OctetsHexa("01 FBFFFFFF"), reponse, kReponseIncorrecte},
      {"key of 19 bytes", Concatener({guid, "000000"}), cle, kReponseIncorrecte},
      {"key one byte short", Concatener({guid, "02000000 99"}), cle, kReponseIncorrecte},
      {"negative key", Concatener({guid, "ECFFFFFF"}), cle, kReponseIncorrecte},
      {"close of 15 bytes", OctetsHexa("04030201 0605 0807 090A0B0C0D0E0F"), fermeture,
       kReponseIncorrecte},
      {"close of 17 bytes", Concatener({guid, "00"}), fermeture, kReponseIncorrecte},
  };
  for (const TCas& c : cas) {
    SCOPED_TRACE(c.Nom);
    EXPECT_RAISES_MESSAGE(c.Lire(c.Octets), EExceptionSerialisable, c.Message);
  }
}

// A request refused on routing is answered with its failure object: the 105 bytes a peer expects.
TEST(MessagesInterlocuteur, ARoutingFailureAnswerHasItsGoldenLayout) {
  ModuleSerialisation.Initialiser();
  ModuleCommunication.Initialiser();
  const TBytes reponse = EcrireMessageReponse(
      1, ExceptionEnOctets(ERoutageImpossibleSilencieux(
                               u"Routage impossible depuis {01020304-0506-0708-090A-0B0C0D0E0F10}"),
                           nullptr));
  ASSERT_EQ(reponse.size(), 105u);
  const std::string texte(reponse.begin(), reponse.end());
  EXPECT_EQ(EnHexa(std::span(reponse).first(9)), "01 64 00 00 00 1C 00 00 00");
  EXPECT_EQ(texte.substr(9, 28), "EROUTAGEIMPOSSIBLESILENCIEUX");
  EXPECT_EQ(EnHexa(std::span(reponse).subspan(37, 4)), "40 00 00 00");
  EXPECT_EQ(texte.substr(41), "Routage impossible depuis {01020304-0506-0708-090A-0B0C0D0E0F10}");
  const std::unique_ptr<Exception> relue =
      OctetsEnException(LireMessageReponse(reponse).Donnees, nullptr);
  EXPECT_TRUE(dynamic_cast<ERoutageImpossibleSilencieux*>(relue.get()));
}

}  // namespace
