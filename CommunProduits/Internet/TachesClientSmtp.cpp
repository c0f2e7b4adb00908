/*
 * Runs an SMTP session as a list of small tasks, each giving text to send and consuming reply
 * lines. A list drops its finished head tasks, then passes the reply or the request for text to
 * the new head; lists nest, so authentication, envelope and mails have lists of their own.
 * GetTerminee is more than a test: it can build subtasks, report a sent mail or fetch the next
 * one. What one step learns for another, such as ESMTP or STARTTLS support, is kept in the client,
 * and a task may finish without sending because of it.
 */
#include "CommunProduits/Internet/TachesClientSmtp.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>

#include "CommunProduits/Base/ChainesRessources.h"
#include "CommunProduits/Base/Exception.h"
#include "CommunProduits/Base/Format.h"
#include "CommunProduits/Securite/Crypto/Effacement.h"
#include "CommunProduits/Securite/Crypto/Hachage.h"
#include "CommunProduits/Serialisation/Textes/Base64.h"

KZ_CHAINE_RESSOURCE(TachesClientSmtp, EchecEchange,
                    u"Echec de l'échange avec le serveur de messagerie. Message du serveur :");
KZ_CHAINE_RESSOURCE(TachesClientSmtp, MethodeNonSupportee,
                    u"Le serveur SMTP ne supporte pas la méthode d'authentification choisie.");
KZ_CHAINE_RESSOURCE(TachesClientSmtp, ChiffrementAbsent,
                    u"Le serveur SMTP ne propose pas le chiffrement (STARTTLS) : "
                    u"l'authentification n'est pas envoyée en clair.");
KZ_CHAINE_RESSOURCE(TachesClientSmtp, TacheAnnulee,
                    u"[Info] Message ignoré car la tâche est annulée");
KZ_CHAINE_RESSOURCE(TachesClientSmtp, CommandeIncorrecte,
                    u"Erreur interne (commande SMTP sur plusieurs lignes)");

void LeverErreurEchangeSmtp(StringView AReponse) {
  throw Exception(ChargerChaine(TachesClientSmtp_RS_EchecEchange) + u"\r\n" + String(AReponse));
}

// True for "250-SIZE", false for "250 OK", for "250" alone and for "-SIZE", since at least one
// digit must come directly before the hyphen. The number of digits is not checked.
bool EstLigneContinuation(StringView ALigne) {
  size_t chiffres = 0;
  while (chiffres < ALigne.size() && ALigne[chiffres] >= u'0' && ALigne[chiffres] <= u'9')
    ++chiffres;
  return chiffres > 0 && chiffres < ALigne.size() && ALigne[chiffres] == u'-';
}

bool EstAscii(StringView ATexte) {
  return std::all_of(ATexte.begin(), ATexte.end(), [](char16_t c) { return c < 0x80; });
}

void LeverMethodeAuthNonSupportee() {
  throw Exception(ChargerChaine(TachesClientSmtp_RS_MethodeNonSupportee));
}

namespace {

const String kFinLigne = u"\r\n";

// One command line: a text holding CR or LF would smuggle a second command.
String LigneCommande(const String& ATexte) {
  if (ATexte.find_first_of(u"\r\n") != String::npos)
    throw Exception(ChargerChaine(TachesClientSmtp_RS_CommandeIncorrecte));
  return ATexte + kFinLigne;
}

bool CommencePar(const String& ATexte, StringView APrefixe) { return ATexte.starts_with(APrefixe); }

// Sends one command once and waits for the reply starting with its code.
class TTacheSimpleClientSmtp : public TTacheClientSmtp {
 public:
  TTacheSimpleClientSmtp(TClientSmtp& AClientSmtp, String ACommande, String ACodeAttendu)
      : TTacheClientSmtp(AClientSmtp),
        FCommande(std::move(ACommande)),
        FCodeAttendu(std::move(ACodeAttendu)) {}
  // Wipes a command that never left, which may hold credentials; once sent, the member is already
  // empty.
  ~TTacheSimpleClientSmtp() override { Effacer(FCommande); }

