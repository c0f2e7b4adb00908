// Messages that a relay only forwards: a client's channel ends at one interlocutor of the relay,
// linked to a second one whose channels lead to servers, every hop on a recording connector.

#include <gtest/gtest.h>

#include <random>

#include "CommunProduits/Communication/Interlocuteurs/ConnexionInterlocuteurs.h"
#include "CommunProduits/Communication/Interlocuteurs/MessagesInterlocuteur.h"
#include "CommunProduits/Communication/Intermediaires/InterlocuteurServiceCommunication.h"
#include "CommunProduits/Plateforme/Horloge.h"
#include "tests/CommunProduits/Communication/Intermediaires/IntermediairesEssai.h"

namespace IntermediairesEssai {
namespace {

const TBytes kCleClient{'c', 'l', 'i', 'e', 'n', 't'};
const TBytes kCleServeur1{'s', 'e', 'r', 'v', 'e', 'u', 'r', '1'};
const TBytes kCleServeur2{'s', 'e', 'r', 'v', 'e', 'u', 'r', '2'};

IPtr<TInterlocuteurServiceCommunication> NouvelInterlocuteur(
    const IPtr<TConnecteurEssai>& AConnecteur) {
  return CreerReference<TInterlocuteurServiceCommunication>(
      3, IPtr<IConnecteurServiceCommunication>(AConnecteur.get()), nullptr, false, nullptr,
      nullptr);
}

IPtr<IChiffreur> Chiffreur(int32_t AAutorisations, const TBytes& ACle) {
  return (AAutorisations & kMessageChiffrementInterne)
             ? CreerChiffreurAES(CleInterneEssai(), std::nullopt)
             : ChiffreurDepuisSecret(ACle);
}

struct TSousMessageClair {
  int32_t Autorisations;
  TypeBlocClair Bloc;
  TBytes Clair;  // what Bloc looks into
};

// The sub-messages of a frame written under ACle, deciphered and inflated.
std::vector<TSousMessageClair> Lire(const TBytes& ATrame, const TBytes& ACle) {
  std::vector<TSousMessageClair> lus;
  TCompressionTrames compression;
  for (const std::span<const uint8_t> sousMessage : DecouperTrame(ATrame)) {
    const int32_t autorisations = LireEntierTrame(sousMessage, 0);
    const std::span<const uint8_t> chiffre = sousMessage.subspan(4);
    TBytes clair = Chiffreur(autorisations, ACle)->Dechiffrer(chiffre.data(), chiffre.size());
    if (autorisations & kMessageACompresser) clair = compression.Decompresser(clair, 4 << 20);
    lus.push_back({autorisations, {}, std::move(clair)});
    lus.back().Bloc = LireBlocClair(lus.back().Clair, autorisations);
  }
  return lus;
}

// Client C on channel 1 of the relay's R1; R1 linked to R2, whose channels 1 and 2 lead to the
// servers S1 and S2. Every channel under its own key.
class TransmissionRelais : public ::testing::Test {
 protected:
  struct TLiaison {
    TConnecteurEssai* A;
    uint64_t CanalA;
    TConnecteurEssai* B;
  };

  void SetUp() override {
    DefinirCleInterneTramesOffusquee(Offusquer(CleInterneEssai()));
    ConnecteurR1->Controle = ControleR1;
    ConnecteurR2->Controle = ControleR2;
    ConnecterInterlocuteurs(IPtr<IInterlocuteur>(R1.get()), IPtr<IInterlocuteur>(R2.get()));
    Ouvrir(Liaisons[1]);
    Ouvrir(Liaisons[2]);
    Ouvrir(Liaisons[0]);
    Relier(*C, *R1, kCleClient);
    Relier(*R2, *S1, kCleServeur1);
    Relier(*R2, *S2, kCleServeur2);
    for (const TLiaison& liaison : Liaisons) {
      liaison.A->Envois.clear();
      liaison.B->Envois.clear();
    }
  }
  void TearDown() override {
    DeconnecterInterlocuteurs(IPtr<IInterlocuteur>(R1.get()), IPtr<IInterlocuteur>(R2.get()));
    for (const auto& interlocuteur : {C, R1, R2, S1, S2}) interlocuteur->Fermer();
    DefinirCleInterneTramesOffusquee(CleInterneTramesOffusqueeParDefaut());
  }

