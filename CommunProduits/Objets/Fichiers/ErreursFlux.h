#pragma once

#include "CommunProduits/Base/Exception.h"
#include "CommunProduits/Base/String.h"

// The platform's stream errors, with its messages.
KZ_DECLARER_EXCEPTION(EStreamError, Exception);
KZ_DECLARER_EXCEPTION(EFileStreamError, EStreamError);
KZ_DECLARER_EXCEPTION(EFOpenError, EFileStreamError);
KZ_DECLARER_EXCEPTION(EFCreateError, EFileStreamError);
KZ_DECLARER_EXCEPTION(EReadError, EStreamError);
KZ_DECLARER_EXCEPTION(EWriteError, EStreamError);
KZ_DECLARER_EXCEPTION(EResNotFound, Exception);

// "Impossible d'ouvrir le fichier "%s". %s" / "Impossible de créer le fichier "%s". %s", with the
// system's text of the Windows code.
[[noreturn]] void RaiserErreurOuverture(StringView AChemin, uint32_t ACode, bool ACreation);
[[noreturn]] void RaiserErreurLecture();   // "Erreur de lecture du flux"
[[noreturn]] void RaiserErreurEcriture();  // "Erreur d'écriture dans le flux"
