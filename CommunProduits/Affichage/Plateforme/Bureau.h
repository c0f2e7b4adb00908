#pragma once

#include "CommunProduits/Base/String.h"

// Opening from the GUI what links and documents name: the desktop's opener (xdg-open, one
// argument) does it, the layer never runs the target itself, so that a link from a page, a server
// or a document cannot start a program. A local file or folder that exists opens with "open" (or
// no verb); "explore" opens the folder it lies in (a folder itself). Anything else follows
// OuvrirUrl's rule: http, https and mailto addresses only ("http://" before a name without
// scheme); other schemes (file:, javascript:, a program's handler) open nothing. Other verbs open
// nothing. True when the opener started.
//
// Thread: main thread.
bool OuvrirDansBureau(StringView ACible, StringView AVerbe = u"open");

// The bell (QApplication's beep: the X bell; nothing offscreen). ATypes are the platform's sound
// kinds (MB_OK, MB_ICONERROR...); all ring the same bell.
bool MessageBeep(uint32_t AType);
// A test seam: the beeps rung since the program started.
int32_t NombreBips();
