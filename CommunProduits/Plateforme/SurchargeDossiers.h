#pragma once

#include "CommunProduits/Base/String.h"

// Overrides of the machine's common data folder and of the documents folder, per executable: the
// values of the HKLM key "SOFTWARE\Morvane\SurchargeRepertoiresWindows" of the key store, named
// after an executable's file name, "CSIDL_COMMON_APPDATA" or "CSIDL_MYDOCUMENTS". HKLM is written
// by root only.

inline constexpr char16_t kCleSurchargeRepertoires[] =
    u"SOFTWARE\\Morvane\\SurchargeRepertoiresWindows";
inline constexpr char16_t kSurchargeDonneesCommunes[] = u"CSIDL_COMMON_APPDATA";
inline constexpr char16_t kSurchargeDocuments[] = u"CSIDL_MYDOCUMENTS";

// The common data folder: the value named after this program's file name, else the value
// "CSIDL_COMMON_APPDATA"; the documents folder: the value "CSIDL_MYDOCUMENTS". Empty when the key
// or the value is missing; nothing is reported.
void LireSurchargesRepertoires(String& ADonneesCommunes, String& ADocuments);

// The internal folder of a program: <base>/Morvane/_Interne/Applications/<name>/, the base being
// the override of the common data folder, else the machine's data folder (the same for every user
// and program, so that a console finds the relay's folder); the name is the executable's full
// path (this program's when empty) without extension, each "/" replaced by "#" and ":" removed.
String DossierInterneApplication(StringView AExecutable);
