#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/Support/PkiHttpEssai.h"
#include "tests/Support/ProgrammeEnfantEssai.h"
#include "tests/Support/RacineTests.h"

// SMTP peers for the client's tests, on 127.0.0.1 with a port of the system's choice: aiosmtpd,
// a server we did not write, and a scripted fake for what real servers will not do. Each prints
// "PORT n", then one line per event; it ends when its standard input closes.

// Certificates: a test CA the client trusts (appended to the machine's bundle under the test
// root), "localhost" signed by it, "autre.test" signed by it, and "localhost" signed by an unknown
// CA.
struct TCertificatsSmtpEssai {
  std::filesystem::path Dossier = RacineTests() / "smtp-pki";
  std::string Localhost, AutreNom, Inconnu, Cle;

  // Other tests of the program rewrite the bundle: the CA is put back each time.
  static const TCertificatsSmtpEssai& Instance() {
    static const TCertificatsSmtpEssai certificats;
    certificats.AssurerConfiance();
    return certificats;
  }

 private:
  TCertificatsSmtpEssai() {
    std::filesystem::create_directories(Dossier);
    std::filesystem::create_directories(RacineTests() / "etc/ssl/certs");
    const TIdentiteEssai ac = NouvelleIdentiteEssai("AC SMTP Essai", "", nullptr);
    const TIdentiteEssai inconnue = NouvelleIdentiteEssai("AC Inconnue", "", nullptr);
    EcrireCertificatPem(ac, Dossier / "ac.pem");
    std::ifstream fichier(Dossier / "ac.pem");
    FPemAc.assign(std::istreambuf_iterator<char>(fichier), {});
    const auto ecrire = [&](const char* ANom, const char* ADns, const TIdentiteEssai& AEmetteur) {
      const TIdentiteEssai identite = NouvelleIdentiteEssai(ADns, ADns, &AEmetteur);
      const std::filesystem::path fichier = Dossier / (std::string(ANom) + ".pem");
      EcrireCertificatPem(identite, fichier);
      EcrireClePem(identite, Dossier / (std::string(ANom) + ".key"));
      return fichier.string();
    };
    Localhost = ecrire("localhost", "localhost", ac);
    AutreNom = ecrire("autre", "autre.test", ac);
    Inconnu = ecrire("inconnu", "localhost", inconnue);
  }

  void AssurerConfiance() const {
    const std::filesystem::path paquet = RacineTests() / "etc/ssl/certs/ca-certificates.crt";
    std::filesystem::create_directories(paquet.parent_path());
    std::ifstream lecture(paquet);
    const std::string contenu((std::istreambuf_iterator<char>(lecture)), {});
    if (contenu.find(FPemAc) == std::string::npos)
      std::ofstream(paquet, std::ios::app) << FPemAc;
  }

  std::string FPemAc;
};

inline constexpr const char* kScriptServeursSmtp = R"PY(
import asyncio, base64, json, socket, ssl, sys, threading

opt = json.loads(sys.argv[1])

def dire(*args):
    print(*args, flush=True)

def contexte(cert):
    c = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    c.load_cert_chain(cert, cert[:-4] + ".key")
    if opt.get("tls10"):
        c.set_ciphers("DEFAULT:@SECLEVEL=0")
        c.minimum_version = ssl.TLSVersion.TLSv1
        c.maximum_version = ssl.TLSVersion.TLSv1
    return c

# Each line of standard input releases one held reply; its end ends the peer.
liberation = threading.Semaphore(0)

def attendre_fin():
    for _ in sys.stdin:
        liberation.release()

if opt["genre"] == "aiosmtpd":
    from aiosmtpd.controller import Controller
    from aiosmtpd.smtp import AuthResult, LoginPassword

    class Gestionnaire:
        async def handle_EHLO(self, server, session, envelope, hostname, responses):
            session.host_name = hostname
            return ["250-PIPELINING"] + responses
        async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
            if address == opt.get("refuser"):
                return "550 5.1.1 Destinataire inconnu"
            envelope.rcpt_tos.append(address)
            return "250 OK"
        async def handle_DATA(self, server, session, envelope):
            dire("COURRIER", json.dumps({"de": envelope.mail_from, "a": envelope.rcpt_tos,
                  "donnees": envelope.original_content.decode("utf-8", "replace")}))
            return "250 OK"

    def authentifier(server, session, envelope, mechanism, auth_data):
        # LOGIN carries the password in Windows-1252, PLAIN in UTF-8.
        codage = "cp1252" if mechanism == "LOGIN" else "utf-8"
        ok = isinstance(auth_data, LoginPassword) and auth_data.login == b"jean" and \
             auth_data.password == "s\xe9same".encode(codage)
        dire("AUTH", mechanism, "OK" if ok else "REFUS")
        return AuthResult(success=ok)

    # With "jeton": XOAUTH2 too, accepted only for that access token.
    class GestionnaireOAuth(Gestionnaire):
        async def auth_XOAUTH2(self, server, args):
            attendu = "user=jean\x01auth=Bearer " + opt["jeton"] + "\x01\x01"
            recu = base64.b64decode(args[1]).decode("utf-8", "replace") if len(args) > 1 else ""
            dire("AUTH", "XOAUTH2", "OK" if recu == attendu else "REFUS")
            return AuthResult(success=recu == attendu)

    class Serveur(Controller):
        def factory(self):
            from aiosmtpd.smtp import SMTP
            tls = None if opt.get("implicite") else contexte(opt["cert"])
            return SMTP(self.handler, enable_SMTPUTF8=opt.get("utf8", False),
                        require_starttls=False, tls_context=tls, authenticator=authentifier,
                        auth_require_tls=not opt.get("implicite"),
                        auth_exclude_mechanism=["PLAIN"] if opt.get("sans_plain") else [])

    libre = socket.socket()
    libre.bind(("127.0.0.1", 0))
    port = libre.getsockname()[1]
    libre.close()
    c = Serveur(GestionnaireOAuth() if opt.get("jeton") else Gestionnaire(),
                hostname="127.0.0.1", port=port,
                ssl_context=contexte(opt["cert"]) if opt.get("implicite") else None)
    c.start()
    dire("PORT", port)
    attendre_fin()
    c.stop()
    sys.exit(0)

