#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <vector>

#include "CommunProduits/Plateforme/EntreesSorties.h"
#include "CommunProduits/Plateforme/ErreursSysteme.h"
#include "CommunProduits/Plateforme/PortTerminaison.h"

namespace {

// The system's cap of a send buffer (the buffer is twice it).
uint64_t TamponEnvoiMax() {
  std::ifstream fichier("/proc/sys/net/core/wmem_max");
  uint64_t valeur = 0;
  fichier >> valeur;
  return valeur;
}

// Message-mode channels whose messages are larger than the default send buffer.
class MessagesLongs : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(CreerPortTerminaison(FPort), 0u);
    ASSERT_EQ(CreerPaireCanauxLocaux(true, 128 << 20, FA, FB), 0u);
    ASSERT_EQ(FPort->Attacher(FA), 0u);
    ASSERT_EQ(FPort->Attacher(FB), 0u);
  }
  void TearDown() override {
    FermerHandle(FA);
    FermerHandle(FB);
  }

  uint32_t Envoyer(const std::vector<uint8_t>& AMessage) {
    const TTamponEcriture t{AMessage.data(), static_cast<uint32_t>(AMessage.size())};
    TOverlapped o;
    uint32_t nb = 0;
    return EcrireFichier(FB, {&t, 1}, &o, nb);
  }

  std::unique_ptr<IPortTerminaison> FPort;
  THandle FA = INVALID_HANDLE_VALUE, FB = INVALID_HANDLE_VALUE;
};

TEST_F(MessagesLongs, SendBufferIsRaisedToFitAMessageWhole) {
  // Above the default buffer (212992 bytes), within what the system allows.
  const size_t taille = std::min<uint64_t>(1 << 20, 2 * TamponEnvoiMax() - 32);
  ASSERT_GT(taille, 212992u);
  std::vector<uint8_t> message(taille);
  for (size_t i = 0; i < taille; ++i) message[i] = static_cast<uint8_t>(i * 7);
  ASSERT_EQ(Envoyer(message), 0u);
  std::vector<uint8_t> recu(taille);
  TOverlapped o;
  uint32_t nb = 0;
  ASSERT_EQ(LireFichier(FA, recu.data(), static_cast<uint32_t>(taille), &o, nb), 0u);
  EXPECT_EQ(nb, taille);
  EXPECT_TRUE(recu == message);
}

TEST_F(MessagesLongs, MessageAboveTheSystemsCapFailsAsAWrite) {
  // The cap is twice net.core.wmem_max less 32 bytes, or the kernel's largest record (4 MiB and
  // 17 pages on x86-64), whichever is lower: 10040 beyond the first, 10055 beyond the second.
  const uint32_t code = Envoyer(std::vector<uint8_t>(64 << 20));
  EXPECT_TRUE(code == CodeErreurDepuisErrno(EMSGSIZE) || code == CodeErreurDepuisErrno(ENOBUFS))
      << code;
  // The channel goes on.
  ASSERT_EQ(Envoyer({1, 2, 3}), 0u);
  uint8_t recu[8];
  TOverlapped o;
  uint32_t nb = 0;
  ASSERT_EQ(LireFichier(FA, recu, sizeof recu, &o, nb), 0u);
  EXPECT_EQ(nb, 3u);
}

}  // namespace
