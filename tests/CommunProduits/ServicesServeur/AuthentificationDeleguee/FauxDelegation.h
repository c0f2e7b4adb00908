#pragma once

#include <filesystem>
#include <map>
#include <vector>

#include "CommunProduits/Base/Format.h"
#include "CommunProduits/Plateforme/DocumentXml.h"
#include "CommunProduits/ServicesServeur/AuthentificationDeleguee/GestionnaireMiseAJourFichiers.h"
#include "CommunProduits/ServicesServeur/AuthentificationDeleguee/ParametresDelegationAuthentification.h"

// Stand-ins of what a product gives the delegation settings.

// A delegation's identifier and its source of user identifiers.
inline constexpr TGUID kId{"{11111111-2222-3333-4444-555555555555}"};
inline constexpr TGUID kSource{"{AAAAAAAA-BBBB-CCCC-DDDD-EEEEEEEEEEEE}"};

// Spaces named "E<ordinal>"; any other name raises.
class TAccesseurEspacesEssai
    : public TImplemente<TObjetInterfacable, IAccesseurEspacesModesDeLogin> {
 public:
  KZ_CLASSE(TAccesseurEspacesEssai, TObjetInterfacable)
  TAccesseurEspacesEssai() : TImplemente(true) {}

  String NomEspace(uint8_t AOrdinal) override { return Format(u"E%d", {AOrdinal}); }
  uint8_t OrdinalEspace(StringView ANom) override {
    if (ANom.size() < 2 || ANom[0] != u'E') throw Exception(u"espace inconnu");
    return static_cast<uint8_t>(std::stoi(EnUtf8(ANom.substr(1))));
  }
};

// The data folder of the copies.
class TDossierSpecialEssai : public TImplemente<TObjetInterfacable, IDossierSpecial> {
 public:
  KZ_CLASSE(TDossierSpecialEssai, TObjetInterfacable)
  explicit TDossierSpecialEssai(String ADossier)
      : TImplemente(true), FDossier(std::move(ADossier)) {}

  String CheminDossier(TypeBaseDossierSpecial, TypeNiveauDossierSpecial, uint8_t,
                       StringView) override {
    return FDossier;
  }
  String CheminDossierNomme(StringView, TypeBaseDossierSpecial, TypeNiveauDossierSpecial, uint8_t,
                            StringView) override {
    return FDossier;
  }
  String CheminDossierContexte(IContexteExecution&) override { return FDossier; }
  String GetDossierApplication() override { return FDossier; }
  bool SetDossierApplication(StringView) override { return false; }

 private:
  String FDossier;
};