  bool GetTerminee() override { return FTerminee; }
  void TraiterMessage(const String& AMessage) override {
    // After a cancellation the reply is still read to its last line, but it is only traced and can
    // no longer raise.
    if (FAnnulee) FClientSmtp.Tracer(ChargerChaine(TachesClientSmtp_RS_TacheAnnulee));
    // The expected code ends with a space, so with "250 " the line "250-a" goes to the
    // continuation branch and "250 b" finishes the task. For "550-x" then "550 y", the first line
    // is stored and the second raises with both texts.
    if (CommencePar(AMessage, FCodeAttendu)) {
      FTerminee = true;
    } else if (!EstLigneContinuation(AMessage)) {
      // Set before raising, so that a caller catching the exception finds this task finished and
      // the list can move on.
      FTerminee = true;
      if (!FAnnulee) LeverErreurEchangeSmtp(FDebutMessage + AMessage);
    } else if (!FAnnulee) {
      FDebutMessage += AMessage;
    }
  }
  String GetMessageAEnvoyer() override {
    if (FEnvoyee) return {};
    FEnvoyee = true;
    // Moves the command out, so the task keeps no copy of it and later calls return nothing.
    return std::exchange(FCommande, {});
  }
  void Annuler(bool) override {
    // An unsent command has no reply to wait for and ends at once. A sent one must stay to absorb
    // its reply, which would otherwise be taken for the answer to the next command.
    if (!FEnvoyee)
      FTerminee = true;
    else
      FAnnulee = true;
  }

 protected:
  bool FEnvoyee = false;

 private:
  String FCommande;
  const String FCodeAttendu;
  String FDebutMessage;
  bool FTerminee = false;
  bool FAnnulee = false;
};

// Sends no text itself: it has the client start TLS and holds back the following tasks until the
// client reports TLS as established.
class TTacheDebutTLS final : public TTacheClientSmtp {
 public:
  TTacheDebutTLS(TClientSmtp& AClientSmtp, bool AApresStartTls)
      : TTacheClientSmtp(AClientSmtp), FApresStartTls(AApresStartTls) {}

  bool GetTerminee() override {
    // After STARTTLS, the step ends immediately when the server did not offer the extension. The
    // result is latched, so later changes of the client's state do not reopen the task.
    if (!FTerminee)
      FTerminee = (FApresStartTls && !FClientSmtp.SupporteStartTLS()) || FClientSmtp.TLSEtabli();
    return FTerminee;
  }
  void TraiterMessage(const String&) override {}
  String GetMessageAEnvoyer() override {
    // Asking for text is what starts TLS; the context test keeps repeated calls from starting it
    // again.
    if (!FClientSmtp.ContexteTLS()) FClientSmtp.DebuterTLS();
    return {};
  }
  void Annuler(bool) override { FTerminee = true; }

 private:
  const bool FApresStartTls;
  bool FTerminee = false;
};

// Waits for the greeting, since an SMTP server speaks first, and decides from it whether the
// client counts as ESMTP.
class TTacheAnnonceServeur final : public TTacheClientSmtp {
 public:
  using TTacheClientSmtp::TTacheClientSmtp;

  bool GetTerminee() override { return FTerminee; }
  void TraiterMessage(const String& AMessage) override {
    if (CommencePar(AMessage, u"220 ")) {
      const String minuscules = MinusculesAscii(AMessage);
      // A greeting naming a proxy is not the final one: "220 Proxy ready" leaves the task waiting
      // for another, while one containing "splitproxy" is accepted. The test ignores the case of
      // ASCII letters.
      if (minuscules.find(u"proxy") != String::npos &&
          minuscules.find(u"splitproxy") == String::npos)
        return;
      // Searched in the original text, so only capital "ESMTP" counts. The flag makes the next
      // step send EHLO instead of HELO.
      if (AMessage.find(u"ESMTP") != String::npos) FClientSmtp.SetESmtp();
      FTerminee = true;
    } else if (EstLigneContinuation(AMessage)) {
      FClientSmtp.SetESmtp();
    } else {
      FTerminee = true;
      LeverErreurEchangeSmtp(AMessage);
    }
  }
  String GetMessageAEnvoyer() override { return {}; }
  void Annuler(bool) override { FTerminee = true; }

