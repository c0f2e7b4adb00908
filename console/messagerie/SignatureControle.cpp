/*
 * Hashes a request's two texts with a secret that is decoded for this call alone.
 */
#include "console/messagerie/SignatureControle.h"

#include "CommunProduits/Objets/Nombres/Hexa.h"
#include "CommunProduits/Securite/Crypto/Effacement.h"
#include "CommunProduits/Securite/Crypto/Hachage.h"
#include "CommunProduits/Securite/Crypto/Offuscation.h"

String SignatureControle(StringView AUrl, StringView AEtat, const TBytes& ASecretOffusque) {
  String secret = DesoffusquerChaine(ASecretOffusque);
  String texte;
  // Declared before texte is filled, so an exception further down is covered too.
  const TEffacementEnFin effacement(secret, texte);
  texte = String(AUrl) + u"|" + String(AEtat) + secret;
  return OctetsEnHexa(Sha256Chaine(texte), true);
}
