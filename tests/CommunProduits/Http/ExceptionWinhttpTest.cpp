#include "CommunProduits/Http/ExceptionWinhttp.h"

#include <gtest/gtest.h>

#include "CommunProduits/Plateforme/ErreursSysteme.h"

namespace {

TEST(ExceptionWinhttp, MessageSelonCodeEtComplement) {
  EXPECT_EQ(EExceptionWinhttp(0, u"").Message(), u"Échec de la requête http");
  EXPECT_EQ(EExceptionWinhttp(0, u"WinHttpOpen").Message(),
            u"Échec de la requête http (WinHttpOpen)");
  EXPECT_EQ(EExceptionWinhttp(12029, u"WinHttpSendRequest", u"Couldn't connect").Message(),
            u"Échec de la requête http (WinHttpSendRequest - 0x00002EFD)\r\nCouldn't connect");
  EXPECT_EQ(EExceptionWinhttp(12153, u"").Message(),
            u"Échec de la requête http (0x00002F79)\r\nEntête HTTP invalide.");
  EXPECT_EQ(EExceptionWinhttp(12178, u"x").Message(),
            u"Échec de la requête http (x - 0x00002F92)\r\nAuncun proxy n'a pu être localisé pour "
            u"l'URL spécifiée.");
  EXPECT_EQ(EExceptionWinhttp(12345, u"").Message(),
            u"Échec de la requête http (0x00003039)\r\nErreur non précisée.");
  // No read-only domain controller on Linux: nothing follows the fall-back text.
  EXPECT_TRUE(EExceptionWinhttp(12186, u"").Message().ends_with(u"au certificat client."));
  const EExceptionWinhttp e(12175, u"WinHttpSetOption, 84");
  EXPECT_EQ(e.Code(), 12175u);
  EXPECT_EQ(e.NomClasse(), u"EExceptionWinhttp");
  EXPECT_EQ(e.Cloner()->Message(), e.Message());
}

TEST(ExceptionWinhttp, CodesDeLibcurl) {
  const std::pair<int, uint32_t> cas[] = {
      {0, 0},       {6, 12007},  {5, 12007},  {7, 12029},  {28, 12002}, {35, 12157},
      {60, 12175},  {3, 12005},  {1, 12006},  {42, 12017}, {52, 12030}, {55, 12030},
      {56, 12030},  {8, 12152},  {47, 12156}, {27, 8},     {23, 12004}, {99, 12004},
  };
  for (const auto& [curl, code] : cas) EXPECT_EQ(CodeErreurCurl(curl), code) << curl;
}

}  // namespace