 private:
  static String MinusculesAscii(String ATexte) {
    for (char16_t& c : ATexte)
      if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
    return ATexte;
  }

  bool FTerminee = false;
};

// Introduces the client and passes each line of the reply to the capability analysis. The chain
// holds it twice when STARTTLS is expected, because capabilities have to be asked for again once
// TLS is on.
class TTacheEhlo final : public TTacheClientSmtp {
 public:
  TTacheEhlo(TClientSmtp& AClientSmtp, bool AApresStartTls)
      : TTacheClientSmtp(AClientSmtp), FApresStartTls(AApresStartTls) {}

  bool GetTerminee() override {
    // The second greeting is skipped when STARTTLS was not offered, as no TLS session was started
    // in between.
    return FTerminee || (FApresStartTls && !FClientSmtp.SupporteStartTLS());
  }
  void TraiterMessage(const String& AMessage) override {
    if (CommencePar(AMessage, u"250 ")) {
      FTerminee = true;
      FClientSmtp.AnalyserCapacite(AMessage.substr(4));
    } else if (EstLigneContinuation(AMessage)) {
      // Keeps what follows the first hyphen: "250-SIZE 100" gives "SIZE 100", still with its line
      // end.
      FClientSmtp.AnalyserCapacite(AMessage.substr(AMessage.find(u'-') + 1));
    } else {
      FTerminee = true;
      LeverErreurEchangeSmtp(AMessage);
    }
  }
  String GetMessageAEnvoyer() override {
    if (FMessageEnvoye || GetTerminee()) return {};
    FMessageEnvoye = true;
    // The client name comes from the configuration, so it passes through LigneCommande, which
    // raises if it holds a line break.
    return LigneCommande((FClientSmtp.ESmtp() ? u"EHLO " : u"HELO ") +
                         FClientSmtp.ConfigSmtp().NomClient);
  }
  void Annuler(bool) override { FTerminee = true; }

 private:
  const bool FApresStartTls;
  bool FMessageEnvoye = false;
  bool FTerminee = false;
};

// Ends without sending anything when the server did not announce STARTTLS. The answer is known in
// time because the list reaches this task only after the first EHLO has finished.
class TTacheStartTls final : public TTacheSimpleClientSmtp {
 public:
  explicit TTacheStartTls(TClientSmtp& AClientSmtp)
      : TTacheSimpleClientSmtp(AClientSmtp, u"STARTTLS\r\n", u"220 ") {}

  bool GetTerminee() override {
    return TTacheSimpleClientSmtp::GetTerminee() || !FClientSmtp.SupporteStartTLS();
  }
};

// The intermediate UTF-8 bytes are wiped here; the returned text still encodes the secret and is
// for the caller to protect.
String Base64Utf8(const String& ATexte) {
  std::string octets = EnUtf8(ATexte);
  String resultat =
      EncoderBase64({reinterpret_cast<const uint8_t*>(octets.data()), octets.size()}, 0);
  Effacer(octets);
  return resultat;
}

// Delegates to subtasks built only when the chain reaches this step, because the choice of method
// depends on what the server announced in its EHLO reply.
class TTacheAuth final : public TTacheClientSmtp {
 public:
  using TTacheClientSmtp::TTacheClientSmtp;

  bool GetTerminee() override {
    if (FClientSmtp.AuthentificationDecouverte()) return true;
    if (FSousTaches) return FSousTaches->Terminee();
    if (FAnnulee) return true;
    // May raise out of GetTerminee. As long as no list was created, another call tries again,
    // unless Annuler came first.
    ConstruireSousTaches();
    return false;
  }
  void TraiterMessage(const String& AMessage) override {
    if (FSousTaches) FSousTaches->TraiterMessage(AMessage);
  }
  String GetMessageAEnvoyer() override {
    return FSousTaches ? FSousTaches->GetMessageAEnvoyer() : String();
  }
  void Annuler(bool ADeconnexion) override {
    FAnnulee = true;
    if (FSousTaches) FSousTaches->Annuler(ADeconnexion);
  }

