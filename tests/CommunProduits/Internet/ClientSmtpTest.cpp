/*
 * Runs the SMTP client against local test servers and compares three views of a session: what the
 * callback was told, what the client traced, and what the server saw. The aiosmtpd server plays
 * complete sessions, while the fake one is scripted through JSON options to misbehave or to log
 * raw lines. Most tests go through Envoyer, which runs one client over one batch. The time-out
 * tests swap in a manual clock and a matching port, so that seconds of silence pass quickly.
 * Punycode encoding, which the client's address conversion relies on, is checked first.
 */
#include "CommunProduits/Internet/ClientSmtp.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "CommunProduits/Base/Exception.h"
#include "CommunProduits/Internet/Punycode.h"
#include "CommunProduits/Plateforme/Horloge.h"
#include "CommunProduits/Securite/Crypto/Hachage.h"
#include "CommunProduits/Serialisation/Textes/Base64.h"
#include "CommunProduits/Transports/PointDAttacheSockets.h"
#include "tests/CommunProduits/Internet/ClientSmtpEssai.h"

using ::testing::AllOf;
using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::Not;

namespace {

// The client dies on return, so the callback is handed back as the record of the session. AApres,
// when given, receives the client's settings as they stand after the send, which discovery mode
// may have changed.
IPtr<TCallBackSmtpEssai> Envoyer(const TypeConfigSmtp& AConfig, TypeCourriersSmtp ACourriers = {},
                                 bool ADecouverte = false, TypeConfigSmtp* AApres = nullptr) {
  auto callback = CreerReference<TCallBackSmtpEssai>(std::move(ACourriers));
  TClientSmtp client(AConfig, callback, ADecouverte);
  client.EnvoyerTout();
  if (AApres) *AApres = client.ConfigSmtp();
  return callback;
}

// Logged lines are quoted, so the prefix to look for begins with the quotation mark itself. The
// separate AUTH events are checked too, because a server may report an authentication that way
// instead of as a raw line.
bool AucuneLigneAuth(const std::vector<std::string>& AEvenements) {
  for (const std::string& ligne : Filtrer(AEvenements, "LIGNE "))
    if (ligne.starts_with("\"AUTH") || ligne.starts_with("\"auth")) return false;
  return Filtrer(AEvenements, "AUTH ").empty();
}

}  // namespace

TEST(Punycode, VecteursConnus) {
  // The ASCII letters come first, then a hyphen, then the encoded insertions: bücher gives bcher,
  // then kva. With no ASCII letter, as in the lone ü below, there is no hyphen either.
  EXPECT_EQ(EncoderPunycode(u"bücher"), u"bcher-kva");
  EXPECT_EQ(EncoderPunycode(u"münchen"), u"mnchen-3ya");
  EXPECT_EQ(EncoderPunycode(u"ü"), u"tda");
  // RFC 3492 sample (L): 3<nen>B<gumi><kinpachi><sensei>
  EXPECT_EQ(EncoderPunycode(u"3年B組金八先生"), u"3B-ww4c5e180e575a65lsy2b");
  // Encoding works label by label between the dots and lowercases the result; the pure ASCII label
  // FR becomes fr without an xn-- prefix.
  EXPECT_EQ(EncoderIdna(u"Élève.Lycée.FR"), u"xn--lve-6lad.xn--lyce-dpa.fr");
}

