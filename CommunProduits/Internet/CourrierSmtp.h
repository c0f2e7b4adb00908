#pragma once

#include <vector>

#include "CommunProduits/Internet/AdressesEMail.h"

// The flat record of one mail as the SMTP client sends it.
struct TypeCourrierSmtp {
  String Identifiant;
  // Envelope sender and the sender of the "From: " line.
  TypeNomEtAdresseEMail Expediteur;
  TypeDestinatairesEMail Destinataires;
  String Objet;
  bool AvecAttachement = false;
  // The whole rendered message.
  String Donnees;
  // Added to error messages about this mail.
  String ComplErreur;

  TypeCourrierSmtp Dupliquer() const { return *this; }
  // The envelope recipients: every kind's addresses sorted by UTF-16 code units, each once, the
  // empty one dropped. Raises "Impossible d'envoyer un courrier électronique sans destinataire."
  // when the mail has no recipient at all.
  std::vector<String> AdressesDestinataires() const;
};

using TypeCourriersSmtp = std::vector<TypeCourrierSmtp>;