 private:
  // ASecret, part of the command, never shows in traces.
  void Ajouter(const String& APrefixe, String ASecret, const char16_t* ACode) {
    FSousTaches->Ajouter(std::make_unique<TTacheSimpleClientSmtp>(
        FClientSmtp, APrefixe + ASecret + kFinLigne, ACode));
    // The secret is moved only after the command has been built from it. The bare "AUTH LOGIN" has
    // nothing to mask.
    if (!ASecret.empty()) FClientSmtp.MasquerDansTraces(std::move(ASecret));
  }

  void ConstruireSousTaches() {
    // Credentials never travel in clear to a server that should have offered STARTTLS.
    if (FClientSmtp.StartTLSAttendu() && !FClientSmtp.SupporteStartTLS())
      throw Exception(ChargerChaine(TachesClientSmtp_RS_ChiffrementAbsent));
    const TypeMethodeAuthSmtp methode = FClientSmtp.ChoisirMethodeAuth();
    const TypeConfigSmtp& config = FClientSmtp.ConfigSmtp();
    String login = config.Identifiant.GetLoginEnClair();
    // Wipes the clear login when the method is left, by an exception too; the guards in the cases
    // below do the same for their own texts.
    TEffacementEnFin effacerLogin(login);
    // A pipelining list: the three texts of AUTH LOGIN leave together, and their replies are then
    // matched one by one, 334, 334 and 235.
    FSousTaches = std::make_unique<TListeTachesClientSmtp>(true);
    switch (methode) {
      // PLAIN carries an empty authorization identity, the login and the password, separated by
      // NUL characters. Login "a" with password "b" gives the bytes 00 61 00 62, encoded as
      // "AGEAYg==". The NULs are built as one-character strings because a literal would end at
      // them.
      case TypeMethodeAuthSmtp::masPlain: {
        String secret =
            String(1, u'\0') + login + String(1, u'\0') + config.MotDePasse.GetMotDePasseEnClair();
        TEffacementEnFin effacer(secret);
        Ajouter(u"AUTH PLAIN ", Base64Utf8(secret), u"235 ");
        break;
      }
      case TypeMethodeAuthSmtp::masLogin: {
        String motDePasse = config.MotDePasse.GetMotDePasseEnClair();
        TEffacementEnFin effacer(motDePasse);
        Ajouter(u"AUTH LOGIN", {}, u"334 ");
        Ajouter({}, EncoderBase64Ansi(login), u"334 ");
        Ajouter({}, EncoderBase64Ansi(motDePasse), u"235 ");
        break;
      }
      case TypeMethodeAuthSmtp::masOauthBearer: {
        String jeton = config.ConfigOAuth.JetonAcces.GetMotDePasseEnClair();
        // Fields are separated by the character 1. The literal is split before "auth" because a
        // hexadecimal escape takes every hex digit that follows: joined, "\x01a" would be the
        // single character 0x1A. "host" and "port" start with no hex digit and need no split.
        String texte = u"n,a=" + login + u",\x01host=" + config.NomServeur + u"\x01port=" +
                       Format(u"%d", {config.PortTcpServeur}) +
                       u"\x01"
                       u"auth=Bearer " +
                       jeton + u"\x01\x01";
        TEffacementEnFin effacerJeton(jeton);
        TEffacementEnFin effacer(texte);
        Ajouter(u"AUTH OAUTHBEARER ", Base64Utf8(texte), u"235 ");
        break;
      }
      case TypeMethodeAuthSmtp::masXOAuth2: {
        String jeton = config.ConfigOAuth.JetonAcces.GetMotDePasseEnClair();
        // The same separators as above, but with only the user and the token, and the same split
        // before "auth".
        String texte = u"user=" + login +
                       u"\x01"
                       u"auth=Bearer " +
                       jeton + u"\x01\x01";
        TEffacementEnFin effacerJeton(jeton);
        TEffacementEnFin effacer(texte);
        Ajouter(u"AUTH XOAUTH2 ", Base64Utf8(texte), u"235 ");
        break;
      }
    }
  }