// aiosmtpd with STARTTLS on the test CA, PLAIN, PIPELINING and one refused recipient.
TEST(ClientSmtp, LotSurServeurReelAvecStartTlsEtPlain) {
  TServeurSmtpEssai serveur(Json("aiosmtpd", ",\"refuser\":\"inconnu@lycee.test\""));
  ASSERT_NE(serveur.Port(), 0);
  // Three lines begin with a dot, one of them being a dot alone, which would end the mail early if
  // sent as it is. The text also lacks a final line break, which the client has to add before the
  // terminator.
  const String donnees = u"Subject: points\r\n\r\n.debut\r\nligne\r\n.\r\n..deux\r\nfin";
  const auto resultat =
      Envoyer(Config(serveur.Port()),
              {Courrier(u"m1", u"paul@lycee.test", donnees), Courrier(u"m2", u"inconnu@lycee.test"),
               Courrier(u"m3", u"marie@lycee.test")});
  const std::vector<std::string> evenements = serveur.Evenements();

  EXPECT_TRUE(resultat->Erreurs.empty()) << resultat->ToutesTraces();
  EXPECT_EQ(resultat->Succes, (std::vector<std::string>{"m1", "m3"}));
  ASSERT_EQ(resultat->Echecs.size(), 1u);
  // The text is built from three parts: the client's fixed sentence, the server's reply, and the
  // ComplErreur that Courrier set for m2. Only this mail fails; m3 still goes through on the same
  // session.
  EXPECT_EQ(resultat->Echecs[0],
            "m2:Echec de l'échange avec le serveur de messagerie. Message du serveur :\r\n"
            "550 5.1.1 Destinataire inconnu\r\n [m2]");
  // A single AUTH event for three mails shows that the batch shares one authenticated session.
  EXPECT_THAT(Filtrer(evenements, "AUTH "), (std::vector<std::string>{"PLAIN OK"}));
  const std::vector<std::string> courriers = Filtrer(evenements, "COURRIER ");
  ASSERT_EQ(courriers.size(), 2u);
  EXPECT_THAT(courriers[0], HasSubstr("\"a\": [\"paul@lycee.test\"]"));
  EXPECT_THAT(
      courriers[0],
      HasSubstr("Subject: points\\r\\n\\r\\n.debut\\r\\nligne\\r\\n.\\r\\n..deux\\r\\nfin\\r\\n"));
  EXPECT_THAT(courriers[1], HasSubstr("marie@lycee.test"));

  const std::string traces = resultat->ToutesTraces();
  EXPECT_THAT(traces, HasSubstr("Info TLS : TLS 1."));
  EXPECT_THAT(traces, HasSubstr(">> RSET"));
  EXPECT_THAT(traces, HasSubstr(">> QUIT"));
  // The pipelined group leaves as one command text.
  EXPECT_THAT(traces, HasSubstr(">> MAIL FROM: <vie.scolaire@lycee.test><cr><lf>\r\n"
                                "RCPT TO: <paul@lycee.test><cr><lf>"));
  EXPECT_THAT(traces, Not(HasSubstr(EnUtf8(EncoderBase64Ansi(u"sésame")))));
}

TEST(ClientSmtp, TlsImpliciteEtLoginSurServeurReel) {
  TServeurSmtpEssai serveur(Json("aiosmtpd", ",\"implicite\":true,\"sans_plain\":true"));
  ASSERT_NE(serveur.Port(), 0);
  TypeConfigSmtp config = Config(serveur.Port());
  config.TLSImplicite = true;
  const auto resultat = Envoyer(config, {Courrier(u"m1", u"paul@lycee.test")});
  const std::vector<std::string> evenements = serveur.Evenements();
  EXPECT_TRUE(resultat->Erreurs.empty()) << resultat->ToutesTraces();
  EXPECT_EQ(resultat->Succes, (std::vector<std::string>{"m1"}));
  EXPECT_THAT(Filtrer(evenements, "AUTH "), (std::vector<std::string>{"LOGIN OK"}));
  // The command and both masked answers form one trace entry, with CR LF between its lines; the
  // last bare line feed is the one ToutesTraces adds after an entry.
  EXPECT_THAT(resultat->ToutesTraces(),
              HasSubstr(">> AUTH LOGIN<cr><lf>\r\n****<cr><lf>\r\n****<cr><lf>\n"));
}

// Certificates the client must refuse: no AUTH line ever reaches the server.
TEST(ClientSmtp, CertificatsRefusesSansAuthentification) {
  const TCertificatsSmtpEssai& pki = TCertificatsSmtpEssai::Instance();
  for (const std::string& certificat : {pki.AutreNom, pki.Inconnu}) {
    SCOPED_TRACE(certificat);
    // Written out by hand because Json would put in the localhost certificate.
    TServeurSmtpEssai serveur("{\"genre\":\"fake\",\"tls_implicite\":true,\"cert\":\"" +
                              certificat + "\"}");
    ASSERT_NE(serveur.Port(), 0);
    TypeConfigSmtp config = Config(serveur.Port());
    config.TLSImplicite = true;
    const auto resultat = Envoyer(config, {Courrier(u"m1", u"paul@lycee.test")});
    const std::vector<std::string> evenements = serveur.Evenements();
    ASSERT_FALSE(resultat->Erreurs.empty());
    EXPECT_THAT(resultat->Erreurs[0], HasSubstr("Impossible de sécuriser l'échange avec TLS"));
    // The cause is reported once through Erreurs; the mail then fails with an empty text.
    EXPECT_EQ(resultat->Echecs, (std::vector<std::string>{"m1:"}));
    EXPECT_TRUE(AucuneLigneAuth(evenements));
  }
}

TEST(ClientSmtp, Tls10RefuseSaufSiAccepte) {
  TServeurSmtpEssai serveur(Json("fake", ",\"tls_implicite\":true,\"tls10\":true"));
  ASSERT_NE(serveur.Port(), 0);
  TypeConfigSmtp config = Config(serveur.Port());
  config.TLSImplicite = true;
  const auto resultat = Envoyer(config, {Courrier(u"m1", u"paul@lycee.test")});
  const std::vector<std::string> evenements = serveur.Evenements();
  // Finding an ERREUR event also proves that the list is not empty, which back() requires.
  if (!Filtrer(evenements, "ERREUR ").empty() &&
      evenements.back().find("NO_PROTOCOLS_AVAILABLE") != std::string::npos)
    GTEST_SKIP() << "this machine's OpenSSL cannot serve TLS 1.0";
  ASSERT_FALSE(resultat->Erreurs.empty());
  EXPECT_THAT(resultat->Erreurs[0], HasSubstr("TLS"));
  EXPECT_TRUE(AucuneLigneAuth(evenements));
}