// Records every call as one line; a copy's path is what the test put in Chemins. Holds its
// subscribers counted, as a manager would.
class TGestionnaireEnregistreur
    : public TImplemente<TObjetInterfacable, IGestionnaireMiseAjourFichiers> {
 public:
  KZ_CLASSE(TGestionnaireEnregistreur, TObjetInterfacable)
  TGestionnaireEnregistreur() : TImplemente(true) {}

  void InscrireFichier(const TGUID& AIdentifiant, StringView ANomFichier, StringView ADossier,
                       StringView AValeur1, StringView AValeur2, bool AIndicateur1,
                       bool AIndicateur2) override {
    Noter(Format(u"InscrireFichier %s %s %s '%s' '%s' %d %d",
                 {Nom(AIdentifiant), ANomFichier, ADossier, AValeur1, AValeur2, int(AIndicateur1),
                  int(AIndicateur2)}));
  }
  void DesinscrireFichier(const TGUID& AIdentifiant) override {
    Noter(u"DesinscrireFichier " + Nom(AIdentifiant));
  }
  void SetUrl(const TGUID& AIdentifiant, StringView AUrl) override {
    Noter(Format(u"SetUrl %s %s", {Nom(AIdentifiant), AUrl}));
  }
  void SetUrls(const TGUID& AIdentifiant, const std::vector<String>& AUrls) override {
    String texte = u"SetUrls " + Nom(AIdentifiant) + u" [";
    for (const String& url : AUrls) texte += (texte.back() == u'[' ? u"" : u",") + url;
    Noter(texte + u"]");
  }
  String GetCheminFichierLocal(const TGUID& AIdentifiant) override {
    const auto trouve = Chemins.find(AIdentifiant);
    return trouve == Chemins.end() ? String() : trouve->second;
  }
  void OperationReservee() override {}
  void MettreAJourMaintenant(const TGUID& AIdentifiant) override {
    Noter(u"MettreAJourMaintenant " + Nom(AIdentifiant));
  }
  void Abonner(INotifMiseAJourFichier* AAbonne) override {
    Noter(u"Abonner");
    Abonnes.push_back(ReferenceVers<INotifMiseAJourFichier>(AAbonne));
  }
  void Desabonner(INotifMiseAJourFichier* AAbonne) override {
    Noter(u"Desabonner");
    std::erase_if(Abonnes, [&](const auto& A) { return A.get() == AAbonne; });
  }

  void Repondre(const TGUID& AIdentifiant, bool AAMettreAJour) {
    for (const auto& abonne : std::vector(Abonnes)) abonne->SurReponse(AIdentifiant, AAMettreAJour);
  }

  // Identifiers are written as the names the test gave them, else in their registry form.
  String Nom(const TGUID& AIdentifiant) const {
    const auto trouve = Noms.find(AIdentifiant);
    return trouve == Noms.end() ? AIdentifiant.Texte() : trouve->second;
  }

  std::vector<String> Appels;
  std::map<TGUID, String> Chemins;
  std::map<TGUID, String> Noms;
  std::vector<IPtr<INotifMiseAJourFichier>> Abonnes;

 private:
  void Noter(String AAppel) { Appels.push_back(std::move(AAppel)); }
};

// A folder of its own for one test, removed with the object.
class TDossierEssai {
 public:
  TDossierEssai()
      : FChemin(std::filesystem::temp_directory_path() /
                ("kz-delegation-" + NouveauGuid().TexteUtf8())) {
    std::filesystem::create_directories(FChemin);
  }
  ~TDossierEssai() {
    std::error_code erreur;
    std::filesystem::remove_all(FChemin, erreur);
  }
  TDossierEssai(const TDossierEssai&) = delete;
  TDossierEssai& operator=(const TDossierEssai&) = delete;

  String Chemin() const { return DepuisUtf8(FChemin.string() + "/"); }
  // Writes a file of the folder; its full path.
  String Ecrire(const std::string& ANom, std::string_view AContenu) const;

 private:
  std::filesystem::path FChemin;
};

inline String TDossierEssai::Ecrire(const std::string& ANom, std::string_view AContenu) const {
  const std::filesystem::path chemin = FChemin / ANom;
  FILE* fichier = std::fopen(chemin.c_str(), "wb");
  std::fwrite(AContenu.data(), 1, AContenu.size(), fichier);
  std::fclose(fichier);
  return DepuisUtf8(chemin.string());
}

// The root element of an XML text.
inline TNoeudXml ElementXml(std::string_view ATexte) {
  const IDocumentXml document = TDocumentXml::Charger(
      std::span(reinterpret_cast<const uint8_t*>(ATexte.data()), ATexte.size()));
  return document ? document->Racine() : TNoeudXml();
}

// A new element "Delegation" of a document of its own.
inline TNoeudXml NouvelElement() {
  return TDocumentXml::NouveauAvecRacine(u"Delegation")->Racine();
}

// The text of the element's document, without its declaration.
inline std::string TexteXml(const TNoeudXml& ANoeud) {
  const std::string texte = ANoeud.Document()->EnTexteUtf8();
  const size_t fin = texte.find("?>");
  return texte.substr(fin == std::string::npos ? 0 : texte.find('<', fin));
}

// The Base64 DER bytes of a self-signed certificate made once for the test program, in lines of
// 76 characters.
String CertificatEssaiBase64();
