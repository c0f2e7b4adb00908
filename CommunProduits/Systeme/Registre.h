#pragma once

#include "CommunProduits/Base/String.h"
#include "CommunProduits/Plateforme/MagasinCles.h"

// Reads a string value from the HKLM or HKCU hive of the key store and writes one to HKCU,
// reporting failures through WasError and a fixed English text instead of exceptions. Every
// operation clears WasError first; ErrorMessage is replaced only by a new failure.
class TRegistre {
 public:
  // Values whose bytes do not fit in this room read as missing.
  static constexpr size_t kTailleValeurMax = 16383;

  bool WasError() const { return FWasError; }
  const String& ErrorMessage() const { return FErrorMessage; }

  // The value's bytes read as UTF-16 up to the first zero, whatever its type.
  String LireClef(StringView APath, StringView AName);
  String LireUserClef(StringView APath, StringView AName);
  // A REG_SZ value; the key and its missing parents are created.
  void EcrireUserClef(StringView APath, StringView AName, StringView AValue);

 private:
  String Lire(TypeRucheCles ARuche, StringView APath, StringView AName);
  void Echec(String AMessage);

  bool FWasError = false;
  String FErrorMessage;
};
