/*
 * Gives the SMTP tests a completion port tied to a manual clock, a callback that stores what the
 * client reports, and builders for mails, settings and server options. A test describes its server
 * with Json, sends mails through a client that holds the callback, then compares the callback's
 * vectors and the server's events, cut down by Filtrer, with the expected text.
 */
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "CommunProduits/Internet/ClientSmtp.h"
#include "CommunProduits/Plateforme/Horloge.h"
#include "CommunProduits/Plateforme/PortTerminaison.h"
#include "tests/CommunProduits/Internet/ParametresSmtpEssai.h"
#include "tests/CommunProduits/Internet/ServeursSmtpEssai.h"

// What the SMTP client's tests share: a recording callback, mails, settings for the test peers.

// The system's port, whose waits that nothing ends move a manual clock by their whole length:
// real I/O with a fake server, time-outs counted without sleeping.
class TPortHorlogeEssai final : public IPortTerminaison {
 public:
  explicit TPortHorlogeEssai(THorlogeManuelle& AHorloge) : FHorloge(AHorloge) {
    CreerPortTerminaison(FReel);
  }
  uint32_t Attacher(THandle AHandle) override { return FReel->Attacher(AHandle); }
  void Signaler(TOverlapped* AOverlapped) override { FReel->Signaler(AOverlapped); }
  void Attendre(uint32_t AAttenteMs, TPaquetTerminaison& APaquet) override {
    // A finite wait lasts at most 200 ms in real time whatever was asked, which leaves a local
    // server time to answer. If it ends with no packet and code 258, the clock moves by the full
    // request: a wait of 1000 takes 200 ms and adds 1000.
    FReel->Attendre(AAttenteMs == INFINITE ? INFINITE : 200, APaquet);
    if (APaquet.Overlapped == nullptr && APaquet.Code == 258) FHorloge.Avancer(AAttenteMs);
  }

 private:
  THorlogeManuelle& FHorloge;
  std::unique_ptr<IPortTerminaison> FReel;
};

// Hands out its mails in one batch and records what the session reports.
class TCallBackSmtpEssai final : public TImplemente<TObjetInterfacable, ICallBackClientSmtp> {
 public:
  KZ_CLASSE(TCallBackSmtpEssai, TObjetInterfacable)
  explicit TCallBackSmtpEssai(TypeCourriersSmtp ACourriers)
      : TImplemente(true), FCourriers(std::move(ACourriers)) {}

  void DemanderApprovisionement(TypeCourriersSmtp& ACourriers) override {
    // The first request takes the whole batch and leaves FCourriers empty, so a later request gets
    // an empty list.
    ACourriers = std::exchange(FCourriers, {});
  }
  void TraiterTrace(const String& ATrace) override {
    Traces.push_back(EnUtf8(ATrace));
    if (SurTrace) SurTrace(Traces.back());
  }
  void TraiterErreur(const String& AErreur) override {
    Erreurs.push_back(EnUtf8(AErreur));
    if (SurErreur) SurErreur();
  }
  void TraiterEchecCourrierEnvoye(const String& AErreur,
                                  const TypeCourrierSmtp& ACourrier) override {
    // An entry reads as identifier, colon, error text; "m1:" alone therefore means a failure
    // reported without a text of its own.
    Echecs.push_back(EnUtf8(ACourrier.Identifiant) + ":" + EnUtf8(AErreur));
  }
  void TraiterSuccesCourrierEnvoye(const TypeCourrierSmtp& ACourrier) override {
    Succes.push_back(EnUtf8(ACourrier.Identifiant));
  }

  std::string ToutesTraces() const {
    std::string texte;
    for (const std::string& trace : Traces) texte += trace + "\n";
    return texte;
  }

  // No lock protects these vectors, so read them once EnvoyerTout has returned or its thread has
  // been joined.
  std::vector<std::string> Traces, Erreurs, Echecs, Succes;
  std::function<void()> SurErreur;
  std::function<void(const std::string&)> SurTrace;

 private:
  TypeCourriersSmtp FCourriers;
};

inline TypeCourrierSmtp Courrier(const char16_t* AIdentifiant, const char16_t* ADestinataire,
                                 String ADonnees = u"Subject: essai\r\n\r\nBonjour\r\n") {
  TypeCourrierSmtp courrier;
  courrier.Identifiant = AIdentifiant;
  courrier.Expediteur = {u"Vie scolaire", u"vie.scolaire@lycee.test"};
  courrier.Destinataires[0].push_back({u"", ADestinataire});
  courrier.Donnees = std::move(ADonnees);
  courrier.ComplErreur = u" [" + String(AIdentifiant) + u"]";
  return courrier;
}

inline TypeConfigSmtp Config(uint16_t APort, bool AAuthentification = true) {
  TypeConfigSmtp config;
  config.NomServeur = u"localhost";
  config.PortTcpServeur = APort;
  config.NomClient = u"poste.lycee.test";
  config.AvecAuthentification = AAuthentification;
  config.Identifiant.AffecterEnClair(u"jean");
  config.MotDePasse.AffecterEnClair(u"sésame");
  config.ConfigOAuth = ConfigSmtpOAuthEssai(0).ConfigOAuth;
  // Set after ConfigOAuth is assigned as a whole, since that assignment would overwrite the token.
  config.ConfigOAuth.JetonAcces.AffecterEnClair(u"jeton-secret");
  config.TimeOut = 20000;
  config.Confirmes = true;
  config.CompleterValeursParDefaut();
  return config;
}

// AReste is pasted before the closing brace without escaping, so it must be empty or begin with a
// comma, as in ,"muet":true.
inline std::string Json(const std::string& AGenre, const std::string& AReste = "") {
  return "{\"genre\":\"" + AGenre + "\",\"cert\":\"" + TCertificatsSmtpEssai::Instance().Localhost +
         "\"" + AReste + "}";
}

inline std::vector<std::string> Filtrer(const std::vector<std::string>& ALignes,
                                        const std::string& ADebut) {
  std::vector<std::string> resultat;
  for (const std::string& ligne : ALignes)
    if (ligne.starts_with(ADebut)) resultat.push_back(ligne.substr(ADebut.size()));
  return resultat;
}
