#pragma once

#include <memory>
#include <vector>

#include "CommunProduits/Base/String.h"
#include "CommunProduits/Internet/ClientSmtp.h"

// The steps of an SMTP session. Each knows the text it sends, the reply it expects and when it is
// finished; replies go to the first unfinished task of a list.

class TTacheClientSmtp {
 public:
  explicit TTacheClientSmtp(TClientSmtp& AClientSmtp) : FClientSmtp(AClientSmtp) {}
  virtual ~TTacheClientSmtp() = default;

  virtual bool GetTerminee() = 0;
  // One reply line, with its CR LF.
  virtual void TraiterMessage(const String& AMessage) = 0;
  // Empty when there is nothing to send now.
  virtual String GetMessageAEnvoyer() = 0;
  // ADeconnexion: the channel is gone or the session is being killed.
  virtual void Annuler(bool ADeconnexion) = 0;

 protected:
  TClientSmtp& FClientSmtp;
};

class TListeTachesClientSmtp {
 public:
  explicit TListeTachesClientSmtp(bool APipeLining) : FPipeLining(APipeLining) {}

  void Ajouter(std::unique_ptr<TTacheClientSmtp> ATache) { FTaches.push_back(std::move(ATache)); }
  // Drops the finished tasks at the head; true when none is left.
  bool Terminee();
  void TraiterMessage(const String& AMessage);
  // The head's text; with pipelining, every task's text.
  String GetMessageAEnvoyer();
  void Annuler(bool ADeconnexion);

 private:
  std::vector<std::unique_ptr<TTacheClientSmtp>> FTaches;
  size_t FDebut = 0;
  const bool FPipeLining;
};

// The session's chain, in order, for a client in its construction.
std::unique_ptr<TListeTachesClientSmtp> ConstruireChaineClientSmtp(TClientSmtp& AClientSmtp);

// "Echec de l'échange avec le serveur de messagerie. Message du serveur :" CR LF + the lines.
[[noreturn]] void LeverErreurEchangeSmtp(StringView AReponse);

// "Le serveur SMTP ne supporte pas la méthode d'authentification choisie."
[[noreturn]] void LeverMethodeAuthNonSupportee();

// A reply line whose text before its first "-" is a reply code.
bool EstLigneContinuation(StringView ALigne);
bool EstAscii(StringView ATexte);