TEST(ClientSmtp, StartTlsAbsentNEnvoiePasLAuthentificationEnClair) {
  // The server offers AUTH but no STARTTLS, and the settings ask for authentication without
  // allowing a clear session, so the client must give up before sending credentials. Compare the
  // tests that set SansChiffrement.
  TServeurSmtpEssai serveur(Json("fake", ",\"capacites\":[\"AUTH PLAIN LOGIN\"]"));
  ASSERT_NE(serveur.Port(), 0);
  const auto resultat = Envoyer(Config(serveur.Port()), {Courrier(u"m1", u"paul@lycee.test")});
  const std::vector<std::string> evenements = serveur.Evenements();
  EXPECT_EQ(resultat->Erreurs,
            (std::vector<std::string>{"Le serveur SMTP ne propose pas le chiffrement (STARTTLS) : "
                                      "l'authentification n'est pas envoyée en clair."}));
  EXPECT_EQ(resultat->Echecs, (std::vector<std::string>{"m1:"}));
  EXPECT_TRUE(AucuneLigneAuth(evenements));
}

// Without authentication a session may go on in clear; HELO then greets a plain server.
TEST(ClientSmtp, AccueilsDuServeur) {
  struct TCas {
    const char* Accueil;
    const char* Salut;
  };
  // The greeting alone picks the command: one that names ESMTP or spans several lines gets EHLO, a
  // bare 220 gets HELO. In the first case ESMTP appears only in the second greeting, after one
  // holding the word proxy; splitproxy merely contains that word and has no second greeting behind
  // it.
  for (const TCas& cas : {
           TCas{"[\"220 mx proxy ready\", \"220 mx ESMTP\"]", "EHLO"},
           TCas{"[\"220 mx splitproxy\"]", "HELO"},
           TCas{"[\"220-bienvenue\", \"220 mx\"]", "EHLO"},
           TCas{"[\"220 mx\"]", "HELO"},
       }) {
    SCOPED_TRACE(cas.Accueil);
    TServeurSmtpEssai serveur(Json("fake", ",\"accueil\":" + std::string(cas.Accueil)));
    ASSERT_NE(serveur.Port(), 0);
    TypeConfigSmtp config = Config(serveur.Port(), false);
    const auto resultat = Envoyer(config, {Courrier(u"m1", u"paul@lycee.test")});
    const std::vector<std::string> lignes = Filtrer(serveur.Evenements(), "LIGNE ");
    EXPECT_TRUE(resultat->Erreurs.empty()) << resultat->ToutesTraces();
    EXPECT_EQ(resultat->Succes, (std::vector<std::string>{"m1"}));
    ASSERT_FALSE(lignes.empty());
    EXPECT_EQ(lignes[0], "\"" + std::string(cas.Salut) + " poste.lycee.test\"");
  }
}

TEST(ClientSmtp, OctetsEnClairApresStartTlsIgnores) {
  // The injected text is a complete 554 reply. Were it taken as the answer to a later command, the
  // session would fail, so the success of m1 shows that it was dropped.
  TServeurSmtpEssai serveur(Json(
      "fake", ",\"capacites\":[\"STARTTLS\",\"AUTH PLAIN\"],\"injection\":\"554 faux\\r\\n\""));
  ASSERT_NE(serveur.Port(), 0);
  const auto resultat = Envoyer(Config(serveur.Port()), {Courrier(u"m1", u"paul@lycee.test")});
  serveur.Evenements();
  EXPECT_TRUE(resultat->Erreurs.empty()) << resultat->ToutesTraces();
  EXPECT_EQ(resultat->Succes, (std::vector<std::string>{"m1"}));
}

TEST(ClientSmtp, ReponsesDemesureesBornees) {
  for (const char* option : {",\"geante\":true", ",\"continuations\":true"}) {
    SCOPED_TRACE(option);
    TServeurSmtpEssai serveur(Json("fake", option));
    ASSERT_NE(serveur.Port(), 0);
    const auto resultat =
        Envoyer(Config(serveur.Port(), false), {Courrier(u"m1", u"paul@lycee.test")});
    serveur.Evenements();
    ASSERT_EQ(resultat->Erreurs.size(), 1u);
    EXPECT_THAT(
        resultat->Erreurs[0],
        HasSubstr("Echec de l'échange avec le serveur de messagerie. Message du serveur :"));
    // The limit counts UTF-8 bytes and includes the client's own sentence, so only a bounded piece
    // of the server's reply may be quoted.
    EXPECT_LT(resultat->Erreurs[0].size(), 1200u);
    EXPECT_EQ(resultat->Echecs, (std::vector<std::string>{"m1:"}));
  }
}

