#pragma once

#include "CommunProduits/Base/String.h"
#include "CommunProduits/Securite/Crypto/Certificat.h"
#include "CommunProduits/Securite/Crypto/ContexteSecuriteTLS.h"

// Whether a certificate can serve as a server's: the checks before it is bound or offered, and a
// TLS exchange with itself in memory.

// Returns when the certificate is fit, else raises the first failing rule's message: no
// certificate; no server-authentication usage; no private key; outside its validity at the
// clock's time (the end instant accepted); a chain that cannot be built. Every certificate of the
// chain after the certificate itself must be in the machine's "ROOT" or "CA" store; one missing
// is added to "CA" when the process runs as root, else the check fails. Certificates added
// before a later failure stay.
void VerifierCertificatServeur(const IPtr<ICertificat>& ACertificat);

// Who counts as administrator for the check above (EstMembreAdministrateurs unless replaced);
// null: the default again. For tests.
using TypeTestAdministrateur = bool (*)();
void DefinirTestAdministrateur(TypeTestAdministrateur ATest);

// Passes the bytes of each context to the other, A's first, until nothing moves.
void EchangerDonneesTLS(IContexteSecuriteTLS& A, IContexteSecuriteTLS& B);

// A client for AServeur and a server with the certificate exchange "Coucou serveur !" and
// "Coucou client !" in memory, then close. A wrong text raises "Les échanges de données ne
// peuvent pas être sécurisés avec ce certificat"; TLS failures raise their own messages.
void TesterCertificatServeurTLS(StringView AServeur, const IPtr<ICertificat>& ACertificat);