# The scripted fake: one connection, every received chunk and line reported.
ecoute = socket.socket()
ecoute.bind(("127.0.0.1", 0))
ecoute.listen(1)
dire("PORT", ecoute.getsockname()[1])

def servir():
    s, _ = ecoute.accept()
    if opt.get("tls_implicite"):
        s = contexte(opt["cert"]).wrap_socket(s, server_side=True)
    tampon = b""
    def ecrire(t):
        s.sendall(t.encode("utf-8") if isinstance(t, str) else t)
    def lire_ligne():
        nonlocal tampon
        while b"\r\n" not in tampon:
            morceau = s.recv(65536)
            if not morceau:
                return None
            dire("MORCEAU", json.dumps(morceau.decode("utf-8", "replace")))
            tampon += morceau
        ligne, tampon = tampon.split(b"\r\n", 1)
        ligne = ligne.decode("utf-8", "replace")
        dire("LIGNE", json.dumps(ligne))
        return ligne
    if opt.get("muet"):
        attendre_fin()
        return
    for l in opt.get("accueil", ["220 essai ESMTP"]):
        ecrire(l + "\r\n")
    if opt.get("muet_apres_accueil"):
        attendre_fin()
        return
    en_donnees = False
    rcpt_attendus = opt.get("attendre_rcpt", 0)
    attente = []
    while True:
        ligne = lire_ligne()
        if ligne is None:
            return
        if en_donnees:
            if ligne == ".":
                en_donnees = False
                ecrire("250 recu\r\n")
            continue
        mot = ligne.split(" ")[0].upper()
        if mot in ("EHLO", "HELO"):
            if opt.get("geante"):
                ecrire("250-" + "x" * (1 << 20))
                continue
            if opt.get("continuations"):
                while True:
                    ecrire(("250-" + "y" * 1000 + "\r\n") * 64)
            caps = opt.get("capacites", [])
            for c in caps:
                ecrire("250-" + c + "\r\n")
            ecrire("250 fin\r\n")
        elif mot == "STARTTLS":
            ecrire("220 go\r\n" + opt.get("injection", ""))
            s = contexte(opt["cert"]).wrap_socket(s, server_side=True)
            tampon = b""
        elif mot == "AUTH":
            m = ligne.split(" ")
            if m[1] == "LOGIN":
                ecrire("334 VXNlcm5hbWU6\r\n")
                lire_ligne()
                ecrire("334 UGFzc3dvcmQ6\r\n")
                lire_ligne()
            ecrire("235 ok\r\n")
        elif mot in ("MAIL", "RCPT"):
            attente.append("250 ok\r\n")
            if len(attente) >= rcpt_attendus + 1:
                ecrire("".join(attente))
                attente = []
        elif mot == "DATA":
            if opt.get("attendre_data"):
                liberation.acquire()
            en_donnees = True
            ecrire("354 go\r\n")
        elif mot == "RSET":
            ecrire("250 ok\r\n")
        elif mot == "QUIT":
            ecrire("221 bye\r\n")
            if not opt.get("garder_ouvert"):
                s.close()
                return
        else:
            ecrire("500 quoi\r\n")

def servir_garde():
    try:
        servir()
    except Exception as e:
        dire("ERREUR", json.dumps(str(e)))
    dire("FINCONNEXION")

threading.Thread(target=servir_garde, daemon=True).start()
attendre_fin()
)PY";

// One peer; Port() is 0 when it did not start.
class TServeurSmtpEssai {
 public:
  explicit TServeurSmtpEssai(const std::string& AOptionsJson)
      : FProgramme("/usr/bin/python3", {"-c", kScriptServeursSmtp, AOptionsJson}) {
    if (const std::optional<std::string> ligne = FProgramme.LireLigne(20000);
        ligne && ligne->starts_with("PORT "))
      FPort = static_cast<uint16_t>(std::stoi(ligne->substr(5)));
  }

  uint16_t Port() const { return FPort; }
  // Waits for the event line; false after 20 s.
  bool AttendreEvenement(const std::string& ALigne) {
    while (const std::optional<std::string> ligne = FProgramme.LireLigne(20000))
      if (*ligne == ALigne) return true;
    return false;
  }
  void Ecrire(const std::string& ATexte) { FProgramme.Ecrire(ATexte); }
  // Every event line, once the peer has ended.
  std::vector<std::string> Evenements() {
    FProgramme.FermerEntree();
    std::vector<std::string> lignes = FProgramme.LireLignes(10000);
    FProgramme.AttendreFin(10000);
    return lignes;
  }

 private:
  TProgrammeEnfantEssai FProgramme;
  uint16_t FPort = 0;
};