TEST(ClientSmtp, AuthSousAncienneFormeEtCasseIgnoree) {
  struct TCas {
    const char* Capacite;
    TypeGenreAuthentificationSmtp Genre;
    const char* Attendu;  // the AUTH line traced, or the error
  };
  // The old AUTH= spelling counts as an AUTH capability, and OAUTHBEARER is preferred when XOAUTH2
  // is offered beside it. The last row offers no AUTH at all and must end in an error.
  for (const TCas& cas : {
           TCas{"AUTH=LOGIN", TypeGenreAuthentificationSmtp::gasIdentifiantMotDePasse,
                ">> AUTH LOGIN<cr><lf>\r\n****"},
           TCas{"auth login", TypeGenreAuthentificationSmtp::gasIdentifiantMotDePasse,
                ">> AUTH PLAIN ****"},
           TCas{"AUTH XOAUTH2", TypeGenreAuthentificationSmtp::gasOAuth, ">> AUTH XOAUTH2 ****"},
           TCas{"AUTH OAUTHBEARER XOAUTH2", TypeGenreAuthentificationSmtp::gasOAuth,
                ">> AUTH OAUTHBEARER ****"},
           TCas{"X", TypeGenreAuthentificationSmtp::gasOAuth,
                "Le serveur SMTP ne supporte pas la méthode d'authentification choisie."},
       }) {
    SCOPED_TRACE(cas.Capacite);
    TServeurSmtpEssai serveur(
        Json("fake", ",\"capacites\":[\"" + std::string(cas.Capacite) + "\"]"));
    ASSERT_NE(serveur.Port(), 0);
    TypeConfigSmtp config = Config(serveur.Port());
    // None of these servers offers STARTTLS, so without this setting the client would stop before
    // authenticating, as in StartTlsAbsentNEnvoiePasLAuthentificationEnClair.
    config.SansChiffrement = true;
    config.GenreAuthentification = cas.Genre;
    const auto resultat = Envoyer(config, {Courrier(u"m1", u"paul@lycee.test")});
    const std::vector<std::string> lignes = Filtrer(serveur.Evenements(), "LIGNE ");
    // Attendu may be a trace or an error, so both are searched as one text.
    EXPECT_THAT(
        resultat->ToutesTraces() + "\n" + (resultat->Erreurs.empty() ? "" : resultat->Erreurs[0]),
        HasSubstr(cas.Attendu));
    // Neither the password nor the token shows in any trace.
    const std::string traces = resultat->ToutesTraces();
    // LOGIN sends the user and the password as separate Base64 texts, while PLAIN sends one text
    // made of NUL, user, NUL, password. The é of the password is the two bytes C3 A9.
    for (const String& secret :
         {EncoderBase64Ansi(u"sésame"), EncoderBase64Ansi(u"jean"),
          EncoderBase64(TBytes{0, 'j', 'e', 'a', 'n', 0, 's', 0xC3, 0xA9, 's', 'a', 'm', 'e'}, 0)})
      EXPECT_THAT(traces, Not(HasSubstr(EnUtf8(secret))));
    EXPECT_THAT(traces, Not(HasSubstr("jeton-secret")));
  }
}

// The XOAUTH2 line carries the user and the token as the SASL profile builds them.
TEST(ClientSmtp, LigneXOAuth2) {
  TServeurSmtpEssai serveur(Json("fake", ",\"capacites\":[\"AUTH XOAUTH2\"]"));
  ASSERT_NE(serveur.Port(), 0);
  TypeConfigSmtp config = Config(serveur.Port());
  config.SansChiffrement = true;
  config.GenreAuthentification = TypeGenreAuthentificationSmtp::gasOAuth;
  // An empty batch still opens the session and authenticates, which is enough here.
  Envoyer(config, {});
  // The bytes read user=jean, a byte 1, auth=Bearer jeton-secret, then two bytes 1 to close.
  const std::string attendu =
      EnUtf8(EncoderBase64(TBytes{'u', 's', 'e', 'r', '=', 'j', 'e', 'a', 'n', 1,   'a', 'u',
                                  't', 'h', '=', 'B', 'e', 'a', 'r', 'e', 'r', ' ', 'j', 'e',
                                  't', 'o', 'n', '-', 's', 'e', 'c', 'r', 'e', 't', 1,   1},
                           0));
  EXPECT_THAT(Filtrer(serveur.Evenements(), "LIGNE "),
              Contains("\"AUTH XOAUTH2 " + attendu + "\""));
}

