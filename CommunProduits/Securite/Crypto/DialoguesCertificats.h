#pragma once

#include "CommunProduits/Base/String.h"
#include "CommunProduits/Objets/Modele/Interfaces.h"
#include "CommunProduits/Securite/Crypto/Certificat.h"
#include "CommunProduits/Securite/Crypto/MagasinCertificats.h"

// The certificate dialogs: importing into a store, viewing a certificate (no editing, no adding to
// a store), choosing one of a store. The console's GUI layer provides them; AFenetreParent is its
// handle of the parent window.
class IDialoguesCertificats {
 public:
  virtual ~IDialoguesCertificats() = default;

  // Certificates only, into AMagasin of the machine or the current user.
  virtual void ImporterCertificatAvecAssistant(void* AFenetreParent, StringView ATitre,
                                               IMagasinCertificats& AMagasin,
                                               bool AMachineLocale) = 0;
  virtual void AfficherCertificat(ICertificat& ACertificat, void* AFenetreParent) = 0;
  // None when the user chooses none.
  virtual IPtr<ICertificat> ChoisirCertificat(IMagasinCertificats& AMagasin,
                                              void* AFenetreParent) = 0;
};
