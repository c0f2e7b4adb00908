#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "CommunProduits/Internet/AdressesEMail.h"
#include "CommunProduits/Internet/ObjetMime.h"
#include "CommunProduits/Internet/ParametresSmtp.h"

// One e-mail with an HTML body and optional attachments: multipart/mixed holding a
// multipart/related body around the HTML leaf, then the attachments. Both multipart levels
// vanish while they hold a single part.
class TCourrierHtml : public TObjetMime {
 public:
  explicit TCourrierHtml(StringView ASeparateur);

  // No check and no removal of duplicates.
  void AjouterDestinataireDeGenre(const TypeNomEtAdresseEMail& ANomEtAdresse,
                                  TypeGenreDestinataireEMail AGenre);
  void AjouterDestinatairesDeGenre(std::span<const TypeNomEtAdresseEMail> ANomsEtAdresses,
                                   TypeGenreDestinataireEMail AGenre);
  // A whole line, "Name: value".
  void AjouterEntetePersonnalise(StringView AEntete);

  TObjetMime& Corps() const { return GetSection(0); }
  TObjetMime& SectionHtml() const { return Corps().GetSection(0); }
  // Stored with every character beyond ASCII as its HTML reference; read back decoded. A
  // character that has no reference fails with the encoder's conversion error.
  void SetContenuHtml(StringView AValeur);
  String GetContenuHtml() const;
  // What callers append to the HTML they build.
  static String FinHTML();

  // An attachment part, its media type from the name's extension, its name made safe.
  TObjetMime& AjouterPieceJointe(std::span<const uint8_t> APieceJointe, StringView ANomPieceJointe);
  virtual void Finaliser(StringView ADateRfc822) { FDateRfc822 = String(ADateRfc822); }
  // The whole Internet message as sent for the account AInfoExpediteur.
  String EntetesEtContenu(const TypeInfoExpediteurSmtp& AInfoExpediteur) const;

  // The current local time as "Sun, 13 Dec 2026 04:31:07 +0100".
  static String GetDateRfc822();
  // The text after the first ".", empty without one.
  static String ExtraireExtension(StringView ANomCompletFichier);

  const TypeDestinatairesEMail& Destinataires() const { return FDestinataires; }
  const String& Objet() const { return FObjet; }
  void SetObjet(String AObjet) { FObjet = std::move(AObjet); }
  const String& NomMailer() const { return FNomMailer; }
  void SetNomMailer(String ANomMailer) { FNomMailer = std::move(ANomMailer); }
  const String& Identifiant() const { return FIdentifiant; }
  void SetIdentifiant(String AIdentifiant) { FIdentifiant = std::move(AIdentifiant); }
  const String& DateRfc822() const { return FDateRfc822; }
  void SetDateRfc822(String ADateRfc822) { FDateRfc822 = std::move(ADateRfc822); }
  const String& DeLaPartDe() const { return FDeLaPartDe; }
  void SetDeLaPartDe(String ADeLaPartDe) { FDeLaPartDe = std::move(ADeLaPartDe); }
  bool AvecAttachement() const { return FAvecAttachement; }

  // The recipients of a user's address field ("a@b.fr; \"Nom\"<c@d.fr>"), all named after
  // APrenom and ANom. False, with an empty list, when the field is malformed.
  static bool TryConstruireNomsEtAdressesEMail(StringView APrenom, StringView ANom,
                                               StringView AEmail,
                                               TypeNomsEtAdressesEMail& ANomsEtAdresses);
  // The same, raising an Exception that names the whole field when it is malformed.
  static TypeNomsEtAdressesEMail ConstruireNomsEtAdressesEMail(StringView APrenom, StringView ANom,
                                                               StringView AEmail);

 private:
  TypeDestinatairesEMail FDestinataires;
  String FObjet;
  String FNomMailer;
  String FIdentifiant;
  String FDateRfc822;
  String FDeLaPartDe;
  std::vector<String> FEntetesSup;
  bool FAvecAttachement = false;
};

// AObjet as a mail; raises EInvalidCast "Transtypage de classe invalide" for another part.
TCourrierHtml& CommeCourrierHtml(TObjetMime* AObjet);