TEST(ClientSmtp, PipeliningEnUneEcriture) {
  TServeurSmtpEssai serveur(Json("fake", ",\"capacites\":[\"PIPELINING\"],\"attendre_rcpt\":2"));
  ASSERT_NE(serveur.Port(), 0);
  TypeCourrierSmtp courrier = Courrier(u"m1", u"paul@lycee.test");
  courrier.Destinataires[1].push_back({u"", u"marie@lycee.test"});
  const auto resultat = Envoyer(Config(serveur.Port(), false), {courrier});
  const std::vector<std::string> morceaux = Filtrer(serveur.Evenements(), "MORCEAU ");
  EXPECT_EQ(resultat->Succes, (std::vector<std::string>{"m1"})) << resultat->ToutesTraces();
  // Contains compares whole elements, so this chunk holds exactly the three commands and DATA is
  // not part of it. The recipient at index 1 leaves before the one at index 0, and the expected
  // text depends on that order.
  EXPECT_THAT(morceaux,
              Contains("\"MAIL FROM: <vie.scolaire@lycee.test>\\r\\n"
                       "RCPT TO: <marie@lycee.test>\\r\\nRCPT TO: <paul@lycee.test>\\r\\n\""));
}

TEST(ClientSmtp, AdressesInterditesOuConverties) {
  TServeurSmtpEssai serveur(Json("fake"));
  ASSERT_NE(serveur.Port(), 0);
  // This server does not offer SMTPUTF8, so both sides of the address of m1 are converted to xn--
  // form. The address of m2 carries a bracket and a line break that must not reach the server as a
  // second command. Refusing it ends the session: one error is reported, and m3 fails along with
  // m2.
  const auto resultat = Envoyer(Config(serveur.Port(), false),
                                {Courrier(u"m1", u"élève@lycée.test"),
                                 Courrier(u"m2", u"x@y.test>\r\nRCPT TO: <pirate@z.test"),
                                 Courrier(u"m3", u"paul@lycee.test")});
  const std::vector<std::string> lignes = Filtrer(serveur.Evenements(), "LIGNE ");
  EXPECT_EQ(resultat->Succes, (std::vector<std::string>{"m1"}));
  EXPECT_THAT(lignes, Contains("\"RCPT TO: <xn--lve-6lad@xn--lyce-dpa.test>\""));
  for (const std::string& ligne : lignes) EXPECT_THAT(ligne, Not(HasSubstr("pirate")));
  ASSERT_EQ(resultat->Erreurs.size(), 1u);
  EXPECT_THAT(resultat->Erreurs[0], HasSubstr("Adresse e-mail incorrecte"));
  EXPECT_EQ(resultat->Echecs, (std::vector<std::string>{"m2:", "m3:"}));
}

TEST(ClientSmtp, Smtputf8) {
  TServeurSmtpEssai serveur(Json("aiosmtpd", ",\"utf8\":true"));
  ASSERT_NE(serveur.Port(), 0);
  const auto resultat =
      Envoyer(Config(serveur.Port()),
              {Courrier(u"m1", u"élève@lycée.test", u"Subject: été\r\n\r\nCafé\r\n")});
  const std::vector<std::string> courriers = Filtrer(serveur.Evenements(), "COURRIER ");
  EXPECT_EQ(resultat->Succes, (std::vector<std::string>{"m1"})) << resultat->ToutesTraces();
  // With SMTPUTF8 on offer the address travels unconverted, and MAIL FROM announces it even though
  // the sender is plain ASCII.
  EXPECT_THAT(resultat->ToutesTraces(),
              HasSubstr("MAIL FROM: <vie.scolaire@lycee.test> SMTPUTF8<cr><lf>\r\n"
                        "RCPT TO: <élève@lycée.test><cr><lf>"));
  ASSERT_EQ(courriers.size(), 1u);
  EXPECT_THAT(courriers[0], HasSubstr("Caf\\u00e9"));
}

