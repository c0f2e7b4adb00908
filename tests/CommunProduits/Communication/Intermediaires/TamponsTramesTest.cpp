// The thread's scratch buffers under the frames: they are never zeroed, and shared by every
// channel a thread serves, so no byte left in them may reach a frame or a decoded value.

#include <gtest/gtest.h>

#include <random>

#include "CommunProduits/Base/TamponsFil.h"
#include "tests/CommunProduits/Communication/Intermediaires/IntermediairesEssai.h"
#include "tests/Support/Support.h"

namespace IntermediairesEssai {
namespace {

TBytes Aleatoires(size_t ATaille) {
  std::mt19937 generateur(static_cast<uint32_t>(ATaille));
  TBytes octets(ATaille);
  for (uint8_t& octet : octets) octet = static_cast<uint8_t>(generateur());
  return octets;
}

TBytes Texte(size_t ATaille) {
  TBytes octets(ATaille);
  for (size_t i = 0; i < ATaille; ++i) octets[i] = static_cast<uint8_t>("emploi du temps "[i % 16]);
  return octets;
}

// Requests and answers, under the session key or the built-in key, deflated or not.
const int32_t kGenres[] = {0x4, 0x8, 0x404, 0x408, 0x104, 0x504};

std::vector<TBytes> Charges() { return {{}, {1, 2, 3}, Aleatoires(5000), Texte(300000)}; }

class TamponsTrames : public Intermediaire {
 protected:
  void TearDown() override {
    MarquerTamponsFil(std::nullopt);
    Intermediaire::TearDown();
  }

  // The frame sent for the message, the scratch buffers filled with AMotif before each use.
  TBytes Trame(uint8_t AMotif, int32_t AGenre, const TBytes& ACharge) {
    MarquerTamponsFil(AMotif);
    Connecteur->Envois.clear();
    Envoyer(AGenre, ACharge);
    EXPECT_EQ(Connecteur->Envois.size(), 1u);
    return Connecteur->Envois.empty() ? TBytes{} : Connecteur->Envois.back().Donnees;
  }
  // What the interlocutor is handed for the frame, the buffers filled with AMotif.
  TBytes Lu(uint8_t AMotif, const TBytes& ATrame) {
    MarquerTamponsFil(AMotif);
    Interlocuteur->Recus.clear();
    Connecteur->Recevoir(kCanal, ATrame);
    EXPECT_EQ(Interlocuteur->Recus.size(), 1u);
    return Interlocuteur->Recus.empty() ? TBytes{} : Interlocuteur->Recus.back().Octets;
  }
};

// The cipher is CBC under a fixed vector: the same message gives the same frame, so any byte of
// a buffer read before being written would show as a difference between the two fills.
TEST_F(TamponsTrames, AucunOctetDesTamponsNAtteintLaTrameNiLaValeurLue) {
  Intermediaire_->SetCle(CleSessionEssai());
  for (const int32_t genre : kGenres)
    for (const TBytes& charge : Charges()) {
      SCOPED_TRACE(testing::Message() << std::hex << genre << " " << std::dec << charge.size());
      const TBytes trame = Trame(0x00, genre, charge);
      EXPECT_EQ(Trame(0xFF, genre, charge), trame);
      EXPECT_EQ(Lu(0xA5, trame), charge);
      EXPECT_EQ(Lu(0x5A, trame), charge);
    }
}

// Channels served by one thread, their messages interleaved, large then small: each frame is the
// one a peer makes for that message alone.
TEST_F(TamponsTrames, UnCanalNeLaissePasSesOctetsDansLaTrameDUnAutre) {
  constexpr uint64_t kAutreCanal = 5;
  const auto autre = CreerReference<TIntermediaireServiceCommunication>(
      IPtr<IInterlocuteur>(Interlocuteur.get()), Liste,
      IPtr<IConnecteurServiceCommunication>(Connecteur.get()), Aiguillage, kAutreCanal,
      u"{\"type\":\"essai\"}");
  Intermediaire_->SetCle(CleSessionEssai());
  autre->SetCle(CleSessionEssai());
  struct TEnvoiEssai {
    TIntermediaireServiceCommunication* Par;
    int32_t Genre;
    TBytes Charge;
  };
  const std::vector<TEnvoiEssai> envois = {
      {Intermediaire_.get(), 0x404, Texte(300000)},   {autre.get(), 0x404, {7}},
      {Intermediaire_.get(), 0x4, Aleatoires(70000)}, {autre.get(), 0x4, {8, 9}},
      {autre.get(), 0x504, Aleatoires(1000)},         {Intermediaire_.get(), 0x104, {}}};
  int32_t echange = 1;
  for (const TEnvoiEssai& envoi : envois)
    envoi.Par->TraiterMessage(nullptr, kSource, kCible, echange++, envoi.Genre, envoi.Charge);

  ASSERT_EQ(Connecteur->Envois.size(), envois.size());
  for (size_t i = 0; i < envois.size(); ++i) {
    SCOPED_TRACE(i);
    const int32_t echangeEnvoi = static_cast<int32_t>(i + 1);
    EXPECT_EQ(Connecteur->Envois[i].Canal, envois[i].Par == autre.get() ? kAutreCanal : kCanal);
    EXPECT_EQ(Connecteur->Envois[i].Donnees,
              ConstruireTrame(17, {SousMessage(envois[i].Genre, envois[i].Charge, echangeEnvoi)}));
  }

  // And back, interleaved the same way.
  for (size_t i = 0; i < envois.size(); ++i) {
    Interlocuteur->Recus.clear();
    Connecteur->Recevoir(Connecteur->Envois[i].Canal, Connecteur->Envois[i].Donnees);
    ASSERT_EQ(Interlocuteur->Recus.size(), 1u) << i;
    EXPECT_EQ(Interlocuteur->Recus[0].Octets, envois[i].Charge) << i;
  }
  autre->Fermer();
}

}  // namespace
}  // namespace IntermediairesEssai
