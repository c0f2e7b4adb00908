#pragma once

// The console stand-in (tests/Programmes/ConsoleAdministration.cpp) logging in from a process of
// its own, while this process's loop serves the relay's side.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "tests/CommunProduits/Communication/EnvironnementCommunication.h"
#include "tests/Support/ProgrammeEnfantEssai.h"

// The token the console got logging in as ALogin with the password "Secret1" at ACible (a socket
// name, or "tcp:<port>"), once it ended normally and SeLoguer answered AOk and AMessage: empty
// when refused. None when the console failed.
inline std::optional<TGUID> LoguerConsoleProcessus(THorlogeEssai& AHorloge, IAttente& AAttente,
                                                   const std::string& ACible, const char* ALogin,
                                                   bool AOk, const char* AMessage) {
  TProgrammeEnfantEssai console(KZ_CONSOLE_ADMINISTRATION, {ACible, ALogin, "Secret1"});
  EXPECT_TRUE(console.Lance());
  if (!console.Lance()) return std::nullopt;
  // The loop looks at the console's output every 100 ms; a sleep's ticks pass only after a real
  // second without event, so that the relay's longer timers do not spend the login's ten seconds
  // while the console works in real time.
  AHorloge.SetGrace(1000);
  std::optional<std::string> ligne;
  AAttente.Attendre(ConditionEssai([&] { return (ligne = console.LireLigne(10)).has_value(); }),
                    100);
  EXPECT_TRUE(ligne);
  const std::optional<int> fin = console.AttendreFin(10000);
  EXPECT_EQ(fin, std::optional<int>(0)) << ligne.value_or("");
  if (!ligne || fin != 0) return std::nullopt;
  const nlohmann::json resultat = nlohmann::json::parse(*ligne);
  EXPECT_EQ(resultat["ok"], AOk) << *ligne;
  EXPECT_EQ(resultat["message"], AMessage);
  const std::optional<TGUID> jeton =
      TGUID::Analyser(DepuisUtf8(resultat["jeton"].get<std::string>()));
  EXPECT_TRUE(jeton) << *ligne;
  if (jeton) {
    EXPECT_EQ(jeton->EstVide(), !AOk);
  }
  return jeton;
}
