#pragma once

#include "CommunProduits/Base/String.h"

// The process's explicit application identifier (the AppUserModelID of the Windows shell). It has
// no meaning for Linux desktops: the process keeps the text for whoever asks for it.

// The program's path, unchanged.
String AppUserModelIDParDefaut();
// Empty until one is set.
String GetAppUserModelIDProcessus();
// A text of 128 characters or more is refused as the system refuses it, then retried as its first
// 63 and last 64 characters.
void SetAppUserModelIDProcessus(StringView AIdentifiant);