  void Ouvrir(const TLiaison& ALiaison) {
    ALiaison.A->Ouvrir(ALiaison.CanalA);
    ALiaison.B->Ouvrir(1);
    Pomper();
  }
  // Each side's writes to the other, a few turns.
  void Pomper() {
    for (int tour = 0; tour < 4; ++tour)
      for (const TLiaison& liaison : Liaisons) {
        liaison.A->Tour();
        liaison.B->Tour();
        Livrer(*liaison.A, liaison.CanalA, *liaison.B, 1);
        Livrer(*liaison.B, 1, *liaison.A, liaison.CanalA);
      }
  }
  static void Livrer(TConnecteurEssai& ADe, uint64_t ACanalDe, TConnecteurEssai& AVers,
                     uint64_t ACanalVers) {
    std::vector<TConnecteurEssai::TEnvoi> envois;
    std::erase_if(ADe.Envois, [&](TConnecteurEssai::TEnvoi& AEnvoi) {
      if (AEnvoi.Canal != ACanalDe) return false;
      envois.push_back(std::move(AEnvoi));
      return true;
    });
    for (TConnecteurEssai::TEnvoi& envoi : envois) AVers.Recevoir(ACanalVers, envoi.Donnees);
  }
  static IPtr<IInterlocuteur> ImageDe(TInterlocuteur& AChez, TInterlocuteur& AVu) {
    for (const IPtr<IInterlocuteur>& image : AChez.GetInterlocuteursAccessibles())
      if (image->EstImage() && image->GetIdInterlocuteurOrig() == AVu.GetIdentifiant())
        return image;
    return nullptr;
  }
  void Relier(TInterlocuteur& A, TInterlocuteur& B, const TBytes& ACle) {
    ASSERT_TRUE(ImageDe(A, B) && ImageDe(B, A));
    A.EnvoyerCleCanal(A.GetIdentifiant(), B.GetIdentifiant(), A.GetIdentifiant(), ACle);
    B.EnvoyerCleCanal(B.GetIdentifiant(), A.GetIdentifiant(), B.GetIdentifiant(), ACle);
  }

  // A sub-message from C as C's intermediary writes it.
  TypeSousMessage DeC(int32_t AAutorisations, const TGUID& ACible, int32_t AIdEchange,
                      const TBytes& AMessage) {
    TBytes bloc =
        EcrireBlocClair(AAutorisations, C->GetIdentifiant(), ACible, AIdEchange, AMessage);
    if (AAutorisations & kMessageACompresser) bloc = Compression.Compresser(bloc);
    return {AAutorisations, Chiffreur(AAutorisations, kCleClient)->Chiffrer(bloc)};
  }
  void RecevoirDeC(const std::vector<TypeSousMessage>& ASousMessages) {
    ConnecteurR1->Recevoir(1, ConstruireTrame(kVersionTrames, ASousMessages));
    ConnecteurR2->Tour();
  }
  TypeSousMessage Requete(const TGUID& ACible, int32_t AIdEchange) {
    return DeC(kMessageRequete, ACible, AIdEchange,
               EcrireMessageRequete(NouveauGuid(), 3, TBytes(70000, 1), {}));
  }
  // C's channel got, alone in one frame beside any withdrawal, the failure of its request
  // AIdEchange as its answer, and stayed open.
  void VerifierRefusRecu(int32_t AIdEchange, const char16_t* AMessage) {
    ConnecteurR1->Tour();
    EXPECT_TRUE(ConnecteurR1->Fermetures.empty());
    ASSERT_EQ(ConnecteurR1->Envois.size(), 1u);
    const std::vector<TSousMessageClair> lus = Lire(ConnecteurR1->Envois[0].Donnees, kCleClient);
    const auto lu = std::ranges::find_if(lus, [](const TSousMessageClair& ALu) {
      return (ALu.Autorisations & kMessageReponse) != 0;
    });
    ASSERT_NE(lu, lus.end());
    EXPECT_EQ(lu->Bloc.IdEchange, AIdEchange);
    EXPECT_EQ(lu->Bloc.IdCible, C->GetIdentifiant());
    const TypeMessageReponse reponse = LireMessageReponse(lu->Bloc.Donnees);
    EXPECT_EQ(reponse.Statut, 1);
    EXPECT_NE(C->OctetsEnException(reponse.Donnees)->Message().find(AMessage), String::npos);
  }

