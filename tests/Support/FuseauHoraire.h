#pragma once

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

// The rules of Paris as a POSIX TZ rule (CET; CEST from the last Sunday of March 02:00 to the last
// Sunday of October 03:00), so that tests need no time zone database.
inline constexpr char kFuseauParis[] = "CET-1CEST,M3.5.0,M10.5.0/3";

// Sets the process's time zone for a scope and restores the previous one. No other thread may
// read the time zone meanwhile.
class TFuseauHoraireTest {
 public:
  explicit TFuseauHoraireTest(const char* ATz) {
    if (const char* precedent = std::getenv("TZ")) FPrecedent = precedent;
    setenv("TZ", ATz, 1);
    tzset();
  }
  ~TFuseauHoraireTest() {
    if (FPrecedent)
      setenv("TZ", FPrecedent->c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }
  TFuseauHoraireTest(const TFuseauHoraireTest&) = delete;
  TFuseauHoraireTest& operator=(const TFuseauHoraireTest&) = delete;

 private:
  std::optional<std::string> FPrecedent;
};
