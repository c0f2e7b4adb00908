#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include "CommunProduits/Internet/ServicesEditeur.h"
#include "CommunProduits/Objets/Options/OptionsCommunProduits.h"
#include "CommunProduits/Plateforme/DossiersExecution.h"
#include "tests/Support/ServeurScripteHttp.h"

// The support-contact service on loopback, set through the library options with the
// deployment's key under the test root: every upload is stored at once, "Mail" answers with the
// status and body the test chose.
class TServiceContactAssistanceEssai {
 protected:
  TServiceContactAssistanceEssai() {
    std::filesystem::create_directories(Config().parent_path());
    std::filesystem::remove(Config());
    std::ofstream(Config()) << R"({"CleApiAssistance":")" + std::string(116, 'A') + "\"}";
    std::filesystem::permissions(Config(), std::filesystem::perms(0640));
    OptionsCommunProduits().CourrierAssistance.urltestactive = true;
    OptionsCommunProduits().CourrierAssistance.urltest =
        DepuisUtf8("http://127.0.0.1:" + std::to_string(FServeur.Port) + "/svc/");
  }
  ~TServiceContactAssistanceEssai() {
    std::filesystem::remove(Config());
    OptionsCommunProduits().CourrierAssistance = FOptions;
  }
  // The value of the header ANom in ARequete; "<absent>" when it has none.
  static std::string Entete(const std::string& ARequete, const std::string& ANom) {
    const size_t debut = ARequete.find("\r\n" + ANom + ": ");
    if (debut == std::string::npos) return "<absent>";
    const size_t valeur = debut + ANom.size() + 4;
    // The 4 added above covers the leading CRLF and the ": " after the name: for "Host", the value
    // starts 4 + 4 = 8 characters after debut. It runs to the next CRLF.
    return ARequete.substr(valeur, ARequete.find("\r\n", valeur) - valeur);
  }
  static std::filesystem::path Config() {
    return EnUtf8(CheminSysteme(kCheminConfigServicesEditeur));
  }

  // Initialised before the constructor body changes the options, so it holds the values the
  // destructor restores.
  const TypeOptionsCommunProduitsCourrierAssistance FOptions =
      OptionsCommunProduits().CourrierAssistance;
  // Copied as it stands after "HTTP/1.1 ", so it needs both the code and the reason text.
  std::string FStatutMail = "200 OK";
  std::string FReponseMail = R"({"Statut":0})";
  // Declared after the strings its handler reads, so it is built after them and destroyed before
  // them.
  TServeurScripteHttp FServeur{
      [this](TServeurScripteHttp&, int ASocket, const std::string& ARequete) {
        const std::string nom = Entete(ARequete, "X-Upload-Content-Name");
        const bool envoi = ARequete.starts_with("PUT ");
        // An upload's answer repeats its X-Upload-Content-Name as the file name and derives the
        // identifier from it: "a.txt" gives "id-a.txt".
        const std::string json = envoi ? R"({"Statut":0,"UploadStatus":0,"NomFichier":")" + nom +
                                             R"(","IdentifiantFichier":"id-)" + nom + "\"}"
                                       : FReponseMail;
        const std::string statut = envoi ? "200 OK" : FStatutMail;
        TServeurScripteHttp::Ecrire(ASocket, "HTTP/1.1 " + statut +
                                                 "\r\nContent-Type: application/json\r\n"
                                                 "Connection: close\r\nContent-Length: " +
                                                 std::to_string(json.size()) + "\r\n\r\n" + json);
      }};
};
