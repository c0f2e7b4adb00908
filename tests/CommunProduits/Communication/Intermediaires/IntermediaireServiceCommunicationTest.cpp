/*
 * Drives an intermediary from both sides on version 17 channels: messages go in through Envoyer
 * and come out as frames the connector recorded, or frames go in through the connector and come
 * out as messages the interlocutor recorded. Bits in the flags choose the path: 0x100 the built-in
 * key, 0x400 deflation, 0x20 grouping and 0x40 the way back to the sender. Deferred work runs when
 * a test calls Tour on the connector, and time moves through Horloge_, so the order of these calls
 * is part of what is tested. Tests needing several channels call TearDown, replace the
 * interlocutor and connector, then call SetUp again.
 */
#include "CommunProduits/Communication/Intermediaires/IntermediaireServiceCommunication.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "CommunProduits/Objets/Options/OptionsLibrairies.h"
#include "tests/CommunProduits/Communication/Intermediaires/IntermediairesEssai.h"
#include "tests/Support/OctetsHexa.h"
#include "tests/Support/Support.h"

namespace IntermediairesEssai {
namespace {

const String kFormatIncorrect = kMessageFormatIncorrect;
const String kCanalFerme = u"Le canal de communication a été fermé.";
const String kCleNonDefinie = u"Clé de chiffrement non définie.";
// Reported to the subscriber when a channel closes before any bytes came in on it; once something
// was received, the same closing stays silent.
const String kRejet =
    u"Le processus distant a rejeté la connexion (le canal de communication a été ouvert et "
    u"fermé aussitôt).";

// The same 25 bytes three times, so deflation has something to gain: the 44-byte block header plus
// 75 bytes would take 128 bytes under AES-CBC, against 80 in the expected frame.
TBytes Payload() {
  const std::string texte =
      "Bonjour, interlocuteur ! Bonjour, interlocuteur ! Bonjour, interlocuteur ! ";
  return TBytes(texte.begin(), texte.end());
}

// Checked once against `openssl enc -aes-256-cbc` (key and IV from the SHA-384 of the key) over
// Python's zlib.compress of the clear block.
TEST_F(Intermediaire, UneRequeteCompresseeSousLaCleDeSessionDonneLesOctetsAttendus) {
  Intermediaire_->SetCle(CleSessionEssai());
  Envoyer(0x404, Payload(), 7);
  ASSERT_EQ(Connecteur->Envois.size(), 1u);
  EXPECT_EQ(Connecteur->Envois[0].Canal, kCanal);
  EXPECT_EQ(Connecteur->Envois[0].IdEchange, 7);
  // The expected bytes read as version 17, count 1, size 0x54 = 84, flags 0x404, then 80 ciphered
  // bytes. The size covers the four flag bytes as well, hence 84 and not 80. The comparison can be
  // exact because key and IV both derive from the session key.
  EXPECT_EQ(EnHexa(Connecteur->Envois[0].Donnees),
            EnHexa(OctetsHexa(
                "1100000001000000540000000404000013371D64DC4A99ED99A77E978F94C55C8C2CF77006C81CE3"
                "56FBA7D1F567B1E3F2B2F8D66B02BCE11F016195000D171FCF45503BC64E56F0118F22FE8A1F4C84"
                "5918EBE657E74CEF06C6A3C1633423F4")));
}

// Bit 0x20 makes 0x24 and 0x128 wait for a frame to carry them. The 0x4 message leaves at once and
// takes both along, ahead of itself, so the peer sees the sending order even though the two keys
// differ.
TEST_F(Intermediaire, DeuxMessagesGroupablesPartentDansLaTrameDuMessageSuivantDansLOrdre) {
  Intermediaire_->SetCle(CleSessionEssai());
  Envoyer(0x24);
  Envoyer(0x128);
  EXPECT_TRUE(Connecteur->Envois.empty());
  // One deferred turn is requested per grouped message; both requests stay pending after the batch
  // has left early, so the later Tour must find it empty and write nothing.
  EXPECT_EQ(Connecteur->Differees,
            (std::vector{oedExecuterAvantTraitements, oedExecuterAvantTraitements}));
  Envoyer(0x4);
  ASSERT_EQ(Connecteur->Envois.size(), 1u);
  EXPECT_EQ(Drapeaux(Connecteur->Envois[0].Donnees), (std::vector<int32_t>{0x24, 0x128, 0x4}));
  Connecteur->Tour();
  EXPECT_EQ(Connecteur->Envois.size(), 1u) << "the batch went out twice";
}

TEST_F(Intermediaire, UnLotSeulPartAuTourSuivantAvecLEchangeZero) {
  Envoyer(0x121);
  Envoyer(0x122);
  Connecteur->Tour();
  ASSERT_EQ(Connecteur->Envois.size(), 1u);
  // Both messages were sent with exchange 7, but a batch belongs to no single exchange, so the
  // connector is given 0.
  EXPECT_EQ(Connecteur->Envois[0].IdEchange, 0);
  EXPECT_EQ(Drapeaux(Connecteur->Envois[0].Donnees), (std::vector<int32_t>{0x121, 0x122}));
}

// No session key is set, yet 0x48 is not refused as 0x4 would be: bit 0x40 turns the message round
// before any ciphering. Source and target are swapped and 0x48 comes back as 0x8, with the
// exchange number and bytes unchanged.
TEST_F(Intermediaire, UnMessageRenvoyeNEstJamaisEcritEtRevientInverseApresLeTraitement) {
  Envoyer(0x48, {9}, 12);
  EXPECT_TRUE(Interlocuteur->Recus.empty()) << "handed back before the service's step";
  EXPECT_EQ(Connecteur->Differees, (std::vector{oedExecuterApresTraitements}));
  Connecteur->Tour();
  EXPECT_TRUE(Connecteur->Envois.empty());
  ASSERT_EQ(Interlocuteur->Recus.size(), 1u);
  const TMessageRecu& recu = Interlocuteur->Recus[0];
  EXPECT_EQ(recu.Source, kCible);
  EXPECT_EQ(recu.Cible, kSource);
  EXPECT_EQ(recu.IdEchange, 12);
  EXPECT_EQ(recu.Autorisations, 0x8);
  EXPECT_EQ(recu.Octets, (TBytes{9}));
}

// The key is checked when the message is handed over, not when the batch leaves. The refused 0x24
// must therefore leave nothing queued, which the flags of the next frame show: {0x4} and not
// {0x24, 0x4}.
TEST_F(Intermediaire, SansCleDeSessionUnMessageEstRefuseEtRienNAttend) {
  EXPECT_RAISES_MESSAGE(Envoyer(0x24), Exception, kCleNonDefinie);
  Intermediaire_->SetCle(CleSessionEssai());
  Envoyer(0x4);
  EXPECT_EQ(Drapeaux(Connecteur->Envois.at(0).Donnees), (std::vector<int32_t>{0x4}));
  // An empty key takes the session key away again, and the channel refuses as it did at the start.
  Intermediaire_->SetCle({});
  EXPECT_RAISES_MESSAGE(Envoyer(0x4), Exception, kCleNonDefinie);
  // A notification meant for keyed channels only is dropped without a word.
  Envoyer(0x1000010);
  EXPECT_EQ(Connecteur->Envois.size(), 1u);
}

// A withdrawal (0x122) has nothing left to undo once the channel is gone, so it is dropped; a
// request (0x104) must raise, or its caller would wait for an answer that cannot come.
TEST_F(Intermediaire, SurUnCanalFermeUnRetraitEstIgnoreEtLeResteEchoue) {
  Intermediaire_->Fermer();
  Envoyer(0x122);
  EXPECT_RAISES_MESSAGE(Envoyer(0x104), Exception, kCanalFerme);
  EXPECT_TRUE(Connecteur->Envois.empty());
}

// Exchange 3 is replaced by -1 towards the connector, and the end of that send is what closes the
// channel. Closing sooner could cut off the closing message itself.
TEST_F(Intermediaire, UneFermetureNegocieeFermeLeCanalALaFinDeSonEnvoi) {
  Envoyer(0x400100, {}, 3);
  ASSERT_EQ(Connecteur->Envois.size(), 1u);
  EXPECT_EQ(Connecteur->Envois[0].IdEchange, -1);
  // The connector announces the ends of sends for its other channels too, so the channel number
  // has to match as well as the -1.
  Connecteur->EnvoiTermine(kCanal + 1, -1);
  EXPECT_FALSE(EstFerme());
  Connecteur->EnvoiTermine(kCanal, -1);
  ASSERT_EQ(Connecteur->Fermetures.size(), 1u);
  EXPECT_EQ(Connecteur->Fermetures[0].Raison, u"Fermeture négociée du canal de communication.");
  EXPECT_EQ(Connecteur->Fermetures[0].Gravite, gecPonctuelle);
  EXPECT_TRUE(EstFerme());
}

// Since -1 marks the closing send, a message that carries this number for its own reasons goes to
// the connector as 0. Otherwise the end of an ordinary send would close the channel.
TEST_F(Intermediaire, UnNumeroDEchangeMoinsUnVenuDUnPairNeFermePasLeCanal) {
  Envoyer(0x108, {1, 0, 0, 0, 0}, -1);
  EXPECT_EQ(Connecteur->Envois.at(0).IdEchange, 0);
  // The first four bytes of a sub-message are its flags in clear; the rest is ciphered, here under
  // the built-in key because 0x108 contains 0x100.
  const TypeBlocClair bloc = LireBlocClair(
      CreerChiffreurAES(CleInterneEssai(), std::nullopt)
          ->Dechiffrer(DecouperTrame(Connecteur->Envois[0].Donnees)[0].subspan(4).data(),
                       DecouperTrame(Connecteur->Envois[0].Donnees)[0].size() - 4),
      0x108);
  EXPECT_EQ(bloc.IdEchange, -1) << "the frame keeps the exchange number";
}

// One frame mixes keys: 0x4 and 0x8 are under the session key, 0x521 is deflated and under the
// built-in key. The key is thus chosen per sub-message, not per frame.
TEST_F(Intermediaire, LesSousMessagesRecusVontALInterlocuteurDansLOrdreEtConfirmentLeCanal) {
  Intermediaire_->SetCle(CleSessionEssai());
  // The list holds the intermediary until the channel is confirmed by what it receives.
  ASSERT_EQ(Liste.size(), 1u);
  const TBytes reste =
      Recevoir({SousMessage(0x4, {1}, 5), SousMessage(0x521, {2}, 6), SousMessage(0x8, {}, 7)});
  EXPECT_TRUE(reste.empty()) << "a later subscriber saw the bytes";
  EXPECT_TRUE(Liste.empty()) << "confirmed, yet still held by the list";
  ASSERT_EQ(Interlocuteur->Recus.size(), 3u);
  EXPECT_EQ(Interlocuteur->Hop, static_cast<IIntermediaire*>(Intermediaire_.get()));
  EXPECT_EQ(Interlocuteur->Recus[0].Octets, (TBytes{1}));
  EXPECT_EQ(Interlocuteur->Recus[1].Autorisations, 0x521);
  EXPECT_EQ(Interlocuteur->Recus[1].IdEchange, 6);
  EXPECT_EQ(Interlocuteur->Recus[1].Source, kSource);
  EXPECT_EQ(Interlocuteur->Recus[1].Cible, kCible);
  EXPECT_TRUE(Interlocuteur->Recus[2].Octets.empty()) << "a 44-byte clear block";
  EXPECT_TRUE(Connecteur->Fermetures.empty());
  // An empty frame is the keep-alive: it is consumed like other bytes, dispatches nothing and must
  // not count as malformed.
  EXPECT_TRUE(Connecteur->Recevoir(kCanal, ConstruireTrame(17, {})).empty());
  EXPECT_TRUE(Connecteur->Fermetures.empty()) << "the keep-alive was refused";
}

// Covers refusals at successive stages: frame layout, deciphering, inflation and the clear block.
// Where a good sub-message comes first it may be delivered, but nothing after the bad one may be,
// and the channel closes with gecIncompatibilite.
TEST_F(Intermediaire, UneTrameMalFormeeFermeLeCanalSansDispatcherLaSuite) {
  const TypeSousMessage bon = SousMessage(0x104, {1}, 1);
  TypeSousMessage drapeauxDifferents = SousMessage(0x104, {2}, 2);
  // The outer flags now say 0x105 while the ciphered block still says 0x104; the two copies must
  // agree.
  drapeauxDifferents.Autorisations = 0x105;
  TBytes longueurFausse = EcrireBlocClair(0x104, kSource, kCible, 3, TBytes{1, 2});
  // The payload length sits at offset 40 of the 44-byte block header, so the block announces one
  // byte while carrying two.
  longueurFausse[40] = 1;
  TypeSousMessage rembourrageFaux = bon;
  // Changing one bit of the last cipher block scrambles that whole block once deciphered, padding
  // included, so the failure comes from the cipher and has its own message.
  rembourrageFaux.Chiffre.back() ^= 0x01;
  const TBytes gros(1000, 0);
  const struct {
    const char* Cas;
    TBytes Trame;
    String Message;
  } cas[] = {
      {"moins de 4 octets", {17, 0, 0}, kFormatIncorrect},
      {"une autre version", ConstruireTrame(3, {}), kFormatIncorrect},
      {"N au-delà des octets", {17, 0, 0, 0, 9, 0, 0, 0, 0, 0, 0, 0}, kFormatIncorrect},
      {"un octet de trop", {17, 0, 0, 0, 0, 0, 0, 0, 0}, kFormatIncorrect},
      {"sous-message de 4 octets",
       ConstruireTrame(17, std::vector{bon, TypeSousMessage{0x104, {}}}), kFormatIncorrect},
      {"drapeaux différents", ConstruireTrame(17, std::vector{bon, drapeauxDifferents}),
       kFormatIncorrect},
      {"longueur fausse", ConstruireTrame(17, std::vector{bon, SousMessage(0x104, longueurFausse)}),
       kFormatIncorrect},
      {"bloc clair de 43 octets",
       ConstruireTrame(17, std::vector{bon, SousMessage(0x104, TBytes(43, 0))}), kFormatIncorrect},
      {"rembourrage faux", ConstruireTrame(17, std::vector{bon, rembourrageFaux}),
       u"Échec de l'opération de chiffrement"},
      {"inflation au-delà du plafond",
       ConstruireTrame(17, std::vector{bon, SousMessage(0x504, gros, 4)}), kFormatIncorrect},
  };
  const uint32_t plafond = OptionsLibrairies().Interlocuteur.TailleMaxMessage;
  // With the ceiling at 500, the 1000 zero bytes deflate to a small sub-message that passes the
  // size checks and is refused while inflating. The other cases stay far below it.
  OptionsLibrairies().Interlocuteur.TailleMaxMessage = 500;
  for (const auto& c : cas) {
    SCOPED_TRACE(c.Cas);
    // SetUp reads the current Interlocuteur, Connecteur and Aiguillage, so all are replaced
    // between the two calls. The subscriber is kept from case to case, hence the clearing of its
    // errors.
    TearDown();
    Interlocuteur = CreerReference<TInterlocuteurEnregistreur>();
    RemplacerConnecteur(17);
    SetUp();
    Abonne->Erreurs.clear();
    Connecteur->Recevoir(kCanal, c.Trame);
    ASSERT_EQ(Connecteur->Fermetures.size(), 1u);
    EXPECT_EQ(Connecteur->Fermetures[0].Canal, kCanal);
    EXPECT_EQ(Connecteur->Fermetures[0].Raison, c.Message);
    EXPECT_EQ(Connecteur->Fermetures[0].Gravite, gecIncompatibilite);
    EXPECT_TRUE(EstFerme());
    EXPECT_LE(Interlocuteur->Recus.size(), 1u) << "a sub-message after the bad one went on";
    EXPECT_TRUE(Abonne->Erreurs.empty()) << "a channel that received is not a rejection";
  }
  OptionsLibrairies().Interlocuteur.TailleMaxMessage = plafond;
}

// The interlocutor records the message before raising, so one entry in Recus means the second
// sub-message was not handed over. The exception's text becomes the reason for closing.
TEST_F(Intermediaire, UneErreurDeLInterlocuteurFermeLeCanalAvecSonMessage) {
  Interlocuteur->Erreur = u"La requête a un format incorrect.";
  Recevoir({SousMessage(0x104, {1}, 1), SousMessage(0x104, {2}, 2)});
  EXPECT_EQ(Interlocuteur->Recus.size(), 1u);
  ASSERT_EQ(Connecteur->Fermetures.size(), 1u);
  EXPECT_EQ(Connecteur->Fermetures[0].Raison, u"La requête a un format incorrect.");
}

// A notification (0x10) that cannot be deciphered is skipped with a trace, and 0x110 behind it
// still arrives since it needs no session key. A request (0x4) in the same situation closes the
// channel instead, as its sender expects an answer.
TEST_F(Intermediaire, UneNotificationSansCleEstSauteeEtLaSuiteDeLaTramePasse) {
  Recevoir({SousMessage(0x10, {1}, 0), SousMessage(0x110, {2}, 0)});
  EXPECT_TRUE(Connecteur->Fermetures.empty());
  ASSERT_EQ(Interlocuteur->Recus.size(), 1u);
  EXPECT_EQ(Interlocuteur->Recus[0].Octets, (TBytes{2}));
  EXPECT_EQ(Abonne->Evenements,
            (std::vector<std::string>{"Notification ignorée : clé de chiffrement non définie."}));
  Recevoir({SousMessage(0x4, {3}, 1)});
  ASSERT_EQ(Connecteur->Fermetures.size(), 1u);
  EXPECT_EQ(Connecteur->Fermetures[0].Raison, kCleNonDefinie);
}

// The connector announces the closing twice and the intermediary is closed once more, yet the
// rejection is reported once. Closing also takes it out of the list and of both subscriptions,
// without which the connector would go on calling it.
TEST_F(Intermediaire, UnCanalFermeSansRienRecevoirEstUnRejetAnnonceUneFois) {
  Connecteur->Fermer(kCanal + 1);
  EXPECT_FALSE(EstFerme());
  Connecteur->Fermer(kCanal);
  Connecteur->Fermer(kCanal);
  Intermediaire_->Fermer();
  ASSERT_EQ(Abonne->Erreurs.size(), 1u);
  EXPECT_EQ(Abonne->Erreurs[0].Message, kRejet);
  EXPECT_TRUE(Abonne->Erreurs[0].Genres.EstVide());
  EXPECT_TRUE(Liste.empty());
  EXPECT_TRUE(Connecteur->AbonnesCommunication->Abonnes.empty());
  EXPECT_TRUE(Connecteur->AbonnesDifferes->Abonnes.empty());
}

// An empty frame carries no message but is enough to prove that the peer accepted the connection.
TEST_F(Intermediaire, UnCanalQuiAReculNEstPasUnRejet) {
  Recevoir({});
  Connecteur->Fermer(kCanal);
  EXPECT_TRUE(Abonne->Erreurs.empty());
}

// Counting from the first turn: nothing at 29999 ms, a keep-alive at 30000, nothing at 59999. A
// frame received at 60000, before the turn, pushes the next one to 90000.
TEST_F(Intermediaire, LeMaintienEnVieArriveA30000MsPasAvantEtUneFoisParPeriode) {
  Recevoir({});
  Connecteur->Tour();  // arms the clock
  Horloge_.Avancer(29999);
  Connecteur->Tour();
  EXPECT_TRUE(Connecteur->Envois.empty());
  Horloge_.Avancer(1);
  Connecteur->Tour();
  ASSERT_EQ(Connecteur->Envois.size(), 1u);
  EXPECT_EQ(Connecteur->Envois[0].Donnees, (TBytes{0x11, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(Connecteur->Envois[0].IdEchange, 0);
  Horloge_.Avancer(29999);
  Connecteur->Tour();
  EXPECT_EQ(Connecteur->Envois.size(), 1u);
  // Traffic moves the deadline.
  Horloge_.Avancer(1);
  Recevoir({});
  Horloge_.Avancer(29999);
  Connecteur->Tour();
  EXPECT_EQ(Connecteur->Envois.size(), 1u);
  Horloge_.Avancer(1);
  Connecteur->Tour();
  EXPECT_EQ(Connecteur->Envois.size(), 2u);
  EXPECT_FALSE(EstFerme());
}

// On a channel where nothing was received, the same 30000 ms of silence end in a disconnection
// reported as a rejection, not in a keep-alive.
TEST_F(Intermediaire, UnCanalNonConfirmeMuetPendant30000MsEstDeconnecte) {
  Connecteur->Tour();
  Horloge_.Avancer(29999);
  Connecteur->Tour();
  EXPECT_FALSE(EstFerme());
  Horloge_.Avancer(1);
  Connecteur->Tour();
  EXPECT_TRUE(EstFerme());
  EXPECT_TRUE(Connecteur->Envois.empty());
  ASSERT_EQ(Connecteur->Fermetures.size(), 1u);
  EXPECT_EQ(Connecteur->Fermetures[0].Raison, u"");
  ASSERT_EQ(Abonne->Erreurs.size(), 1u);
  EXPECT_EQ(Abonne->Erreurs[0].Message, kRejet);
}

TEST_F(Intermediaire, SaDestructionFermeLeCanal) {
  // Receiving confirms the channel, so the list lets go of the intermediary; without this, the
  // list would keep it alive and clearing the pointer below would not destroy it.
  Recevoir({});
  Intermediaire_ = nullptr;
  ASSERT_EQ(Connecteur->Fermetures.size(), 1u);
  EXPECT_EQ(Connecteur->Fermetures[0].Canal, kCanal);
  EXPECT_TRUE(Connecteur->AbonnesCommunication->Abonnes.empty());
  // TearDown calls Fermer through this pointer, so the test must leave an intermediary in place.
  Intermediaire_ = CreerReference<TIntermediaireServiceCommunication>(
      IPtr<IInterlocuteur>(Interlocuteur.get()), Liste,
      IPtr<IConnecteurServiceCommunication>(Connecteur.get()), Aiguillage, kCanal, u"");
  EXPECT_EQ(Intermediaire_->GetInfoProtection(), nullptr);
}

// Whatever the last peer left, a reopened channel reads and answers the next one's bytes as a
// channel made for it: with and without a session key set after the reopening.
TEST_F(Intermediaire, UnCanalRouvertTraiteLaSuiteCommeUnCanalNeuf) {
  // Runs one fixed exchange and returns its visible effects as text, so that two runs compare with
  // a single equality. The recordings are cleared first, which keeps the traces of the preceding
  // pass out of the result.
  const auto suite = [&](bool AAvecCle) {
    Interlocuteur->Recus.clear();
    Connecteur->Envois.clear();
    Connecteur->Fermetures.clear();
    Abonne->Erreurs.clear();
    std::vector<std::string> effets{"liste " + std::to_string(Liste.size())};
    // Without a key, the 0x4 below closes the channel for want of one. A key surviving the
    // reopening would change that outcome and show in the comparison.
    if (AAvecCle) Intermediaire_->SetCle(CleSessionEssai());
    Recevoir({SousMessage(0x104, {1}, 5), SousMessage(0x4, {2}, 6)});
    // Would write a batch or hand back a reply left over from before the reopening, making it
    // appear among the effects.
    Connecteur->Tour();
    // Without a key the channel is closed by now, and sending would raise instead of adding an
    // effect.
    if (!EstFerme()) Envoyer(0x4, {3});
    for (const TMessageRecu& recu : Interlocuteur->Recus)
      effets.push_back("reçu " + std::to_string(recu.Autorisations) + " " +
                       std::to_string(recu.IdEchange) + " " + EnHexa(recu.Octets));
    for (const TConnecteurEssai::TEnvoi& envoi : Connecteur->Envois)
      effets.push_back("envoi " + std::to_string(envoi.IdEchange) + " " + EnHexa(envoi.Donnees));
    for (const TConnecteurEssai::TFermeture& fermeture : Connecteur->Fermetures)
      effets.push_back("fermeture " + EnUtf8(fermeture.Raison));
    effets.push_back("erreurs " + std::to_string(Abonne->Erreurs.size()));
    return effets;
  };
  const struct {
    const char* Cas;
    std::function<void()> Passe;
  } passes[] = {
      {"jamais rien reçu", [] {}},
      {"fermé par une trame mal formée",
       [&] {
         Connecteur->Recevoir(kCanal, {17, 0, 0});
       }},
      {"confirmé, une autre clé, un lot et une réponse à renvoyer",
       [&] {
         Intermediaire_->SetCle({1, 2, 3});
         Recevoir({SousMessage(0x104, {9}, 1)});
         Envoyer(0x24);
         // No turn follows, so the batch and the returned message are both still pending when the
         // channel is reopened.
         Envoyer(0x48);
       }},
  };
  for (const bool avecCle : {false, true}) {
    for (const auto& passe : passes) {
      SCOPED_TRACE(std::string(passe.Cas) + (avecCle ? ", avec clé" : ", sans clé"));
      TearDown();
      Interlocuteur = CreerReference<TInterlocuteurEnregistreur>();
      RemplacerConnecteur(17);
      SetUp();
      // The reference comes from a newly built intermediary. The same object is then reopened, put
      // through the pass and reopened again before the comparison.
      const std::vector<std::string> neuf = suite(avecCle);
      Intermediaire_->Rouvrir(IPtr<IInterlocuteur>(Interlocuteur.get()), kCanal);
      passe.Passe();
      Intermediaire_->Rouvrir(IPtr<IInterlocuteur>(Interlocuteur.get()), kCanal);
      EXPECT_EQ(suite(avecCle), neuf);
    }
  }
}

// The batch leaves during a deferred turn, where no sender is left to catch an exception. The
// failure becomes a trace with the number of messages lost, and the batch is discarded rather than
// tried again.
TEST_F(Intermediaire, UnEchecDEnvoiDuLotOuDuMaintienEnVieEstAvale) {
  Recevoir({});
  Envoyer(0x121);
  Connecteur->ErreurEnvoi = u"panne";
  Connecteur->Tour();
  Connecteur->ErreurEnvoi.clear();
  Connecteur->Tour();
  EXPECT_TRUE(Connecteur->Envois.empty()) << "the failed batch was kept";
  EXPECT_EQ(std::count(Abonne->Evenements.begin(), Abonne->Evenements.end(),
                       "Lot de 1 message(s) perdu : panne"),
            1);
}

}  // namespace
}  // namespace IntermediairesEssai