  std::unique_ptr<TListeTachesClientSmtp> FSousTaches;
  bool FAnnulee = false;
};

// The envelope of one mail: the sender, then one command per recipient, sent together and answered
// in order. A reply without the expected code raises, so one refused recipient fails the whole
// mail.
class TTacheMailFromRcptTo final : public TTacheClientSmtp {
 public:
  // SMTPUTF8 is a parameter of MAIL FROM (RFC 6531): servers refuse it on RCPT TO.
  TTacheMailFromRcptTo(TClientSmtp& AClientSmtp, const TypeCourrierSmtp& ACourrier)
      : TTacheClientSmtp(AClientSmtp) {
    const std::vector<String> destinataires = ACourrier.AdressesDestinataires();
    bool ascii = EstAscii(ACourrier.Expediteur.Adresse);
    // One address with a character from 0x80 up, such as "é" (0xE9), is enough to ask for
    // SMTPUTF8, whether it is the sender's or a recipient's. Without server support the commands
    // go without the parameter.
    for (const String& adresse : destinataires) ascii = ascii && EstAscii(adresse);
    const bool smtpUtf8 = !ascii && FClientSmtp.SupporteSmtpUtf8();
    FSousTaches.Ajouter(std::make_unique<TTacheSimpleClientSmtp>(
        FClientSmtp,
        LigneCommande(u"MAIL FROM: " + FClientSmtp.FormaterAdresse(ACourrier.Expediteur.Adresse) +
                      (smtpUtf8 ? u" SMTPUTF8" : u"")),
        u"250 "));
    for (const String& adresse : destinataires)
      FSousTaches.Ajouter(std::make_unique<TTacheSimpleClientSmtp>(
          FClientSmtp, LigneCommande(u"RCPT TO: " + FClientSmtp.FormaterAdresse(adresse)),
          u"250 "));
  }

  bool GetTerminee() override { return FSousTaches.Terminee(); }
  void TraiterMessage(const String& AMessage) override { FSousTaches.TraiterMessage(AMessage); }
  String GetMessageAEnvoyer() override { return FSousTaches.GetMessageAEnvoyer(); }
  void Annuler(bool ADeconnexion) override { FSousTaches.Annuler(ADeconnexion); }

 private:
  TListeTachesClientSmtp FSousTaches{true};
};

// DATA's text, sent by the client block by block: a mail's data are never copied whole. The task
// lasts until the last block has left, so that no command goes in the middle of the data.
class TTacheDonneesCourrier final : public TTacheSimpleClientSmtp {
 public:
  // ADonnees, the sending task's mail, stay until this task is finished.
  TTacheDonneesCourrier(TClientSmtp& AClientSmtp, StringView ADonnees)
      : TTacheSimpleClientSmtp(AClientSmtp, {}, u"250 "), FDonnees(ADonnees) {}

  bool GetTerminee() override {
    // The reply can come while blocks are still leaving, for example an early refusal, so both the
    // reply and the end of the data are required.
    return TTacheSimpleClientSmtp::GetTerminee() && !FClientSmtp.DonneesCourrierEnCours();
  }
  void Annuler(bool ADeconnexion) override {
    // Remaining blocks are given up only when the connection goes. On a plain cancellation they
    // keep leaving, since the server is still reading the mail's text.
    if (ADeconnexion) FClientSmtp.AbandonnerDonneesCourrier();
    TTacheSimpleClientSmtp::Annuler(ADeconnexion);
  }

  String GetMessageAEnvoyer() override {
    if (!FEnvoyee) {
      FEnvoyee = true;
      FClientSmtp.EnvoyerDonneesCourrier(FDonnees);
    }
    return {};
  }

 private:
  // A view on the Donnees of the mail held by TTacheEnvoiCourriers, which must not replace that
  // mail before this task ends.
  const StringView FDonnees;
};

// Sends the client's mails one after the other, with a fresh list of subtasks for each. Every mail
// taken from the client is reported as a success or a failure, and a refusal ends that mail, not
// the session.
class TTacheEnvoiCourriers final : public TTacheClientSmtp {
 public:
  using TTacheClientSmtp::TTacheClientSmtp;