// Mail data leave in blocks: a CR LF straddles the first block's end and the next starts a line to
// stuff; the body shows in the traces only as its size on the wire. (The server reports the mail
// through a pipe: two blocks at most.)
TEST(ClientSmtp, DonneesVolumineusesEnvoyeesParBlocs) {
  TServeurSmtpEssai serveur(Json("aiosmtpd", ",\"utf8\":true"));
  ASSERT_NE(serveur.Port(), 0);
  // Lines of 100 units (the server takes 1000 at most) up to AFin.
  String donnees;
  // Appends whole lines of 98 characters plus CR LF while they fit, then pads without a line break
  // to exactly AFin units. The text must not already be longer than AFin, or the unsigned
  // subtraction would wrap.
  const auto remplir = [&](size_t AFin, char16_t ACaractere) {
    while (donnees.size() + 100 <= AFin) donnees += String(98, ACaractere) + u"\r\n";
    donnees += String(AFin - donnees.size(), ACaractere);
  };
  // Blocks are 32 Ki units: the first ends between CR and LF.
  remplir(1000, u'a');
  donnees += u"\U0001F600";
  // The text stands at 1002 units here: ten lines of 100, then two units for the emoji. Another
  // 317 lines bring it to 32702 and 65 padding characters to 32767, so the CR added next is the
  // last unit of the first block and the LF opens the second.
  remplir(32 * 1024 - 1, u'b');
  const String debut = donnees;
  // The line break after point is a bare LF and the end has none; the received text below has CR
  // LF in both places.
  donnees += u"\r\n.point\n.\r\nfin";
  const String recues = debut + u"\r\n.point\r\n.\r\nfin\r\n";
  const auto resultat =
      Envoyer(Config(serveur.Port()), {Courrier(u"m1", u"paul@lycee.test", donnees)});
  EXPECT_EQ(resultat->Succes, (std::vector<std::string>{"m1"})) << resultat->ToutesTraces();
  const std::vector<std::string> courriers = Filtrer(serveur.Evenements(), "COURRIER ");
  ASSERT_EQ(courriers.size(), 1u);
  std::string json;
  for (const char16_t c : recues) {
    char echappe[8];
    std::snprintf(echappe, sizeof echappe, "\\u%04x", static_cast<unsigned>(c));
    json += c == u'\r' ? "\\r" : c == u'\n' ? "\\n" : c < 0x80 ? std::string(1, char(c)) : echappe;
  }
  EXPECT_THAT(courriers[0], HasSubstr("\"donnees\": \"" + json + "\""));
  // Two stuffed dots and the terminator.
  const size_t octets = EnUtf8(recues).size() + 2 + 3;
  const std::string traces = resultat->ToutesTraces();
  // The first 32767 units make 32769 bytes, as the emoji takes four bytes for two units. The tail
  // adds 18, the stuffed dots 2 and the terminator 3, for 32792 in all.
  EXPECT_THAT(traces,
              HasSubstr(">> (données du courrier : " + std::to_string(octets) + " octets)"));
  EXPECT_THAT(traces, Not(HasSubstr("aaaa")));
  EXPECT_THAT(traces, Not(HasSubstr("point")));
}

TEST(ClientSmtp, ModeDecouverte) {
  TServeurSmtpEssai serveur(Json("aiosmtpd"));
  ASSERT_NE(serveur.Port(), 0);
  // Authentication, its kind and the old TLS versions start out opposite to what is expected
  // afterwards, so the checks on them cannot pass on settings left unchanged.
  TypeConfigSmtp config = Config(serveur.Port(), false);
  config.GenreAuthentification = TypeGenreAuthentificationSmtp::gasOAuth;
  config.AccepterAnciennesVersionsTLS = true;
  TypeConfigSmtp apres;
  const auto resultat = Envoyer(config, {Courrier(u"m1", u"paul@lycee.test")}, true, &apres);
  const std::vector<std::string> evenements = serveur.Evenements();
  EXPECT_TRUE(resultat->Erreurs.empty()) << resultat->ToutesTraces();
  EXPECT_TRUE(resultat->Succes.empty());
  EXPECT_TRUE(Filtrer(evenements, "COURRIER ").empty());
  EXPECT_TRUE(Filtrer(evenements, "AUTH ").empty());
  EXPECT_TRUE(apres.AvecAuthentification);
  EXPECT_EQ(apres.GenreAuthentification, TypeGenreAuthentificationSmtp::gasIdentifiantMotDePasse);
  EXPECT_FALSE(apres.AccepterAnciennesVersionsTLS);
  EXPECT_FALSE(apres.TLSImplicite);
}

