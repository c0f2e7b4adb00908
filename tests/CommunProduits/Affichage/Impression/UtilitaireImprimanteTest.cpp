/*
 * Checks the printer helpers with and without a test printer: availability, repair of a bad
 * selection, and access to the device mode. A fixture records the messages shown, so tests can
 * tell a silent answer from one that warns the user. Printer list and simulated lock failure
 * outlive a single call, so they are set up and undone explicitly.
 */
#include "CommunProduits/Affichage/Impression/UtilitaireImprimante.h"

#include <gtest/gtest.h>

#include "CommunProduits/Affichage/Plateforme/Imprimantes.h"
#include "CommunProduits/Plateforme/ErreursSysteme.h"
#include "tests/CommunProduits/Affichage/Controles/MessagesSimplesEssai.h"
#include "tests/CommunProduits/Affichage/Impression/ImpressionEssai.h"

namespace {

void ListerImprimantes(bool AImprimanteEssai) {
  ListerImprimantesEssai(AImprimanteEssai, "imprimante-essai-utilitaire");
}

struct TUtilitaireImprimante : ::testing::Test {
  TEnregistrementMessagesEssai Messages;
  // Takes the test printer away again even when a test stopped early, so that the next one does
  // not inherit it.
  ~TUtilitaireImprimante() override { ListerImprimantes(false); }
};

TEST_F(TUtilitaireImprimante, WithoutPrinterOneMessageAndFalse) {
  ListerImprimantes(false);
  // A real queue on the machine would make every following check meaningless, so the test stops
  // with an explanation.
  ASSERT_TRUE(Printer()->GetPrinters().empty()) << "a print queue exists on this machine";
  EXPECT_FALSE(TUtilitaireGestionImprimante::ImprimanteParDefautExiste());
  // Asking for a default printer stays silent; only ImprimanteDisponible shows a message, recorded
  // as title, bar, text.
  EXPECT_TRUE(Messages.Messages().empty());
  EXPECT_FALSE(TUtilitaireGestionImprimante::ImprimanteDisponible());
  EXPECT_EQ(
      Messages.Messages(),
      (std::vector<std::string>{"Impression impossible !|Aucune imprimante n'est disponible"}));
}

TEST_F(TUtilitaireImprimante, TheTestPrinterIsAvailable) {
  ListerImprimantes(true);
  EXPECT_TRUE(TUtilitaireGestionImprimante::ImprimanteDisponible());
  HGLOBAL mode = nullptr;
  EXPECT_TRUE(TUtilitaireGestionImprimante::GetPrinterHandle(mode));
  void* adresse = nullptr;
  EXPECT_TRUE(TUtilitaireGestionImprimante::GetDevMode(mode, adresse));
  EXPECT_EQ(static_cast<uint8_t*>(adresse)[kDevModeTaille], 220);
  // GetDevMode leaves the block locked to keep the address valid, so the caller unlocks it after
  // the last read.
  GlobalUnlock(mode);
  EXPECT_TRUE(Messages.Messages().empty());
}

TEST_F(TUtilitaireImprimante, ASelectionPastTheListIsMended) {
  ListerImprimantes(true);
  const auto nombre = static_cast<int32_t>(Printer()->GetPrinters().size());
  // Indexes start at 0, so the list's size is one past its last entry.
  Printer()->SetPrinterIndex(nombre);
  EXPECT_TRUE(TUtilitaireGestionImprimante::ImprimanteParDefautExiste());
  EXPECT_EQ(Printer()->GetPrinterIndex(), 0);
  Printer()->SetPrinterIndex(nombre);
  HGLOBAL mode = nullptr;
  // The call fails and gives no handle, yet it still puts the selection back to 0.
  EXPECT_FALSE(TUtilitaireGestionImprimante::GetPrinterHandle(mode));
  EXPECT_EQ(mode, nullptr);
  EXPECT_EQ(Printer()->GetPrinterIndex(), 0);
  EXPECT_TRUE(Messages.Messages().empty());
}

TEST_F(TUtilitaireImprimante, ADeviceModeThatCannotBeLockedAbortsAfterItsMessage) {
  ListerImprimantes(true);
  HGLOBAL mode = nullptr;
  ASSERT_TRUE(TUtilitaireGestionImprimante::GetPrinterHandle(mode));
  // Makes the next lock of the device mode fail with a chosen error, whose system text must then
  // appear in the message.
  DefinirEchecVerrouillageDevMode(CodeErreurDepuisErrno(ENOMEM));
  void* adresse = nullptr;
  try {
    TUtilitaireGestionImprimante::GetDevMode(mode, adresse);
    ADD_FAILURE() << "no abort";
  } catch (const EAbort& AErreur) {
    EXPECT_EQ(EnUtf8(AErreur.Message()), "Impression impossible !");
  }
  // Clears the simulated failure, which would otherwise carry over to later locks.
  DefinirEchecVerrouillageDevMode(0);
  EXPECT_EQ(
      Messages.Messages(),
      (std::vector<std::string>{"Impression impossible !|Erreur à la récupération du driver "
                                "d'imprimante:\r\n" +
                                EnUtf8(MessageErreurSysteme(CodeErreurDepuisErrno(ENOMEM)))}));
}

}  // namespace