  bool GetTerminee() override {
    bool terminee;
    if (FSousTaches) {
      terminee = FSousTaches->Terminee();
      // GetTerminee is called repeatedly, so FSuccesSignale makes sure that a mail is reported
      // only once; a failed or cancelled mail was reported elsewhere.
      if (terminee && !FAnnulee && !FEchec && !FSuccesSignale) {
        FSuccesSignale = true;
        FClientSmtp.SignalerSuccesCourrier(FCourrier);
      }
    } else {
      terminee = true;
    }
    // Overwrites FCourrier, which is possible only because the previous subtasks are finished and
    // no data block refers to it any more.
    if (terminee && !FAnnulee && FClientSmtp.CourrierSuivant(FCourrier)) {
      // The list exists before it is filled: a mail whose tasks cannot be built is still reported.
      FSousTaches = std::make_unique<TListeTachesClientSmtp>(false);
      FSuccesSignale = false;
      // After a failure, RSET clears the transaction the server may still hold. It is sent only
      // when another mail follows, and clearing the flag lets that mail be reported as a success.
      if (FEchec) {
        FSousTaches->Ajouter(
            std::make_unique<TTacheSimpleClientSmtp>(FClientSmtp, u"RSET\r\n", u"250 "));
        FEchec = false;
      }
      // The list does not pipeline, so DATA waits for every envelope reply and the text waits for
      // the 354.
      FSousTaches->Ajouter(std::make_unique<TTacheMailFromRcptTo>(FClientSmtp, FCourrier));
      FSousTaches->Ajouter(
          std::make_unique<TTacheSimpleClientSmtp>(FClientSmtp, u"DATA\r\n", u"354 "));
      FSousTaches->Ajouter(std::make_unique<TTacheDonneesCourrier>(FClientSmtp, FCourrier.Donnees));
      return false;
    }
    return terminee;
  }
  void TraiterMessage(const String& AMessage) override {
    if (!FSousTaches) return;
    try {
      FSousTaches->TraiterMessage(AMessage);
    } catch (const Exception& e) {
      FEchec = true;
      FClientSmtp.SignalerEchecCourrier(e.Message() + FCourrier.ComplErreur, FCourrier);
      // Unsent steps end at once, sent ones still absorb their replies: if MAIL FROM is refused,
      // the answers to the recipients sent with it are swallowed before the next mail starts.
      FSousTaches->Annuler(false);
    }
  }
  String GetMessageAEnvoyer() override {
    return FSousTaches ? FSousTaches->GetMessageAEnvoyer() : String();
  }
  // Reports the current mail as failed, unless its outcome is already known, then empties the
  // client's queue, reporting each waiting mail as failed with an empty message. A second call
  // does nothing, so no mail is reported twice.
  void Annuler(bool ADeconnexion) override {
    if (FAnnulee) return;
    FAnnulee = true;
    if (FSousTaches) {
      FSousTaches->Annuler(ADeconnexion);
      if (!FEchec && !FSuccesSignale) FClientSmtp.SignalerEchecCourrier({}, FCourrier);
    }
    // FCourrier stays: its data may still be leaving.
    TypeCourrierSmtp suivant;
    while (FClientSmtp.CourrierSuivant(suivant)) FClientSmtp.SignalerEchecCourrier({}, suivant);
  }

 private:
  std::unique_ptr<TListeTachesClientSmtp> FSousTaches;
  TypeCourrierSmtp FCourrier;
  bool FAnnulee = false;
  bool FEchec = false;
  bool FSuccesSignale = false;
};

class TTacheQuit final : public TTacheSimpleClientSmtp {
 public:
  explicit TTacheQuit(TClientSmtp& AClientSmtp)
      : TTacheSimpleClientSmtp(AClientSmtp, u"QUIT\r\n", u"221 ") {}

  String GetMessageAEnvoyer() override {
    // The client is told before the command is handed over, so it already knows that the session
    // is ending when the reply or the disconnection arrives.
    if (!FEnvoyee) FClientSmtp.SetApresQuit();
    return TTacheSimpleClientSmtp::GetMessageAEnvoyer();
  }
  // QUIT still goes after a failed or interrupted exchange.
  void Annuler(bool ADeconnexion) override {
    if (ADeconnexion) TTacheSimpleClientSmtp::Annuler(ADeconnexion);
  }
};

// Closes TLS once QUIT is finished, or ends at once when there is no TLS context. A plain
// cancellation is ignored, so the closing still takes place after a failed exchange.
class TTacheFinTLS final : public TTacheClientSmtp {
 public:
  using TTacheClientSmtp::TTacheClientSmtp;