// Discovery keys on the settings' port: 465 and 587 lead to the test peer's own port.
TEST(ClientSmtp, ModeDecouverteSelonLePort) {
  struct TCas {
    const char* Nom;
    std::string Serveur;
    uint16_t PortConfig;  // 0: the peer's own
    bool TLSImpliciteAvant;
    bool TLSImpliciteApres;
    bool AuthentificationApres;
    bool AnciennesVersionsApres;
  };
  const TCas cas[] = {
      {"465", Json("aiosmtpd", ",\"implicite\":true"), 465, false, true, true, false},
      {"587", Json("aiosmtpd"), 587, true, false, true, false},
      {"autre port, TLS implicite gardé", Json("aiosmtpd", ",\"implicite\":true"), 0, true, true,
       true, false},
      {"465 en TLS 1.0 sans AUTH", Json("fake", ",\"tls_implicite\":true,\"tls10\":true"), 465,
       false, true, false, true},
  };
  for (const TCas& c : cas) {
    SCOPED_TRACE(c.Nom);
    TServeurSmtpEssai serveur(c.Serveur);
    ASSERT_NE(serveur.Port(), 0);
    TypeConfigSmtp config = Config(c.PortConfig == 0 ? serveur.Port() : c.PortConfig, false);
    config.TLSImplicite = c.TLSImpliciteAvant;
    // Starts as true on the rows for 465 and 587, so the false expected at the end has to come
    // from discovery.
    config.SansChiffrement = c.PortConfig != 0;
    TTransportClientSmtp transport;
    // The client keeps reasoning on the configured port while the connection goes to the port the
    // peer really listens on. The lambda holds a reference to serveur, which is declared before
    // the client and so outlives it.
    transport.CreerPointDAttache = [&](const TAdresseSocket& AAdresse) {
      TAdresseSocket adresse = AAdresse;
      adresse.DefinirPort(serveur.Port());
      return CreerReference<IPointDAttacheCanauxCommunication, TPointDAttacheClientSocket>(adresse);
    };
    const auto callback =
        CreerReference<TCallBackSmtpEssai>(TypeCourriersSmtp{Courrier(u"m1", u"paul@lycee.test")});
    TClientSmtp client(config, callback, true, transport);
    client.EnvoyerTout();
    const TypeConfigSmtp apres = client.ConfigSmtp();
    const std::vector<std::string> evenements = serveur.Evenements();
    if (c.AnciennesVersionsApres && !Filtrer(evenements, "ERREUR ").empty() &&
        evenements.back().find("NO_PROTOCOLS_AVAILABLE") != std::string::npos) {
      std::puts("this machine's OpenSSL cannot serve TLS 1.0: that case is skipped");
      // Leaves this row only; GTEST_SKIP would return from the whole test.
      continue;
    }
    EXPECT_TRUE(callback->Erreurs.empty()) << callback->ToutesTraces();
    EXPECT_TRUE(callback->Succes.empty());
    EXPECT_TRUE(Filtrer(evenements, "COURRIER ").empty());
    EXPECT_TRUE(AucuneLigneAuth(evenements));
    EXPECT_THAT(callback->ToutesTraces(), HasSubstr(">> QUIT"));
    EXPECT_EQ(apres.TLSImplicite, c.TLSImpliciteApres);
    EXPECT_EQ(apres.SansChiffrement, false);
    EXPECT_EQ(apres.AvecAuthentification, c.AuthentificationApres);
    EXPECT_EQ(apres.AccepterAnciennesVersionsTLS, c.AnciennesVersionsApres);
    if (!c.TLSImpliciteApres) {
      EXPECT_THAT(callback->ToutesTraces(), HasSubstr(">> STARTTLS"));
    }
  }
}

TEST(ClientSmtp, ServeurInjoignableEtSecondEnvoi) {
  // Relies on nothing listening on port 1 of the local machine.
  TypeConfigSmtp config = Config(1, false);
  const auto callback =
      CreerReference<TCallBackSmtpEssai>(TypeCourriersSmtp{Courrier(u"m1", u"paul@lycee.test")});
  TClientSmtp client(config, callback, false);
  client.EnvoyerTout();
  EXPECT_EQ(callback->Erreurs.size(), 1u) << ::testing::PrintToString(callback->Erreurs);
  EXPECT_EQ(callback->Echecs, (std::vector<std::string>{"m1:"}));
  // A client serves for one send: a second call throws, even though the first never reached a
  // server.
  EXPECT_THROW(client.EnvoyerTout(), Exception);
}

// Runs a session under a manual clock and notes the ticks of the last write, the time-out and the
// end. Tests on this fixture call its Envoyer, which hides the free function of the same name and
// takes server options instead of settings. No mail is given, as only the pace of the session
// matters.
class ClientSmtpDelais : public ::testing::Test {
 protected:
  struct TResultat {
    IPtr<TCallBackSmtpEssai> CallBack;
    int64_t TickErreur = 0;
    int64_t TickDerniereEcriture = 0;
    int64_t TickFin = 0;
  };

  TResultat Envoyer(const std::string& AOptions) {
    TServeurSmtpEssai serveur(Json("fake", AOptions));
    TResultat resultat{CreerReference<TCallBackSmtpEssai>(TypeCourriersSmtp{}), 0, 0, 0};
    // ASSERT macros cannot be used in a function that returns a value. The empty result makes the
    // calling test fail on its trace or error checks.
    if (serveur.Port() == 0) return resultat;
    TypeConfigSmtp config = Config(serveur.Port(), false);
    config.TimeOut = 5000;
    TTransportClientSmtp transport{[this] { return std::make_unique<TPortHorlogeEssai>(FHorloge); },
                                   {}};
    TClientSmtp smtp(config, resultat.CallBack, false, transport);
    // The hooks refer to this call's resultat, so they must run only while EnvoyerTout does.
    resultat.CallBack->SurErreur = [&] { resultat.TickErreur = FHorloge.Tick(); };
    resultat.CallBack->SurTrace = [&](const std::string& ATrace) {
      // A trace that begins with this arrow dates the last write, from which the tests measure the
      // silence.
      if (ATrace.starts_with("-> ")) resultat.TickDerniereEcriture = FHorloge.Tick();
      // After QUIT a time-out is traced without being reported as an error, so SurErreur alone
      // would miss it.
      if (ATrace.starts_with("Délai")) resultat.TickErreur = FHorloge.Tick();
    };
    smtp.EnvoyerTout();
    resultat.TickFin = FHorloge.Tick();
    serveur.Evenements();
    return resultat;
  }

