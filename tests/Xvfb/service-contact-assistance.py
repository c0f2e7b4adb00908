#!/usr/bin/env python3
"""The support-contact service on loopback, as the console tests script it: every upload is
stored at once and named back, "Mail" answers {"Statut":0}. Prints "port N" once listening, then
one line a request ("PUT Upload <name> <bytes>", "POST Mail <bytes>"); each request's head and
body go to <folder>/requete-<n>.txt and requete-<n>.corps, until SIGTERM.

    service-contact-assistance.py <folder>
"""
import http.server
import json
import pathlib
import signal
import sys


class Service(http.server.BaseHTTPRequestHandler):
    dossier = pathlib.Path(".")
    numero = 0

    def traiter(self):
        taille = int(self.headers.get("Content-Length", "0"))
        corps = self.rfile.read(taille)
        Service.numero += 1
        nom = self.dossier / f"requete-{Service.numero}"
        nom.with_suffix(".txt").write_text(f"{self.requestline}\n{self.headers}")
        nom.with_suffix(".corps").write_bytes(corps)
        operation = self.path.rsplit("/", 1)[-1]
        if self.command == "PUT":
            fichier = self.headers.get("X-Upload-Content-Name", "")
            print(f"PUT {operation} {fichier} {len(corps)}", flush=True)
            reponse = {"Statut": 0, "UploadStatus": 0, "NomFichier": fichier,
                       "IdentifiantFichier": "id-" + fichier}
        else:
            print(f"{self.command} {operation} {len(corps)}", flush=True)
            reponse = {"Statut": 0}
        texte = json.dumps(reponse).encode()
        self.send_response(200)
        self.send_header("Content-Type", "application/json")
        self.send_header("Content-Length", str(len(texte)))
        self.send_header("Connection", "close")
        self.end_headers()
        self.wfile.write(texte)
        self.close_connection = True

    do_PUT = traiter
    do_POST = traiter

    def log_message(self, *_):
        pass


def main():
    Service.dossier = pathlib.Path(sys.argv[1])
    serveur = http.server.HTTPServer(("127.0.0.1", 0), Service)
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(0))
    print(f"port {serveur.server_address[1]}", flush=True)
    serveur.serve_forever()


if __name__ == "__main__":
    main()