  bool GetTerminee() override { return FTerminee || !FClientSmtp.ContexteTLS(); }
  void TraiterMessage(const String&) override {}
  String GetMessageAEnvoyer() override {
    if (!FTerminee) {
      FTerminee = true;
      FClientSmtp.TerminerTLS();
    }
    return {};
  }
  void Annuler(bool ADeconnexion) override {
    if (ADeconnexion) FTerminee = true;
  }

 private:
  bool FTerminee = false;
};

}  // namespace

// Stops at the first unfinished task, so a later task's GetTerminee, with its side effects, runs
// only once those before it are done. Finished tasks are freed at once while the index moves on:
// with two of five done, FDebut is 2.
bool TListeTachesClientSmtp::Terminee() {
  while (FDebut < FTaches.size() && FTaches[FDebut]->GetTerminee()) FTaches[FDebut++].reset();
  return FDebut == FTaches.size();
}

void TListeTachesClientSmtp::TraiterMessage(const String& AMessage) {
  // A line arriving when no task is left is dropped.
  if (!Terminee()) FTaches[FDebut]->TraiterMessage(AMessage);
}

String TListeTachesClientSmtp::GetMessageAEnvoyer() {
  String texte;
  if (Terminee()) return texte;
  if (!FPipeLining) return FTaches[FDebut]->GetMessageAEnvoyer();
  // Every remaining task is asked at each call; this does not repeat commands because a task gives
  // its text only once.
  for (size_t i = FDebut; i < FTaches.size(); ++i) texte += FTaches[i]->GetMessageAEnvoyer();
  return texte;
}

void TListeTachesClientSmtp::Annuler(bool ADeconnexion) {
  // Tasks are cancelled but stay in the list; the next call of Terminee drops those that finished.
  for (size_t i = FDebut; i < FTaches.size(); ++i) FTaches[i]->Annuler(ADeconnexion);
}

std::unique_ptr<TListeTachesClientSmtp> ConstruireChaineClientSmtp(TClientSmtp& AClientSmtp) {
  const TypeConfigSmtp& config = AClientSmtp.ConfigSmtp();
  auto chaine = std::make_unique<TListeTachesClientSmtp>(false);
  // With implicit TLS the encryption comes before the server's greeting, so this task has to
  // precede all others.
  if (config.TLSImplicite && !config.SansChiffrement)
    chaine->Ajouter(std::make_unique<TTacheDebutTLS>(AClientSmtp, false));
  chaine->Ajouter(std::make_unique<TTacheAnnonceServeur>(AClientSmtp));
  chaine->Ajouter(std::make_unique<TTacheEhlo>(AClientSmtp, false));
  // Decided from what is expected, before the server has said anything; these three tasks end by
  // themselves if it does not offer STARTTLS.
  if (AClientSmtp.StartTLSAttendu()) {
    chaine->Ajouter(std::make_unique<TTacheStartTls>(AClientSmtp));
    chaine->Ajouter(std::make_unique<TTacheDebutTLS>(AClientSmtp, true));
    chaine->Ajouter(std::make_unique<TTacheEhlo>(AClientSmtp, true));
  }
  if (AClientSmtp.MethodesAuthAcceptees() != 0) {
    chaine->Ajouter(std::make_unique<TTacheAuth>(AClientSmtp));
    // Authentication is an ESMTP extension, so EHLO is forced even if the greeting does not
    // mention ESMTP. It takes effect in time because the chain is built before its first task
    // runs.
    AClientSmtp.SetESmtp();
  }
  if (!AClientSmtp.ModeDecouverte())
    chaine->Ajouter(std::make_unique<TTacheEnvoiCourriers>(AClientSmtp));
  chaine->Ajouter(std::make_unique<TTacheQuit>(AClientSmtp));
  chaine->Ajouter(std::make_unique<TTacheFinTLS>(AClientSmtp));
  return chaine;
}