  // Far from zero, because a tick of 0 in TResultat means that the event never happened.
  static constexpr int64_t kDebut = 1'000'000;
  THorlogeManuelle FHorloge{kDebut, 0};
  // Declared after FHorloge, which it refers to, so it is built later and destroyed first.
  TSubstitutionHorloge FSubstitution{FHorloge};
};

TEST_F(ClientSmtpDelais, ServeurMuet) {
  struct TCas {
    const char* Options;
    const char* Trace;  // sent before the silence
  };
  // The first row expects an empty trace text, which matches anything.
  for (const TCas& cas : {TCas{",\"muet\":true", ""},
                          TCas{",\"muet_apres_accueil\":true", ">> EHLO poste.lycee.test"}}) {
    SCOPED_TRACE(cas.Options);
    const TResultat resultat = Envoyer(cas.Options);
    EXPECT_EQ(
        resultat.CallBack->Erreurs,
        (std::vector<std::string>{"Délai d'attente dépassé, le serveur SMTP n'a pas répondu."}));
    EXPECT_THAT(resultat.CallBack->ToutesTraces(), HasSubstr(cas.Trace));
    // A server silent from the start gets no write at all, so the wait counts from kDebut: the
    // error must come after 1005000 and no later than 1006000. In the other row it counts from the
    // EHLO.
    const int64_t depart = resultat.TickDerniereEcriture ? resultat.TickDerniereEcriture : kDebut;
    EXPECT_GT(resultat.TickErreur, depart + 5000);
    EXPECT_LE(resultat.TickErreur, depart + 6000);
  }
}

TEST_F(ClientSmtpDelais, ServeurGardantLaConnexionApresQuit) {
  const TResultat resultat = Envoyer(",\"garder_ouvert\":true");
  EXPECT_TRUE(resultat.CallBack->Erreurs.empty());
  EXPECT_THAT(
      resultat.CallBack->ToutesTraces(),
      HasSubstr("<< 221 bye<cr><lf>\nDélai d'attente dépassé, le serveur SMTP n'a pas répondu."));
  // The wait after QUIT is held between 1000 and 2000, well under the TimeOut of 5000 that applies
  // to an awaited reply.
  EXPECT_GE(resultat.TickFin, resultat.TickDerniereEcriture + 1000);
  EXPECT_LE(resultat.TickFin, resultat.TickDerniereEcriture + 2000);
}

// Interrupted while the server holds DATA back: the current and later mails fail without an
// error of their own, QUIT still goes, and a second reason is ignored.
TEST(ClientSmtp, InterruptionDepuisUnAutreThread) {
  TServeurSmtpEssai serveur(Json("fake", ",\"attendre_data\":true"));
  ASSERT_NE(serveur.Port(), 0);
  const auto callback = CreerReference<TCallBackSmtpEssai>(
      TypeCourriersSmtp{Courrier(u"m1", u"paul@lycee.test"), Courrier(u"m2", u"marie@lycee.test")});
  TClientSmtp client(Config(serveur.Port(), false), callback, false);
  std::thread session([&] { client.EnvoyerTout(); });
  // Waiting for DATA makes sure that the interruption lands inside m1. The check is not an ASSERT,
  // since returning with the thread still joinable would terminate the program.
  EXPECT_TRUE(serveur.AttendreEvenement("LIGNE \"DATA\""));
  client.DemanderInterruption(u"x");
  client.DemanderInterruption(u"y");
  serveur.Ecrire("\n");
  // The callback is filled on the session's thread, so its vectors are read only after the join.
  session.join();
  const std::vector<std::string> lignes = Filtrer(serveur.Evenements(), "LIGNE ");
  EXPECT_EQ(callback->Erreurs,
            (std::vector<std::string>{"L'envoi de courriers électroniques a été interrompu (x)"}));
  EXPECT_EQ(callback->Echecs, (std::vector<std::string>{"m1:", "m2:"}));
  EXPECT_TRUE(callback->Succes.empty());
  EXPECT_THAT(lignes, Contains("\"QUIT\""));
  // The recipient of m2 never reached the server: that mail failed without being tried.
  EXPECT_THAT(lignes, Not(Contains("\"RCPT TO: <marie@lycee.test>\"")));
}
