#pragma once

#include "CommunProduits/Base/String.h"

// A small modal form asking for one line of text: ACaption as its title, APrompt above an edit
// holding ADefault, selected; "OK" (Enter) answers the edit's text, "Annuler" (Escape) or the
// close box answers ADefault. A paste keeps its first line only. Main thread, with the
// application's loop.
String InputBox(StringView ACaption, StringView APrompt, StringView ADefault);