  // The channels' inactivity follows this clock, so that a slow run sends no keep-alive among
  // the frames counted.
  THorlogeManuelle FHorloge{1000000, 0};
  TSubstitutionHorloge FSubstitution{FHorloge};
  static constexpr size_t kCapacite = 1 << 20;
  const std::shared_ptr<TControleFluxCanaux> ControleR1 =
      std::make_shared<TControleFluxCanaux>(kCapacite);
  const std::shared_ptr<TControleFluxCanaux> ControleR2 =
      std::make_shared<TControleFluxCanaux>(kCapacite);
  IPtr<TConnecteurEssai> ConnecteurC = CreerReference<TConnecteurEssai>();
  IPtr<TConnecteurEssai> ConnecteurR1 = CreerReference<TConnecteurEssai>();
  IPtr<TConnecteurEssai> ConnecteurR2 = CreerReference<TConnecteurEssai>();
  IPtr<TConnecteurEssai> ConnecteurS1 = CreerReference<TConnecteurEssai>();
  IPtr<TConnecteurEssai> ConnecteurS2 = CreerReference<TConnecteurEssai>();
  IPtr<TInterlocuteurServiceCommunication> C = NouvelInterlocuteur(ConnecteurC);
  IPtr<TInterlocuteurServiceCommunication> R1 = NouvelInterlocuteur(ConnecteurR1);
  IPtr<TInterlocuteurServiceCommunication> R2 = NouvelInterlocuteur(ConnecteurR2);
  IPtr<TInterlocuteurServiceCommunication> S1 = NouvelInterlocuteur(ConnecteurS1);
  IPtr<TInterlocuteurServiceCommunication> S2 = NouvelInterlocuteur(ConnecteurS2);
  const TLiaison Liaisons[3] = {{ConnecteurC.get(), 1, ConnecteurR1.get()},
                                {ConnecteurR2.get(), 1, ConnecteurS1.get()},
                                {ConnecteurR2.get(), 2, ConnecteurS2.get()}};
  TCompressionTrames Compression;
};

// The bytes the relay writes toward S1 are those of the message read into fields and written
// again, as a hop that executes nothing did before: same route fields and flags, same batches,
// same cipher and padding, for requests and answers of 0 to 1 MiB, compressed or not, under the
// session key or the built-in one.
TEST_F(TransmissionRelais, UnMessageTransmisPartOctetPourOctetCommeLuPuisReecrit) {
  // The old way, on an intermediary of its own under S1's channel key.
  IPtr<TConnecteurEssai> connecteurReference = CreerReference<TConnecteurEssai>();
  const auto enregistreur = CreerReference<TInterlocuteurEnregistreur>();
  TListeIntermediaires liste;
  const auto reference = CreerReference<TIntermediaireServiceCommunication>(
      IPtr<IInterlocuteur>(enregistreur.get()), liste,
      IPtr<IConnecteurServiceCommunication>(connecteurReference.get()),
      CreerReference<TAiguillageIntermediaires>(
          IPtr<IConnecteurServiceCommunication>(connecteurReference.get())),
      1, u"{\"type\":\"essai\"}");
  reference->SetCle(kCleServeur1);

  std::mt19937 aleas(121);
  const auto octets = [&](size_t ATaille) {
    TBytes resultat(ATaille);
    // Runs of one value, so that deflate has something to find.
    for (size_t i = 0; i < ATaille; ++i) resultat[i] = static_cast<uint8_t>(aleas() % 4 + i / 97);
    return resultat;
  };
  // Appends the message from C, and its old way's frame to the reference's.
  const auto ajouter = [&](std::vector<TypeSousMessage>& ASousMessages, bool ARequete,
                           int32_t AAutorisations, size_t ATaille) {
    const TBytes corps = octets(ATaille);
    const TBytes message =
        ARequete ? EcrireMessageRequete(NouveauGuid(), static_cast<int32_t>(aleas() % 9), corps,
                                        octets(aleas() % 40))
                 : EcrireMessageReponse(static_cast<uint8_t>(aleas() % 2), corps);
    const auto echange = static_cast<int32_t>(1 + aleas() % 1000);
    ASousMessages.push_back(DeC(AAutorisations, S1->GetIdentifiant(), echange, message));
    const TBytes reecrit =
        ARequete ? [&] {
          const TypeMessageRequete lu = LireMessageRequete(message);
          return EcrireMessageRequete(lu.GuidService, lu.IndiceMethode, lu.Parametres,
                                      lu.DonneesAnnexes);
        }()
                 : [&] {
                     const TypeMessageReponse lu = LireMessageReponse(message);
                     return EcrireMessageReponse(lu.Statut, lu.Donnees);
                   }();
    reference->TraiterMessage(nullptr, C->GetIdentifiant(), S1->GetIdentifiant(), echange,
                              ARequete ? AAutorisations | kMessageVenuDUnCanal : AAutorisations,
                              reecrit);
  };
  // A lone message that is not deflated leaves in the very buffer its frame came in: the head
  // rewritten and the block ciphered again where it lies.
  int reprises = 0;
  const auto transmettre = [&](const std::vector<TypeSousMessage>& ASousMessages) {
    TBytes trame = ConstruireTrame(kVersionTrames, ASousMessages);
    const uint8_t* adresse = trame.data();
    const size_t avant = ConnecteurR2->Envois.size();
    ConnecteurR1->Recevoir(1, std::move(trame));
    ConnecteurR2->Tour();
    connecteurReference->Tour();
    if (ASousMessages.size() == 1 && !(ASousMessages[0].Autorisations & kMessageACompresser)) {
      ASSERT_EQ(ConnecteurR2->Envois.size(), avant + 1);
      EXPECT_EQ(ConnecteurR2->Envois.back().Donnees.data(), adresse);
      ++reprises;
    }
  };
  const size_t tailles[] = {0, 1, 15, 16, 17, 4000, 65536, 200000, 1 << 20};
  for (int trame = 0; trame < 14; ++trame) {
    std::vector<TypeSousMessage> sousMessages;
    const int nombre = 1 + static_cast<int>(aleas() % 3);
    for (int i = 0; i < nombre; ++i) {
      const bool requete = aleas() % 2 == 0;
      int32_t autorisations = requete ? kMessageRequete : kMessageReponse;
      if (aleas() % 2) autorisations |= kMessageGroupable;
      if (aleas() % 3 == 0) autorisations |= kMessageACompresser;
      if (aleas() % 3 == 0) autorisations |= kMessageChiffrementInterne;
      ajouter(sousMessages, requete, autorisations, tailles[aleas() % std::size(tailles)]);
    }
    transmettre(sousMessages);
  }
  // Lone frames of each kind, over the padding's edges.
  for (const bool requete : {true, false})
    for (const int32_t drapeaux : {0, kMessageGroupable, kMessageChiffrementInterne,
                                   kMessageGroupable | kMessageChiffrementInterne})
      for (const size_t taille :
           {size_t{0}, size_t{10}, size_t{11}, size_t{65536}, size_t{1} << 20}) {
        std::vector<TypeSousMessage> seul;
        ajouter(seul, requete, (requete ? kMessageRequete : kMessageReponse) | drapeaux, taille);
        transmettre(seul);
      }
  EXPECT_GE(reprises, 40);
  ASSERT_EQ(ConnecteurR2->Envois.size(), connecteurReference->Envois.size());
  for (size_t i = 0; i < ConnecteurR2->Envois.size(); ++i) {
    EXPECT_EQ(ConnecteurR2->Envois[i].Canal, 1u);
    EXPECT_EQ(ConnecteurR2->Envois[i].IdEchange, connecteurReference->Envois[i].IdEchange);
    EXPECT_TRUE(ConnecteurR2->Envois[i].Donnees == connecteurReference->Envois[i].Donnees)
        << "frame " << i << " differs";
  }
  EXPECT_TRUE(ConnecteurR1->Fermetures.empty());
  reference->Fermer();
  enregistreur->Fermer();
}

TEST_F(TransmissionRelais, UnLotVersDeuxServeursDonneAChacunSesSousMessagesIntacts) {
  const TBytes pour1a = EcrireMessageRequete(NouveauGuid(), 3, TBytes(70000, 0x11), {});
  const TBytes pour2 = EcrireMessageRequete(NouveauGuid(), 4, TBytes(300, 0x22), TBytes{9});
  const TBytes pour1b = EcrireMessageReponse(0, TBytes(5, 0x33));
  const int32_t groupable = kMessageGroupable;
  RecevoirDeC(
      {DeC(kMessageRequete | groupable, S1->GetIdentifiant(), 5, pour1a),
       DeC(kMessageRequete | groupable | kMessageACompresser, S2->GetIdentifiant(), 6, pour2),
       DeC(kMessageReponse | groupable, S1->GetIdentifiant(), 7, pour1b)});
  ASSERT_EQ(ConnecteurR2->Envois.size(), 2u);
  for (const TConnecteurEssai::TEnvoi& envoi : ConnecteurR2->Envois) {
    const std::vector<TSousMessageClair> lus =
        Lire(envoi.Donnees, envoi.Canal == 1 ? kCleServeur1 : kCleServeur2);
    if (envoi.Canal == 1) {
      ASSERT_EQ(lus.size(), 2u);
      EXPECT_EQ(lus[0].Autorisations, kMessageRequete | groupable | kMessageVenuDUnCanal);
      EXPECT_EQ(lus[0].Bloc.IdEchange, 5);
      EXPECT_TRUE(std::ranges::equal(lus[0].Bloc.Donnees, pour1a));
      EXPECT_EQ(lus[1].Autorisations, kMessageReponse | groupable);
      EXPECT_EQ(lus[1].Bloc.IdEchange, 7);
      EXPECT_TRUE(std::ranges::equal(lus[1].Bloc.Donnees, pour1b));
    } else {
      ASSERT_EQ(envoi.Canal, 2u);
      ASSERT_EQ(lus.size(), 1u);
      EXPECT_EQ(lus[0].Bloc.IdSource, C->GetIdentifiant());
      EXPECT_EQ(lus[0].Bloc.IdCible, S2->GetIdentifiant());
      EXPECT_TRUE(std::ranges::equal(lus[0].Bloc.Donnees, pour2));
    }
  }
}

// A request whose next channel refuses it, or is gone: the caller gets the failure as its
// answer, and its own channel stays open.
TEST_F(TransmissionRelais, UnRefusDuCanalSuivantRevientAuDemandeur) {
  struct TCas {
    const char* Nom;
    std::function<void()> Preparer;
    const char16_t* Message;
  };
  const TCas cas[] = {
      {"write refused", [&] { ConnecteurR2->ErreurEnvoi = u"file pleine"; }, u"file pleine"},
      {"channel closed", [&] { ConnecteurR2->Fermer(1); }, u"Routage impossible vers"},
  };
  int32_t echange = 40;
  for (const TCas& c : cas) {
    SCOPED_TRACE(c.Nom);
    c.Preparer();
    ConnecteurR1->Envois.clear();
    RecevoirDeC({Requete(S1->GetIdentifiant(), ++echange)});
    VerifierRefusRecu(echange, c.Message);
    ConnecteurR2->ErreurEnvoi.clear();
  }
}

// A request toward a channel over its write cap leaves all the same, in the very buffer it came
// in, and pauses the reads of the client's channel; once that channel closes, the client's reads
// resume and its next request there gets the refusal as its answer, beside the withdrawal.
TEST_F(TransmissionRelais, UnCanalSatureFreineLeDemandeurPuisSaFermetureLuiRevientEnRefus) {
  ControleR2->Ajouter(1, kCapacite + 1);
  TBytes trame = ConstruireTrame(kVersionTrames, {Requete(S1->GetIdentifiant(), 50)});
  const uint8_t* adresse = trame.data();
  ConnecteurR1->Recevoir(1, std::move(trame));
  ConnecteurR2->Tour();
  ASSERT_EQ(ConnecteurR2->Envois.size(), 1u);
  EXPECT_EQ(ConnecteurR2->Envois[0].Donnees.data(), adresse);
  EXPECT_TRUE(ControleR1->LectureSuspendue(1));

  // What the thread does as the channel closes: its queue and its counts go.
  ConnecteurR2->Envois.clear();
  ControleR2->Oublier(1);
  ConnecteurR2->Fermer(1);
  EXPECT_FALSE(ControleR1->LectureSuspendue(1));
  RecevoirDeC({Requete(S1->GetIdentifiant(), 51)});
  VerifierRefusRecu(51, u"Routage impossible vers");
  EXPECT_TRUE(std::ranges::none_of(
      ConnecteurR2->Envois,
      [](const TConnecteurEssai::TEnvoi& AEnvoi) { return AEnvoi.Canal == 1; }));
}

}  // namespace
}  // namespace IntermediairesEssai
